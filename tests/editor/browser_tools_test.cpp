// The browser's tools: the bitmap export size, copying a file to another folder, renaming, new
// folders and the search of a folder tree by name and description.
#include "browser_test_support.h"

#include "editor/bmp_export_dialog.h"
#include "editor/matching_file_search.h"
#include "toolkit/spin_button.h"

#include <filesystem>

using namespace editor_test;
namespace pt = platform::testing;

namespace {

// Sizes are in thousandths of an inch. At 300 dpi a width of 8500 is 2550 pixels, cut to 159 * 16
// = 2544. The width is never below 16 in these cases and is capped at 30000, already a multiple of
// 16. The height comes from the resolution alone: it is rounded, as 3.6 to 4, and stays 1000 when
// the width is capped.
TEST(BmpExportSize, TheWidthIsAMultipleOf16AndTheHeightKeepsTheProportions) {
    const struct {
        int dpi;
        std::int32_t width, height;
        std::int32_t pixelWidth, pixelHeight;
    } cases[] = {
        {1000, 8500, 11000, 8496, 11000},        {72, 1000, 1000, 64, 72},
        {300, 8500, 11000, 2544, 3300},          {72, 100, 50, 16, 4},
        {1000, 100000, 1000, 30000 & ~15, 1000}, {72, 0, 1000, 16, 72},
    };
    for (const auto& c : cases) {
        std::int32_t w = 0, h = 0;
        ComputeBmpPixelSize(c.dpi, c.width, c.height, &w, &h);
        EXPECT_EQ(w, c.pixelWidth) << c.dpi << " " << c.width;
        EXPECT_EQ(h, c.pixelHeight) << c.dpi << " " << c.width;
    }
    // A row of 64 pixels at 32 bits takes 256 bytes, so 72 rows take 18432. The 54 bytes on top
    // are the 14-byte file header and the 40-byte info header, which makes 18486.
    EXPECT_EQ(ComputeBmpFileSize(64, 72, 32, 1), 72 * 32 * 8 + 54);
}

// Fixture with a small tree to browse and search. The word "square" is in the description of
// a.qek, in the file name of one/two/square.qek and in the description of three/plan.qek, while
// b.qek has it nowhere. Tests rely on these names and on their sorted order, so a file added here
// changes list indexes and search hits.
class BrowserToolsTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        files.write("a.qek", ";Desc1=The Square\r\n;EOH\r\nSS\r\nRS\r\n");
        files.write("b.qek", ";EOH\r\n");
        files.mkdir("one/two");
        files.mkdir("three");
        files.write("one/two/square.qek", ";EOH\r\n");
        files.write("three/plan.qek", ";Desc2=another square\r\n;EOH\r\n");
        std::snprintf(folder, sizeof folder, "%s", files.dos().c_str());
    }
    // The first step opens the browser and does not return until the browser closes, so the other
    // steps run inside its message loop. The last step therefore has to close it, or the script
    // never finishes. The steps may capture locals by reference, since everything has run when
    // this returns.
    std::int32_t Browse(std::uint32_t flags, std::vector<std::function<void()>> steps) {
        std::int32_t result = 0;
        Then([&] { result = RunFileBrowser(main->hwnd, folder, name, "Caption", flags, nullptr); });
        for (auto& step : steps) Then(std::move(step));
        EXPECT_TRUE(RunWaitingScript());
        return result;
    }
    // The edit that has the focus in the dialog shown last (an input box, the copy dialog).
    static void TypeIntoFocus(const std::string& text) {
        // Selecting everything first makes the typing replace the text the dialog offers instead
        // of adding to it.
        SendMessageA(GetFocus(), EM_SETSEL, 0, -1);
        pt::TypeText(text);
    }
    char folder[260] = {};
    char name[260] = {};
};

