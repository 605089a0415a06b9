// Edit operations on small drawings against the lines they leave, each undone again through the
// document's undo copy: clipboard, delete, flips and mirrors, order, grouping and ungrouping,
// header bounds, closing and opening paths, and selecting next and previous.
#include "selection_test_support.h"

#include "editor/new_objects.h"
#include "engine/qek_command_table.h"

#include <cstdio>
#include <functional>

using namespace selection_test;

namespace {

// Runs edit operations by code on small drawings held as text lines, then compares the lines, the
// selection record, the return value and the beep counter with what is expected. A test sets the
// drawing, selects an object by the index of its first line, calls RunEditOperation and reads the
// result back through Lines(). Document, clipboard and selection record are shared state, so the
// order of set-up, selection, undo snapshot and run matters. A derived fixture further down drives
// the select tool with scripted mouse input instead, and some tests compare canvas pixels.
class EditOperations : public SelectionTest {
protected:
    // Selects the object that starts at the line, in frame mode, with its marks.
    void SelectAt(int line) {
        int zero = 0;
        // A failing ASSERT leaves this helper but not the calling test. A further call adds to the
        // selection: SelectAt(13) and then SelectAt(1) give two entries.
        ASSERT_EQ(LocateObject(Doc(), Record(), &zero, &zero, 0x22, LineAt(line)), 0) << line;
        Record()->mode = SelectionFrame;
        DrawSelectionMarks(Record(), 0);
        ReenterSelectionEntry(Doc(), Record());
    }
    static std::vector<std::string> Without(std::vector<std::string> lines, int first, int count) {
        lines.erase(lines.begin() + first, lines.begin() + first + count);
        return lines;
    }
    static std::vector<std::string> Slice(const std::vector<std::string>& lines, int first,
                                          int count) {
        return {lines.begin() + first, lines.begin() + first + count};
    }
    static std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    // The count is cumulative, so a test reads it before the operation and compares against that
    // value.
    unsigned Beeps() { return platform::testing::Headless().BeepCount(); }
};

// One row of the table; expected gets the untouched drawing and returns the lines the operation
// should leave, so a row states just the change.
struct OperationCase {
    const char* name;
    int select; // the SaveState line of the selected object
    std::function<void()> run;
    std::function<std::vector<std::string>(const std::vector<std::string>&)> expected;
};

TEST_F(EditOperations, EachOperationLeavesTheExpectedLinesAndIsUndone) {
    const std::vector<std::string> three = ThreeRectangles();
    auto rect = [&](int k) { return Slice(three, 1 + 6 * k, 6); };
    const std::vector<OperationCase> cases = {
        {"delete", 1, [] { EXPECT_EQ(RunEditOperation(EditDelete), 0); },
         [&](auto& l) { return Without(l, 1, 6); }},
        {"cut", 7, [] { EXPECT_EQ(RunEditOperation(EditCut), 0); },
         [&](auto& l) { return Without(l, 7, 6); }},
        {"copy and paste", 1,
         [] {
             EXPECT_EQ(RunEditOperation(EditCopy), 0);
             EXPECT_EQ(RunEditOperation(EditPaste), 0);
         },
         [&](auto& l) {
             // The pasted copy goes to the end of the drawing, not next to its source.
             return Join({l, rect(0)});
         }},
        {"cut and paste", 1,
         [] {
             EXPECT_EQ(RunEditOperation(EditCut), 0);
             EXPECT_EQ(RunEditOperation(EditPaste), 0);
             // The second paste shows that the first did not use up the clipboard.
             EXPECT_EQ(RunEditOperation(EditPaste), 0);
         },
         [&](auto& l) {
             return Join({Without(l, 1, 6), rect(0), rect(0)});
         }},
        {"flip horizontal", 7, [] { EXPECT_EQ(RunEditOperation(EditFlipHorizontal), 0); },
         [&](auto& l) {
             auto out = l;
             // The block starts at 7, so the flip becomes its fifth line and the other six keep
             // their order.
             out.insert(out.begin() + 11, "IX");
             return out;
         }},
        {"mirror vertical", 7, [] { EXPECT_EQ(RunEditOperation(EditMirrorVertical), 0); },
         [&](auto& l) {
             auto flipped = rect(1);
             // Offset 4 in the block is the same place as index 11 in the flip case. The source
             // stays as it is, and the flipped copy follows directly behind it, before rectangle
             // 3.
             flipped.insert(flipped.begin() + 4, "IY");
             return Join({Slice(l, 0, 7), rect(1), flipped, Slice(l, 13, 6)});
         }},
        {"to front", 1, [] { EXPECT_EQ(RunEditOperation(EditToFront), 0); },
         [&](auto& l) {
             // Front is the end of the list; back is the place right after the header line.
             return Join({Slice(l, 0, 1), rect(1), rect(2), rect(0)});
         }},
        {"to back", 13, [] { EXPECT_EQ(RunEditOperation(EditToBack), 0); },
         [&](auto& l) {
             return Join({Slice(l, 0, 1), rect(2), rect(0), rect(1)});
         }},
        {"up one", 1, [] { EXPECT_EQ(RunEditOperation(EditUpOne), 0); },
         [&](auto& l) {
             return Join({Slice(l, 0, 1), rect(1), rect(0), rect(2)});
         }},
        {"down one", 13, [] { EXPECT_EQ(RunEditOperation(EditDownOne), 0); },
         [&](auto& l) {
             return Join({Slice(l, 0, 1), rect(0), rect(2), rect(1)});
         }},
        {"group all", 1, [] { EXPECT_EQ(RunEditOperation(EditGroupAll), 0); },
         [&](auto& l) {
             // Five opening lines go before the members and one RS after them. The frame has the
             // size of the box: 3500 - 500 = 3000 wide, 3500 - 2500 = 1000 high. The members' own
             // lines do not change.
             return Join(
                 {Slice(l, 0, 1),
                  {"SS", "TR 500,2500", "SC 1,1", "FR 3000,1000,1", "BB 500,2500,3500,3500"},
                  rect(0),
                  rect(1),
                  rect(2),
                  {"RS"}});
         }},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetDrawing(three);
        // SelectAt adds to what is selected, so the selection is cleared before each case.
        RunEditOperation(EditDeselect);
        SelectAt(c.select);
        // Taken after the set-up and before the run, because SwapUndo brings back the lines of
        // this moment.
        ASSERT_EQ(TakeUndoSnapshot(Doc()), 0);
        c.run();
        EXPECT_EQ(Lines(), c.expected(three));
        ASSERT_EQ(SwapUndo(Doc()), 0);
        EXPECT_EQ(Lines(), three) << "undone";
        // The record holds pointers to lines, so it must not keep an object of the lines that were
        // swapped out.
        EXPECT_EQ(Record()->kind, 0) << "the selection went with the lines";
    }
}

TEST_F(EditOperations, FlippingTwiceLeavesTheLinesAsTheyWere) {
    SetDrawing(ThreeRectangles());
    SelectAt(7);
    ASSERT_EQ(RunEditOperation(EditFlipHorizontal), 0);
    // Without this check, a flip that did nothing would pass the final comparison.
    EXPECT_NE(Lines(), ThreeRectangles());
    SelectAt(7);
    ASSERT_EQ(RunEditOperation(EditFlipHorizontal), 0);
    EXPECT_EQ(Lines(), ThreeRectangles());
}

TEST_F(EditOperations, GroupingMovesTheMembersToTheEndInSelectionOrder) {
    SetDrawing(ThreeRectangles());
    const std::vector<std::string> three = ThreeRectangles();
    SelectAt(13); // rectangle 3 first, then rectangle 1
    SelectAt(1);
    ASSERT_EQ(CountSelectionEntries(Doc()), 2);
    ASSERT_EQ(RunEditOperation(EditGroup), 0);
    const std::vector<std::string> lines = Lines();
    // The header line, rectangle 2, five opening lines, two members of six lines and the closing
    // RS: 25 lines.
    ASSERT_EQ(lines.size(), 1u + 6 + 5 + 12 + 1);
    EXPECT_EQ(lines[0], ";EOH");
    EXPECT_EQ(Slice(lines, 1, 6), Slice(three, 7, 6)) << "rectangle 2 stays in front";
    EXPECT_EQ(lines[7], "SS");
    // The box of the members' handles, canvas pixels in drawing units: the BoundingBox runs
    // from the Translate to the Translate plus the Frame.
    long tx = 0, ty = 0, fw = 0, fh = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0;
    ASSERT_EQ(std::sscanf(lines[8].c_str(), "TR %ld,%ld", &tx, &ty), 2);
    EXPECT_EQ(lines[9], "SC 1,1");
    ASSERT_EQ(std::sscanf(lines[10].c_str(), "FR %ld,%ld,1", &fw, &fh), 2);
    ASSERT_EQ(std::sscanf(lines[11].c_str(), "BB %ld,%ld,%ld,%ld", &b1, &b2, &b3, &b4), 4);
    // A position may be off by 11 units and a size by 22, since a size is the difference of two
    // edges. The box is compared exactly, as it must agree with whatever Translate and Frame were
    // written.
    EXPECT_NEAR(tx, 500, 11);
    EXPECT_NEAR(ty, 2500, 11);
    EXPECT_NEAR(fw, 1200, 22);
    EXPECT_NEAR(fh, 1000, 22);
    EXPECT_EQ(b1, tx);
    EXPECT_EQ(b2, ty);
    EXPECT_EQ(b3, tx + fw);
    EXPECT_EQ(b4, ty + fh);
    EXPECT_EQ(Slice(lines, 12, 6), Slice(three, 13, 6));
    EXPECT_EQ(Slice(lines, 18, 6), Slice(three, 1, 6));
    EXPECT_EQ(lines.back(), "RS");
    EXPECT_EQ(Record()->kind, QekFrame) << "the group is selected";
    EXPECT_EQ(Record()->subkind, 1);
    EXPECT_EQ(IndexOf(Record()->startLine), 7);

    // Ungrouped again, the members keep their own placement.
    ASSERT_EQ(RunEditOperation(EditUngroup), 0);
    // The group's own six lines are gone, but the old order does not come back: the rectangles now
    // stand as 2, 3, 1.
    EXPECT_EQ(Lines(), Join({Slice(three, 0, 1), Slice(three, 7, 6), Slice(three, 13, 6),
                             Slice(three, 1, 6)}));
}

TEST_F(EditOperations, UngroupingAScaledGroupScalesAndMovesItsMembers) {
    SetDrawing({";EOH", "SS", "TR 100,200", "SC 2,2", "FR 1000,1000,1", "BB 0,0,1000,1000", "SS",
                "TR 300,400", "SC 1,1", "RE -50,-50,50,50,0", "RS", "SS", "TR 500,500", "SC 0.5,1",
                "RO 30", "CI 0,0,100,100,0", "RS", "RS"});
    SelectAt(1);
    ASSERT_EQ(Record()->subkind, 1);
    ASSERT_EQ(RunEditOperation(EditUngroup), 0);
    // A member's position is scaled by the group's factor, then moved by its Translate: 300 * 2 +
    // 100 = 700 and 400 * 2 + 200 = 1000. Scales multiply, so 0.5 * 2 gives 1, written without
    // decimals, while 1 * 2 gives 2.000000. The rotation and the shape coordinates stay as they
    // were.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{";EOH", "SS", "TR 700,1000", "SC 2.000000,2.000000",
                                        "RE -50,-50,50,50,0", "RS", "SS", "TR 1100,1200",
                                        "SC 1,2.000000", "RO 30", "CI 0,0,100,100,0", "RS"}));
}

