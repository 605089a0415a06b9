// The wrappers of the system edit, combo and list boxes: styles and the UI font, the text limit,
// lines, the caret, FindText over lines of any length, and the single selection of list boxes.
#include "toolkit_test_support.h"

#include "toolkit/combo_box.h"
#include "toolkit/edit_box.h"
#include "toolkit/list_box.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_objects.h"

#include <cstring>
#include <string>

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// Shared fixture: SetUp builds one visible top window, and the tests hang their controls on it
// with new. No test deletes a control, and TearDown destroys only the main window before the base
// class cleans up.
class EditBoxTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The settings are one shared object handed out by reference, so they are put back to
        // their defaults before the windows are created.
        GetToolkitSettings() = ToolkitSettings{};
        main = MakeTop("main");
        main->style = WS_POPUP | WS_VISIBLE;
        main->w = 600;
        main->watch = {WM_COMMAND};
        ASSERT_EQ(main->Create(), 0);
    }
    void TearDown() override {
        main->Destroy();
        ToolkitTest::TearDown();
    }
    // Expects rather than asserts success, because ASSERT_EQ returns without a value and cannot be
    // used in a function that returns a pointer. Each box gets the id 500 and the same position,
    // so a test with two boxes must tell them apart by pointer.
    EditBox* Make(bool multiLine, const char* text, std::int32_t limit = 0) {
        auto* edit =
            new EditBox(main, text, 500, 10, 10, 500, multiLine ? 200 : 22, limit, multiLine, 0);
        EXPECT_EQ(edit->Create(), 0);
        Pump();
        return edit;
    }
    // Cuts the text at 1023 characters to leave room for the terminator, which is ample for the
    // texts used here.
    static std::string Text(HWND hwnd) {
        char text[1024] = {};
        GetWindowTextA(hwnd, text, sizeof text);
        return text;
    }
    static std::pair<DWORD, DWORD> Selection(EditBox* edit) {
        DWORD start = 0, end = 0;
        // The offsets are read through the two pointers because the message's return value holds
        // only 16 bits of each.
        SendMessageA(edit->hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    ProbeWindow* main = nullptr;
};

TEST_F(EditBoxTest, StylesClassAndFont) {
    EditBox* single = Make(false, "one");
    EditBox* multi = Make(true, "two");
    // Both are bordered, visible children with a tab stop and ES_AUTOHSCROLL. The multi-line box
    // adds both scroll bars, ES_MULTILINE, ES_AUTOVSCROLL and ES_WANTRETURN, so Enter starts a new
    // line.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(single->hwnd, GWL_STYLE)), 0x50810080u);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(multi->hwnd, GWL_STYLE)), 0x50B110C4u);
    char name[16] = {};
    GetClassNameA(single->hwnd, name, sizeof name);
    EXPECT_EQ(lstrcmpiA(name, "EDIT"), 0);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(single->hwnd, WM_GETFONT, 0, 0)), GetUiFont(0));
    auto* combo = new ComboBox(main, "", 501, 10, 40, 100, 120, CBS_DROPDOWNLIST, 1, 0);
    auto* list = new ListBox(main, "", 502, 200, 40, 100, 120, LBS_NOTIFY, 1);
    ASSERT_EQ(combo->Create(), 0);
    ASSERT_EQ(list->Create(), 0);
    // WS_VSCROLL is asked for; the window shows it only while its bar is needed.
    EXPECT_EQ(combo->style, 0x50210403u);
    // LBS_NOTIFY was passed in. The child, visible, tab stop and scroll bar bits and
    // LBS_NOINTEGRALHEIGHT (0x100) are added by the wrapper.
    EXPECT_EQ(list->style, 0x50210101u);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(list->hwnd, GWL_STYLE)) | WS_VSCROLL, 0x50210101u);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(list->hwnd, WM_GETFONT, 0, 0)), GetUiFont(1));
    // The toolkit's procedure never sees their messages: the system classes are not ours.
    EXPECT_EQ(FindWindowObject(list->hwnd), list);
    EXPECT_NE(GetWindowLongPtrA(list->hwnd, GWL_WNDPROC),
              reinterpret_cast<LONG_PTR>(GetWindowLongPtrA(main->hwnd, GWL_WNDPROC)));
}