TEST_F(BrowserToolsTest, TheBitmapDialogSwitchesToCustomAndRefusesWithoutRoom) {
    std::int16_t w = 0, h = 0;
    int result = 0;
    std::int16_t indexAfter = -1;
    Then([&] { result = RunBmpExportDialog(main->hwnd, 8500, 11000, 100000, &w, &h); });
    Then([&] {
        auto* spin = dynamic_cast<XLibSpinButton*>(
            FindWindowObject(GetDlgItem(GetActiveWindow(), kBmpPixelWidth)));
        ASSERT_NE(spin, nullptr);
        spin->SetValue(100);
        // SetValue only changes the control, and this message tells the dialog about it. It is
        // sent and not posted, so the dialog has reacted before the resolution is read below.
        SendMessageA(GetActiveWindow(), WM_COMMAND, kBmpPixelWidth, 0);
        auto* resolution = dynamic_cast<XLibSpinButton*>(
            FindWindowObject(GetDlgItem(GetActiveWindow(), kBmpResolution)));
        // The index is read before the height is touched, which shows that a new width alone
        // switches to Custom.
        indexAfter = resolution->GetIndex();
        auto* height = dynamic_cast<XLibSpinButton*>(
            FindWindowObject(GetDlgItem(GetActiveWindow(), kBmpPixelHeight)));
        height->SetValue(50);
        SendMessageA(GetActiveWindow(), WM_COMMAND, kBmpPixelHeight, 0);
        // Posted, so that the dialog handles OK after this step has returned to its loop.
        PostMessageA(GetActiveWindow(), WM_COMMAND, IdOk, 0);
    });
    EXPECT_TRUE(RunWaitingScript());
    EXPECT_EQ(indexAfter, 5) << "Custom";
    EXPECT_EQ(result, 0);
    // The typed width of 100 is cut to 6 * 16 = 96, while the height of 50 is taken as it is.
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 50);
    // 72 dpi of a letter page is more than 10,000 free bytes hold.
    pt::QueueMessageBoxAnswer(IDOK);
    // At 72 dpi the page is 608 by 792 pixels, which is 60,192 bytes even at one bit per pixel.
    // The refusal leaves the dialog open, so a further step has to cancel it.
    Then([&] { result = RunBmpExportDialog(main->hwnd, 8500, 11000, 10000, &w, &h); });
    Then([&] { PostMessageA(GetActiveWindow(), WM_COMMAND, IdOk, 0); });
    Then([&] { PostMessageA(GetActiveWindow(), WM_COMMAND, IdCancel, 0); });
    EXPECT_TRUE(RunWaitingScript());
    EXPECT_EQ(result, -1);
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_EQ(pt::MessageBoxes()[0].text, "There is not enough room on the drive for this bitmap.");
}

TEST_F(BrowserToolsTest, CopyPutsTheFileIntoTheChosenFolderAfterTheQuestion) {
    // The answer is queued before the script starts, because the question comes up in the middle
    // of a step's input.
    pt::QueueMessageBoxAnswer(IDYES);
    std::vector<std::string> listed;
    Browse(kBrowseOpenDrawing,
           {[&] { ClickEntry(browser->fileList, 0); }, [&] { PressButton(kBrowserCopy); },
            [&] {
                // The copy dialog: into folder "three" under a new name.
                HWND copy = GetActiveWindow();
                auto* folders = dynamic_cast<ListBox*>(FindWindowObject(GetDlgItem(copy, 2003)));
                ASSERT_NE(folders, nullptr);
                const std::vector<std::string> entries = Entries(folders);
                // The folder is looked up by its text, as its index depends on what else is
                // listed.
                for (size_t i = 0; i < entries.size(); ++i)
                    if (entries[i] == "three") ClickEntry(folders, int(i));
            },
            [&] {
                // The name is typed in a step of its own, so the click on the folder has been
                // handled by then.
                SetFocus(GetDlgItem(GetActiveWindow(), 2004));
                TypeIntoFocus("copied.qek");
            },
            [&] { pt::PressKey(VK_RETURN); },
            [&] {
                listed = Entries(browser->fileList);
                PressCancel();
            }});
    EXPECT_EQ(files.read("three/copied.qek"), files.read("a.qek"));
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_EQ(pt::MessageBoxes()[0].text.substr(0, 13), "Copy the file");
    EXPECT_EQ(listed, (std::vector<std::string>{"copied.qek", "plan.qek"}))
        << "the browser shows the folder the copy went to";
}

TEST_F(BrowserToolsTest, ACopyOntoItselfIsRefused) {
    pt::QueueMessageBoxAnswer(IDOK);
    // Enter is pressed at once in the copy dialog, so the target is still the source file itself.
    // The refusal keeps that dialog open: the first cancel closes it and the second closes the
    // browser.
    Browse(kBrowseOpenDrawing,
           {[&] { ClickEntry(browser->fileList, 0); }, [&] { PressButton(kBrowserCopy); },
            [&] { pt::PressKey(VK_RETURN); },
            [&] { PostMessageA(GetActiveWindow(), WM_COMMAND, IdCancel, 0); },
            [&] { PressCancel(); }});
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_NE(pt::MessageBoxes()[0].text.find("A file cannot be copied onto itself."),
              std::string::npos);
}

