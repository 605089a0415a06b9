// The object locator on small drawings: clicks inside, on and outside objects with the pick
// tolerance, the marquee, cycling through stacked objects, the header lines, bare objects
// brought into object form, the bounds of the whole drawing and the record of each kind.
#include "selection_test_support.h"

#include "editor/new_objects.h"
#include "engine/font_cache.h"
#include "engine/font_description.h"
#include "engine/qek_command_table.h"
#include "engine/text_hooks.h"

using namespace selection_test;

namespace {

// Looks up objects by click, by marquee or by line and checks the record the locator fills in,
// together with the changes it makes to the drawing. A lookup is not read-only: bare shapes are
// wrapped, attribute statements are merged and stray header lines removed. The line pointers in
// the record must therefore be compared with the drawing as it stands after the lookup, which is
// what IndexOf and LineAt are used for. Because a lookup may rewrite lines or leave a selection
// behind, loops set the drawing afresh for each case.
class ObjectLocator : public SelectionTest {};

// Rectangle 1 covers canvas x 48..144, rectangle 3 x 67..163, both y 64..160; rectangle 2 lies
// at x 240..336.
TEST_F(ObjectLocator, AClickInsideSelectsTheRectangleWithItsLinesAndHandles) {
    SetDrawing(ThreeRectangles());
    // x 55 lies in the first rectangle but left of the third, which starts at 67, so the hit has
    // one possible answer.
    ASSERT_EQ(Click({55, 112}), 0);
    const SelectionRecord* r = Record();
    EXPECT_EQ(r->kind, QekRect);
    EXPECT_EQ(IndexOf(r->startLine), 1);
    EXPECT_EQ(IndexOf(r->translateLine), 2);
    EXPECT_EQ(IndexOf(r->scaleLine), 3);
    EXPECT_EQ(IndexOf(r->gxSetLine), 4);
    EXPECT_EQ(IndexOf(r->locatedLine), 5);
    EXPECT_EQ(IndexOf(r->endLine), 6);
    EXPECT_EQ(IndexOf(r->headerEohLine), 0);
    // Handle 1 is the lower left corner, 4 the upper right and 0 the centre; canvas y grows
    // downwards.
    EXPECT_EQ(r->handleX[1], 48);
    EXPECT_EQ(r->handleY[1], 160);
    EXPECT_EQ(r->handleX[4], 144);
    EXPECT_EQ(r->handleY[4], 64);
    EXPECT_EQ(r->handleX[0], 96);
    EXPECT_EQ(r->handleY[0], 112);
    const std::uint16_t kinds[10] = {0x1018, 0x2012, 0x2012, 0x2012, 0x2012,
                                     0x12,   0x12,   0x12,   0x12,   0x14};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r->handleKind[i], kinds[i]) << i;
    EXPECT_EQ(r->handleX[9], 144 + (144 - 96) / 4) << "beyond the middle of the right edge";
}

struct ToleranceCase {
    std::int16_t tolerance;
    int x;
    bool hit;
};

TEST_F(ObjectLocator, APointJustOutsideHitsWithinThePickTolerance) {
    // The left edge is at 48 and the limit counts as a hit: with a tolerance of 3, 48 - 3 = 45
    // hits and 44 misses. y 112 is the middle of the height, so x alone decides.
    const ToleranceCase cases[] = {{3, 45, true},  {3, 44, false}, {2, 46, true},
                                   {2, 45, false}, {4, 44, true},  {4, 43, false}};
    for (const ToleranceCase& c : cases) {
        SetDrawing(ThreeRectangles());
        PickTolerance() = c.tolerance;
        EXPECT_EQ(Click({c.x, 112}) == 0, c.hit) << c.tolerance << " at " << c.x;
    }
}

TEST_F(ObjectLocator, RepeatedClicksCycleThroughStackedObjects) {
    SetDrawing(ThreeRectangles());
    // Inside both the first rectangle (48 to 144) and the third (67 to 163). The first click gives
    // the one that comes earlier in the drawing.
    const POINT both{100, 112};
    ASSERT_EQ(Click(both), 0);
    EXPECT_EQ(IndexOf(Record()->startLine), 1);
    // The search for the next object starts at the line that begins an object after the selected
    // one's end. It has to be asked for again before each click, as the record changes.
    auto next = [&] {
        std::int32_t n = 0;
        return FindMatchingLine(Doc()->drawing, Record()->endLine, QekSaveState, 1, &n, 0);
    };
    ASSERT_EQ(Click(both, LocateAfterLine, next()), 0);
    EXPECT_EQ(IndexOf(Record()->startLine), 13) << "the third rectangle";
    ASSERT_EQ(Click(both, LocateAfterLine, next()), 0);
    EXPECT_EQ(IndexOf(Record()->startLine), 1) << "wrapped to the first";
    EXPECT_EQ(Click({500, 300}), -1);
    // A miss also clears the kind, so the old selection does not linger.
    EXPECT_EQ(Record()->kind, 0);
}

