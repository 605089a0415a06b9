#include "editor/command_dispatch.h"

#include "base/strings.h"
#include "editor/about_box.h"
#include "editor/canvas_window.h"
#include "editor/chart_dialog_seam.h"
#include "editor/command_table.h"
#include "editor/cursors.h"
#include "editor/document_file_commands.h"
#include "editor/draw_application.h"
#include "editor/draw_window.h"
#include "editor/edit_text_dialog.h"
#include "editor/font_dialog.h"
#include "editor/line_fill_dialog.h"
#include "editor/main_ui_texts.h"
#include "editor/object_name_dialog.h"
#include "editor/page_layout_dialog.h"
#include "editor/palette_editor.h"
#include "editor/poly_object_dialog.h"
#include "editor/preferences_dialog.h"
#include "editor/print_job.h"
#include "editor/recent_files.h"
#include "editor/selection_record.h"
#include "editor/selection_seam.h"
#include "editor/view_geometry.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "engine/editor_hooks.h"
#include "engine/palette.h"
#include "toolkit/button_bar.h"
#include "toolkit/float_hint.h"
#include "toolkit/status_bar.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

// A command whose work this editor does not have: a beep, nothing changed.
void RefuseCommand() {
    MessageBeep(0);
}

// Edit operations that only keep the selection marks in step with the view.
bool IsMarksOperation(int operation) {
    return operation == OpDeselect || operation == OpToggleEditMode ||
           operation == OpResetSelection || operation == kEditOpReselect ||
           operation == OpHideMarks;
}

// An edit operation of a command. Without the edit operations the ones that only put the
// marks right have nothing to do; every other one is refused.
int RunEditOp(int operation) {
    if (!GetEditorHooks()->runEditOperation && !IsMarksOperation(operation)) {
        RefuseCommand();
        return -1;
    }
    return RunEditOperationHook(operation);
}

int Beep(XDrawWin&, int) {
    MessageBeep(0);
    return 0;
}

// The quit confirmation; on OK the main window closes (asking to save the drawing first).
int Exit(XDrawWin& window, int) {
    if (RunQuitDialog(&window, nullptr, nullptr, GetSettings()->title, 1) == 0) {
        window.status = StatusOk;
        window.Destroy();
    }
    return 1;
}

int About(XDrawWin& window, int) {
    const AppSettings* s = GetSettings();
    RunAboutDialog(&window, nullptr, nullptr, s->title, 1, s->programFolder, s->exeName,
                   "LICENSE.TXT", "PRODUCTS.TXT", "ORDER.TXT", "README.TXT");
    return 0;
}

int Print(XDrawWin& window, int) {
    PrintDrawing(window.hwnd, 1);
    return 0;
}

// The choices stay in the print record for the next print.
int PrinterSetup(XDrawWin& window, int) {
    RunPrintDialog(window.hwnd, GetSettings()->title, PD_PRINTSETUP, GetSettings()->orientation);
    return 0;
}

// New, Open, Save, Save As, Import and Export on the document's folder and name.
int FileCommand(XDrawWin& window, int id) {
    AppSettings* s = GetSettings();
    char* folder = s->drawingsFolder;
    char* name = s->drawingName;
    switch (id) {
    case 3:
        NewDrawing(window.hwnd, folder, name, window.texts);
        window.UpdateTitle();
        break;
    case 4:
        if (OpenDrawingFile(window.hwnd, folder, name, 0, 0, window.texts) == 0)
            window.AddRecentFile(folder, name);
        break;
    case 5:
        SaveDrawing(window.hwnd, folder, name, window.texts);
        break;
    case 6:
        if (SaveDrawingAs(window.hwnd, folder, name, 0, window.texts) == 0)
            window.AddRecentFile(folder, name);
        break;
    case 7:
        OpenDrawingFile(window.hwnd, folder, name, 0, 1, window.texts);
        break;
    default:
        SaveDrawingAs(window.hwnd, folder, name, 1, window.texts);
        break;
    }
    return 0;
}

