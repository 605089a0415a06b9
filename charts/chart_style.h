// How a chart is drawn: the ChartStyle record, its key lines (the body of a ChartStyle block in a
// drawing) and the QCS chart style sheet file ("[QEK Chart StyleSheet]").
#pragma once

#include "engine/cmyk_color.h"
#include "engine/font_description.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kChartSeries = 12;
inline constexpr int kChartFonts = 4; // title, subtitle, footnote, labels and legend
inline constexpr int kChartFuncRangeLength = 19;

// The seriesType of a series; 0 means the series is not drawn.
enum ChartSeriesType : std::int16_t {
    ChartSeriesNone = 0,
    ChartSeriesMarkers = 1,
    ChartSeriesLine = 2,
    ChartSeriesBars = 3,
    ChartSeriesStackedBars = 4,
    ChartSeriesPercentBars = 5,
    ChartSeriesStackedArea = 6,
    ChartSeriesRowPie = 7,
    ChartSeriesColumnPie = 8,
    ChartSeriesXYLine = 9,
    ChartSeriesXYScatter = 10,
    ChartSeriesPolar = 11,
    ChartSeriesHigh = 12,
    ChartSeriesLow = 13,
    ChartSeriesOpen = 14,
    ChartSeriesClose = 15,
    ChartSeriesFloatStart = 16,
    ChartSeriesFloatLength = 17,
};

// Bits of ChartStyle::flags; the dialog keeps each group to exactly one choice.
enum ChartFlags : std::uint32_t {
    ChartLegendBelow = 0x1,
    ChartLegendRight = 0x2,
    ChartNoLegend = 0x4,
    ChartAxesBox = 0x10,
    ChartAxesLeftBottom = 0x20,
    ChartNoAxes = 0x40,
    ChartLabelLines1 = 0x100,
    ChartLabelLines2 = 0x200,
    ChartLabelLines3 = 0x400,
    ChartLabelLines4 = 0x800,
    ChartHorizontalBars = 0x1000,
    Chart3D = 0x2000,
    ChartLinkedData = 0x8000,
    ChartCategoryGrid = 0x40000,
    ChartRowRange = 0x80000,
    ChartAxis1Fixed = 0x100000,
    ChartAxis1Grid = 0x200000,
    ChartAxis1Log = 0x400000,
    ChartAxis1SkipZero = 0x800000,
    ChartAxis0Fixed = 0x1000000,
    ChartAxis0Grid = 0x2000000,
    ChartAxis0Log = 0x4000000,
    ChartAxis0SkipZero = 0x8000000,
};

inline constexpr std::uint32_t kDefaultChartFlags = 0x8112;

struct ChartStyle {
    char folder[260];
    char fileName[260];
    char desc1[64];
    char desc2[64];
    std::uint32_t flags;
    FontSpec fonts[kChartFonts];
    CmykColor axisColor;
    std::int16_t firstRow; // 1-based row range drawn with ChartRowRange
    std::int16_t lastRow;
    float axis1Min; // secondary value axis
    float axis1Max;
    float axis1Step;
    std::int16_t axis1Decimals;
    float axis0Min; // primary value axis
    float axis0Max;
    float axis0Step;
    std::int16_t axis0Decimals;
    std::int16_t seriesType[kChartSeries];
    std::int16_t seriesAxis[kChartSeries]; // 0 primary, 1 secondary
    CmykColor seriesColor[kChartSeries];
    std::int16_t seriesLineStyle[kChartSeries];
    std::int16_t seriesMarker[kChartSeries];
    std::int16_t seriesOptions[kChartSeries]; // bit 0 markers, bit 1 connecting line
    std::int16_t barWidthPercent;
    std::int16_t depthPercent;
    std::int16_t lineWidth;
    std::int16_t shapeRender; // 0 outlined, 1 filled and outlined, 2 filled only
    // Stored and written, never evaluated.
    std::int16_t seriesFunction[kChartSeries];
    char seriesFuncRange[kChartSeries][kChartFuncRangeLength + 1];
};

// Zeroes the record and sets the defaults; nothing for null.
void ResetChartStyle(ChartStyle* style);
// Applies one key line; fontIndex (the caller starts it at 0) counts the CFont= lines, of which
// the first four are used. Unparsable values and other keys change nothing.
void ParseChartStyleLine(ChartStyle* style, const char* line, std::int16_t* fontIndex);
// Formats the line of one key into out (size bytes); empty for any other key, and for CFont=
// with a font index outside 0 ... 3.
void FormatChartStyleLine(const ChartStyle* style, char* out, std::size_t size,
                          std::int16_t fontIndex, const char* key);
// Calls add once for each key line of the body, in file order (four CFont= lines first).
void FormatChartStyleBody(const ChartStyle* style, void (*add)(void* user, const char* line),
                          void* user);
// 0; 3 (open error) when the file cannot be read, the record then reset; -1 for null.
std::int16_t ReadChartStyleSheet(ChartStyle* style, const char* folder, const char* name);
// 0; 3 when the file cannot be written (an old file of that name stays as it was); -1 for null.
std::int16_t WriteChartStyleSheet(ChartStyle* style, const char* folder, const char* name);
