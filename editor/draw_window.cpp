/*
 * Builds the main window, routes its messages and takes it apart on close. The constructor makes
 * the child objects, OnCreated records their handles, adds the bars and opens a file named on the
 * command line, and LayoutChildren positions the children again on each size change. Slot 0 of
 * bars holds the docked main bar and the later slots the floating tool windows, whose open flags
 * and rectangles are kept in the settings. WM_COMMAND passes through HandleMessage to
 * HandleCommand. CanClose lets the top-level tool windows and the save question refuse before it
 * destroys the bars and the canvas.
 */
#include "editor/draw_window.h"

#include "base/paths.h"
#include "base/strings.h"
#include "base/ui_text_table.h"
#include "editor/canvas_window.h"
#include "editor/command_table.h"
#include "editor/document_file_commands.h"
#include "editor/draw_application.h"
#include "editor/file_browser.h"
#include "editor/font_dialog.h"
#include "editor/info_box.h"
#include "editor/main_layout.h"
#include "editor/main_ui_texts.h"
#include "editor/path_measure.h"
#include "editor/recent_files.h"
#include "editor/selection_seam.h"
#include "editor/text_style_sheet_dialog.h"
#include "editor/top_level_windows.h"
#include "editor/view_geometry.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "engine/graphics_kernel.h"
#include "engine/text_style_sheet.h"
#include "toolkit/button_bar.h"
#include "toolkit/float_hint.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/status_bar.h"
#include "toolkit/text_button.h"
#include "toolkit/ui_drawing.h"
#include "toolkit/window_registry.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr DWORD kMainWindowStyle = 0x13CF0000; // overlapped, visible, clip children, maximized
constexpr std::int16_t kBarButtonFlags = 0x2A; // framed push button with a bitmap face
constexpr int kMinTrackWidth = 450;
constexpr int kMinTrackHeight = 320;

// Applies one computed place: a place that is not shown hides the window, otherwise it is moved
// and shown without being activated or changing the stacking order. With keepSize the place's
// width and height are ignored.
void Place(HWND hwnd, const ChildPlace& place, bool keepSize = false) {
    if (!hwnd) return;
    if (!place.shown) {
        ShowWindow(hwnd, SW_HIDE);
        return;
    }
    UINT how = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
    if (keepSize) how |= SWP_NOSIZE;
    SetWindowPos(hwnd, nullptr, place.x, place.y, place.w, place.h, how);
}

HWND HandleOf(const WindowBase* window) {
    return window ? window->hwnd : nullptr;
}

// The window's rectangle as left, top, width, height.
ToolWindowRect RectOf(HWND hwnd) {
    // Screen coordinates, the form in which tool window positions are kept; left 100 and right 340
    // give a width of 240.
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

} // namespace

XDrawWin::XDrawWin(HINSTANCE instanceHandle, HWND ownerHwnd, const char* windowTitle,
                   const char* commandText, char** uiTexts)
    : XLibWindow(instanceHandle, ownerHwnd, windowTitle), texts(uiTexts) {
    // A copy is kept because OnCreated reads it later; a null text becomes an empty one, which
    // opens no file.
    CopyString(commandLine, commandText ? commandText : "", sizeof commandLine - 1);
    statusHeight = GetSystemMetrics(SM_CXSCREEN) <= 800 ? 16 : 20;
    if (status != 0) return;

    // The children are created with the window, hidden until the layout shows them.
    rulerCorner =
        new XLibTButton(this, "", kRulerCornerId, 0, 0, 24, 24, kTButtonOwnerDraw, 0, 1, 0);
    rulerCorner->style = WS_CHILD;
    rulerCorner->SetHint(MainUiText(texts, 11));
    horizontalRuler = new XLibTButton(this, "", kHorizontalRulerId, 0, 0, rulerWidth, rulerWidth,
                                      kTButtonOwnerDraw, 0, 0, 0);
    horizontalRuler->style = WS_CHILD;
    verticalRuler = new XLibTButton(this, "", kVerticalRulerId, 0, 0, rulerWidth, rulerWidth,
                                    kTButtonOwnerDraw, 0, 0, 0);
    verticalRuler->style = WS_CHILD;
    // The canvas gets the address of this window's polyObjectParams, so the window must outlive
    // any use the canvas makes of it.
    canvas = new XDrawingWin(this, "", &polyObjectParams);
    verticalScrollBar = new ScrollBar(this, "", kVerticalScrollBarId, 0, 0, scrollBarWidth,
                                      scrollBarWidth, SBS_VERT);
    verticalScrollBar->style = WS_CHILD | SBS_VERT;
    horizontalScrollBar = new ScrollBar(this, "", kHorizontalScrollBarId, 0, 0, scrollBarWidth,
                                        scrollBarWidth, SBS_HORZ);
    horizontalScrollBar->style = WS_CHILD | SBS_HORZ;
    showPageButton = new XLibTButton(this, "", kShowPageButtonId, 0, 0, 16, 16, 522, 0, 1, 0);
    showPageButton->style = WS_CHILD;
}

