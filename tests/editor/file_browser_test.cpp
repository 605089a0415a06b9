// The file browser driven as a user drives it: lists of a fixture folder, choosing, typing,
// previews, navigation, deleting and the rules of OK.
#include "browser_test_support.h"

#include "base/strings.h"
#include "editor/file_browser.h"
#include "editor/file_choice_seam.h"
#include "engine/error_messages.h"
#include "platform/gdi/font_library.h"
#include "toolkit/check_box.h"
#include "toolkit/edit_box.h"
#include "toolkit/text_button.h"

#include <filesystem>

using namespace editor_test;
namespace pt = platform::testing;

namespace {

// A complete small drawing: header lines that start with a semicolon and end at ;EOH, then one
// square between SS and RS. The tests rely on its parts: the byte length must appear in the facts
// line, Desc1 in the description field, the BRect of 0 to 1000 gives the reported box, and the
// square is what the preview has to draw.
const char kDrawing[] = ";BRect=0,0,1000,1000\r\n;Desc1=A square\r\n;Desc2=Second line\r\n;EOH\r\n"
                        "SS\r\nRE 100,100,900,900\r\nRS\r\n";

// Gives each test a fresh fixture folder and the two caller buffers that RunFileBrowser reads and
// fills. A test presets folder or name, calls Browse with its steps, then checks the buffers and
// the returned mask after the dialog has closed.
class FileBrowserTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        files.write("a.qek", kDrawing);
        files.write("b.qek", ";EOH\r\nSS\r\nRS\r\n");
        // Matches no drawing type, so it must stay out of the drawing lists; the text-editing test
        // is the one that opens it.
        files.write("notes.txt", "plain text\r\n");
        files.mkdir("sub");
        // The only file in the subfolder, so a list that shows just c.qek proves that the folder
        // was really entered.
        files.write("sub/c.qek", ";EOH\r\n");
        std::snprintf(folder, sizeof folder, "%s", files.dos().c_str());
    }
    // Runs the browser with the steps taken inside its dialog.
    std::int32_t Browse(std::uint32_t flags, std::vector<std::function<void()>> steps,
                        FileBrowserData* data = nullptr) {
        // Stays 0 if the dialog step never runs, which differs from both the -1 of Cancel and the
        // masks that OK returns in these tests.
        std::int32_t result = 0;
        // The call is queued first and blocks while the dialog is open, so the later steps run
        // inside it. The capture by reference is sound because the script is run to its end before
        // this method returns.
        Then([&] { result = RunFileBrowser(main->hwnd, folder, name, "Caption", flags, data); });
        // The steps may be moved from because the vector was taken by value and belongs to this
        // call.
        for (auto& step : steps) Then(std::move(step));
        EXPECT_TRUE(RunWaitingScript());
        return result;
    }
    // In and out buffer: it holds the start folder before the call and the folder of the chosen
    // file after OK. Even a cancelled run may change its letter case.
    char folder[260] = {};
    // Empty unless the test fills it first; a preset name is how a test opens the dialog with a
    // file already chosen.
    char name[260] = {};
};

TEST(FileBrowserTypes, TheTypeListFollowsTheFlags) {
    // The order of the entries is part of the contract, not just the set. The flags 0x101 and
    // 0x102 differ only in their low bits and give the same list, while 0x1201 adds types 2 and 5
    // to that of 0x101.
    const struct {
        std::uint32_t flags;
        std::vector<int> entries;
    } cases[] = {
        {0x101, {1}},
        {0x1201, {1, 2, 5}},
        {0x102, {1}},
        {0x114, {1, 2, 3, 5, 0}},
        {0x88, {15, 2, 3, 4, 5}},
        {0x8000001, {14, 0}},
        {0x8000002, {14}},
        {0x70002, {6}},
        {0x300001, {7, 0}},
        {0x40000104, {1, 2, 3, 5, 0}},
        {0, {}},
    };
    for (const auto& c : cases) {
        int entries[kBrowserMaxTypes] = {};
        const int count = BuildBrowserTypeList(c.flags, entries);
        // Only the first count entries are compared; the zeros behind them would otherwise look
        // like entries of type 0. The flags are printed in hex on failure to match the table.
        EXPECT_EQ(std::vector<int>(entries, entries + count), c.entries) << std::hex << c.flags;
    }
}