// A recent file: it becomes the document's folder and name and is opened without the browser.
int RecentFile(XDrawWin& window, int id) {
    AppSettings* s = GetSettings();
    const int i = id - 14;
    if (!HasRecentEntry(s, i)) return 0;
    char folder[260], name[260];
    CopyString(folder, s->recentPaths[i], 259);
    CopyString(name, s->recentNames[i], 259);
    CopyString(s->drawingsFolder, folder, 259);
    CopyString(s->drawingName, name, 259);
    window.AddRecentFile(folder, name);
    OpenDrawingFile(window.hwnd, s->drawingsFolder, s->drawingName, 1, 0, window.texts);
    return 0;
}

int TopLevelToolWindow(XDrawWin& window, int id) {
    window.OpenTopLevelToolWindow(id);
    return 0;
}

// The edit operation of each command that is one.
int EditOperationOf(int id) {
    static constexpr int kModifyOperations[] = {8,  9,  35, 6,  7,  10, 11, 28, 31,
                                                30, 34, 29, 32, 33, 19, 20, 27}; // 68-84
    switch (id) {
    case 20:
        return OpCut;
    case 21:
        return OpCopy;
    case 22:
        return OpPaste;
    case 23:
        return OpPasteMetafile;
    case 24:
        return OpDelete;
    case 26:
        return OpDeselect;
    case 28:
        return OpSelectNext;
    case 29:
        return OpSelectPrevious;
    default:
        return id >= 68 && id <= 84 ? kModifyOperations[id - 68] : 0;
    }
}

int EditOperation(XDrawWin&, int id) {
    RunEditOp(EditOperationOf(id));
    return 0;
}

int Undo(XDrawWin&, int) {
    if (SwapUndo(GetDrawingDocument()) != 0) RefuseCommand();
    return 0;
}

int Zoom(XDrawWin&, int id) {
    switch (id) {
    case 42:
        ZoomView(kZoomIn, 0);
        break;
    case 43:
        ZoomView(kZoomOut, 0);
        break;
    case 44:
        ZoomView(kZoomOneToOne, 0);
        break;
    default:
        ZoomView(kZoomFitPage, 0);
        break;
    }
    return 0;
}

int Redraw(XDrawWin&, int) {
    RequestRedraw(kRedrawCanvas);
    return 0;
}

int Scroll(XDrawWin&, int id) {
    static constexpr int kCodes[] = {0x1108, 0x2208, 0x4408, 0x8808,
                                     0x0108, 0x0208, 0x0408, 0x0808}; // 49-56
    ScrollView(kCodes[id - 49], 0);
    return 0;
}

int PointModeSwitch(XDrawWin& window, int) {
    RunEditOp(OpToggleEditMode);
    window.SetCurrentTool(CmdSelectTool);
    return 0;
}

// The chart dialog on the selected chart (the charts layer fills its seam in).
int ChartDialogCommand(XDrawWin& window, int) {
    OpenChartDialog(window.hwnd);
    return 0;
}

int AttributeEdit(XDrawWin& window, int);

// The text of the selected text or text block in the text editor; a text along a path then goes
// to point mode.
int TextEdit(XDrawWin& window, int) {
    constexpr int kBufferSize = 8192;
    std::vector<char> buffer(kBufferSize, '\0');
    RunEditTextDialog(window.hwnd, MainUiText(window.texts, 15), nullptr, nullptr, nullptr,
                      buffer.data(), kBufferSize, EditTextObject);
    RequestRedraw(kRedrawCanvas);
    const SelectionRecord* r = GetSelectionRecord();
    if (QuerySelectionKey(3) == 23 && r && r->textPathLine) PointModeSwitch(window, 0);
    return 0;
}

// The whole drawing as QEK text; on OK its lines were replaced, so the selection goes.
int EditDrawingAsQek(XDrawWin& window, int) {
    AppSettings* s = GetSettings();
    DrawingContext* document = GetDrawingDocument();
    if (RunEditTextDialog(window.hwnd, MainUiText(window.texts, 71), s->drawingsFolder,
                          s->drawingName, &document->drawing, nullptr, 0, EditTextDrawing) != 0)
        return 0;
    RunEditOp(OpResetSelection);
    if (document->drawing) s->redrawFlags |= kRedrawModified;
    RequestRedraw(kRedrawCanvas);
    return 0;
}