void XDrawWin::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    windowClass->lpszMenuName = MAKEINTRESOURCEA(1);
    windowClass->hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass->lpszClassName = "XDrawWin";
}

void XDrawWin::PreCreate() {
    // Overlapped, visible, clipping its children, maximized. The window is made hidden and
    // shown maximized once it answers its messages, so that the desktop learns its minimum
    // size from WM_GETMINMAXINFO when it first shows it.
    style = kMainWindowStyle & ~static_cast<DWORD>(WS_VISIBLE);
    showCommand = SW_SHOWMAXIMIZED;
}

// The cast holds because CreateMainToolBar and ToggleToolWindow store XLibBBarWin objects in bars;
// a slot that is out of range or closed gives null.
XLibBBarWin* XDrawWin::Bar(int slot) const {
    if (slot < 0 || slot >= kMainBarSlots) return nullptr;
    return static_cast<XLibBBarWin*>(bars[slot]);
}

void XDrawWin::OnCreated() {
    AppSettings* s = GetSettings();
    SetAppWindows(instance, hwnd, HandleOf(canvas), HandleOf(horizontalRuler),
                  HandleOf(verticalRuler), HandleOf(horizontalScrollBar),
                  HandleOf(verticalScrollBar));
    // From here on WM_SIZE lays out the children; earlier size messages are ignored because the
    // handles are not yet recorded.
    windowsRecorded_ = true;
    if (!(s->options & OptionHints)) SetHintsEnabled(0);
    if ((s->options & OptionIdleMode) && GetDrawApplication()) GetDrawApplication()->SetIdleMode(1);
    CreateMainToolBar();
    CreateStatusBar();
    // Each set flag reopens its tool window. These slots are still empty at this point, so the
    // toggle opens and does not close.
    for (int id = CmdDrawingWindow; id <= CmdSpecialWindow; ++id)
        if (s->toolWindowFlags[id - GroupMainBar]) ToggleToolWindow(id);
    BuildRecentFileMenu();
    CopyString(s->drawingsFolder, s->recentPaths[0], 259);
    s->drawingName[0] = '\0';
    // The drawing keeps its name only when it is opened: a name without its lines would have
    // the next save write an empty drawing over the file.
    if (commandLine[0] && IsExistingFile(commandLine)) {
        char path[260];
        CopyString(path, commandLine, 259);
        // Reopen mode 1 loads the file without the browser; when the path cannot be split, no file
        // is opened.
        if (SplitPath(s->drawingsFolder, s->drawingName, path) == 0)
            OpenDrawingFile(hwnd, s->drawingsFolder, s->drawingName, 1, 0, texts);
    }
    // The bars must exist by now, since the layout measures their heights.
    LayoutChildren(1);
    SetCurrentTool(0);
    // Posted, not sent, so that the command runs from the message loop after the creation steps
    // have finished.
    PostMessageA(hwnd, WM_COMMAND, CmdShowPage, 0);
}

