// The chart dialog's Types page: a grid of the twelve series against their axis side, marker and
// line options, the seventeen series types and the colour, painted by the page in a panel; a
// click on a cell or on a row button changes the style copy at once.
#pragma once

#include "charts/chart_dialog_page.h"

inline constexpr int kChartTypesPageId = 4005;
inline constexpr int kTypeGridPanelId = 4200;

class XConChartTypes : public ChartDialogPage {
public:
    XConChartTypes(WindowBase* parentObject, int width, int height, XLibDialog* owner,
                   ChartStyle* styleCopy, ChartData* dataCopy);
    ~XConChartTypes() override;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    // A click at (dx, dy) of the panel's client area.
    void ClickPanel(int dx, int dy);
    // One cell's box: pressed when state is not 0 (with a cross when above 0); a colour of 0 or
    // more fills its inside.
    void DrawTypeGrid(HDC dc, int column, int row, int state, long long color);

    int cellWidth = 48;
    int cellHeight = 20;
    XLibTButton* panel = nullptr;

private:
    void PaintPanel();

    HPEN greyPen_ = nullptr;
    HPEN whitePen_ = nullptr;
    HPEN blackPen_ = nullptr;
    HBRUSH lightGreyBrush_ = nullptr;
};
