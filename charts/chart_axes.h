// The axes of a chart: value axes (linear or logarithmic, with ticks, dotted grid lines and
// labels), the category axis with the row labels, and the frame around the plot.
#pragma once

#include "charts/chart_layout.h"
#include "charts/chart_style.h"

struct DrawingContext;
struct LoadedFont;

// One value axis at position (an x for a vertical axis, a y for a horizontal one). Linear: ticks
// + 1 ticks pitch apart from start, labelled firstValue + i x stepValue. Logarithmic: maxValue
// decades from the axis start, labelled at each decade.
void DrawValueAxis(DrawingContext* context, LoadedFont* font, const ChartStyle* style,
                   const ChartLayout* layout, float start, float pitch, float stepValue, int ticks,
                   bool log, bool horizontalAxis, bool grid, float firstValue, float maxValue,
                   int decimals, int side, float position);
// Ticks, optional grid lines and labels of the rows: along the bottom, or down the left side of
// horizontal charts.
void DrawCategoryAxis(DrawingContext* context, LoadedFont* font, const ChartStyle* style,
                      const ChartData* data, const ChartLayout* layout);
// The plot's edges, the value-0 lines and the back of a 3-D box.
void DrawChartFrame(DrawingContext* context, const ChartStyle* style, const ChartLayout* layout);
