// Text on a memory device context: QOF glyphs placed, turned, mirrored and slanted as the
// metrics say, their outlines flattened, TrueType runs placed by their cell, text along a path,
// and glyphs handed over as curve objects.
#include "engine/text_drawing.h"

#include "engine/app_settings.h"
#include "engine/cmyk_color.h"
#include "engine/editor_hooks.h"
#include "engine/font_cache.h"
#include "engine/font_metrics.h"
#include "engine/glyph_outline.h"
#include "engine/graphics_kernel.h"
#include "engine/loaded_font.h"
#include "engine/text_on_curve.h"
#include "platform/testing/headless_session.h"
#include "qof_test_fonts.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using enginetest::InkBox;
using enginetest::TextSurface;

// 75 points at 96 dpi: 100 pixels per em, so a Blocks font unit is a tenth of a pixel.
constexpr float kTenthSize = 75.0f;

// Each test starts from a fresh font, a white 400 x 300 surface and the fixture fonts. The
// settings, the font cache, the editor hooks and the current path are shared by the whole process,
// so a test that changes one of the first three relies on TearDown to put it back, and a test that
// reads the path must first draw or flatten something itself.
class TextDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        enginetest::UseFixtureFonts();
        font_ = enginetest::MakeBlocksFont();
        font_->spec.size = kTenthSize;
        // Fill and pen get different colours so that a test can tell from a single pixel which of
        // the two painted it.
        font_->spec.fillColor = MakeCmyk(100, 0, 0, 0);
        font_->spec.penColor = MakeCmyk(0, 100, 0, 0);
        // Several tests overwrite this global setting to switch curve adaptation off or on. The
        // old value is kept here and written back in TearDown.
        bezier_ = GetSettings()->defaultAttributes.bezier;
    }
    void TearDown() override {
        // This font was built directly, so it is freed directly. Fonts a test obtains with GetFont
        // go back through ReleaseFont instead, and the cache is emptied afterwards.
        FreeLoadedFont(&font_);
        FreeFontCache();
        GetSettings()->defaultAttributes.bezier = bezier_;
        *GetEditorHooks() = EditorHooks{};
    }
    // Builds a run for tests that call RenderTextRun themselves, to set an angle, a mirror or a
    // path. The scales are taken from the font as it is now, so a new size has to be set before
    // this call.
    TextRun Run(int x, int y) {
        TextRun run{};
        run.x = x;
        run.y = y;
        run.scaleX = GetFontScaleX(surface_.Context(), font_);
        run.scaleY = GetFontScaleY(surface_.Context(), font_);
        run.flatness = 2;
        return run;
    }

    TextSurface surface_{400, 300};
    LoadedFont* font_ = nullptr;
    std::int16_t bezier_ = 0;
};

TEST_F(TextDrawing, QofGlyphSitsOnTheBaselineAtItsOffset) {
    // The pixel numbers below hold at 96 dpi only, so another resolution ends the test here
    // instead of failing every line.
    ASSERT_EQ(surface_.Context()->state.dpi, 96);
    // 'A': a 500 x 700 box 50 units right of the pen: 50 x 70 pixels, 5 right of x.
    const float advance = DrawString(surface_.Context(), font_, 20.0f, 100.0f, "A");
    // The advance is 600 units, wider than the ink. Ink bounds are inclusive: 20 + 5 = 25 up to 25
    // + 50 - 1 = 74. The baseline row 100 itself stays empty, so the box covers rows 30 to 99.
    EXPECT_NEAR(advance, 60.0f, 1e-3f);
    const InkBox ink = surface_.Ink();
    EXPECT_EQ(ink.left, 25);
    EXPECT_EQ(ink.right, 74);
    EXPECT_EQ(ink.top, 30);
    EXPECT_EQ(ink.bottom, 99);
    EXPECT_EQ(ink.count, 50 * 70);
    // The mask drops the top byte of the colour value, leaving the three colour components to
    // compare.
    EXPECT_EQ(surface_.Surface().Pixel(50, 60), CmykToColorRef(font_->spec.fillColor) & 0xFFFFFF);
}