void XDrawWin::CreateMainToolBar() {
    if (bars[0]) {
        bars[0]->Destroy();
        bars[0] = nullptr;
    }
    const CommandEntry* table = GetCommandTable();
    // Marks the groups that have at least one command, so that a button for an empty tool window
    // can be left out below.
    bool groupUsed[kMainBarSlots] = {};
    for (int id = kFirstCommand; id <= kLastCommand; ++id)
        if (table[id].present && table[id].group >= GroupMainBar && table[id].group <= GroupSpecial)
            groupUsed[table[id].group - GroupMainBar] = true;

    // The bar is given no count. The extra entry stays zeroed even when kMaxBarButtons are filled,
    // so the list still ends with an empty one.
    BarButtonSpec specs[kMaxBarButtons + 1] = {};
    int count = 0;
    // Adds a gap with id -1, but not at the start, not twice in a row and not beyond the limit. If
    // no button from 20 to 25 is present, the calls at 20 and 26 together leave one gap.
    auto separator = [&] {
        if (count > 0 && specs[count - 1].id != -1 && count < kMaxBarButtons)
            specs[count++] = {-1, 0, 0, 0, 0, nullptr, nullptr};
    };
    for (int id = kFirstCommand; id <= kLastCommand && count < kMaxBarButtons; ++id) {
        // These ids begin a new block of buttons. The break leaves only the switch, so the command
        // itself is still considered after the gap.
        switch (id) {
        case 3:
        case 20:
        case 26:
        case 30:
        case 40:
        case 60:
        case 130:
        case 136:
            separator();
            break;
        default:
            break;
        }
        // The separator may have taken the last free entry.
        if (count >= kMaxBarButtons) break;
        const CommandEntry& e = table[id];
        if (!e.present || e.group != GroupMainBar) continue;
        // Tool window commands carry the number of the group they open, so the id itself finds the
        // entry in groupUsed.
        if (id >= GroupMainBar && id <= GroupSpecial && !groupUsed[id - GroupMainBar]) continue;
        specs[count++] = {static_cast<std::int16_t>(id),
                          kBarButtonFlags,
                          static_cast<std::int16_t>(id),
                          0,
                          0,
                          nullptr,
                          MainUiText(texts, 220 + id)};
    }
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    auto* bar = new XLibBBarWin(this, "", kMainToolBarId, 0, 0, screenWidth, buttonSize + 8,
                                kBarRaisedFrame | kBarHorizontal, 3, specs, 24, 24, 4, 0);
    // A bar that cannot be created leaves the slot null, and LayoutChildren then counts its height
    // as 0.
    if (bar->Create() == 0) bars[0] = bar;
}

void XDrawWin::CreateStatusBar() {
    if (statusBar) {
        statusBar->Destroy();
        statusBar = nullptr;
        // The canvas holds a second pointer to the bar; it is cleared here so that it does not
        // point at a destroyed object if the new bar fails.
        if (canvas) canvas->statusBar = nullptr;
    }
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const BarPanelSpec panels[] = {
        {kStatusPanelId, 288, static_cast<std::int16_t>(screenWidth - 2), 2, 6, nullptr, nullptr},
        {}};
    auto* bar =
        new XLibTBarWin(this, "", kStatusBarId, 0, 0, screenWidth, statusHeight + 4,
                        kStatusBarBorder | kStatusBarRaisedFrame, 2, panels, statusHeight, 1, 0);
    if (bar->Create() != 0) return;
    statusBar = bar;
    if (canvas) canvas->statusBar = bar;
}

int XDrawWin::ToggleToolWindow(int id) {
    if (id < CmdDrawingWindow || id > CmdSpecialWindow) return -1;
    // The command id is also the number of its button group, and its distance from GroupMainBar is
    // the slot.
    const int slot = id - GroupMainBar;
    AppSettings* s = GetSettings();
    HMENU menu = GetMenu(hwnd);
    if (bars[slot]) {
        s->toolWindowFlags[slot] = 0;
        // The rectangle must be read before Destroy, which takes the window handle away.
        s->toolWindowRects[slot] = RectOf(bars[slot]->hwnd);
        bars[slot]->Destroy();
        bars[slot] = nullptr;
        if (menu) CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_UNCHECKED);
        return 0;
    }
    const CommandEntry* table = GetCommandTable();
    BarButtonSpec specs[kMaxBarButtons + 1] = {};
    int count = 0;
    for (int command = kFirstCommand; command <= kLastCommand && count < kMaxBarButtons; ++command)
        if (table[command].present && table[command].group == id)
            specs[count++] = {static_cast<std::int16_t>(command),
                              kBarButtonFlags,
                              static_cast<std::int16_t>(command),
                              0,
                              0,
                              nullptr,
                              MainUiText(texts, 220 + command)};
    if (count == 0) {
        MessageBoxA(nullptr, MainUiText(texts, 12), kProgramTitle, MB_TASKMODAL | MB_ICONERROR);
        return -1;
    }
    RECT area{};
    // The place is worked out in screen coordinates, so both corners of the canvas are converted.
    // Without a canvas window the area stays zero.
    if (canvas && canvas->hwnd) {
        GetClientRect(canvas->hwnd, &area);
        POINT topLeft{area.left, area.top};
        POINT bottomRight{area.right, area.bottom};
        ClientToScreen(canvas->hwnd, &topLeft);
        ClientToScreen(canvas->hwnd, &bottomRight);
        area = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    const ToolWindowPlace place = ComputeToolWindowPlace(
        {id, count, s->toolWindowRects[slot], area, GetSystemMetrics(SM_CXSCREEN),
         GetSystemMetrics(SM_CYSCREEN), buttonSize, toolBorder, toolGap,
         GetSystemMetrics(SM_CYCAPTION) / 2});
    auto* window = new XLibBBarWin(
        this, MainUiText(texts, 80 + id), 0, place.left, place.top, place.width, place.height,
        kBarFloating | kBarRaisedFrame | kBarFrame, 3, specs, 24, 24, toolBorder, toolGap);
    // On failure the slot, the saved flag and the menu check mark stay as they were; they change
    // only once the window exists.
    if (window->Create() != 0) return -1;
    bars[slot] = window;
    s->toolWindowFlags[slot] = 1;
    s->toolWindowRects[slot] = RectOf(window->hwnd);
    if (menu) CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_CHECKED);
    return 0;
}

