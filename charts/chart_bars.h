// The bar plotters: bars side by side, stacked bars and 100 % stacked bars, each upright or
// horizontal, and floating bars (a start value and a length per row).
#pragma once

#include "charts/chart_data.h"
#include "charts/chart_layout.h"
#include "charts/chart_style.h"

#include <cstdint>

struct DrawingContext;

// Every series of the given type in each category, side by side in series order.
void DrawBarSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                   const ChartLayout* layout, std::int16_t type);
void DrawHorizontalBarSeries(DrawingContext* context, const ChartStyle* style,
                             const ChartData* data, const ChartLayout* layout, std::int16_t type);
// One bar per category of the cumulative absolute values of the series of that type.
void DrawStackedBarSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                          const ChartLayout* layout, std::int16_t type);
void DrawHorizontalStackedBarSeries(DrawingContext* context, const ChartStyle* style,
                                    const ChartData* data, const ChartLayout* layout,
                                    std::int16_t type);
// One full-height bar per category split by the shares of the series of that type.
void DrawPercentBarSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                          const ChartLayout* layout, std::int16_t type);
void DrawHorizontalPercentBarSeries(DrawingContext* context, const ChartStyle* style,
                                    const ChartData* data, const ChartLayout* layout,
                                    std::int16_t type);
// Horizontal bars from series 0 (start) over series 1 (length), in series 0's colour.
void DrawFloatingBars(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                      const ChartLayout* layout);