TEST_F(EditOperations, AMirroredGroupIsNotUngrouped) {
    SetDrawing({";EOH", "SS", "TR 100,200", "SC 1,1", "IX", "FR 1000,1000,1", "BB 0,0,1000,1000",
                "SS", "TR 300,400", "SC 1,1", "RE -50,-50,50,50,0", "RS", "RS"});
    const std::vector<std::string> before = Lines();
    SelectAt(1);
    const unsigned beeps = Beeps();
    // The IX line belongs to the group itself. The refusal must come before any line is changed,
    // hence the comparison with the earlier lines.
    EXPECT_EQ(RunEditOperation(EditUngroup), -1);
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(Lines(), before);
}

TEST_F(EditOperations, HeaderBoundsAreNeverAnEmptyBox) {
    SetDrawing(
        {";Desc1=a line", ";EOH", "SS", "TR 1000,3000", "SC 1,1", "LI -500,0,500,0,0", "RS"});
    // The result is -2 although the header line is written, so a caller must not read it as
    // "nothing changed".
    EXPECT_EQ(RunEditOperation(EditUpdateHeaderBounds), -2);
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    // The line runs from 1000 - 500 = 500 to 1500 at height 3000. Six units on every side give 494
    // to 1506 and 2994 to 3006, so a flat line still has a box 12 high.
    EXPECT_EQ(lines[0], ";BRect=494,2994,1506,3006") << "the line's handles";
    EXPECT_EQ(lines[1], ";Desc1=a line");
    EXPECT_EQ(lines[2], ";EOH");
    SetDrawing({"SS", "RS"});
    EXPECT_EQ(RunEditOperation(EditUpdateHeaderBounds), -2);
    // With no extent to measure, the box falls back to one unit square, and the missing ;EOH line
    // is added as well.
    EXPECT_EQ(Lines(), (std::vector<std::string>{";BRect=0,0,1,1", ";EOH", "SS", "RS"}));
}

