/*
 * Draws through the graphics kernel onto small test surfaces and checks the resulting pixels. Pen,
 * fill and gradient settings live in the kernel rather than in the drawing context, so
 * SetAttributes must run before a draw and its values stay in force for later contexts. The
 * context from ContextOn supplies only the target device, resolution and scale. Gradient type and
 * application settings outlast a test, so the tests that change them set them back at the end.
 */
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/graphics_kernel.h"
#include "test_surface.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>

namespace {

using enginetest::TestSurface;

// A COLORREF keeps red in its low byte and blue in its third, so these look swapped next to web
// colours.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// A context drawing straight onto the surface at the given resolution and scale.
DrawingContext ContextOn(const TestSurface& surface, int dpi = 96, float scale = 1.0f) {
    DrawingContext context;
    std::memset(&context, 0, sizeof context);
    context.deviceContext = surface.Dc();
    context.outputKind = kOutputMetafile; // no window clip region
    context.state.dpi = static_cast<std::int16_t>(dpi);
    context.state.scaleX = context.state.scaleY = scale;
    return context;
}

void SetAttributes(int renderType, int lineWidth = 0) {
    GxAttributes a{};
    a.renderType = static_cast<std::int16_t>(renderType);
    // Engine colours hold one ink per byte, from the top: black, yellow, magenta, cyan. 0x64 is
    // 100, the full amount of an ink.
    a.penColor = 0x64000000;   // black
    a.fillColor = 0x00646400;  // magenta and yellow: red
    a.fill2Color = 0x00006464; // cyan and magenta: blue
    a.lineWidth = static_cast<std::int16_t>(lineWidth);
    a.gradientSteps = 4;
    a.gradientAngle = 90;
    SetGxAttributes(&a);
}

TEST(GraphicsKernelPixels, FilledRectangleCoversWhatTheOutlinedOneCovers) {
    TestSurface outlined(60, 60), filled(60, 60);
    SetAttributes(RenderOutlineFill);
    DrawingContext a = ContextOn(outlined);
    // The corners are given in reverse here and in normal order below; both must cover the same
    // pixels.
    RenderRectPath(&a, RenderOutlineFill, 40, 30, 10, 5);
    SetAttributes(RenderFill);
    DrawingContext b = ContextOn(filled);
    RenderRectPath(&b, RenderFill, 10, 5, 40, 30);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            // Both far edges belong to the rectangle, so it is 31 by 26 pixels. Plain GDI
            // rectangles leave out the right and bottom edge, which the kernel has to make up for.
            const bool inside = x >= 10 && x <= 40 && y >= 5 && y <= 30;
            EXPECT_EQ(!filled.IsWhite(x, y), inside) << x << "," << y;
            EXPECT_EQ(!outlined.IsWhite(x, y), inside) << x << "," << y;
            if (inside) {
                EXPECT_EQ(filled.Pixel(x, y), kRed);
            }
        }
    EXPECT_EQ(outlined.Pixel(10, 5), 0u); // pen
    EXPECT_EQ(outlined.Pixel(40, 30), 0u);
    EXPECT_EQ(outlined.Pixel(20, 20), kRed); // fill
}

TEST(GraphicsKernelPixels, PathWithOnePointDrawsNothing) {
    TestSurface surface(20, 20);
    SetAttributes(RenderFill);
    DrawingContext context = ContextOn(surface);
    // Starts a path with a single point. No segment follows, so there is nothing to stroke or
    // fill.
    MoveTo(5, 5);
    RenderPath(&context, RenderOutlineFill, true);
    EXPECT_EQ(surface.CountNonWhite(), 0);
    DrawingContext noDevice = context;
    noDevice.deviceContext = nullptr;
    RenderRectPath(&noDevice, RenderFill, 0, 0, 10, 10);
    EXPECT_EQ(surface.CountNonWhite(), 0);
}

// Counts the coloured pixels in one column, which is the thickness of a horizontal line crossing
// it.
int ThicknessAt(const TestSurface& surface, int x) {
    int n = 0;
    for (int y = 0; y < surface.Height(); ++y) n += surface.IsWhite(x, y) ? 0 : 1;
    return n;
}

TEST(GraphicsKernelPixels, PenWidths) {
    {
        TestSurface surface(100, 100);
        SetAttributes(RenderOutline, 12);
        // At 72 dpi and scale 1 a width of 12 comes out as 12 pixels, give or take one for
        // rounding.
        DrawingContext context = ContextOn(surface, 72, 1.0f);
        DrawPenLine(&context, 10, 50, 90, 50);
        EXPECT_NEAR(ThicknessAt(surface, 50), 12, 1);
    }
    {
        TestSurface surface(100, 100);
        SetAttributes(RenderOutline, 0);
        // Width 0 is a hairline: it stays one pixel thick even at eight times the scale.
        DrawingContext context = ContextOn(surface, 96, 8.0f);
        DrawPenLine(&context, 10, 50, 90, 50);
        EXPECT_EQ(ThicknessAt(surface, 50), 1);
    }
}