TEST_F(FileBrowserTest, OpenListsTheDrawingsAndFoldersAndReturnsTheChosenFile) {
    std::vector<std::string> listed, folders;
    std::string title, facts, desc1;
    FileBrowserData data{};
    // The choice takes two steps: the first reads the lists and clicks entry 0, the second reads
    // the fields that the click has filled and presses OK. Everything is copied into locals
    // because the dialog is gone when the checks run.
    const std::int32_t result = Browse(kBrowseOpenDrawing,
                                       {[&] {
                                            listed = Entries(browser->fileList);
                                            folders = Entries(browser->folderList);
                                            char text[200] = {};
                                            GetWindowTextA(browser->hwnd, text, sizeof text);
                                            title = text;
                                            ClickEntry(browser->fileList, 0);
                                        },
                                        [&] {
                                            facts = Text(kBrowserFacts);
                                            desc1 = Text(kBrowserDesc1);
                                            PressOk();
                                        }},
                                       &data);
    // notes.txt is missing here because the type filter leaves it out, and the subfolder appears
    // in the folder list instead.
    EXPECT_EQ(listed, (std::vector<std::string>{"a.qek", "b.qek"}));
    EXPECT_EQ(folders, (std::vector<std::string>{"..", "sub"}));
    EXPECT_EQ(title, "Files : Caption [Untitled]");
    EXPECT_EQ(result, 0x101) << "the open mask with the QEK bit";
    EXPECT_STREQ(name, "a.qek");
    // The folder comes back in the browser's own spelling, so the expected path has to go through
    // BrowserForm as well.
    EXPECT_EQ(folder, BrowserForm(files.dos()));
    // The facts line begins with the file size, cut off here at the first space. One is subtracted
    // because sizeof also counts the closing zero of the literal, which is not written to the
    // file.
    EXPECT_EQ(facts.substr(0, facts.find(' ')), std::to_string(sizeof kDrawing - 1));
    EXPECT_EQ(desc1, "A square");
    // The preview reported the drawing's box.
    EXPECT_EQ(data.x, 0);
    // Both edges count: from 0 to 1000 inclusive makes 1000 - 0 + 1 = 1001.
    EXPECT_EQ(data.width, 1001);
}

TEST_F(FileBrowserTest, TheChosenDrawingIsPreviewedAndThePreviewCanBeSwitchedOff) {
    int drawn = 0, drawnWhenOff = 0;
    std::uint32_t optionsAfter = 0;
    // Counts the pure black pixels of the preview pane. The mask drops the top byte, so only the
    // three colour bytes decide.
    auto countDark = [this] {
        const pt::PixelImage image = pt::ReadWindowPixels(browser->previewPane->hwnd);
        int dark = 0;
        for (std::uint32_t p : image.pixels) dark += (p & 0xFFFFFF) == 0;
        return dark;
    };
    // With the name preset, the dialog has a drawing to preview without any click in the list.
    std::snprintf(name, sizeof name, "a.qek");
    Browse(kBrowseOpenDrawing, {[&] {
                                    // Repaints first, so that the pixels read next belong to the
                                    // current drawing.
                                    browser->RepaintPreview();
                                    drawn = countDark();
                                    ClickControl(browser->previewCheck->hwnd);
                                },
                                [&] {
                                    // Read while the dialog is still open, which proves that the
                                    // check box changes the settings at once; the Cancel that
                                    // follows does not come into it.
                                    optionsAfter = GetSettings()->options;
                                    drawnWhenOff = countDark();
                                    PressCancel();
                                }});
    EXPECT_GT(drawn, 100) << "the square's outline";
    EXPECT_EQ(optionsAfter & OptionBrowserPreview, 0u) << "stored at once";
    // No black pixel may remain, so an outline left over from the earlier painting would fail here
    // too.
    EXPECT_EQ(drawnWhenOff, 0);
}

