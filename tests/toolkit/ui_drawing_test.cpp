// The four drawing functions, pixel by pixel.
#include "toolkit_test_support.h"

#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_drawing.h"
#include "toolkit/ui_objects.h"

using namespace toolkit_test;

namespace {

// A memory DC of 40 x 30 white pixels.
class MemoryCanvas {
public:
    MemoryCanvas() {
        dc_ = CreateCompatibleDC(nullptr);
        // The bitmap is made compatible with the screen, not with dc_: a new memory DC holds a
        // monochrome bitmap, and one modelled on it would lose the colours.
        bitmap_ = CreateCompatibleBitmap(GetDC(nullptr), 40, 30);
        old_ = SelectObject(dc_, bitmap_);
        // A new bitmap has no defined content, so it is painted white before a test compares
        // pixels.
        RECT all{0, 0, 40, 30};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~MemoryCanvas() {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

class UiDrawingTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The canvas tests create no window object that would keep the pens and brushes alive, so
        // the fixture takes its own hold on them, after the back end is ready.
        AcquireUiObjects();
    }
    void TearDown() override {
        ReleaseUiObjects();
        ToolkitTest::TearDown();
    }
};

TEST_F(UiDrawingTest, FillUiRectFillsExactlyWidthByHeightPixels) {
    MemoryCanvas canvas;
    FillUiRect(nullptr, canvas.dc(), 5, 4, 10, 6, 2);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Left 5 plus width 10 gives columns 5 to 14, and top 4 plus height 6 gives rows 4 to
            // 9; column 15 and row 10 stay white.
            const bool inside = x >= 5 && x < 15 && y >= 4 && y < 10;
            ASSERT_EQ(canvas.At(x, y), inside ? kDarkGrey : kWhite) << x << "," << y;
        }
    FillUiRect(nullptr, canvas.dc(), 20, 20, 3, 3, 0);
    EXPECT_EQ(canvas.At(22, 22), kGrey) << "0 is the background colour";
}

TEST_F(UiDrawingTest, BevelFrameGivesTheLeftAndTopEdgesToTheFirstColour) {
    MemoryCanvas canvas;
    DrawBevelFrame(nullptr, canvas.dc(), 2, 3, 12, 9, 2, 5);
    // Colour 5 is white: check the dark edges and that the light ones hold every white pixel.
    DrawBevelFrame(nullptr, canvas.dc(), 20, 3, 30, 9, 1, 2);
    struct Pixel {
        int x, y;
        COLORREF color;
    };
    // The frame's right and bottom coordinates are drawn themselves: column 30 and row 9 are
    // coloured, 31 and 10 are not. The corners (30, 3) and (20, 9), where the two colours meet,
    // belong to the second colour.
    const Pixel pixels[] = {
        {2, 3, kDarkGrey},  {2, 8, kDarkGrey},  {11, 3, kDarkGrey}, {7, 5, kWhite},
        {20, 3, kBlack},    {20, 8, kBlack},    {29, 3, kBlack},    {30, 3, kDarkGrey},
        {20, 9, kDarkGrey}, {30, 9, kDarkGrey}, {25, 9, kDarkGrey}, {30, 6, kDarkGrey},
        {25, 6, kWhite},    {31, 3, kWhite},    {25, 10, kWhite},
    };
    for (const Pixel& p : pixels) EXPECT_EQ(canvas.At(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST_F(UiDrawingTest, EqualColoursDrawAPlainOutline) {
    MemoryCanvas canvas;
    DrawBevelFrame(nullptr, canvas.dc(), 2, 2, 8, 6, 2, 2);
    // The bounds are inclusive because the outline covers columns 2 to 8 and rows 2 to 6, corners
    // included.
    for (int x = 2; x <= 8; ++x) {
        EXPECT_EQ(canvas.At(x, 2), kDarkGrey);
        EXPECT_EQ(canvas.At(x, 6), kDarkGrey);
    }
    for (int y = 2; y <= 6; ++y) {
        EXPECT_EQ(canvas.At(2, y), kDarkGrey);
        EXPECT_EQ(canvas.At(8, y), kDarkGrey);
    }
    EXPECT_EQ(canvas.At(5, 4), kWhite);
    EXPECT_EQ(canvas.At(9, 6), kWhite);
}

TEST_F(UiDrawingTest, FocusFrameDrawnTwiceLeavesNoTrace) {
    MemoryCanvas canvas;
    DrawFocusFrame(nullptr, canvas.dc(), 2, 2, 20, 12);
    bool changed = false;
    // One changed pixel in the top row is enough, since the frame need not be solid. Without this
    // check a function that draws nothing would pass.
    for (int x = 2; x < 20; ++x) changed |= canvas.At(x, 2) != kWhite;
    EXPECT_TRUE(changed);
    DrawFocusFrame(nullptr, canvas.dc(), 2, 2, 20, 12);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(canvas.At(x, y), kWhite);
}

class BoxedTextTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        window = MakeTop("text");
        // A popup without border or caption has a client area as large as the window, so all 400 x
        // 300 pixels can be drawn on.
        window->style = WS_POPUP | WS_VISIBLE;
        // Claiming WM_ERASEBKGND keeps the background from being erased over what a test has
        // drawn. Other messages go on to the normal handling.
        window->onMessage = [](UINT m, WPARAM, LPARAM, LRESULT& r) {
            if (m != WM_ERASEBKGND) return false;
            r = 1;
            return true;
        };
        ASSERT_EQ(window->Create(), 0);
        // Messages left from the creation are handled first, so that they cannot disturb the white
        // ground painted next.
        Pump();
        FillUiRect(window->hwnd, nullptr, 0, 0, 400, 300, 5);
    }
    void TearDown() override {
        // The window goes before the base fixture releases the UI objects, the reverse of the
        // order in SetUp.
        window->Destroy();
        UiDrawingTest::TearDown();
    }
    // The columns in which some pixel of the rows top ... top + h - 1 is not white.
    std::pair<int, int> InkColumns(int top, int h) {
        platform::testing::PixelImage image = Pixels(window->hwnd);
        int first = -1, last = -1;
        for (int x = 0; x < image.width; ++x)
            for (int y = top; y < top + h; ++y)
                if (image.ColorAt(x, y) != kWhite) {
                    // Columns are scanned from left to right, so first is set once and last keeps
                    // moving. Rows without ink give {-1, -1}.
                    if (first < 0) first = x;
                    last = x;
                }
        return {first, last};
    }
    ProbeWindow* window = nullptr;
};

TEST_F(BoxedTextTest, NegativeFillLeavesTheBackgroundAndZeroFillsWithTheBackgroundColour) {
    DrawBoxedText(window->hwnd, nullptr, 10, 10, 100, 20, -1, 1, 1, "", 0);
    EXPECT_EQ(InkColumns(0, 300).first, -1);
    DrawBoxedText(window->hwnd, nullptr, 10, 40, 100, 20, 0, 1, 1, "", 0);
    platform::testing::PixelImage image = Pixels(window->hwnd);
    // The box at (10, 40) of 100 x 20 ends at column 109 and row 59; the next column and the next
    // row must stay white.
    EXPECT_EQ(image.ColorAt(10, 40), kGrey);
    EXPECT_EQ(image.ColorAt(109, 59), kGrey);
    EXPECT_EQ(image.ColorAt(110, 59), kWhite);
    EXPECT_EQ(image.ColorAt(109, 60), kWhite);
}

TEST_F(BoxedTextTest, AlignmentPlacesTheTextAndRightAlignedTextEndsOnePixelInside) {
    DrawBoxedText(window->hwnd, nullptr, 10, 10, 200, 20, -1, 1, 1, "Wide", 0);
    // Each call draws in its own band of rows, so its ink can be measured apart from the others.
    const auto left = InkColumns(10, 20);
    EXPECT_GE(left.first, 10);
    EXPECT_LE(left.first, 12);
    DrawBoxedText(window->hwnd, nullptr, 10, 40, 200, 20, -1, 1, 1 | kTextRight, "Wide", 1);
    const auto right = InkColumns(40, 20);
    // The box ends at column 209, so the last ink may be at 208 at most. The lower bound of 206
    // leaves room for blank space beside the glyph.
    EXPECT_LE(right.second, 10 + 200 - 2);
    EXPECT_GE(right.second, 10 + 200 - 4);
    DrawBoxedText(window->hwnd, nullptr, 10, 70, 200, 20, -1, 1, 1 | kTextCentred, "Wide", 0);
    const auto centred = InkColumns(70, 20);
    const int middle = (centred.first + centred.second) / 2;
    EXPECT_NEAR(middle, 10 + 100, 3);
    // Right wins over centred.
    DrawBoxedText(window->hwnd, nullptr, 10, 100, 200, 20, -1, 1, 1 | kTextRight | kTextCentred,
                  "Wide", 0);
    EXPECT_EQ(InkColumns(100, 20).second, right.second);
}

TEST_F(BoxedTextTest, TextIsClippedInsideTheBoxAndTheCallersClipStays) {
    HDC dc = GetDC(window->hwnd);
    IntersectClipRect(dc, 0, 0, 300, 200);
    DrawBoxedText(window->hwnd, dc, 10, 10, 30, 20, -1, 1, 1, "A long text that overflows", 0);
    // The box covers columns 10 to 39, and the text must stop at 38 even though it is far too
    // long.
    EXPECT_LE(InkColumns(0, 300).second, 10 + 30 - 2);
    // The caller's clip is back: drawing outside it still does nothing.
    FillUiRect(window->hwnd, dc, 310, 10, 20, 20, 1);
    EXPECT_EQ(Pixels(window->hwnd).ColorAt(315, 15), kWhite);
    // A fill inside the caller's 300 x 200 clip must work, which shows that the narrower clip of
    // the text box is no longer in force.
    FillUiRect(window->hwnd, dc, 250, 10, 20, 20, 1);
    EXPECT_EQ(Pixels(window->hwnd).ColorAt(255, 15), kBlack);
    ReleaseDC(window->hwnd, dc);
}

TEST_F(BoxedTextTest, NothingIsDrawnIntoAHiddenWindow) {
    ShowWindow(window->hwnd, SW_HIDE);
    DrawBoxedText(window->hwnd, nullptr, 10, 10, 100, 20, 1, 1, 1, "x", 0);
    // The window is shown again before its pixels are read. The point (20, 15) lies inside the
    // box, so a fill with colour 1 would have made it black.
    ShowWindow(window->hwnd, SW_SHOWNA);
    EXPECT_EQ(Pixels(window->hwnd).ColorAt(20, 15), kWhite);
}

} // namespace
