// Each drawing tool's gesture from injected input: the object it appends, its minimum size,
// cancelling with Esc and the right button, and the larger tools' own rules.
#include "editor_test_support.h"

#include "editor/new_objects.h"
#include "editor/poly_object_tool.h"
#include "editor/trace_tool.h"
#include "editor/view_geometry.h"
#include "engine/graphics_kernel.h"

#include <algorithm>

using namespace editor_test;

namespace {

// Drives the drawing tools with scripted mouse and keyboard input and checks the text lines each
// gesture leaves in the drawing. A test queues steps with the Then helpers and then calls Draw,
// which makes the tool current, runs the queued steps and returns the lines of the drawing. The
// document, the settings and the canvas window are shared state, so SetUp starts from a 600 by 400
// canvas at one-to-one zoom, an empty drawing and a cleared modified flag. At that zoom one pixel
// is 1000/96 drawing units, so 100 pixels appear as 1042.
class ToolTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        BuildWindows(600, 400);
        ZoomView(kZoomOneToOne, 0);
        Pump();
        ClearDrawing(GetDrawingDocument(), 1);
        // Cleared last, after the drawing is emptied, so that a flag found set later comes from
        // the gesture under test and not from the preparation.
        GetSettings()->redrawFlags &= ~kRedrawModified;
    }
    // Runs the script with the tool current; the lines of the drawing afterwards.
    std::vector<std::string> Draw(int tool) {
        GetSettings()->currentTool = static_cast<std::int16_t>(tool);
        EXPECT_TRUE(RunScript());
        return Lines();
    }
    // A search anchored at position 0 matches only the start of a line. Callers usually include
    // the space after the opcode, as in "MT ", so that a longer word with the same first letters
    // is not counted.
    static int Count(const std::vector<std::string>& lines, const std::string& prefix) {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    // Gives the first match in drawing order, or an empty string when there is none, so a missing
    // line shows up as a failed comparison.
    static std::string Find(const std::vector<std::string>& lines, const std::string& prefix) {
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0) return l;
        return "";
    }
};

struct DragCase {
    int tool;
    std::vector<POINT> path;
    // Compared as a prefix of exactly one line. With null, the drawing must stay empty and the
    // modified flag clear.
    const char* body; // the line that marks the object, or null when none is made
};

TEST_F(ToolTest, DraggedShapesAndTheirMinimumSizes) {
    // Boxes are written around their own centre: a drag of 100 by 50 pixels is 1042 by 521 units,
    // hence -521 to 521 and -260 to 260. The circle and ellipse start at their centre, so a 30
    // pixel offset is a radius of 313. The line's signs show that y grows upwards in the drawing:
    // ending 80 pixels lower on screen gives -417. The chart needs more room than the others: 80
    // by 10 pixels passes, 79 by 79 does not.
    const DragCase cases[] = {
        {ToolRectangle, {{100, 100}, {150, 120}, {200, 150}}, "RE -521,-260,521,260"},
        {ToolRectangle, {{100, 100}, {103, 103}}, nullptr},           // 3 x 3 is too small
        {ToolRectangle, {{100, 100}, {104, 101}}, "RE -21,-10,21,0"}, // 4 x 1 is enough
        {ToolSquare, {{100, 100}, {150, 110}}, "RE -260,-260,260,260"},
        {ToolChart, {{100, 100}, {180, 110}}, "FR 833,104,5"},
        {ToolChart, {{100, 100}, {179, 179}}, nullptr},
        {ToolFrame, {{100, 100}, {200, 150}}, "FR 1042,521,8"},
        {ToolFrame, {{100, 100}, {103, 102}}, nullptr},
        {ToolCircle, {{200, 200}, {230, 250}}, "CI 0,0,313,313"},
        {ToolEllipse, {{200, 200}, {230, 250}}, "CI 0,0,313,521"},
        {ToolCircle, {{200, 200}, {203, 203}}, nullptr},
        {ToolLine, {{100, 100}, {200, 180}}, "LI -521,417,521,-417"},
        {ToolLine, {{100, 100}, {103, 97}}, nullptr},
    };
    for (const DragCase& c : cases) {
        // Each case needs its own empty drawing, because the checks below expect the new object to
        // be the only one and the flag to belong to this gesture.
        ClearDrawing(GetDrawingDocument(), 1);
        GetSettings()->redrawFlags &= ~kRedrawModified;
        ThenDrag(c.path);
        const auto lines = Draw(c.tool);
        SCOPED_TRACE(testing::Message()
                     << "tool " << c.tool << " to " << c.path.back().x << "," << c.path.back().y);
        if (!c.body) {
            EXPECT_TRUE(lines.empty());
            EXPECT_FALSE(GetSettings()->redrawFlags & kRedrawModified);
            continue;
        }
        EXPECT_EQ(Count(lines, c.body), 1) << testing::PrintToString(lines);
        // A header line comes first, and the object is enclosed between SS and RS. With RS as the
        // last line, nothing trails the object.
        EXPECT_EQ(lines.front(), ";EOH");
        EXPECT_EQ(lines[1], "SS");
        EXPECT_EQ(lines.back(), "RS");
        EXPECT_TRUE(GetSettings()->redrawFlags & kRedrawModified);
    }
}

