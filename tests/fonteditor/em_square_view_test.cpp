// The em-square view: pixel and font-unit mapping at the zoom levels, zoom steps and scroll
// ranges, rulers and the drawn glyph read back as pixels, and the point information.
#include "font_editor_test_support.h"

#include "fonteditor/em_square_view.h"
#include "fonteditor/glyph_editing.h"

#include <cstring>
#include <string>

using namespace fonteditor_test;

namespace {

// Checks the pane's geometry first as arithmetic on an EditorView, then as pixels read back from a
// bitmap or from the fixture's pane. SetZoomParameters comes before the mapping and drawing calls,
// because it turns the zoom level into the span, cell size and cell count they work with. The
// expected numbers follow from one layout: a square of 384 pixels with its origin at the bottom
// left, divided into cells that each stand for a whole number of font units. Glyph points are
// drawn raised by the font's descent, so a glyph Y of 0 appears at editor Y 400.
class EmSquareView : public FontEditorTest {};

TEST(EmSquareMapping, PanePixelsAndFontUnitsAtTheZoomLevels) {
    struct Case {
        int zoom, xScroll, yScroll, px, py, X, Y;
    };
    // Units per cell are span / cells: 16 at zoom 0, 8 at zoom 1, 1 from zoom 4 on. A pixel is
    // rounded down to its cell, and Y counts up from row 383. At zoom 1, pixel (3, 380) is one
    // cell in and one up, so both coordinates are 512 + 8 = 520. At zoom 7 a cell is 24 pixels, so
    // (24, 359) gives 101 and 201. The point (-40, 900) lies outside the pane and is held at the
    // edge cell.
    const Case cases[] = {
        {0, 0, 0, 0, 383, 0, 0},          {0, 0, 0, 5, 383, 16, 0},
        {0, 0, 0, 383, 0, 2032, 2032},    {0, 0, 0, -40, 900, 0, 0},
        {1, 512, 512, 3, 380, 520, 520},  {4, 0, 0, 5, 377, 1, 2},
        {7, 100, 200, 24, 359, 101, 201},
    };
    for (const Case& c : cases) {
        EditorView v;
        v.zoom = static_cast<std::int16_t>(c.zoom);
        v.xScroll = static_cast<std::int16_t>(c.xScroll);
        v.yScroll = static_cast<std::int16_t>(c.yScroll);
        SetZoomParameters(v);
        int X = -1, Y = -1;
        WindowToFont(v, c.px, c.py, &X, &Y);
        EXPECT_EQ(X, c.X) << c.zoom << " " << c.px;
        EXPECT_EQ(Y, c.Y) << c.zoom << " " << c.py;
    }
    EditorView v;
    SetZoomParameters(v);
    // The way back gives a whole cell, with inclusive edges: X 16 is cell 1, pixels 3 to 5, and Y
    // 0 is the bottom cell, rows 381 to 383.
    const PaneCell cell = FontToWindow(v, 16, 0);
    EXPECT_EQ(cell.left, 3);
    EXPECT_EQ(cell.right, 5);
    EXPECT_EQ(cell.top, 381);
    EXPECT_EQ(cell.bottom, 383);
    EXPECT_EQ(cell.centreX, 4);
    EXPECT_EQ(cell.centreY, 382);
    // Far outside the view the pixels stay within the drawing limits.
    EXPECT_EQ(FontToWindow(v, 30000 * 16, 0).left, 16383);
}

TEST(EmSquareMapping, ZoomLevelsTheirParametersAndSteps) {
    EditorView v;
    SetZoomParameters(v);
    // Columns are span, cellPixels, cells and labelStep. The span halves at each level; up to zoom
    // 4 the units per cell shrink, and after that one unit stays one cell and the cells grow
    // instead. labelStep is in font units and comes to 16 cells at every level, such as 16 * 16 =
    // 256 at zoom 0.
    const int expected[8][4] = {{2048, 3, 128, 256}, {1024, 3, 128, 128}, {512, 3, 128, 64},
                                {256, 3, 128, 32},   {128, 3, 128, 16},   {64, 6, 64, 16},
                                {32, 12, 32, 16},    {16, 24, 16, 16}};
    EXPECT_FALSE(StepZoom(v, false));
    for (int zoom = 0; zoom < 8; ++zoom) {
        EXPECT_EQ(v.zoom, zoom);
        EXPECT_EQ(v.span, expected[zoom][0]);
        EXPECT_EQ(v.cellPixels, expected[zoom][1]);
        EXPECT_EQ(v.cells, expected[zoom][2]);
        EXPECT_EQ(v.labelStep, expected[zoom][3]);
        // Whatever the level, the cells must fill the pane exactly, or the last column and row
        // would not line up with the mapping.
        EXPECT_EQ(v.cellPixels * v.cells, 384);
        if (zoom == 0) {
            // Zooming keeps the middle of the view: from 2048 to 1024 units the scroll becomes
            // (2048 - 1024) / 2 = 512. The vertical bar runs downwards while Y runs upwards, so
            // its position is the maximum less yScroll. Stepping out again must bring both scrolls
            // back to 0, and leaves the loop at the level it expects.
            ASSERT_TRUE(StepZoom(v, true));
            EXPECT_EQ(v.xScroll, 512);
            EXPECT_EQ(v.yScroll, 512);
            EXPECT_EQ(v.hScrollMax, 1024);
            EXPECT_EQ(v.vScrollPos, 1024 - 512);
            ASSERT_TRUE(StepZoom(v, false));
            EXPECT_EQ(v.xScroll, 0);
            EXPECT_EQ(v.yScroll, 0);
        }
        StepZoom(v, true);
    }
    // The last pass of the loop already tried to go beyond zoom 7; a refused step must leave the
    // level as it was.
    EXPECT_FALSE(StepZoom(v, true));
    EXPECT_EQ(v.zoom, 7);
}

// Dark pixels of a ruler in a column or row range.
int DarkPixels(HDC dc, int left, int top, int right, int bottom) {
    // Right and bottom are exclusive, and only pure black counts, so the grey ruler background
    // adds nothing.
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (GetPixel(dc, x, y) == RGB(0, 0, 0)) ++n;
    return n;
}

TEST_F(EmSquareView, HorizontalRulerTicksEveryCellAndLabelsEverySixteenth) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with the new memory context: that one still holds a
    // monochrome bitmap, and a bitmap made from it could not keep the grey that the test looks
    // for.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 419, 24);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EditorView v;
    SetZoomParameters(v);
    DrawHorizontalRuler(v, dc, 419, 24);
    // Cell 0 starts at column 17, so cell n has its tick at 17 + 3 * n: column 20 is cell 1, 29 is
    // cell 4 and 41 is cell 8.
    EXPECT_EQ(GetPixel(dc, 30, 5), RGB(0xC0, 0xC0, 0xC0));
    // Ticks: 2 pixels each cell, 3 more every 4 cells, 3 more every 8.
    EXPECT_EQ(GetPixel(dc, 20, 22), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 21, 22), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(GetPixel(dc, 29, 19), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 29, 17), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(GetPixel(dc, 41, 16), RGB(0, 0, 0));
    // Labels above the ticks of cells 0, 16, ... (0, 256, ...), none in between.
    EXPECT_GT(DarkPixels(dc, 9, 0, 30, 14), 0);
    EXPECT_GT(DarkPixels(dc, 17 + 48 - 8, 0, 17 + 48 + 20, 14), 0);
    EXPECT_EQ(DarkPixels(dc, 40, 0, 17 + 48 - 9, 14), 0);
    // At zoom 7 a cell is 24 pixels: a tick at 17 + 24, the next label only at cell 16.
    for (int i = 0; i < 7; ++i) StepZoom(v, true);
    DrawHorizontalRuler(v, dc, 419, 24);
    EXPECT_EQ(GetPixel(dc, 41, 22), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 44, 22), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(DarkPixels(dc, 60, 0, 380, 14), 0); // "1016" at cell 0
    EXPECT_GT(DarkPixels(dc, 17 + 384 - 8, 0, 419, 14), 0);
    // The bitmap has to leave the context before it is deleted, since GDI does not delete a bitmap
    // that is still selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(EmSquareView, VerticalRulerTicksGoUpFromItsFoot) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 403);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EditorView v;
    SetZoomParameters(v);
    DrawVerticalRuler(v, dc, 40, 403);
    // Cell 0 is at row 393 and each further cell is 3 rows higher, so cell 1 is at 390 with grey
    // between them. Cell 0 has the long tick, which is why column 33 is black as well.
    EXPECT_EQ(GetPixel(dc, 38, 393), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 38, 390), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 38, 391), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(GetPixel(dc, 33, 393), RGB(0, 0, 0));
    EXPECT_GT(DarkPixels(dc, 0, 385, 30, 400), 0);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(EmSquareView, GlyphGuidesControlLinesAndMarkersAreDrawn) {
    Font()->capHeight = 1504;
    Font()->advance['A'] = 1600;
    State().view.character = 'A';
    SetZoomParameters(State().view);
    const GlyphWords glyph = GlyphWords()
                                 .Record(GlyphRecordMove, {0, 0})
                                 .Record(GlyphRecordLines, {800, 0})
                                 .Record(GlyphRecordCurves, {800, 800, 0, 800, 0, 0});
    DrawGlyph(State(), pane_, glyph.Words().data(), static_cast<int>(glyph.Words().size() * 2),
              false);
    const COLORREF white = RGB(255, 255, 255), grey = RGB(0xC0, 0xC0, 0xC0);
    const COLORREF black = RGB(0, 0, 0), blue = RGB(0, 0, 255);
    // A spot right of the outline and left of the advance line, which must stay background.
    EXPECT_EQ(Pixel(200, 10), white);
    // The baseline (descent 400) at pixel row 383 - 3 * 400 / 16 = 308, dotted.
    int guide = 0;
    // Columns 300 to 339 lie beyond the glyph, whose right edge is near column 150. The count has
    // to be above 5 to show a line and below 40 to show gaps in it.
    for (int x = 300; x < 340; ++x) guide += Pixel(x, 308) == grey;
    EXPECT_GT(guide, 5);
    EXPECT_LT(guide, 40);
    // The advance at column 3 * 1600 / 16 = 300.
    int advance = 0;
    for (int y = 0; y < 300; ++y) advance += Pixel(300, y) == grey;
    EXPECT_GT(advance, 20);
    // The straight segment between the cells of (0, 400) and (800, 400), black.
    EXPECT_EQ(Pixel(75, 307), black);
    // The cell outline of the first control point (800, 1200): 150..152 across, 156..158 up.
    EXPECT_EQ(Pixel(150, 156), black);
    // The control line from (800, 400) up to it is blue.
    EXPECT_EQ(Pixel(151, 230), blue);
}

