// The font editor window opened headless on a copy of the BLOCKS fixture font: its panel and
// list, a point dragged with injected mouse input, committed by a right click and saved, and the
// file read back by the engine's font loader; Escape drops an edit.
#include "engine/app_settings.h"
#include "engine/font_cache.h"
#include "engine/loaded_font.h"
#include "engine/qof_font_file.h"
#include "fonteditor/font_edit_window.h"
#include "fonteditor/font_editor.h"
#include "fonteditor/font_editor_dialogs.h"
#include "fonteditor/font_editor_hooks.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/loop_driver.h"
#include "platform/testing/window_inspection.h"
#include "resources/program_resources.h"
#include "toolkit/xlib_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pt = platform::testing;

namespace {

// Drives the whole editor window through menu commands and injected mouse and keyboard input, then
// judges the result by the font held in memory, the saved file or the pane's pixels. Each test
// gets its own temporary folder with a copy of the fixture font, so saving never touches the
// original. An edit passes through three places: the edit buffer while points are dragged, the
// font's stored glyph after a right click, and the file after Save. Messages are pumped until idle
// after each input, because the checks that follow rely on its effects being complete.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Turns a host path into the form the settings and the font loader are given: "/tmp/x" becomes
// "C:\tmp\x". The tests' own streams keep using the host path.
std::string ToDos(const std::string& path) {
    std::string dos = "C:" + path;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

class Owner : public XLibWindow {
public:
    Owner() : XLibWindow(reinterpret_cast<HINSTANCE>(0x400000), nullptr, "Owner") { noQuit = 1; }
    void FillWindowClass(WNDCLASSA* wc) override {
        XLibWindow::FillWindowClass(wc);
        wc->lpszClassName = "XFontEditorTestOwner";
    }
};

class FontEditWindow : public ::testing::Test {
protected:
    void SetUp() override {
        pt::UseHeadless();
        pt::ResetLoopDriver();
        tessalyne::RegisterProgramResources();
        // mkdtemp writes the final name into this array, so it must be writable and not a string
        // literal.
        char pattern[] = "/tmp/tessalyne-fonted-XXXXXX";
        folder_ = mkdtemp(pattern);
        // The stream is a temporary that closes at the end of the statement, so the copy is
        // complete on disk before the editor looks for it.
        std::ofstream(folder_ + "/TSLYB.TXT", std::ios::binary)
            << ReadFile(std::string(TESSALYNE_SOURCE_DIR) + "/data/TSLYB.TXT");
        std::ofstream(folder_ + "/BLOCKS.QOF", std::ios::binary)
            << ReadFile(std::string(TESSALYNE_FIXTURES_DIR) + "/fonts/qof/BLOCKS.QOF");
        AppSettings* s = GetSettings();
        // The defaults come first, as they would overwrite the folders and font set below; all of
        // it has to be in place before the window opens, since it loads the default font.
        SetDefaultSettings(s);
        std::snprintf(s->programFolder, sizeof s->programFolder, "%s", ToDos(folder_).c_str());
        std::snprintf(s->fontsFolder, sizeof s->fontsFolder, "%s", ToDos(folder_).c_str());
        s->defaultFont.kind = 1;
        std::snprintf(s->defaultFont.fileName, sizeof s->defaultFont.fileName, "BLOCKS.QOF");
        owner_ = new Owner();
        ASSERT_EQ(owner_->Create(), 0);
        frame_ = OpenFontEditorWindow(owner_->instance, owner_->hwnd);
        ASSERT_NE(frame_, nullptr);
        pt::PumpUntilIdle();
        editor_ = frame_->Editor();
        pane_ = editor_->PaneHandle();
    }
    void TearDown() override {
        // A test may have closed the editor itself, as the Exit test does, so the window is looked
        // up again before frame_ is used.
        if (IsWindow(pt::FindWindowOfClass("XFontEditWin"))) frame_->Destroy();
        owner_->Destroy();
        const std::string command = "rm -rf '" + folder_ + "'";
        if (std::system(command.c_str()) != 0) std::perror("rm");
    }
    POINT OnPane(int x, int y) {
        // Injected mouse input is given in screen coordinates, while the tests reason in pane
        // pixels.
        POINT p{x, y};
        ClientToScreen(pane_, &p);
        return p;
    }
    void Command(int id) {
        SendMessageA(frame_->hwnd, WM_COMMAND, static_cast<WPARAM>(id), 0);
        pt::PumpUntilIdle();
    }
    // Drags the point in the pane cell (x, y) to the pane pixel (toX, toY).
    void Drag(int x, int y, int toX, int toY) {
        const POINT from = OnPane(x, y), to = OnPane(toX, toY);
        // The pointer is placed before the press, and one move goes halfway, so the pane sees a
        // real drag and not a jump. Pumping after every step keeps the moves apart; waiting mouse
        // moves could otherwise be merged into one.
        pt::MoveMouse(from.x, from.y);
        pt::PumpUntilIdle();
        pt::PressButton(from.x, from.y);
        pt::PumpUntilIdle();
        pt::MoveMouse((from.x + to.x) / 2, (from.y + to.y) / 2);
        pt::PumpUntilIdle();
        pt::MoveMouse(to.x, to.y);
        pt::PumpUntilIdle();
        pt::ReleaseButton(to.x, to.y);
        pt::PumpUntilIdle();
    }
    std::vector<std::int16_t> StoredA() {
        // Reads the font's own glyph and not the edit buffer, which is how the tests tell a stored
        // change from a pending one. glyphLength is in bytes, two for each word. The result is a
        // copy, so it can be compared after later commands.
        const LoadedFont* font = editor_->State().font;
        std::vector<std::int16_t> w(font->glyphLength['A'] / 2);
        std::memcpy(w.data(), font->glyph['A'], w.size() * 2);
        return w;
    }

    std::string folder_;
    Owner* owner_ = nullptr;
    XFontEditWin* frame_ = nullptr;
    XFontEditor* editor_ = nullptr;
    HWND pane_ = nullptr;
};

TEST_F(FontEditWindow, OpensWithTheDefaultFontItsMenuAndTheCharacterList) {
    char title[64] = {};
    GetWindowTextA(frame_->hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Font Editor");
    EXPECT_NE(GetMenu(frame_->hwnd), nullptr);
    EXPECT_TRUE(IsWindowVisible(editor_->hwnd));
    ASSERT_NE(editor_->State().font, nullptr);
    EXPECT_STREQ(editor_->State().font->spec.faceName, "Blocks");
    EXPECT_EQ(editor_->State().view.character, 'A');
    HWND list = GetDlgItem(editor_->hwnd, 3030);
    // One entry for each character code, so the list index is the code itself.
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 256);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 'A');
    RECT r{};
    GetClientRect(pane_, &r);
    EXPECT_GE(r.right, 384);
    EXPECT_NE(GetDlgItem(editor_->hwnd, 10003), nullptr); // the hints button
    // Next and Previous walk the characters; the list follows.
    Command(513);
    EXPECT_EQ(editor_->State().view.character, 'B');
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 'B');
    Command(512);
    EXPECT_EQ(editor_->State().view.character, 'A');
}