void XDrawWin::LayoutChildren(int show) {
    HWND children[] = {HandleOf(statusBar),         HandleOf(rulerCorner),
                       HandleOf(horizontalRuler),   HandleOf(verticalRuler),
                       HandleOf(verticalScrollBar), HandleOf(horizontalScrollBar),
                       HandleOf(showPageButton),    HandleOf(canvas)};
    // Hiding covers the floating tool windows too, so none stays on the desktop when the main
    // window is minimized.
    if (!show) {
        for (HWND child : children)
            if (child) ShowWindow(child, SW_HIDE);
        for (WindowBase* bar : bars)
            if (bar && bar->hwnd) ShowWindow(bar->hwnd, SW_HIDE);
        return;
    }
    // A minimized window has no useful client area to divide.
    if (IsIconic(hwnd)) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    auto heightOf = [](const WindowBase* window) {
        RECT r{};
        if (window && window->hwnd) GetWindowRect(window->hwnd, &r);
        return static_cast<int>(r.bottom - r.top);
    };
    const MainLayout layout = ComputeMainLayout(
        {client.right, client.bottom, GetSettings()->options, heightOf(bars[0]),
         heightOf(statusBar), rulerWidth, scrollBarWidth, GetSystemMetrics(SM_CXSCREEN)});
    Place(HandleOf(statusBar), layout.statusBar);
    Place(HandleOf(bars[0]), layout.toolBar);
    Place(HandleOf(verticalScrollBar), layout.verticalScrollBar);
    Place(HandleOf(horizontalScrollBar), layout.horizontalScrollBar);
    Place(HandleOf(showPageButton), layout.showPageButton);
    // The corner button keeps the 24 x 24 it was made with and is only moved.
    Place(HandleOf(rulerCorner), layout.rulerCorner, true);
    Place(HandleOf(horizontalRuler), layout.horizontalRuler);
    Place(HandleOf(verticalRuler), layout.verticalRuler);
    Place(HandleOf(canvas), layout.canvas);
    // Brings back the tool windows hidden by a minimize. Slot 0 was placed above, and SW_SHOWNA
    // leaves the active window active.
    for (int slot = 1; slot < kMainBarSlots; ++slot)
        if (bars[slot] && bars[slot]->hwnd) ShowWindow(bars[slot]->hwnd, SW_SHOWNA);
}

// Returns the address of the member, so that OpenTopLevelToolWindow can both test and replace the
// pointer; an unknown id gives null.
WindowBase** XDrawWin::TopLevelSlot(int id) {
    switch (id) {
    case 11:
        return &clipArtWindow;
    case 30:
        return &movieWindow;
    case 31:
        return &labelsWindow;
    case 32:
        return &fontEditorWindow;
    default:
        return nullptr;
    }
}