// The space has no outline but still moves the pen: 60 + 30 + 60 = 150. The second 'A' therefore
// starts at 20 + 90.
TEST_F(TextDrawing, PenAdvancesAndGlyphlessCharactersStillMove) {
    const float total = DrawString(surface_.Context(), font_, 20.0f, 100.0f, "A A");
    EXPECT_NEAR(total, 150.0f, 1e-3f);
    // The search starts at x = 80 because the first box ends at 74; otherwise both boxes would be
    // measured as one.
    const InkBox second = enginetest::FindInk(surface_.Surface(), 80, 0);
    EXPECT_EQ(second.left, 20 + 90 + 5);
    EXPECT_EQ(second.right, 20 + 90 + 54);
}

// The hint shifts the outline 100 units, 10 pixels, from the pen at 20. The ink is 40 pixels wide,
// 30 to 69, and its top lies 40 pixels above the baseline.
TEST_F(TextDrawing, HintAnchorMovesTheGlyph) {
    DrawString(surface_.Context(), font_, 20.0f, 100.0f, "C");
    const InkBox ink = surface_.Ink();
    EXPECT_EQ(ink.left, 30); // 100 units of hint
    EXPECT_EQ(ink.right, 69);
    EXPECT_EQ(ink.top, 60);
}

TEST_F(TextDrawing, MirrorRunsTheGlyphsAndThePenLeftwards) {
    TextRun run = Run(300, 100);
    run.mirror = 1;
    RenderTextRun(surface_.Context(), font_, &run, "AA", 1.0f, nullptr);
    // The first box runs left from 300 - 5, the second starts 60 further left.
    const InkBox first = enginetest::FindInk(surface_.Surface(), 240, 0);
    // The right edge is exclusive in the mirrored direction too: 300 - 5 = 295 gives 294 as the
    // last inked column, and 50 columns end at 245. For the second box the pen is at 240, which
    // gives 234 and 185.
    EXPECT_EQ(first.right, 294);
    EXPECT_EQ(first.left, 245);
    // Limiting the search to x = 239 leaves the first box out.
    const InkBox second = enginetest::FindInk(surface_.Surface(), 0, 0, 239);
    EXPECT_EQ(second.right, 234);
    EXPECT_EQ(second.left, 185);
    EXPECT_EQ(surface_.Ink().top, 30);
}

TEST_F(TextDrawing, TurnedRunAdvancesUpwards) {
    TextRun run = Run(200, 250);
    run.angle = 90;
    const float total = RenderTextRun(surface_.Context(), font_, &run, "AA", 1.0f, nullptr);
    // The result is the length along the writing direction, so it stays positive and the same as
    // for a level run, although the pen moves towards smaller y.
    EXPECT_NEAR(total, 120.0f, 1e-3f);
    const InkBox ink = surface_.Ink();
    // Turned a quarter left: 70 wide to the left of the baseline, 50 + 60 + 50 up from y - 5.
    EXPECT_EQ(ink.left, 130);
    EXPECT_EQ(ink.right, 199);
    EXPECT_EQ(ink.bottom, 244);
    EXPECT_EQ(ink.top, 250 - 5 - 60 - 50);
    // The full count of two boxes shows that the turned glyphs neither overlap nor lose pixels.
    EXPECT_EQ(ink.count, 2 * 50 * 70);
}

// With both scales at 1 and the run at the origin, path points are plain font units. Italic adds y
// / 4 to x: (0, 100) becomes 25 and (40, 100) becomes 65. The y axis points up in the font and
// down on the device, so 100 turns into -100.
TEST_F(TextDrawing, ItalicSlantsXByAQuarterOfY) {
    LoadedFont* font = enginetest::MakeEmptyQofFont("Slant", 1000, 0);
    enginetest::SetGlyph(font, 'I',
                         enginetest::GlyphWords()
                             .Record(GlyphRecordMove, {0, 0})
                             .Record(GlyphRecordLines, {0, 100, 40, 100}));
    font->spec.style = FontStyleFilled | FontStyleItalic;
    TextRun run{};
    run.code = 'I';
    run.scaleX = run.scaleY = 1.0f;
    RenderGlyph(surface_.Context(), font, &run);
    // RenderGlyph leaves its flattened outline in the shared path. The count is asserted because
    // the next lines index into it.
    ASSERT_EQ(GetPathPointCount(), 3);
    EXPECT_EQ(GetPathPoints()[1].x, 25);
    EXPECT_EQ(GetPathPoints()[1].y, -100);
    EXPECT_EQ(GetPathPoints()[2].x, 65);
    FreeLoadedFont(&font);
}