// The first gradient colour lies on the side the angle points to.
struct BandCase {
    int angle;
    int firstX, firstY; // a pixel of the first band
    int lastX, lastY;   // a pixel of the last band
};

void PrintTo(const BandCase& t, std::ostream* os) {
    *os << "angle" << t.angle;
}

class GradientBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(GradientBands, StartOnTheSideOfTheAngle) {
    TestSurface surface(100, 100);
    SetAttributes(RenderGradient);
    // This must follow SetAttributes, which sets the angle to 90.
    SetGradientAngle(GetParam().angle);
    DrawingContext context = ContextOn(surface);
    RenderRectPath(&context, RenderGradient, 10, 10, 89, 89);
    // The first band has the fill colour and the last the second fill colour, with the other bands
    // in between.
    EXPECT_EQ(surface.Pixel(GetParam().firstX, GetParam().firstY), kRed);
    EXPECT_EQ(surface.Pixel(GetParam().lastX, GetParam().lastY), kBlue);
    EXPECT_TRUE(surface.IsWhite(9, 50));
    EXPECT_TRUE(surface.IsWhite(90, 50));
    EXPECT_FALSE(surface.IsWhite(89, 89)); // pen-less fills take the right and bottom edge
}

// Angles turn counterclockwise from the right, so 90 starts at the top, where y is smallest. 350
// leans so little from 0 that the same two pixels still lie in the first and last band.
INSTANTIATE_TEST_SUITE_P(Angles, GradientBands,
                         ::testing::Values(BandCase{90, 50, 10, 50, 89},
                                           BandCase{0, 89, 50, 10, 50},
                                           BandCase{180, 10, 50, 89, 50},
                                           BandCase{270, 50, 89, 50, 10},
                                           BandCase{350, 89, 50, 10, 50}));

TEST(GraphicsKernelPixels, GradientBandsTileTheBoxInOrder) {
    TestSurface surface(100, 100);
    SetAttributes(RenderGradient);
    DrawingContext context = ContextOn(surface);
    // The angle of 90 set by SetAttributes stacks the bands from top to bottom, so the column at x
    // = 40 crosses all of them.
    RenderRectPath(&context, RenderGradient, 0, 0, 79, 79);
    COLORREF previous = surface.Pixel(40, 0);
    EXPECT_TRUE(surface.IsWhite(40, 80));
    int changes = 0;
    for (int y = 1; y <= 79; ++y) {
        const COLORREF p = surface.Pixel(40, y);
        EXPECT_NE(p, 0xFFFFFFu) << y;
        if (p != previous) ++changes;
        previous = p;
    }
    // Four bands meet at three borders. A gap between bands would show as white and fail in the
    // loop.
    EXPECT_EQ(changes, 3); // four steps
}

TEST(GraphicsKernelPixels, GradientsAtTheCoordinateLimit) {
    for (int type : {0, 1, 2}) {
        TestSurface surface(40, 40);
        SetAttributes(RenderGradient);
        SetGradientType(type);
        SetGradientSteps(1000);
        DrawingContext context = ContextOn(surface);
        // The box is 1600000 units wide and high, and the product of two such sides does not fit
        // in 32 bits. The surface lies at its middle, far from any edge.
        RenderRectPath(&context, RenderGradient, -800000, -800000, 800000, 800000);
        for (int y = 0; y < 40; y += 13)
            for (int x = 0; x < 40; x += 13)
                EXPECT_FALSE(surface.IsWhite(x, y)) << type << ": " << x << "," << y;
    }
    SetGradientType(0);
}

TEST(GraphicsKernelPixels, EllipticAndConicalGradientsFillTheShape) {
    for (int type : {1, 2}) {
        TestSurface surface(120, 120);
        SetAttributes(RenderGradient);
        SetGradientType(type);
        SetGradientSteps(20);
        DrawingContext context = ContextOn(surface);
        RenderRectPath(&context, RenderGradient, 10, 10, 109, 59);
        // The samples begin in the corner of the box, so a round gradient has to reach the corners
        // too. The white pixel at (50, 70) shows that it does not spill out below.
        for (int y = 10; y <= 55; y += 5)
            for (int x = 10; x <= 105; x += 5)
                EXPECT_FALSE(surface.IsWhite(x, y)) << type << ": " << x << "," << y;
        EXPECT_TRUE(surface.IsWhite(50, 70)) << type;
    }
    SetGradientType(0);
}

TEST(GraphicsKernelPixels, SmallConicalGradientLeavesNoHoles) {
    TestSurface surface(20, 20);
    SetAttributes(RenderGradient);
    SetGradientType(2);
    SetGradientSteps(100);
    DrawingContext context = ContextOn(surface);
    // The box is 14 pixels square, with only 52 pixels along its border for 100 steps. Many
    // sectors are thinner than a pixel, so every pixel is checked for one left unpainted.
    RenderRectPath(&context, RenderGradient, 2, 2, 15, 15);
    for (int y = 2; y <= 15; ++y)
        for (int x = 2; x <= 15; ++x) EXPECT_FALSE(surface.IsWhite(x, y)) << x << "," << y;
    SetGradientType(0);
}