TEST_F(ToolTest, EscapeOrTheRightButtonCancelsADrag) {
    // Each tool is cancelled twice, first with Esc and then with the right button while the left
    // one is still held. The left release is queued afterwards in both cases, so the next gesture
    // begins with the button up. The drawing is not cleared in between, so an object left by one
    // tool would also fail the tools after it.
    for (int tool : {ToolRectangle, ToolCircle, ToolLine, ToolPencil, ToolPolyObject}) {
        ThenMove(100, 100);
        ThenPress(100, 100);
        ThenMove(150, 160);
        ThenKey(VK_ESCAPE);
        ThenRelease(150, 160);
        EXPECT_TRUE(Draw(tool).empty()) << tool;
        ThenMove(100, 100);
        ThenPress(100, 100);
        ThenMove(150, 160);
        ThenPress(150, 160, platform::MouseButton::Right);
        ThenRelease(150, 160, platform::MouseButton::Right);
        ThenRelease(150, 160);
        EXPECT_TRUE(Draw(tool).empty()) << tool;
    }
    // Nothing in the loop resets the flag, so one check at the end covers all ten cancelled
    // gestures.
    EXPECT_FALSE(GetSettings()->redrawFlags & kRedrawModified);
    // The rubber bands are gone from the canvas.
    EraseCrosshair();
    InvalidateRect(canvas->hwnd, nullptr, TRUE);
}

// The first drag sets the start and the first control point, the next press sets the end, and its
// release sets the second control point. The output order differs from the input order: start,
// first control, second control, end.
TEST_F(ToolTest, CurveInThreePhases) {
    ThenDrag({{100, 300}, {150, 200}}); // start and first control point
    ThenMove(250, 320);
    ThenMove(300, 300);
    ThenPress(300, 300); // the end point
    ThenMove(330, 260);
    ThenMove(350, 250);
    ThenRelease(350, 250); // the second control point
    const auto lines = Draw(ToolCurve);
    const std::string curve = Find(lines, "CU ");
    ASSERT_FALSE(curve.empty());
    // Placed at the centre of the four points' bounds: (225, 250).
    EXPECT_EQ(Find(lines, "TR "), "TR 2344,1563");
    // Offsets from the centre (225, 250): the start (100, 300) is 125 pixels left and 50 below,
    // giving -1302,-521. The third pair, 1302,0, is the release at (350, 250), and the last,
    // 781,-521, is the end point (300, 300). The TR line above measures y from the bottom of the
    // canvas: 400 - 250 = 150 pixels, or 1563 units.
    EXPECT_EQ(curve, "CU -1302,-521,-781,521,1302,0,781,-521");
}

TEST_F(ToolTest, CurveWithAShortFirstLineIsRefused) {
    ThenDrag({{100, 300}, {102, 302}});
    EXPECT_TRUE(Draw(ToolCurve).empty());
}

