// The view: unit conversions, zoom steps and zoom about the centre, fit page, scroll ranges and
// steps, ruler spacing and the drawn rulers with their guides, and the page frame.
#include "editor_test_support.h"

#include "editor/view_geometry.h"
#include "engine/graphics_kernel.h"

#include <cmath>

using namespace editor_test;

namespace {

class ViewTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        BuildWindows(600, 400);
    }
};

struct UnitCase {
    MeasuringUnit unit;
    float inchesPerUnit;
};

TEST(UnitConversion, EveryUnitAgainstItsFactor) {
    const UnitCase cases[] = {{UnitInch, 1.0f},
                              {UnitCentimetre, 0.39370078f},
                              {UnitMillimetre, 0.03937008f},
                              {UnitPica, 1.0f / 6.0f},
                              {UnitPoint, 1.0f / 72.0f}};
    for (const UnitCase& c : cases) {
        GetSettings()->unit = c.unit;
        EXPECT_NEAR(UnitToInches(10.0f), 10.0f * c.inchesPerUnit, 1e-5) << c.unit;
        EXPECT_NEAR(InchesToUnit(c.inchesPerUnit), 1.0f, 1e-5) << c.unit;
        EXPECT_NEAR(InchesToUnit(UnitToInches(3.25f)), 3.25f, 1e-4) << c.unit;
    }
}

TEST_F(ViewTest, ZoomToIndexUsesTheStepFactorsAndClampsTheIndex) {
    struct Case {
        int index;
        int stored;
        float zoom;
    } cases[] = {{-3, 0, std::pow(0.72f, 6.0f)},
                 {0, 0, std::pow(0.72f, 6.0f)},
                 {5, 5, 0.72f},
                 {6, 6, 1.0f},
                 {7, 7, 1.41f},
                 {12, 12, std::pow(1.41f, 6.0f)},
                 {40, 12, std::pow(1.41f, 6.0f)}};
    for (const Case& c : cases) {
        ZoomView(kZoomToIndex, c.index);
        EXPECT_EQ(GetSettings()->zoomIndex, c.stored) << c.index;
        EXPECT_NEAR(GetSettings()->zoom, c.zoom, 1e-4) << c.index;
    }
}

TEST_F(ViewTest, ZoomIndexQueryFindsTheStepBelowTheZoom) {
    struct Case {
        float zoom;
        int index;
    } cases[] = {{0.125f, 0}, {0.2f, 1},  {0.99f, 5},   {1.0f, 6}, {1.25f, 6},
                 {7.99f, 11}, {8.0f, 12}, {9.875f, 12}, {0.1f, 12}};
    for (const Case& c : cases) {
        GetSettings()->zoom = c.zoom;
        EXPECT_EQ(ZoomView(kZoomQueryIndex, 0), c.index) << c.zoom;
    }
}

TEST_F(ViewTest, ZoomInAndOutKeepTheCanvasCentreAndStopAtTheLimits) {
    AppSettings* s = GetSettings();
    ZoomView(kZoomOneToOne, 0);
    // The page point under the canvas centre.
    auto centre = [s] {
        return std::pair<float, float>{s->scrollX + 300.0f / (96.0f * s->zoom),
                                       s->scrollY + 200.0f / (96.0f * s->zoom)};
    };
    const auto before = centre();
    ZoomView(kZoomIn, 0);
    EXPECT_FLOAT_EQ(s->zoom, 1.25f);
    EXPECT_EQ(s->zoomIndex, 6);
    EXPECT_NEAR(centre().first, before.first, 1e-4);
    EXPECT_NEAR(centre().second, before.second, 1e-4);
    ZoomView(kZoomOut, 0);
    EXPECT_FLOAT_EQ(s->zoom, 1.0f);

    s->zoom = 8.0f;
    ZoomView(kZoomIn, 0);
    EXPECT_FLOAT_EQ(s->zoom, 8.0f);
    s->zoom = 0.125f;
    ZoomView(kZoomOut, 0);
    EXPECT_FLOAT_EQ(s->zoom, 0.125f);
    // Steps are not clamped: just below the largest factor a step goes past it.
    s->zoom = 7.9f;
    ZoomView(kZoomIn, 0);
    EXPECT_FLOAT_EQ(s->zoom, 9.875f);
}

