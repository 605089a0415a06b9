#include "labels/labels_window.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/strings.h"
#include "editor/cursors.h"
#include "editor/draw_window.h"
#include "editor/file_browser.h"
#include "editor/font_dialog.h"
#include "editor/top_level_windows.h"
#include "editor/view_geometry.h"
#include "engine/app_settings.h"
#include "engine/cmyk_color.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/graphics_kernel.h"
#include "labels/label_printing.h"
#include "labels/label_stocks.h"
#include "toolkit/bitmap_button.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit_box.h"
#include "toolkit/group_box.h"
#include "toolkit/spin_button.h"
#include "toolkit/tab_group.h"
#include "toolkit/text_button.h"
#include "toolkit/toolkit_ids.h"
#include "toolkit/ui_drawing.h"
#include "toolkit/window_registry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kClientWidth = 632;
constexpr int kClientHeight = 416;
constexpr std::uint32_t kWindowStyle = 0x90CF0000;
constexpr std::int16_t kPushButton = 0x20A;
constexpr std::uint32_t kOptionNewWithoutAsking = 0x20000000;
constexpr std::uint32_t kSaveQls = 0x400002;
constexpr std::uint32_t kOpenQls = 0x400001;
constexpr std::uint32_t kChooseFolder = 0x40000104;
constexpr std::uint32_t kImportArtwork = 0x104;
constexpr int kMaxArtworkEntries = 10;
// AskYesNoCancel: 0 Yes, -2 No, -1 Cancel.
constexpr int kAnswerCancel = -1;

void Upper(char* text) {
    for (; *text; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

XLibCheck* Radio(WindowBase* parent, const char* text, int id, int x, int y, int w, int h) {
    return new XLibCheck(parent, text, id, x, y, w, h, kCheckRadio | kCheckBoxLeft, 0, 0);
}

XLibCheck* Check(WindowBase* parent, const char* text, int id, int x, int y, int w, int h) {
    return new XLibCheck(parent, text, id, x, y, w, h, kCheckBox | kCheckBoxLeft, 0, 0);
}

XLibTButton* Label(WindowBase* parent, const char* text, int x, int y, int w, int h,
                   std::int16_t flags = 0) {
    return new XLibTButton(parent, text, -1, x, y, w, h, flags, 0, 0, 0);
}

XLibSpinButton* LengthSpin(WindowBase* parent, int id, int x, int y, int w, int h) {
    return new XLibSpinButton(parent, "", id, x, y, w, h, kSpinSunkenFrame | kSpinNumbers, 0, 0,
                              0.0f, 2000.0f, 0.01f, 2, 0.0f, "", nullptr, 0, 0);
}

// One of a group of radios checked, the others cleared.
void CheckOne(XLibCheck* const* radios, int count, int chosen) {
    for (int i = 0; i < count; ++i)
        if (radios[i]) radios[i]->SetChecked(i == chosen);
}

int Checked(const XLibCheck* box) {
    return box && (box->state & kCheckChecked) ? 1 : 0;
}

void EditText(EditBox* edit, char* out, int size) {
    out[0] = '\0';
    if (edit && edit->hwnd) GetWindowTextA(edit->hwnd, out, size);
}

void LimitSheet(LabelSheet* sheet) {
    sheet->pageWidth = std::max(sheet->pageWidth, 0.5f);
    sheet->pageHeight = std::max(sheet->pageHeight, 0.5f);
    sheet->labelWidth = std::max(sheet->labelWidth, 0.1f);
    sheet->labelHeight = std::max(sheet->labelHeight, 0.1f);
}

float* LengthField(LabelSheet* sheet, int row) {
    float* fields[12] = {&sheet->pageWidth, &sheet->pageHeight, &sheet->leftMargin,
                         &sheet->topMargin, &sheet->labelWidth, &sheet->labelHeight,
                         &sheet->hGap,      &sheet->vGap,       &sheet->innerLeft,
                         &sheet->innerTop,  &sheet->innerRight, &sheet->innerBottom};
    return fields[row];
}

void SetRgb(COLORREF pen, COLORREF fill) {
    SetPenColor(pen, true);
    SetFillColor(fill, true);
}

void Box(DrawingContext* context, int renderType, int left, int top, int right, int bottom) {
    GetGxAttributes()->renderType = static_cast<std::int16_t>(renderType);
    DrawRect(context, left, top, right, bottom);
}

} // namespace

LabelsDialogs& GetLabelsDialogs() {
    static LabelsDialogs dialogs{RunFileBrowser, RunFontDialog};
    return dialogs;
}

// ---------------------------------------------------------------------------------------------
// The window

XLabelsWin::XLabelsWin(HINSTANCE instanceHandle, HWND ownerHwnd, const char* caption,
                       std::int16_t clipArtModeValue, char* const* mainTextTable)
    : XLibWindow(instanceHandle, ownerHwnd, caption), texts(std::make_unique<LabelsTexts>()),
      mainTexts(mainTextTable), clipArtMode(clipArtModeValue),
      sheet(std::make_unique<LabelSheet>()) {
    InitLabels();
}

void XLabelsWin::InitLabels() {
    AppSettings* settings = GetSettings();
    texts->Load(settings->programFolder, "TSLYB.TXT", kLabelsWindowSection, false);
    ResetLabels(sheet.get());
    char styles[] = "STYLES", drawings[] = "DRAWINGS";
    JoinPath(settings->programFolder, styles, styleFolder);
    JoinPath(settings->programFolder, drawings, clipArtFolder);
    styleName[0] = '\0';
    page = nullptr;
    w = kClientWidth + 2 * GetSystemMetrics(SM_CXFRAME);
    h = kClientHeight + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
    const char* names[3] = {(*texts)[2], (*texts)[3], (*texts)[4]};
    tabs = new XLibTabGroup(this, "", kLabelsTabGroupId, 8, 8, 616, 400, 3, names, 120, 20, 8, 0, 3,
                            6);
}

XLabelsWin::~XLabelsWin() {
    if (sheet && sheet->modified && AskYesNoCancel((*texts)[10]) == 0)
        SaveLabelsSheetAs(hwnd, styleFolder, styleName, sheet.get(), texts->texts);
}

void XLabelsWin::PreCreate() {
    style = kWindowStyle;
    x = (GetSystemMetrics(SM_CXSCREEN) - w) >> 1;
    y = (GetSystemMetrics(SM_CYSCREEN) - h) >> 1;
}

void XLabelsWin::FillWindowClass(WNDCLASSA* wc) {
    XLibWindow::FillWindowClass(wc);
    wc->lpszClassName = "XLabelsWin";
    wc->hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}

void XLabelsWin::OnCreated() {
    if (clipArtMode && tabs) tabs->SetTabState(3, kTabHidden);
    PostMessageA(hwnd, WM_COMMAND, kLabelsSetTitle, 0);
}

void XLabelsWin::SetTitle() {
    char title[600];
    if (clipArtMode) {
        for (char* p = clipArtFolder; *p; ++p)
            *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        if (std::isalpha(static_cast<unsigned char>(clipArtFolder[0])))
            clipArtFolder[0] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(clipArtFolder[0])));
        std::snprintf(title, sizeof title, "%s  [%s]", (*texts)[1], clipArtFolder);
    } else {
        std::snprintf(title, sizeof title, "%s  [%s]", (*texts)[0],
                      styleName[0] ? styleName : "Untitled");
    }
    SetWindowTextA(hwnd, title);
}