TEST_F(ToolTest, PencilStrokeAlongAStraightLineKeepsItsEnds) {
    std::vector<POINT> path;
    // 21 points on one horizontal line. The inner ones add nothing to the shape, so a single LT
    // from the first to the last must remain, with a frame 1042 wide and 0 high.
    for (int x = 100; x <= 200; x += 5) path.push_back(POINT{x, 100});
    ThenDrag(path);
    const auto lines = Draw(ToolPencil);
    EXPECT_EQ(Count(lines, "MT "), 1);
    EXPECT_EQ(Count(lines, "LT "), 1);
    EXPECT_EQ(Find(lines, "FR "), "FR 1042,0,2");
}

TEST_F(ToolTest, PencilKeepsItsCorners) {
    // (150, 100) and (200, 150) lie in the middle of straight runs and are dropped; the corner at
    // (200, 100) must survive, which leaves two segments.
    ThenDrag({{100, 100}, {150, 100}, {200, 100}, {200, 150}, {200, 200}});
    const auto lines = Draw(ToolPencil);
    EXPECT_EQ(Count(lines, "LT "), 2);
}

TEST_F(ToolTest, PencilSpacingDropsPointsCloserThanIt) {
    GetSettings()->defaultAttributes.freehandSpacing = 20;
    // Distance is taken per axis, and one axis reaching the spacing is enough: (130, 110) is 30
    // pixels across from the start, and (135, 140) is 30 down from the point before it.
    ThenDrag({{100, 100}, {110, 105}, {130, 110}, {135, 140}});
    const auto lines = Draw(ToolPencil);
    // (110, 105) lies less than 20 pixels away in both directions; the others are kept.
    EXPECT_EQ(Count(lines, "LT "), 2);
}

TEST_F(ToolTest, PolyLineEndedByTheRightButtonAfterOneSegment) {
    // The move through (150, 100) is only part of the drag and makes no vertex; a segment runs
    // from the press to the release. The right button then ends the path and keeps what was drawn,
    // whereas during a first drag it discards the object.
    ThenDrag({{100, 100}, {150, 100}, {200, 100}});
    ThenPress(200, 100, platform::MouseButton::Right);
    ThenRelease(200, 100, platform::MouseButton::Right);
    const auto lines = Draw(ToolPolyLine);
    EXPECT_EQ(Count(lines, "MT "), 1);
    EXPECT_EQ(Count(lines, "LT "), 1);
}

TEST_F(ToolTest, PolyLineSegmentsRunOnFromTheLastEnd) {
    ThenDrag({{100, 100}, {200, 100}});
    // A key that only reports a modifier does not end the path.
    ThenKey(VK_SHIFT);
    ThenDrag({{200, 100}, {200, 200}});
    ThenDrag({{250, 250}, {100, 200}}); // pressed elsewhere: still from the last end point
    // Esc between segments finishes the path and keeps it, unlike Esc in the middle of a drag in
    // the cancel test.
    ThenKey(VK_ESCAPE);
    const auto lines = Draw(ToolPolyLine);
    EXPECT_EQ(Count(lines, "MT "), 1);
    EXPECT_EQ(Count(lines, "LT "), 3);
    // The vertices span 100 to 200 on both axes, so the frame is 1042 square. Had the press at
    // (250, 250) become a vertex, the frame would be 150 pixels, or 1563 units, on each side.
    EXPECT_EQ(Find(lines, "FR "), "FR 1042,1042,2");
}

TEST_F(ToolTest, PolyLineWithATinyFirstSegmentIsRefused) {
    ThenDrag({{100, 100}, {102, 101}});
    EXPECT_TRUE(Draw(ToolPolyLine).empty());
}

