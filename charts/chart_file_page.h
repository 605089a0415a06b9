// The chart dialog's File page: new, open and save of the chart data and of the style sheet, the
// link to the data file, the three titles with their fonts, and the dialog's Help, OK and Cancel.
#pragma once

#include "charts/chart_dialog_page.h"
#include "toolkit/edit_box.h"

inline constexpr int kChartFilePageId = 4001;

class XConChartFile : public ChartDialogPage {
public:
    XConChartFile(WindowBase* parentObject, int width, int height, XLibDialog* owner,
                  ChartStyle* styleCopy, ChartData* dataCopy);
    ~XConChartFile() override;

    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    int CanClose() override;

    // The edits show the titles; the link box is shown while the data names a file.
    void RefreshFields();

    XLibCheck* linkBox = nullptr;
    EditBox* titleEdits[3] = {};

private:
    // The edits into the titles, the link box into the flag.
    void StoreFields();
    void RunCommand(int id);
};