// Edit (F2): the chart dialog for a chart, the text editor for a text or text block, the line
// and fill style for a circle, pie or rectangle; any other object switches to point mode when
// it is alone in frame mode or already in point mode (a text along a path too); with nothing
// selected nothing happens.
int EditSelection(XDrawWin& window, int) {
    const int kind = QuerySelectionKey(3);
    const int subkind = QuerySelectionKey(4);
    if (kind == 0) return 0;
    if (kind == 8 && subkind == 5) return ChartDialogCommand(window, 0);
    const int mode = GetSelectionMode();
    if (kind == 23 || (kind == 8 && subkind == 6)) {
        const SelectionRecord* r = GetSelectionRecord();
        if (kind == 23 && mode == 1 && r && r->textPathLine) return PointModeSwitch(window, 0);
        return TextEdit(window, 0);
    }
    if (kind == 19 || kind == 20 || kind == 21) return AttributeEdit(window, 0);
    if ((mode == 1 && QuerySelectionKey(2) < 2) || mode == 2) return PointModeSwitch(window, 0);
    RefuseCommand();
    return 0;
}

// The line and fill style of the selected objects: only the fields the user changed are written
// back. Refused while no selection unit reads and writes the objects' attributes.
int AttributeEdit(XDrawWin& window, int) {
    const int kind = QuerySelectionKey(3);
    if (kind == 0 || kind == 23) return 0;
    const SelectionSeam* seam = GetSelectionSeam();
    if (!seam->getSelectionProperty || !seam->setSelectionProperty) {
        RefuseCommand();
        return 0;
    }
    if (GetSelectionMode() == 2) RunEditOp(OpToggleEditMode);
    constexpr int kAttributesKey = 13;
    GxAttributes attributes{};
    GetSelectionPropertyHook(kAttributesKey, &attributes, sizeof attributes);
    GxAttributeChanges changes = 0;
    if (RunLineFillStyleDialog(window.hwnd, &attributes, MainUiText(window.texts, 18), &changes) !=
        0)
        return 0;
    SetSelectionPropertyHook(kAttributesKey, &attributes, sizeof attributes, changes);
    RequestRedraw(kRedrawCanvas);
    return 0;
}

int StyleSelection(XDrawWin& window, int) {
    const int kind = QuerySelectionKey(3);
    const int subkind = QuerySelectionKey(4);
    if (kind == 0) return 0;
    if ((kind == 8 && subkind == 6) || kind == 23)
        window.EditSelectionStyle();
    else if (kind == 8 && subkind == 5)
        RefuseCommand(); // a chart: the chart dialog is not part of this editor
    else
        AttributeEdit(window, 61);
    return 0;
}

int SelectionStyle(XDrawWin& window, int) {
    window.EditSelectionStyle();
    return 0;
}

void FlipOption(std::uint32_t bit) {
    GetSettings()->options ^= bit;
}

int ViewOption(XDrawWin&, int id) {
    switch (id) {
    case 115:
        FlipOption(OptionPageMode);
        break;
    case 120:
        FlipOption(OptionPageMarks);
        break;
    default:
        FlipOption(OptionControlPolygons);
        break; // 122
    }
    RequestRedraw(kRedrawCanvas);
    return 0;
}

int MonoPalette(XDrawWin&, int) {
    FlipOption(OptionMonochrome);
    ResetPalette((GetSettings()->options & OptionMonochrome) ? 1 : 0);
    RequestRedraw(kRedrawCanvas);
    return 0;
}

// Moves the one set bit of a cycle on to the next; nothing when none is set.
void CycleOption(const std::uint32_t (&cycle)[3]) {
    std::uint32_t& options = GetSettings()->options;
    for (int i = 0; i < 3; ++i)
        if (options & cycle[i]) {
            options = (options & ~cycle[i]) | cycle[(i + 1) % 3];
            return;
        }
}

int CoordinateDisplay(XDrawWin&, int) {
    CycleOption({OptionCoordinates1, OptionCoordinates2, OptionCoordinates3});
    return 0;
}

int NextUnit(XDrawWin& window, int) {
    AppSettings* s = GetSettings();
    s->unit = static_cast<std::int16_t>(s->unit >= 4 || s->unit < 0 ? 0 : s->unit + 1);
    window.RepaintRulerCorner();
    DrawRulers();
    return 0;
}

