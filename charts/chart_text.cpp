/*
 * Clamps chart font sizes, formats axis values as labels and draws strings; the centred and
 * right-aligned forms measure the text, shift x to the left and hand over to DrawChartText.
 */
#include "charts/chart_text.h"

#include "base/strings.h"
#include "engine/font_metrics.h"
#include "engine/text_drawing.h"

#include <cstdio>

float ChartFontSize(const FontSpec* spec) {
    const float size = spec->size;
    // Written as a negation so that a NaN size also gives 1.
    if (!(size >= 1.0f)) return 1.0f;
    return size > 1000.0f ? 1000.0f : size;
}

void FormatAxisLabel(char* out, float value, int decimals) {
    if (decimals < 0) decimals = 0;
    // With 20 decimals the largest float takes 61 characters including a minus sign, which fits
    // kChartLabelBytes.
    if (decimals > 20) decimals = 20;
    std::snprintf(out, kChartLabelBytes, "%-.*f", decimals, static_cast<double>(value));
    TrimTrailingBlanks(out);
}

void FormatLogAxisLabel(char* out, double value) {
    std::snprintf(out, kChartLabelBytes, "%.0f", value);
}

void DrawChartText(DrawingContext* context, LoadedFont* font, float x, float y, const char* text) {
    if (!text || !text[0]) return;
    DrawString(context, font, x, y, text);
}

void DrawCentredChartText(DrawingContext* context, LoadedFont* font, float x, float y,
                          const char* text) {
    DrawChartText(context, font, x - GetStringWidth(context, font, text) / 2.0f, y, text);
}

void DrawRightAlignedChartText(DrawingContext* context, LoadedFont* font, float x, float y,
                               const char* text) {
    DrawChartText(context, font, x - GetStringWidth(context, font, text), y, text);
}