// One pixel in the middle of the 'A' box and one on its left edge, x = 25, are enough to tell the
// styles apart. A style of 0 draws like the filled one.
TEST_F(TextDrawing, StyleChoosesFillOutlineOrBoth) {
    const COLORREF fill = CmykToColorRef(font_->spec.fillColor) & 0xFFFFFF;
    const COLORREF pen = CmykToColorRef(font_->spec.penColor) & 0xFFFFFF;
    struct Case {
        int style;
        bool inside;   // the interior is filled
        bool outlined; // the edge is the pen's
    };
    const Case cases[] = {
        {FontStyleFilled, true, false},
        {FontStyleOutlined, false, true},
        {FontStyleFilled | FontStyleOutlined, true, true},
        {0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Without clearing, the outlined case would find the fill of the case before it in the
        // interior.
        surface_.Clear();
        font_->spec.style = static_cast<std::int16_t>(c.style);
        DrawString(surface_.Context(), font_, 20.0f, 100.0f, "A");
        // An interior that is not filled keeps the white background.
        EXPECT_EQ(surface_.Surface().Pixel(50, 60), c.inside ? fill : 0xFFFFFFu);
        EXPECT_EQ(surface_.Surface().Pixel(25, 60) == pen, c.outlined);
    }
}

// The width is read from the current drawing attributes after the string is drawn. At 36 points
// bold makes no difference, at 108 points it adds one pixel, and without an outline the width is 0
// even when bold is set.
TEST_F(TextDrawing, OutlinePenWidthFollowsSizeAndBold) {
    struct Case {
        float size;
        int style;
        int width;
    };
    const Case cases[] = {
        {36.0f, FontStyleOutlined, 1},
        {36.0f, FontStyleOutlined | FontStyleBold, 1},
        {108.0f, FontStyleOutlined, 2},
        {108.0f, FontStyleOutlined | FontStyleBold, 3},
        {108.0f, FontStyleFilled | FontStyleBold, 0},
    };
    for (const Case& c : cases) {
        font_->spec.size = c.size;
        font_->spec.style = static_cast<std::int16_t>(c.style);
        DrawString(surface_.Context(), font_, 20.0f, 100.0f, "A");
        EXPECT_EQ(GetGxAttributes()->lineWidth, c.width) << c.size << " " << c.style;
    }
}

TEST_F(TextDrawing, FlatteningClassFollowsTheSize) {
    // Without adaptation a curve gets 80 / step points: 'B' has a move, two lines and one curve.
    GetSettings()->defaultAttributes.bezier = 0;
    struct Case {
        float size;
        int points;
    };
    // Three points come from the move and the two lines, the rest from the curve: 3 + 80, 3 + 40,
    // 3 + 20 and 3 + 10 for steps of 1, 2, 4 and 8. The limits at 300 and 100 points are tested
    // from both sides and belong to the finer class.
    const Case cases[] = {{300.0f, 83}, {299.9f, 43}, {200.0f, 43}, {100.0f, 23}, {99.9f, 13}};
    for (const Case& c : cases) {
        font_->spec.size = c.size;
        DrawString(surface_.Context(), font_, 20.0f, 250.0f, "B");
        EXPECT_EQ(GetPathPointCount(), c.points) << c.size;
    }
}

TEST_F(TextDrawing, CurveWithHandlesOnItsEndsIsOneLine) {
    ClearPath();
    // FlattenGlyphCurve appends points to an open contour and leaves out the curve's own start, so
    // the start has to be put in first. That is why the counts in these tests are one higher than
    // the points the curve adds.
    BeginPathContour(0, 0);
    // With both handles on the ends the curve is a straight line, and only its end is added, even
    // in the finest class.
    FlattenGlyphCurve({0, 0}, {0, 0}, {40, 30}, {40, 30}, 0);
    ASSERT_EQ(GetPathPointCount(), 2);
    EXPECT_EQ(GetPathPoints()[1].x, 40);
    EXPECT_EQ(GetPathPoints()[1].y, 30);
}

TEST_F(TextDrawing, SmallQuarterArcBecomesThreePoints) {
    ClearPath();
    BeginPathContour(0, 0);
    // A 6 x 6 arc skips the usual 80 steps of class 0: the points added are its two handles and
    // its end, taken over unchanged.
    FlattenGlyphCurve({0, 0}, {0, 3}, {3, 6}, {6, 6}, 0);
    ASSERT_EQ(GetPathPointCount(), 4);
    const POINT expected[] = {{0, 3}, {3, 6}, {6, 6}};
    for (int i = 0; i < 3; ++i) {
        // Index 0 holds the start of the contour, so the comparison begins at index 1.
        EXPECT_EQ(GetPathPoints()[i + 1].x, expected[i].x) << i;
        EXPECT_EQ(GetPathPoints()[i + 1].y, expected[i].y) << i;
    }
    // Handles the other way round: horizontal first.
    ClearPath();
    BeginPathContour(0, 0);
    FlattenGlyphCurve({0, 0}, {3, 0}, {6, 3}, {6, 6}, 0);
    ASSERT_EQ(GetPathPointCount(), 4);
    EXPECT_EQ(GetPathPoints()[1].x, 3);
    EXPECT_EQ(GetPathPoints()[1].y, 0);
    EXPECT_EQ(GetPathPoints()[2].x, 6);
    EXPECT_EQ(GetPathPoints()[2].y, 3);
}

// Checks the flattener against the cubic formula, with adaptation off and on and in all four
// classes. The curve is S-shaped and large, so neither the straight-line nor the small-arc
// shortcut applies.
TEST_F(TextDrawing, FlattenedPointsLieOnTheCurve) {
    const POINT s{10, 200}, c1{60, 20}, c2{250, 380}, e{300, 150};
    for (std::int16_t bezier : {0, 2}) {
        GetSettings()->defaultAttributes.bezier = bezier;
        for (int flatness = 0; flatness <= 3; ++flatness) {
            SCOPED_TRACE(testing::Message() << "bezier " << bezier << " class " << flatness);
            ClearPath();
            BeginPathContour(s.x, s.y);
            FlattenGlyphCurve(s, c1, c2, e, flatness);
            const int n = GetPathPointCount();
            EXPECT_GE(n, 4);
            EXPECT_LE(n, 81);
            // Exact counts hold only without adaptation, for instance 1 + 80 / 8 = 11 points in
            // class 3. With it the count depends on the shape and is only kept between 4 and 81.
            if (bezier == 0) {
                const int steps[] = {1, 2, 4, 8};
                EXPECT_EQ(n, 1 + 80 / steps[flatness]);
            }
            const POINT* p = GetPathPoints();
            // The last point must be the exact end, since the next piece of an outline continues
            // from there.
            EXPECT_EQ(p[n - 1].x, e.x);
            EXPECT_EQ(p[n - 1].y, e.y);
            for (int i = 1; i < n; ++i) {
                // Takes the distance from each point to the nearest of 2001 samples of the true
                // curve. The limit of 1.5 pixels leaves room for whole-number coordinates and for
                // the gaps between samples.
                double best = 1e9;
                for (int k = 0; k <= 2000; ++k) {
                    const double t = k / 2000.0, u = 1 - t;
                    const double x = u * u * u * s.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x +
                                     t * t * t * e.x;
                    const double y = u * u * u * s.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y +
                                     t * t * t * e.y;
                    best = std::min(best, std::hypot(x - p[i].x, y - p[i].y));
                }
                EXPECT_LT(best, 1.5) << i;
            }
        }
    }
}

TEST_F(TextDrawing, AdaptationCoarsensFlatStretches) {
    GetSettings()->defaultAttributes.bezier = 2;
    ClearPath();
    BeginPathContour(0, 0);
    FlattenGlyphCurve({0, 0}, {10, 0}, {20, 5}, {30, 5}, 0);
    // The count is saved now because the second flattening reuses the same path.
    const int adaptive = GetPathPointCount();
    GetSettings()->defaultAttributes.bezier = 0;
    ClearPath();
    BeginPathContour(0, 0);
    FlattenGlyphCurve({0, 0}, {10, 0}, {20, 5}, {30, 5}, 0);
    EXPECT_EQ(GetPathPointCount(), 81);
    // The curve rises only 5 pixels over 30, so adaptation takes far fewer than the 80 steps of
    // the fixed division.
    EXPECT_LT(adaptive, 25);
}

TEST_F(TextDrawing, GlyphRecordsNeverReadPastTheGlyph) {
    LoadedFont* font = enginetest::MakeEmptyQofFont("Short", 1000, 0);
    // A Lines record that claims 4000 pairs with two present; a curve triple cut short.
    enginetest::SetGlyph(
        font, 'X',
        enginetest::GlyphWords()
            .Record(GlyphRecordMove, {0, 0})
            .Raw({MakeGlyphRecordHeader(GlyphRecordLines, 4000), 100, 0, 100, 100}));
    enginetest::SetGlyph(font, 'Y',
                         enginetest::GlyphWords()
                             .Record(GlyphRecordMove, {0, 0})
                             .Raw({MakeGlyphRecordHeader(GlyphRecordCurves, 3), 50, 0, 100}));
    TextRun run{};
    run.scaleX = run.scaleY = 1.0f;
    run.code = 'X';
    RenderGlyph(surface_.Context(), font, &run);
    // The move and the two pairs that are present remain; the claimed 4000 is cut down to what the
    // glyph holds.
    EXPECT_EQ(GetPathPointCount(), 3);
    run.code = 'Y';
    RenderGlyph(surface_.Context(), font, &run);
    // A curve needs three whole pairs and only one and a half are there, so the whole segment is
    // dropped and the move stands alone.
    EXPECT_EQ(GetPathPointCount(), 1);
    // Huge or broken factors stay inside the coordinate range.
    run.code = 'X';
    run.scaleX = run.scaleY = 1.0e9f;
    RenderGlyph(surface_.Context(), font, &run);
    // 100 units times 1e9 is far beyond a 32-bit coordinate, so the value stops at the largest one
    // instead of wrapping round.
    EXPECT_EQ(GetPathPoints()[1].x, 2147483647);
    run.scaleX = run.scaleY = 1.0e30f;
    run.angle = 30;
    RenderGlyph(surface_.Context(), font, &run);
    EXPECT_EQ(GetPathPointCount(), 3);
    // A scale that is not a number gives coordinate 0, while the angle of 30 is still set from the
    // step before.
    run.scaleX = run.scaleY = std::nanf("");
    RenderGlyph(surface_.Context(), font, &run);
    EXPECT_EQ(GetPathPoints()[2].x, 0);
    FreeLoadedFont(&font);
}

TEST_F(TextDrawing, TrueTypeRunIsPlacedByItsCell) {
    LoadedFont* font = GetFont(nullptr, "Arial", 1);
    ASSERT_NE(font, nullptr);
    font->spec.size = 36.0f; // 48 pixels
    font->spec.fillColor = MakeCmyk(0, 0, 0, 100);
    const float total = DrawString(surface_.Context(), font, 20.0f, 150.0f, "HH");
    EXPECT_NEAR(total, GetStringWidth(surface_.Context(), font, "HH"), 1e-3f);
    // The run's font: an em of 48 pixels, its average width matched to the metrics.
    const int w = static_cast<int>(std::floor(font->averageWidth * 48.0 / font->unitsPerEm + 0.5));
    HFONT probe = CreateFontA(-48, -w, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_STROKE_PRECIS,
                              CLIP_STROKE_PRECIS, PROOF_QUALITY, 0x12, "Arial");
    HGDIOBJ old = SelectObject(surface_.Dc(), probe);
    TEXTMETRICA tm{};
    GetTextMetricsA(surface_.Dc(), &tm);
    SIZE extent{};
    GetTextExtentPoint32A(surface_.Dc(), "H", 1, &extent);
    // The old font goes back into the device context first, because GDI objects must not be
    // deleted while selected.
    SelectObject(surface_.Dc(), old);
    DeleteObject(probe);
    // TextOut puts the cell's top 48 pixels above the baseline asked for.
    const int drawnBaseline = 150 - 48 + tm.tmAscent;
    const InkBox ink = surface_.Ink();
    ASSERT_FALSE(ink.Empty());
    EXPECT_EQ(ink.bottom, drawnBaseline - 1);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.left, 26);
    // The second H starts one metric advance on.
    const float advance = GetCharAdvance(surface_.Context(), font, 'H');
    // The second cell begins at 20 + advance and is extent.cx wide. The blank margin on its right
    // is taken to equal the one on the left, ink.left - 20, hence the tolerance of 3 pixels.
    EXPECT_NEAR(ink.right, 20 + advance + extent.cx - (ink.left - 20), 3);
    EXPECT_EQ(surface_.Surface().Pixel((ink.left + 1), ink.bottom), 0u);
    ReleaseFont(&font);
}

