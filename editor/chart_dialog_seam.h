// What the editor needs of the chart dialog, which lives in the charts layer above it: the charts
// layer fills the seam in at start-up. While it is empty the chart commands are refused with a
// beep. The dialog reads and writes the chart through the selection's property entries
// (selection_seam.h) with the keys below.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// Property keys of a selected chart: the ChartStyle, the linked data file's full name (260
// bytes, empty when the chart carries its data) and the ChartData (its rows in its row list).
inline constexpr int kPropertyChartStyle = 17;
inline constexpr int kPropertyChartDataFile = 18;
inline constexpr int kPropertyChartData = 19;

struct ChartDialogSeam {
    // Edits the selected chart; 0 when it ended with OK and the chart was written back, -1
    // when it was cancelled or could not be shown.
    std::int16_t (*runChartDialog)(HWND owner);
};

ChartDialogSeam* GetChartDialogSeam();

// Opens the chart dialog for the selection: its result, or -1 with a beep while the charts
// layer has not filled the seam in.
std::int16_t OpenChartDialog(HWND owner);
