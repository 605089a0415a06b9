// Texts of a chart: the sizes of its fonts, the labels of its value axes, and text drawn with a
// loaded chart font (in the font's own colours).
#pragma once

#include "engine/font_description.h"

struct DrawingContext;
struct LoadedFont;

inline constexpr int kChartLabelBytes = 96;

// A font's size in points as the chart draws it, 1 ... 1000.
float ChartFontSize(const FontSpec* spec);
// A linear axis label: the value with decimals digits (kept to 0 ... 20), no trailing blanks.
void FormatAxisLabel(char* out, float value, int decimals);
// A logarithmic axis label: the decade's value as a whole number (1, 10, 100 ...).
void FormatLogAxisLabel(char* out, double value);
// Draws the text from x on the baseline y; nothing for an empty text.
void DrawChartText(DrawingContext* context, LoadedFont* font, float x, float y, const char* text);
// Draws the text centred on x.
void DrawCentredChartText(DrawingContext* context, LoadedFont* font, float x, float y,
                          const char* text);
// Draws the text so that it ends at x.
void DrawRightAlignedChartText(DrawingContext* context, LoadedFont* font, float x, float y,
                               const char* text);