// Turned by 90 degrees, the shift from baseline to cell top points left instead of up.
// RenderTextRun writes the moved start back into the caller's run, so it can be read there.
TEST_F(TextDrawing, TrueTypeRunAtNinetyDegreesMovesItsStartAlongX) {
    LoadedFont* font = GetFont(nullptr, "Arial", 1);
    ASSERT_NE(font, nullptr);
    font->spec.size = 36.0f;
    TextRun run{};
    run.x = 200;
    run.y = 250;
    run.scaleX = GetFontScaleX(surface_.Context(), font);
    run.scaleY = GetFontScaleY(surface_.Context(), font);
    run.angle = 90;
    RenderTextRun(surface_.Context(), font, &run, "I", 1.0f, nullptr);
    // The start moved 48 pixels left (the cell height), y unchanged.
    EXPECT_EQ(run.x, 152);
    EXPECT_EQ(run.y, 250);
    const InkBox ink = surface_.Ink();
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, 152);
    EXPECT_LE(ink.right, 200);
    EXPECT_LE(ink.bottom, 250);
    EXPECT_GT(ink.right - ink.left, 2 * (ink.bottom - ink.top)); // an upright I lies on its side
    EXPECT_GE(ink.right, 152 + 40); // the baseline lies the cell's ascent right of the start
    ReleaseFont(&font);
}

