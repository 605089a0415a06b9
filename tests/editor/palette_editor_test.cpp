// The palette editor driven through its launcher: CMYK and RGB sides kept in step, scroll bar
// keys, the grey-palette click, the start-palette check, loading and saving through the file
// browser, and Cancel putting the palette back whole.
#include "dialog_test_support.h"

#include "editor/colour_swatches.h"
#include "editor/palette_editor.h"

#include <cstring>
#include <fstream>
#include <memory>

using namespace dialogtest;

namespace {

// Runs the palette editor from a list of steps and checks its controls against the shared palette
// and settings. SetUp copies the palette first, Run opens the editor and feeds it the steps, and
// edits reach the shared palette while the dialog is still open, so steps can read GetPalette()
// directly. Once the dialog has closed, its result (0 after OK, -1 after Cancel) and the copy show
// whether the changes were kept. The controls are addressed by their numeric ids throughout.
class PaletteEditorTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        before = std::make_unique<Palette>(*GetPalette());
    }
    int Run(std::vector<Step> steps) {
        return RunSteps([&] { return RunPaletteEditor(owner->hwnd); }, std::move(steps));
    }
    // Compares the raw bytes of the entries only, so a change to the palette's folder or
    // description does not count as a change here.
    bool PaletteUnchanged() const {
        return std::memcmp(before->entries, GetPalette()->entries, sizeof before->entries) == 0;
    }
    // The cells are 16 pixels square, and the 4 pixel offset lands inside one rather than on its
    // border. Entries do not simply count along the rows: column 5, row 2 is entry 162, where rows
    // of 32 would give 69.
    static void ClickCell(HWND d, int column, int row) {
        ClickAt(GetDlgItem(d, 1018), column * 16 + 4, row * 16 + 4);
    }
    std::unique_ptr<Palette> before;
};

TEST_F(PaletteEditorTest, LayoutAndTheFirstEntryOnBothSides) {
    const CmykColor first = GetPalette()->entries[0];
    Run({[&](HWND d) {
        EXPECT_EQ(WindowText(d), "Color Palette");
        EXPECT_EQ(ClientSize(d).cx, 533);
        EXPECT_EQ(ClientSize(d).cy, 293);
        // The CMYK spin fields are 1001 to 1004 and their scroll bars 1005 to 1008, one row every
        // 28 pixels; the last row, k = 3, starts at 28 + 84 = 112.
        for (int k = 0; k < 4; ++k) {
            ExpectRect(d, 1001 + k, 36, 28 + 28 * k, 52, 24);
            ExpectRect(d, 1005 + k, 96, 28 + 28 * k, 106, 24);
        }
        for (int k = 0; k < 3; ++k) {
            ExpectRect(d, 1009 + k, 274, 28 + 28 * k, 52, 24);
            ExpectRect(d, 1012 + k, 334, 28 + 28 * k, 106, 24);
        }
        ExpectRect(d, 1015, 218, 12, 20, 132);
        ExpectRect(d, 1019, 246, 124, 88, 20);
        ExpectRect(d, 1020, 344, 124, 104, 20);
        ExpectRect(d, 1016, 461, 92, 64, 24);
        ExpectRect(d, 1017, 461, 120, 64, 24);
        ExpectRect(d, 1018, 8, 152, 517, 133);
        ExpectRect(d, 10003, 501, 64, 24, 24);
        ExpectRect(d, 10001, 461, 8, 64, 24);
        ExpectRect(d, 10002, 461, 36, 64, 24);
        EXPECT_EQ(SpinText(d, 1001), std::to_string(GetCmykCyan(first)));
        EXPECT_EQ(SpinText(d, 1009), std::to_string(CmykToRed(first)));
        EXPECT_EQ(GetScrollPos(GetDlgItem(d, 1012), SB_CTL), CmykToRed(first));
        Screenshot(d, "palette_editor");
    }});
}

TEST_F(PaletteEditorTest, TypedCmykReachesTheRgbSideAndCancelPutsThePaletteBack) {
    const int result = Run({
        [&](HWND d) { ClickCell(d, 5, 2); }, // entry 162
        [&](HWND d) { TypeInto(GetDlgItem(GetDlgItem(d, 1001), 2001), "100"); },
        [&](HWND d) { TypeInto(GetDlgItem(GetDlgItem(d, 1002), 2002), "0"); },
        [&](HWND d) { TypeInto(GetDlgItem(GetDlgItem(d, 1003), 2003), "0"); },
        [&](HWND d) { TypeInto(GetDlgItem(GetDlgItem(d, 1004), 2004), "0"); },
        [&](HWND d) {
            // The entry has already changed before any button is pressed, which is why Cancel has
            // something to put back.
            EXPECT_EQ(GetPalette()->entries[162], MakeCmyk(100, 0, 0, 0));
            EXPECT_EQ(SpinText(d, 1009), std::to_string(CmykToRed(MakeCmyk(100, 0, 0, 0))));
            EXPECT_EQ(GetScrollPos(GetDlgItem(d, 1005), SB_CTL), 100);
            ClickControl(d, 10002);
        },
    });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(PaletteUnchanged());
}