TEST_F(FileBrowserTest, FontFilesArePreviewedWithTheirOwnLetters) {
    // Fonts are looked up through the fixture's configuration, so the result depends less on how
    // the machine is set up.
    platform::FontUseConfigFile(TESSALYNE_FIXTURES_DIR "/fonts/fonts.conf");
    files.write("BLOCKS.QOF", ReadWholeFile(TESSALYNE_FIXTURES_DIR "/fonts/qof/BLOCKS.QOF"));
    // Needs the DejaVu font installed at exactly this path; the other font comes from the
    // fixtures.
    files.write("DejaVuSans.ttf", ReadWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    for (const char* font : {"BLOCKS.QOF", "DejaVuSans.ttf"}) {
        int ink = 0, inkAtTop = 0;
        std::string hint;
        std::snprintf(name, sizeof name, "%s", font);
        Browse(kBrowseOpen | kBrowseFontKinds, {[&] {
                   // The name is put straight into the dialog's request just before the repaint,
                   // so the preview is drawn for this font without a click in the list.
                   std::snprintf(browser->request->name, sizeof browser->request->name, "%s", font);
                   browser->RepaintPreview();
                   const pt::PixelImage image = pt::ReadWindowPixels(browser->previewPane->hwnd);
                   for (int y = 0; y < image.height; ++y)
                       for (int x = 0; x < image.width; ++x)
                           if ((image.pixels[static_cast<std::size_t>(y * image.width + x)] &
                                0xFFFFFF) == 0) {
                               ++ink;
                               // The comparison adds 1 for ink in the top 12 rows and 0 elsewhere.
                               // Those rows are where a text notice would begin, while large
                               // letters start lower down.
                               inkAtTop += y < 12;
                           }
                   hint = browser->previewHint;
                   PressCancel();
               }});
        // The two counts work together: plenty of ink shows that something was drawn, and none in
        // the top rows shows that it was letters and not a notice.
        EXPECT_GT(ink, 300) << font << ": 48-point letters, not a binary-file notice";
        EXPECT_EQ(inkAtTop, 0) << font << ": nothing drawn where the notice would stand";
        EXPECT_EQ(hint.find("Name\t"), std::string::npos) << font;
    }
}

TEST_F(FileBrowserTest, CancelLeavesTheCallersBuffersAsTheyWere) {
    std::snprintf(name, sizeof name, "b.qek");
    // A copy is needed because the browser works on the buffer itself.
    const std::string before = folder;
    const std::int32_t result = Browse(
        kBrowseOpenDrawing, {[&] { ClickEntry(browser->fileList, 0); }, [&] { PressCancel(); }});
    EXPECT_EQ(result, -1);
    EXPECT_STREQ(name, "b.qek");
    // The folder is the one exception: its text is converted to the browser's form even though the
    // dialog was cancelled.
    EXPECT_EQ(folder, BrowserForm(before)) << "only lower-cased in place";
}

TEST_F(FileBrowserTest, AnEmptyStartFolderStartsInTheProgramFolderWithAnEmptyName) {
    // An empty folder makes the dialog fall back to the program folder. The fallback is visible
    // only inside the dialog; after Cancel the caller's buffer must still be empty.
    folder[0] = '\0';
    std::snprintf(name, sizeof name, "b.qek");
    std::string shown;
    Browse(kBrowseOpenDrawing, {[&] {
               shown = Text(kBrowserFolderLine);
               PressCancel();
           }});
    EXPECT_EQ(shown, BrowserForm(program.dos()));
    EXPECT_STREQ(name, "b.qek");
    EXPECT_STREQ(folder, "");
}

TEST_F(FileBrowserTest, FoldersAreEnteredFromTheListAndLeftByTheUpButton) {
    std::vector<std::string> inSub, backUp;
    std::string lineInSub;
    // Index 0 is the ".." entry, so index 1 is "sub". One click is enough to enter it.
    Browse(kBrowseOpenDrawing, {[&] { ClickEntry(browser->folderList, 1); },
                                [&] {
                                    inSub = Entries(browser->fileList);
                                    lineInSub = Text(kBrowserFolderLine);
                                    PressButton(kBrowserUp);
                                },
                                [&] {
                                    backUp = Entries(browser->fileList);
                                    PressCancel();
                                }});
    EXPECT_EQ(inSub, std::vector<std::string>{"c.qek"});
    EXPECT_EQ(lineInSub, BrowserForm(files.dos("sub")));
    EXPECT_EQ(backUp, (std::vector<std::string>{"a.qek", "b.qek"}));
}

TEST_F(FileBrowserTest, SaveForcesTheExtensionAndAsksBeforeReplacing) {
    // The answer has to be queued before the dialog runs, because the question comes up in the
    // middle of PressOk.
    pt::QueueMessageBoxAnswer(IDNO);
    std::string afterNo;
    const std::int32_t result = Browse(kBrowseSaveDrawingAs, {[&] {
                                                                  // The typed extension is replaced: b.txt becomes
                                                                  // b.QEK. That names the existing b.qek in spite of
                                                                  // the different case, so the question comes up.
                                                                  TypeName("b.txt");
                                                                  PressOk();
                                                              },
                                                              [&] {
                                                                  afterNo = Text(kBrowserName);
                                                                  // This becomes "new drawing.QEK", which does not
                                                                  // exist, so OK closes the dialog without a second
                                                                  // question. The count of one message box below
                                                                  // depends on that.
                                                                  TypeName("new drawing.old");
                                                                  PressOk();
                                                              }});
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_EQ(pt::MessageBoxes()[0].text, "The file b.QEK exists already.\r\nReplace it?");
    EXPECT_EQ(afterNo, "b.QEK") << "No keeps the dialog";
    // The same 0x100 bit as in the result 0x101 of an open, with 2 instead of 1 in the low bits
    // for saving.
    EXPECT_EQ(result, 0x102);
    EXPECT_STREQ(name, "new drawing.QEK");
    EXPECT_EQ(files.read("b.qek"), ";EOH\r\nSS\r\nRS\r\n") << "the old file is still there";
}

TEST_F(FileBrowserTest, ANameWithForbiddenCharactersIsCleanedWithABeep) {
    std::string cleaned;
    unsigned beeps = 0;
    const std::int32_t result =
        Browse(kBrowseSaveDrawingAs, {[&] {
                                          TypeName("my:plan;a,b");
                                          // The beep counter keeps running, so its value before OK
                                          // is subtracted from the one after it to get the beeps
                                          // of this press alone.
                                          beeps = pt::Headless().BeepCount();
                                          PressOk();
                                      },
                                      [&] {
                                          cleaned = Text(kBrowserName);
                                          beeps = pt::Headless().BeepCount() - beeps;
                                          PressCancel();
                                      }});
    // The colon, the semicolon and the comma are dropped and the rest closes up. Three bad
    // characters still give a single beep, and the dialog stays open with the cleaned name for the
    // user to confirm.
    EXPECT_EQ(cleaned, "myplanab");
    EXPECT_EQ(beeps, 1u);
    EXPECT_EQ(result, -1);
}

TEST_F(FileBrowserTest, AReplaceQuestionWithAPercentSignIsShownAsItIs) {
    std::string texts = program.read("TSLYB.TXT");
    const size_t at = texts.find("D048=");
    // Replaces the text from "D048=" up to, but not including, the line feed. The new text
    // therefore ends in a carriage return, so the line keeps its CR LF ending.
    texts.replace(at, texts.find('\n', at) - at, "D048=%d%% of %s: replace %s?\r");
    // Written before the browser starts, so that the changed question is the one it shows.
    program.write("TSLYB.TXT", texts);
    pt::QueueMessageBoxAnswer(IDYES);
    Browse(kBrowseSaveDrawingAs, {[&] {
               TypeName("b");
               PressOk();
           }});
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    // Only the first %s takes the file name. The %d, the doubled percent sign and the second %s
    // appear literally, which shows that the text does not pass through a printf-style formatter.
    EXPECT_EQ(pt::MessageBoxes()[0].text, "%d%% of b.QEK: replace %s?");
}

TEST_F(FileBrowserTest, OpenOfATypedNameThatDoesNotExistStays) {
    std::string stayed;
    const std::int32_t result = Browse(kBrowseOpenDrawing, {[&] {
                                                                // No such file exists, so OK must neither close the
                                                                // dialog nor clear the field; the next step can only
                                                                // run its checks if the dialog is still there.
                                                                TypeName("none.qek");
                                                                PressOk();
                                                            },
                                                            [&] {
                                                                stayed = Text(kBrowserName);
                                                                TypeName("b.qek");
                                                                PressOk();
                                                            }});
    EXPECT_EQ(stayed, "none.qek");
    EXPECT_EQ(result, 0x101);
    EXPECT_STREQ(name, "b.qek");
}

TEST_F(FileBrowserTest, ImportOfABitmapIsAlwaysAPictureAndOfAnIllustratorFileNever) {
    files.write("p.bmp",
                ReadWholeFile(std::string(TESSALYNE_FIXTURES_DIR) + "/pictures/bmp24.bmp"));
    // The one PostScript header line is all the content this test gives the Illustrator file.
    files.write("i.ai", "%!PS-Adobe-3.0\r\n");
    for (const char* chosen : {"p.bmp", "i.ai"}) {
        FileBrowserData data{};
        const std::int32_t result = Browse(kBrowseImportDrawing,
                                           {[&] {
                                                TypeName(chosen);
                                                // The box is clicked for both files, yet only the
                                                // bitmap may come back with the picture flag. The
                                                // result thus follows from the kind of file and not
                                                // from the box.
                                                ClickControl(browser->asPictureCheck->hwnd);
                                            },
                                            [&] { PressOk(); }},
                                           &data);
        const std::uint32_t type = GetFileType(chosen);
        // The expected mask is built from 0x14, the type bit of the file and, for the bitmap
        // alone, kBrowseAsPicture.
        EXPECT_EQ(static_cast<std::uint32_t>(result),
                  0x14u | type | (type == kFileTypeBmp ? kBrowseAsPicture : 0u))
            << chosen;
    }
}

TEST_F(FileBrowserTest, DeleteAsksAndRemovesTheFile) {
    pt::QueueMessageBoxAnswer(IDYES);
    std::vector<std::string> after;
    std::string nameAfter;
    // Entry 1 is b.qek. Choosing, deleting and checking are separate steps, so the last one sees
    // the list as it was refilled after the deletion.
    Browse(kBrowseOpenDrawing,
           {[&] { ClickEntry(browser->fileList, 1); }, [&] { PressButton(kBrowserDelete); },
            [&] {
                after = Entries(browser->fileList);
                nameAfter = Text(kBrowserName);
                PressCancel();
            }});
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_EQ(pt::MessageBoxes()[0].text, "Delete the file  b.qek ?");
    EXPECT_EQ(after, std::vector<std::string>{"a.qek"});
    // The name field is emptied as well, so it does not go on naming a file that no longer exists.
    EXPECT_EQ(nameAfter, "");
    EXPECT_FALSE(std::filesystem::exists(files.linux("b.qek")));
}

TEST_F(FileBrowserTest, RemoveFolderRemovesTheSelectedEmptyFolderAfterTheQuestion) {
    // Sorts between ".." and "sub", which makes it entry 1 of the folder list.
    files.mkdir("empty");
    pt::QueueMessageBoxAnswer(IDYES);
    std::vector<std::string> after;
    Browse(kBrowseOpenDrawing, {[&] {
                                    // Selecting a folder enters it; the list's selection is set
                                    // as a keyboard user leaves it on the entry.
                                    browser->folderList->SetCurSel(1);
                                    PressButton(kBrowserRemoveFolder);
                                },
                                [&] {
                                    after = Entries(browser->folderList);
                                    // Cancel ends only the dialog; the folder is already gone from
                                    // the disk, as the check below confirms.
                                    PressCancel();
                                }});
    EXPECT_EQ(after, (std::vector<std::string>{"..", "sub"}));
    EXPECT_FALSE(std::filesystem::exists(files.linux("empty")));
}

TEST_F(FileBrowserTest, TheFileChoiceOfOtherDialogsCarriesTheDescriptionLines) {
    char desc1[64] = "Warm colours";
    char desc2[64] = "";
    // Starts at 1 because the hook returns 0 for OK, so a hook that never ran cannot pass for
    // success.
    int result = 1;
    std::string shown;
    // Queued by hand instead of through Browse, since the call under test is the hook and not
    // RunFileBrowser. The script must therefore also be run here.
    Then([&] {
        result = ChooseFileHook(main->hwnd, "Palette", 0x8000002, folder, name, desc1, desc2);
    });
    Then([&] {
        shown = Text(kBrowserDesc1);
        browser->desc2Edit->SetText("for the sea");
        // Typed without an extension; the flags 0x8000002 allow only type 14, and the name comes
        // back as colours.QDP.
        TypeName("colours");
        PressOk();
    });
    EXPECT_TRUE(RunWaitingScript());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shown, "Warm colours");
    EXPECT_STREQ(name, "colours.QDP");
    // The second line was empty on entry and comes back with the text typed in the dialog, so the
    // description buffers work in both directions.
    EXPECT_STREQ(desc2, "for the sea");
}