TEST_F(EmSquareView, TheRubberBandVanishesWhenDrawnAgain) {
    State().view.character = 'A';
    SetZoomParameters(State().view);
    enginetest::SetGlyph(Font(), 'A',
                         GlyphWords()
                             .Record(GlyphRecordMove, {0, 0})
                             .Record(GlyphRecordLines, {800, 0})
                             .Record(GlyphRecordCurves, {800, 800, 0, 800, 0, 0}));
    ASSERT_GT(LoadGlyphToBuffer(State(), State().edit, 'A', false), 0);
    State().editState = EditStateEditing;
    // The Y passed is in editor units, the point's 0 plus the descent of 400.
    ASSERT_TRUE(EditPoints(State(), 0, 800, 400)); // the line point (800, 0)
    DrawGlyph(State(), pane_, State().edit.words, State().edit.length, false);
    // The compared area, columns 0 to 199 and rows 150 to 319, covers the whole outline, so traces
    // left anywhere along the band would show.
    std::vector<COLORREF> before;
    for (int y = 150; y < 320; ++y)
        for (int x = 0; x < 200; ++x) before.push_back(Pixel(x, y));
    DrawRubberBand(State(), pane_);
    std::vector<COLORREF> shown;
    for (int y = 150; y < 320; ++y)
        for (int x = 0; x < 200; ++x) shown.push_back(Pixel(x, y));
    // Without this check, a band that draws nothing would pass the final comparison too.
    EXPECT_NE(shown, before);
    DrawRubberBand(State(), pane_);
    std::vector<COLORREF> after;
    for (int y = 150; y < 320; ++y)
        for (int x = 0; x < 200; ++x) after.push_back(Pixel(x, y));
    EXPECT_EQ(after, before);
}

