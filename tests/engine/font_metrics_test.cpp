// The metric functions: font units to device units through the context's resolution, scales
// and pixel aspect, and the style factors on advances.
#include "engine/font_metrics.h"

#include "engine/drawing_context.h"
#include "engine/font_cache.h"
#include "engine/loaded_font.h"
#include "platform/testing/headless_session.h"
#include "qof_test_fonts.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Everything but these four fields is zero, so a metric that began to depend on another part of
// the context would see zero here.
DrawingContext Context(int dpi, float scaleX, float scaleY, float aspect) {
    DrawingContext c;
    std::memset(&c, 0, sizeof c);
    c.state.dpi = static_cast<std::int16_t>(dpi);
    c.state.scaleX = scaleX;
    c.state.scaleY = scaleY;
    c.state.aspect = aspect;
    return c;
}

class FontMetrics : public ::testing::Test {
protected:
    // The expected values rest on this font's numbers: 1000 units per em, ascent 800, descent 200,
    // and advances of 600 for 'A' and 300 for the space. "A A" is therefore 1500 units wide.
    void SetUp() override { font_ = enginetest::MakeBlocksFont(); }
    void TearDown() override { FreeLoadedFont(&font_); }
    LoadedFont* font_ = nullptr;
};

TEST_F(FontMetrics, FactorsFollowResolutionSizeScaleAndAspect) {
    struct Case {
        int dpi;
        float size, scaleX, scaleY, aspect;
    };
    const Case cases[] = {
        {96, 36.0f, 1.0f, 1.0f, 1.0f},      {96, 12.0f, 2.0f, 0.5f, 1.0f},
        {300, 10.0f, 1.0f, 1.0f, 2.0f},     {1000, 72.0f, 1.0f, 1.0f, 1.0f},
        {72, 1000.0f, 0.01f, 100.0f, 1.0f}, {50, 36.0f, 1.0f, 1.0f, 1.0f}, // below 72: 72
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        DrawingContext ctx = Context(c.dpi, c.scaleX, c.scaleY, c.aspect);
        font_->spec.size = c.size;
        // Size in pixels: 36 points at 96 dpi are 96 * 36 / 72 = 48, or 0.048 per font unit. The
        // height is then 48, the ascent 38.4 and the advance of 'A' 28.8. A resolution of 50
        // counts as 72.
        const float points = static_cast<float>(c.dpi > 72 ? c.dpi : 72) * c.size / 72.0f;
        // The pixel aspect stretches only the vertical factor. At 300 dpi, 10 points and aspect 2,
        // the em is about 41.7 wide but 83.3 high.
        const float x = points * c.scaleX / 1000.0f, y = points * c.scaleY * c.aspect / 1000.0f;
        EXPECT_NEAR(GetFontScaleX(&ctx, font_), x, x * 1e-6f);
        EXPECT_NEAR(GetFontScaleY(&ctx, font_), y, y * 1e-6f);
        EXPECT_NEAR(GetFontHeight(&ctx, font_), 1000.0f * y, y * 1e-3f);
        float ascent = 0, descent = 0;
        GetFontAscentDescent(&ctx, font_, &ascent, &descent);
        EXPECT_NEAR(ascent, 800.0f * y, y * 1e-3f);
        EXPECT_NEAR(descent, 200.0f * y, y * 1e-3f);
        EXPECT_NEAR(GetCharAdvance(&ctx, font_, 'A'), 600.0f * x, x * 1e-3f);
        EXPECT_NEAR(GetStringWidth(&ctx, font_, "A A"), 1500.0f * x, x * 1e-2f);
    }
}