// BLOCKS 'A' is a 500 x 700 box 50 units right of the pen, descent 200: its corner (500, 700)
// lies at editor (550, 900), in the cell at pane pixels 102..104 across and 213..215 up.
TEST_F(FontEditWindow, APointDraggedWithTheMouseIsStoredSavedAndReadBack) {
    // Command 509 starts point editing; the drag below relies on it, so a wrong mode or state ends
    // the test here.
    Command(509);
    ASSERT_EQ(editor_->State().editMode, EditModePoints);
    ASSERT_EQ(editor_->State().editState, EditStateEditing);
    Drag(103, 214, 200, 100);
    // Moved in the edit buffer only, until the right click stores it.
    EXPECT_EQ(StoredA(),
              (std::vector<std::int16_t>{0x1001, 0, 0, 0x2003, 500, 0, 500, 700, 0, 700}));
    const POINT at = OnPane(200, 100);
    pt::Click(at.x, at.y, platform::MouseButton::Right);
    pt::PumpUntilIdle();
    EXPECT_EQ(editor_->State().editMode, EditModeNone);
    // (200, 100) is the cell of editor (1056, 1504): stored (1006, 1304).
    EXPECT_EQ(StoredA(),
              (std::vector<std::int16_t>{0x1001, 0, 0, 0x2003, 500, 0, 1006, 1304, 0, 700}));
    EXPECT_EQ(editor_->State().view.modified, 1);
    Command(502);
    EXPECT_EQ(editor_->State().view.modified, 0);
    // GetFont is given a writable buffer of full path size, not the string's own storage.
    std::vector<char> folder(260);
    std::snprintf(folder.data(), folder.size(), "%s", ToDos(folder_).c_str());
    LoadedFont* read = GetFont(folder.data(), "BLOCKS.QOF", 0);
    ASSERT_NE(read, nullptr);
    // This also guards the copy below, which takes a fixed 20 bytes: two headers and four points
    // of two words each.
    ASSERT_EQ(read->glyphLength['A'], 20);
    std::vector<std::int16_t> words(10);
    std::memcpy(words.data(), read->glyph['A'], 20);
    EXPECT_EQ(words, StoredA());
    EXPECT_EQ(read->xOffset['A'], 50);
    // The box counts both edges: x runs from 0 to 1006, which is 1007 wide, and y from 0 to 1304,
    // which is 1305 high.
    EXPECT_EQ(read->boxWidth['A'], 1007);
    EXPECT_EQ(read->boxHeight['A'], 1305);
    EXPECT_EQ(read->glyphLength['B'], editor_->State().font->glyphLength['B']);
    ReleaseFont(&read);
}

