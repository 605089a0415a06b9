// What a chart draws: titles, up to 12 named series and a list of labelled rows. Its text form is
// the body of a ChartBlock block in a drawing and the comma-separated chart data file.
#pragma once

#include "base/line_list.h"
#include "charts/chart_style.h"

#include <cstdint>

inline constexpr int kChartRowsMax = 32767; // rowCount is 16-bit

// One row: 84 bytes, a fixed-size record of the rows list.
struct ChartDataRow {
    char label[32];
    float value[kChartSeries];
    float copy; // the copy column of the chart dialog's grid; 0 in rows read from text
};
static_assert(sizeof(ChartDataRow) == 84);

struct ChartData {
    char folder[260];
    char fileName[260];
    char title[64];
    char subTitle[64];
    char footNote[64];
    char seriesName[kChartSeries][32];
    std::int16_t rowCount;    // set by TrimChartData
    std::int16_t seriesCount; // set by TrimChartData, 0 ... 12
    std::int16_t decimals;    // digits written for each value
    LineList rows;            // ChartDataRow records
};

// Frees the rows and zeroes the whole record; nothing for null.
void ClearChartData(ChartData* data);
// Applies one data line: a Title=, SubTitle= or FootNote= line anywhere, or a table line (the
// first one, tableLine 0, names the series; each later one appends a row). The caller starts
// tableLine at 0. A row that cannot be allocated is dropped.
void ParseChartDataLine(ChartData* data, const char* line, std::int16_t* tableLine);
// Drops trailing rows with an empty label and twelve zero values (and any rows past the 32767th),
// and sets rowCount and seriesCount (trailing series without a name and with no non-zero value
// are not counted).
void TrimChartData(ChartData* data);
// Appends the data-file lines of the record after the list's last line: the three titles, the
// header line of series names and one line per row, each value with decimals digits. The
// record is not trimmed here. 0, or -1 when memory runs out (the lines added so far stay).
std::int16_t FormatChartDataLines(const ChartData* data, LineList* list);
// 0; 4 (read error) when the file cannot be read (record cleared, decimals kept, folder and name
// set); 8 (not ASCII) after showing that error with the file name when a line is not plain
// text; -1 for null.
std::int16_t ReadChartData(ChartData* data, const char* folder, const char* name);
// Trims, then writes the data file. 0; -1 when there is no row or no series (nothing written)
// or for null; 3 when the file cannot be written (an old file of that name stays as it was).
std::int16_t WriteChartData(ChartData* data, const char* folder, const char* name);