TEST_F(EditOperations, PasteKeepsCommentsOutAndTheClipboardWhole) {
    SetDrawing({";EOH"});
    // Two object lines with a comment, a note and an empty line between them; just SS and RS may
    // reach the drawing.
    for (const char* l : {"SS", ";a comment", "*a note", "", "RS"})
        InsertLine(&Doc()->clipboard, nullptr, l, 0, 1);
    ASSERT_EQ(RunEditOperation(EditPaste), 0);
    ASSERT_EQ(RunEditOperation(EditPaste), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{";EOH", "SS", "RS", "SS", "RS"}));
    // The clipboard itself has lost the three other lines, yet still holds the object after two
    // pastes.
    EXPECT_EQ(CountLines(Doc()->clipboard), 2);
    FreeLineList(&Doc()->clipboard);
    const unsigned beeps = Beeps();
    EXPECT_EQ(RunEditOperation(EditPaste), -1);
    EXPECT_EQ(Beeps(), beeps + 1);
}

TEST_F(EditOperations, NextAndPreviousWithNothingSelected) {
    SetDrawing(ThreeRectangles());
    ASSERT_EQ(RunEditOperation(EditSelectNext), 0);
    EXPECT_EQ(IndexOf(Record()->startLine), 1);
    ASSERT_EQ(RunEditOperation(EditSelectNext), 0);
    EXPECT_EQ(IndexOf(Record()->startLine), 7);
    ASSERT_EQ(RunEditOperation(EditSelectPrevious), 0);
    EXPECT_EQ(IndexOf(Record()->startLine), 1);
    // Stepping replaces the selection rather than adding to it.
    EXPECT_EQ(CountSelectionEntries(Doc()), 1);
    RunEditOperation(EditDeselect);
    EXPECT_EQ(Record()->kind, 0);
    ASSERT_EQ(RunEditOperation(EditSelectPrevious), 0);
    EXPECT_EQ(IndexOf(Record()->startLine), 13) << "the last object";
}