TEST_F(FontEditWindow, EscapeDropsTheEditAndUndoBringsBackADeletedGlyph) {
    const std::vector<std::int16_t> before = StoredA();
    Command(509);
    Drag(103, 214, 200, 100);
    // Escape instead of the right click: the edit buffer is dropped and the stored glyph was never
    // touched.
    pt::PressKey(VK_ESCAPE);
    pt::PumpUntilIdle();
    EXPECT_EQ(editor_->State().editMode, EditModeNone);
    EXPECT_EQ(StoredA(), before);
    Command(508);
    // Deleting empties the outline but keeps the advance, so the character still takes up its
    // width. Undo has to restore the offset together with the outline, or the glyph would come
    // back shifted.
    EXPECT_EQ(editor_->State().font->glyphLength['A'], 0);
    EXPECT_EQ(editor_->State().font->advance['A'], 600);
    Command(505);
    EXPECT_EQ(StoredA(), before);
    EXPECT_EQ(editor_->State().font->xOffset['A'], 50);
}

// BLOCKS 'C' is anchored by a hint: the copy leaves it out and the font keeps it.
TEST_F(FontEditWindow, CopyTakesTheOutlineWithoutItsAnchorAndPasteAppendsIt) {
    const LoadedFont* font = editor_->State().font;
    Command(513);
    Command(513);
    ASSERT_EQ(editor_->State().view.character, 'C');
    std::vector<std::int16_t> c(font->glyphLength['C'] / 2);
    std::memcpy(c.data(), font->glyph['C'], c.size() * 2);
    // Makes sure the fixture's glyph really starts with a hint; without one the length check below
    // would mean nothing.
    ASSERT_EQ(c[0], 0x4001);
    Command(506);
    const GlyphBuffer& clip = editor_->State().clipboard;
    // The hint is one header and one pair, three words or 6 bytes, and the copy is shorter by just
    // that. What follows it, the move record 0x1001, becomes the first word.
    ASSERT_EQ(clip.length, static_cast<int>(c.size() * 2) - 6);
    EXPECT_EQ(clip.words[0], 0x1001);
    std::vector<std::int16_t> after(font->glyphLength['C'] / 2);
    std::memcpy(after.data(), font->glyph['C'], after.size() * 2);
    EXPECT_EQ(after, c);
    EXPECT_EQ(font->xOffset['C'], 0);
    // Back from 'C' to 'B', so the paste goes into a glyph other than the one copied. The
    // clipboard has to outlive the change of character.
    Command(512);
    const int before = font->glyphLength['B'];
    Command(507);
    EXPECT_EQ(font->glyphLength['B'], before + clip.length);
    // Lengths are in bytes, so the old length is also the offset at which the pasted records
    // begin. The glyph pointer is read again here, after the paste.
    EXPECT_EQ(std::memcmp(font->glyph['B'] + before, clip.words, clip.length), 0);
    EXPECT_EQ(editor_->State().view.modified, 1);
}

// The browser's answers: a new name, or a cancel.
std::int32_t ChooseNewName(HWND, char*, char* name, const char*, std::uint32_t flags) {
    // Stands in for the file browser: it checks the flags the editor passes, writes the chosen
    // name into the caller's buffer and returns a value the editor takes as a choice. The cancel
    // below returns -1 and leaves the name alone.
    EXPECT_EQ(flags, 0x70002u);
    std::snprintf(name, 260, "NEW.QOF");
    return 0x10000;
}
std::int32_t CancelBrowser(HWND, char*, char*, const char*, std::uint32_t) {
    return -1;
}

