/*
 * Runs the File page's commands and moves values between its controls and the dialog's working
 * copies. RefreshFields goes from the copies to the controls and StoreFields the other way; what
 * the user has typed exists just in the controls until it is stored, so saving and closing store
 * first. In RunCommand the cases that break end in a refresh, while those that return have dealt
 * with the controls themselves. OK and Cancel are passed on to the base class.
 */
#include "charts/chart_file_page.h"

#include "base/paths.h"
#include "base/strings.h"
#include "charts/chart_dialog_services.h"
#include "editor/file_choice_seam.h"
#include "engine/app_settings.h"
#include "toolkit/dialog.h"

#include <cstring>

namespace {

// These six ids run without a gap: the constructor counts up from kNewData and kNewStyle, and
// HandleMessage tests the whole range at once.
constexpr int kNewData = 4100, kOpenData = 4101, kSaveData = 4102;
constexpr int kNewStyle = 4103, kOpenStyle = 4104, kSaveStyle = 4105;
constexpr int kLinkBox = 4106;
constexpr int kFirstTitleEdit = 4107;
constexpr int kFirstFontButton = 4111;
constexpr int kHelp = 10003;

// The program's DRAWINGS folder, where chart data files are kept.
void DrawingsFolder(char* out) {
    char program[kPathBufferSize], sub[] = "DRAWINGS";
    CopyString(program, GetSettings()->programFolder, kPathBufferSize - 1);
    JoinPath(program, sub, out);
}

// The file browser on folder\name; true when a file was chosen.
bool Browse(HWND owner, const char* caption, char* folder, char* name, std::uint32_t flags,
            char* desc1 = nullptr, char* desc2 = nullptr) {
    return ChooseFileHook(owner, caption, flags, folder, name, desc1, desc2) >= 0;
}

} // namespace

XConChartFile::XConChartFile(WindowBase* parentObject, int width, int height, XLibDialog* owner,
                             ChartStyle* styleCopy, ChartData* dataCopy)
    : ChartDialogPage(parentObject, kChartFilePageId, width, height, owner, styleCopy, dataCopy,
                      160) {
    AddGroup(0, 0, 0, 140, 136);
    // The data and style buttons share captions 2 to 4, but their hints alternate in the text
    // section: 5, 7 and 9 here, 6, 8 and 10 for the style.
    for (int i = 0; i < 3; ++i) AddButton(kNewData + i, 2 + i, 5 + 2 * i, 10, 20 + i * 28, 120, 24);
    linkBox = AddCheck(kLinkBox, 21, 22, 10, 108, 124, false);
    AddGroup(1, 156, 0, 140, 136);
    for (int i = 0; i < 3; ++i)
        AddButton(kNewStyle + i, 2 + i, 6 + 2 * i, 166, 20 + i * 28, 120, 24);
    AddGroup(11, 0, 144, width, 116);
    // Button i and edit i belong to title i and font i, in the order title, subtitle, footnote.
    // RefreshFields, StoreFields and RunCommand rely on that order.
    for (int i = 0; i < 3; ++i) {
        AddButton(kFirstFontButton + i, 12 + i, 15 + i, 10, 164 + i * 30, 120, 24);
        titleEdits[i] = new EditBox(this, "", kFirstTitleEdit + i, 140, 164 + i * 30, width - 150,
                                    24, 64, false, 0);
    }
    const char* const faces[3] = {"Help", "OK", "Cancel"};
    const int ids[3] = {kHelp, IdOk, IdCancel};
    for (int i = 0; i < 3; ++i)
        new XLibTButton(this, faces[i], ids[i], width - 72, 8 + i * 32, 64, 24,
                        kTButtonPush | kTButtonFrame | kTButtonCentred, 0, 0, 0);
}

XConChartFile::~XConChartFile() = default;

void XConChartFile::OnCreated() {
    XLibContainer::OnCreated();
    RefreshFields();
}

void XConChartFile::FillWindowClass(WNDCLASSA* windowClass) {
    XLibContainer::FillWindowClass(windowClass);
    windowClass->lpszClassName = "XConChartFile";
}

void XConChartFile::RefreshFields() {
    const char* titles[3] = {data->title, data->subTitle, data->footNote};
    for (int i = 0; i < 3; ++i) titleEdits[i]->SetText(titles[i]);
    // A link needs both a folder and a name. With either empty the box is hidden, though its check
    // still follows the style's flag.
    const bool linked = data->folder[0] && data->fileName[0];
    ShowWindow(linkBox->hwnd, linked ? SW_SHOW : SW_HIDE);
    linkBox->SetChecked((style->flags & ChartLinkedData) != 0);
}

