// The column and table operations of the chart dialog's data grid, done on the chart's data
// (every row of its row list) and on the series' calculation fields of the style. Columns count
// as in the grid: 0 the row label, 1 ... 12 the series; other columns change nothing.
#pragma once

#include "charts/chart_data.h"
#include "charts/chart_style.h"

// An empty column at c: series c - 1 ... 10 move one place right with their names, values and
// calculation fields (series 11's are lost); series c - 1 is left empty, 0 in every row.
void InsertChartColumn(ChartStyle* style, ChartData* data, int c);
// Removes column c: the series after it move one place left; series 11 is left empty.
void DeleteChartColumn(ChartStyle* style, ChartData* data, int c);
// Every row's value of column c into its copy column; the name into copyName (32 bytes).
void CopyChartColumn(ChartData* data, int c, char* copyName);
// Every row's copy column into column c, which takes copyName.
void PasteChartColumn(ChartData* data, int c, const char* copyName);
// Rows become series and series rows over the first twelve of each: the table is first filled
// up to 13 rows with empty ones, then row labels and series names change places and the values
// are mirrored. Later rows and the copy column stay. False when a row could not be added.
bool TransposeChartData(ChartData* data);
