// Pie charts: one row over the series (type 7) or one series over the rows (type 8), each slice
// pushed out a little from the centre and labelled with its name and share.
#pragma once

#include "charts/chart_data.h"
#include "charts/chart_layout.h"
#include "charts/chart_style.h"

#include <cstdint>

struct DrawingContext;
struct LoadedFont;

void DrawPieChart(DrawingContext* context, LoadedFont* font, const ChartStyle* style,
                  const ChartData* data, const ChartLayout* layout, std::int16_t type);
// One slice of sweepDegrees from startDegrees (counter-clockwise from the positive x axis) in
// seriesColor[colorIndex], with its label outside the pie.
void DrawPieSlice(DrawingContext* context, LoadedFont* font, const ChartStyle* style, int cx,
                  int cy, int rx, int ry, int startDegrees, int sweepDegrees, int colorIndex,
                  float percent, const char* label);