TEST_F(EditBoxTest, ALimitOf64Accepts63TypedCharacters) {
    EditBox* edit = Make(false, "", 64);
    // Focus comes before typing, which also makes EN_SETFOCUS the first notice the parent records.
    SetFocus(edit->hwnd);
    // The limit counts the terminator: of 70 characters typed, 63 stay and the last 7 are dropped.
    pt::TypeText(std::string(70, 'x'));
    Pump();
    EXPECT_EQ(Text(edit->hwnd), std::string(63, 'x'));
    // The system's own notices reach the parent.
    ASSERT_FALSE(main->Got(WM_COMMAND).empty());
    // The low word carries the control's id and the high word the notice.
    EXPECT_EQ(main->Got(WM_COMMAND)[0].wParam, MAKEWPARAM(500, EN_SETFOCUS));
}

TEST_F(EditBoxTest, GetLineNeedsRoomForTheTerminator) {
    EditBox* edit = Make(true, "12345678901234567890\r\n\r\nlast");
    EXPECT_EQ(edit->GetLineCount(), 3);
    EXPECT_EQ(edit->GetLineIndex(2), 24);
    EXPECT_EQ(edit->GetLineLength(0), 20);
    char buffer[32];
    // Filled with a marker so that a buffer GetLine never touched cannot pass for an empty string.
    std::memset(buffer, '?', sizeof buffer);
    // The size includes the terminator: 20 is one short for 20 characters, and 21 just fits.
    EXPECT_EQ(edit->GetLine(buffer, 20, 0), 0);
    EXPECT_STREQ(buffer, "") << "a line that does not fit leaves an empty buffer";
    EXPECT_EQ(edit->GetLine(buffer, 21, 0), 1);
    EXPECT_STREQ(buffer, "12345678901234567890");
    // The result is 0 here as well as for a line that does not fit, so a caller cannot tell the
    // two apart by it.
    EXPECT_EQ(edit->GetLine(buffer, 32, 1), 0) << "an empty line";
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(edit->GetLine(buffer, 1, 2), 0);
    EXPECT_EQ(edit->GetLine(buffer, 32, 2), 1);
    EXPECT_STREQ(buffer, "last");
    // A single-line edit has one line.
    EditBox* single = Make(false, "only");
    EXPECT_EQ(single->GetLineCount(), 1);
    EXPECT_EQ(single->GetLineIndex(5), 0);
    EXPECT_EQ(single->GetLine(buffer, 32, 3), 1);
    EXPECT_STREQ(buffer, "only");
}

TEST_F(EditBoxTest, TheCaretByLineAndColumn) {
    // Offsets: "alpha" is 0 to 4, "beta" starts at 7, "gamma" at 13, and the text ends at 18.
    EditBox* edit = Make(true, "alpha\r\nbeta\r\ngamma");
    edit->SetCaretPos(1, 2);
    int line = -1, column = -1;
    edit->GetCaretPos(&line, &column);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(edit->GetLineLength(-1), 4) << "-1: the caret's line";
    edit->SetCaretPos(-1, -1);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{18}, DWORD{18})) << "the end of the text";
    // A column past the end stops at the line's end, offset 5, and does not run on into the next
    // line.
    edit->SetCaretPos(0, 99);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{5}, DWORD{5}));
    // Selects "beta". GetCaretPos then reports the selection's start, column 0, not its end at
    // column 4.
    EXPECT_EQ(edit->SetSelection(7, 11), 1);
    edit->GetCaretPos(&line, &column);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 0);
    edit->ReplaceSelection("BETA");
    EXPECT_EQ(Text(edit->hwnd), "alpha\r\nBETA\r\ngamma");
}

