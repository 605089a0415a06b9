// Font units turned into device units for a drawing context: the point factor of the device
// (max(72, dpi) x size / 72), the state's scales and pixel aspect, and the style factors on
// advances (QOF fonts: Bold x 1.25, then Light x 0.8; every font: Condensed x 0.85, otherwise
// Expanded x 1.2).
#pragma once

#include <cstdint>

struct DrawingContext;
struct LoadedFont;

// Device units per font unit along x and y; 1.0 for a null font or one below 1 unit per em.
float GetFontScaleX(const DrawingContext* context, const LoadedFont* font);
float GetFontScaleY(const DrawingContext* context, const LoadedFont* font);
// The em height in device units; 0 for a null font.
float GetFontHeight(const DrawingContext* context, const LoadedFont* font);
// Ascent (em less descent) and descent in device units; both 0 for a null font.
void GetFontAscentDescent(const DrawingContext* context, const LoadedFont* font, float* ascent,
                          float* descent);
// The advance of a character code (its low eight bits) with the style factors, in device units.
float GetCharAdvance(const DrawingContext* context, const LoadedFont* font, std::int16_t code);
// The sum of the advances of the text's bytes; 0 for a null font or text.
float GetStringWidth(const DrawingContext* context, const LoadedFont* font, const char* text);