TEST_F(EditOperations, PathsSwitchToPointModeCloseAndOpen) {
    SetDrawing({";EOH"});
    const POINT points[] = {{500, 2500}, {1500, 3500}, {2500, 2500}};
    ASSERT_NE(AppendNewObject(NewPolyLine, points, 3, nullptr, nullptr, nullptr, CoordsDrawing),
              -1);
    ASSERT_EQ(Record()->kind, QekFrame) << "the new object is selected";
    ASSERT_EQ(Record()->subkind, 2);
    ASSERT_EQ(RunEditOperation(EditToggleEditMode), 0);
    EXPECT_EQ(Record()->mode, SelectionPoints);
    EXPECT_EQ(Record()->kind, QekMoveTo);
    // The start is one point and a straight segment takes three, so 1 + 2 * 3 = 7, and index 6 is
    // the end of the path.
    ASSERT_EQ(Record()->pointCount, 7) << "a start and two straight segments";
    const POINT first = Device(500, 2500), last = Device(2500, 2500);
    EXPECT_EQ(PointX(Record(), 0), first.x);
    EXPECT_EQ(PointY(Record(), 0), first.y);
    EXPECT_EQ(PointX(Record(), 6), last.x);
    EXPECT_EQ(Record()->pathClosed, 0);
    const unsigned beeps = Beeps();
    EXPECT_EQ(RunEditOperation(EditDelete), -1) << "no delete in point mode";
    EXPECT_EQ(Beeps(), beeps + 1);

    ASSERT_EQ(RunEditOperation(EditClosePath), 0);
    EXPECT_EQ(Record()->pathClosed, 1);
    EXPECT_EQ(Record()->mode, SelectionPoints);
    // Closing puts the last point onto the first.
    EXPECT_EQ(PointX(Record(), 6), first.x);
    std::vector<std::string> lines = Lines();
    // Old lines left behind by the rebuild would raise this count.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SS"), 2) << "one object, rebuilt";
    EXPECT_EQ(lines.back(), "RS");
    ASSERT_EQ(RunEditOperation(EditOpenPath), 0);
    EXPECT_EQ(Record()->pathClosed, 0);
    // Opening moves the end 8 pixels to the right of the start, so the two points can be told
    // apart.
    EXPECT_EQ(PointX(Record(), 6), first.x + 8);
    ASSERT_EQ(RunEditOperation(EditToggleEditMode), 0);
    EXPECT_EQ(Record()->mode, SelectionFrame);
    EXPECT_EQ(Record()->kind, QekFrame);
    EXPECT_EQ(IndexOf(Record()->startLine), 1);
}