TEST_F(EmSquareView, TheAnchorIsARedCircleFoundWhereItIsDrawn) {
    State().view.character = 'A';
    SetZoomParameters(State().view);
    const GlyphWords glyph =
        GlyphWords().Record(GlyphRecordHint, {800, 400}).Record(GlyphRecordMove, {0, 0});
    const int length = static_cast<int>(glyph.Words().size() * 2);
    DrawGlyph(State(), pane_, glyph.Words().data(), length, false);
    // The anchor's cell: X 800, Y 400 + descent 400: pixels 150.., 233..
    const PaneCell cell = FontToWindow(State().view, 800, 800);
    int red = 0;
    for (int y = cell.centreY - 6; y <= cell.centreY + 6; ++y)
        for (int x = cell.centreX - 6; x <= cell.centreX + 6; ++x)
            red += Pixel(x, y) == RGB(255, 0, 0);
    EXPECT_GT(red, 10);
    const char* kinds[4] = {"Move", "Line", "End", "Control"};
    PointInfoTexts info{};
    // The lookup takes pane pixels, as a click would give them. Fields 3 and 4 then hold the
    // glyph's own coordinates, with the descent taken off again: 800 - 400 = 400.
    EXPECT_EQ(ComputePointInfo(State(), glyph.Words().data(), length, cell.left, cell.bottom, kinds,
                               &info),
              0);
    EXPECT_STREQ(info.text[0], "");
    EXPECT_STREQ(info.text[3], "800");
    EXPECT_STREQ(info.text[4], "400");
}

