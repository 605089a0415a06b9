/*
 * Checks the drawing kernel through its public calls against numbers worked out beforehand: curve
 * flattening, angles, pen styles, clamped attributes, clip rectangles and the path buffer. The
 * kernel keeps one path and one set of attributes between calls, so a test first puts them into a
 * known state, for paths with ClearPath, which Flatten also calls. GetGxAttributes gives a view of
 * the live attributes, so a pointer fetched once shows what later setters did.
 */
#include "engine/graphics_kernel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The buffer's first point is the contour's start and not the flattener's output, so the loop
// begins at 1: at fineness 3 the buffer holds 11 points and 10 come back.
std::vector<std::pair<int, int>> Flatten(const int p[8], int fineness) {
    ClearPath();
    BeginPathContour(p[0], p[1]);
    FlattenBezier(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], fineness);
    std::vector<std::pair<int, int>> points;
    const POINT* buffer = GetPathPoints();
    for (int i = 1; i < GetPathPointCount(); ++i) points.emplace_back(buffer[i].x, buffer[i].y);
    return points;
}

TEST(GraphicsKernel, BezierPointsForEachFineness) {
    const int arch[8] = {0, 0, 0, 1000, 1000, 1000, 1000, 0};
    // Fineness 0 cuts the curve into 80 equal steps of t and each further level halves that, so
    // fineness 3 steps by 1/10.
    const int counts[4] = {80, 40, 20, 10};
    for (int fineness = 0; fineness < 4; ++fineness) {
        auto points = Flatten(arch, fineness);
        ASSERT_EQ(static_cast<int>(points.size()), counts[fineness]) << fineness;
        EXPECT_EQ(points.back(), std::make_pair(1000, 0));
        // The middle of the symmetric arch is at t = 1/2 for every fineness.
        EXPECT_EQ(points[points.size() / 2 - 1], std::make_pair(500, 750)) << fineness;
    }
    // For this arch y = 3000 t (1 - t) and x = 1000 (3t²(1 - t) + t³), so t = 1/10 gives (28,
    // 270).
    const std::vector<std::pair<int, int>> coarse = {{28, 270},  {104, 480}, {216, 630}, {352, 720},
                                                     {500, 750}, {648, 720}, {784, 630}, {896, 480},
                                                     {972, 270}, {1000, 0}};
    EXPECT_EQ(Flatten(arch, 3), coarse);
    EXPECT_EQ(Flatten(arch, 0)[0], std::make_pair(0, 37));
    const int loop[8] = {100, -50, -300, 700, 900, -20, 40, 40};
    auto points = Flatten(loop, 2);
    ASSERT_EQ(points.size(), 20u);
    // These pin the kernel's own rounding, not the nearest pixel: at t = 19/20 the exact y is
    // about 36.57 and 36 is expected.
    EXPECT_EQ(points[0], std::make_pair(52, 52));
    EXPECT_EQ(points[9], std::make_pair(243, 254));
    EXPECT_EQ(points[18], std::make_pair(154, 36));
}

TEST(GraphicsKernel, BezierWithLargeCoordinatesDoesNotOverflow) {
    const int far[8] = {-800000, -800000, 800000, -800000, -800000, 800000, 800000, 800000};
    auto points = Flatten(far, 3);
    ASSERT_EQ(points.size(), 10u);
    EXPECT_NEAR(points[4].second, 0, 1); // t = 1/2 lies on the centre line
    for (auto& p : points) {
        // A Bezier curve stays inside the hull of its control points, so x must keep within
        // 800,000 either way; the extra 2 allows for rounding.
        EXPECT_GE(p.first, -800002);
        EXPECT_LE(p.first, 800002);
    }
}