TEST_F(ObjectLocator, TheMarqueeTakesOnlyObjectsWhollyInsideAndNeverGroupMembersAlone) {
    SetDrawing(ThreeRectangles());
    // The first rectangle, 48 to 144 by 64 to 160, fits inside; the third reaches x 163 and passes
    // the right side at 150.
    TheMarqueeRect() = {40, 60, 150, 170};
    int zero = 0;
    ASSERT_EQ(LocateObject(Doc(), Record(), &zero, &zero, 0x81, nullptr), 0);
    EXPECT_EQ(IndexOf(Record()->startLine), 1);
    std::int32_t n = 0;
    TextLine* after = FindMatchingLine(Doc()->drawing, Record()->endLine, QekSaveState, 1, &n, 0);
    EXPECT_EQ(LocateObject(Doc(), Record(), &zero, &zero, 0x82, after), -1)
        << "the third rectangle reaches past the marquee";

    // The first two rectangles in a group.
    ASSERT_EQ(WriteGroupWrapper(Doc(), LineAt(0), 500, 2500, 3000, 1000, 500, 2500, 3500, 3500), 0);
    std::vector<std::string> lines = editor_test::EditorTest::Lines();
    // The last line closes the group, so the six lines before it are taken out and the wrapper
    // stays whole.
    lines.erase(lines.end() - 7, lines.end() - 1); // the third rectangle leaves the group
    SetDrawing(lines);
    TheMarqueeRect() = {40, 60, 150, 170};
    // The marquee encloses the first member but not the group, which reaches x 336, so nothing is
    // selected until the right side is moved to 350.
    EXPECT_EQ(LocateObject(Doc(), Record(), &zero, &zero, 0x81, nullptr), -1);
    TheMarqueeRect() = {40, 60, 350, 170};
    ASSERT_EQ(LocateObject(Doc(), Record(), &zero, &zero, 0x81, nullptr), 0);
    EXPECT_EQ(Record()->kind, QekFrame);
    EXPECT_EQ(Record()->subkind, 1);
    EXPECT_EQ(IndexOf(Record()->startLine), 1);
    EXPECT_EQ(Record()->handleKind[9], 0x14) << "a group has a rotation mark";
}

TEST_F(ObjectLocator, HeaderLinesAreRecordedAtTheTopAndDroppedFurtherDown) {
    SetDrawing({";BRect=0,0,100,100", ";EOH", "SS", "TR 1000,3000", "SC 1,1", ";Desc1=stray",
                "RE -500,-500,500,500,0", "RS"});
    ASSERT_EQ(Click({96, 112}), 0);
    EXPECT_EQ(IndexOf(Record()->headerBRectLine), 0);
    EXPECT_EQ(IndexOf(Record()->headerEohLine), 1);
    // The stray description between SC and RE is gone from the drawing itself, after nothing more
    // than a click.
    EXPECT_EQ(Lines(), (std::vector<std::string>{";BRect=0,0,100,100", ";EOH", "SS", "TR 1000,3000",
                                                 "SC 1,1", "RE -500,-500,500,500,0", "RS"}));
}

struct BareCase {
    const char* body;
    std::vector<std::string> lines;
    std::int16_t kind;
};

TEST_F(ObjectLocator, ABareShapeIsBroughtIntoObjectForm) {
    // The position moves into the TR: the corners 500,2500 and 1500,3500 have their centre at
    // 1000,3000, which leaves -500 to 500 in the shape. The circle's centre becomes 0,0 and its
    // radii stay. No attribute line is added, so the shape is at index 4.
    const BareCase cases[] = {
        {"RE 500,2500,1500,3500,0",
         {";EOH", "SS", "TR 1000,3000", "SC 1,1", "RE -500,-500,500,500,0", "RS"},
         QekRect},
        {"LI 500,2500,1500,3500,0",
         {";EOH", "SS", "TR 1000,3000", "SC 1,1", "LI -500,-500,500,500,0", "RS"},
         QekLine},
        {"CI 1000,3000,500,500,0",
         {";EOH", "SS", "TR 1000,3000", "SC 1,1", "CI 0,0,500,500,0", "RS"},
         QekCirc},
    };
    for (const BareCase& c : cases) {
        SetDrawing({";EOH", c.body});
        ASSERT_EQ(Click({96, 112}), 0) << c.body;
        EXPECT_EQ(Record()->kind, c.kind);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(IndexOf(Record()->startLine), 1);
        EXPECT_EQ(IndexOf(Record()->translateLine), 2);
        EXPECT_EQ(IndexOf(Record()->scaleLine), 3);
        EXPECT_EQ(IndexOf(Record()->locatedLine), 4);
        EXPECT_EQ(IndexOf(Record()->endLine), 5);
        // Selected again, the object stays as it is.
        ASSERT_EQ(Click({96, 112}), 0);
        EXPECT_EQ(Lines(), c.lines);
    }
}