LRESULT XLabelsWin::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (tabs && tabs->hwnd) {
            MoveWindow(tabs->hwnd, tabs->x, tabs->y, std::max(LOWORD(lParam) - 16, 0),
                       std::max(HIWORD(lParam) - 16, 0), TRUE);
            if (page && IsWindow(page->hwnd) && tabs->current >= 0) {
                RECT area{};
                GetClientRect(tabs->pages[tabs->current]->hwnd, &area);
                MoveWindow(page->hwnd, 0, 0, area.right, area.bottom, TRUE);
            }
        }
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = 200;
        info->ptMinTrackSize.y = 150;
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kLabelsClose) {
            Destroy();
            return 0;
        }
        if (LOWORD(wParam) == kLabelsSetTitle) {
            SetTitle();
            return 0;
        }
        break;
    case MsgTabChosen: {
        if (page || !tabs || lParam < 0 || lParam > 2) return 0;
        XLibContainer* area = tabs->pages[lParam];
        if (!area) return 0;
        RECT r{};
        if (area->hwnd) GetClientRect(area->hwnd, &r);
        const int pw = area->hwnd ? r.right : area->w, ph = area->hwnd ? r.bottom : area->h;
        const int id = 4001 + static_cast<int>(lParam);
        LabelsPage* built =
            lParam == 0   ? static_cast<LabelsPage*>(new XConLabels(area, id, pw, ph, this))
            : lParam == 1 ? static_cast<LabelsPage*>(new XConDimensions(area, id, pw, ph, this))
                          : static_cast<LabelsPage*>(new XConAutoNums(area, id, pw, ph, this));
        if (built->Create() != 0) return 0;
        page = built;
        ShowWindow(page->hwnd, SW_SHOW);
        return 0;
    }
    case MsgTabLeft:
        if (page && IsRegisteredObject(page) && IsWindow(page->hwnd)) {
            page->status = StatusOk;
            page->Destroy();
        }
        page = nullptr;
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int SaveLabelsSheetAs(HWND owner, char* folder, char* name, LabelSheet* sheet, char* const* texts) {
    FileBrowserData data{};
    CopyString(data.desc1, sheet->desc1, 63);
    CopyString(data.desc2, sheet->desc2, 63);
    const char* caption = texts && texts[13] ? texts[13] : "";
    if (GetLabelsDialogs().runFileBrowser(owner, folder, name, caption, kSaveQls, &data) < 0)
        return -1;
    CopyString(sheet->desc1, data.desc1, 63);
    CopyString(sheet->desc2, data.desc2, 63);
    return WriteLabelsStyleSheet(sheet, folder, name);
}

// ---------------------------------------------------------------------------------------------
// Pages

LabelsPage::LabelsPage(WindowBase* parentObject, int controlId, int width, int height,
                       XLabelsWin* window, int section)
    : XLibContainer(parentObject, "", controlId, 0, 0, width, height, 0, 3),
      texts(std::make_unique<UiTextTable<80, 2048>>()), owner(window), sheet(window->sheet.get()) {
    texts->Load(GetSettings()->programFolder, "TSLYB.TXT", static_cast<std::int16_t>(section),
                false);
}