TEST(GraphicsKernel, Angles) {
    // Results lie in 0-359. The C++ remainder keeps the sign, so -10 needs a turn added, while
    // -360 must give 0 and not 360.
    EXPECT_EQ(NormalizeAngle(-10), 350);
    EXPECT_EQ(NormalizeAngle(725), 5);
    EXPECT_EQ(NormalizeAngle(360), 0);
    EXPECT_EQ(NormalizeAngle(-360), 0);
    EXPECT_EQ(NormalizeAngle(-1), 359);
    // Device y grows downwards, so a negative dy points up and the angle runs counterclockwise
    // from the right.
    EXPECT_EQ(GetLineAngle(0, 0, 10, -10), 45);
    EXPECT_EQ(GetLineAngle(0, 0, -10, 10), 225);
    EXPECT_EQ(GetLineAngle(0, 0, 10, 0), 0);
    EXPECT_EQ(GetLineAngle(0, 0, -10, 0), 180);
    EXPECT_EQ(GetLineAngle(0, 0, 0, -10), 90);
    EXPECT_EQ(GetLineAngle(0, 0, 0, 10), 270); // straight down on the device
    EXPECT_EQ(GetLineAngle(0, 0, -10, -10), 135);
    EXPECT_EQ(GetLineAngle(0, 0, 10, 10), 315);
    // The exact angle is about 29.985 degrees, so a truncated result would be 29.
    EXPECT_EQ(GetLineAngle(0, 0, 1000, -577), 30);
    EXPECT_FLOAT_EQ(GetDistance(0, 0, 3, 4), 5.0f);
    EXPECT_FLOAT_EQ(GetDistance(7, 2, 7, -8), 10.0f);
}

TEST(GraphicsKernel, PenStylesAndDashPatterns) {
    const int styles[12] = {PS_SOLID,      PS_DASHDOT, PS_DOT,  PS_DOT,  PS_DOT,     PS_DASHDOTDOT,
                            PS_DASHDOTDOT, PS_DOT,     PS_DASH, PS_DASH, PS_DASHDOT, PS_DASHDOT};
    for (int s = 0; s < 12; ++s) EXPECT_EQ(GetGdiPenStyle(s), styles[s]) << s;
    EXPECT_EQ(GetGdiPenStyle(264), PS_DASH); // arrowheads with style 8
    EXPECT_EQ(GetDashPattern(0), 0xFFFF);
    EXPECT_EQ(GetDashPattern(6), 0xF000);
    EXPECT_EQ(GetDashPattern(11), 0xFFCC);
    // Indices on either side of 0-11 fall back to the solid pattern.
    EXPECT_EQ(GetDashPattern(12), 0xFFFF);
    EXPECT_EQ(GetDashPattern(-1), 0xFFFF);
}

TEST(GraphicsKernel, AttributesAreClamped) {
    GxAttributes in{};
    in.renderType = 9;
    in.lineStyle = 264;
    in.lineWidth = 20;
    in.bezier = -1;
    in.fillMode = 3;
    in.gradientType = 5;
    in.gradientSteps = 5000;
    in.gradientXOffset = -300;
    in.gradientYOffset = 300;
    in.gradientAngle = 400;
    in.gradientParameter = -1;
    in.penColor = 0x64000000;
    SetGxAttributes(&in);
    const GxAttributes* a = GetGxAttributes();
    EXPECT_EQ(a->renderType, 6);
    EXPECT_EQ(a->lineStyle, 8);
    EXPECT_EQ(a->lineWidth, 12);
    EXPECT_EQ(a->bezier, 0);
    EXPECT_EQ(a->fillMode, 1);
    EXPECT_EQ(a->gradientType, 2);
    EXPECT_EQ(a->gradientSteps, 1000);
    EXPECT_EQ(a->gradientXOffset, -100);
    EXPECT_EQ(a->gradientYOffset, 100);
    EXPECT_EQ(a->gradientAngle, 360);
    EXPECT_EQ(a->gradientParameter, 0);
    // The stored colour is not an RGB value; it is converted on the way to the pen, here to black.
    EXPECT_EQ(GetKernelPenRgb(), 0u);
    EXPECT_EQ(GetKernelPenStyle(), PS_DASH);
    // This changes the pen in use only; the colour in the attributes stays, as the second check
    // shows.
    SetPenColor(0x123456, true);
    EXPECT_EQ(GetKernelPenRgb(), 0x123456u);
    EXPECT_EQ(a->penColor, 0x64000000u);
    SetXorMode(true);
    EXPECT_EQ(GetKernelRop2(), R2_NOTXORPEN);
    SetXorMode(false);
    EXPECT_EQ(GetKernelRop2(), R2_COPYPEN);
}