TEST_F(EditBoxTest, FindTextSearchesOnFromTheSelection) {
    // The lines start at 0, 10, 25 and 39, which puts "word" in the third line at 25 + 8 = 33.
    EditBox* edit = Make(true, "Word one\r\nno match here\r\nanother word\r\nWORD");
    EXPECT_EQ(edit->FindText(0, "word", false), 0);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{4}));
    // A start of -1 goes on from the end of the selection: from 4 to the hit at 33, then from 37
    // to the one at 39. The search does not wrap round, so the call after that finds nothing.
    EXPECT_EQ(edit->FindText(-1, "word", false), 33) << "the next one after the selection";
    EXPECT_EQ(edit->FindText(-1, "word", false), 39);
    EXPECT_EQ(edit->FindText(-1, "word", false), -1);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{39}, DWORD{43})) << "no hit keeps it";
    EXPECT_EQ(edit->FindText(0, "word", true), 33) << "matchCase";
    EXPECT_EQ(edit->FindText(0, "", false), -1) << "an empty text is refused";
    EXPECT_EQ(edit->FindText(0, nullptr, false), -1);
    // These characters do stand in the text at offset 5, but a match has to lie within one line.
    EXPECT_EQ(edit->FindText(0, "one\r\nno", false), -1) << "no hit across a line end";
}

TEST_F(EditBoxTest, FindTextSearchesLongLinesWithTheWholePattern) {
    const std::string longLine = std::string(125, 'a') + "needle" + std::string(20, 'b');
    EditBox* edit = Make(true, "");
    edit->SetText(("short\r\n" + longLine).c_str());
    ASSERT_EQ(edit->GetLineLength(1), 151);
    // The long line starts at 7, after "short" and its line end.
    EXPECT_EQ(edit->FindText(0, "needle", false), 7 + 125) << "a word in a line of 151";
    // A pattern longer than 127 characters is matched whole, not cut.
    const std::string pattern = std::string(125, 'a') + "needlX";
    // The first 130 of the pattern's 131 characters match the line, so a comparison cut at 127
    // would wrongly report a hit at 7.
    EXPECT_EQ(edit->FindText(0, pattern.c_str(), false), -1);
    EXPECT_EQ(edit->FindText(0, (std::string(125, 'a') + "needle").c_str(), false), 7);
    // Case folding covers the letters of Windows-1252.
    EditBox* accents = Make(false, "Caf\xC9 cr\xC8me");
    // C9 and E9 are the upper and lower case of one accented letter, as are C8 and E8. A hex
    // escape swallows every hex digit that follows it, so the next character in these literals
    // must not be one.
    EXPECT_EQ(accents->FindText(0, "caf\xE9", false), 0);
    EXPECT_EQ(accents->FindText(0, "CR\xE8ME", false), 5);
    EXPECT_EQ(accents->FindText(0, "caf\xE9", true), -1);
}

TEST_F(EditBoxTest, ListBoxesWithSeveralSelectedItemsHaveNoCurrentOne) {
    auto* single = new ListBox(main, "", 510, 10, 10, 100, 100, 0, 0);
    auto* extended = new ListBox(main, "", 511, 200, 10, 100, 100, LBS_EXTENDEDSEL, 0);
    ASSERT_EQ(single->Create(), 0);
    ASSERT_EQ(extended->Create(), 0);
    for (ListBox* list : {single, extended})
        for (const char* item : {"one", "two", "three"})
            SendMessageA(list->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // -1 also stands for a list in which nothing is selected yet.
    EXPECT_EQ(single->GetCurSel(), -1);
    single->SetCurSel(2);
    EXPECT_EQ(single->GetCurSel(), 2);
    // Even with just one item selected, a list that allows several reports no current one.
    SendMessageA(extended->hwnd, LB_SETSEL, TRUE, 1);
    EXPECT_EQ(extended->GetCurSel(), -1);
    // The refused call must leave the selection alone: item 0 stays unselected and item 1
    // selected.
    EXPECT_EQ(extended->SetCurSel(0), -1);
    EXPECT_EQ(SendMessageA(extended->hwnd, LB_GETSEL, 0, 0), 0) << "nothing was selected";
    EXPECT_GT(SendMessageA(extended->hwnd, LB_GETSEL, 1, 0), 0);
}

} // namespace
