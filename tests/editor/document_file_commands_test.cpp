// The document file commands on fixture drawings: open and save keep the bytes, Save As and the
// exports write where the browser says and leave the document's name alone, the questions
// before a drawing is given up, and errors with the old file intact.
#include "browser_test_support.h"

#include "editor/bmp_export_dialog.h"
#include "editor/document_file_commands.h"
#include "editor/main_ui_texts.h"
#include "toolkit/edit_box.h"
#include "toolkit/spin_button.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace editor_test;
namespace pt = platform::testing;

namespace {

// Reads the pristine source file on each call, so the byte comparisons below are made against the
// original and not against the working copy the commands may have rewritten.
std::string Fixture(const std::string& name) {
    return ReadWholeFile(std::string(TESSALYNE_FIXTURES_DIR) + "/editor/" + name);
}

class DocumentFileCommandsTest : public BrowserTest {
protected:
    // Each test starts untitled and unmodified, with two good drawings in a temporary folder.
    void SetUp() override {
        BrowserTest::SetUp();
        // The table is loaded from the same text file as the program's, so tests can compare a
        // message box with the entry it was built from instead of a copied sentence.
        texts.Load(program.dos().c_str(), "TSLYA.TXT", 0, true);
        files.write("plan.qek", Fixture("one_rectangle.qek"));
        files.write("chart.qek", Fixture("one_chart.qek"));
        AppSettings* s = GetSettings();
        // The folder setting points at the temporary folder, which is why the tests can give bare
        // names such as plan.qek.
        std::snprintf(s->drawingsFolder, sizeof s->drawingsFolder, "%s", files.dos().c_str());
        // An empty name is what marks a drawing as untitled, and the modified bit must be off or
        // the first command that gives up a drawing could raise the save question.
        s->drawingName[0] = '\0';
        s->redrawFlags &= ~kRedrawModified;
    }
    // Folder and Name hand out the settings' own buffers, not copies. The commands write the
    // chosen folder and name back through these pointers, and a later call shows the new content.
    char* Folder() { return GetSettings()->drawingsFolder; }
    char* Name() { return GetSettings()->drawingName; }
    // The flag is a single bit of redrawFlags, so tests set it with |= to imitate an edit and
    // leave the other bits alone.
    bool Modified() const { return (GetSettings()->redrawFlags & kRedrawModified) != 0; }
    // Runs a command whose browser is driven by the steps.
    int Run(std::function<int()> command, std::vector<std::function<void()>> steps) {
        // The tested commands answer 0 or -1, so 99 can only remain if the command never came back
        // with a result.
        int result = 99;
        // The command is itself the first scripted step. It does not return while its browser is
        // open, so the steps queued behind it are what finish the browser and let it assign the
        // result.
        Then([&] { result = command(); });
        for (auto& step : steps) Then(std::move(step));
        // The script has to run before this method returns, because the queued command writes to
        // the local result by reference.
        EXPECT_TRUE(RunWaitingScript());
        return result;
    }
    // Opens a file through the browser. The two zeros mean that the browser is shown and that the
    // file replaces the drawing; a 1 in the first place opens the file already named, and a 1 in
    // the second imports into the drawing.
    int Open(const std::string& chosen) {
        return Run(
            [this] { return OpenDrawingFile(main->hwnd, Folder(), Name(), 0, 0, texts.texts); },
            {[this, chosen] {
                TypeName(chosen);
                PressOk();
            }});
    }
    // An exportFlag of 1 exports instead of saving. The type is a zero-based index into the
    // browser's type list, and -1 leaves the list as it opens. The browser adds the extension:
    // typing "plan" with type 3 gives plan.EPS.
    int SaveAs(const std::string& typed, std::int16_t exportFlag = 0, int type = -1) {
        return Run(
            [this, exportFlag] {
                return SaveDrawingAs(main->hwnd, Folder(), Name(), exportFlag, texts.texts);
            },
            {[this, typed, type] {
                if (type >= 0) {
                    SendMessageA(GetDlgItem(browser->hwnd, kBrowserTypes), CB_SETCURSEL,
                                 static_cast<WPARAM>(type), 0);
                    // CB_SETCURSEL changes the selection without telling the parent window, so the
                    // notification a user's choice would cause is sent by hand. Without it the
                    // browser would go on with the type it had before.
                    SendMessageA(
                        browser->hwnd, WM_COMMAND, MAKEWPARAM(kBrowserTypes, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(GetDlgItem(browser->hwnd, kBrowserTypes)));
                }
                TypeName(typed);
                PressOk();
            }});
    }
    UiTextTable<kMainUiTextCount, kMainUiTextBufferSize> texts;
};

TEST_F(DocumentFileCommandsTest, AnUnchangedDrawingOpenedAndSavedKeepsItsBytes) {
    ASSERT_EQ(Open("plan.qek"), 0);
    EXPECT_STREQ(Name(), "plan.qek");
    EXPECT_EQ(Folder(), BrowserForm(files.dos()));
    EXPECT_FALSE(Modified());
    // Proves that the drawing was really loaded; otherwise the comparison after the save could
    // pass on a file that was never rewritten from memory.
    ASSERT_FALSE(Lines().empty());
    // A drawing that has a name is saved without a browser, so this call needs no script around
    // it.
    EXPECT_EQ(SaveDrawing(main->hwnd, Folder(), Name(), texts.texts), 0);
    EXPECT_EQ(files.read("plan.qek"), Fixture("one_rectangle.qek"));
    EXPECT_TRUE(pt::MessageBoxes().empty());
}

TEST_F(DocumentFileCommandsTest, SaveAsWritesTheDrawingUnderTheNewNameWithItsDescription) {
    ASSERT_EQ(Open("plan.qek"), 0);
    // Set by hand so that the cleared flag checked below is the work of the save and not just the
    // starting state.
    GetSettings()->redrawFlags |= kRedrawModified;
    // Run is used directly instead of SaveAs because the description must be filled in while the
    // browser is still open, before OK.
    ASSERT_EQ(Run([this] { return SaveDrawingAs(main->hwnd, Folder(), Name(), 0, texts.texts); },
                  {[this] {
                      TypeName("copy");
                      browser->desc1Edit->SetText("First line");
                      PressOk();
                  }}),
              0);
    // The typed name had no extension, so the browser's upper-case one was added.
    EXPECT_STREQ(Name(), "copy.QEK");
    EXPECT_FALSE(Modified());
    const std::string written = files.read("copy.QEK");
    // The description becomes one extra line in front of the drawing, and everything after it must
    // still match the source byte for byte.
    EXPECT_EQ(written, ";Desc1=First line\r\n" + Fixture("one_rectangle.qek"));
    EXPECT_EQ(files.read("plan.qek"), Fixture("one_rectangle.qek"));
}

TEST_F(DocumentFileCommandsTest, ExportToEpsIsReadByGhostscriptAndLeavesTheDocumentAlone) {
    ASSERT_EQ(Open("plan.qek"), 0);
    GetSettings()->redrawFlags |= kRedrawModified;
    ASSERT_EQ(SaveAs("plan", 1, 3), 0) << "the fourth export type: EPS";
    EXPECT_STREQ(Name(), "plan.qek");
    EXPECT_TRUE(Modified()) << "an export leaves the modified flag as it was";
    ASSERT_TRUE(std::filesystem::exists(files.linux("plan.EPS")));
    // The bbox device prints its result to the error stream, hence the 2>&1 that brings it into
    // the text file. The paths are quoted for the shell, and gs has to be installed where the
    // tests run.
    const std::string command = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox '" +
                                files.linux("plan.EPS") + "' > '" + files.linux("bbox.txt") +
                                "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // A zero exit code alone would not show that a page was interpreted, so the reported box is
    // looked for as well.
    EXPECT_NE(files.read("bbox.txt").find("%%BoundingBox:"), std::string::npos);
}

TEST_F(DocumentFileCommandsTest, ExportToIllustratorWritesTheFileAndKeepsTheName) {
    ASSERT_EQ(Open("plan.qek"), 0);
    ASSERT_EQ(SaveAs("plan", 1, 2), 0);
    EXPECT_STREQ(Name(), "plan.qek");
    // These two characters open a PostScript file, which is the form this export takes.
    EXPECT_EQ(files.read("plan.AI").substr(0, 2), "%!");
}

TEST_F(DocumentFileCommandsTest, NewAsksUnlessTheOptionSaysOtherwise) {
    ASSERT_EQ(Open("plan.qek"), 0);
    // The answer is queued before the command, since the box is answered at the moment it appears.
    pt::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(NewDrawing(main->hwnd, Folder(), Name(), texts.texts), -1);
    EXPECT_FALSE(Lines().empty());
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    // Entry 72 is the question New asks about a drawing without unsaved edits; entry 70, used in
    // the next test, is the question about saving.
    EXPECT_EQ(pt::MessageBoxes()[0].text, MainUiText(texts.texts, 72));
    GetSettings()->options |= OptionNewWithoutAsking;
    EXPECT_EQ(NewDrawing(main->hwnd, Folder(), Name(), texts.texts), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_STREQ(Name(), "");
    EXPECT_EQ(Folder(), BrowserForm(files.dos())) << "the folder stays";
    // The list of boxes keeps growing during a test, so a count that is still 1 means the second
    // New asked nothing.
    EXPECT_EQ(pt::MessageBoxes().size(), 1u);
}

TEST_F(DocumentFileCommandsTest, YesToTheSaveQuestionAndACancelledBrowserStopTheCommand) {
    ASSERT_EQ(Open("plan.qek"), 0);
    GetSettings()->redrawFlags |= kRedrawModified;
    // Yes leads into the save browser even though the drawing already has a name. Cancelling there
    // must stop the whole command, or the edits would be lost after the user had asked to keep
    // them.
    pt::QueueMessageBoxAnswer(IDYES);
    const int result = Run([this] { return NewDrawing(main->hwnd, Folder(), Name(), texts.texts); },
                           {[this] { PressCancel(); }});
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(Lines().empty());
    EXPECT_TRUE(Modified());
    EXPECT_EQ(pt::MessageBoxes()[0].text, MainUiText(texts.texts, 70));
    pt::QueueMessageBoxAnswer(IDYES);
    // The cancelled attempt above left the drawing loaded and modified, so closing meets the same
    // question without further preparation.
    const int close = Run([this] { return ConfirmSaveOnClose(main->hwnd, texts.texts); },
                          {[this] { PressCancel(); }});
    EXPECT_EQ(close, -1) << "the window stays open";
}

TEST_F(DocumentFileCommandsTest, AModifiedButEmptyDrawingIsNotAskedAbout) {
    GetSettings()->redrawFlags |= kRedrawModified;
    pt::QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(NewDrawing(main->hwnd, Folder(), Name(), texts.texts), 0);
    // One box with entry 72 shows that only the save question was skipped; New still asks its own.
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_EQ(pt::MessageBoxes()[0].text, MainUiText(texts.texts, 72));
    // Closing has no question of its own, so with nothing worth saving it gets 0 and may go ahead.
    EXPECT_EQ(ConfirmSaveOnClose(main->hwnd, texts.texts), 0);
}

TEST_F(DocumentFileCommandsTest, ImportIntoADrawingKeepsItsNameAndMarksItModified) {
    ASSERT_EQ(Open("plan.qek"), 0);
    const size_t before = Lines().size();
    ASSERT_EQ(
        Run([this] { return OpenDrawingFile(main->hwnd, Folder(), Name(), 0, 1, texts.texts); },
            {[this] {
                TypeName("chart.qek");
                PressOk();
            }}),
        0);
    // Unlike an open, an import leaves the existing name in place and counts as an edit.
    EXPECT_STREQ(Name(), "plan.qek");
    EXPECT_TRUE(Modified());
    EXPECT_GT(Lines().size(), before);
}

TEST_F(DocumentFileCommandsTest, ImportIntoAnEmptyDrawingNamesItOnlyAfterAQekFile) {
    ASSERT_EQ(
        Run([this] { return OpenDrawingFile(main->hwnd, Folder(), Name(), 0, 1, texts.texts); },
            {[this] {
                TypeName("chart.qek");
                PressOk();
            }}),
        0);
    EXPECT_STREQ(Name(), "chart.qek");
    // Content and name are both emptied so that the second import starts from an untitled drawing
    // like the first.
    ClearDrawing(GetDrawingDocument(), 0);
    Name()[0] = '\0';
    files.write("pic.bmp",
                ReadWholeFile(std::string(TESSALYNE_FIXTURES_DIR) + "/pictures/bmp24.bmp"));
    ASSERT_EQ(
        Run([this] { return OpenDrawingFile(main->hwnd, Folder(), Name(), 0, 1, texts.texts); },
            {[this] {
                TypeName("pic.bmp");
                PressOk();
            }}),
        0);
    EXPECT_STREQ(Name(), "") << "a save must not write the drawing over the bitmap";
    const std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    bool placed = false;
    // The bitmap's line may stand anywhere in the drawing, so all lines are searched and the
    // results are combined.
    for (const std::string& line : lines) placed |= line.find("pic.bmp") != std::string::npos;
    EXPECT_TRUE(placed) << "a placed bitmap naming the file";
}

TEST_F(DocumentFileCommandsTest, ABrokenDrawingIsReportedAndLeftWithoutAName) {
    // The file begins like the good ones and then has a line of 300 x characters that is no
    // drawing command.
    files.write("broken.qek", ";EOH\r\n" + std::string(300, 'x') + "\r\n");
    pt::QueueMessageBoxAnswer(IDOK);
    // The open returns 0 even though the content is rejected. Failure shows only in the message
    // and in the emptied name, so a caller cannot rely on the return value.
    ASSERT_EQ(Open("broken.qek"), 0);
    EXPECT_STREQ(Name(), "");
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_NE(pt::MessageBoxes()[0].text.find("Illegal file format"), std::string::npos);
}

TEST_F(DocumentFileCommandsTest, AMissingRecentFileIsReportedAndTheDrawingStaysUntitled) {
    pt::QueueMessageBoxAnswer(IDOK);
    // Name() returns a pointer, so sizeof would give the size of the pointer; the length of the
    // buffer is spelled out instead.
    std::snprintf(Name(), 260, "gone.qek");
    // With the fourth argument set, the file named in the two buffers is opened at once, so no
    // browser has to be driven.
    EXPECT_EQ(OpenDrawingFile(main->hwnd, Folder(), Name(), 1, 0, texts.texts), 0);
    EXPECT_STREQ(Name(), "");
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_NE(pt::MessageBoxes()[0].text.find("Open error"), std::string::npos);
}

TEST_F(DocumentFileCommandsTest, AFailedSaveIsReportedAndKeepsTheModifiedFlagAndTheOldFile) {
    ASSERT_EQ(Open("plan.qek"), 0);
    GetSettings()->redrawFlags |= kRedrawModified;
    // A folder where the file should be: the temporary file cannot take its place.
    files.mkdir("taken.qek");
    // The file inside the folder is a witness: if the save had removed or replaced the folder, its
    // content could not be read back below.
    files.write("taken.qek/keep", "kept");
    // Only the name is changed, which aims a plain save at the blocked place while the drawing
    // from plan.qek stays loaded.
    std::snprintf(Name(), 260, "taken.qek");
    pt::QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(SaveDrawing(main->hwnd, Folder(), Name(), texts.texts), -1);
    EXPECT_TRUE(Modified());
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_NE(pt::MessageBoxes()[0].text.find("Write error"), std::string::npos);
    EXPECT_EQ(files.read("taken.qek/keep"), "kept");
    // The save question of New then stops too: the drawing is not thrown away unsaved.
    pt::QueueMessageBoxAnswer(IDYES);
    // The answers are used in order: Yes to the save question, then OK to the write error that
    // follows.
    pt::QueueMessageBoxAnswer(IDOK);
    const int result =
        Run([this] { return NewDrawing(main->hwnd, Folder(), Name(), texts.texts); }, {[this] {
                // The typed name leads to the same blocked place, so the save inside New fails
                // too.
                TypeName("taken");
                PressOk();
            }});
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(Lines().empty());
}

TEST_F(DocumentFileCommandsTest, ExportToBmpWritesABitmapOfTheChosenSizeThatImageMagickReads) {
    ASSERT_EQ(Open("plan.qek"), 0);
    // Collects the line identify should print: the format name, then a blank and a number for each
    // spin button. A dialog showing 100 by 50 would give "BMP3 100 50".
    std::string size = "BMP3";
    ASSERT_EQ(Run([this] { return SaveDrawingAs(main->hwnd, Folder(), Name(), 1, texts.texts); },
                  {[this] {
                       SendMessageA(GetDlgItem(browser->hwnd, kBrowserTypes), CB_SETCURSEL, 4, 0);
                       // As in SaveAs, the change has to be announced by hand before the browser
                       // takes up the fifth type.
                       SendMessageA(browser->hwnd, WM_COMMAND,
                                    MAKEWPARAM(kBrowserTypes, CBN_SELCHANGE), 0);
                       TypeName("plan");
                       PressOk();
                   },
                   // The bitmap dialog: 72 dpi as it starts.
                   [&size] {
                       // Width comes before height to match the order of %w %h in the command
                       // below. The values are read while the bitmap dialog is the active window,
                       // because they are gone once it closes.
                       for (int id : {kBmpPixelWidth, kBmpPixelHeight}) {
                           auto* spin = dynamic_cast<XLibSpinButton*>(
                               FindWindowObject(GetDlgItem(GetActiveWindow(), id)));
                           ASSERT_NE(spin, nullptr);
                           size += " " + std::to_string(std::lround(spin->GetValue()));
                       }
                       // Posted and not sent, so that this step returns before the dialog handles
                       // OK and ends.
                       PostMessageA(GetActiveWindow(), WM_COMMAND, IdOk, 0);
                   }}),
              0);
    EXPECT_STREQ(Name(), "plan.qek");
    const std::string command = "identify -format '%m %w %h' '" + files.linux("plan.BMP") +
                                "' > '" + files.linux("identify.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(files.read("identify.txt"), size) << "the size the bitmap dialog showed";
}

TEST_F(DocumentFileCommandsTest, ExportToWmfWritesAPlaceableMetafileThatImportsBack) {
    ASSERT_EQ(Open("plan.qek"), 0);
    ASSERT_EQ(SaveAs("plan", 1, 1), 0);
    const std::string wmf = files.read("plan.WMF");
    // A placeable metafile starts with a header of 22 bytes, so a shorter file could not hold even
    // that.
    ASSERT_GE(wmf.size(), 22u);
    // The four bytes are the placeable key 0x9AC6CDD7 as stored, lowest byte first. The explicit
    // length makes the comparison one of raw bytes.
    EXPECT_EQ(wmf.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
    // No answer is queued for New's question here, so the option has to silence it.
    GetSettings()->options |= OptionNewWithoutAsking;
    ASSERT_EQ(NewDrawing(main->hwnd, Folder(), Name(), texts.texts), 0);
    ASSERT_EQ(
        Run([this] { return OpenDrawingFile(main->hwnd, Folder(), Name(), 0, 1, texts.texts); },
            {[this] {
                TypeName("plan.WMF");
                PressOk();
            }}),
        0);
    std::string all;
    // The lines are joined with a bar so that one search can check a run of neighbouring lines and
    // where each of them begins and ends.
    for (const std::string& line : Lines()) all += line + "|";
    EXPECT_NE(all.find("|MT 0,1000|LT 1000,1000|LT 1000,0|LT 0,0|"), std::string::npos)
        << "the square came back as its outline: " << all;
    EXPECT_STREQ(Name(), "") << "the metafile does not name the drawing";
}

} // namespace