int PickTolerance(XDrawWin&, int) {
    RunEditOp(OpHideMarks);
    CycleOption({OptionPick2, OptionPick3, OptionPick4});
    RunEditOp(OpHideMarks);
    return 0;
}

int TopDownAxis(XDrawWin&, int) {
    FlipOption(OptionTopDownAxis);
    DrawVerticalRuler();
    return 0;
}

int SnapOrCrosshair(XDrawWin&, int id) {
    FlipOption(id == 123 ? OptionSnapToGrid : OptionCrosshair);
    return 0;
}

int ShowPart(XDrawWin& window, int id) {
    static constexpr std::uint32_t kBits[] = {OptionToolBar, OptionStatusBar, OptionRulers,
                                              OptionScrollBars}; // 125-128
    FlipOption(kBits[id - 125]);
    RequestRedraw(kRedrawRulers);
    window.LayoutChildren(1);
    window.RepaintRulerCorner();
    ZoomView(kZoomFitPage, 0);
    return 0;
}

int ToolWindow(XDrawWin& window, int id) {
    return window.ToggleToolWindow(id) != 0 ? 1 : 0;
}

int Hints(XDrawWin&, int) {
    SetHintsEnabled(GetHintsEnabled() ? 0 : 1);
    return 0;
}

int ObjectName(XDrawWin& window, int) {
    RunObjectNameDialog(window.hwnd);
    return 0;
}

int PolyObjectSettings(XDrawWin& window, int) {
    RunPolyObjectDialog(window.hwnd, &window.polyObjectParams);
    return 0;
}

// On OK the dialog fits the page into the view itself.
int PageLayout(XDrawWin& window, int) {
    if (RunPageLayoutDialog(window.hwnd, window.texts) != 0) ZoomView(kZoomFitPage, 0);
    window.RepaintRulerCorner();
    return 0;
}

int PaletteEditor(XDrawWin& window, int) {
    RunPaletteEditor(window.hwnd);
    return 0;
}

int Preferences(XDrawWin& window, int) {
    if (RunPreferencesDialog(window.hwnd, window.texts) != 0) return 0;
    RequestRedraw(kRedrawRulers);
    if (DrawApplication* application = GetDrawApplication())
        application->SetIdleMode((GetSettings()->options & OptionIdleMode) ? 1 : 0);
    window.LayoutChildren(1);
    window.RepaintRulerCorner();
    ZoomView(kZoomFitPage, 0);
    return 0;
}

int DefaultStyle(XDrawWin& window, int) {
    GxAttributeChanges changes = 0;
    RunLineFillStyleDialog(window.hwnd, &GetSettings()->defaultAttributes,
                           MainUiText(window.texts, 19), &changes);
    return 0;
}

// Font samples start from an empty font description: the dialog's own list and its Samples button.
int FontSamples(XDrawWin& window, int) {
    FontSpec spec{};
    RunFontDialog(window.hwnd, &spec, MainUiText(window.texts, 14));
    return 0;
}

int DefaultFont(XDrawWin& window, int) {
    RunFontDialog(window.hwnd, &GetSettings()->defaultFont, MainUiText(window.texts, 17));
    return 0;
}

int InfoBox(XDrawWin& window, int) {
    window.ShowInfoBox();
    return 0;
}

struct HandlerRange {
    int first;
    int last;
    CommandHandler handler;
};

