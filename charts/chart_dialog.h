// The chart dialog: edits the selected chart's style, data and data file link on five pages (File,
// Axes, Edit, Style, Types) in a tab group. Every page works on the dialog's two working copies;
// OK writes them back to the chart through the selection's chart properties, Cancel drops them.
#pragma once

#include "base/ui_text_table.h"
#include "charts/chart_data.h"
#include "charts/chart_style.h"
#include "toolkit/dialog.h"
#include "toolkit/tab_group.h"

#include <cstdint>

class ChartDialogPage;

inline constexpr int kChartDialogTabs = 5;
inline constexpr int kChartTabGroupId = 4000;

class ChartDialog : public XLibDialog {
public:
    explicit ChartDialog(WindowBase* owner);
    ~ChartDialog() override;

    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // OK: the open page stores its fields, then the copies go back to the chart.
    int CanClose() override;

    ChartStyle style{};
    ChartData data{};
    ChartDialogPage* page = nullptr; // the open page, or none
    int chosenTab = -1;
    int clientWidth = 632;
    int clientHeight = 452;
    int outerWidth = 0;
    int outerHeight = 0;
    XLibTabGroup* tabs = nullptr;

private:
    void OpenPage(int index);
    void ClosePage();

    UiTextTable<20, 2048> texts_;
};

// Runs the chart dialog on the selected chart: 0 when it ended with OK and the chart was written
// back; -1 when it was cancelled or cannot be shown (no toolkit owner window, no chart
// properties to work on).
std::int16_t RunChartDialog(HWND owner);
