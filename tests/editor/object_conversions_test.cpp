// Path segments turned into straight lines, smooth curves and loops through the edit operations,
// checked on the point array they leave and the poly-curve lines written back.
#include "selection_test_support.h"

#include "editor/new_objects.h"
#include "editor/object_conversions.h"

#include <cmath>

using namespace selection_test;

namespace {

// Turns the segments of a selected path into lines, curves or loops and checks both the record's
// points and the statements. SelectPath writes the path and enters point mode, and the edit
// operation then works on the selected record. The points run anchor, control, control, anchor, so
// anchors sit at multiples of three and the neighbours of anchor 3 are points 2 and 4. Distances
// are in canvas pixels, the statements in drawing units.
class ObjectConversions : public SelectionTest {
protected:
    // A three-anchor path (two segments) selected in point mode.
    void SelectPath(std::vector<POINT> points) {
        SetDrawing({";EOH"});
        ASSERT_NE(AppendNewObject(NewPolyLine, points.data(), static_cast<int>(points.size()),
                                  nullptr, nullptr, nullptr, CoordsDrawing),
                  -1);
        ASSERT_EQ(RunEditOperation(EditToggleEditMode), 0);
    }
    static POINT At(int i) { return POINT{PointX(Record(), i), PointY(Record(), i)}; }
    static double Distance(POINT a, POINT b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

const std::vector<POINT> kZigzag = {{500, 2500}, {1500, 3500}, {2500, 2500}};

TEST_F(ObjectConversions, OneSegmentIsRefusedForCurvesAndLoops) {
    SelectPath({{500, 2500}, {1500, 3500}});
    // Two anchors and two control points: no anchor lies between two segments, so there is nothing
    // to smooth.
    ASSERT_EQ(Record()->pointCount, 4);
    const std::vector<std::string> before = Lines();
    EXPECT_EQ(RunEditOperation(EditToCurves), -1);
    EXPECT_EQ(RunEditOperation(EditToLoops), -1);
    EXPECT_EQ(Lines(), before);
}

TEST_F(ObjectConversions, LinesThenCurvesGiveSymmetricHandlesOfAnEighth) {
    SelectPath(kZigzag);
    ASSERT_EQ(Record()->pointCount, 7);
    ASSERT_EQ(RunEditOperation(EditToLines), 0);
    ASSERT_EQ(Record()->pointCount, 7);
    EXPECT_EQ(Record()->mode, SelectionPoints);
    // A straight segment is stored as a curve whose control points lie on its two ends, so the
    // count stays at 7.
    for (int i : {0, 3}) {
        EXPECT_EQ(At(i + 1).x, At(i).x);
        EXPECT_EQ(At(i + 1).y, At(i).y);
        EXPECT_EQ(At(i + 2).x, At(i + 3).x);
        EXPECT_EQ(At(i + 2).y, At(i + 3).y);
    }
    // Taken after the change to lines and before the curves, since the expected length comes from
    // the anchors.
    const POINT p0 = At(0), p = At(3), p6 = At(6);
    ASSERT_EQ(RunEditOperation(EditToCurves), 0);
    // Each segment is about 1414 units long, so the handle is 2828 / 8 = 354 units. That is where
    // 646 and 1354 in the statements below come from: 1000 - 354 and 1000 + 354.
    const double expected = (Distance(p0, p) + Distance(p, p6)) / 8;
    EXPECT_NEAR(Distance(At(4), p), expected, 1.5);
    EXPECT_NEAR(Distance(At(2), p), expected, 1.5);
    EXPECT_EQ(At(2).x + At(4).x, 2 * p.x) << "the handles mirror through the anchor";
    EXPECT_EQ(At(2).y + At(4).y, 2 * p.y);
    // Along the mean direction: the anchor is the top of a symmetric zigzag, so flat.
    EXPECT_EQ(At(4).y, p.y);
    EXPECT_GT(At(4).x, p.x);
    // The open path's end anchors keep their control points.
    EXPECT_EQ(At(1).x, p0.x);
    EXPECT_EQ(At(5).x, p6.x);
    // The lines: the path is rewritten in place as one poly-curve with the new handles.
    const std::vector<std::string> lines = Lines();
    const std::vector<std::string> body(lines.end() - 5, lines.end());
    EXPECT_EQ(body, (std::vector<std::string>{"MT 0,0", "CT 0,0,646,1000,1000,1000",
                                              "CT 1354,1000,2000,0,2000,0", "RS", "RS"}));
}

TEST_F(ObjectConversions, LoopsExchangeHandlesOfAQuarter) {
    SelectPath(kZigzag);
    ASSERT_EQ(RunEditOperation(EditToLines), 0);
    const POINT p0 = At(0), p = At(3), p6 = At(6);
    ASSERT_EQ(RunEditOperation(EditToLoops), 0);
    // Twice the length used for curves, and with the sides exchanged, which makes the path cross
    // itself at the anchor.
    const double expected = (Distance(p0, p) + Distance(p, p6)) / 4;
    EXPECT_NEAR(Distance(At(4), p), expected, 1.5);
    EXPECT_LT(At(4).x, p.x) << "the handle after the anchor points back";
    EXPECT_GT(At(2).x, p.x);
}

TEST_F(ObjectConversions, AClosedPathSmoothsItsFirstAnchorToo) {
    SelectPath(kZigzag);
    ASSERT_EQ(RunEditOperation(EditClosePath), 0);
    ASSERT_EQ(Record()->pathClosed, 1);
    // Read after closing, so the indices below fit whatever count closing leaves. Point n - 2 is
    // the control point before the last anchor and pairs with point 1 around the first.
    const int n = Record()->pointCount;
    ASSERT_EQ(RunEditOperation(EditToCurves), 0);
    ASSERT_EQ(Record()->pointCount, n);
    EXPECT_EQ(Record()->pathClosed, 1);
    const POINT p0 = At(0);
    EXPECT_FALSE(At(1).x == p0.x && At(1).y == p0.y) << "point 1 has left the anchor";
    EXPECT_EQ(At(1).x + At(n - 2).x, 2 * p0.x);
    EXPECT_EQ(At(1).y + At(n - 2).y, 2 * p0.y);
}

TEST_F(ObjectConversions, UndoBringsBackThePath) {
    SelectPath(kZigzag);
    const std::vector<std::string> before = Lines();
    ASSERT_EQ(TakeUndoSnapshot(Doc()), 0);
    ASSERT_EQ(RunEditOperation(EditToLoops), 0);
    // Makes sure the loops changed something; otherwise the undo would pass without doing
    // anything.
    ASSERT_NE(Lines(), before);
    ASSERT_EQ(SwapUndo(Doc()), 0);
    EXPECT_EQ(Lines(), before);
}

TEST_F(ObjectConversions, ACountPastThePointArrayIsRefused) {
    SelectPath(kZigzag);
    const std::vector<std::string> before = Lines();
    // The count is set by hand to more points than the array holds, so the refusal has to come
    // before the points are walked.
    Record()->pointCount = kSelectionPointCount + 3;
    EXPECT_EQ(ConvertPathSegments(Doc(), Record(), EditToLines), -1);
    EXPECT_EQ(Lines(), before);
}

TEST_F(ObjectConversions, NotAPathIsRefused) {
    SetDrawing(ThreeRectangles());
    int zero = 0;
    ASSERT_EQ(LocateObject(Doc(), Record(), &zero, &zero, 0x22, LineAt(1)), 0);
    Record()->mode = SelectionFrame;
    // The rectangle is properly selected, so the refusal is due to its kind and not to an empty
    // record.
    EXPECT_EQ(ConvertPathSegments(Doc(), Record(), EditToLines), -1);
    EXPECT_EQ(Lines(), ThreeRectangles());
}

} // namespace