int XDrawWin::OpenTopLevelToolWindow(int id) {
    WindowBase** slot = TopLevelSlot(id);
    if (!slot) return -1;
    // A window the user closed has deleted its object: only a registered object is looked at.
    if (*slot && IsRegisteredObject(*slot) && IsWindow((*slot)->hwnd)) {
        ShowWindow((*slot)->hwnd, SW_RESTORE);
        SetFocus((*slot)->hwnd);
        return 0;
    }
    *slot = nullptr;
    // The movie editor, the labels window and the font editor come from the layers above.
    if (TopLevelWindowMaker make = GetTopLevelWindowMaker(id)) {
        // A maker that is absent or returns null leads to the beep and -1, with the slot left
        // empty.
        if (WindowBase* window = make(instance, hwnd)) {
            *slot = window;
            return 0;
        }
    }
    MessageBeep(0);
    return -1;
}

// Returns 1 to let the window close and 0 to keep it open. Nothing after the save question can
// refuse, so the bars and the canvas are destroyed only when the close is certain.
int XDrawWin::CanClose() {
    AppSettings* s = GetSettings();
    ShowHelp(hwnd, s->programFolder, s->exeName, -1);
    // The top-level tool windows go first: one that refuses (its own save question cancelled)
    // keeps the program open before the drawing's question has been asked.
    for (WindowBase** slot :
         {&fontEditorWindow, &clipArtWindow, &labelsWindow, &spareWindow, &movieWindow}) {
        if (!*slot) continue;
        WindowBase* window = *slot;
        if (!IsRegisteredObject(window) || !IsWindow(window->hwnd)) {
            *slot = nullptr;
            continue;
        }
        window->status = StatusOk;
        // A refusal leaves the drawing and the main window as they are, though tool windows
        // destroyed earlier in this loop stay closed.
        if (window->Destroy() != 0) return 0;
        *slot = nullptr;
    }
    if (ConfirmSaveOnClose(hwnd, texts) != 0) return 0;
    for (int slot = 0; slot < kMainBarSlots; ++slot) {
        // Every slot's flag is written again, so a tool window closed during this run does not
        // return at the next start.
        s->toolWindowFlags[slot] = 0;
        if (!bars[slot]) continue;
        s->toolWindowFlags[slot] = 1;
        s->toolWindowRects[slot] = RectOf(bars[slot]->hwnd);
        bars[slot]->Destroy();
        bars[slot] = nullptr;
    }
    if (statusBar) {
        statusBar->Destroy();
        statusBar = nullptr;
    }
    if (canvas) {
        canvas->Destroy();
        canvas = nullptr;
    }
    return 1;
}

void XDrawWin::UpdateTitle() {
    AppSettings* s = GetSettings();
    s->redrawFlags &= ~kRedrawTitle;
    // A name of 259 characters with the 21-character title and the space and brackets makes 283,
    // so it fits; snprintf would cut a longer text.
    char text[400];
    std::snprintf(text, sizeof text, "%s [%s]", kProgramTitle,
                  s->drawingName[0] ? s->drawingName : MainUiText(texts, 9));
    SetWindowTextA(hwnd, text);
}

void XDrawWin::AddRecentFile(const char* folder, const char* name) {
    if (!folder || !name || !folder[0] || !name[0]) return;
    AddRecentEntry(GetSettings(), folder, name);
    BuildRecentFileMenu();
    UpdateTitle();
}

void XDrawWin::BuildRecentFileMenu() {
    // Loading the menu again drops the entries appended by an earlier call, so that the list does
    // not grow with each rebuild.
    SetMenu(1);
    if (DrawApplication* application = GetDrawApplication()) application->LoadAccelerators(1);
    const AppSettings* s = GetSettings();
    HMENU menu = GetMenu(hwnd);
    HMENU file = menu ? GetSubMenu(menu, 0) : nullptr;
    bool separated = false;
    for (int i = 0; file && i < kRecentFiles; ++i) {
        if (!HasRecentEntry(s, i)) continue;
        if (!separated) AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        separated = true;
        char path[260];
        if (JoinPathCopy(s->recentPaths[i], s->recentNames[i], path) != 0) continue;
        // The command number follows the slot, not the menu position: with slots 0 and 2 filled,
        // the two entries are CmdRecentFile1 and CmdRecentFile1 + 2.
        AppendMenuA(file, MF_STRING, static_cast<UINT_PTR>(CmdRecentFile1 + i), path);
    }
    DrawMenuBar(hwnd);
}

