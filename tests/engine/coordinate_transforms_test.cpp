/*
 * Follows points from world units, thousandths of an inch, to device units and back. Some tests
 * build up a context through the Apply functions, others fill a GraphicsState by hand so that each
 * factor is known. Expected values then show the order in which scale, rotation, mirroring,
 * translation and device scale take effect. Tests that change the shared settings put them back at
 * their end, since no fixture does it for them.
 */
#include "engine/coordinate_transforms.h"

#include "engine/app_settings.h"
#include "engine/drawing_context.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>

namespace {

// A world-unit context: device scale 1, no flips.
DrawingContext WorldContext() {
    DrawingContext context;
    std::memset(&context, 0, sizeof context);
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_EQ(InitDrawingContext(nullptr, nullptr, &context, kOutputWorld), 0);
    return context;
}

TEST(CoordinateTransforms, TranslateAccumulatesThroughTheScale) {
    DrawingContext context = WorldContext();
    ApplyScale(&context, 2.0f, 2.0f);
    // The step is multiplied by the scale already set: 1000 * 2 = 2000. The next step of 2,000,000
    // adds 2,000,000 instead of 4,000,000, as if it were capped at 1,000,000 before scaling.
    ApplyTranslate(&context, 1000.0f, 0.0f);
    EXPECT_FLOAT_EQ(context.state.translateX, 2000.0f);
    ApplyTranslate(&context, 2000000.0f, 0.0f);
    EXPECT_FLOAT_EQ(context.state.translateX, 2000.0f * 1000.0f + 2000.0f);
}

TEST(CoordinateTransforms, ScaleAndRotateAreKeptInRange) {
    DrawingContext context = WorldContext();
    ApplyFrame(&context, 100.0f, 100.0f, 1, false);
    // A zero factor is raised to 0.01, which keeps the scale invertible. The frame is scaled along
    // with it: height 100 * 5 = 500.
    ApplyScale(&context, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(context.state.scaleX, 0.01f);
    EXPECT_FLOAT_EQ(context.state.scaleY, 5.0f);
    EXPECT_FLOAT_EQ(context.state.frameHeight, 500.0f);
    // Rotation is kept as whole degrees within one turn: 350 + 20 = 370 becomes 10, and 10 - 20.4
    // ends at -10, stored as 350.
    ApplyRotate(&context, 350.0f);
    ApplyRotate(&context, 20.0f);
    EXPECT_EQ(context.state.rotation, 10);
    ApplyRotate(&context, -20.4f);
    EXPECT_EQ(context.state.rotation, 350);
    // Each call flips its own bit. Two calls for x cancel out, leaving the y bit, 2.
    ToggleInvertX(&context);
    ToggleInvertY(&context);
    ToggleInvertX(&context);
    EXPECT_EQ(context.state.mirror, 2);
}

TEST(CoordinateTransforms, FrameIsAtLeastOneUnit) {
    DrawingContext context = WorldContext();
    ApplyFrame(&context, 0.0f, -5.0f, 1, true);
    EXPECT_FLOAT_EQ(context.state.frameWidth, 1.0f);
    EXPECT_FLOAT_EQ(context.state.frameHeight, 1.0f);
}

TEST(CoordinateTransforms, EmptyBoundingBoxIsOneUnit) {
    DrawingContext context = WorldContext();
    ApplyFrame(&context, 200.0f, 100.0f, 1, false);
    // A box without extent counts as 1 by 1, so the scale is the frame size itself and nothing is
    // divided by zero.
    ApplyBoundingBox(&context, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(context.state.scaleX, 200.0f);
    EXPECT_FLOAT_EQ(context.state.scaleY, 100.0f);
}

TEST(CoordinateTransforms, BoundingBoxFillsTheFrame) {
    DrawingContext context = WorldContext();
    ApplyFrame(&context, 2000.0f, 1000.0f, 1, false);
    // The box is 1000 by 500 and the frame 2000 by 1000, so both scales are 2. The translation
    // moves corner (100, 100) to the origin.
    ApplyBoundingBox(&context, 100, 100, 1100, 600);
    LONG x, y;
    WorldToDevice(&context.state, 100, 100, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    WorldToDevice(&context.state, 1100, 600, &x, &y);
    EXPECT_EQ(x, 2000);
    EXPECT_EQ(y, 1000);
}

TEST(CoordinateTransforms, WindowMappingWithZoomAndScroll) {
    AppSettings* s = GetSettings();
    const float zoom = s->zoom, scrollX = s->scrollX;
    s->zoom = 2.0f;
    s->scrollX = 1.0f;
    DrawingContext context;
    std::memset(&context, 0, sizeof context);
    InitDrawingContext(nullptr, nullptr, &context, kOutputWindow);
    // Resolution and device scale are set by hand, so the expected pixels do not depend on a
    // screen. Zoom 2 makes 0.192 pixels per unit and the scroll of 1 inch takes off 1000 units:
    // 2000 gives (2000 - 1000) * 0.192 = 192.
    context.state.dpi = 96;
    context.state.deviceScaleX = 0.096f;
    SetupDeviceMapping(&context, DeviceClassWindow);
    ASSERT_EQ(context.state.dpi, 96);
    LONG x, y;
    WorldToDevice(&context.state, 1000, 0, &x, &y);
    EXPECT_EQ(x, 0);
    WorldToDevice(&context.state, 2000, 0, &x, &y);
    EXPECT_EQ(x, 192);
    s->zoom = zoom;
    s->scrollX = scrollX;
}

TEST(CoordinateTransforms, RotationStaysARotationWithNonSquarePixels) {
    GraphicsState state;
    std::memset(&state, 0, sizeof state);
    state.scaleX = state.scaleY = 1.0f;
    state.deviceScaleX = 0.1f; // 100 dpi across
    state.deviceScaleY = 0.2f; // 200 dpi down
    state.rotation = 90;
    float x = 1000.0f, y = 0.0f;
    // The rotation must come before the device scale. The point turns to (0, 1000) and then gives
    // 1000 * 0.2 = 200; scaling first would leave 100.
    TransformPoint(&state, &x, &y);
    EXPECT_NEAR(x, 0.0f, 0.01f);
    EXPECT_NEAR(y, 200.0f, 0.01f); // one inch at the vertical resolution
}

TEST(CoordinateTransforms, DeviceToWorldInvertsAWindowMapping) {
    GraphicsState state;
    std::memset(&state, 0, sizeof state);
    state.originY = 600;
    state.flipY = 1;
    state.deviceScaleX = state.deviceScaleY = 0.096f;
    state.scaleX = state.scaleY = 1.5f;
    state.translateX = -30;
    state.translateY = -12;
    LONG dx, dy;
    WorldToDevice(&state, 2500, 1250, &dx, &dy);
    float x = static_cast<float>(dx), y = static_cast<float>(dy);
    DeviceToWorld(&state, &x, &y);
    // Device coordinates are whole pixels, and one pixel spans 1 / (0.096 * 1.5), about 6.9 world
    // units. The tolerance of 8 allows for that loss.
    EXPECT_NEAR(x, 2500.0f, 8.0f);
    EXPECT_NEAR(y, 1250.0f, 8.0f);
}

TEST(CoordinateTransforms, MirrorAndMapThroughState) {
    GraphicsState state;
    std::memset(&state, 0, sizeof state);
    state.scaleX = state.scaleY = 2.0f;
    state.deviceScaleX = state.deviceScaleY = 1.0f;
    state.translateX = 10;
    state.translateY = 20;
    state.mirror = 1;
    float x = 3, y = 4;
    // The mirror bit negates the scaled x before the translation: 10 - 3 * 2 = 4, while y is 4 * 2
    // + 20 = 28.
    TransformPoint(&state, &x, &y);
    EXPECT_FLOAT_EQ(x, 4.0f);
    EXPECT_FLOAT_EQ(y, 28.0f);
    x = 3;
    y = 4;
    // The same point, reset because both functions write in place, gives a different result here,
    // so the two calls cannot replace each other.
    MapPointThroughState(&state, &x, &y);
    EXPECT_FLOAT_EQ(x, 14.0f);
    EXPECT_FLOAT_EQ(y, 48.0f);
}

TEST(CoordinateTransforms, FrameCornersInOrder) {
    DrawingContext context = WorldContext();
    ApplyFrame(&context, 300.0f, 200.0f, 1, false);
    LONG c[8];
    GetFrameCorners(&context, c);
    // Four x, y pairs: the edge at the frame's height first, then the one at zero, each from left
    // to right.
    const LONG expected[8] = {0, 200, 300, 200, 0, 0, 300, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c[i], expected[i]) << i;
}

TEST(CoordinateTransforms, PostScriptPageFollowsTheOrientation) {
    AppSettings* s = GetSettings();
    const std::int16_t orientation = s->orientation;
    DrawingContext context;
    std::memset(&context, 0, sizeof context);
    s->orientation = 0;
    ASSERT_EQ(InitDrawingContext(nullptr, nullptr, &context, 0x1400), 0);
    // A page of 8.27 by 11.69 inches in points, 72 to the inch. The clip edges are rounded to the
    // nearest unit: 595.44 gives 595 and 841.68 gives 842.
    EXPECT_NEAR(context.state.pageWidth, 8.27f * 72, 0.01f);
    EXPECT_EQ(context.state.attributes.clipRight, 595);
    EXPECT_EQ(context.state.attributes.clipBottom, 842);
    EXPECT_EQ(context.state.precision, 2);
    s->orientation = 1;
    ASSERT_EQ(InitDrawingContext(nullptr, nullptr, &context, 0x0020), 0);
    EXPECT_NEAR(context.state.pageWidth, 11.69f * 72, 0.01f);
    EXPECT_EQ(context.state.dpi, 72);
    s->orientation = orientation;
}

TEST(CoordinateTransforms, MetafileAndWorldUnits) {
    DrawingContext context;
    std::memset(&context, 0, sizeof context);
    ASSERT_EQ(InitDrawingContext(nullptr, nullptr, &context, 0x1100), 0);
    // At 1000 dots per inch one device unit equals one world unit, so only the sign of y changes.
    EXPECT_EQ(context.state.dpi, 1000);
    EXPECT_EQ(context.state.flipY, 1);
    LONG x, y;
    WorldToDevice(&context.state, 250, 750, &x, &y);
    EXPECT_EQ(x, 250);
    EXPECT_EQ(y, -750); // y up becomes y down about the origin
    // The context is used again on purpose: initialising it for world units must remove the flip
    // left by the first call.
    ASSERT_EQ(InitDrawingContext(nullptr, nullptr, &context, kOutputWorld), 0);
    WorldToDevice(&context.state, 250, 750, &x, &y);
    EXPECT_EQ(y, 750);
    EXPECT_EQ(context.state.attributes.clipRight, 0);
}

// The spacing is in inches, the coordinates are in thousandths of an inch.
struct SnapCase {
    float spacing;
    float x;
    float expected;
};

void PrintTo(const SnapCase& t, std::ostream* os) {
    *os << t.spacing << "_" << t.x;
}

class GridSnapping : public ::testing::TestWithParam<SnapCase> {};

TEST_P(GridSnapping, RoundsToTheGrid) {
    AppSettings* s = GetSettings();
    // The whole settings are copied, since both the options and the spacing change.
    const AppSettings saved = *s;
    s->options |= OptionSnapToGrid;
    s->gridX = GetParam().spacing;
    float x = GetParam().x, y = 0.0f;
    SnapToGrid(&x, &y);
    EXPECT_FLOAT_EQ(x, GetParam().expected);
    *s = saved;
}

// Rounding goes to the nearest line: 370 / 250 = 1.48 gives 250, 380 / 250 = 1.52 gives 500.
// Negative values follow the same rule, -0.52 steps giving -500, and a spacing of zero leaves the
// point alone.
INSTANTIATE_TEST_SUITE_P(Cases, GridSnapping,
                         ::testing::Values(SnapCase{0.25f, 370, 250}, SnapCase{0.25f, 380, 500},
                                           SnapCase{0.0f, 377, 377}, SnapCase{0.5f, -260, -500}));

TEST(CoordinateTransforms, GridOffsetOnlyWithTheTopDownAxis) {
    AppSettings* s = GetSettings();
    const AppSettings saved = *s;
    s->options = OptionSnapToGrid | OptionTopDownAxis;
    s->gridY = 0.5f;
    s->gridOriginY = 0.1f;
    float x = 0, y = 740;
    // The offset is taken off before rounding and added again after it: (740 - 100) / 500 = 1.28,
    // so one step of 500 plus 100 gives 600. Without the offset the result would be 500.
    SnapToGrid(&x, &y);
    EXPECT_FLOAT_EQ(y, 600.0f);
    s->options = 0;
    y = 740;
    SnapToGrid(&x, &y);
    EXPECT_FLOAT_EQ(y, 740.0f);
    *s = saved;
}

} // namespace