void XConChartFile::StoreFields() {
    char* titles[3] = {data->title, data->subTitle, data->footNote};
    for (int i = 0; i < 3; ++i) {
        char text[64] = {};
        GetWindowTextA(titleEdits[i]->hwnd, text, sizeof text);
        CopyString(titles[i], text, 63);
    }
    if (linkBox->IsChecked())
        style->flags |= ChartLinkedData;
    else
        style->flags &= ~static_cast<std::uint32_t>(ChartLinkedData);
}

int XConChartFile::CanClose() {
    // Text typed since the last store would be lost if the dialog closed without this.
    StoreFields();
    return 1;
}

void XConChartFile::RunCommand(int id) {
    char folder[kPathBufferSize], name[kPathBufferSize];
    switch (id) {
    case kNewData:
        ClearChartData(data);
        DrawingsFolder(data->folder);
        break;
    case kOpenData:
        if (!Browse(hwnd, Text(23), data->folder, data->fileName, kBrowseChartData | kBrowseOpen))
            return;
        // The reader fills the structure these names come from, so it gets copies that stay fixed
        // while it works.
        CopyString(folder, data->folder, kPathBufferSize - 1);
        CopyString(name, data->fileName, kPathBufferSize - 1);
        ReadChartData(data, folder, name);
        RefreshFields();
        // RefreshFields has just set the box from the style's flag, so checking it has to come
        // afterwards. The flag itself follows at the next StoreFields.
        linkBox->SetChecked(true);
        return;
    case kSaveData:
        // Titles still in the edits go into the data before it is written, so the file matches the
        // screen.
        StoreFields();
        if (!Browse(hwnd, Text(24), data->folder, data->fileName, kBrowseChartData | kBrowseSave))
            return;
        CopyString(folder, data->folder, kPathBufferSize - 1);
        CopyString(name, data->fileName, kPathBufferSize - 1);
        WriteChartData(data, folder, name);
        RefreshFields();
        linkBox->SetChecked(true);
        return;
    case kNewStyle:
        ResetChartStyle(style);
        break;
    case kOpenStyle:
        if (!Browse(hwnd, Text(25), style->folder, style->fileName,
                    kBrowseStyleSheets | kBrowseOpen))
            return;
        CopyString(folder, style->folder, kPathBufferSize - 1);
        CopyString(name, style->fileName, kPathBufferSize - 1);
        ReadChartStyleSheet(style, folder, name);
        break;
    case kSaveStyle: {
        // The link box is kept as a flag of the style, so its state is stored before the sheet is
        // written.
        StoreFields();
        char desc1[64], desc2[64];
        // The descriptions are edited in local copies and taken back after a choice, so a
        // cancelled browser leaves the style's own unchanged.
        CopyString(desc1, style->desc1, 63);
        CopyString(desc2, style->desc2, 63);
        if (!Browse(hwnd, Text(26), style->folder, style->fileName,
                    kBrowseStyleSheets | kBrowseSave, desc1, desc2))
            return;
        CopyString(style->desc1, desc1, 63);
        CopyString(style->desc2, desc2, 63);
        CopyString(folder, style->folder, kPathBufferSize - 1);
        CopyString(name, style->fileName, kPathBufferSize - 1);
        WriteChartStyleSheet(style, folder, name);
        break;
    }
    case kHelp:
        ShowHelp(hwnd, GetSettings()->programFolder, GetSettings()->exeName, 0);
        return;
    default:
        // Id 4112, for example, gives font 1 with caption Text(13), the font of the subtitle. The
        // font dialog edits it in place, and no field needs a refresh.
        if (id >= kFirstFontButton && id < kFirstFontButton + 3) {
            const ChartDialogServices* services = GetChartDialogServices();
            if (!services->runFontDialog) {
                MessageBeep(0);
                return;
            }
            const int font = id - kFirstFontButton;
            services->runFontDialog(hwnd, Text(12 + font), &style->fonts[font]);
        }
        return;
    }
    RefreshFields();
}

LRESULT XConChartFile::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        if ((id >= kNewData && id <= kSaveStyle) || id == kHelp ||
            (id >= kFirstFontButton && id < kFirstFontButton + 3)) {
            RunCommand(id);
            return 0;
        }
    }
    // WM_SETCURSOR has the window under the pointer in wParam and the mouse message in the high
    // word of lParam. The hint is shown on the way, and the message still reaches the base class.
    if (message == WM_SETCURSOR && HIWORD(lParam) == WM_MOUSEMOVE) {
        for (int i = 0; i < 3; ++i)
            if (reinterpret_cast<HWND>(wParam) == titleEdits[i]->hwnd) {
                ShowHint(titleEdits[i], Text(18 + i));
                break;
            }
    }
    return XLibContainer::HandleMessage(window, message, wParam, lParam);
}
