// The classic grey look of the controls, checked pixel by pixel: the flat black WS_BORDER, white
// fields, the highlight of a selection, grey disabled text, the sunken combo box edge with its
// raised button and black arrow, and the scroll bar's raised arrows, dithered shaft and thumb.
#include "controls_test_support.h"

#include "platform/testing/window_pixels.h"

using namespace ctltest;

namespace {

// Each test makes one control through ControlsTest::Make, brings it into a state with messages and
// compares pixels with the colours below. An image taken by pt::ReadWindowPixels does not follow
// later changes, so the tests pump and read again after each change of state. Edges and fills are
// checked at exact points, while text and arrows are searched for in a small rectangle with Has.
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128), kFace = RGB(192, 192, 192);
constexpr COLORREF kLight = RGB(223, 223, 223), kNavy = RGB(0, 0, 128);

class Look : public ControlsTest {
protected:
    // The right and bottom edges are excluded, as usual for a RECT, and an empty rectangle gives
    // false. Only an exact colour match counts, so blended shades do not.
    static bool Has(const pt::PixelImage& image, RECT r, COLORREF colour) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (image.ColorAt(x, y) == colour) return true;
        return false;
    }
};

TEST_F(Look, EditsHaveABlackBorderAWhiteFieldAndGreyTextWhenDisabled) {
    HWND edit = Make("EDIT", 0x50810080, {10, 10, 110, 32}, 1, "Mm");
    // With false the image covers the whole window, border included; the reads without it start
    // inside the border.
    pt::PixelImage outer = pt::ReadWindowPixels(edit, false);
    EXPECT_EQ(outer.ColorAt(0, 0), kBlack);
    // The window is 110 - 10 = 100 wide and 32 - 10 = 22 high, so this is its last pixel.
    EXPECT_EQ(outer.ColorAt(99, 21), kBlack);
    EXPECT_EQ(outer.ColorAt(90, 10), kWhite);
    pt::PixelImage inner = pt::ReadWindowPixels(edit);
    EXPECT_TRUE(Has(inner, {0, 0, 40, 20}, kBlack)) << "the text";
    EnableWindow(edit, FALSE);
    Pump();
    inner = pt::ReadWindowPixels(edit);
    EXPECT_FALSE(Has(inner, {0, 0, 40, 20}, kBlack));
    EXPECT_TRUE(Has(inner, {0, 0, 40, 20}, kGrey)) << "grey text";
    EXPECT_EQ(inner.ColorAt(80, 10), kFace) << "a disabled edit asks WM_CTLCOLORSTATIC";
}

TEST_F(Look, AListShowsItsSelectionHighlightedAndItsFocusRectangle) {
    HWND list = Make("LISTBOX", 0x50210100 | WS_BORDER, {10, 10, 110, 110}, 1);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    Pump();
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    pt::PixelImage image = pt::ReadWindowPixels(list);
    // At x = 90 the point lies well right of the short text, so it shows the row's fill.
    EXPECT_EQ(image.ColorAt(90, item.top + 3), kNavy);
    EXPECT_TRUE(Has(image, {item.left, item.top, 40, item.bottom}, kWhite)) << "highlight text";
    EXPECT_EQ(image.ColorAt(90, 3), kWhite);
    SetFocus(list);
    Pump();
    image = pt::ReadWindowPixels(list);
    int dotted = 0;
    // Each comparison adds 0 or 1. Counting the pixels that differ avoids fixing which ones the
    // dots fall on.
    for (int x = 0; x < item.right; ++x) dotted += image.ColorAt(x, item.top) != kNavy;
    EXPECT_GT(dotted, 10) << "the focus rectangle's dots over the highlight";
}

TEST_F(Look, AComboBoxIsASunkenFieldWithARaisedButton) {
    HWND combo = Make("COMBOBOX", 0x50210400 | CBS_DROPDOWNLIST, {10, 10, 160, 130}, 1);
    pt::PixelImage image = pt::ReadWindowPixels(combo);
    RECT c;
    GetClientRect(combo, &c);
    EXPECT_EQ(image.ColorAt(0, 0), kGrey);
    EXPECT_EQ(image.ColorAt(1, 1), kBlack);
    EXPECT_EQ(image.ColorAt(c.right - 1, c.bottom - 1), kWhite);
    EXPECT_EQ(image.ColorAt(c.right - 2, c.bottom - 2), kLight);
    // The button sits inside the two-pixel sunken edge: with a client width of 150 and a 16-pixel
    // metric it starts at 150 - 2 - 16 = 132.
    int left = c.right - 2 - GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(image.ColorAt(left, 2), kLight) << "the button's outer light edge";
    EXPECT_EQ(image.ColorAt(left + 1, 3), kWhite);
    EXPECT_EQ(image.ColorAt(left + 4, 5), kFace);
    // The inset keeps the dark edges of the button and the field out of the search.
    EXPECT_TRUE(Has(image, {left + 4, 4, c.right - 6, c.bottom - 4}, kBlack)) << "the arrow";
    EXPECT_EQ(image.ColorAt(20, c.bottom / 2), kWhite) << "the field";
}

TEST_F(Look, AScrollBarHasRaisedArrowsADitheredShaftAndAThumb) {
    HWND bar = Make("SCROLLBAR", 0x50010000 | SBS_VERT, {10, 10, 26, 210}, 1);
    SetScrollRange(bar, SB_CTL, 0, 100, TRUE);
    Pump();
    pt::PixelImage image = pt::ReadWindowPixels(bar);
    EXPECT_EQ(image.ColorAt(0, 0), kLight);
    // The bar is 16 wide, so its square arrow button ends at 15 and the shaft starts at 16.
    EXPECT_EQ(image.ColorAt(15, 15), kBlack);
    EXPECT_EQ(image.ColorAt(1, 1), kWhite);
    EXPECT_EQ(image.ColorAt(14, 14), kGrey);
    EXPECT_EQ(image.ColorAt(7, 7), kBlack) << "the arrow";
    // The thumb stands at the top of the shaft; below it the white and grey checkerboard.
    EXPECT_EQ(image.ColorAt(0, 16), kLight);
    // Either phase of the checkerboard passes: white then face, or face then white.
    EXPECT_EQ(image.ColorAt(5, 100) == kWhite, image.ColorAt(6, 100) == kFace);
    EXPECT_NE(image.ColorAt(5, 100), image.ColorAt(6, 100));
    EnableWindow(bar, FALSE);
    Pump();
    image = pt::ReadWindowPixels(bar);
    // The rectangle leaves out the two-pixel edges at 0, 1, 14 and 15, where black is still
    // allowed.
    EXPECT_FALSE(Has(image, {2, 2, 14, 14}, kBlack)) << "grey arrows";
    EXPECT_NE(image.ColorAt(0, 16), kLight) << "no thumb";
}

} // namespace