TEST_F(EmSquareView, PointInformationTellsKindPositionDistancesAndAngles) {
    State().view.character = 'A';
    Font()->xOffset['A'] = 16;
    SetZoomParameters(State().view);
    // A segment to the right, then a curve whose first handle points straight up.
    const GlyphWords glyph = GlyphWords()
                                 .Record(GlyphRecordMove, {0, 0})
                                 .Record(GlyphRecordLines, {800, 0})
                                 .Record(GlyphRecordCurves, {800, 480, 320, 800, 0, 800});
    const int length = static_cast<int>(glyph.Words().size() * 2);
    const char* kinds[4] = {"Move", "Line", "End", "Control"};
    auto info = [&](int X, int Y) {
        // Going through FontToWindow lets the cases below be written in editor units, while the
        // lookup still gets pixels.
        const PaneCell cell = FontToWindow(State().view, X, Y);
        PointInfoTexts texts{};
        ComputePointInfo(State(), glyph.Words().data(), length, cell.left, cell.bottom, kinds,
                         &texts);
        return std::vector<std::string>(texts.text, texts.text + kPointInfoFields);
    };
    using T = std::vector<std::string>;
    // The line point: in from the left (0), out straight up (90).
    EXPECT_EQ(info(816, 400), (T{"Line", "816", "400", "800", "0", "", "", "0", "90", "90"}));
    // The first handle: 480 above its segment's start, at 90 degrees.
    EXPECT_EQ(info(816, 880), (T{"Control", "816", "880", "800", "480", "0", "480", "", "90", ""}));
    // The second handle: 320 right of the end point, the end to the left of it (180).
    EXPECT_EQ(info(336, 1200),
              (T{"Control", "336", "1200", "320", "800", "320", "0", "180", "", ""}));
    EXPECT_EQ(info(16, 1200)[0], "End");
    // Nothing there: only the clicked position.
    EXPECT_EQ(info(1600, 1600), (T{"", "1600", "1600", "", "", "", "", "", "", ""}));
}

} // namespace