TEST_F(TextDrawing, TrueTypeTextKeepsToTheKernelClip) {
    LoadedFont* font = GetFont(nullptr, "Arial", 1);
    font->spec.size = 36.0f;
    // The right edge of a RECT is exclusive, so 39 is the last column that may be inked. Four
    // letters from x = 20 would run well past it.
    const RECT clip{0, 0, 40, 300};
    SetClipMode(&clip, 1);
    DrawString(surface_.Context(), font, 20.0f, 150.0f, "HHHH");
    EXPECT_LE(surface_.Ink().right, 39);
    ReleaseFont(&font);
}

TEST_F(TextDrawing, StepperWalksAStraightPath) {
    TextPath path{};
    // Evenly spaced points on a line make equal steps: 300 pixels over 80 steps is 3.75 each.
    // InitCurveStepper must come before the first StepCurve, and it already sets the tangent.
    const float points[8] = {20, 100, 120, 100, 220, 100, 320, 100};
    std::memcpy(path.points, points, sizeof points);
    EXPECT_TRUE(HasTextPath(&path));
    InitCurveStepper(&path);
    EXPECT_EQ(path.tangent, 0);
    int steps = 0;
    while (StepCurve(&path) == 0) ++steps;
    EXPECT_EQ(steps, 80);
    // A finished path stays finished: a further call reports the end again.
    EXPECT_EQ(StepCurve(&path), -1);
    EXPECT_NEAR(path.arcLength, 300.0f, 0.5f);
    EXPECT_NEAR(path.curX, 320.0f, 0.5f);
    // Upwards on the device is 90 degrees.
    TextPath up{};
    const float rising[8] = {50, 200, 50, 150, 50, 100, 50, 50};
    std::memcpy(up.points, rising, sizeof rising);
    InitCurveStepper(&up);
    EXPECT_EQ(up.tangent, 90);
    StepCurve(&up);
    EXPECT_EQ(up.tangent, 90);
    // A path whose points are all zero counts as no path.
    TextPath none{};
    EXPECT_FALSE(HasTextPath(&none));
}