TEST_F(PaletteEditorTest, EndOnAScrollBarGoesToItsMaximum) {
    const int result = Run({
        [&](HWND d) { ClickCell(d, 31, 7); }, // entry 255, black
        [&](HWND d) {
            // Keys go to the window with the focus, so the scroll bar must take it before End is
            // pressed.
            SetFocus(GetDlgItem(d, 1012));
            pt::PressKey(VK_END);
        },
        [&](HWND d) {
            EXPECT_EQ(SpinText(d, 1009), "255");
            // The entry started black, so raising red alone to 255 leaves green and blue at 0.
            EXPECT_EQ(GetPalette()->entries[255], ColorRefToCmyk(RGB(255, 0, 0)));
            SetFocus(GetDlgItem(d, 1005));
            pt::PressKey(VK_END);
        },
        [&](HWND d) {
            EXPECT_EQ(SpinText(d, 1001), "100");
            EXPECT_EQ(GetCmykCyan(GetPalette()->entries[255]), 100);
            SetFocus(GetDlgItem(d, 1005));
            // One press of Left takes one unit off, from 100 to 99, and the spin field follows the
            // bar.
            pt::PressKey(VK_LEFT);
        },
        [&](HWND d) {
            EXPECT_EQ(SpinText(d, 1001), "99");
            pt::PressKey(VK_RETURN);
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GetCmykCyan(GetPalette()->entries[255]), 99);
}

TEST_F(PaletteEditorTest, AShiftClickTurnsThePaletteGreyUntilCancel) {
    Run({
        [&](HWND d) {
            pt::KeyDown(VK_SHIFT);
            ClickCell(d, 3, 3);
            // Shift is let go within the same step, so the Escape pressed later arrives without
            // it.
            pt::KeyUp(VK_SHIFT);
        },
        [&](HWND d) {
            // The expected greys come from the copy, because the shared entries have already been
            // overwritten.
            for (int i = 0; i < 256; ++i)
                EXPECT_EQ(GetPalette()->entries[i], CmykToGray(before->entries[i])) << i;
            Screenshot(d, "palette_editor_grey");
            pt::PressKey(VK_ESCAPE);
        },
    });
    EXPECT_TRUE(PaletteUnchanged());
}

TEST_F(PaletteEditorTest, TheStartCheckNeedsAFileName) {
    std::snprintf(GetSettings()->paletteFile, 260, "%s", "");
    const int result = Run({
        [&](HWND d) {
            EXPECT_EQ(ButtonText(d, 1019), "");
            ClickControl(d, 1020);
        },
        [&](HWND d) {
            // With no file name to keep, the click leaves the check cleared.
            EXPECT_FALSE(IsChecked(d, 1020));
            pt::PressKey(VK_RETURN);
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(GetSettings()->paletteFile, "");
}

TEST_F(PaletteEditorTest, TheStartPaletteIsShownLowerCasedAndKeptOnOk) {
    std::snprintf(GetSettings()->paletteFile, 260, "%s", "WMONO256.PAL");
    Run({[&](HWND d) {
        EXPECT_EQ(ButtonText(d, 1019), "wmono256.pal");
        pt::PressKey(VK_RETURN);
    }});
    // OK writes back the name in the lower case shown on the button, replacing the upper-case one.
    EXPECT_STREQ(GetSettings()->paletteFile, "wmono256.pal");
    // Cleared, the check leaves no start palette.
    Run({[&](HWND d) { ClickControl(d, 1020); }, [&](HWND) { pt::PressKey(VK_RETURN); }});
    EXPECT_STREQ(GetSettings()->paletteFile, "");
}

TEST_F(PaletteEditorTest, LoadAndSaveGoThroughTheFileBrowser) {
    Palette* palette = GetPalette();
    // The name typed below has no directory, so the browser finds it only if the palette's folder
    // already points at the test data.
    std::snprintf(palette->folder, 260, "%s",
                  ToDos(std::string(TESSALYNE_SOURCE_DIR) + "/data/PALETTES").c_str());
    std::snprintf(GetSettings()->paletteFile, 260, "%s", "");
    std::string loadTitle;
    // The browser is a window of its own: the second and third steps run while it is open, and the
    // fourth gets the editor again.
    const int result = Run({
        [&](HWND d) { ClickControl(d, 1016); },
        [&](HWND browser) {
            loadTitle = WindowText(browser);
            TypeInto(GetDlgItem(browser, 1001), "WMONO256.PAL");
        },
        [&](HWND) { pt::PressKey(VK_RETURN); },
        [&](HWND d) {
            EXPECT_EQ(ButtonText(d, 1019), "wmono256.pal");
            EXPECT_TRUE(IsChecked(d, 1020));
            EXPECT_FALSE(PaletteUnchanged()) << "the monochrome palette is loaded";
            pt::PressKey(VK_RETURN);
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_NE(loadTitle.find("Load Palette"), std::string::npos) << loadTitle;
    // A name picked in the browser is stored in the case it was typed, although the button shows
    // it in lower case.
    EXPECT_STREQ(GetSettings()->paletteFile, "WMONO256.PAL");

    // mkdtemp writes the generated name over the six X characters, so the pattern has to be a
    // writable array.
    char pattern[] = "/tmp/tessalyne-palette-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    std::snprintf(palette->folder, 260, "%s", ToDos(folder).c_str());
    // This text serves as a marker to look for in the saved file.
    std::snprintf(palette->desc1, 64, "%s", "Greys for the test");
    // Two Return presses end the run: the first accepts the browser, the second closes the editor.
    Run({[&](HWND d) { ClickControl(d, 1017); },
         [&](HWND browser) { TypeInto(GetDlgItem(browser, 1001), "MINE"); },
         [&](HWND) { pt::PressKey(VK_RETURN); }, [&](HWND) { pt::PressKey(VK_RETURN); }});
    // The browser gives the name the palette type's extension.
    EXPECT_STREQ(GetSettings()->paletteFile, "MINE.QDP");
    // The file is opened by its native path, while the palette was given the DOS form. If nothing
    // was saved, the text stays empty and the search below fails.
    std::ifstream saved(folder + "/MINE.QDP");
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Greys for the test"), std::string::npos) << text;
    const std::string rm = "rm -rf '" + folder + "'";
    // A failed clean-up is only reported; it does not fail the test.
    if (std::system(rm.c_str()) != 0) std::perror("rm");
}

} // namespace