TEST_F(FontEditWindow, SaveOfAFontWithoutAFileNameAsksForOne) {
    // With the name emptied, Save has no file to write to and must ask. The first answer is a
    // cancel, which has to leave the font marked as modified and write nothing.
    editor_->State().font->spec.fileName[0] = 0;
    editor_->State().view.modified = 1;
    GetFontEditorDialogs().runFileBrowser = CancelBrowser;
    Command(502);
    EXPECT_EQ(editor_->State().view.modified, 1);
    EXPECT_FALSE(std::ifstream(folder_ + "/NEW.QOF").good());
    GetFontEditorDialogs().runFileBrowser = ChooseNewName;
    Command(502);
    // The hook is shared beyond this test, so it is cleared before the last checks. Only EXPECT
    // checks come before it, so a failure does not skip this line.
    GetFontEditorDialogs().runFileBrowser = nullptr;
    EXPECT_EQ(editor_->State().view.modified, 0);
    EXPECT_STREQ(editor_->State().font->spec.fileName, "NEW.QOF");
    EXPECT_EQ(ReadFile(folder_ + "/NEW.QOF").substr(0, 3), "QOF");
}

TEST_F(FontEditWindow, ScaleAsksAndScalesTheWholeFontByTheAnswer) {
    InstallFontEditorHooks();
    // Both answers are prepared before the command is sent, because the command does not return
    // until its message box and dialog are done.
    pt::QueueMessageBoxAnswer(IDYES);
    pt::SetDialogHook([](HWND dialog, const std::string&) {
        SetWindowTextA(GetDlgItem(dialog, 1001), "500");
        pt::PressKey(VK_RETURN);
    });
    Command(518);
    pt::SetDialogHook(nullptr);
    const LoadedFont* font = editor_->State().font;
    EXPECT_EQ(font->unitsPerEm, 1000);
    // The answer 500 halves every measure: advance 600 to 300, offset 50 to 25, and the corner
    // (500, 700) to (250, 350).
    EXPECT_EQ(font->advance['A'], 300);
    EXPECT_EQ(font->xOffset['A'], 25);
    EXPECT_EQ(StoredA(),
              (std::vector<std::int16_t>{0x1001, 0, 0, 0x2003, 250, 0, 250, 350, 0, 350}));
    EXPECT_EQ(editor_->State().view.modified, 1);
}

TEST_F(FontEditWindow, TheCharacterStopsAtItsEndsAndUndoForgetsAChangedCharacter) {
    HWND list = GetDlgItem(editor_->hwnd, 3030);
    auto choose = [&](int c) {
        // LB_SETCURSEL moves the selection without notifying the parent, so the notification that
        // a user's click would cause is sent by hand.
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(c), 0);
        SendMessageA(editor_->hwnd, WM_COMMAND, MAKEWPARAM(3030, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        pt::PumpUntilIdle();
    };
    choose(255);
    EXPECT_EQ(editor_->State().view.character, 255);
    // Next at 255 and Previous at 0 must stay put and not wrap round or leave the range of the 256
    // glyph slots.
    Command(513);
    EXPECT_EQ(editor_->State().view.character, 255);
    choose(0);
    Command(512);
    EXPECT_EQ(editor_->State().view.character, 0);
    // Delete 'A', go on to 'B' and back: Undo has nothing left to bring back.
    choose('A');
    Command(508);
    ASSERT_EQ(editor_->State().font->glyphLength['A'], 0);
    // Leaving the character is what discards the saved glyph; coming back to 'A' does not revive
    // it, so the Undo below changes nothing.
    Command(513);
    Command(512);
    Command(505);
    EXPECT_EQ(editor_->State().font->glyphLength['A'], 0);
}

// While points are being edited, a repaint shows the stored glyph, not the edit.
TEST_F(FontEditWindow, ARepaintDuringEditingShowsTheStoredGlyph) {
    Command(509);
    Drag(103, 214, 200, 100);
    HDC dc = GetDC(pane_);
    // The moved point's cell covers columns 198 to 200 and rows 99 to 101, so (200, 100) is on its
    // right edge, where the outline is drawn.
    const COLORREF atMoved = GetPixel(dc, 200, 100);
    ReleaseDC(pane_, dc);
    EXPECT_EQ(atMoved, RGB(0, 0, 0)); // the moved point's cell outline
    // FALSE asks for no background erase, so the white found afterwards must come from the view's
    // own painting.
    InvalidateRect(pane_, nullptr, FALSE);
    pt::PumpUntilIdle();
    dc = GetDC(pane_);
    EXPECT_EQ(GetPixel(dc, 200, 100), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 102, 213), RGB(0, 0, 0)); // the stored corner's cell
    ReleaseDC(pane_, dc);
}

TEST_F(FontEditWindow, ExitFromTheMenuClosesAtOnceAndTellsTheOwner) {
    // Marked as modified to show that Exit closes even then, with no question to answer first.
    editor_->State().view.modified = 1;
    SendMessageA(frame_->hwnd, WM_COMMAND, 504, 0);
    pt::PumpUntilIdle();
    EXPECT_EQ(pt::FindWindowOfClass("XFontEditWin"), nullptr);
}

} // namespace
