/*
 * Keeps the one table of callbacks shared by the chart dialog's pages and paints swatches through
 * it, with a plain GDI fill while no painter is connected.
 */
#include "charts/chart_dialog_services.h"

ChartDialogServices* GetChartDialogServices() {
    // The entries start as null, which callers test before a call.
    static ChartDialogServices services{};
    return &services;
}

void PaintChartSwatch(HWND window, int left, int top, int right, int bottom, CmykColor color) {
    const ChartDialogServices* services = GetChartDialogServices();
    if (services->paintColorSwatch) {
        services->paintColorSwatch(window, left, top, right, bottom, color);
        return;
    }
    HDC dc = GetDC(window);
    if (!dc) return;
    HBRUSH brush = CreateSolidBrush(RGB(CmykToRed(color), CmykToGreen(color), CmykToBlue(color)));
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}
