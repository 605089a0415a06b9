// The layout of a chart inside its device rectangle: the checked mix of series types, the rows
// drawn, the two value axes with their ranges, scales and ticks, the category spacing and the
// margins for titles, axis labels and the legend; and the value functions the plotters share.
#pragma once

#include "charts/chart_data.h"
#include "charts/chart_style.h"

#include <cstdint>

struct DrawingContext;

inline constexpr int kChartTypes = 18; // ChartSeriesType 1 ... 17, index 0 unused

// The work record of one chart drawing, in device units of the drawing context (y downwards).
struct ChartLayout {
    std::int16_t horizontal; // categories down the vertical axis, values along the horizontal
    std::int16_t labelLines; // labels staggered over labelLines + 1 lines
    std::int16_t axesShown;
    std::int16_t margin;
    std::int32_t frameLeft;
    std::int32_t frameTop;
    std::int32_t frameRight;
    std::int32_t frameBottom;
    std::int32_t plotLeft;
    std::int32_t plotTop;
    std::int32_t plotRight;
    std::int32_t plotBottom;
    std::int32_t titleY; // text baselines
    std::int32_t subTitleY;
    std::int32_t footNoteY;
    std::int16_t seriesSide[kChartSeries]; // axis side of each series (0 when horizontal)
    std::int16_t typeCount[kChartTypes];   // drawn series per type
    std::int16_t side0Count;
    std::int16_t side1Count;
    std::int16_t usedSeries;
    std::int16_t firstRow; // 0-based range of rows drawn; lastRow < firstRow when there is none
    std::int16_t lastRow;
    float categoryOffset;
    float categoryPitch;
    // Secondary axis (side 1); for pies and polar charts axis1Origin is the centre x.
    float axis1Origin;
    float axis1Min;
    float axis1Max;
    float axis1Range;
    std::int16_t axis1Ticks;
    float axis1Step;
    float axis1Start;
    float axis1Pitch;
    // Primary axis (side 0); for pies and polar charts axis0Origin is the centre y.
    float axis0Origin;
    float axis0Min;
    float axis0Max;
    float axis0Range;
    std::int16_t axis0Ticks;
    float axis0Step;
    float axis0Start;
    float axis0Pitch;
    std::int32_t depth; // 3-D depth, 0 without it
    float barGap;
    float barGroup;
    float barWidth;
    float axis1Scale; // device units per value unit
    float axis0Scale;
    float labelHeight;
    float labelQuarter;
    float charWidth;
    std::int32_t tickLength;
    std::int32_t pointArrayBytes;
    float* lowerPoints; // (x, y) pairs, one per row
    float* upperPoints;
};

// The values of one side of a layout.
struct ChartAxis {
    float origin;
    float min;
    float max;
    float range;
    float scale;
    std::uint32_t logFlag;
    std::uint32_t skipZeroFlag;
};

// Checks the series mix and lays the chart out in the frame already stored in the layout.
// 0; 15 a used value axis has no range; 16 no series is drawn; 19 a forbidden mix of types.
std::int16_t LayoutChart(DrawingContext* context, const ChartStyle* style, ChartData* data,
                         ChartLayout* layout);

// v as a distance from the axis origin in value units: log10 (0 below 1) when the style's flags
// hold logFlag, clamped to min ... max, less min when min > 0 or less max when max < 0.
float ScaleAxisValue(const ChartStyle* style, std::uint32_t logFlag, float min, float max, float v);
// The sum of the absolute values of the series from ... to of the given type (0 when from > to).
float SumRowByType(const ChartStyle* style, const ChartDataRow* row, std::int16_t from,
                   std::int16_t to, std::int16_t type);

// The type of a series, 0 when it is not drawn or its type is out of range.
std::int16_t ChartSeriesTypeAt(const ChartStyle* style, const ChartData* data, int series);
// 1 when every drawn series is of one of the count types.
bool AllSeriesOfTypes(const ChartLayout* layout, const std::int16_t* types, int count);
bool IsPolarChart(const ChartLayout* layout);
bool IsXYChart(const ChartLayout* layout);
ChartAxis GetChartAxis(const ChartLayout* layout, int side);
// 1 when a value of that side is not plotted (exactly 0 under the side's skip-zero flag).
bool IsDroppedValue(const ChartStyle* style, const ChartAxis& axis, float v);
// The value's distance from the origin in device units (ScaleAxisValue times the side's scale).
float MapAxisValue(const ChartStyle* style, const ChartAxis& axis, float v);
// The first series of the range's rows that the XY and polar plotters take as their X or angle
// values: the first drawn series on the secondary side; -1 without one.
int FindSecondarySeries(const ChartStyle* style, const ChartData* data, const ChartLayout* layout);
// The row of a node of the data's row list.
const ChartDataRow* GetChartRow(const TextLine* line);
// The node of the row with this 0-based index, or null.
const TextLine* FindChartRowLine(const ChartData* data, int index);
// Number of rows in the layout's range.
int CountChartRows(const ChartLayout* layout);

// Calls f(r, row) for the rows of the layout's range, first to last.
template <typename F>
void ForEachChartRow(const ChartData* data, const ChartLayout* layout, F&& f) {
    const TextLine* line = FindChartRowLine(data, layout->firstRow);
    for (int r = layout->firstRow; r <= layout->lastRow && line; ++r, line = line->next)
        f(r, GetChartRow(line));
}

// Calls f(r, row) for the rows of the layout's range, last to first.
template <typename F>
void ForEachChartRowBackward(const ChartData* data, const ChartLayout* layout, F&& f) {
    const TextLine* line = FindChartRowLine(data, layout->lastRow);
    for (int r = layout->lastRow; r >= layout->firstRow && line; --r, line = line->prev)
        f(r, GetChartRow(line));
}