TEST_F(FileBrowserTest, ACtrlAltClickOnThePreviewRewritesTheDrawingThroughIllustrator) {
    pt::QueueMessageBoxAnswer(IDYES);
    std::snprintf(name, sizeof name, "a.qek");
    Browse(kBrowseOpenDrawing, {[&] {
                                    // Both keys stay down until the next step, so they are still
                                    // held when the click on the preview is handled. They are
                                    // released there so that the Cancel click is a plain one.
                                    pt::KeyDown(VK_CONTROL);
                                    pt::KeyDown(VK_MENU);
                                    ClickControl(browser->previewPane->hwnd);
                                },
                                [&] {
                                    pt::KeyUp(VK_MENU);
                                    pt::KeyUp(VK_CONTROL);
                                },
                                [&] { PressCancel(); }});
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_EQ(pt::MessageBoxes()[0].text, "The file a.qek exists already.\r\nReplace it?");
    const std::string after = files.read("a.qek");
    // The file must differ from the original and yet keep its description and its object section.
    // Together the three checks rule out both an untouched file and one that lost its content on
    // the way.
    EXPECT_NE(after, kDrawing) << "rewritten";
    EXPECT_NE(after.find(";Desc1=A square\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find("\r\nSS\r\n"), std::string::npos) << "objects came back: " << after;
    // The intermediate Illustrator file must not be left behind in the folder.
    EXPECT_FALSE(std::filesystem::exists(files.linux("$TEMP.AI")));
    EXPECT_TRUE(Lines().empty()) << "the editor is left with an empty drawing";
}

} // namespace

namespace {

TEST_F(FileBrowserTest, EditAsTextWritesTheEditedLinesBackOnOk) {
    HWND editor = nullptr;
    // Two dialogs open in this test, so the hook tells them apart: a window whose object is a
    // FileBrowserDialog becomes the browser, any other is taken as the text editor. Browser must
    // be kept up to date here because the steps reach the lists through it.
    pt::SetDialogHook([&](HWND dialog, const std::string&) {
        if (auto* shown = dynamic_cast<FileBrowserDialog*>(FindWindowObject(dialog)))
            browser = shown;
        else
            editor = dialog;
    });
    Browse(0x1000001,
           {[&] { ClickEntry(browser->fileList, 0); }, [&] { PressButton(kBrowserEditText); },
            [&] {
                // A failed assertion leaves only this step, not the whole test, but it keeps the
                // lines below from using a null window.
                ASSERT_NE(editor, nullptr);
                HWND edit = GetDlgItem(editor, 1001);
                char text[64] = {};
                GetWindowTextA(edit, text, sizeof text);
                // The final line break of the file is not part of the text in the edit control.
                EXPECT_STREQ(text, "plain text");
                SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("edited\r\nsecond"));
                ClickControl(GetDlgItem(editor, 10001));
            },
            [&] { PressCancel(); }});
    // Each line is written with its own CR LF, so the last one gets an ending that the edited text
    // did not have.
    EXPECT_EQ(ReadWholeFile(files.linux("notes.txt")), "edited\r\nsecond\r\n");
}

} // namespace