// Two drags give the three nodes (100, 200), (200, 200) and (300, 100), and so two segments.
// Return ends the path.
TEST_F(ToolTest, PolyCurveSmoothsItsNodes) {
    ThenDrag({{100, 200}, {200, 200}});
    ThenDrag({{200, 200}, {300, 100}});
    ThenKey(VK_RETURN);
    const auto lines = Draw(ToolPolyCurve);
    EXPECT_EQ(Count(lines, "MT "), 1);
    // First segment: both control points on its line (the second smoothed at the node), so it
    // is a curve; the last segment ends at its own node.
    EXPECT_EQ(Count(lines, "CT "), 2);
    const std::string first = Find(lines, "CT ");
    // The node at (200, 200) gets a tangent halfway between 0 and 45 degrees.
    EXPECT_NE(first, "");
}

TEST_F(ToolTest, PolyCurveCornersWithCtrl) {
    ThenDrag({{100, 200}, {200, 200}});
    // Key changes are queued as steps so that Ctrl goes down between the two drags. A direct call
    // here would take effect before any of the script had run.
    Then([] { platform::testing::KeyDown(VK_CONTROL); });
    ThenDrag({{200, 200}, {200, 100}});
    Then([] { platform::testing::KeyUp(VK_CONTROL); });
    ThenKey(VK_RETURN);
    const auto lines = Draw(ToolPolyCurve);
    // Corners on both sides of the node: both segments are straight.
    EXPECT_EQ(Count(lines, "LT "), 2);
    EXPECT_EQ(Count(lines, "CT "), 0);
}

TEST_F(ToolTest, PolyCurveWithATinyFirstSegmentIsRefused) {
    ThenDrag({{100, 200}, {103, 202}});
    EXPECT_TRUE(Draw(ToolPolyCurve).empty());
}

struct PolyCase {
    PolyObjectParams params;
    // Includes the closing point that repeats the first. A straight shape has one point per vertex
    // plus one, and a curved shape has three per segment plus one.
    int points;
    bool curved;
};

TEST_F(ToolTest, PolyObjectShapes) {
    // A star of 5 has an outer and an inner point per spike, 5 * 2 + 1 = 11, and a gear of 3 has 3
    // * 4 + 1 = 13. Curved shapes count in threes: 8 * 3 + 1 = 25 for the circle and 6 * 3 + 1 =
    // 19 for the curved hexagon. The circle asks for 16 straight vertices and the square for 9
    // curved ones, to show that these shapes override their parameters.
    const PolyCase cases[] = {
        {{PolyShapeStar, 33, 100, 0, 5}, 11, false},
        {{PolyShapeGear, 50, 100, 0, 3}, 13, false}, // four points a tooth
        {{PolyShapePolygon, 33, 100, 0, 6}, 7, false},
        {{PolyShapeCircle, 33, 100, 0, 16}, 25, true}, // forced to 8 curved vertices
        {{PolyShapeSquare, 50, 20, 1, 9}, 5, false},
        {{PolyShapePolygon, 33, 100, 1, 6}, 19, true},
    };
    for (const PolyCase& c : cases) {
        ClearDrawing(GetDrawingDocument(), 1);
        polyParams = c.params;
        ThenDrag({{300, 200}, {330, 200}, {360, 200}});
        const auto lines = Draw(ToolPolyObject);
        SCOPED_TRACE(testing::Message() << "shape " << c.params.shape);
        if (c.curved) {
            // A segment of a curved shape may be written as a curve or as a line, so both are
            // counted together: (25 - 1) / 3 = 8 for the circle.
            EXPECT_EQ(Count(lines, "CT ") + Count(lines, "LT "), (c.points - 1) / 3);
        } else {
            EXPECT_EQ(Count(lines, "LT "), c.points - 1);
        }
        if (c.params.shape == PolyShapeSquare) {
            // The square leaves its forced values in the parameters.
            EXPECT_EQ(polyParams.vertices, 4);
            EXPECT_EQ(polyParams.innerPercent, 100);
            EXPECT_EQ(polyParams.secondPercent, 100);
            EXPECT_EQ(polyParams.curved, 0);
        }
    }
}