TEST_F(FontMetrics, StyleFactorsOnAdvances) {
    DrawingContext ctx = Context(72, 1.0f, 1.0f, 1.0f);
    font_->spec.size = 1000.0f; // one device unit per font unit
    struct Case {
        int style;
        float qof, trueType;
    };
    // For QOF fonts bold widens by 1.25 and light narrows by 0.8, and both together cancel out.
    // Condensed is 0.85, expanded 1.2, and condensed wins when both are set. Factors multiply, so
    // bold and expanded give 600 * 1.25 * 1.2 = 900. TrueType fonts ignore bold and light here.
    const Case cases[] = {
        {0, 600.0f, 600.0f},
        {FontStyleBold, 750.0f, 600.0f},
        {FontStyleLight, 480.0f, 600.0f},
        {FontStyleBold | FontStyleLight, 600.0f, 600.0f},
        {FontStyleCondensed, 510.0f, 510.0f},
        {FontStyleExpanded, 720.0f, 720.0f},
        {FontStyleCondensed | FontStyleExpanded, 510.0f, 510.0f},
        {FontStyleBold | FontStyleExpanded, 900.0f, 720.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        font_->spec.style = static_cast<std::int16_t>(c.style);
        // The same font is measured under both kinds, so any difference comes from the kind alone.
        font_->spec.kind = FontKindQof;
        EXPECT_NEAR(GetCharAdvance(&ctx, font_, 'A'), c.qof, 1e-3f);
        font_->spec.kind = FontKindTrueType;
        EXPECT_NEAR(GetCharAdvance(&ctx, font_, 'A'), c.trueType, 1e-3f);
    }
}

TEST_F(FontMetrics, NullAndDegenerateFonts) {
    DrawingContext ctx = Context(96, 1.0f, 1.0f, 1.0f);
    // Without a font the factors are a neutral 1, but every measure is 0.
    EXPECT_FLOAT_EQ(GetFontScaleX(&ctx, nullptr), 1.0f);
    EXPECT_FLOAT_EQ(GetFontScaleY(&ctx, nullptr), 1.0f);
    EXPECT_FLOAT_EQ(GetFontHeight(&ctx, nullptr), 0.0f);
    EXPECT_FLOAT_EQ(GetCharAdvance(&ctx, nullptr, 'A'), 0.0f);
    EXPECT_FLOAT_EQ(GetStringWidth(&ctx, nullptr, "A"), 0.0f);
    EXPECT_FLOAT_EQ(GetStringWidth(&ctx, font_, ""), 0.0f);
    // Starting from 5 shows that the function writes both results even when there is no font.
    float a = 5, d = 5;
    GetFontAscentDescent(&ctx, nullptr, &a, &d);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(d, 0.0f);
    // Zero units per em would mean a division by zero. The factors fall back to 1, so the advance
    // is the raw 600 units, while the height is 0.
    font_->unitsPerEm = 0;
    EXPECT_FLOAT_EQ(GetFontScaleX(&ctx, font_), 1.0f);
    EXPECT_FLOAT_EQ(GetFontScaleY(&ctx, font_), 1.0f);
    EXPECT_FLOAT_EQ(GetFontHeight(&ctx, font_), 0.0f);
    EXPECT_FLOAT_EQ(GetCharAdvance(&ctx, font_, 'A'), 600.0f);
}

TEST_F(FontMetrics, CodesAreUnsignedBytes) {
    DrawingContext ctx = Context(72, 1.0f, 1.0f, 1.0f);
    font_->spec.size = 1000.0f;
    font_->advance[0xE9] = 444;
    EXPECT_NEAR(GetStringWidth(&ctx, font_, "\xE9"), 444.0f, 1e-3f);
    // Only the low byte of the code counts: -23 is 0xE9 as a byte, and 0x1E9 loses its upper bit.
    EXPECT_NEAR(GetCharAdvance(&ctx, font_, static_cast<std::int16_t>(-23)), 444.0f, 1e-3f);
    EXPECT_NEAR(GetCharAdvance(&ctx, font_, 0x1E9), 444.0f, 1e-3f);
}

TEST(FontMetricsTrueType, EmHeightIsTheSizeInPixels) {
    platform::testing::UseHeadless();
    enginetest::UseFixtureFonts();
    LoadedFont* font = GetFont(nullptr, "Arial", 1);
    ASSERT_NE(font, nullptr);
    for (float size : {9.0f, 12.0f, 36.0f, 100.0f}) {
        SCOPED_TRACE(size);
        DrawingContext ctx = Context(96, 1.0f, 1.0f, 1.0f);
        font->spec.size = size;
        // 9 points at 96 dpi give 12 pixels, and 36 points give 48.
        const float pixels = 96.0f * size / 72.0f;
        EXPECT_NEAR(GetFontHeight(&ctx, font), pixels, pixels * 1e-5f);
        EXPECT_NEAR(GetCharAdvance(&ctx, font, 'W'),
                    static_cast<float>(font->advance['W']) * pixels / font->unitsPerEm, 1e-3f);
        float ascent = 0, descent = 0;
        GetFontAscentDescent(&ctx, font, &ascent, &descent);
        // Ascent and descent together fill the em, because a TrueType face is loaded with its cell
        // height as units per em.
        EXPECT_NEAR(ascent + descent, pixels, 1e-3f);
        EXPECT_NEAR(descent, pixels * font->descent / font->unitsPerEm, 1e-3f);
    }
    ReleaseFont(&font);
    // The loop changed the size inside the cached font itself. Emptying the cache keeps that size
    // from reaching a later request for Arial.
    FreeFontCache();
}

} // namespace