TEST_F(BrowserToolsTest, RenameAndNewFolderTakeTheirNamesFromTheInputBox) {
    // The underscore keeps this list from hiding the fixture's temporary folder, which is called
    // files.
    std::vector<std::string> files_, folders;
    std::string shown;
    Browse(kBrowseOpenDrawing,
           {[&] { ClickEntry(browser->fileList, 1); }, [&] { PressButton(kBrowserRename); },
            [&] { TypeIntoFocus("  renamed.qek "); }, [&] { pt::PressKey(VK_RETURN); },
            [&] {
                files_ = Entries(browser->fileList);
                shown = Text(kBrowserName);
                PressButton(kBrowserNewFolder);
            },
            [&] { TypeIntoFocus("made"); }, [&] { pt::PressKey(VK_RETURN); },
            [&] { PressButton(kBrowserNewFolder); }, [&] { TypeIntoFocus("bad\\name"); },
            [&] { pt::PressKey(VK_RETURN); },
            [&] {
                folders = Entries(browser->folderList);
                PressCancel();
            }});
    EXPECT_EQ(files_, (std::vector<std::string>{"a.qek", "renamed.qek"}));
    EXPECT_EQ(shown, "renamed.qek");
    EXPECT_EQ(folders, (std::vector<std::string>{"..", "made", "one", "three"}));
}

TEST_F(BrowserToolsTest, FindVisitsTheTreeDepthFirstAndGoesOnAfterItsLastHit) {
    char where[260];
    char hit[260] = {};
    char resume[260] = {};
    std::int16_t position = 0;
    std::vector<std::string> hits;
    std::snprintf(where, sizeof where, "%s", files.dos().c_str());
    // The search overwrites where with the folder of its hit, so the loop sets it back to the root
    // each time. An empty resume starts from the beginning, and afterwards it holds the full path
    // of the last hit. Letter case does not matter: "SQUARE" finds all three files.
    while (FindMatchingFile(main->hwnd, where, hit, &position, "SQUARE", nullptr, resume) == 0) {
        hits.push_back(std::string(where) + "\\" + hit);
        const std::string last = hits.back();
        // A path cut short by the buffer would no longer name the last hit, so the search could
        // not go on from it.
        ASSERT_LT(last.size(), sizeof resume);
        std::snprintf(resume, sizeof resume, "%s", last.c_str());
        std::snprintf(where, sizeof where, "%s", files.dos().c_str());
        // Ends the loop if the search keeps returning the same file. Three hits are expected.
        ASSERT_LT(hits.size(), 5u) << "each file once";
    }
    std::string root = BrowserForm(files.dos());
    root[0] = 'c'; // the search lower-cases the folders it returns
    EXPECT_EQ(hits, (std::vector<std::string>{root + "\\a.qek", root + "\\one\\two\\square.qek",
                                              root + "\\three\\plan.qek"}));
    std::snprintf(where, sizeof where, "%s", files.dos().c_str());
    EXPECT_EQ(FindMatchingFile(main->hwnd, where, hit, &position, "", nullptr, resume), -1);
}

TEST_F(BrowserToolsTest, TheFindButtonShowsTheHitAndFindsTheNextOne) {
    std::string first, second, labelAfterFirst;
    Browse(kBrowseOpenDrawing,
           {[&] {
                SetFocus(browser->findEdit->hwnd);
                pt::TypeText("square");
            },
            [&] { PressButton(kBrowserFind); },
            [&] {
                // Folder and name are joined by a character that Windows file names cannot
                // contain, so one comparison checks both.
                first = std::string(Text(kBrowserFolderLine)) + "|" + Text(kBrowserName);
                labelAfterFirst = browser->findButton->GetText();
                PressButton(kBrowserFind);
            },
            [&] {
                second = std::string(Text(kBrowserFolderLine)) + "|" + Text(kBrowserName);
                PressCancel();
            }});
    const std::string root = BrowserForm(files.dos());
    // The browser shows the drive letter in upper case, unlike the folders that the search
    // function returns.
    EXPECT_EQ(first, root + "|a.qek");
    EXPECT_EQ(labelAfterFirst, "Find Next");
    EXPECT_EQ(second, root + "\\one\\two|square.qek");
}

} // namespace
