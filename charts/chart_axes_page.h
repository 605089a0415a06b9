// The chart dialog's Axes page: the options, range, step and decimals of the two value axes and
// the range of rows drawn.
#pragma once

#include "charts/chart_dialog_page.h"

inline constexpr int kChartAxesPageId = 4002;

class XConChartAxes : public ChartDialogPage {
public:
    XConChartAxes(WindowBase* parentObject, int width, int height, XLibDialog* owner,
                  ChartStyle* styleCopy, ChartData* dataCopy);
    ~XConChartAxes() override;

    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    int CanClose() override;

    // Per axis (0 primary, 1 secondary): logarithmic, grid, fixed range, skip zeros.
    XLibCheck* options[2][4] = {};
    // Per axis: minimum, maximum, step, decimals.
    XLibSpinButton* values[2][4] = {};
    XLibCheck* rowRange = nullptr;
    XLibSpinButton* firstRow = nullptr;
    XLibSpinButton* lastRow = nullptr;
};