void LabelsPage::PostTitle() {
    if (owner && owner->hwnd) PostMessageA(owner->hwnd, WM_COMMAND, kLabelsSetTitle, 0);
}

// The labels page.

XConLabels::XConLabels(WindowBase* parentObject, int controlId, int width, int height,
                       XLabelsWin* window)
    : LabelsPage(parentObject, controlId, width, height, window, kLabelsPageSection) {
    const UiTextTable<80, 2048>& t = *texts;
    new XLibGroup(this, t[0], -1, 0, 0, 248, 112, kGroupEtched, 0, 0, 0);
    desc[0] = new EditBox(this, "", 4100, 9, 21, 230, 22, 64, false, 0);
    desc[1] = new EditBox(this, "", 4101, 9, 49, 230, 22, 64, false, 0);
    labelTypes[0] = Radio(this, t[1], 4102, 8, 80, 112, 20);
    labelTypes[1] = Radio(this, t[2], 4103, 128, 80, 112, 20);
    folderButton = new XLibTButton(this, t[3], 4112, 8, 80, 120, 20, kPushButton, 0, 0, 0);
    const int w0 = width;
    const struct {
        int id, x, y, text;
    } buttons[] = {{4104, w0 - 344, 4, 4},  {4105, w0 - 344, 36, 5}, {4106, w0 - 272, 4, 6},
                   {4107, w0 - 272, 36, 7}, {4108, w0 - 200, 4, 8},  {4109, w0 - 200, 36, 9},
                   {4110, w0 - 128, 4, 10}};
    for (const auto& b : buttons) {
        auto* button =
            new XLibTButton(this, t[b.text], b.id, b.x, b.y, 64, 24, kPushButton, 0, 0, 0);
        button->SetHint(t[b.text + 15]);
    }
    new XLibBButton(this, "", IdHints, w0 - 88, 36, 24, 24, kBButtonBitmap, 0, 0);
    outline = Check(this, t[11], 4111, w0 - 200, 68, 128, 16);
}

void XConLabels::FillWindowClass(WNDCLASSA* wc) {
    XLibContainer::FillWindowClass(wc);
    wc->lpszClassName = "XConLabels";
}

void XConLabels::OnCreated() {
    XLibContainer::OnCreated();
    AddControlFrame(desc[0]);
    AddControlFrame(desc[1]);
    labelTypes[0]->SetHint((*texts)[17]);
    labelTypes[1]->SetHint((*texts)[18]);
    folderButton->SetHint((*texts)[27]);
    outline->SetHint((*texts)[26]);
    if (owner->clipArtMode) {
        ShowWindow(labelTypes[0]->hwnd, SW_HIDE);
        ShowWindow(labelTypes[1]->hwnd, SW_HIDE);
        labelTypes[1]->state |= kCheckDisabled;
    } else {
        ShowWindow(folderButton->hwnd, SW_HIDE);
    }
    RefreshFields();
}

void XConLabels::RefreshFields() {
    ++guard;
    desc[0]->SetText(sheet->desc1);
    desc[1]->SetText(sheet->desc2);
    CheckOne(labelTypes, 2, sheet->labelType ? 1 : 0);
    outline->SetChecked(sheet->outlineOnly != 0);
    --guard;
}

void XConLabels::StoreFields() {
    sheet->labelType = Checked(labelTypes[0]) ? 0 : 1;
    sheet->outlineOnly = static_cast<std::int16_t>(Checked(outline));
}

int XConLabels::CanClose() {
    StoreFields();
    return 1;
}

LRESULT XConLabels::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (guard) return 0;
        Command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_SETCURSOR:
        if (HIWORD(lParam) == WM_MOUSEMOVE) {
            for (int i = 0; i < 2; ++i)
                if (desc[i] && reinterpret_cast<HWND>(wParam) == desc[i]->hwnd) {
                    ShowHint(desc[i], (*texts)[15 + i]);
                    return TRUE;
                }
        }
        break;
    default:
        break;
    }
    return XLibContainer::HandleMessage(window, message, wParam, lParam);
}