TEST_F(EditOperations, ACodeOutsideTheTableIsRefusedWithoutABeep) {
    const unsigned beeps = Beeps();
    // A known operation that cannot run beeps, as in the tests above; an unknown code returns the
    // same -1 silently.
    for (int code : {0, 13, 16, 36, -5}) EXPECT_EQ(RunEditOperation(code), -1) << code;
    EXPECT_EQ(Beeps(), beeps);
}

} // namespace

namespace {

class SelectTool : public EditOperations {
protected:
    // ThenDrag just queues steps, so the tool set after it is in place before RunScript plays the
    // first one. A path of one point is a press and release on the spot.
    void Press(std::vector<POINT> path) {
        ThenDrag(path);
        GetSettings()->currentTool = 26;
        EXPECT_TRUE(RunScript());
    }
};

TEST_F(SelectTool, AClickSelectsAndTheNextClickCyclesThroughStackedObjects) {
    SetDrawing(ThreeRectangles());
    Press({{100, 112}});
    EXPECT_EQ(IndexOf(Record()->startLine), 1);
    EXPECT_EQ(Record()->mode, SelectionFrame);
    EXPECT_EQ(CountSelectionEntries(Doc()), 1);
    Press({{100, 112}});
    // Rectangle 2 is passed over because it does not lie under this point; the third click wraps
    // back to rectangle 1.
    EXPECT_EQ(IndexOf(Record()->startLine), 13);
    Press({{100, 112}});
    EXPECT_EQ(IndexOf(Record()->startLine), 1) << "after the wrap-around";
    // A click on empty canvas clears the selection.
    Press({{500, 300}});
    EXPECT_EQ(Record()->kind, 0);
    EXPECT_EQ(CountSelectionEntries(Doc()), 0);
}

TEST_F(SelectTool, AMarqueeSelectsEveryObjectWhollyInsideItAndANarrowOneIsAClick) {
    SetDrawing(ThreeRectangles());
    InvalidateRect(canvas->hwnd, nullptr, TRUE);
    Pump();
    const auto before = CanvasImage();
    Press({{30, 50}, {200, 120}, {350, 175}});
    EXPECT_EQ(CountSelectionEntries(Doc()), 3);
    EXPECT_EQ(IndexOf(Record()->startLine), 1) << "the first one found is the current object";
    Press({{30, 50}, {155, 120}, {155, 175}});
    EXPECT_EQ(CountSelectionEntries(Doc()), 1) << "only the first rectangle";
    RunEditOperation(EditDeselect);
    // No repaint is requested here after the first image, so the marks themselves must be taken
    // off without a trace.
    EXPECT_EQ(CanvasImage().pixels, before.pixels) << "every mark erased";
    // The drag is 60 pixels high, but its width of 7 is enough to make it a click.
    Press({{100, 100}, {107, 160}});
    EXPECT_EQ(CountSelectionEntries(Doc()), 1) << "7 pixels wide: a click at the press";
    EXPECT_EQ(Record()->kind, 0 + QekRect);
}

} // namespace

