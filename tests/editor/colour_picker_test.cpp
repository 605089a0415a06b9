// The palette grid rule, the swatch and grid painters, and the colour picker driven by typed
// values and clicks on its grid.
#include "dialog_test_support.h"

#include "editor/colour_picker.h"
#include "editor/colour_swatches.h"

using namespace dialogtest;

namespace {

// Expected colours go through the same CMYK conversion functions each time, so the tests hold no
// fixed RGB numbers for palette or swatch colours.
COLORREF RgbOf(CmykColor c) {
    return RGB(CmykToRed(c), CmykToGreen(c), CmykToBlue(c));
}

// The window is read afresh on each call, so a value compared after a repaint is never taken from
// an earlier picture.
COLORREF PixelAt(HWND hwnd, int x, int y) {
    return pt::ReadWindowPixels(hwnd, true).ColorAt(x, y);
}

TEST(PaletteGrid, CellsMapToPaletteIndexes) {
    // The expected numbers fit column / 2 + 16 * row, plus 128 in odd columns: column 5, row 2
    // gives 2 + 32 + 128 = 162, and column 30, row 7 gives 15 + 112 = 127. A cell outside 32 by 8
    // gives -1.
    const struct {
        int column, row, index;
    } cases[] = {{0, 0, 0},  {1, 0, 128}, {31, 7, 255}, {5, 2, 162}, {30, 7, 127},
                 {2, 1, 17}, {32, 0, -1}, {0, 8, -1},   {-1, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(PaletteGridIndex(c.column, c.row), c.index) << c.column << "," << c.row;
    // Pixels are divided by the cell size and, unlike cell numbers, clamped: x 600 / 16 is 37,
    // pulled back to column 31, and y becomes row 7, which is entry 255.
    EXPECT_EQ(PaletteGridIndexAt(16, 0, 16, 16), 128);
    EXPECT_EQ(PaletteGridIndexAt(600, 600, 16, 16), 255) << "clamped into the grid";
    EXPECT_EQ(PaletteGridIndexAt(-5, -40, 16, 16), 0);
}

class ColorPaintTest : public DialogTest {};

TEST_F(ColorPaintTest, SwatchFillsItsRectangleAndKeepsTheKernelAttributes) {
    // A copy, because the pointer would show whatever the painter left behind and the comparison
    // would prove nothing.
    const GxAttributes before = *GetGxAttributes();
    const CmykColor c = MakeCmyk(0, 100, 100, 0);
    PaintColorSwatch(owner->hwnd, 10, 10, 40, 30, c);
    EXPECT_EQ(PixelAt(owner->hwnd, 20, 20), RgbOf(c));
    EXPECT_EQ(PixelAt(owner->hwnd, 10, 10), RgbOf(c));
    // These two probes show that 40 and 30 are the right and bottom edges. Taken as a width and
    // height from (10, 10), the swatch would reach (50, 40) and cover both points.
    EXPECT_NE(PixelAt(owner->hwnd, 45, 20), RgbOf(c));
    EXPECT_NE(PixelAt(owner->hwnd, 20, 35), RgbOf(c));
    EXPECT_EQ(GetGxAttributes()->renderType, before.renderType);
    EXPECT_EQ(GetGxAttributes()->penColor, before.penColor);
    EXPECT_EQ(GetGxAttributes()->clipRight, before.clipRight);
}

TEST_F(ColorPaintTest, GridMarksTheNearestCellOnlyWhenAsked) {
    const CmykColor c = GetPaletteColor(128); // column 1, row 0
    // With the origin at (2, 2) and 16-pixel cells, column 1 starts at x = 18, so (18, 2) lies on
    // its outline and (26, 10) in its middle.
    PaintPaletteGrid(owner->hwnd, 2, 2, 300, 200, 16, 16, kNoGridMark);
    EXPECT_EQ(PixelAt(owner->hwnd, 18, 2), RGB(255, 255, 255)) << "white cell outline";
    EXPECT_EQ(PixelAt(owner->hwnd, 26, 10), RgbOf(c));
    EXPECT_EQ(PixelAt(owner->hwnd, 2 + 31 * 16 + 8, 2 + 7 * 16 + 8), RgbOf(GetPaletteColor(255)));
    // The mark colour is entry 128 itself, so the nearest cell is column 1, row 0, and its outline
    // at (18, 2) turns black.
    PaintPaletteGrid(owner->hwnd, 2, 2, 300, 200, 16, 16, c);
    EXPECT_EQ(PixelAt(owner->hwnd, 18, 2), RGB(0, 0, 0)) << "black mark";
    EXPECT_EQ(PixelAt(owner->hwnd, 2, 2), RGB(255, 255, 255)) << "other cells stay white-edged";
}

class ColorPickerTest : public DialogTest {
protected:
    // The edit field is a child of the spin control and carries the control's id plus 1000, so
    // 3002 holds edit 4002.
    static HWND SpinEdit(HWND dialog, int id) {
        return GetDlgItem(GetDlgItem(dialog, id), id + 1000);
    }
};

TEST_F(ColorPickerTest, LayoutPlacementAndTheGivenColour) {
    // Four different values, so that two swapped components would show.
    const CmykColor given = MakeCmyk(10, 20, 30, 40);
    const CmykColor result = RunSteps(
        [&] { return static_cast<int>(RunColorPicker(owner->hwnd, given)); }, {[&](HWND d) {
            EXPECT_EQ(WindowText(d), "Color");
            EXPECT_EQ(ClientSize(d).cx, 533);
            EXPECT_EQ(ClientSize(d).cy, 181);
            RECT w{};
            GetWindowRect(d, &w);
            EXPECT_EQ(w.bottom, GetSystemMetrics(SM_CYSCREEN) - 64);
            EXPECT_EQ(w.left, (GetSystemMetrics(SM_CXSCREEN) - (w.right - w.left)) / 2);
            // The four spin controls, 3002 to 3005, start at x = 28, 108, 188 and 268.
            for (int k = 0; k < 4; ++k) ExpectRect(d, 3002 + k, 28 + 80 * k, 8, 52, 24);
            ExpectRect(d, 3001, 328, 8, 48, 24);
            ExpectRect(d, 3006, 8, 40, 517, 133);
            ExpectRect(d, 10001, 389, 8, 64, 24);
            ExpectRect(d, 10002, 461, 8, 64, 24);
            EXPECT_EQ(SpinText(d, 3002), "10");
            EXPECT_EQ(SpinText(d, 3005), "40");
            // The middle of the 48 by 24 swatch.
            EXPECT_EQ(PixelAt(GetDlgItem(d, 3001), 24, 12), RgbOf(given));
            Screenshot(d, "colour_picker");
        }});
    EXPECT_EQ(static_cast<CmykColor>(result), given) << "Esc keeps the given colour";
}

TEST_F(ColorPickerTest, TypedPercentagesComeBackOnOk) {
    const CmykColor result = static_cast<CmykColor>(RunSteps(
        [&] { return static_cast<int>(RunColorPicker(owner->hwnd, MakeCmyk(10, 20, 30, 40))); },
        {[&](HWND d) { TypeInto(SpinEdit(d, 3002), "55"); },
         [&](HWND d) { TypeInto(SpinEdit(d, 3004), "5"); },
         [&](HWND d) {
             // Only the first and third values were typed; 20 and 40 must survive from the given
             // colour, and the swatch must follow before OK is clicked.
             EXPECT_EQ(PixelAt(GetDlgItem(d, 3001), 24, 12), RgbOf(MakeCmyk(55, 20, 5, 40)));
             ClickControl(d, 10001);
         }}));
    EXPECT_EQ(result, MakeCmyk(55, 20, 5, 40));
}

TEST_F(ColorPickerTest, AClickOnTheGridTakesThePaletteEntry) {
    const CmykColor entry = GetPaletteColor(162); // column 5, row 2
    const CmykColor result = static_cast<CmykColor>(RunSteps(
        [&] { return static_cast<int>(RunColorPicker(owner->hwnd, MakeCmyk(0, 0, 0, 0))); },
        {[&](HWND d) { ClickAt(GetDlgItem(d, 3006), 5 * 16 + 4, 2 * 16 + 4); },
         [&](HWND d) {
             // The first and last spin values are checked while the dialog is open; the comparison
             // after the run covers all four components.
             EXPECT_EQ(SpinText(d, 3002), std::to_string(GetCmykCyan(entry)));
             EXPECT_EQ(SpinText(d, 3005), std::to_string(GetCmykBlack(entry)));
             pt::PressKey(VK_RETURN);
         }}));
    EXPECT_EQ(result, entry);
}

TEST_F(ColorPickerTest, CancelAndAMissingOwnerKeepTheGivenColour) {
    const CmykColor given = MakeCmyk(1, 2, 3, 4);
    const CmykColor result = static_cast<CmykColor>(
        RunSteps([&] { return static_cast<int>(RunColorPicker(owner->hwnd, given)); },
                 {[&](HWND d) { TypeInto(SpinEdit(d, 3002), "90"); },
                  [&](HWND d) { ClickControl(d, 10002); }}));
    EXPECT_EQ(result, given);
    // No steps are supplied here, so the call has to return by itself without waiting for a dialog
    // to be answered.
    EXPECT_EQ(RunColorPicker(nullptr, given), given);
}

} // namespace