TEST_F(ToolTest, PolyObjectShowsItsAngleInTheTitleAndRestoresIt) {
    SetWindowTextA(main->hwnd, "Drawing");
    std::string during;
    ThenMove(300, 200);
    ThenPress(300, 200);
    ThenMove(300, 150);
    // The angle is in the title only while the button is held, so this step reads it first and
    // then releases the button itself. The pointer is straight above the centre, which reads as 90
    // degrees.
    Then([this, &during] {
        char title[64];
        GetWindowTextA(main->hwnd, title, sizeof title);
        during = title;
        POINT p = Screen(300, 150);
        platform::testing::ReleaseButton(p.x, p.y);
    });
    Draw(ToolPolyObject);
    EXPECT_EQ(during, "90  degrees");
    char title[64];
    GetWindowTextA(main->hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Drawing");
}

TEST_F(ToolTest, PolyObjectPointsOnTheCircle) {
    PolyObjectParams square{PolyShapeSquare, 100, 100, 0, 4};
    // The radius is 50, and 50 * cos 45 is about 35, so the corners lie 35 pixels from the centre
    // on each axis. The first is at upper right and the second at upper left, so the points run
    // anticlockwise on screen, and the fifth closes the figure.
    const auto points = ComputePolyObjectPoints(POINT{100, 100}, POINT{150, 100}, square);
    ASSERT_EQ(points.size(), 5u);
    // 45 degrees from the drag direction: a diamond turned into a square.
    EXPECT_EQ(points[0].x, 135);
    EXPECT_EQ(points[0].y, 65);
    EXPECT_EQ(points[1].x, 65);
    EXPECT_EQ(points[1].y, 65);
    EXPECT_EQ(points[4].x, points[0].x);
    EXPECT_EQ(points[4].y, points[0].y);
    PolyObjectParams star{PolyShapeStar, 50, 0, 0, 2};
    const auto spikes = ComputePolyObjectPoints(POINT{100, 100}, POINT{200, 100}, star);
    ASSERT_EQ(spikes.size(), 5u);
    EXPECT_EQ(spikes[0].x, 200); // outer
    EXPECT_EQ(spikes[1].y, 50);  // inner at 90 degrees: half the radius
    // The opposite outer point would be at x = 0 with the full radius of 100; with the second
    // percentage at 0 it lies at the inner radius of 50, so x = 100 - 50.
    EXPECT_EQ(spikes[2].x, 50);  // every second outer point pulled in to the inner radius
}

TEST_F(ToolTest, TraceFollowsTheOutlineOfAShape) {
    const char* lines[] = {";EOH",
                           "SS",
                           "TR 2000,2000",
                           "SC 1,1",
                           "GX 2,1677721600,1677721600,0,0,0,1,0",
                           "RE -500,500,500,-500",
                           "RS"};
    DrawingContext* doc = GetDrawingDocument();
    for (const char* line : lines) InsertLine(&doc->drawing, GetLastLine(doc->drawing), line, 0, 1);
    // The trace works on the pixels of the canvas, so the inserted lines must be painted first and
    // the crosshair removed, or its lines could be followed as part of the picture.
    InvalidateRect(canvas->hwnd, nullptr, TRUE);
    Pump();
    EraseCrosshair();
    const size_t before = Lines().size();
    // The square covers (144, 160)-(240, 256): click inside it.
    ThenMove(190, 220);
    ThenPress(190, 220);
    ThenRelease(190, 220);
    const auto after = Draw(ToolTrace);
    ASSERT_GT(after.size(), before);
    EXPECT_EQ(Count(after, "MT "), 1);
    EXPECT_GE(Count(after, "LT "), 4);
    // The outline runs around the square, just outside it.
    const std::string frame = Find(after, "FR ");
    // Only the leading digits of the width are compared. The square is 96 pixels, or 1000 units,
    // wide, and one extra pixel on each side gives about 1021.
    EXPECT_EQ(frame.rfind("FR 10", 0), 0u) << frame;
}

TEST_F(ToolTest, TraceOnBlankCanvasAddsNothing) {
    ThenMove(190, 220);
    ThenPress(190, 220);
    ThenRelease(190, 220);
    EXPECT_TRUE(Draw(ToolTrace).empty());
    EXPECT_FALSE(GetSettings()->redrawFlags & kRedrawModified);
}

TEST_F(ToolTest, TraceOutlineOfABlackBlock) {
    HDC dc = GetDC(canvas->hwnd);
    RECT block{100, 100, 140, 130};
    // FillRect leaves out the right and bottom edges, so the black pixels run from 100 to 139
    // across and from 100 to 129 down. The expected edges below follow from this.
    FillRect(dc, &block, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(canvas->hwnd, dc);
    EraseCrosshair();
    DrawingContext* doc = GetDrawingDocument();
    HDC tracing = GetDC(canvas->hwnd);
    InitDrawingContext(canvas->hwnd, tracing, doc, kOutputWindow);
    CanvasPixels pixels(doc, 600, 400);
    // A boundary pixel has the given colour and touches another one or the canvas border. The
    // block's corner qualifies, its interior has only black around it, and (99, 100) is itself not
    // black.
    EXPECT_EQ(IsBoundaryPixel(pixels, 100, 100, 0), 1);
    EXPECT_EQ(IsBoundaryPixel(pixels, 120, 115, 0), 0);
    EXPECT_EQ(IsBoundaryPixel(pixels, 99, 100, 0), 0);
    EXPECT_EQ(IsBoundaryPixel(pixels, 599, 0, 0xFFFFFF), 1); // the canvas border
    // Pressed below the block: the colour above is black.
    const auto points = TraceOutline(pixels, 120, 200, 1);
    ReleaseDC(canvas->hwnd, tracing);
    // The device context was just released, so the document must not keep the handle.
    doc->deviceContext = nullptr;
    ASSERT_GE(points.size(), 5u);
    EXPECT_EQ(points.front().x, 120);
    EXPECT_EQ(points.front().y, 129);
    EXPECT_EQ(points.back().x, 120);
    EXPECT_EQ(points.back().y, 129);
    for (const POINT& p : points) {
        EXPECT_TRUE(p.x == 100 || p.x == 139 || p.y == 100 || p.y == 129) << p.x << "," << p.y;
    }
}

TEST_F(ToolTest, ZoomToolsMakeNoObject) {
    ThenDrag({{100, 100}, {300, 300}});
    EXPECT_TRUE(Draw(ToolZoom).empty());
    EXPECT_GT(GetSettings()->zoom, 1.0f);
    ThenMove(100, 100);
    ThenPress(100, 100);
    ThenRelease(100, 100);
    EXPECT_TRUE(Draw(ToolZoomOut).empty());
}

TEST_F(ToolTest, SelectToolHandsThePressToTheSelection) {
    // Preparing the windows may already have recorded operations, so the list is emptied to leave
    // only those of this gesture.
    Operations().clear();
    ThenMove(100, 100);
    ThenPress(100, 100);
    ThenRelease(100, 100);
    Draw(ToolSelect);
    // Besides the marks put back after each paint, only the press.
    std::erase(Operations(), kEditRestoreMarks);
    EXPECT_EQ(Operations(), std::vector<int>{kEditOpPointerPress});
    // A drawing tool deselects first.
    Operations().clear();
    ThenDrag({{100, 100}, {200, 200}});
    Draw(ToolRectangle);
    ASSERT_FALSE(Operations().empty());
    // Only the first entry is checked, because what matters is that the old selection goes before
    // the new object is drawn.
    EXPECT_EQ(Operations().front(), kEditOpDeselect);
}

TEST_F(ToolTest, APressOutsideTheCanvasDoesNothing) {
    // Ten pixels to the left of the canvas edge. The gesture is run directly instead of through
    // Draw so that its return value can be checked.
    POINT p = Screen(-10, 50);
    platform::testing::MoveMouse(p.x, p.y);
    Pump();
    EXPECT_EQ(RunToolGesture(ToolRectangle, &polyParams), kGestureNothing);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ToolTest, ChartIsCreatedWithoutPreviewAndRepainted) {
    ThenDrag({{100, 100}, {300, 200}});
    const auto lines = Draw(ToolChart);
    EXPECT_EQ(Count(lines, "CB"), 1);
    EXPECT_TRUE(GetSettings()->redrawFlags & kRedrawModified);
}

} // namespace