// Ids without an entry (the tools other than Select and PolyObject, 130) only become the
// current tool, or nothing.
constexpr HandlerRange kHandlers[] = {
    {3, 8, FileCommand},
    {9, 9, Print},
    {10, 10, PrinterSetup},
    {11, 11, TopLevelToolWindow}, // clip-art sheets
    {12, 12, FontSamples},
    {13, 13, Exit},
    {14, 18, RecentFile},
    {20, 24, EditOperation}, // cut, copy, paste, paste a metafile, delete
    {25, 25, Undo},
    {26, 26, EditOperation}, // Select tool: deselect
    {27, 27, Beep},
    {28, 29, EditOperation},      // select next, previous
    {30, 32, TopLevelToolWindow}, // movies, labels, font editor
    {33, 33, EditDrawingAsQek},
    {42, 44, Zoom},
    {45, 45, Redraw},
    {46, 46, Zoom},
    {47, 48, Beep},
    {49, 56, Scroll},
    {60, 60, EditSelection},
    {61, 61, StyleSelection},
    {62, 62, ObjectName},
    {63, 63, PointModeSwitch},
    {64, 64, TextEdit},
    {65, 65, ChartDialogCommand},
    {66, 66, SelectionStyle},
    {67, 67, AttributeEdit},
    {68, 84, EditOperation}, // grouping, flips, order, conversions, paths
    {99, 99, PolyObjectSettings},
    {110, 110, PageLayout},
    {111, 111, PaletteEditor},
    {112, 112, Preferences},
    {113, 113, DefaultFont},
    {114, 114, DefaultStyle},
    {115, 115, ViewOption},
    {116, 116, MonoPalette},
    {117, 117, CoordinateDisplay},
    {118, 118, NextUnit},
    {119, 119, PickTolerance},
    {120, 120, ViewOption},
    {121, 121, TopDownAxis},
    {122, 122, ViewOption},
    {123, 124, SnapOrCrosshair},
    {125, 128, ShowPart},
    {131, 134, ToolWindow},
    {137, 137, Hints},
    {138, 138, About},
    {139, 139, InfoBox},
};

const std::array<CommandHandler, kCommandCount>& Handlers() {
    static const std::array<CommandHandler, kCommandCount> table = [] {
        std::array<CommandHandler, kCommandCount> t{};
        for (const HandlerRange& range : kHandlers)
            for (int id = range.first; id <= range.last; ++id)
                t[static_cast<size_t>(id)] = range.handler;
        return t;
    }();
    return table;
}

// Option toggles whose Checked flag mirrors an option bit.
constexpr struct {
    int id;
    std::uint32_t bit;
} kOptionToggles[] = {
    {115, OptionPageMode},    {116, OptionMonochrome},      {120, OptionPageMarks},
    {121, OptionTopDownAxis}, {122, OptionControlPolygons}, {123, OptionSnapToGrid},
    {124, OptionCrosshair},   {125, OptionToolBar},         {126, OptionStatusBar},
    {127, OptionRulers},      {128, OptionScrollBars},
};

void SetFlag(CommandEntry& e, std::int16_t flag, bool on) {
    e.flags = static_cast<std::int16_t>(on ? (e.flags | flag) : (e.flags & ~flag));
}

// Menu items that follow the table's Disabled flag: all but the recent files.
bool IsGreyable(int id) {
    return (id >= 3 && id <= 13) || (id >= 19 && id <= 139);
}

} // namespace

CommandHandler GetCommandHandler(int id) {
    return id >= 0 && id < kCommandCount ? Handlers()[static_cast<size_t>(id)] : nullptr;
}

void XDrawWin::HandleCommand(int id) {
    if (id >= kFirstCommand && id <= kLastCommand) {
        const CommandEntry& e = GetCommandTable()[id];
        if (!e.present) return;
        // A command the menu greys or the bars disable is refused when it arrives by another
        // road (a key, a child window); a tool falls back to Select on its own.
        if (!(e.flags & CommandTool) && IsGreyable(id) &&
            (static_cast<std::uint16_t>(e.disableMask) & CurrentAvailabilityState()) != 0) {
            RefuseCommand();
            return;
        }
        if (e.flags & CommandUndoable) TakeUndoSnapshot(GetDrawingDocument());
    }
    SetCurrentTool(id);
    SetCursorById(-1);
    if (CommandHandler handler = GetCommandHandler(id); handler && handler(*this, id) != 0) return;
    UpdateCommandStates(GetSettings()->currentTool);
}

void XDrawWin::SetCurrentTool(int id) {
    AppSettings* s = GetSettings();
    if (s->redrawFlags & kRedrawTitle) UpdateTitle();
    CommandEntry* table = GetCommandTable();
    s->currentTool = static_cast<std::int16_t>(
        IsPresentCommand(id) && (table[id].flags & CommandTool) ? id : CmdSelectTool);
    for (const auto& toggle : kOptionToggles)
        SetFlag(table[toggle.id], CommandChecked, (s->options & toggle.bit) != 0);
    HMENU menu = GetMenu(hwnd);
    for (int windowId = CmdDrawingWindow; windowId <= CmdSpecialWindow; ++windowId) {
        const bool open = bars[windowId - GroupMainBar] != nullptr;
        SetFlag(table[windowId], CommandChecked, open);
        if (menu)
            CheckMenuItem(menu, static_cast<UINT>(windowId),
                          MF_BYCOMMAND | (open ? MF_CHECKED : MF_UNCHECKED));
    }
    UpdateCommandStates(id);
    ShowCommandHint(s->currentTool);
    SetCursorById(s->currentTool);
}

