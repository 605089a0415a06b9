/*
 * Computes text measures from a font's integer units. The two scale functions join the point size,
 * the device resolution and the state's scales into one factor per axis, and the heights, advances
 * and widths are font units times that factor. Results stay floating point, so rounding to whole
 * pixels is left to the caller.
 */
#include "engine/font_metrics.h"

#include "engine/drawing_context.h"
#include "engine/loaded_font.h"

namespace {

// The constant is 1/72, as a point is 1/72 inch: 12 points at 96 dpi give 16 device units per em.
// A resolution below 72 counts as 72.
float PointFactor(const DrawingContext* context, const LoadedFont* font) {
    const int dpi = context->state.dpi > 72 ? context->state.dpi : 72;
    return static_cast<float>(dpi) * font->spec.size * 0.013888889f;
}

// The style factors of the font's description on an advance.
float StyleFactor(const LoadedFont* font) {
    // Bold and Light together cancel out, 1.25 x 0.8 = 1. Condensed is tested first and wins over
    // Expanded.
    float factor = 1.0f;
    const int style = font->spec.style;
    if (font->spec.kind == FontKindQof) {
        if (style & FontStyleBold) factor *= 1.25f;
        if (style & FontStyleLight) factor *= 0.8f;
    }
    if (style & FontStyleCondensed)
        factor *= 0.85f;
    else if (style & FontStyleExpanded)
        factor *= 1.2f;
    return factor;
}

} // namespace

float GetFontScaleX(const DrawingContext* context, const LoadedFont* font) {
    if (!context || !font || font->unitsPerEm < 1) return 1.0f;
    return PointFactor(context, font) * context->state.scaleX /
           static_cast<float>(font->unitsPerEm);
}

float GetFontScaleY(const DrawingContext* context, const LoadedFont* font) {
    if (!context || !font || font->unitsPerEm < 1) return 1.0f;
    return PointFactor(context, font) * context->state.scaleY * context->state.aspect /
           static_cast<float>(font->unitsPerEm);
}

float GetFontHeight(const DrawingContext* context, const LoadedFont* font) {
    if (!font) return 0.0f;
    // With fewer than 1 unit per em the scale is 1, so the result is unitsPerEm itself.
    return static_cast<float>(font->unitsPerEm) * GetFontScaleY(context, font);
}

void GetFontAscentDescent(const DrawingContext* context, const LoadedFont* font, float* ascent,
                          float* descent) {
    float a = 0.0f, d = 0.0f;
    if (font) {
        const float y = GetFontScaleY(context, font);
        // Both parts use one scale, so they add up to the em height: 1000 units with descent 200
        // at 16 pixels give 12.8 and 3.2.
        a = static_cast<float>(font->unitsPerEm - font->descent) * y;
        d = static_cast<float>(font->descent) * y;
    }
    if (ascent) *ascent = a;
    if (descent) *descent = d;
}

float GetCharAdvance(const DrawingContext* context, const LoadedFont* font, std::int16_t code) {
    if (!font) return 0.0f;
    // The mask keeps the index within 0..255 for negative codes too.
    return static_cast<float>(font->advance[code & 0xFF]) * StyleFactor(font) *
           GetFontScaleX(context, font);
}

float GetStringWidth(const DrawingContext* context, const LoadedFont* font, const char* text) {
    if (!font || !text) return 0.0f;
    float width = 0.0f;
    for (const char* p = text; *p; ++p)
        width += GetCharAdvance(context, font, static_cast<unsigned char>(*p));
    return width;
}
