/*
 * Loads the selected chart's properties into two working copies, lets one page at a time edit
 * them, and writes them back on OK. The tab group reports changes as messages: MsgTabLeft closes
 * the open page and MsgTabChosen builds the next one on the same copies. A page has to be closed
 * before another can open, and before the copies are sent back. The rows in data are freed by the
 * dialog's destructor, after OK and Cancel alike.
 */
#include "charts/chart_dialog.h"

#include "base/paths.h"
#include "base/strings.h"
#include "charts/chart_axes_page.h"
#include "charts/chart_edit_page.h"
#include "charts/chart_file_page.h"
#include "charts/chart_style_page.h"
#include "charts/chart_types_page.h"
#include "editor/chart_dialog_seam.h"
#include "editor/selection_seam.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "toolkit/window_registry.h"

#include <cstring>

namespace {

// The texts of the tab names and hints.
constexpr int kFirstTabName = 2, kFirstTabHint = 8;

// The cases have to keep the order of the tab names in the text table. Each page gets pointers to
// the dialog's own style and data, so what it stores is there for the next page.
ChartDialogPage* MakePage(int index, WindowBase* parent, int width, int height, XLibDialog* dialog,
                          ChartStyle* style, ChartData* data) {
    switch (index) {
    case 0:
        return new XConChartFile(parent, width, height, dialog, style, data);
    case 1:
        return new XConChartAxes(parent, width, height, dialog, style, data);
    case 2:
        return new XConChartEdit(parent, width, height, dialog, style, data);
    case 3:
        return new XConChartStyle(parent, width, height, dialog, style, data);
    case 4:
        return new XConChartTypes(parent, width, height, dialog, style, data);
    default:
        return nullptr;
    }
}

} // namespace

ChartDialog::ChartDialog(WindowBase* owner)
    : XLibDialog(owner, kBlankDialogTemplateId, kChartDialogBackground, 1) {
    texts_.Load(GetSettings()->programFolder, kChartDialogTextFile, 140, false);
    // Defaults go in first; the chart's own style is then read over them.
    ResetChartStyle(&style);
    GetSelectionPropertyHook(kPropertyChartStyle, &style, sizeof style);
    // The record comes with its rows pointer. Since the destructor frees that list, it has to be
    // the dialog's own and not one the chart still uses.
    GetSelectionPropertyHook(kPropertyChartData, &data, sizeof data);
    // One setting serves all values, so the axis with more decimals decides: 1 and 3 give 3.
    data.decimals =
        style.axis1Decimals > style.axis0Decimals ? style.axis1Decimals : style.axis0Decimals;
    char file[kPathBufferSize] = {};
    GetSelectionPropertyHook(kPropertyChartDataFile, file, sizeof file);
    file[kPathBufferSize - 1] = '\0';
    // Without a linked file only the folder gets a starting value, DRAWINGS below the program
    // folder.
    if (file[0]) {
        char path[kPathBufferSize];
        CopyString(path, file, kPathBufferSize - 1);
        LocateFile(path, data.folder, data.fileName, GetSettings()->programFolder, "DRAWINGS");
    } else {
        char program[kPathBufferSize], sub[] = "DRAWINGS";
        CopyString(program, GetSettings()->programFolder, kPathBufferSize - 1);
        JoinPath(program, sub, data.folder);
    }
    const char* names[kChartDialogTabs];
    for (int i = 0; i < kChartDialogTabs; ++i) names[i] = texts_[kFirstTabName + i];
    tabs = new XLibTabGroup(this, "", kChartTabGroupId, 8, 8, 616, 436, kChartDialogTabs, names,
                            108, 20, 8, 0, kChartDialogBackground, 6);
    for (int i = 0; i < kChartDialogTabs; ++i) tabs->SetTabHint(i, texts_[kFirstTabHint + i]);
}

ChartDialog::~ChartDialog() {
    ClearChartData(&data);
}

void ChartDialog::OnCreated() {
    // The window must be larger than its client area by the frame on both sides and, in height,
    // the caption. With a frame of 3 the width is 632 + 6 = 638, and on a screen 1024 wide the
    // left edge is at 193.
    outerWidth = clientWidth + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    outerHeight =
        clientHeight + 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
    SetWindowPos(hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - outerWidth) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - outerHeight) / 2, outerWidth, outerHeight,
                 SWP_NOZORDER);
    SetWindowTextA(hwnd, texts_[0]);
}

void ChartDialog::OpenPage(int index) {
    if (page || index < 0 || index >= kChartDialogTabs || !tabs->pages[index]) return;
    XLibContainer* area = tabs->pages[index];
    // Set before the page is built, so chosenTab names this tab even when its page fails to open.
    chosenTab = index;
    ChartDialogPage* created = MakePage(index, area, area->w, area->h, this, &style, &data);
    if (!created) return;
    // A page that cannot be created is gone already; the tab stays empty.
    if (created->Create() != 0) return;
    // Set only after Create has succeeded, so ClosePage cannot destroy a page that is already
    // gone.
    page = created;
    ShowWindow(page->hwnd, SW_SHOW);
}

void ChartDialog::ClosePage() {
    if (!page) return;
    ChartDialogPage* closing = page;
    // Cleared before Destroy, so a call that comes back here during the destruction finds no page
    // and does not destroy it twice.
    page = nullptr;
    closing->Destroy();
}

LRESULT ChartDialog::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam is the group's id and lParam the tab's index; messages from another tab group go on
    // to the base class.
    if (message == MsgTabChosen && static_cast<int>(wParam) == kChartTabGroupId) {
        OpenPage(static_cast<int>(lParam));
        return 0;
    }
    if (message == MsgTabLeft && static_cast<int>(wParam) == kChartTabGroupId) {
        ClosePage();
        return 0;
    }
    return XLibDialog::HandleMessage(window, message, wParam, lParam);
}

int ChartDialog::CanClose() {
    // Must come first: the open page stores its fields into the copies, which are sent right
    // after.
    ClosePage();
    SetSelectionPropertyHook(kPropertyChartStyle, &style, sizeof style, 0);
    // Stays empty unless the data is linked and both folder and name are set. It is sent even when
    // empty, so that an earlier link does not remain.
    char file[kPathBufferSize] = {};
    if ((style.flags & ChartLinkedData) && data.folder[0] && data.fileName[0]) {
        char folder[kPathBufferSize], name[kPathBufferSize];
        CopyString(folder, data.folder, kPathBufferSize - 1);
        CopyString(name, data.fileName, kPathBufferSize - 1);
        JoinPath(folder, name, file);
        FreeLineList(&data.rows); // the data lives in the file
    }
    SetSelectionPropertyHook(kPropertyChartDataFile, file, sizeof file, 0);
    // The destructor frees data.rows later, so the receiver must not hold on to that pointer.
    SetSelectionPropertyHook(kPropertyChartData, &data, sizeof data, 0);
    return 1;
}

std::int16_t RunChartDialog(HWND owner) {
    WindowBase* ownerObject = owner ? FindWindowObject(owner) : nullptr;
    const SelectionSeam* seam = GetSelectionSeam();
    if (!ownerObject || !seam->getSelectionProperty || !seam->setSelectionProperty) {
        MessageBeep(0); // no chart to work on
        return -1;
    }
    auto* dialog = new (std::nothrow) ChartDialog(ownerObject);
    if (!dialog) return -1;
    // Only Create's result is used from here on; the dialog is neither deleted nor touched again.
    return dialog->Create() == StatusOk ? 0 : -1;
}