TEST_F(ViewTest, FitPageCentresThePageWithAQuarterInchOnTheTighterSide) {
    // A4 portrait on 600 x 400: the page is relatively taller.
    float x, y, zoom;
    ComputeFitPageZoom(&x, &y, &zoom);
    EXPECT_NEAR(zoom, (400.0f / 96.0f - 0.5f) / 11.69f, 1e-5);
    EXPECT_NEAR(y, (11.69f - 400.0f / (96.0f * zoom)) / 2.0f, 1e-4);
    EXPECT_NEAR(y, -0.25f / zoom, 1e-3);
    EXPECT_NEAR(x, (8.27f - 600.0f / (96.0f * zoom)) / 2.0f, 1e-4);

    // Landscape: 11.69 across, 8.27 up; still relatively taller than 600 x 400.
    GetSettings()->orientation = 1;
    ComputeFitPageZoom(&x, &y, &zoom);
    EXPECT_NEAR(zoom, (400.0f / 96.0f - 0.5f) / 8.27f, 1e-5);

    // Portrait on a tall canvas: the width is tighter.
    GetSettings()->orientation = 0;
    MoveWindow(canvas->hwnd, kRuler, kRuler, 300, 600, TRUE);
    ComputeFitPageZoom(&x, &y, &zoom);
    EXPECT_NEAR(zoom, (300.0f / 96.0f - 0.5f) / 8.27f, 1e-5);
    EXPECT_NEAR(x, -0.25f / zoom, 1e-3);
}

TEST_F(ViewTest, FitPageOnACanvasUnderHalfAnInchStaysAtTheSmallestZoom) {
    MoveWindow(canvas->hwnd, kRuler, kRuler, 30, 30, TRUE);
    float x, y, zoom;
    ComputeFitPageZoom(&x, &y, &zoom);
    EXPECT_FLOAT_EQ(zoom, 0.125f);
    // The rulers then still find a layout.
    const RulerSpacing sp = GetRulerSpacing(0.0f, 1.0f);
    EXPECT_GT(sp.tickPixels, 0.0f);
}