namespace {

TEST_F(EditOperations, ARotatedGroupUngroupedLooksTheSame) {
    const std::vector<std::string> group = {";EOH",
                                            "SS",
                                            "TR 2000,2500",
                                            "SC 1,1",
                                            "RO 30",
                                            "FR 2000,1000,1",
                                            "BB 0,0,2000,1000",
                                            "SS",
                                            "TR 500,500",
                                            "SC 1,1",
                                            "GX 0,255,255,0,0,0,1,0",
                                            "RE -400,-300,400,300,0",
                                            "RS",
                                            "SS",
                                            "TR 1500,300",
                                            "SC 1,1",
                                            "GX 0,255,255,0,0,0,1,0",
                                            "RE -300,-200,300,200,0",
                                            "RS",
                                            "RS"};
    auto paint = [&] {
        InvalidateRect(canvas->hwnd, nullptr, TRUE);
        Pump();
        return CanvasImage();
    };
    SetDrawing(group);
    // Selection marks must not be part of the reference image.
    RunEditOperation(EditDeselect);
    const auto before = paint();
    SelectAt(1);
    ASSERT_EQ(RunEditOperation(EditUngroup), 0);
    const std::vector<std::string> lines = Lines();
    // The group had the one RO line and its members none, so two mean that the turn was handed
    // down.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "RO 30"), 2) << "each member turned";
    const auto after = paint();
    ASSERT_EQ(after.pixels.size(), before.pixels.size());
    int differing = 0, drawn = 0;
    for (size_t i = 0; i < after.pixels.size(); ++i) {
        // An outline pixel that shifts can count twice, once where it was and once where it is
        // now.
        differing += after.pixels[i] != before.pixels[i];
        drawn += before.pixels[i] == 0u;
    }
    // Guards against a blank canvas, on which the comparison would say nothing.
    EXPECT_GT(drawn, 100);
    EXPECT_LT(differing, drawn / 4) << "the outlines stay within a pixel of where they were";
}

} // namespace
