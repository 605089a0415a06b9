// Glyph editing: storing with validation and normal form, point editing with each modifier,
// hint anchors, deleting and reversing contours, and scaling, on small fixture glyphs.
#include "font_editor_test_support.h"

#include "editor/pointer_events.h"
#include "fonteditor/em_square_view.h"
#include "fonteditor/glyph_editing.h"

using namespace fonteditor_test;
using Words = std::vector<std::int16_t>;

namespace {

// A glyph is a run of records. The top four bits of a header word give the kind and the low twelve
// the number of x, y pairs that follow, so 0x1001 is a Move with one pair.
constexpr std::int16_t M1 = 0x1001;
constexpr std::int16_t L(int n) {
    return static_cast<std::int16_t>(0x2000 + n);
}
// The count is in points, not in curves: one segment is two handles and an end point, so C(3) is a
// single curve with six words behind it.
constexpr std::int16_t C(int n) {
    return static_cast<std::int16_t>(0x3000 + n);
}

// At zoom 0 a cell is 16 units: the lower-left corner of the cell holding a position.
int Cell(int v) {
    // Positions must not be negative, as the division rounds toward zero: 200 gives 192, but -20
    // would give -16 instead of -32.
    return v / 16 * 16;
}

class GlyphEditing : public FontEditorTest {
protected:
    void SetUp() override {
        FontEditorTest::SetUp();
        // Needs the state that the base set-up creates, so it cannot come earlier. The cell size
        // that Cell assumes depends on it.
        SetZoomParameters(State().view);
    }
    // Puts the words in as character 'A' and loads them for point editing.
    void Edit(const GlyphWords& glyph) {
        State().view.character = 'A';
        enginetest::SetGlyph(Font(), 'A', glyph);
        ASSERT_GT(LoadGlyphToBuffer(State(), State().edit, 'A', true), 0);
        // Set by hand after loading, since no window message drives the editor here. A plain click
        // then moves the state on to dragging.
        State().editState = EditStateEditing;
    }
    // Clicks the cell of a stored point (descent 400, offsets of 'A').
    bool ClickStored(int modifiers, int x, int y) {
        // Stored points are relative to the glyph's box and the baseline, while clicks count from
        // the bottom of the em square. With zero offsets the stored point 496, 704 is therefore
        // clicked at 496, 1104.
        return EditPoints(State(), modifiers, Cell(x + Font()->xOffset['A']),
                          Cell(y + Font()->yOffset['A'] + Font()->descent));
    }
    Words Edited() { return BufferWords(State().edit); }
};

TEST_F(GlyphEditing, StoreShiftsTheBoxToZeroAndMovesTheShiftIntoTheOffsets) {
    GlyphBuffer& b = State().edit;
    PutWords(b, GlyphWords()
                    .Record(GlyphRecordMove, {100, -20})
                    .Record(GlyphRecordLines, {900, 700, 100, -20}));
    // The smallest x is 100 and the smallest y is -20. Both are taken off every point, so 900, 700
    // becomes 800, 720, and adding the offsets gives the old position back.
    ASSERT_EQ(StoreGlyph(State(), b, b.length, 'A'), 0);
    EXPECT_EQ(GlyphOf(Font(), 'A'), (Words{M1, 0, 0, L(2), 800, 720, 0, 0}));
    EXPECT_EQ(Font()->xOffset['A'], 100);
    EXPECT_EQ(Font()->yOffset['A'], -20);
    // The box counts both of its edges: 0 to 800 is 801 units wide, and 0 to 720 is 721 high.
    EXPECT_EQ(Font()->boxWidth['A'], 801);
    EXPECT_EQ(Font()->boxHeight['A'], 721);
}

TEST_F(GlyphEditing, StoreMergesRecordsOfOneKindAndDropsEmptyOnes) {
    GlyphBuffer& b = State().edit;
    PutWords(b, GlyphWords()
                    .Record(GlyphRecordMove, {0, 0})
                    .Raw({0x2000})
                    .Record(GlyphRecordLines, {10, 0, 10, 10})
                    .Record(GlyphRecordLines, {0, 10, 5, 5, 0, 0}));
    const int before = b.length;
    ASSERT_EQ(StoreGlyph(State(), b, b.length, 'A'), 0);
    // Four bytes are two header words: that of the empty Lines record and that of the second Lines
    // record, whose three points join the two before them under L(5).
    EXPECT_EQ(Font()->glyphLength['A'], before - 4);
    EXPECT_EQ(GlyphOf(Font(), 'A'), (Words{M1, 0, 0, L(5), 10, 0, 10, 10, 0, 10, 5, 5, 0, 0}));
    // The working buffer is brought to the same normal form as the font, so its length must shrink
    // as well.
    EXPECT_EQ(b.length, before - 4);
}

TEST_F(GlyphEditing, StoreRefusesDamagedRecordsAndKeepsTheOldGlyph) {
    enginetest::SetGlyph(Font(), 'A', GlyphWords().Record(GlyphRecordMove, {1, 2}));
    const Words old = GlyphOf(Font(), 'A');
    struct Case {
        GlyphWords glyph;
        int length; // 0: the words' own
        const char* text;
    };
    // The first header promises five pairs, which takes 22 bytes, but only 14 are there. The
    // second record is sound in itself and is cut by the length passed in: a Move needs 6 bytes
    // and gets 5. The last two have a kind that is no glyph record, 0 and 8.
    const Case cases[] = {
        // A Lines record of five pairs with six words behind it.
        {GlyphWords().Raw({0x2005, 1, 1, 2, 2, 3, 3}), 0, "vtype = 2000  lim = 5  len = 14"},
        {GlyphWords().Raw({0x1001, 1, 1}), 5, "vtype = 1000  lim = 1  len = 5"},
        {GlyphWords().Raw({0x0001, 1, 1}), 0, "vtype =    0"},
        {GlyphWords().Raw({static_cast<int>(0x8001), 1, 1}), 0, "vtype = 8000"},
    };
    for (const Case& test : cases) {
        // Drops the message boxes recorded for the previous case; otherwise the count of one below
        // would hold only the first time round. The answer has to be queued after it and before
        // the store that asks.
        platform::testing::ResetLoopDriver();
        platform::testing::QueueMessageBoxAnswer(IDOK);
        GlyphBuffer& b = State().edit;
        PutWords(b, test.glyph);
        const int length = test.length ? test.length : b.length;
        EXPECT_EQ(StoreGlyph(State(), b, length, 'A'), kStoreInvalid) << test.text;
        EXPECT_EQ(GlyphOf(Font(), 'A'), old) << test.text;
        ASSERT_EQ(platform::testing::MessageBoxes().size(), 1u) << test.text;
        EXPECT_NE(platform::testing::MessageBoxes()[0].text.find(test.text), std::string::npos)
            << platform::testing::MessageBoxes()[0].text;
        EXPECT_NE(platform::testing::MessageBoxes()[0].text.find("[12]"), std::string::npos);
    }
}

TEST_F(GlyphEditing, StoringNoDataOrOnlyAnAnchorRemovesTheGlyphAndKeepsTheAdvance) {
    for (const GlyphWords& glyph : {GlyphWords(), GlyphWords().Record(GlyphRecordHint, {5, 5})}) {
        // Each pass starts from a real glyph with non-zero metrics, because the pass before has
        // removed them. Without that the second pass would prove nothing.
        enginetest::SetGlyph(Font(), 'A', GlyphWords().Record(GlyphRecordMove, {1, 2}));
        enginetest::SetMetrics(Font(), 'A', 3, 4, 5, 6, 700);
        GlyphBuffer& b = State().edit;
        PutWords(b, glyph);
        EXPECT_EQ(StoreGlyph(State(), b, b.length, 'A'), 0);
        EXPECT_EQ(Font()->glyph['A'], nullptr);
        EXPECT_EQ(Font()->glyphLength['A'], 0);
        // The OR of the four values is zero only if each of them is zero, negative ones included.
        EXPECT_EQ(Font()->xOffset['A'] | Font()->yOffset['A'] | Font()->boxWidth['A'] |
                      Font()->boxHeight['A'],
                  0);
        EXPECT_EQ(Font()->advance['A'], 700);
    }
}

TEST_F(GlyphEditing, StoreNeedsAFontThatKeepsItsGlyphsApart) {
    Font()->flags &= ~LoadedFontSeparateGlyphs;
    GlyphBuffer& b = State().edit;
    PutWords(b, GlyphWords().Record(GlyphRecordMove, {1, 2}));
    EXPECT_EQ(StoreGlyph(State(), b, b.length, 'A'), kStoreNoFont);
    // The flag is put back before TearDown hands the font to FreeLoadedFont.
    Font()->flags |= LoadedFontSeparateGlyphs;
}

// Three lines that end on the start point, so a closed triangle in spite of the name. Its
// coordinates are multiples of 16, so Cell leaves them unchanged, and its box starts at 0, 0, so
// storing does not shift it.
const GlyphWords kSquare =
    GlyphWords().Record(GlyphRecordMove, {0, 0}).Record(GlyphRecordLines, {0, 704, 496, 704, 0, 0});

TEST_F(GlyphEditing, APlainClickSelectsThePointAndADragMovesIt) {
    Edit(kSquare);
    ASSERT_TRUE(ClickStored(0, 496, 704));
    EXPECT_EQ(State().editState, EditStateDragging);
    // Slot 4 of the neighbourhood is the clicked point, slot 1 the end point before it and slot 7
    // the one after. They hold editor coordinates, which is why the descent of 400 is added to y.
    EXPECT_EQ(State().neighbourhood.selected, 4);
    EXPECT_EQ(State().neighbourhood.x[1], 0);
    EXPECT_EQ(State().neighbourhood.y[1], 704 + 400);
    EXPECT_EQ(State().neighbourhood.x[7], 0);
    // The target is in editor coordinates too: 1200 less the descent of 400 is stored as 800. The
    // points on either side stay where they are.
    MovePoint(State(), 800, 1200);
    EXPECT_EQ(Edited(), (Words{M1, 0, 0, L(3), 0, 704, 800, 800, 0, 0}));
    EXPECT_EQ(State().view.modified, 1);
    // The font keeps its glyph until the edit is stored.
    EXPECT_EQ(GlyphOf(Font(), 'A'), kSquare.Words());
}

TEST_F(GlyphEditing, AClickOnNothingBeepsAndSelectsNothing) {
    Edit(kSquare);
    // The glyph reaches only to 496, 1104 in editor coordinates, so no point lies in this cell.
    // The state must stay at editing, or a following mouse move would drag something.
    EXPECT_FALSE(EditPoints(State(), 0, 1600, 1600));
    EXPECT_EQ(State().editState, EditStateEditing);
}

TEST_F(GlyphEditing, AltOnEmptySpaceStartsAContourOfTwoPoints) {
    Edit(kSquare);
    const int before = State().edit.length;
    ASSERT_TRUE(EditPoints(State(), kModifierAlt, 1600, 1600));
    // Twelve bytes are six words: a Move and a Lines record, each a header and one pair. Both
    // points start at the click, 1600 - 400 = 1200 in stored y.
    EXPECT_EQ(State().edit.length, before + 12);
    const Words w = Edited();
    EXPECT_EQ(Words(w.end() - 6, w.end()), (Words{M1, 1600, 1200, L(1), 1600, 1200}));
    EXPECT_EQ(State().neighbourhood.selected, 4);
    EXPECT_EQ(State().neighbourhood.kindIn, GlyphRecordLines);
    // The end of the new line is the selected point, so the first drag stretches the line out of
    // its start: x goes to 1696 and y stays at 1200.
    MovePoint(State(), 1696, 1600);
    EXPECT_EQ(Edited().back(), 1200);
    EXPECT_EQ(Edited()[Edited().size() - 2], 1696);
}

TEST_F(GlyphEditing, AltOnALinePointInsertsACopyBehindIt) {
    Edit(kSquare);
    ASSERT_TRUE(ClickStored(kModifierAlt, 0, 704));
    EXPECT_EQ(Edited(), (Words{M1, 0, 0, L(4), 0, 704, 0, 704, 496, 704, 0, 0}));
    // Word 6 is the x of the copy: the Move takes words 0 to 2, the Lines header word 3 and the
    // original point words 4 and 5. A drag therefore moves the copy and leaves the original in
    // place.
    EXPECT_EQ(State().neighbourhood.word[4], 6);
}

TEST_F(GlyphEditing, ShiftOnALineEndTurnsTheSegmentIntoACurve) {
    Edit(kSquare);
    // The Lines record is split in three around the clicked end. The new curve has its first
    // handle on the start of the segment and its second on the end, so its shape is still the
    // straight line.
    ASSERT_TRUE(ClickStored(kModifierShift, 496, 704));
    EXPECT_EQ(Edited(),
              (Words{M1, 0, 0, L(1), 0, 704, C(3), 0, 704, 496, 704, 496, 704, L(1), 0, 0}));
    // The second handle is selected: dragging pulls it out of the end point.
    EXPECT_EQ(State().neighbourhood.selected, 3);
    // Words 9 and 10 are the second handle, behind the curve header at word 6 and the first handle
    // at words 7 and 8. The y of 1200 is stored as 800.
    MovePoint(State(), 400, 1200);
    EXPECT_EQ(Edited()[9], 400);
    EXPECT_EQ(Edited()[10], 800);
}

TEST_F(GlyphEditing, ShiftOnTheFirstLinePointJoinsACurveBeforeIt) {
    Edit(GlyphWords()
             .Record(GlyphRecordMove, {0, 0})
             .Record(GlyphRecordCurves, {0, 100, 100, 200, 200, 200})
             .Record(GlyphRecordLines, {400, 0, 0, 0}));
    // The segment starts at the curve end 200, 200. Its two handles and its end are added to the
    // Curves record in front, which grows from three points to six, and the Lines record keeps
    // just its last point. No second Curves header appears.
    ASSERT_TRUE(ClickStored(kModifierShift, 400, 0));
    EXPECT_EQ(Edited(), (Words{M1, 0, 0, C(6), 0, 100, 100, 200, 200, 200, 200, 200, 400, 0, 400, 0,
                               L(1), 0, 0}));
}

TEST_F(GlyphEditing, CtrlRemovesPointsAndContoursThatAreLeftWithNothing) {
    Edit(GlyphWords()
             .Record(GlyphRecordMove, {0, 0})
             .Record(GlyphRecordLines, {0, 704, 496, 704, 0, 0})
             .Record(GlyphRecordMove, {800, 800})
             .Record(GlyphRecordLines, {1200, 800}));
    ASSERT_TRUE(ClickStored(kModifierCtrl, 0, 704));
    EXPECT_EQ(Edited(), (Words{M1, 0, 0, L(2), 496, 704, 0, 0, M1, 800, 800, L(1), 1200, 800}));
    // After a removal no point is selected, so moving the mouse with the button still down has
    // nothing to drag.
    EXPECT_EQ(State().neighbourhood.selected, 0);
    State().editState = EditStateEditing; // the release
    // The second contour has a single line. Without its end point only the Move would be left, so
    // the Move goes too.
    ASSERT_TRUE(ClickStored(kModifierCtrl, 1200, 800));
    EXPECT_EQ(Edited(), (Words{M1, 0, 0, L(2), 496, 704, 0, 0}));
    // The Move of a contour of more than one segment stays.
    State().editState = EditStateEditing;
    // Removing this Move would leave two lines without a start, so the click is refused and the
    // words stay as they are.
    EXPECT_FALSE(ClickStored(kModifierCtrl, 0, 0));
    EXPECT_EQ(Edited(), (Words{M1, 0, 0, L(2), 496, 704, 0, 0}));
}

TEST_F(GlyphEditing, CtrlOnACurveEndRemovesItsTriple) {
    Edit(GlyphWords()
             .Record(GlyphRecordMove, {0, 0})
             .Record(GlyphRecordCurves, {0, 96, 96, 192, 192, 192, 304, 192, 400, 96, 400, 0})
             .Record(GlyphRecordLines, {0, 0}));
    // The end point goes together with the two handles in front of it, which keeps the point count
    // a multiple of three: C(6) becomes C(3). The following curve keeps its own handles and now
    // starts at 0, 0.
    ASSERT_TRUE(ClickStored(kModifierCtrl, 192, 192));
    EXPECT_EQ(Edited(), (Words{M1, 0, 0, C(3), 304, 192, 400, 96, 400, 0, L(1), 0, 0}));
}

TEST_F(GlyphEditing, TheAnchorCannotBeEdited) {
    Edit(GlyphWords().Record(GlyphRecordHint, {200, 304}).Record(GlyphRecordMove, {0, 0}));
    // The anchor at 200, 304 lies in the clicked cell and no other point does, so the refusal
    // comes from the kind of the record.
    EXPECT_FALSE(EditPoints(State(), 0, Cell(200), Cell(304 + 400)));
    EXPECT_EQ(State().editState, EditStateEditing);
}

TEST_F(GlyphEditing, AutoHintAnchorsTheBoxMiddleAndDeleteRestoresThePoints) {
    Font()->capHeight = 1500;
    enginetest::SetGlyph(
        Font(), 'A',
        GlyphWords().Record(GlyphRecordMove, {0, 0}).Record(GlyphRecordLines, {800, 720, 0, 0}));
    enginetest::SetMetrics(Font(), 'A', 100, -20, 801, 721, 1000);
    State().view.character = 'A';
    SetHint(State(), 520, 0, 0);
    // The x of the anchor is the middle of the box, 100 + 800 / 2 = 500. The y of 550 agrees with
    // half the height of the capitals above the baseline, (1500 - 400) / 2. The points become
    // distances from the anchor: 100 - 500 = -400 and -20 - 550 = -570.
    EXPECT_EQ(GlyphOf(Font(), 'A'),
              (Words{0x4001, 500, 550, M1, -400, -570, L(2), 400, 150, -400, -570}));
    // With an anchor in front the position is carried by the anchor itself, so the offsets must be
    // zero or the glyph would be shifted twice.
    EXPECT_EQ(Font()->xOffset['A'], 0);
    EXPECT_EQ(Font()->yOffset['A'], 0);
    // Adding the anchor back gives 100, -20 and 900, 700. The normal form then moves the corner of
    // the box into the offsets, so the glyph and its offsets end as they began.
    DeleteHint(State(), State().edit, 'A', 522);
    EXPECT_EQ(GlyphOf(Font(), 'A'), (Words{M1, 0, 0, L(2), 800, 720, 0, 0}));
    EXPECT_EQ(Font()->xOffset['A'], 100);
    EXPECT_EQ(Font()->yOffset['A'], -20);
    EXPECT_EQ(State().view.modified, 1);
}

TEST_F(GlyphEditing, HintAllAndDeleteAllForgetTheUndoSnapshot) {
    enginetest::SetGlyph(Font(), 'A', kSquare);
    enginetest::SetGlyph(Font(), 'B', kSquare);
    // Any length but zero will do: it marks the snapshot as filled, so that the zero afterwards
    // shows it was dropped.
    State().undo.glyph.length = 10;
    SetHint(State(), 519, 0, 0);
    EXPECT_EQ(State().undo.glyph.length, 0);
    // A hint record with one pair now stands in front of 'B', although the test never selected
    // that character.
    EXPECT_EQ(GlyphOf(Font(), 'B')[0], 0x4001);
    State().undo.glyph.length = 10;
    DeleteHint(State(), State().edit, 0, 523);
    EXPECT_EQ(State().undo.glyph.length, 0);
    EXPECT_EQ(GlyphOf(Font(), 'A'), kSquare.Words());
    EXPECT_EQ(GlyphOf(Font(), 'B'), kSquare.Words());
}

TEST_F(GlyphEditing, ReverseTurnsTheContourRoundSegmentBySegment) {
    // Move P1, Lines P2 P3, Curves c1 c2 P4; a second contour behind it stays.
    State().view.character = 'A';
    enginetest::SetGlyph(Font(), 'A',
                         GlyphWords()
                             .Record(GlyphRecordMove, {0, 0})
                             .Record(GlyphRecordLines, {0, 704, 496, 704})
                             .Record(GlyphRecordCurves, {496, 400, 304, 96, 208, 0})
                             .Record(GlyphRecordMove, {800, 800})
                             .Record(GlyphRecordLines, {1200, 800}));
    // The click on P2 picks the contour. The result starts at the old end P4 and runs back to P1,
    // with the two handles of the curve swapped: 304, 96 now comes before 496, 400.
    ASSERT_TRUE(ReverseSubPath(State(), Cell(0), Cell(704 + 400)));
    EXPECT_EQ(GlyphOf(Font(), 'A'), (Words{M1, 208, 0, C(3), 304, 96,  496, 400,  496,  704, L(2),
                                           0,  704, 0, 0,    M1,  800, 800, L(1), 1200, 800}));
    EXPECT_EQ(State().view.modified, 1);
}

TEST_F(GlyphEditing, DeleteSubPathRemovesTheClickedContourOnly) {
    State().view.character = 'A';
    enginetest::SetGlyph(Font(), 'A',
                         GlyphWords()
                             .Record(GlyphRecordMove, {0, 0})
                             .Record(GlyphRecordLines, {0, 704, 496, 704, 0, 0})
                             .Record(GlyphRecordMove, {800, 800})
                             .Record(GlyphRecordLines, {1200, 800}));
    ASSERT_TRUE(DeleteSubPath(State(), Cell(0), Cell(704 + 400)));
    // The remaining contour is stored in normal form again: 800, 800 moves into the offsets, so
    // its points become 0, 0 and 400, 0.
    EXPECT_EQ(GlyphOf(Font(), 'A'), (Words{M1, 0, 0, L(1), 400, 0}));
    EXPECT_EQ(Font()->xOffset['A'], 800);
    EXPECT_EQ(Font()->yOffset['A'], 800);
    EXPECT_FALSE(DeleteSubPath(State(), 1600, 0));
}

TEST_F(GlyphEditing, ScaleHalvesEverythingButTheUnitsPerEm) {
    Font()->cellHeight = 2000;
    Font()->capHeight = 1400;
    enginetest::SetGlyph(Font(), 'A', kSquare);
    enginetest::SetMetrics(Font(), 'A', 100, -21, 497, 705, 1000);
    // The argument is the new size in the units of the em: 1024 of 2048 is a factor of one half.
    // Halves round upwards, so a box width of 497 gives 248.5 and then 249.
    ASSERT_TRUE(ScaleFont(State(), 1024));
    EXPECT_EQ(Font()->unitsPerEm, 2048);
    EXPECT_EQ(Font()->cellHeight, 1000);
    EXPECT_EQ(Font()->capHeight, 700);
    EXPECT_EQ(Font()->descent, 200);
    EXPECT_EQ(Font()->advance['A'], 500);
    EXPECT_EQ(Font()->xOffset['A'], 50);
    EXPECT_EQ(Font()->yOffset['A'], -10); // -10.5 rounds up
    EXPECT_EQ(Font()->boxWidth['A'], 249);
    EXPECT_EQ(GlyphOf(Font(), 'A'), (Words{M1, 0, 0, L(3), 0, 352, 248, 352, 0, 0}));
}

TEST_F(GlyphEditing, ScaleTakesTheAnswerWithinItsLimitsAndNeedsAnEm) {
    Font()->advance['A'] = 1000;
    ASSERT_TRUE(ScaleFont(State(), 5)); // as 16
    // 1000 * 16 / 2048 is 7.8, rounded to 8. An unlimited 5 would have given 2.
    EXPECT_EQ(Font()->advance['A'], 8);
    Font()->advance['A'] = 1000;
    ASSERT_TRUE(ScaleFont(State(), 5000)); // as 2048
    EXPECT_EQ(Font()->advance['A'], 1000);
    // The units per em are the divisor of the scale, so zero must be refused before any metric
    // changes.
    Font()->unitsPerEm = 0;
    EXPECT_FALSE(ScaleFont(State(), 1024));
    EXPECT_EQ(Font()->advance['A'], 1000);
}

} // namespace
