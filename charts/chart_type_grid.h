// The rules of the chart dialog's types grid: twelve series (columns) against 22 rows (axis side,
// marker and line options, the seventeen series types, the colour). A click on a cell or on a row
// button changes the style at once, keeping the mix of series types one that the chart can draw.
#pragma once

#include "charts/chart_style.h"

inline constexpr int kTypeGridColumns = kChartSeries;
inline constexpr int kTypeGridRows = 22;
inline constexpr int kTypeGridColorRow = 21;
inline constexpr int kTypeGridFirstRowButton = 4251; // one button per row, 4251 ... 4272

// What a cell click leaves to the caller.
enum class TypeGridClick {
    Done,      // the style changed (or not); repaint
    PickColor, // the colour cell: the caller runs the colour picker on that series' colour
    Outside,   // not a cell: nothing changed
};

// Applies a click on the cell of series column and row; afterwards the XY rule, unless the
// click ended early (an axis switch on an XY or polar chart, a regrouping for high/low or
// floating bars).
TypeGridClick ApplyTypeGridClick(ChartStyle* style, int column, int row);
// Applies row button id (4251 ... 4272) to all twelve series, then the XY rule; false for an id
// that is no row button.
bool ApplyTypeGridRowButton(ChartStyle* style, int id);
// XY and polar charts take one series on the secondary side (its values are the X values or the
// angles): the lowest one there stays, the others go to the primary side; series 0 when none.
void ApplyXYSideRule(ChartStyle* style);
// 1 when the cell shows on: the series' side for rows 0-1, its option bits for rows 2-3, its
// type for rows 4-20 (row = type + 3). The colour row is never on.
int TypeGridCellState(const ChartStyle* style, int column, int row);
