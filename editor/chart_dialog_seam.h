// What the editor needs of the chart dialog, which lives in the charts layer above it, and what
// the chart dialog needs of the selection's chart properties. The charts layer fills in the
// dialog at start-up; the object properties unit fills in the two property entries. While the
// dialog entry is empty the chart commands are refused with a beep.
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
    // Reads a property of the selected object into block (size bytes); 0 or an error code.
    std::int16_t (*getSelectionProperty)(int key, void* block, int size);
    // Writes a property block back into the drawing's lines; 0, or -1 when it cannot.
    std::int16_t (*setSelectionProperty)(int key, const void* block, int size);
};

ChartDialogSeam* GetChartDialogSeam();

// Opens the chart dialog for the selection: its result, or -1 with a beep while the charts
// layer has not filled the seam in.
std::int16_t OpenChartDialog(HWND owner);