TEST(GraphicsKernelPixels, FillSolidRectRestoresTheFill) {
    TestSurface surface(30, 30);
    SetAttributes(RenderFill);
    DrawingContext context = ContextOn(surface);
    // The colour is a plain RGB value here, not an ink value. It applies to this call alone, and
    // the fill set before it must be back afterwards.
    FillSolidRect(&context, 0, 0, 9, 9, 0x00FF00);
    EXPECT_EQ(surface.Pixel(5, 5), 0x00FF00u);
    EXPECT_EQ(GetKernelFillRgb(), kRed);
    RenderRectPath(&context, RenderFill, 15, 15, 20, 20);
    EXPECT_EQ(surface.Pixel(17, 17), kRed);
}

TEST(GraphicsKernelPixels, EllipseAndPie) {
    TestSurface surface(100, 100);
    SetAttributes(RenderFill);
    DrawingContext context = ContextOn(surface);
    // Radii 20 and 10 reach to x = 50 and y = 40, so (48, 30) is inside while (53, 30) and (30,
    // 43) are outside.
    DrawEllipse(&context, 30, 30, 20, 10, 0);
    EXPECT_EQ(surface.Pixel(30, 30), kRed);
    EXPECT_EQ(surface.Pixel(48, 30), kRed);
    EXPECT_TRUE(surface.IsWhite(30, 43));
    EXPECT_TRUE(surface.IsWhite(53, 30));
    // The turn puts the long radius upright: y now reaches from 50 to 90, but x only from 65 to
    // 75.
    DrawEllipse(&context, 70, 70, 20, 5, 90); // turned upright
    EXPECT_EQ(surface.Pixel(70, 55), kRed);
    EXPECT_TRUE(surface.IsWhite(85, 70));
    TestSurface pie(100, 100);
    DrawingContext pieContext = ContextOn(pie);
    DrawPie(&pieContext, 50, 50, 40, 40, 0, 90); // the upper right quarter
    EXPECT_EQ(pie.Pixel(70, 30), kRed);
    EXPECT_TRUE(pie.IsWhite(30, 30));
    EXPECT_TRUE(pie.IsWhite(70, 70));
}

TEST(GraphicsKernelPixels, ArrowheadPullsTheLineBack) {
    TestSurface surface(120, 100);
    SetAttributes(RenderOutline);
    DrawingContext context = ContextOn(surface);
    int x1 = 100, y1 = 50;
    // x1 and y1 go in as the tip and come back as the point where the line should stop, 12 pixels
    // short of it, so the line ends inside the head. The head is filled with the fill colour even
    // though the attributes ask for an outline.
    DrawArrowhead(&context, 0, 50, &x1, &y1, 0, 0, 1.0f, 1.0f);
    EXPECT_EQ(x1, 88); // 3L with L = 4
    EXPECT_EQ(y1, 50);
    EXPECT_EQ(surface.Pixel(95, 50), kRed);
    EXPECT_TRUE(surface.IsWhite(80, 50));
    EXPECT_TRUE(surface.IsWhite(102, 50));
}

TEST(GraphicsKernelPixels, ControlPolygonOnlyWhenAsked) {
    AppSettings* s = GetSettings();
    const std::uint32_t options = s->options, redraw = s->redrawFlags;
    SetAttributes(RenderOutline);
    const POINT corners[4] = {{10, 40}, {50, 40}, {10, 10}, {50, 10}};
    TestSurface on(60, 60), off(60, 60);
    s->options |= OptionControlPolygons;
    s->redrawFlags = 0;
    DrawingContext a = ContextOn(on);
    DrawControlPolygon(&a, corners);
    EXPECT_GT(on.CountNonWhite(), 0);
    EXPECT_EQ(GetKernelPenRgb(), 0u); // the pen comes back
    // The option is still on; the redraw flag alone is enough to suppress the polygon.
    s->redrawFlags = kRedrawNoControlPolygons;
    DrawingContext b = ContextOn(off);
    DrawControlPolygon(&b, corners);
    EXPECT_EQ(off.CountNonWhite(), 0);
    s->options = options;
    s->redrawFlags = redraw;
}

TEST(GraphicsKernelPixels, WindowOutputIsClippedToTheKernelClip) {
    TestSurface surface(50, 50);
    SetAttributes(RenderFill);
    DrawingContext context = ContextOn(surface);
    // Only window output takes the kernel clip into account, so the kind set by ContextOn is
    // replaced here.
    context.outputKind = kOutputWindow;
    const RECT clip{0, 0, 20, 50};
    // The right edge of a RECT is exclusive, so column 19 is the last one drawn and column 20
    // stays white.
    SetClipMode(&clip, 1);
    RenderRectPath(&context, RenderFill, 10, 10, 30, 30);
    EXPECT_FALSE(surface.IsWhite(19, 15));
    EXPECT_TRUE(surface.IsWhite(20, 15));
}

} // namespace