void XDrawWin::ShowInfoBox() {
    if (!GetSelectionRecord()) return;
    const AppSettings* s = GetSettings();
    const DrawingContext* document = GetDrawingDocument();
    InfoBoxFacts facts{};
    facts.selectedCount = QuerySelectionKey(2);
    facts.kind = QuerySelectionKey(3);
    facts.subkind = QuerySelectionKey(4);
    facts.options = s->options;
    facts.unit = s->unit;
    facts.objectName = document->state.objectName;
    facts.smartName = document->state.smartFlag ? document->state.smartName : nullptr;
    if (IsInfoBoxPath(facts.kind, facts.subkind)) {
        // A path is measured on its points: a frame-mode selection goes to point mode first.
        if (GetSelectionMode() == 1) {
            RunEditOperationHook(kEditOpToggleEditMode);
            SetCurrentTool(CmdSelectTool);
        }
        // Zeroed so that the facts copied below are defined even when MeasurePath fails.
        float width = 0, height = 0, area = 0, perimeter = 0;
        facts.measured = MeasurePath(&width, &height, &area, &perimeter) == kMeasureDone;
        facts.width = width;
        facts.height = height;
        facts.area = area;
        facts.perimeter = perimeter;
        // The size of one screen pixel in the chosen unit: at 96 dpi that is 1/96 inch, or about
        // 0.26 if the unit is millimetres.
        facts.unitFactor = InchesToUnit(1.0f / static_cast<float>(GetDeviceDpi(nullptr)));
    }
    const std::string text = BuildInfoBoxText(texts, facts);
    MessageBoxA(nullptr, text.c_str(), kProgramTitle, MB_TASKMODAL | MB_ICONINFORMATION);
}

// Picks the editor by the selection: kind 23 gets the font dialog, kind 8 with subkind 6 the style
// sheet dialog, and anything else the default font command. Both dialogs work on a local copy that
// is written back only on a result of 0, so a cancelled dialog leaves the selection alone.
int XDrawWin::EditSelectionStyle() {
    const int kind = QuerySelectionKey(3);
    const int subkind = QuerySelectionKey(4);
    if (kind == 23) {
        FontSpec spec{};
        GetSelectionPropertyHook(14, &spec, sizeof spec);
        if (RunFontDialog(hwnd, &spec, MainUiText(texts, 16)) == 0) {
            SetSelectionPropertyHook(14, &spec, sizeof spec, 1);
            RequestRedraw(kRedrawCanvas);
        }
        return 0;
    }
    if (kind == 8 && subkind == 6) {
        TextStyleSheet sheet;
        InitTextStyleSheet(&sheet);
        GetSelectionPropertyHook(15, &sheet, sizeof sheet);
        if (RunTextStyleSheetDialog(hwnd, &sheet) == 0)
            SetSelectionPropertyHook(15, &sheet, sizeof sheet, 0);
        return 0;
    }
    SendMessageA(hwnd, WM_COMMAND, CmdSetDefaultFont, 0);
    return 0;
}

void XDrawWin::RepaintRulerCorner() {
    // No background erase is requested because PaintRulerCorner fills the whole area itself.
    if (rulerCorner && rulerCorner->hwnd) InvalidateRect(rulerCorner->hwnd, nullptr, FALSE);
}

void XDrawWin::PaintRulerCorner() {
    if (!rulerCorner || !rulerCorner->hwnd) return;
    const AppSettings* s = GetSettings();
    HWND corner = rulerCorner->hwnd;
    HDC dc = GetDC(corner);
    FillUiRect(corner, dc, 0, 0, rulerCorner->w, rulerCorner->h, 3);
    // Without a user interface font the device context keeps its own, and then there is nothing to
    // put back at the end.
    HGDIOBJ oldFont = s->uiFont ? SelectObject(dc, s->uiFont) : nullptr;
    // A COLORREF holds blue, green and red from the higher byte down, so this is a dark blue.
    SetTextColor(dc, 0x800000);
    SetBkMode(dc, TRANSPARENT);
    // Units 0 to 4 take entries 4 to 8, so unit 2 reads entry 6; any other value draws no text.
    const char* unit = s->unit >= 0 && s->unit <= 4 ? MainUiText(texts, 4 + s->unit) : "";
    TextOutA(dc, 2, 2, unit, static_cast<int>(std::strlen(unit)));
    if (oldFont) SelectObject(dc, oldFont);
    ReleaseDC(corner, dc);
}