TEST_F(ObjectLocator, AttributeStatementsOfAnObjectMoveIntoItsGxSet) {
    SetDrawing(
        {";EOH", "SS", "TR 1000,3000", "SC 1,1", "PS 2", "LW 3", "RE -500,-500,500,500,0", "RS"});
    ASSERT_EQ(Click({96, 112}), 0);
    const std::vector<std::string> lines = Lines();
    // Two statements become one, so the eight lines shrink to seven.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4].substr(0, 5), "GX 2,");
    const GxAttributes& g = Doc()->state.attributes;
    EXPECT_EQ(g.renderType, 2);
    EXPECT_EQ(g.lineWidth, 3);
    char gx[96];
    // The 2 and the 3 come from PS and LW; the other fields are filled from the attributes of the
    // drawing state, because the merged statement sets all of them.
    std::snprintf(gx, sizeof gx, "GX 2,%u,%u,%u,%d,3,%d,%d", unsigned(g.penColor),
                  unsigned(g.fillColor), unsigned(g.fill2Color), g.lineStyle, g.bezier, g.fillMode);
    EXPECT_EQ(lines[4], gx);
    EXPECT_EQ(lines[5], "RE -500,-500,500,500,0");
    EXPECT_EQ(Record()->gxSetLine, LineAt(4));
}

TEST_F(ObjectLocator, BoundsOfTheWholeDrawingInDrawingUnits) {
    ClearDrawing(Doc(), 1);
    int zero = 0;
    for (const std::vector<std::string>& empty :
         {std::vector<std::string>{}, std::vector<std::string>{";EOH"}}) {
        SetDrawing(empty);
        // A drawing without objects is not an error: the call succeeds and the bounds are all
        // zero.
        ASSERT_EQ(LocateObject(Doc(), Record(), &zero, &zero, LocateBounds, nullptr), 0);
        EXPECT_EQ(Record()->boundsMinX, 0.0f);
        EXPECT_EQ(Record()->boundsMinY, 0.0f);
        EXPECT_EQ(Record()->boundsMaxX, 0.0f);
        EXPECT_EQ(Record()->boundsMaxY, 0.0f);
    }
    SetDrawing(ThreeRectangles());
    ASSERT_EQ(Click({55, 112}), 0);
    TextLine* selected = Record()->startLine;
    ASSERT_EQ(LocateObject(Doc(), Record(), &zero, &zero, LocateBounds, nullptr), 0);
    // The union of the three rectangles: the first gives the left side at 500, the second the
    // right side at 3500.
    EXPECT_EQ(Record()->boundsMinX, 500.0f);
    EXPECT_EQ(Record()->boundsMinY, 2500.0f);
    EXPECT_EQ(Record()->boundsMaxX, 3500.0f);
    EXPECT_EQ(Record()->boundsMaxY, 3500.0f);
    EXPECT_EQ(Record()->startLine, selected) << "the record is kept";
    EXPECT_EQ(Record()->kind, QekRect);
}

TEST_F(ObjectLocator, CirclePieLineAndCurveRecords) {
    SetDrawing({";EOH", "SS", "TR 1000,3000", "SC 1,1", "CI 0,0,500,250,0", "RS"});
    ASSERT_EQ(Click({96, 112}), 0);
    const SelectionRecord* r = Record();
    EXPECT_EQ(r->kind, QekCirc);
    // 500 and 250 units at 96 pixels per inch: half an inch is 48 pixels, a quarter is 24.
    EXPECT_EQ(r->radiusX, 48);
    EXPECT_EQ(r->radiusY, 24);
    EXPECT_EQ(r->handleKind[0], 0x1018);
    // The corner and edge values are the other way round from a rectangle's.
    EXPECT_EQ(r->handleKind[1], 0x12);
    EXPECT_EQ(r->handleKind[5], 0x2012);
    EXPECT_EQ(r->handleKind[9], 0x14);
    EXPECT_EQ(r->handleX[5], 144);
    EXPECT_EQ(r->handleX[9], 144 + 12);

    SetDrawing({";EOH", "SS", "TR 1000,3000", "SC 1,1", "PI 0,0,500,500,0,90", "RS"});
    ASSERT_EQ(Click({120, 100}), 0);
    EXPECT_EQ(r->kind, QekPie);
    EXPECT_EQ(r->arcStart, 0);
    EXPECT_EQ(r->arcSweep, 90);
    // The box fits the quarter alone, from the centre at 96,112 to the right and upwards, not the
    // full circle. Handle 1 is its upper left corner here, where a rectangle has the lower left.
    EXPECT_EQ(r->handleX[1], 96);
    EXPECT_EQ(r->handleY[1], 64);
    EXPECT_EQ(r->handleX[4], 144);
    EXPECT_EQ(r->handleY[4], 112);
    EXPECT_EQ(r->handleKind[9], 0);
    // This point is inside the full circle, so the angles must have been tested too.
    EXPECT_EQ(Click({80, 120}), -1) << "outside the quarter";

    SetDrawing({";EOH", "SS", "TR 1000,3000", "SC 1,1", "CU -500,0,0,500,0,-500,500,0", "RS"});
    // The curve passes through its centre: halfway along, the two control points cancel out and
    // the ends average to 0,0, which is the TR position at canvas 96,112.
    ASSERT_EQ(Click({96, 112}), 0);
    EXPECT_EQ(r->kind, QekCurve);
    EXPECT_EQ(r->pointCount, 4);
    EXPECT_EQ(r->handleKind[0], 0x18);
    EXPECT_EQ(r->handleKind[4], 0x18);
    EXPECT_EQ(r->handleKind[5], 0);
    EXPECT_EQ(r->handleX[1], 48 - 2 * PickTolerance()) << "the box widened by twice the tolerance";
}

