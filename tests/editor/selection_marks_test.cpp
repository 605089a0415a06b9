// Selection marks: drawn twice they leave the canvas exactly as it was, in frame and in point
// mode; handle positions from the corners; the kinds of path points; the group wrapper lines.
#include "selection_test_support.h"

#include "engine/qek_command_table.h"

using namespace selection_test;

namespace {

// Draws selection marks on a painted canvas and compares pictures, then checks the functions that
// place handles, classify path points and write the lines around a group. Drawing the same marks a
// second time removes them, so every draw has to be matched by an equal one. The clean picture is
// taken with Painted before anything is selected, because a repaint during a selection includes
// the marks. Some tests fill a selection record by hand instead of selecting an object.
class SelectionMarks : public SelectionTest {
protected:
    // The canvas painted with the drawing, and no marks.
    platform::testing::PixelImage Painted() {
        InvalidateRect(canvas->hwnd, nullptr, TRUE);
        Pump();
        return CanvasImage();
    }
};

TEST_F(SelectionMarks, MarksDrawnTwiceRestoreTheCanvasExactly) {
    SetDrawing(ThreeRectangles());
    const auto before = Painted();
    // The click fills the record but leaves no marks on the canvas, so the first explicit call
    // draws them and the second removes them.
    ASSERT_EQ(Click({55, 112}), 0);
    SelectionRecord* r = Record();
    r->mode = SelectionFrame;
    DrawSelectionMarks(r, 0);
    const auto marked = CanvasImage();
    EXPECT_NE(marked.pixels, before.pixels);
    EXPECT_NE(marked.At(48, 112), before.At(48, 112)) << "the left edge handle";
    DrawSelectionMarks(r, 0);
    EXPECT_EQ(CanvasImage().pixels, before.pixels);

    // A path in point mode, whole and by its current segment.
    r->mode = SelectionPoints;
    r->kind = QekMoveTo;
    // A start point and two segments of three points each: a curve to (380, 200), then a line to
    // (420, 250) whose control points lie on its own ends.
    const int pts[][2] = {{300, 200}, {320, 180}, {360, 180}, {380, 200},
                          {380, 200}, {420, 250}, {420, 250}};
    r->pointCount = 7;
    for (int i = 0; i < 7; ++i) {
        PointX(r, i) = pts[i][0];
        PointY(r, i) = pts[i][1];
    }
    for (int segment : {0, 1}) {
        // Point 3 ends the curve. The kinds on either side are read from the start point, 0, and
        // from the end of the line, 6, so the points and their count must be filled in first.
        r->currentPoint = 3;
        r->prevOpcode = static_cast<std::int16_t>(GetPathPointKind(r, 0));
        r->nextOpcode = static_cast<std::int16_t>(GetPathPointKind(r, 6));
        DrawSelectionMarks(r, segment);
        EXPECT_NE(CanvasImage().pixels, before.pixels) << segment;
        DrawSelectionMarks(r, segment);
        EXPECT_EQ(CanvasImage().pixels, before.pixels) << segment;
    }
}

TEST_F(SelectionMarks, ARepaintKeepsTheMarksOfTheSelection) {
    SetDrawing(ThreeRectangles());
    const auto before = Painted();
    ASSERT_EQ(RunEditOperation(EditSelectNext), 0);
    const auto marked = CanvasImage();
    EXPECT_NE(marked.pixels, before.pixels);
    const auto again = Painted();
    EXPECT_EQ(again.pixels, marked.pixels) << "the repaint draws the marks again";
    // This also shows that the repaint left the marks in the state the editor expects: had they
    // been missing, deselecting would have drawn them instead of removing them.
    RunEditOperation(EditDeselect);
    EXPECT_EQ(CanvasImage().pixels, before.pixels);
}

TEST_F(SelectionMarks, HandlePositionsFromTheCorners) {
    SelectionRecord r{};
    const int corners[5][2] = {{0, 0}, {10, 30}, {50, 30}, {10, 90}, {50, 90}};
    // Corners 1 to 4 are the input and the other handles are derived from them. Handle 6 lies
    // midway on the top edge, (10 + 50) / 2 = 30, the centre 0 is at (30, 60), and handle 9 sits 5
    // beyond the right edge, at 55.
    for (int i = 1; i <= 4; ++i) {
        r.handleX[i] = corners[i][0];
        r.handleY[i] = corners[i][1];
    }
    DrawingContext c{};
    SetHandlePositions(&c, &r, true, true);
    EXPECT_EQ(r.handleX[6], 30);
    EXPECT_EQ(r.handleY[6], 30);
    EXPECT_EQ(r.handleY[8], 90);
    EXPECT_EQ(r.handleX[5], 50);
    EXPECT_EQ(r.handleX[7], 10);
    EXPECT_EQ(r.handleX[0], 30);
    EXPECT_EQ(r.handleY[0], 60);
    EXPECT_EQ(r.handleX[9], 55) << "beyond the right edge";
    c.state.mirror = 1;
    SetHandlePositions(&c, &r, true, true);
    EXPECT_EQ(r.handleX[9], 5) << "mirrored: beyond the left edge";
    EXPECT_EQ(r.handleY[9], 60);
}

TEST_F(SelectionMarks, PathPointKinds) {
    SelectionRecord r{};
    // A blank record has no room for points of its own, so it borrows the selection's buffer
    // before PointX and PointY write to it.
    r.points = static_cast<std::int32_t*>(GetSelectionPoints());
    const int pts[][2] = {{0, 0}, {0, 0}, {10, 10}, {10, 10}, {20, 0}, {30, 5}, {40, 40}};
    r.pointCount = 7;
    for (int i = 0; i < 7; ++i) {
        PointX(&r, i) = pts[i][0];
        PointY(&r, i) = pts[i][1];
    }
    // Points 1 to 3 form a line because the two control points coincide with its ends, (0, 0) and
    // (10, 10). Points 4 to 6 do not, so they form a curve. Index -2 still counts as the start,
    // while -3 and 7 lie outside and give 0.
    const int expected[][2] = {{-3, 0},         {-2, QekMoveTo}, {0, QekMoveTo},
                               {1, QekLineTo},  {2, QekLineTo},  {3, QekLineTo},
                               {4, QekCurveTo}, {6, QekCurveTo}, {7, 0}};
    for (const auto& e : expected) EXPECT_EQ(GetPathPointKind(&r, e[0]), e[1]) << e[0];
}

TEST_F(SelectionMarks, GroupWrapperLines) {
    SetDrawing({";EOH", "SS", "RS"});
    // The wrapper opens right after the given line and its closing RS follows the existing pair,
    // which ends up nested inside. With a null line, as below, it opens at the top of the drawing.
    ASSERT_EQ(WriteGroupWrapper(Doc(), LineAt(0), 10, 20, 300, 400, 10, 20, 310, 420), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{";EOH", "SS", "TR 10,20", "SC 1,1", "FR 300,400,1",
                                                 "BB 10,20,310,420", "SS", "RS", "RS"}));
    SetDrawing({"SS", "RS"});
    ASSERT_EQ(WriteGroupWrapper(Doc(), nullptr, 0, 0, 5, 5, 0, 0, 0, 0), 0);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"SS", "TR 0,0", "SC 1,1", "FR 5,5,1", "SS", "RS", "RS"}))
        << "no BoundingBox for a zero box";
}

} // namespace