void XConLabels::Command(int id, int code) {
    XLabelsWin& win = *owner;
    auto postAndRefresh = [&] {
        PostTitle();
        RefreshFields();
    };
    switch (id) {
    case 4100:
    case 4101:
        if (code == EN_CHANGE) {
            char line[64];
            EditText(desc[id - 4100], line, sizeof line);
            CopyString(id == 4100 ? sheet->desc1 : sheet->desc2, line, 63);
            sheet->modified = 1;
        }
        return;
    case 4102:
    case 4103:
        labelTypes[id == 4102 ? 1 : 0]->SetChecked(false);
        StoreFields();
        RefreshFields();
        sheet->modified = 1;
        return;
    case 4104:
        if (sheet->modified) {
            const int answer = AskYesNoCancel(win.texts->texts[10]);
            if (answer == kAnswerCancel) return;
            if (answer == 0)
                SaveLabelsSheetAs(hwnd, win.styleFolder, win.styleName, sheet, win.texts->texts);
        } else if (!(GetSettings()->options & kOptionNewWithoutAsking)) {
            if (AskYesNoCancel(win.texts->texts[11]) != 0) return;
        }
        ResetLabels(sheet);
        win.styleName[0] = '\0';
        postAndRefresh();
        return;
    case 4105: {
        if (sheet->modified) {
            const int answer = AskYesNoCancel(win.texts->texts[10]);
            if (answer == kAnswerCancel) return;
            if (answer == 0)
                SaveLabelsSheetAs(hwnd, win.styleFolder, win.styleName, sheet, win.texts->texts);
        }
        if (GetLabelsDialogs().runFileBrowser(hwnd, win.styleFolder, win.styleName,
                                              win.texts->texts[12], kOpenQls, nullptr) < 0)
            return;
        if (ReadLabelsStyleSheet(sheet, win.styleFolder, win.styleName) != 0) {
            win.styleName[0] = '\0';
            return;
        }
        PostTitle();
        DrawRulers();
        RefreshFields();
        return;
    }
    case 4106:
        StoreFields();
        if (win.styleFolder[0] && win.styleName[0])
            WriteLabelsStyleSheet(sheet, win.styleFolder, win.styleName);
        else
            SaveLabelsSheetAs(hwnd, win.styleFolder, win.styleName, sheet, win.texts->texts);
        postAndRefresh();
        return;
    case 4107:
        StoreFields();
        SaveLabelsSheetAs(hwnd, win.styleFolder, win.styleName, sheet, win.texts->texts);
        postAndRefresh();
        return;
    case 4108:
        GetLabelsDialogs().runFontDialog(hwnd, &sheet->font, "Label");
        sheet->fontHeight = sheet->font.size * 0.013888889f;
        sheet->modified = 1;
        return;
    case 4109:
        Print();
        return;
    case 4110:
        PostMessageA(win.hwnd, WM_COMMAND, kLabelsClose, 0);
        return;
    case 4112: {
        StoreFields();
        char name[260] = "";
        if (GetLabelsDialogs().runFileBrowser(hwnd, win.clipArtFolder, name, (*texts)[29],
                                              kChooseFolder, nullptr) >= 0)
            postAndRefresh();
        return;
    }
    default:
        return;
    }
}

void XConLabels::Print() {
    XLabelsWin& win = *owner;
    const std::int32_t kept = sheet->nextNumber;
    StoreFields();
    char question[600];
    std::snprintf(question, sizeof question, "%s%s", (*texts)[12], sheet->outlineOnly ? "\n" : "");
    const std::size_t used = std::strlen(question);
    if (win.clipArtMode)
        std::snprintf(question + used, sizeof question - used, "%s\n%s", (*texts)[14],
                      win.clipArtFolder);
    else
        std::snprintf(question + used, sizeof question - used, "%s", (*texts)[13]);
    if (MessageBoxA(hwnd, question, GetSettings()->title,
                    MB_OKCANCEL | MB_ICONINFORMATION | MB_TASKMODAL) != IDOK)
        return;
    sheet->repeatCount = 0;
    StoreFields();
    PrintLabels(hwnd, sheet, win.clipArtMode ? win.clipArtFolder : nullptr, win.texts->texts);
    if (!sheet->numbering) return;
    if (sheet->outlineOnly) {
        sheet->nextNumber = kept;
    } else if (win.styleName[0]) {
        RefreshFields();
        Command(4106, 0);
    }
}

// The dimensions page.

XConDimensions::XConDimensions(WindowBase* parentObject, int controlId, int width, int height,
                               XLabelsWin* window)
    : LabelsPage(parentObject, controlId, width, height, window, kDimensionsPageSection) {
    const UiTextTable<80, 2048>& t = *texts;
    CopyString(addFolder, GetSettings()->drawingsFolder, 259);
    new XLibGroup(this, t[0], -1, 0, 0, 184, 362, kGroupEtched, 0, 0, 0);
    static const char* const kNoUnits[5] = {"", "", "", "", ""};
    const char* const* units =
        owner->mainTexts ? const_cast<const char* const*>(owner->mainTexts + 4) : kNoUnits;
    unit = new XLibSpinButton(this, "", 4135, 76, 16, 100, 24, kSpinSunkenFrame, 0, 0, 0, 4, 1, 0,
                              0, "", units, 5, 0);
    const int headings[6] = {48, 92, 136, 180, 224, 312};
    for (int i = 0; i < 6; ++i) Label(this, t[1 + i], 8, headings[i], 52, 20, kTButtonLeft);
    for (int i = 0; i < 14; ++i) {
        Label(this, t[7 + i], 64, 48 + 22 * i, 52, 20, kTButtonRight);
        if (i < 12) {
            lengths[i] = LengthSpin(this, 4120 + i, 120, 48 + 22 * i, 56, 20);
        } else {
            lengths[i] = new XLibSpinButton(this, "", 4120 + i, 120, 48 + 22 * i, 56, 20,
                                            kSpinSunkenFrame | kSpinNumbers, 0, 0, 1, 30, 1, 0, 1,
                                            "", nullptr, 0, 0);
        }
    }
    Label(this, t[22], 192, 0, 220, 16, kTButtonLeft);
    stocks = new ComboBox(this, "", 4134, 192, 20, 220, 160, CBS_DROPDOWNLIST, 0, 0);
    sheetPreview = new XLibTButton(this, "", 4136, 192, 52, 220, 310, 7, 0, 0, 0);
    new XLibGroup(this, t[23], -1, 420, 0, 180, 92, kGroupEtched, 0, 0, 0);
    textLines[0] = Radio(this, t[24], 4137, 428, 20, 64, 16);
    textLines[1] = Radio(this, t[25], 4138, 428, 44, 64, 16);
    textLines[2] = Radio(this, t[26], 4139, 428, 68, 164, 16);
    textBelow[0] = Radio(this, t[27], 4140, 500, 20, 92, 16);
    textBelow[1] = Radio(this, t[28], 4141, 500, 44, 92, 16);
    artworkControls[0] = new XLibGroup(this, t[29], 4142, 420, 100, 180, 44, kGroupEtched, 0, 0, 0);
    artworkModes[1] = Radio(this, t[30], 4143, 428, 120, 50, 16);
    artworkModes[2] = Radio(this, t[31], 4144, 488, 120, 50, 16);
    artworkModes[0] = Radio(this, t[32], 4145, 544, 120, 50, 16);
    artworkControls[1] = new XLibTButton(this, t[33], 4146, 420, 152, 86, 20, kPushButton, 0, 0, 0);
    artworkControls[2] = new XLibTButton(this, t[34], 4147, 514, 152, 86, 20, kPushButton, 0, 0, 0);
    artwork = new ComboBox(this, "", 4148, 420, 180, 180, 80, CBS_DROPDOWNLIST, 0, 0);
    artworkControls[3] = artwork;
    keep = Check(this, t[35], 4149, 420, 212, 180, 16);
    labelPreview = new XLibTButton(this, "", 4150, 420, 236, 180, 126, 7, 0, 0, 0);
}

