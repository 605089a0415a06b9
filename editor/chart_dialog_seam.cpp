/*
 * Holds one zero-initialised seam for the whole program, so its function pointer tests as null
 * until it is filled.
 */
#include "editor/chart_dialog_seam.h"

ChartDialogSeam* GetChartDialogSeam() {
    static ChartDialogSeam seam{};
    return &seam;
}

std::int16_t OpenChartDialog(HWND owner) {
    const ChartDialogSeam* seam = GetChartDialogSeam();
    if (!seam->runChartDialog) {
        MessageBeep(0);
        return -1;
    }
    return seam->runChartDialog(owner);
}