TEST_F(ObjectLocator, FramedPathsAndGroupsTakeTheirSubkind) {
    const POINT points[] = {{500, 2500}, {1500, 3500}, {1500, 2500}};
    ASSERT_NE(AppendNewObject(9, points, 3, nullptr, nullptr, nullptr, 1), -1);
    // 96,112 is the point 1000,3000, the middle of the first slanted segment.
    ASSERT_EQ(Click({96, 112}), 0);
    EXPECT_EQ(Record()->kind, QekFrame);
    EXPECT_EQ(Record()->subkind, 2);
    EXPECT_NE(Record()->firstMoveToLine, nullptr);
    // The path has an inner SS and RS pair for its points, so the end line must be the outer RS,
    // the last of the drawing.
    EXPECT_EQ(Record()->endLine, GetLastLine(Doc()->drawing));
    EXPECT_NE(Record()->boundingBoxLine, nullptr);
}

} // namespace

namespace {

// Repeats the lookup for text, which needs the font and text hooks installed after the common
// setup so that its size can be measured. The tests build a font line from the default font, click
// close to the text's origin as converted by Device, and check that the position has moved out of
// the print statement into the translate.
class TextLocator : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        InstallFontHooks();
        InstallTextHooks();
    }
    static std::string FontLine() {
        char line[300];
        FormatFontSpec(&GetSettings()->defaultFont, line, sizeof line,
                       (std::string(GetQekKeyword(QekFont, 0)) + " ").c_str());
        return line;
    }
};

TEST_F(TextLocator, ABarePrintBecomesAnObjectWithItsPositionInTheTranslate) {
    SetDrawing({";EOH", FontLine(), "PR 1000,3000,\"Hello\""});
    const POINT origin = Device(1000, 3000);
    // The origin is at the lower left of the text, so the click goes slightly right and up to land
    // on it.
    ASSERT_EQ(Click({origin.x + 3, origin.y - 3}), 0);
    EXPECT_EQ(Record()->kind, QekPrint);
    EXPECT_STREQ(Record()->text, "Hello");
    EXPECT_GT(Record()->textAscent, 0.0f);
    // The font line stays in front of the object; only the print is wrapped.
    EXPECT_EQ(Lines(), (std::vector<std::string>{";EOH", FontLine(), "SS", "TR 1000,3000", "SC 1,1",
                                                 "PR \"Hello\"", "RS"}));
    EXPECT_EQ(Record()->handleKind[9], 0x14);
    EXPECT_EQ(Record()->handleX[1], origin.x) << "corner 1 above the origin";
    EXPECT_LT(Record()->handleY[1], origin.y);
    EXPECT_GT(Record()->handleX[2], origin.x) << "the text's width to the right";
    EXPECT_EQ(Click({origin.x - 20, origin.y}), -1);
}

TEST_F(TextLocator, APositionedPrintInsideAnObjectMovesItsPositionIntoTheTranslate) {
    SetDrawing({";EOH", "SS", "TR 1000,3000", "SC 2,2", FontLine(), "PR 100,50,\"Hi\"", "RS"});
    // The position inside the object is scaled before it is added: 1000 + 2 x 100 = 1200 and 3000
    // + 2 x 50 = 3100. Without the factor the text would jump when its position is moved.
    const POINT origin = Device(1200, 3100);
    ASSERT_EQ(Click({origin.x + 2, origin.y - 2}), 0);
    EXPECT_EQ(Record()->kind, QekPrint);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[2], "TR 1200,3100");
    EXPECT_EQ(lines[5], "PR \"Hi\"");
}

} // namespace