TEST_F(TextDrawing, TextOnAPathTwiceItsWidthIsStretchedTwice) {
    // "AA" is 120 pixels wide; the path is 240 long.
    TextPath path{};
    const float points[8] = {20, 150, 100, 150, 180, 150, 260, 150};
    std::memcpy(path.points, points, sizeof points);
    // The ratio is path length over text width, 240 / 120.
    const float ratio = GetTextPathRatio(surface_.Context(), font_, "AA", &path);
    EXPECT_NEAR(ratio, 2.0f, 0.01f);
    EXPECT_EQ(path.stepIndex, 0); // the caller's path is not walked
    // Empty text has no width to compare with and gets the neutral ratio 1.
    EXPECT_FLOAT_EQ(GetTextPathRatio(surface_.Context(), font_, "", &path), 1.0f);
    // The run's own position is zero because the path supplies the start of each glyph.
    TextRun run = Run(0, 0);
    const float total = RenderTextRun(surface_.Context(), font_, &run, "AA", 1.0f, &path);
    EXPECT_NEAR(total, 240.0f, 1.0f);
    const InkBox first = enginetest::FindInk(surface_.Surface(), 0, 0, 135);
    EXPECT_NEAR(first.left, 30, 1);   // 50 units at 0.2 pixels
    EXPECT_NEAR(first.right, 129, 1); // 100 pixels wide
    // Only the width is stretched; the height stays at 70 pixels, rows 80 to 149. The second glyph
    // starts halfway at 140, and its ink 10 pixels further on.
    EXPECT_EQ(first.bottom, 149);
    EXPECT_EQ(first.top, 80);
    const InkBox second = enginetest::FindInk(surface_.Surface(), 136, 0);
    EXPECT_NEAR(second.left, 150, 1);
}

