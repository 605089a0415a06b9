// The chart dialog's Style page: line and bar widths, legend place and label font, axis kind and
// colour, staggered category labels, 3-D depth, grid and horizontal bars, and how shapes render.
#pragma once

#include "charts/chart_dialog_page.h"

inline constexpr int kChartStylePageId = 4004;

class XConChartStyle : public ChartDialogPage {
public:
    XConChartStyle(WindowBase* parentObject, int width, int height, XLibDialog* owner,
                   ChartStyle* styleCopy, ChartData* dataCopy);
    ~XConChartStyle() override;

    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    int CanClose() override;

    XLibSpinButton* lineWidth = nullptr;
    XLibSpinButton* barWidth = nullptr;
    XLibSpinButton* depth = nullptr;
    XLibCheck* legend[3] = {};
    XLibCheck* axes[3] = {};
    XLibCheck* labelLines[4] = {};
    XLibCheck* shapes[3] = {};
    XLibCheck* threeD = nullptr;
    XLibCheck* categoryGrid = nullptr;
    XLibCheck* horizontalBars = nullptr;
    XLibTButton* colorField = nullptr;

private:
    void PaintColorField();
};