XConDimensions::~XConDimensions() {
    FreeLineList(&stockLines);
}

void XConDimensions::FillWindowClass(WNDCLASSA* wc) {
    XLibContainer::FillWindowClass(wc);
    wc->lpszClassName = "XConDimensions";
}

void XConDimensions::OnCreated() {
    XLibContainer::OnCreated();
    const UiTextTable<80, 2048>& t = *texts;
    unit->SetHint(t[40]);
    for (int i = 0; i < 14; ++i) lengths[i]->SetHint(t[41 + i]);
    for (int i = 0; i < 3; ++i) textLines[i]->SetHint(t[57 + i]);
    for (int i = 0; i < 2; ++i) textBelow[i]->SetHint(t[60 + i]);
    artworkModes[1]->SetHint(t[62]);
    artworkModes[2]->SetHint(t[63]);
    artworkModes[0]->SetHint(t[64]);
    keep->SetHint(t[68]);
    if (owner->clipArtMode) {
        for (WindowBase* control : artworkControls) ShowWindow(control->hwnd, SW_HIDE);
        for (XLibCheck* radio : artworkModes) ShowWindow(radio->hwnd, SW_HIDE);
    }
    if (LoadLabelStocks(&stockLines) >= 0) {
        for (std::int16_t i = 0; const char* stock = GetLabelStock(stockLines, i); ++i) {
            char entry[300];
            FormatLabelStockEntry(stock, entry, sizeof entry);
            SendMessageA(stocks->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        }
    }
    RefreshFields();
}

void XConDimensions::SelectLabelStock(int index) {
    const char* stock = GetLabelStock(stockLines, static_cast<std::int16_t>(index));
    if (!stock) return;
    ApplyLabelStock(sheet, stock);
    RefreshFields();
}

void XConDimensions::RebuildArtwork() {
    SendMessageA(artwork->hwnd, CB_RESETCONTENT, 0, 0);
    for (int slot = 0; slot < kMaxArtworkEntries && sheet->artworkName[slot][0]; ++slot) {
        Upper(sheet->artworkName[slot]);
        char entry[300];
        std::snprintf(entry, sizeof entry, "%2d. %s", slot + 1, sheet->artworkName[slot]);
        SendMessageA(artwork->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
}

int XConDimensions::SelectedArtwork() {
    return artwork && artwork->hwnd
               ? static_cast<int>(SendMessageA(artwork->hwnd, CB_GETCURSEL, 0, 0))
               : -1;
}

void XConDimensions::Repaint(XLibTButton* panel) {
    if (panel && panel->hwnd) InvalidateRect(panel->hwnd, nullptr, FALSE);
}

void XConDimensions::RefreshFields() {
    ++guard;
    LimitSheet(sheet);
    unit->SetIndex(GetSettings()->unit);
    for (int i = 0; i < 12; ++i) lengths[i]->SetValue(InchesToUnit(*LengthField(sheet, i)));
    lengths[12]->SetValue(sheet->across);
    lengths[13]->SetValue(sheet->down);
    CheckOne(artworkModes, 3,
             sheet->artworkMode == 1 || sheet->artworkMode == 2 ? sheet->artworkMode : 0);
    CheckOne(textLines, 3, sheet->textLines == 0 || sheet->textLines == 1 ? sheet->textLines : 2);
    CheckOne(textBelow, 2, sheet->textBelow ? 1 : 0);
    const int count = static_cast<int>(SendMessageA(artwork->hwnd, CB_GETCOUNT, 0, 0));
    const int selected = std::max(std::min(SelectedArtwork(), count - 1), 0);
    RebuildArtwork();
    SendMessageA(artwork->hwnd, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    keep->SetChecked(sheet->keepProportions != 0);
    Repaint(sheetPreview);
    Repaint(labelPreview);
    --guard;
}

void XConDimensions::StoreFields() {
    ++guard;
    for (int i = 0; i < 12; ++i) *LengthField(sheet, i) = UnitToInches(lengths[i]->GetValue());
    sheet->across = static_cast<std::int16_t>(lengths[12]->GetValue());
    sheet->down = static_cast<std::int16_t>(lengths[13]->GetValue());
    sheet->artworkMode = Checked(artworkModes[1]) ? 1 : (Checked(artworkModes[2]) ? 2 : 0);
    sheet->textLines = Checked(textLines[0]) ? 0 : (Checked(textLines[1]) ? 1 : 2);
    sheet->textBelow = Checked(textBelow[0]) ? 0 : 1;
    sheet->keepProportions = static_cast<std::int16_t>(Checked(keep));
    GetSettings()->unit = unit->GetIndex();
    LimitSheet(sheet);
    --guard;
}

int XConDimensions::CanClose() {
    StoreFields();
    return 1;
}

LRESULT XConDimensions::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETCURSOR:
        if (HIWORD(lParam) == WM_MOUSEMOVE) {
            if (reinterpret_cast<HWND>(wParam) == stocks->hwnd) {
                ShowHint(stocks, (*texts)[55]);
                return TRUE;
            }
            if (reinterpret_cast<HWND>(wParam) == artwork->hwnd) {
                ShowHint(artwork, (*texts)[67]);
                return TRUE;
            }
        }
        break;
    case MsgOwnerDraw: {
        XLibTButton* panel = static_cast<int>(wParam) == 4136   ? sheetPreview
                             : static_cast<int>(wParam) == 4150 ? labelPreview
                                                                : nullptr;
        if (!panel || !panel->hwnd) return 0;
        RECT r{};
        GetClientRect(panel->hwnd, &r);
        if (panel == sheetPreview)
            DrawSheetPreview(panel->hwnd, r.right, r.bottom);
        else
            DrawLabelPreview(panel->hwnd, r.right, r.bottom, sheet, SelectedArtwork());
        return 0;
    }
    case WM_COMMAND: {
        if (guard) return 0;
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id >= 4120 && id <= 4133) {
            StoreFields();
            Repaint(sheetPreview);
            Repaint(labelPreview);
            sheet->modified = 1;
        } else if (id == 4134 && code == CBN_SELCHANGE) {
            SelectLabelStock(static_cast<int>(SendMessageA(stocks->hwnd, CB_GETCURSEL, 0, 0)));
        } else if (id == 4135) {
            StoreFields();
            DrawRulers();
            RefreshFields();
            sheet->modified = 1;
        } else if ((id >= 4137 && id <= 4141) || (id >= 4143 && id <= 4145)) {
            if (id <= 4139)
                CheckOne(textLines, 3, id - 4137);
            else if (id <= 4141)
                CheckOne(textBelow, 2, id - 4140);
            else
                CheckOne(artworkModes, 3, id == 4145 ? 0 : id - 4142);
            StoreFields();
            Repaint(sheetPreview);
            sheet->modified = 1;
        } else if (id == 4146) {
            const int count = static_cast<int>(SendMessageA(artwork->hwnd, CB_GETCOUNT, 0, 0));
            if (count >= 9) return 0;
            addName[0] = '\0';
            if (GetLabelsDialogs().runFileBrowser(hwnd, addFolder, addName, (*texts)[75],
                                                  kImportArtwork, nullptr) < 0)
                return 0;
            Upper(addName);
            CopyString(sheet->artworkFolder[count], addFolder, 259);
            CopyString(sheet->artworkName[count], addName, 259);
            RebuildArtwork();
            SendMessageA(artwork->hwnd, CB_SETCURSEL, static_cast<WPARAM>(count), 0);
            Repaint(labelPreview);
            sheet->modified = 1;
        } else if (id == 4147) {
            const int k = SelectedArtwork();
            if (k < 0 || k > 8) return 0;
            for (int slot = k; slot < kArtworkSlots - 1; ++slot) {
                std::memcpy(sheet->artworkFolder[slot], sheet->artworkFolder[slot + 1], 260);
                std::memcpy(sheet->artworkName[slot], sheet->artworkName[slot + 1], 260);
            }
            sheet->artworkFolder[kArtworkSlots - 1][0] = '\0';
            sheet->artworkName[kArtworkSlots - 1][0] = '\0';
            RebuildArtwork();
            const int count = static_cast<int>(SendMessageA(artwork->hwnd, CB_GETCOUNT, 0, 0));
            SendMessageA(artwork->hwnd, CB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
            Repaint(labelPreview);
            sheet->modified = 1;
        } else if (id == 4148 && code == CBN_SELCHANGE) {
            Repaint(labelPreview);
        } else if (id == 4149) {
            StoreFields();
            Repaint(labelPreview);
            sheet->modified = 1;
        }
        return 0;
    }
    default:
        break;
    }
    return XLibContainer::HandleMessage(window, message, wParam, lParam);
}

void XConDimensions::DrawSheetPreview(HWND panel, int width, int height) {
    if (width < 20 || height < 20) return;
    SetCursorById(kCursorWaitId);
    HDC dc = GetDC(panel);
    DrawingContext context{};
    if (!dc || InitDrawingContext(panel, dc, &context, kOutputPlainWindow) != 0) {
        if (dc) ReleaseDC(panel, dc);
        SetCursorById(0);
        return;
    }
    RECT clip{2, 2, width - 3, height - 3};
    SetClipMode(&clip, 1);
    FillUiRect(panel, dc, 2, 2, width - 4, height - 4, 5);
    LimitSheet(sheet);
    const LabelSheet& s0 = *sheet;
    float s;
    int left, top, pw, ph;
    if (static_cast<float>(height) / width > s0.pageHeight / s0.pageWidth) {
        s = (width - 16) / s0.pageWidth;
        pw = width - 16;
        ph = RoundToShort(s0.pageHeight * s);
        left = 8;
        top = (height >> 1) - (ph >> 1);
    } else {
        s = (height - 16) / s0.pageHeight;
        ph = height - 16;
        pw = RoundToShort(s * s0.pageWidth);
        top = 8;
        left = (width >> 1) - (pw >> 1);
    }
    const int right = left + pw, bottom = top + ph;
    auto px = [s](float length) { return static_cast<int>(RoundToShort(length * s)); };
    const int lm = px(s0.leftMargin), tm = px(s0.topMargin), lw = px(s0.labelWidth),
              lh = px(s0.labelHeight), il = px(s0.innerLeft), it = px(s0.innerTop),
              ir = px(s0.innerRight), ib = px(s0.innerBottom);
    const int pl = px(s0.printerMargins[0]), pt = px(s0.printerMargins[1]),
              pr = px(s0.printerMargins[2]), pb = px(s0.printerMargins[3]);
    const int fh = px(s0.fontHeight), nx = px(s0.numberX), ny = px(s0.numberY);
    const int cb =
        s0.textLines == 0 ? 0 : (s0.textLines == 1 ? fh : RoundToShort(s0.fontHeight * s * 3));
    const float dx = s * s0.labelWidth + s * s0.hGap, dy = s * s0.labelHeight + s * s0.vGap;

    SetRgb(0xC0C0C0, 0xC0C0C0);
    Box(&context, RenderFill, left + 1, top + 1, left + pl - 1, bottom - 1);
    Box(&context, RenderFill, left + 1, bottom - pb, right - 1, bottom - 1);
    Box(&context, RenderFill, right - pr, top + 1, right - 1, bottom - 1);
    Box(&context, RenderFill, left + 1, top + 1, right - 1, top + pt);

    // The 7-point Arial screen font the settings made at start.
    HFONT small = GetSettings()->uiFont;
    float y = top + tm;
    for (int r = 0; r < s0.down; ++r, y += dy) {
        const int ry = RoundToShort(y);
        if (ry >= height - 3) break;
        float xf = left + lm;
        for (int c = 0; c < s0.across; ++c, xf += dx) {
            const int cx = RoundToShort(xf);
            if (s0.textLines > 0) {
                const int b = s0.textBelow ? ry + lh - ib : ry;
                SetRgb(0xFF0000, 0xFF0000);
                Box(&context, RenderFill, cx, b, cx + lw, b + cb);
            }
            if (s0.numbering) {
                SetRgb(0x0000FF, 0x0000FF);
                Box(&context, RenderFill, cx + il + nx, ry + it + ny, cx + il + nx + 4 * fh,
                    ry + it + ny + fh);
            }
            SetRgb(0x800000, 0x800000);
            Box(&context, RenderOutline, cx, ry, cx + lw, ry + lh);
            SetRgb(0xC0C0C0, 0xC0C0C0);
            DrawLine(&context, cx + il, ry + it, cx + lw - ir, ry + lh - ib);
            DrawLine(&context, cx + il, ry + lh - ib, cx + lw - ir, ry + it);
            SetRgb(0x000000, 0x000000);
            Box(&context, RenderOutline, cx + il, ry + it, cx + lw - ir, ry + lh - ib);
            if (!owner->clipArtMode && small) {
                char number[8];
                std::snprintf(number, sizeof number, "%d",
                              s0.artworkMode == 1 ? c + 1 : (s0.artworkMode == 2 ? r + 1 : 1));
                HGDIOBJ old = SelectObject(dc, small);
                SetBkMode(dc, TRANSPARENT);
                TextOutA(dc, ((il + lw - ir) >> 1) + cx - 3, ((it + lh - ib) >> 1) + ry - 6, number,
                         static_cast<int>(std::strlen(number)));
                SelectObject(dc, old);
                SelectObject(dc, GetStockObject(SYSTEM_FONT));
            }
        }
    }
    SetRgb(0x000000, 0x000000);
    Box(&context, RenderOutline, left, top, right, bottom);
    DrawLine(&context, left + 2, bottom + 1, right + 1, bottom + 1);
    DrawLine(&context, left + 2, bottom + 2, right + 2, bottom + 2);
    DrawLine(&context, right + 1, top + 2, right + 1, bottom + 1);
    DrawLine(&context, right + 2, top + 2, right + 2, bottom + 2);
    ReleaseDC(panel, dc);
    SetCursorById(0);
}

// The numbering page.

XConAutoNums::XConAutoNums(WindowBase* parentObject, int controlId, int width, int height,
                           XLabelsWin* window)
    : LabelsPage(parentObject, controlId, width, height, window, kNumberingPageSection) {
    const UiTextTable<80, 2048>& t = *texts;
    new XLibGroup(this, t[0], -1, 0, 0, 180, 216, kGroupEtched, 0, 0, 0);
    numbering = Check(this, t[1], 4160, 8, 20, 164, 16);
    for (int i = 0; i < 6; ++i) Label(this, t[2 + i], 8, 44 + 24 * i, 60, 20, kTButtonRight);
    position[0] = LengthSpin(this, 4161, 76, 44, 96, 20);
    position[1] = LengthSpin(this, 4162, 76, 68, 96, 20);
    const int limits[4] = {10, 10, 3, 32};
    for (int i = 0; i < 4; ++i)
        edits[i] = new EditBox(this, "", 4163 + i, 77, 93 + 24 * i, 94, 18, limits[i], false, 0);
    sample =
        new XLibTButton(this, "", 4167, 8, 188, 164, 20, kTButtonSunken | kTButtonLeft, 0, 0, 0);
    preview = new XLibTButton(this, "", 4168, 420, 236, 180, 126, 7, 0, 0, 0);
}

void XConAutoNums::FillWindowClass(WNDCLASSA* wc) {
    XLibContainer::FillWindowClass(wc);
    wc->lpszClassName = "XConAutoNums";
}

void XConAutoNums::OnCreated() {
    XLibContainer::OnCreated();
    for (EditBox* edit : edits) AddControlFrame(edit);
    numbering->SetHint((*texts)[10]);
    position[0]->SetHint((*texts)[11]);
    position[1]->SetHint((*texts)[12]);
    sample->SetHint((*texts)[13]);
    preview->SetHint((*texts)[14]);
    RefreshFields();
}

void XConAutoNums::ShowSample() {
    char text[kLabelNumberSize];
    FormatLabelNumber(sheet, text, 1);
    sample->SetText(text);
}

void XConAutoNums::RefreshFields() {
    ++guard;
    numbering->SetChecked(sheet->numbering != 0);
    position[0]->SetValue(InchesToUnit(sheet->numberX));
    position[1]->SetValue(InchesToUnit(sheet->numberY));
    char text[40];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(sheet->nextNumber));
    edits[0]->SetText(text);
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(sheet->step));
    edits[1]->SetText(text);
    std::snprintf(text, sizeof text, "%d", sheet->repeat);
    edits[2]->SetText(text);
    char mask[sizeof sheet->mask + 1] = "";
    std::memcpy(mask, sheet->mask, sizeof sheet->mask);
    edits[3]->SetText(mask);
    ShowSample();
    if (preview->hwnd) InvalidateRect(preview->hwnd, nullptr, FALSE);
    --guard;
}