TEST_F(TextDrawing, TextFollowsACurvedPath) {
    // A quarter turn from going right to going up: the glyphs turn with it.
    TextPath path{};
    const float points[8] = {40, 250, 200, 250, 300, 200, 300, 60};
    std::memcpy(path.points, points, sizeof points);
    TextRun run = Run(0, 0);
    RenderTextRun(surface_.Context(), font_, &run, "AAAA", 1.0f, &path);
    // RenderTextRun walks the caller's path, unlike GetTextPathRatio, so the tangent left in it is
    // that of the far end, where the curve runs almost straight up.
    EXPECT_GT(path.tangent, 60);
    // One window covers the lower left, where the path begins, and the other the upper right,
    // where it ends. Ink in both shows that the text spans the whole curve.
    const InkBox start = enginetest::FindInk(surface_.Surface(), 0, 200, 120);
    EXPECT_FALSE(start.Empty());
    const InkBox end = enginetest::FindInk(surface_.Surface(), 230, 0, 399, 130);
    EXPECT_FALSE(end.Empty());
}

TEST_F(TextDrawing, GlyphsBecomeCurveObjects) {
    struct Object {
        int kind;
        std::vector<POINT> points;
        const GxAttributes* attributes;
        int coords;
    };
    // Static, so that the hook can reach it without a capture; it therefore outlives the test and
    // is cleared first.
    static std::vector<Object> objects;
    objects.clear();
    GetEditorHooks()->appendNewObject = [](int kind, const POINT* points, int count, const char*,
                                           const GxAttributes* attributes, const FontSpec*,
                                           int coords, int, int) {
        // The points are copied, while the attributes are kept as a pointer so that their identity
        // can be checked below. The result -3 does not stop the run, as all four objects still
        // arrive.
        objects.push_back({kind, std::vector<POINT>(points, points + count), attributes, coords});
        return -3;
    };
    TextRun run = Run(20, 100);
    // This flatness value makes the run hand its outlines to the hook instead of drawing them. The
    // pen still advances: 20 for 'i' and 60 each for 'A' and 'B'.
    run.flatness = kTextRunToCurves;
    const float total = RenderTextRun(surface_.Context(), font_, &run, "iAB", 1.0f, nullptr);
    EXPECT_NEAR(total, 140.0f, 1e-3f);
    EXPECT_EQ(surface_.Ink().count, 0); // nothing drawn
    ASSERT_EQ(objects.size(), 4u);      // two contours of 'i', one of 'A', one of 'B'
    for (const Object& o : objects) {
        EXPECT_EQ(o.kind, kNewObjectPolyCurve);
        EXPECT_EQ(o.attributes, &GetSettings()->defaultAttributes);
        EXPECT_EQ(o.coords, 0);
        // One start point is followed by three points per segment, so the count leaves a remainder
        // of 1.
        EXPECT_EQ(o.points.size() % 3, 1u);
    }
    // 'i' stem: a move and three straight segments (last, end, end).
    const std::vector<POINT>& stem = objects[0].points;
    ASSERT_EQ(stem.size(), 10u);
    EXPECT_EQ(stem[0].x, 25);
    EXPECT_EQ(stem[0].y, 100);
    EXPECT_EQ(stem[1].x, 25);
    EXPECT_EQ(stem[2].x, 35);
    EXPECT_EQ(stem[3].x, 35);
    EXPECT_EQ(stem[3].y, 100);
    EXPECT_EQ(objects[1].points[0].y, 40); // the dot
    // 'B': move, line, curve, line = 1 + 3 + 3 + 3 points; the curve's handles kept.
    const std::vector<POINT>& b = objects[3].points;
    ASSERT_EQ(b.size(), 10u);
    // Index 4 is the curve's first handle, after the start and the three points of the first line.
    // 'B' starts 80 pixels after the run, behind 'i' and 'A'.
    EXPECT_EQ(b[4].x, 20 + 80 + 5 + 50);
    EXPECT_EQ(b[4].y, 100);
}