void XDrawWin::OnScroll(bool horizontal, WPARAM wParam) {
    // The high word is taken as signed: 0xFFF6 means -10, not 65526.
    const int position = static_cast<std::int16_t>(HIWORD(wParam));
    // The horizontal codes share their values with the vertical ones, so one switch serves both
    // scroll bars.
    switch (LOWORD(wParam)) {
    case SB_LINEUP: // SB_LINELEFT
        ScrollView(horizontal ? kScrollLineLeft : kScrollLineUp, 0);
        break;
    case SB_LINEDOWN: // SB_LINERIGHT
        ScrollView(horizontal ? kScrollLineRight : kScrollLineDown, 0);
        break;
    case SB_PAGEUP:
    case SB_TOP:
        ScrollView(horizontal ? kScrollPageLeft : kScrollPageUp, 0);
        break;
    case SB_PAGEDOWN:
    case SB_BOTTOM:
        ScrollView(horizontal ? kScrollPageRight : kScrollPageDown, 0);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        ScrollView(kScrollThumb | (horizontal ? kScrollHorizontalThumb : kScrollVerticalThumb),
                   position);
        break;
    case SB_ENDSCROLL:
        ScrollView(kScrollRecomputeView, 0);
        break;
    default:
        break;
    }
}

LRESULT XDrawWin::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        HandleCommand(LOWORD(wParam));
        return 0;
    case WM_SIZE:
        if (!windowsRecorded_) return 0;
        if (wParam == SIZE_MINIMIZED) {
            LayoutChildren(0);
            return 0;
        }
        LayoutChildren(1);
        // Operation 21 is the same selection reset that the document commands run after a load.
        RunEditOperationHook(21);
        RequestRedraw(0x7000);
        return 0;
    case WM_GETMINMAXINFO:
        if (!IsIconic(window)) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize.x = kMinTrackWidth;
            info->ptMinTrackSize.y = kMinTrackHeight;
        }
        return 0;
    case WM_HSCROLL:
        OnScroll(true, wParam);
        return 0;
    case WM_VSCROLL:
        OnScroll(false, wParam);
        return 0;
    case WM_MENUSELECT:
        ShowCommandHint(LOWORD(wParam));
        return 0;
    case MsgBarButtonHover:
        ShowCommandHint(static_cast<int>(wParam));
        return 0;
    case MsgBarButtonLeave:
        ShowCommandHint(0);
        return 0;
    case WM_LBUTTONDOWN: {
        POINT cursor{};
        GetCursorPos(&cursor);
        // The click is matched by the cursor's screen position. Each click on the vertical ruler
        // flips the axis option and redraws the ruler, so a second click restores the first
        // direction.
        if (verticalRuler && verticalRuler->hwnd &&
            WindowFromPoint(cursor) == verticalRuler->hwnd) {
            GetSettings()->options ^= OptionTopDownAxis;
            DrawVerticalRuler();
        }
        return 0;
    }
    case WM_LBUTTONUP:
        UpdateCommandStates(GetSettings()->currentTool);
        return 0;
    case MsgPopupClosed: {
        // The message carries the handle of a window that is closing by itself. Its slot is only
        // cleared and Destroy is not called again, so later calls do not follow a dead pointer.
        const HWND closing = reinterpret_cast<HWND>(lParam);
        for (WindowBase** slot :
             {&fontEditorWindow, &clipArtWindow, &labelsWindow, &spareWindow, &movieWindow})
            if (*slot && (*slot)->hwnd == closing) *slot = nullptr;
        // A tool window that went by itself leaves its slot, so nothing points at it.
        for (int slot = 1; slot < kMainBarSlots; ++slot)
            if (bars[slot] && bars[slot]->hwnd == closing) bars[slot] = nullptr;
        return 0;
    }
    case MsgOwnerDraw:
        switch (static_cast<int>(wParam)) {
        case kHorizontalRulerId:
            DrawHorizontalRuler();
            GetSettings()->redrawFlags &= ~kRedrawRulers;
            break;
        case kVerticalRulerId:
            DrawVerticalRuler();
            GetSettings()->redrawFlags &= ~kRedrawRulers;
            break;
        case kRulerCornerId:
            // The corner sits between the rulers and shows only with them.
            if (GetSettings()->options & OptionRulers) PaintRulerCorner();
            break;
        default:
            break;
        }
        return 0;
    default:
        return XLibWindow::HandleMessage(window, message, wParam, lParam);
    }
}