TEST(GraphicsKernel, ClipRectangleConventions) {
    // The corners may come in any order and are inclusive: 30 and 10 become left 10 and right 30 +
    // 1 = 31.
    SetClipRect(30, 40, 10, 20);
    const GxAttributes* a = GetGxAttributes();
    EXPECT_EQ(a->clipLeft, 10);
    EXPECT_EQ(a->clipTop, 20);
    EXPECT_EQ(a->clipRight, 31);
    EXPECT_EQ(a->clipBottom, 41);
    RECT inner{25, 45, 5, 30};
    // Mode 5 intersects with the current clip. The RECT is sorted to 5-25 by 30-45 and its edges
    // get no extra 1, so the right edge is 25.
    SetClipMode(&inner, 5);
    EXPECT_EQ(a->clipLeft, 10);
    EXPECT_EQ(a->clipTop, 30);
    EXPECT_EQ(a->clipRight, 25);
    EXPECT_EQ(a->clipBottom, 41);
    RECT given{100, 80, 0, 0};
    // Mode 1 replaces the clip, so nothing of the smaller one before it remains.
    SetClipMode(&given, 1);
    EXPECT_EQ(a->clipLeft, 0);
    EXPECT_EQ(a->clipRight, 100);
    EXPECT_EQ(a->clipBottom, 80);
}

TEST(GraphicsKernel, PathBufferHoldsLongPathsWhole) {
    // Far more points than the old fixed buffer of 4094, in one contour and many contours.
    ClearPath();
    BeginPathContour(0, 0);
    // The start point makes the count 10,000 and the last index 9,999; i % 7 keeps the largest y
    // at 6.
    for (int i = 1; i < 10000; ++i) AddPathPoint(i, i % 7);
    EXPECT_EQ(GetPathPointCount(), 10000);
    ASSERT_EQ(GetPathContourCount(), 1);
    EXPECT_EQ(GetPathContours()[0].last, 9999);
    EXPECT_EQ(GetPathContours()[0].right, 9999);
    EXPECT_EQ(GetPathContours()[0].bottom, 6);
    ClearPath();
    for (int c = 0; c < 100; ++c) {
        BeginPathContour(c, 0);
        AddPathPoint(c, 10);
    }
    EXPECT_EQ(GetPathContourCount(), 100);
    EXPECT_EQ(GetPathPointCount(), 200);
    // Contours hold indices into one shared buffer: with two points each, the hundredth starts at
    // 99 x 2 = 198.
    EXPECT_EQ(GetPathContours()[99].first, 198);
}

TEST(GraphicsKernel, RefusedContourNeverJoinsThePreviousOne) {
    ClearPath();
    BeginPathContour(0, 0);
    for (int i = 1; i < kMaxPathPoints; ++i) AddPathPoint(i & 1023, 0);
    ASSERT_EQ(GetPathPointCount(), kMaxPathPoints);
    AddPathPoint(5, 5);
    // The buffer is full, so this contour is refused, and the point after it must be dropped too.
    // The bottom edge still at 0 shows that neither 5, 7 nor 8 reached the first contour.
    BeginPathContour(7, 7);
    AddPathPoint(8, 8);
    EXPECT_EQ(GetPathPointCount(), kMaxPathPoints);
    ASSERT_EQ(GetPathContourCount(), 1);
    EXPECT_EQ(GetPathContours()[0].last, kMaxPathPoints - 1);
    EXPECT_EQ(GetPathContours()[0].bottom, 0);
    ClearPath();
    EXPECT_EQ(GetPathPointCount(), 0);
    AddPathPoint(1, 1); // no contour begun: dropped
    EXPECT_EQ(GetPathPointCount(), 0);
}

TEST(GraphicsKernel, MoveLineAndCurveKeepTheCurrentPoint) {
    MoveTo(10, 20);
    LineTo(30, 40);
    CurveTo(40, 40, 50, 40, 60, 20, 3);
    const GxAttributes* a = GetGxAttributes();
    EXPECT_EQ(a->currentX, 60);
    EXPECT_EQ(a->currentY, 20);
    // MoveTo's start and LineTo's end make 2, and the curve at fineness 3 adds 10 without
    // repeating its start.
    EXPECT_EQ(GetPathPointCount(), 2 + 10);
    EXPECT_EQ(GetPathPoints()[1].x, 30);
}

} // namespace