TEST_F(TextDrawing, PrintTakesTheStateRotationAndNeedsAFont) {
    EXPECT_EQ(PrintText(surface_.Context(), nullptr, 10, 10, "A", nullptr), 30);
    // PrintText has no angle or mirror argument and takes both from the context state.
    surface_.Context()->state.rotation = 90;
    surface_.Context()->state.mirror = 1;
    EXPECT_EQ(PrintText(surface_.Context(), font_, 200, 150, "A", nullptr), 0);
    // Turned up and mirrored: the box runs down from 5 below the start, 70 to its left.
    const InkBox turned = surface_.Ink();
    EXPECT_EQ(turned.left, 130);
    EXPECT_EQ(turned.right, 199);
    EXPECT_EQ(turned.top, 155);
    EXPECT_EQ(turned.bottom, 204);
    // Put back to zero, or the text along the path below would be turned and mirrored as well.
    surface_.Context()->state.rotation = 0;
    surface_.Context()->state.mirror = 0;
    surface_.Clear();
    const float path[8] = {20, 150, 100, 150, 180, 150, 260, 150};
    EXPECT_EQ(PrintText(surface_.Context(), font_, 0, 0, "AA", path), 0);
    // The path stretches "AA" to 240 pixels as before: the second box starts at 150 and is 100
    // wide, so it ends at 249.
    EXPECT_NEAR(surface_.Ink().right, 249, 2);
}

// A missing font, an empty text and a null text all return an advance of 0. The ink is counted
// once at the end and covers the three calls together.
TEST_F(TextDrawing, NothingForAnEmptyTextOrNoFont) {
    EXPECT_EQ(DrawString(surface_.Context(), nullptr, 10, 10, "A"), 0.0f);
    EXPECT_EQ(DrawString(surface_.Context(), font_, 10, 10, ""), 0.0f);
    EXPECT_EQ(DrawString(surface_.Context(), font_, 10, 10, nullptr), 0.0f);
    EXPECT_EQ(surface_.Ink().count, 0);
}

} // namespace
