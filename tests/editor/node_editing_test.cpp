// Dragging the handles of a selected object with the select tool from scripted input: a move,
// a corner that scales about the centre, an edge, the rotation mark, and a path point; each
// written back into the object's lines.
#include "selection_test_support.h"

#include "editor/new_objects.h"
#include "engine/qek_command_table.h"

#include <cstdio>

using namespace selection_test;

namespace {

// Plays mouse drags on the handles of a selected object and reads the result from its statements.
// A test sets the drawing, selects the object by its line with Select, hands Drag a path of canvas
// points, and then parses the changed lines with Numbers. Selecting has to come before dragging,
// because the drag starts on a handle that the selection record describes.
class NodeEditing : public SelectionTest {
protected:
    void Select(int line) {
        // Both coordinates are zero because the object is found by the line passed in, not by a
        // point.
        int zero = 0;
        ASSERT_EQ(LocateObject(Doc(), Record(), &zero, &zero, 0x22, LineAt(line)), 0);
        Record()->mode = SelectionFrame;
        DrawSelectionMarks(Record(), 0);
        ReenterSelectionEntry(Doc(), Record());
    }
    void Drag(std::vector<POINT> path) {
        ThenDrag(path);
        GetSettings()->currentTool = 26;
        EXPECT_TRUE(RunScript());
    }
    static std::vector<double> Numbers(const std::string& line) {
        std::vector<double> out;
        // Skips the two-letter keyword, so the line must have at least two characters.
        const char* p = line.c_str() + 2;
        while (*p) {
            char* end = nullptr;
            const double v = std::strtod(p, &end);
            // No number starts here, so one character such as a comma is stepped over; without
            // that the loop would not end. "TR 1000,3000" gives 1000 and 3000.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        }
        return out;
    }
};

const std::vector<std::string> kRectangle = {
    ";EOH", "SS", "TR 1000,3000", "SC 1,1", "RE -500,-500,500,500,0", "RS"};
constexpr double kUnitsPerPixel = 1000.0 / 96.0;

TEST_F(NodeEditing, DraggingTheCentreMovesTheObject) {
    SetDrawing(kRectangle);
    Select(1);
    Drag({{96, 112}, {106, 117}, {116, 122}});
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), kRectangle.size());
    const std::vector<double> t = Numbers(lines[2]);
    ASSERT_EQ(t.size(), 2u);
    // 20 pixels to the right are 20 x 10.42 = 208 units. The 10 pixels downwards are subtracted,
    // since drawing y grows upwards.
    EXPECT_NEAR(t[0], 1000 + 20 * kUnitsPerPixel, 1.0);
    EXPECT_NEAR(t[1], 3000 - 10 * kUnitsPerPixel, 1.0);
    EXPECT_EQ(lines[3], "SC 1,1");
    EXPECT_EQ(Record()->kind, QekRect) << "still selected";
    EXPECT_EQ(Record()->handleX[0], 116);
}

TEST_F(NodeEditing, ACornerScalesAboutTheCentreKeepingTheRatio) {
    SetDrawing({";EOH", "SS", "TR 1000,3000", "SC 1,1", "RE -500,-250,500,250,0", "RS"});
    Select(1);
    const int x4 = Record()->handleX[4], y4 = Record()->handleY[4];
    // The pointer moves 48 across and 12 up, off the diagonal of the frame, so an even scale has
    // to come from the tool.
    Drag({{x4, y4}, {x4 + 24, y4 - 6}, {x4 + 48, y4 - 12}});
    const std::vector<double> s = Numbers(Lines()[3]);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_GT(s[0], 1.3);
    // The corners keep their directions from the centre, in whole degrees.
    EXPECT_NEAR(s[0] / s[1], 1.0, 0.04) << "the 2:1 frame stays 2:1";
    const std::vector<double> t = Numbers(Lines()[2]);
    EXPECT_NEAR(t[0], 1000, 1.0) << "the centre stays";
    EXPECT_NEAR(t[1], 3000, 1.0);
}

TEST_F(NodeEditing, AnEdgeStretchesOneWayAndTheCentreFollows) {
    SetDrawing(kRectangle);
    Select(1);
    Drag({{144, 112}, {170, 112}, {192, 112}});
    const std::vector<std::string> lines = Lines();
    const std::vector<double> s = Numbers(lines[3]);
    ASSERT_EQ(s.size(), 2u);
    // The right edge goes from x 144 to 192 while the left stays at 48: 96 pixels become 144, a
    // factor of 1.5, and the centre moves by half of the 48, which is 24.
    EXPECT_NEAR(s[0], 1.5, 0.02);
    EXPECT_NEAR(s[1], 1.0, 0.001);
    const std::vector<double> t = Numbers(lines[2]);
    EXPECT_NEAR(t[0], 1000 + 24 * kUnitsPerPixel, 1.0);
    EXPECT_NEAR(t[1], 3000, 1.0);
}

TEST_F(NodeEditing, TheRotationMarkTurnsTheObjectAndShowsTheAngle) {
    SetDrawing(kRectangle);
    Select(1);
    const int x9 = Record()->handleX[9], y9 = Record()->handleY[9];
    // The mark starts level with the centre on its right and ends at 96,40, straight above the
    // centre at 96,112: a quarter turn. RO is inserted before RE, so the shape's own numbers stay
    // as they were.
    Drag({{x9, y9}, {140, 60}, {96, 40}});
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), kRectangle.size() + 1);
    EXPECT_EQ(lines[4], "RO 90");
    EXPECT_EQ(lines[5], "RE -500,-500,500,500,0");
    char title[128] = "";
    GetWindowTextA(main->hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Main") << "the title comes back";
}

TEST_F(NodeEditing, APressWithoutAMovementChangesNothing) {
    SetDrawing(kRectangle);
    Select(1);
    Drag({{144, 160}});
    EXPECT_EQ(Lines(), kRectangle);
}

TEST_F(NodeEditing, APathPointDraggedInPointModeIsWrittenBack) {
    SetDrawing({";EOH"});
    const POINT points[] = {{500, 2500}, {1500, 3500}, {2500, 2500}};
    ASSERT_NE(AppendNewObject(NewPolyLine, points, 3, nullptr, nullptr, nullptr, CoordsDrawing),
              -1);
    ASSERT_EQ(RunEditOperation(EditToggleEditMode), 0);
    // Three anchors and two control points for each of the two segments; the anchors are at 0, 3
    // and 6.
    ASSERT_EQ(Record()->pointCount, 7);
    const int x = PointX(Record(), 3), y = PointY(Record(), 3);
    Drag({{x, y}, {x + 5, y + 10}, {x + 10, y + 20}});
    EXPECT_EQ(Record()->mode, SelectionPoints);
    EXPECT_EQ(PointX(Record(), 3), x + 10);
    EXPECT_EQ(PointY(Record(), 3), y + 20);
    // Back in frame mode, the path's middle point is where it was dragged.
    ASSERT_EQ(RunEditOperation(EditToggleEditMode), 0);
    // Leaving and entering point mode again reads the points back from the lines, which shows that
    // the drag was stored and not just kept in the record.
    ASSERT_EQ(RunEditOperation(EditToggleEditMode), 0);
    EXPECT_NEAR(PointX(Record(), 3), x + 10, 1);
    EXPECT_NEAR(PointY(Record(), 3), y + 20, 1);
}

} // namespace
