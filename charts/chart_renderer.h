// Drawing a chart: its titles, axes, series of every type, frame and legend inside a device
// rectangle of a drawing context.
#pragma once

#include "charts/chart_data.h"
#include "charts/chart_style.h"

#include <cstdint>

struct DrawingContext;

// 0 drawn; -1 a null argument; 14 the rectangle is less than 8 units wide or high; 16 no series
// is drawn; 19 a forbidden mix of series types; 15 a used value axis has no range; 9 no memory
// for the point arrays; 18 one of the four fonts cannot be loaded; -2 the user stopped it. The
// data's row and series counts are set (it is trimmed) on the way.
std::int16_t DrawChart(DrawingContext* context, ChartStyle* style, ChartData* data,
                       std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom);