TEST_F(ViewTest, FitPageOfAPageWithoutExtentIsOneToOne) {
    GetSettings()->pageWidth = 0.0f;
    float x = 5, y = 5, zoom = 3;
    ComputeFitPageZoom(&x, &y, &zoom);
    EXPECT_EQ(zoom, 1.0f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(ViewTest, RecomputeSetsTheScrollRangesInTenthsOfAnInch) {
    ZoomView(kZoomOneToOne, 0);
    const AppSettings* s = GetSettings();
    EXPECT_EQ(s->scrollMaxY, 2 * 117 - 1);
    EXPECT_EQ(s->scrollMaxX, 2 * 83 - 1);
    // Bottom-left of the page at the canvas's bottom-left.
    EXPECT_EQ(s->scrollPosY,
              static_cast<int>(std::floor(10.0f * (11.69f / 2 - 400.0f / 192.0f) + 0.5f)) +
                  s->scrollMaxY / 2);
    EXPECT_EQ(s->scrollPosX,
              static_cast<int>(std::floor(10.0f * (600.0f / 192.0f - 8.27f / 2) + 0.5f)) +
                  s->scrollMaxX / 2);
    int low = -1, high = -1;
    GetScrollRange(verticalBar->hwnd, SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, s->scrollMaxY);
    EXPECT_EQ(GetScrollPos(horizontalBar->hwnd, SB_CTL), s->scrollPosX);
    EXPECT_EQ(ScrollView(kScrollQueryMaxY, 0), s->scrollMaxY);
    EXPECT_EQ(ScrollView(kScrollQueryPosX, 0), s->scrollPosX);
}

TEST_F(ViewTest, ScrollRangesOfAHugePageSaturate) {
    GetSettings()->pageHeight = 5000.0f;
    ScrollView(kScrollRecomputeView, 0);
    EXPECT_EQ(GetSettings()->scrollMaxY, 32767);
}

TEST_F(ViewTest, LineAndPageSteps) {
    AppSettings* s = GetSettings();
    ZoomView(kZoomOneToOne, 0);
    struct Case {
        int code;
        int startY;
        int endY;
        float dy;
    } cases[] = {
        {0x1108, 0, 0, 0.0f},     // line up at the top does nothing
        {0x1108, 5, 4, 0.1f},     // the keyboard's line-and-page code moves one line
        {0x0108, 3, 0, 0.3f},     // a page up from 3 takes three steps
        {0x0108, 40, 30, 1.0f},   // ... and ten from further down
        {0x2208, 10, 11, -0.1f},  // line down
        {0x2208, 232, 232, 0.0f}, // ... not past the last position
        {0x0208, 100, 110, -1.0f},
    };
    for (const Case& c : cases) {
        s->scrollPosY = static_cast<std::int16_t>(c.startY);
        s->scrollY = 2.0f;
        ScrollView(c.code, 0);
        EXPECT_EQ(s->scrollPosY, c.endY) << std::hex << c.code << " from " << std::dec << c.startY;
        EXPECT_NEAR(s->scrollY, 2.0f + c.dy, 1e-4) << std::hex << c.code;
    }
    s->scrollPosX = 0;
    s->scrollX = 1.0f;
    ScrollView(0x4408, 0);
    EXPECT_EQ(s->scrollPosX, 0);
    ScrollView(0x8808, 0);
    EXPECT_EQ(s->scrollPosX, 1);
    EXPECT_NEAR(s->scrollX, 1.1f, 1e-5);
    EXPECT_EQ(GetScrollPos(horizontalBar->hwnd, SB_CTL), 1);
    EXPECT_TRUE(s->redrawFlags & kRedrawCanvas);
}

TEST_F(ViewTest, ThumbMovesTheViewByTheDifference) {
    AppSettings* s = GetSettings();
    ZoomView(kZoomOneToOne, 0);
    const int x0 = s->scrollPosX;
    ScrollView(0x14, x0 + 7);
    EXPECT_EQ(s->scrollPosX, x0 + 7);
    EXPECT_NEAR(s->scrollX, 0.7f, 1e-5);
    const int y0 = s->scrollPosY;
    ScrollView(0x24, y0 - 5);
    EXPECT_NEAR(s->scrollY, 0.5f, 1e-5);
}

TEST_F(ViewTest, ScrollingDoesNothingWithoutItsBars) {
    ZoomView(kZoomOneToOne, 0);
    GetSettings()->verticalScrollBar = nullptr;
    GetSettings()->scrollPosY = 5;
    ScrollView(0x1108, 0);
    EXPECT_EQ(GetSettings()->scrollPosY, 5);
    EXPECT_EQ(ScrollView(kScrollQueryPosY, 0), 0);
}

struct SpacingCase {
    MeasuringUnit unit;
    float zoom;
    float position;
    int major, subdivisions, half, tickStep;
    float tickPixels;
    int firstValue;
    float firstOffset;
};

TEST_F(ViewTest, RulerSpacingTable) {
    const SpacingCase cases[] = {
        // 96 pixels an inch: 16 subdivisions of 6 pixels, marks at the half.
        {UnitInch, 1.0f, 0.0f, 1, 16, 8, 1, 6.0f, 0, 0.0f},
        {UnitInch, 1.0f, -2.5f, 1, 16, 8, 1, 6.0f, -3, 48.0f},
        // 12 pixels an inch: 2, then 3 inches rounded up to 5; halved to 2 subdivisions.
        {UnitInch, 0.125f, 7.3f, 5, 2, 1, 1, 6.0f, 5, 27.6f},
        {UnitInch, 0.125f, -7.3f, 5, 2, 1, 1, 6.0f, -10, 32.4f},
        {UnitInch, 8.0f, 0.0f, 1, 16, 8, 1, 48.0f, 0, 0.0f},
        // Centimetres: 37.8 pixels; 10 subdivisions halved to 5, whose half is 2.
        {UnitCentimetre, 1.0f, 0.0f, 1, 5, 2, 1, 37.795277f / 5.0f, 0, 0.0f},
        // Millimetres start at 5 and grow to 10; one tick a millimetre, every second drawn.
        {UnitMillimetre, 1.0f, 0.0f, 10, 1, 0, 2, 3.7795277f, 0, 0.0f},
        {UnitMillimetre, 4.0f, 0.0f, 5, 2, 1, 1, 7.5590553f, 0, 0.0f},
        {UnitPica, 4.0f, 0.0f, 1, 12, 6, 1, 64.0f / 12.0f, 0, 0.0f},
    };
    for (const SpacingCase& c : cases) {
        GetSettings()->unit = c.unit;
        GetSettings()->zoom = c.zoom;
        const RulerSpacing sp = GetRulerSpacing(c.position, 1.0f);
        SCOPED_TRACE(testing::Message()
                     << "unit " << c.unit << " zoom " << c.zoom << " at " << c.position);
        EXPECT_EQ(sp.major, c.major);
        EXPECT_EQ(sp.subdivisions, c.subdivisions);
        EXPECT_EQ(sp.half, c.half);
        EXPECT_EQ(sp.tickStep, c.tickStep);
        EXPECT_NEAR(sp.tickPixels, c.tickPixels, 1e-3);
        EXPECT_EQ(sp.firstValue, c.firstValue);
        EXPECT_NEAR(sp.firstOffset, c.firstOffset, 1e-2);
    }
}

TEST_F(ViewTest, MillimetreStepsAreFiveOrMultiplesOfTen) {
    GetSettings()->unit = UnitMillimetre;
    for (float zoom = 0.1f; zoom <= 9.0f; zoom *= 1.1f) {
        GetSettings()->zoom = zoom;
        const int major = GetRulerSpacing(0.0f, 1.0f).major;
        EXPECT_TRUE(major == 5 || major % 10 == 0) << zoom << " gives " << major;
    }
}

TEST_F(ViewTest, RulerSpacingWithoutExtentEnds) {
    GetSettings()->zoom = 0.0f;
    const RulerSpacing sp = GetRulerSpacing(1.0f, 1.0f);
    EXPECT_EQ(sp.tickPixels, 0.0f);
    DrawRulers(); // draws no ticks and returns
}

TEST_F(ViewTest, HorizontalRulerTicksLabelsAndGuides) {
    AppSettings* s = GetSettings();
    s->options |= OptionSnapToGrid;
    ZoomView(kZoomOneToOne, 0);
    DrawHorizontalRuler();
    const auto px = platform::testing::ReadWindowPixels(horizontalRuler->hwnd, true);
    const int b = kRuler - 2;
    const COLORREF black = 0;
    EXPECT_EQ(px.ColorAt(96, b), black);     // inch tick
    EXPECT_EQ(px.ColorAt(96, b - 8), black); // nine long
    EXPECT_NE(px.ColorAt(96, b - 9), black);
    EXPECT_EQ(px.ColorAt(6, b - 2), black); // a sixteenth: three long
    EXPECT_NE(px.ColorAt(6, b - 3), black);
    EXPECT_NE(px.ColorAt(48, b - 3), black);   // the half mark is three long too
    EXPECT_EQ(px.ColorAt(3, b - 1), 0xC0C0C0); // face between ticks
    EXPECT_EQ(px.ColorAt(300, kRuler - 1), black);
    ASSERT_EQ(s->guideCountX, 100); // every tick of 600 pixels
    EXPECT_EQ(s->guideX[0], 0);
    EXPECT_EQ(s->guideX[16], 96);
    EXPECT_NEAR(s->gridX, 1.0f / 16.0f, 1e-6);

    // Snapping off clears the grid at the next paint.
    s->options &= ~OptionSnapToGrid;
    DrawHorizontalRuler();
    EXPECT_EQ(s->gridX, 0.0f);
    EXPECT_EQ(s->guideCountX, 0);
}

TEST_F(ViewTest, VerticalRulerRunsUpFromTheBottomOrDownFromThePageTop) {
    AppSettings* s = GetSettings();
    s->options |= OptionSnapToGrid;
    ZoomView(kZoomOneToOne, 0);
    s->options &= ~OptionTopDownAxis;
    DrawVerticalRuler();
    ASSERT_GT(s->guideCountY, 2);
    // Upwards: the first drawn tick is the canvas bottom edge's inch 0 mark (y = 400 is off
    // the ruler), the guides decrease.
    EXPECT_EQ(s->guideY[0], 394);
    EXPECT_GT(s->guideY[0], s->guideY[1]);
    EXPECT_EQ(s->gridOriginY, 0.0f);

    s->options |= OptionTopDownAxis;
    DrawVerticalRuler();
    ASSERT_GT(s->guideCountY, 2);
    EXPECT_LT(s->guideY[0], s->guideY[1]);
    // The page top lies 11.69 inches above the canvas bottom; its 0 is far above the canvas,
    // so ticks run on from there in sixteenths.
    std::int32_t top;
    GetPageCorners(nullptr, &top, nullptr, nullptr);
    EXPECT_EQ((s->guideY[0] - top) % 6, 0);
    EXPECT_GT(s->gridOriginY, 0.0f);
    EXPECT_LE(s->gridOriginY, s->gridY + 1e-6f);
}

TEST_F(ViewTest, PageCornersAtOneToOne) {
    ZoomView(kZoomOneToOne, 0);
    std::int32_t left, top, right, bottom;
    GetPageCorners(&left, &top, &right, &bottom);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(bottom, 399);
    EXPECT_EQ(right, 794);
    EXPECT_EQ(top, 399 - 1122);
    GetSettings()->scrollX = 1.0f;
    GetPageCorners(&left, nullptr, &right, nullptr);
    EXPECT_EQ(left, -96);
    EXPECT_EQ(right, 794 - 96);
}

TEST_F(ViewTest, PageFrameStoresTheMarginRectangleAndDrawsMarksAndTint) {
    AppSettings* s = GetSettings();
    s->pageWidth = 5.0f;
    s->pageHeight = 3.0f;
    s->scrollX = -0.5f;
    s->scrollY = -0.5f;
    s->zoom = 1.0f;
    s->options |= OptionPageMarks | OptionPageMode;
    InvalidateRect(canvas->hwnd, nullptr, TRUE);
    Pump();
    // Paper from (48, 351) to (528, 63); margins half an inch inside.
    EXPECT_EQ(s->pageRect.left, 96);
    EXPECT_EQ(s->pageRect.right, 480);
    EXPECT_EQ(s->pageRect.top, 111);
    EXPECT_EQ(s->pageRect.bottom, 303);
    const auto px = CanvasImage();
    EXPECT_EQ(px.ColorAt(10, 10), 0xC0FFFF);   // outside the page: tinted
    EXPECT_EQ(px.ColorAt(60, 200), 0xC0FFFF);  // the page's own margin: tinted too
    EXPECT_EQ(px.ColorAt(200, 200), 0xFFFFFF); // inside the margins: white
    EXPECT_EQ(px.ColorAt(48, 200), 0);         // paper edge
    EXPECT_EQ(px.ColorAt(300, 354), 0);        // shadow three pixels below
    EXPECT_EQ(px.ColorAt(531, 200), 0);        // and right
    EXPECT_EQ(px.ColorAt(92, 111), 0);         // margin mark running past the corner
}

TEST_F(ViewTest, ZoomToADraggedRectangle) {
    AppSettings* s = GetSettings();
    ZoomView(kZoomOneToOne, 0);
    s->currentTool = ToolZoom;
    ThenDrag({{100, 100}, {150, 130}, {200, 150}});
    ASSERT_TRUE(RunScript());
    EXPECT_NEAR(s->zoom, 600.0f / 100.0f, 1e-4);
    EXPECT_NEAR(s->scrollX, 100.0f / 96.0f, 1e-4);
    EXPECT_NEAR(s->scrollY, (400.0f - 150.0f - 1.0f) / 96.0f, 1e-4);

    // 16 x 40 pixels is ignored: both sides must exceed 16.
    const float zoom = s->zoom;
    ThenDrag({{100, 100}, {116, 140}});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(s->zoom, zoom);
    s->zoom = 8.0f;
    EXPECT_EQ(ZoomView(kZoomToRectangle, 0), -1);
}

} // namespace
