// The legend of a chart: one key and name per drawn series, in a column at the right of the plot
// or in a row below it.
#pragma once

#include "charts/chart_data.h"
#include "charts/chart_layout.h"
#include "charts/chart_style.h"

struct DrawingContext;
struct LoadedFont;

// Nothing with the no-legend flag, or without a legend place in the flags.
void DrawChartLegend(DrawingContext* context, LoadedFont* font, const ChartStyle* style,
                     const ChartData* data, const ChartLayout* layout);
