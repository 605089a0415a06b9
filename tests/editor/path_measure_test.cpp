// Measuring a path: width, height, area and perimeter from the points of a point-mode
// selection, at any zoom; the tile scan's full tiles; stopping with Esc; the information box.
#include "editor_test_support.h"

#include "editor/path_measure.h"

#include <cmath>

using namespace editor_test;
namespace pt = platform::testing;

namespace {

// A path of straight segments through the corners (x, y pairs), as a point-mode record holds
// it: each segment's control points lie on its ends.
std::vector<std::int32_t> StraightPath(const std::vector<POINT>& corners, int scale = 1) {
    std::vector<std::int32_t> points;
    auto add = [&](const POINT& p) {
        points.push_back(p.x * scale);
        points.push_back(p.y * scale);
    };
    add(corners[0]);
    for (size_t i = 1; i < corners.size(); ++i) {
        add(corners[i - 1]);
        add(corners[i]);
        add(corners[i]);
    }
    return points;
}

struct Measured {
    int result;
    float width, height, area, perimeter;
};

Measured Measure(const std::vector<std::int32_t>& points, float zoom) {
    Measured m{};
    m.result = MeasurePathPoints(points.data(), static_cast<int>(points.size() / 2), zoom, &m.width,
                                 &m.height, &m.area, &m.perimeter);
    return m;
}

class PathMeasureTest : public EditorTest {};

const std::vector<POINT> kOpenRectangle = {{10, 10}, {110, 10}, {110, 60}, {10, 60}};
const std::vector<POINT> kClosedRectangle = {{10, 10}, {110, 10}, {110, 60}, {10, 60}, {10, 10}};

TEST_F(PathMeasureTest, ARectanglePathAtAnyZoom) {
    BuildWindows();
    const struct {
        const char* name;
        const std::vector<POINT>& corners;
        int scale;
        float zoom;
        float perimeter;
    } cases[] = {
        {"open, zoom 1", kOpenRectangle, 1, 1.0f, 250},
        {"back to the first corner", kClosedRectangle, 1, 1.0f, 300},
        {"open, zoom 2", kOpenRectangle, 2, 2.0f, 250},
        {"closed, zoom 4", kClosedRectangle, 4, 4.0f, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Measured m = Measure(StraightPath(c.corners, c.scale), c.zoom);
        EXPECT_EQ(m.result, kMeasureDone);
        EXPECT_EQ(m.width, 100);
        EXPECT_EQ(m.height, 50);
        EXPECT_EQ(m.perimeter, c.perimeter);
        // The region holds the pixels from the left and top edges up to, not on, the right and
        // bottom ones.
        EXPECT_EQ(m.area, 100 * 50);
    }
}

TEST_F(PathMeasureTest, ATriangleAndACurve) {
    BuildWindows();
    // A right triangle: half the square, the diagonal counted as its length.
    const Measured triangle = Measure(StraightPath({{0, 0}, {200, 0}, {0, 200}, {0, 0}}), 1.0f);
    EXPECT_EQ(triangle.result, kMeasureDone);
    EXPECT_NEAR(triangle.area, 200 * 200 / 2, 200);
    EXPECT_NEAR(triangle.perimeter, 400 + 200 * std::sqrt(2.0f), 0.01);
    // A curve is flattened into ten points: its bounds and length lie between the chord's and
    // the control polygon's.
    const std::vector<std::int32_t> curve = {0, 0, 0, 100, 200, 100, 200, 0};
    const Measured m = Measure(curve, 1.0f);
    EXPECT_EQ(m.result, kMeasureDone);
    EXPECT_EQ(m.width, 200);
    EXPECT_NEAR(m.height, 75, 1);
    EXPECT_GT(m.perimeter, 200);
    EXPECT_LT(m.perimeter, 400);
    EXPECT_EQ(GetPathPointCount(), 11);
}

TEST_F(PathMeasureTest, ATileWhoseOuterRingIsInsideCountsWholeOverAHole) {
    BuildWindows();
    // A square with a small square hole, reached along a line and back. The tiles grow from 20
    // to 24 and 28 pixels over the first two bands, so the third band's tile from (56, 44) to
    // (84, 72) holds the hole well inside its filled outer ring and counts whole.
    const Measured m = Measure(StraightPath({{0, 0},
                                             {200, 0},
                                             {200, 200},
                                             {0, 200},
                                             {0, 0},
                                             {60, 52},
                                             {64, 52},
                                             {64, 56},
                                             {60, 56},
                                             {60, 52},
                                             {0, 0}}),
                               1.0f);
    EXPECT_EQ(m.result, kMeasureDone);
    EXPECT_EQ(m.area, 200 * 200);
    // Across the edge of two tiles the hole is counted pixel by pixel: 16 pixels fewer.
    const Measured ringHole = Measure(StraightPath({{0, 0},
                                                    {200, 0},
                                                    {200, 200},
                                                    {0, 200},
                                                    {0, 0},
                                                    {54, 52},
                                                    {58, 52},
                                                    {58, 56},
                                                    {54, 56},
                                                    {54, 52},
                                                    {0, 0}}),
                                      1.0f);
    EXPECT_EQ(ringHole.area, 200 * 200 - 16);
}

TEST_F(PathMeasureTest, EscDuringTheAreaScanStopsWithAPartialAreaAndTheTitleAsItWas) {
    BuildWindows();
    SetWindowTextA(main->hwnd, "Tessalyne [Untitled]");
    SetFocus(main->hwnd);
    std::vector<std::string> titles;
    int polls = 0;
    pt::SetPollHook([&](const platform::PollInfo&) {
        char title[80] = {};
        GetWindowTextA(main->hwnd, title, sizeof title);
        if (titles.empty() || titles.back() != title) titles.push_back(title);
        if (++polls == 3) pt::KeyDown(VK_ESCAPE);
    });
    const Measured m = Measure(StraightPath(kClosedRectangle), 1.0f);
    pt::SetPollHook(nullptr);
    EXPECT_EQ(m.result, kMeasureAborted);
    EXPECT_GT(m.area, 0);
    EXPECT_LT(m.area, 100 * 50);
    EXPECT_EQ(m.perimeter, 0);
    EXPECT_EQ(m.width, 100);
    char title[80] = {};
    GetWindowTextA(main->hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Tessalyne [Untitled]");
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[1].rfind("Calculating Area... ", 0), 0u) << titles[1];
    EXPECT_NE(titles[1].find("  [51]"), std::string::npos) << titles[1];
}

// The selection as the seam gives it.
SelectionHandles selection{};
int selectedSubkind = 2;

bool ReadSelection(SelectionHandles* out) {
    *out = selection;
    return true;
}

int QuerySelection(int key) {
    return key == 4 ? selectedSubkind : key == 3 ? 8 : key == 2 ? 1 : 0;
}

TEST_F(PathMeasureTest, OnlyAPathSelectedInPointModeIsMeasured) {
    BuildWindows();
    GetSettings()->zoom = 2.0f;
    const std::vector<std::int32_t> points = StraightPath(kClosedRectangle, 2);
    GetSelectionSeam()->readSelectionHandles = ReadSelection;
    GetSelectionSeam()->querySelection = QuerySelection;
    selection.points = points.data();
    selection.pointCount = static_cast<std::int16_t>(points.size() / 2);
    const struct {
        const char* name;
        std::int16_t mode;
        int subkind;
        int result;
    } cases[] = {
        {"a path in point mode", 2, 2, kMeasureDone},
        {"a path in frame mode", 1, 2, kMeasureNotAPath},
        {"a rectangle in point mode", 2, 0, kMeasureNotAPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        selection.mode = c.mode;
        selectedSubkind = c.subkind;
        float w = -1, h = -1, a = -1, p = -1;
        EXPECT_EQ(MeasurePath(&w, &h, &a, &p), c.result);
        if (c.result == kMeasureDone) {
            EXPECT_EQ(w, 100);
            EXPECT_EQ(p, 300);
        } else {
            EXPECT_EQ(w, 0);
            EXPECT_EQ(h, 0);
            EXPECT_EQ(a, 0);
            EXPECT_EQ(p, 0);
        }
    }
}

} // namespace
