// The point plotters: markers, lines, stacked areas, XY lines and scatters, polar lines and
// high/low/open/close ticks. Lines and areas collect their points in the layout's two arrays.
#pragma once

#include "charts/chart_data.h"
#include "charts/chart_layout.h"
#include "charts/chart_style.h"
#include "engine/cmyk_color.h"

#include <cstdint>

struct DrawingContext;

// The series' marker at each row whose value is plotted.
void DrawMarkerSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                      const ChartLayout* layout, int series);
// The series as a line through its rows; a value that is not plotted breaks the line.
void DrawLineSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                    const ChartLayout* layout, int series);
// Every stacked-area series, each a band from the sum of the area series before it to the sum
// including it; with 3-D, end faces and the top surface.
void DrawAreaSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                    const ChartLayout* layout);
// A band between count / 2 lower points and as many upper points.
void DrawAreaBand(DrawingContext* context, const ChartStyle* style, const ChartLayout* layout,
                  const float* lower, const float* upper, int count, int series,
                  CmykColor penColor);
// Every XY series against the X series (the first drawn series on the secondary side): lines
// for type 9, markers for type 10.
void DrawXYSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                  const ChartLayout* layout, std::int16_t type);
// Every polar series as radii at the angles (whole degrees) of the angle series.
void DrawPolarSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                     const ChartLayout* layout, std::int16_t type);
// The ticks of each group of four series (high, low, open, close) per row, with the line from
// high to low.
void DrawHighLowOpenClose(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                          const ChartLayout* layout);