void XConAutoNums::StoreFields() {
    ++guard;
    sheet->numbering = static_cast<std::int16_t>(Checked(numbering));
    sheet->numberX = UnitToInches(position[0]->GetValue());
    sheet->numberY = UnitToInches(position[1]->GetValue());
    char text[81];
    EditText(edits[0], text, sizeof text);
    sheet->nextNumber = static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
    EditText(edits[1], text, sizeof text);
    sheet->step = static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
    EditText(edits[2], text, sizeof text);
    sheet->repeat = static_cast<std::int16_t>(std::strtol(text, nullptr, 10));
    EditText(edits[3], text, sizeof text);
    CopyString(sheet->mask, text, 31);
    --guard;
}

int XConAutoNums::CanClose() {
    StoreFields();
    return 1;
}

LRESULT XConAutoNums::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MsgOwnerDraw:
        if (static_cast<int>(wParam) == 4168 && preview->hwnd) {
            RECT r{};
            GetClientRect(preview->hwnd, &r);
            DrawLabelPreview(preview->hwnd, r.right, r.bottom, sheet, 0);
        }
        return 0;
    case WM_SETCURSOR:
        if (HIWORD(lParam) == WM_MOUSEMOVE) {
            for (int i = 0; i < 4; ++i)
                if (edits[i] && reinterpret_cast<HWND>(wParam) == edits[i]->hwnd) {
                    ShowHint(edits[i], (*texts)[15 + i]);
                    return TRUE;
                }
        }
        break;
    case WM_COMMAND: {
        if (guard) return 0;
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id >= 4160 && id <= 4162) {
            StoreFields();
            if (preview->hwnd) InvalidateRect(preview->hwnd, nullptr, FALSE);
            sheet->modified = 1;
        } else if (id >= 4163 && id <= 4166 && code == EN_CHANGE) {
            StoreFields();
            ShowSample();
            sheet->modified = 1;
        }
        return 0;
    }
    default:
        break;
    }
    return XLibContainer::HandleMessage(window, message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------

XLabelsWin* OpenLabelsWindow(HINSTANCE instance, HWND owner, std::int16_t clipArtMode) {
    auto* main = dynamic_cast<XDrawWin*>(FindWindowObject(owner));
    auto* window = new XLabelsWin(instance, owner, "", clipArtMode, main ? main->texts : nullptr);
    if (window->Create() != 0) return nullptr;
    return window;
}

namespace {

WindowBase* MakeLabelsWindow(HINSTANCE instance, HWND owner) {
    return OpenLabelsWindow(instance, owner, 0);
}

WindowBase* MakeClipArtWindow(HINSTANCE instance, HWND owner) {
    return OpenLabelsWindow(instance, owner, 1);
}

} // namespace

void InstallLabelsHooks() {
    SetTopLevelWindowMaker(31, MakeLabelsWindow);
    SetTopLevelWindowMaker(11, MakeClipArtWindow);
}