void XDrawWin::UpdateCommandStates(int key) {
    AppSettings* s = GetSettings();
    CommandEntry* table = GetCommandTable();
    const std::uint16_t state = CurrentAvailabilityState();
    for (int id = 1; id <= kLastCommand; ++id)
        SetFlag(table[id], CommandDisabled,
                (static_cast<std::uint16_t>(table[id].disableMask) & state) != 0);
    const CommandEntry* current = FindCommand(s->currentTool);
    if (!current || (current->flags & CommandDisabled)) s->currentTool = CmdSelectTool;

    if (HMENU menu = GetMenu(hwnd)) {
        const int count = GetMenuItemCount(menu);
        for (int position = 0; position < count; ++position)
            if (HMENU popup = GetSubMenu(menu, position)) UpdateMenuStates(popup);
    }

    for (int slot = 0; slot < kMainBarSlots; ++slot) {
        XLibBBarWin* bar = Bar(slot);
        if (!bar) continue;
        for (int i = 0; i < bar->buttonCount && i < kMaxBarButtons; ++i) {
            XLibBButton* button = bar->buttons[i];
            if (!button) break;
            CommandEntry* e = FindCommand(button->id);
            if (!e || !button->hwnd || !IsWindowVisible(button->hwnd)) continue;
            const bool down = (button->GetState() & kButtonDown) != 0;
            const bool disabled = (button->GetState() & kButtonDisabled) != 0;
            if (e->flags & CommandDisabled) {
                if (!disabled) button->SetDisabled(true);
                SetFlag(*e, CommandChecked, false);
                if (down) button->Draw(kButtonUp);
            } else if (disabled) {
                button->SetDisabled(false);
            }
            const bool isDown = (button->GetState() & kButtonDown) != 0;
            if ((e->flags & CommandToggle) && (e->flags & CommandTool)) {
                const bool chosen = button->id == s->currentTool;
                SetFlag(*e, CommandChecked, chosen);
                if (chosen && !isDown) button->Draw(kButtonDown);
                if (!chosen && isDown) button->Draw(kButtonUp);
            } else if (e->flags & CommandToggle) {
                if (button->id == key) SetFlag(*e, CommandChecked, !(e->flags & CommandChecked));
                const bool checked = (e->flags & CommandChecked) != 0;
                if (checked && !isDown) button->Draw(kButtonDown);
                if (!checked && isDown) button->Draw(kButtonUp);
            }
        }
    }
}

void XDrawWin::UpdateMenuStates(HMENU menu) {
    const CommandEntry* table = GetCommandTable();
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        if (state == 0xFFFFFFFF) continue;
        if (state & MF_POPUP) {
            if (HMENU popup = GetSubMenu(menu, position)) UpdateMenuStates(popup);
            continue;
        }
        if (state & (MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK | MF_BITMAP)) continue;
        const UINT id = GetMenuItemID(menu, position);
        if (id >= kCommandCount || !IsGreyable(static_cast<int>(id))) continue;
        const bool greyed = (state & MF_GRAYED) != 0;
        const bool disabled = (table[id].flags & CommandDisabled) != 0;
        if (disabled && !greyed)
            EnableMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_GRAYED);
        else if (!disabled && greyed)
            EnableMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_ENABLED);
    }
}

void XDrawWin::ShowCommandHint(int id) {
    const AppSettings* s = GetSettings();
    if (!(s->options & OptionStatusBar) || !statusBar) return;
    const int number = id > 2 && id < kCommandCount ? id : s->currentTool;
    char text[200];
    std::strncpy(text, MainUiText(texts, 220 + number), 199);
    text[199] = '\0';
    for (char* p = text; *p; ++p)
        if (*p == '\t' || *p == '\r' || *p == '\n') *p = ' ';
    statusBar->SetPanelText(kStatusPanelId, text, 3, 1);
}
