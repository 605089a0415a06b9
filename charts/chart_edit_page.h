// The chart dialog's Edit page: the data grid over the data copy's rows (label, twelve series
// and the copy column), with buttons that copy, paste, insert and delete columns and rows and
// transpose the table.
#pragma once

#include "charts/chart_dialog_page.h"
#include "toolkit/data_grid.h"

inline constexpr int kChartEditPageId = 4003;
inline constexpr int kChartGridId = 4152;
inline constexpr int kChartGridColumns = 14; // label, twelve series, copy column

class XConChartEdit : public ChartDialogPage {
public:
    XConChartEdit(WindowBase* parentObject, int width, int height, XLibDialog* owner,
                  ChartStyle* styleCopy, ChartData* dataCopy);
    ~XConChartEdit() override;

    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    int CanClose() override;

    // The grid anew over the data copy's rows, the cursor at the first cell.
    void BuildTable();
    void EditColumn(int command);
    void EditRow(int command);
    void Transpose();

    XLibTable* table = nullptr;
    ChartDataRow rowClipboard{};
    char copyName[32] = {}; // the copy column's header
    int chosenColumn = 0;
    int chosenRow = 0;

private:
    void OnTableNotice(int code);
    // The series names into the headers of columns 1 ... 12 and the copy name over column 13.
    void ShowColumnNames();
};
