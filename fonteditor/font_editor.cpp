/*
 * Lays out the font editor panel, loads a font and turns commands, field changes and mouse clicks
 * into changes of the LoadedFont in state_. Controls report through WM_COMMAND to RunCommand,
 * while the pane forwards its mouse and key messages to XFontEditor::HandleMessage with its own
 * window handle. What a click does depends on editMode, which EnterMode sets and LeaveMode clears;
 * point editing works on the buffer state_->edit until the right button stores it. Repainting runs
 * in a loop through both classes: RepaintPane invalidates the pane, and its WM_PAINT sends command
 * 510, which draws the stored glyph.
 */
#include "fonteditor/font_editor.h"

#include "base/number_scanner.h"
#include "editor/cursors.h"
#include "editor/pointer_events.h"
#include "editor/rubber_bands.h"
#include "engine/app_settings.h"
#include "engine/error_messages.h"
#include "engine/font_cache.h"
#include "engine/loaded_font.h"
#include "engine/qof_font_file.h"
#include "fonteditor/font_editor_dialogs.h"
#include "fonteditor/glyph_editing.h"
#include "fonteditor/truetype_import.h"
#include "toolkit/bitmap_button.h"
#include "toolkit/edit_box.h"
#include "toolkit/group_box.h"
#include "toolkit/list_box.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/spin_button.h"
#include "toolkit/text_button.h"
#include "toolkit/window_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr int kCellPixels = 3;
constexpr int kPaneSize = kCellPixels * 128 + 3; // 387
// A label's id is this base plus its text entry, so the label of entry 2 is 3102. Labels and
// groups thus stay clear of the ids that RunCommand handles.
constexpr int kLabelIdBase = 3100;
constexpr int kGroupIdBase = 3200;

// The row of each spin button and value panel, and the label entry beside it.
struct Row {
    int id;
    int y;
    int label;
};
constexpr Row kCharacterRows[] = {{3002, 48, 2},  {3012, 68, 3},  {3013, 88, 4}, {3014, 108, 5},
                                  {3003, 128, 6}, {3004, 148, 7}, {3005, 168, 8}};
constexpr Row kMetricRows[] = {{3006, 208, 10}, {3007, 228, 11}, {3008, 248, 12},
                               {3009, 268, 13}, {3010, 288, 14}, {3011, 308, 15}};

// Maps a control id to the text entry of its hint, or -1 when it has none. The entries run on
// without gaps from 30 to 52: 3013 gives 31 + 1 = 32, 3024 gives 43 + 9 = 52.
int HintEntry(int id) {
    if (id == 3002) return 30;
    if (id >= 3012 && id <= 3014) return 31 + id - 3012;
    if (id >= 3003 && id <= 3005) return 34 + id - 3003;
    if (id >= 3006 && id <= 3011) return 37 + id - 3006;
    if (id >= 3015 && id <= 3024) return 43 + id - 3015;
    return -1;
}

// Text without a number reads as 0 and is then clamped like any other value: with limits 16 and
// 2048, "abc" gives 16 and "5000" gives 2048.
int ReadClamped(const char* text, int low, int high) {
    const long value = std::strtol(text, nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, low, high));
}

// Returns the address of the field inside the font, so RefreshFields reads and FieldChanged writes
// through the same mapping. Null means the id is no font-wide metric, and FieldChanged then tries
// the per-character fields.
std::int16_t* MetricOf(LoadedFont* font, int id) {
    switch (id) {
    case 3006:
        return &font->unitsPerEm;
    case 3007:
        return &font->cellHeight;
    case 3008:
        return &font->capHeight;
    case 3009:
        return &font->xHeight;
    case 3010:
        return &font->descent;
    case 3011:
        return &font->extraGuide;
    default:
        return nullptr;
    }
}

} // namespace

XEmSqWin::XEmSqWin(XFontEditor* editorObject, int left, int top, int size)
    : XLibWindow(editorObject, ""), editor_(editorObject) {
    id = kEmSquarePaneId;
    x = left;
    y = top;
    w = h = size;
}

void XEmSqWin::FillWindowClass(WNDCLASSA* wc) {
    XLibWindow::FillWindowClass(wc);
    wc->lpszClassName = "XEmSqWin";
    wc->hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc->hCursor = LoadCursorA(nullptr, IDC_CROSS);
}

void XEmSqWin::PreCreate() {
    style = 0x50800000; // child, visible, border
}

// Splits the pane's messages three ways: painting and erasing are settled here, window
// housekeeping goes to the base class, and the rest goes to the editor with the pane's handle, by
// which the editor recognises it.
LRESULT XEmSqWin::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        // The drawing does not go through BeginPaint, so the region is validated by hand;
        // otherwise WM_PAINT would come again at once.
        ValidateRect(window, nullptr);
        editor_->HandleMessage(editor_->hwnd, WM_COMMAND, 510, 0);
        return 0;
    case WM_ERASEBKGND:
        // The editor answers this message with 1 for whatever window it is given, which would
        // leave the pane unerased. The default handler fills it with the white class brush.
        return DefWindowProcA(window, message, wParam, lParam);
    // These concern the pane's own window. In the editor they would end in DefWindowProcA or,
    // while the pane is not yet recognised, in the handler of the panel's container.
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_NCHITTEST:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_SIZE:
    case WM_MOVE:
    case WM_SHOWWINDOW:
    case WM_SETCURSOR:
        return XLibWindow::HandleMessage(window, message, wParam, lParam);
    default:
        return editor_->HandleMessage(window, message, wParam, lParam);
    }
}

// Creates the child controls with the panel as their parent and keeps plain pointers to those
// needed later. spins_ and panels_ are indexed by id - 3000, so a control can be found from its id
// alone.
XFontEditor::XFontEditor(WindowBase* parentObject, const char* const* uiTexts, int width,
                         int height)
    : XLibContainer(parentObject, "", kFontEditorId, 0, 0, width, height, 0, 3), texts_(uiTexts),
      state_(std::make_unique<FontEditorState>()) {
    style |= WS_VISIBLE;
    const int n = kPaneSize;
    new XLibGroup(this, Text(1), kGroupIdBase + 1, 8, 36, 220, 158, kGroupEtched, 0, 0, 0);
    new XLibGroup(this, Text(9), kGroupIdBase + 2, 8, 196, 220, 138, kGroupEtched, 0, 0, 0);
    new XLibGroup(this, Text(16), kGroupIdBase + 3, 8, 336, 220, 176, kGroupEtched, 0, 0, 0);
    faceName_ = new EditBox(this, "", 3001, 9, 8, 218, 20, 48, false, 0);
    auto label = [this](int entry, int top, int width, int left = 16) {
        new XLibTButton(this, Text(entry), kLabelIdBase + entry, left, top, width, 19, kTButtonLeft,
                        0, 0, 0);
    };
    auto spin = [this](int id, int top, float low, float high) {
        spins_[id - 3000] = new XLibSpinButton(this, "", id, 132, top, 88, 20, kSpinSunkenFrame, 0,
                                               0, low, high, 1, 0, 0, "", nullptr, 0, 0);
    };
    auto panel = [this](int id, int left, int top, int width) {
        panels_[id - 3000] = new XLibTButton(this, "", id, left, top, width, 19,
                                             kTButtonSunken | kTButtonLeft, 0, 0, 0);
    };
    // The character number, the advance and the two offsets can be edited and get spin buttons.
    // Box width, box height and glyph length (3003-3005) are just shown, so they get panels.
    for (const Row& row : kCharacterRows) {
        label(row.label, row.y, 108);
        if (row.id == 3002)
            spin(row.id, row.y, 0, 255);
        else if (row.id == 3012)
            spin(row.id, row.y, 0, 2048);
        else if (row.id == 3013 || row.id == 3014)
            spin(row.id, row.y, -2048, 2048);
        else
            panel(row.id, 132, row.y, 88);
    }
    for (const Row& row : kMetricRows) {
        label(row.label, row.y, 108);
        spin(row.id, row.y, 0, 2048);
    }
    // Kind, the clicked position, the stored pair, then the handle distances and the angles.
    label(17, 348, 108);
    panel(3015, 132, 348, 88);
    label(18, 368, 108);
    panel(3016, 132, 368, 40);
    panel(3017, 180, 368, 40);
    label(21, 388, 108);
    panel(3018, 132, 388, 40);
    panel(3019, 180, 388, 40);
    // The rows run from label 22 with panel 3020 at y = 408 to label 26 with panel 3024 at y =
    // 488.
    for (int k = 0; k < 5; ++k) {
        label(22 + k, 408 + 20 * k, 108);
        panel(3020 + k, 132, 408 + 20 * k, 88);
    }
    // The pane is 387 pixels square, so the vertical scroll bar starts at x = 663 and the
    // horizontal one at y = 411, flush with its edges.
    pane_ = new XEmSqWin(this, 276, 24, n);
    hScroll_ = new ScrollBar(this, "", 3026, 276, n + 24, n, 16, 0);
    vScroll_ = new ScrollBar(this, "", 3027, n + 276, 24, 16, n, 1);
    // The rulers have no text or picture of their own; HandleMessage draws them when MsgOwnerDraw
    // arrives with id 3028 or 3029.
    hRuler_ = new XLibTButton(this, "", 3028, 260, 0, n + 32, 24, kTButtonOwnerDraw, 0, 0, 0);
    vRuler_ = new XLibTButton(this, "", 3029, 236, 16, 40, n + 16, kTButtonOwnerDraw, 0, 0, 0);
    new XLibBButton(this, "", IdHints, n + 365, 0, 24, 24, kBButtonBitmap, 0, 0);
    list_ = new ListBox(this, "", 3030, n + 301, 33, 87, 473, 0x50A10581, 0);
    AddFrame(n + 300, 32, 88, 474);
    // Each pair is the first and last command of one button column. The caption is entry c - 441
    // and the place follows from the command: 508 shows entry 67 and, as the fourth button of the
    // second column, sits at x = 324, y = 387 + 48 + 54 = 489.
    const int columns[5][2] = {{501, 504}, {505, 509}, {510, 513}, {514, 518}, {519, 522}};
    for (int col = 0; col < 5; ++col)
        for (int c = columns[col][0]; c <= columns[col][1]; ++c)
            new XLibTButton(this, Text(c - 441), c, 236 + 88 * col,
                            n + 48 + 18 * (c - columns[col][0]), 80, 18,
                            kTButtonPush | kTButtonFrame | kTButtonCentred, 0, 0, 0);
}

XFontEditor::~XFontEditor() {
    // The panel may be destroyed while an edit mode still confines the cursor to the pane.
    ReleaseCursorClip();
    ReleaseFont(&state_->font);
}

void XFontEditor::FillWindowClass(WNDCLASSA* wc) {
    XLibContainer::FillWindowClass(wc);
    wc->lpszClassName = "XFontEditor";
    wc->hCursor = LoadCursorA(nullptr, IDC_CROSS);
    wc->hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}

// A missing table, an entry outside 0-119 and a null entry all give an empty string, so callers
// can pass the result on without a check.
const char* XFontEditor::Text(int entry) const {
    return texts_ && entry >= 0 && entry < 120 && texts_[entry] ? texts_[entry] : "";
}

// Gives null once the pane is gone. The registry is asked before pane_ is dereferenced, because
// the pointer keeps its old address after the child has been destroyed.
HWND XFontEditor::PaneHandle() const {
    // The children go first when the panel is destroyed.
    return pane_ && IsRegisteredObject(pane_) ? pane_->hwnd : nullptr;
}

// Fills the controls and loads the first font. The panel stays hidden until a font is there; when
// loading fails, status becomes -1 and the panel is not shown.
void XFontEditor::OnCreated() {
    ShowWindow(hwnd, SW_HIDE);
    AddControlFrame(faceName_);
    for (int id = 3002; id <= 3024; ++id) {
        const int entry = HintEntry(id);
        if (entry < 0) continue;
        const int k = id - 3000;
        // The loop runs on to 3024, past the last spin button at 3014, so the index is checked
        // against the size of spins_ first.
        if (k < static_cast<int>(std::size(spins_)) && spins_[k]) spins_[k]->SetHint(Text(entry));
        if (panels_[k]) panels_[k]->SetHint(Text(entry));
    }
    // Redrawing is off while the 256 lines go in, so the list is not repainted after each one.
    SendMessageA(list_->hwnd, WM_SETREDRAW, FALSE, 0);
    const INT tabs[2] = {24, 48};
    SendMessageA(list_->hwnd, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(tabs));
    for (int c = 0; c < 256; ++c) {
        char line[16];
        // Character 0 is shown as a space, since a zero byte would end the text. Lines are added
        // in code order, so a line's index is its character code; SelectCharacter and command 3030
        // rely on that.
        std::snprintf(line, sizeof line, " %d\t%c", c, c ? static_cast<char>(c) : ' ');
        SendMessageA(list_->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    SendMessageA(list_->hwnd, WM_SETREDRAW, TRUE, 0);
    EditorView& v = state_->view;
    list_->SetCurSel(v.character);
    // The order matters: the zoom level settles the span and corrects the scrolls, the ranges are
    // worked out from those, and only then are the bars set.
    SetZoomParameters(v);
    SetScrollRanges(v);
    ApplyScrollBars();
    // While guard is above zero, FieldChanged and the face name's EN_CHANGE ignore what they are
    // told, so values set by the program do not count as edits and do not mark the font as
    // modified.
    ++state_->guard;
    spins_[2]->SetValue(v.character);
    --state_->guard;
    HWND frame = parent ? parent->hwnd : nullptr;
    // The frame's title is kept here and put back on both ways out, with or without a font.
    char title[64] = {};
    if (frame) GetWindowTextA(frame, title, sizeof title);
    if (frame) SetWindowTextA(frame, "Loading Font...");
    AppSettings* s = GetSettings();
    const FontSpec& spec = s->defaultFont;
    LoadedFont* font = nullptr;
    // Kind 1 with a file name means a font file from the fonts folder. Anything else is imported
    // from TrueType by face name, with 33 and 127 as the character limits.
    if (spec.kind == 1 && spec.fileName[0])
        font = GetFont(s->fontsFolder, spec.fileName, 0);
    else
        font = ImportTrueTypeFont(hwnd, state_->edit, spec.faceName, 33, 127);
    if (!font) {
        status = -1;
        if (frame) SetWindowTextA(frame, title);
        return;
    }
    TakeFont(font);
    if (frame) SetWindowTextA(frame, title);
    ShowWindow(hwnd, SW_SHOW);
    RefreshFields();
}

// Takes over a font that must not be null and releases the one held before. Size, style and
// colours come from the default font settings, not from the loaded font. The undo snapshot is
// emptied because it belongs to a glyph of the old font.
void XFontEditor::TakeFont(LoadedFont* font) {
    ReleaseFont(&state_->font);
    const FontSpec& spec = GetSettings()->defaultFont;
    font->spec.size = spec.size;
    font->spec.style = spec.style;
    font->spec.penColor = spec.penColor;
    font->spec.fillColor = spec.fillColor;
    font->spec.fill2Color = spec.fill2Color;
    state_->font = font;
    state_->undo.glyph.length = 0;
    state_->view.modified = 0;
}

void XFontEditor::ApplyScrollBars() {
    const EditorView& v = state_->view;
    for (ScrollBar* bar : {hScroll_, vScroll_}) {
        if (!bar || !bar->hwnd) continue;
        const bool horizontal = bar == hScroll_;
        // The range is set without a redraw, as setting the position right after it redraws the
        // bar once with both values.
        SetScrollRange(bar->hwnd, SB_CTL, 0, horizontal ? v.hScrollMax : v.vScrollMax, FALSE);
        SetScrollPos(bar->hwnd, SB_CTL, horizontal ? v.hScrollPos : v.vScrollPos, TRUE);
    }
}

// Copies the current character's values and the font's metrics into the controls, under guard so
// that FieldChanged does not write them back. It does nothing before a font or the window exists.
void XFontEditor::RefreshFields() {
    LoadedFont* font = state_->font;
    if (!font || !hwnd) return;
    const int c = state_->view.character;
    ++state_->guard;
    SetWindowTextA(faceName_->hwnd, font->spec.faceName);
    spins_[12]->SetValue(font->advance[c]);
    spins_[13]->SetValue(font->xOffset[c]);
    spins_[14]->SetValue(font->yOffset[c]);
    const int values[3] = {font->boxWidth[c], font->boxHeight[c], font->glyphLength[c]};
    for (int k = 0; k < 3; ++k) {
        char text[16];
        std::snprintf(text, sizeof text, " %d", values[k]);
        panels_[3 + k]->SetText(text);
    }
    for (int id = 3006; id <= 3011; ++id) spins_[id - 3000]->SetValue(*MetricOf(font, id));
    --state_->guard;
}

// The repaint comes back as command 510 and shows the glyph stored in the font, not the edit
// buffer; DrawEdited draws that one. Erasing is not asked for, because DrawGuideLines clears the
// pane itself.
void XFontEditor::RepaintPane() {
    if (PaneHandle()) InvalidateRect(PaneHandle(), nullptr, FALSE);
}

// Draws the current character from the font, or just the guide lines when no font is loaded.
// Lengths are in bytes and the glyph is handled in 16-bit words, so 60 bytes become 30 words; a
// missing glyph counts as length 0.
void XFontEditor::DrawStored(bool slow) {
    LoadedFont* font = state_->font;
    const int c = state_->view.character;
    if (!font) return DrawGuideLines(*state_, PaneHandle(), c);
    const int length = font->glyph[c] ? font->glyphLength[c] : 0;
    std::vector<std::int16_t> words(static_cast<std::size_t>(length / 2));
    if (length) std::memcpy(words.data(), font->glyph[c], words.size() * 2);
    DrawGlyph(*state_, PaneHandle(), words.data(), static_cast<int>(words.size() * 2), slow);
}

void XFontEditor::DrawEdited() {
    DrawGlyph(*state_, PaneHandle(), state_->edit.words, state_->edit.length, false);
}

// Serves both the stored glyph and the edit buffer, whichever words the caller hands over. The
// texts start out empty, so fields that ComputePointInfo leaves alone are cleared on the panels
// 3015-3024.
void XFontEditor::ShowPointInfo(const std::int16_t* words, int length, int px, int py) {
    if (!state_->font) return;
    const char* kinds[4] = {Text(110), Text(111), Text(112), Text(113)};
    PointInfoTexts info{};
    ComputePointInfo(*state_, words, length, px, py, kinds, &info);
    for (int k = 0; k < kPointInfoFields; ++k) panels_[15 + k]->SetText(info.text[k]);
}

// The mode's value is the id of the command that starts it. The cursor is confined to the pane
// until LeaveMode releases it, so each way out of a mode has to go through LeaveMode.
void XFontEditor::EnterMode(int mode) {
    state_->editMode = static_cast<std::int16_t>(mode);
    // The pane takes the keys while a mode is set, so that Escape ends it.
    if (PaneHandle()) SetFocus(PaneHandle());
    ClipCursorToWindow(PaneHandle());
    SetCursorById(501);
}

// Neither stores nor discards an edit: callers deal with the edit buffer and editState before they
// call this.
void XFontEditor::LeaveMode() {
    state_->editMode = EditModeNone;
    ReleaseCursorClip();
    SetCursorById(0);
}

// Makes c, clamped to 0-255, the current character and brings list, spin button, fields and pane
// into line. fromList leaves the list alone when the choice came from there.
void XFontEditor::SelectCharacter(int c, bool fromList) {
    EditorView& v = state_->view;
    v.character = static_cast<std::int16_t>(std::clamp(c, 0, 255));
    if (!fromList) list_->SetCurSel(v.character);
    ++state_->guard;
    spins_[2]->SetValue(v.character);
    --state_->guard;
    RefreshFields();
    RepaintPane();
    // Undo writes into the current character, so a snapshot of the previous one must not survive
    // the change.
    state_->undo.glyph.length = 0;
}

// Works out the new position from the scroll bar code, clamps it to the range and stops if nothing
// moved. Otherwise the pane and the ruler of that direction are repainted. A page is a sixteenth
// of the span, so a span of 1024 moves by 64.
void XFontEditor::Scroll(bool horizontal, int code, int position) {
    EditorView& v = state_->view;
    const int most = horizontal ? v.hScrollMax : v.vScrollMax;
    const int old = horizontal ? v.hScrollPos : v.vScrollPos;
    int pos = old;
    switch (code) {
    case SB_LINEUP:
        pos -= 1;
        break;
    case SB_LINEDOWN:
        pos += 1;
        break;
    case SB_PAGEUP:
        pos -= v.span / 16;
        break;
    case SB_PAGEDOWN:
        pos += v.span / 16;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pos = position;
        break;
    case SB_TOP:
        pos = 0;
        break;
    case SB_BOTTOM:
        pos = most;
        break;
    default:
        return;
    }
    pos = std::clamp(pos, 0, most);
    if (pos == old) return;
    if (horizontal) {
        v.hScrollPos = static_cast<std::int16_t>(pos);
        v.xScroll = static_cast<std::int16_t>(pos);
        SetScrollPos(hScroll_->hwnd, SB_CTL, pos, TRUE);
        InvalidateRect(hRuler_->hwnd, nullptr, FALSE);
    } else {
        v.vScrollPos = static_cast<std::int16_t>(pos);
        // Bar positions grow downwards but editor coordinates grow upwards, so the vertical scroll
        // is counted from the other end: with a maximum of 100, position 30 means a yScroll of 70.
        v.yScroll = static_cast<std::int16_t>(most - pos);
        SetScrollPos(vScroll_->hwnd, SB_CTL, pos, TRUE);
        InvalidateRect(vRuler_->hwnd, nullptr, FALSE);
    }
    RepaintPane();
}

// Asks for a font and replaces the current one. The old font stays in place until the new one has
// loaded, so cancelling a dialog or a failed load changes nothing.
void XFontEditor::Load() {
    FontEditorDialogs& dialogs = GetFontEditorDialogs();
    if (!dialogs.runFontDialog) {
        MessageBeep(0);
        return;
    }
    FontSpec spec = state_->font ? state_->font->spec : GetSettings()->defaultFont;
    if (dialogs.runFontDialog(hwnd, &spec, Text(117)) != 0) return;
    LoadedFont* font = nullptr;
    if (spec.kind == 1 && spec.fileName[0]) {
        font = GetFont(GetSettings()->fontsFolder, spec.fileName, 0);
    } else {
        if (!dialogs.runInputBox) {
            MessageBeep(0);
            return;
        }
        char first[8] = "33", last[8] = "127";
        if (dialogs.runInputBox(hwnd, Text(107), Text(108), first, 4, Text(109), last, 4) != 0)
            return;
        // The limits are clamped to the 256 characters a font holds: an answer of 300 becomes 255.
        font = ImportTrueTypeFont(hwnd, state_->edit, spec.faceName, ReadClamped(first, 0, 255),
                                  ReadClamped(last, 0, 255));
    }
    if (!font) {
        ShowError("Can't Load Font!", ErrorFontEmpty);
        return;
    }
    TakeFont(font);
    RefreshFields();
    RepaintPane();
}

// Writes the font to the fonts folder, asking for a name on request or when the font has none yet.
// The browser puts its answer straight into the font's spec, and a negative result ends the save.
// The modified mark goes away only if the write returns 0.
void XFontEditor::Save(bool askName) {
    LoadedFont* font = state_->font;
    if (!font) return;
    AppSettings* s = GetSettings();
    if (askName || !font->spec.fileName[0]) {
        FontEditorDialogs& dialogs = GetFontEditorDialogs();
        if (!dialogs.runFileBrowser) {
            MessageBeep(0);
            return;
        }
        if (dialogs.runFileBrowser(hwnd, s->fontsFolder, font->spec.fileName, Text(118), 0x70002) <
            0)
            return;
    }
    if (WriteQofFile(font, s->fontsFolder, font->spec.fileName) == 0) state_->view.modified = 0;
}

void XFontEditor::Undo() {
    LoadedFont* font = state_->font;
    UndoSnapshot& u = state_->undo;
    if (!font || u.glyph.length == 0) return;
    const int c = state_->view.character;
    // StoreGlyph is given the whole state, undo snapshot included, so it works from a separate
    // copy of the glyph.
    GlyphBuffer copy = u.glyph;
    StoreGlyph(*state_, copy, copy.length, c);
    // Set after StoreGlyph, so that the values from the snapshot are the ones that remain.
    font->advance[c] = u.advance;
    font->boxWidth[c] = u.boxWidth;
    font->boxHeight[c] = u.boxHeight;
    font->xOffset[c] = u.xOffset;
    font->yOffset[c] = u.yOffset;
    RefreshFields();
    RepaintPane();
    state_->view.modified = 1;
}

// Appends the clipboard to the current glyph instead of replacing it. A total that reaches the
// buffer size is refused before anything is copied. RunCommand has already made sure that a font
// is loaded.
void XFontEditor::Paste() {
    FontEditorState& st = *state_;
    if (st.clipboard.length == 0) return;
    const int c = st.view.character;
    const int current = st.font->glyph[c] ? st.font->glyphLength[c] : 0;
    const int length = st.clipboard.length + current;
    if (length >= kGlyphBufferBytes) {
        ShowError("", ErrorCharacterTooBig);
        return;
    }
    const int loaded = LoadGlyphToBuffer(st, st.edit, c, true);
    // loaded counts bytes, hence the byte pointer: with 400 bytes loaded and 200 in the clipboard,
    // the copy starts at byte 400 and 600 bytes are stored.
    std::memcpy(reinterpret_cast<std::uint8_t*>(st.edit.words) + loaded, st.clipboard.words,
                static_cast<std::size_t>(st.clipboard.length));
    StoreGlyph(st, st.edit, loaded + st.clipboard.length, c);
    RefreshFields();
    RepaintPane();
    st.view.modified = 1;
}

// Carries out a command from a button, the menu or a control. cause is the notification code and
// matters just for the face name and the list. Without a font, only loading (501) and leaving
// (504) work.
void XFontEditor::RunCommand(int id, int cause) {
    FontEditorState& st = *state_;
    LoadedFont* font = st.font;
    const int c = st.view.character;
    if (id == 501) return Load();
    if (!font && id != 504) return;
    switch (id) {
    case 502:
        return Save(false);
    case 503:
        return Save(true);
    case 504:
        if (st.view.modified == 0 || AskYesNoCancel(Text(119)) == 0)
            if (parent) PostMessageA(parent->hwnd, WM_COMMAND, 504, 0);
        return;
    case 505:
        return Undo();
    case 506:
        // An empty glyph copies nothing: the Undo that follows would bring back an older glyph.
        if (LoadGlyphToBuffer(st, st.edit, c, true) == 0) {
            st.clipboard.length = 0;
            return;
        }
        // The glyph in the font is changed for a moment: DeleteHint takes out what 522 removes,
        // the rest is copied to the clipboard, and Undo puts the whole glyph back.
        DeleteHint(st, st.edit, c, 522);
        st.clipboard.length = LoadGlyphToBuffer(st, st.clipboard, c, false);
        return Undo();
    case 507:
        return Paste();
    case 508:
        LoadGlyphToBuffer(st, st.edit, c, true);
        // Storing with length 0 empties the glyph, so the guide lines are all that is left to
        // draw.
        StoreGlyph(st, st.edit, 0, c);
        RefreshFields();
        DrawGuideLines(st, PaneHandle(), c);
        st.view.modified = 1;
        return;
    case 509:
        EnterMode(509);
        st.editState = EditStateIdle;
        // Points can be edited only if the font keeps its glyphs separately and this one fits the
        // buffer. Otherwise the state stays idle and the right button ends the mode without
        // storing.
        if (font->flags & LoadedFontSeparateGlyphs) {
            const int length = LoadGlyphToBuffer(st, st.edit, c, true);
            if (length < kGlyphBufferBytes) st.editState = EditStateEditing;
        }
        return;
    case 510:
        // The pane's WM_PAINT arrives here too; holding Ctrl draws the glyph point by point.
        return DrawStored((GetModifierKeys() & kModifierCtrl) != 0);
    case 511:
        if (GetFontEditorDialogs().runCharacterViewer)
            GetFontEditorDialogs().runCharacterViewer(hwnd, font, c);
        else
            MessageBeep(0);
        return;
    case 512:
        if (c > 0) SelectCharacter(c - 1, false);
        return;
    case 513:
        if (c < 255) SelectCharacter(c + 1, false);
        return;
    case 514:
    case 515:
        // At the last zoom level in either direction nothing changes, so nothing is redrawn.
        if (StepZoom(st.view, id == 514)) {
            ApplyScrollBars();
            InvalidateRect(hRuler_->hwnd, nullptr, FALSE);
            InvalidateRect(vRuler_->hwnd, nullptr, FALSE);
            RepaintPane();
        }
        return;
    case 516:
    case 517:
        // The glyph is loaded now, but the change itself waits for a click in the pane.
        LoadGlyphToBuffer(st, st.edit, c, true);
        return EnterMode(id);
    case 518: {
        if (AskYesNoCancel(Text(114)) != 0) return;
        if (!GetFontEditorDialogs().runInputBox) {
            MessageBeep(0);
            return;
        }
        char answer[32];
        std::snprintf(answer, sizeof answer, "%d", font->unitsPerEm);
        if (GetFontEditorDialogs().runInputBox(hwnd, Text(115), Text(116), answer, 31, nullptr,
                                               nullptr, 0) != 0)
            return;
        // The answer starts out as the current units per em and is clamped, so "5" scales to 16.
        ScaleFont(st, ReadClamped(answer, 16, 2048));
        RefreshFields();
        RepaintPane();
        return;
    }
    case 519:
    case 520:
        // These two need no position and act at once; 521 needs one, so it enters a mode and waits
        // for a click.
        SetHint(st, id, 0, 0);
        RefreshFields();
        RepaintPane();
        return;
    case 521:
        return EnterMode(521);
    case 522:
    case 523:
        DeleteHint(st, st.edit, c, id);
        RefreshFields();
        RepaintPane();
        return;
    case 3001:
        if (cause == EN_CHANGE && !st.guard) {
            GetWindowTextA(faceName_->hwnd, font->spec.faceName, 48);
            st.view.modified = 1;
        }
        return;
    case 3030:
        if (cause == LBN_SELCHANGE) {
            const int selected = list_->GetCurSel();
            if (selected >= 0) SelectCharacter(selected, true);
        }
        return;
    default:
        if (id == 3002 || (id >= 3006 && id <= 3014)) FieldChanged(id);
        return;
    }
}

// Writes the value of a spin button into the font. Changes made under guard are ignored, and
// RunCommand has checked that a font is loaded.
void XFontEditor::FieldChanged(int id) {
    FontEditorState& st = *state_;
    if (st.guard || !spins_[id - 3000]) return;
    ++st.guard;
    const int value = static_cast<int>(spins_[id - 3000]->GetValue());
    const int c = st.view.character;
    if (id == 3002) {
        // This way out skips the decrement at the end. A guard left above zero would make later
        // edits of the fields go unnoticed.
        --st.guard;
        SelectCharacter(value, false);
        return;
    }
    if (std::int16_t* metric = MetricOf(st.font, id))
        *metric = static_cast<std::int16_t>(value);
    else if (id == 3012)
        st.font->advance[c] = static_cast<std::int16_t>(value);
    else if (id == 3013)
        st.font->xOffset[c] = static_cast<std::int16_t>(value);
    else if (id == 3014)
        st.font->yOffset[c] = static_cast<std::int16_t>(value);
    RepaintPane();
    st.view.modified = 1;
    --st.guard;
}

// Handles the panel's own messages and those the pane passes on; fromPane tells them apart, and
// the mouse and key editing hangs on it or on an active mode.
LRESULT XFontEditor::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    FontEditorState& st = *state_;
    const bool fromPane = window && window == PaneHandle();
    switch (message) {
    case WM_COMMAND:
        RunCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_LBUTTONDOWN: {
        if (!fromPane || !st.font) break;
        // Going through short keeps the sign: a low word of 65535 is a position of -1, not 65535.
        st.view.mouseX = static_cast<std::int16_t>(static_cast<short>(LOWORD(lParam)));
        st.view.mouseY = static_cast<std::int16_t>(static_cast<short>(HIWORD(lParam)));
        int X = 0, Y = 0;
        WindowToFont(st.view, st.view.mouseX, st.view.mouseY, &X, &Y);
        const int c = st.view.character;
        switch (st.editMode) {
        case EditModeNone: {
            const int length = st.font->glyph[c] ? st.font->glyphLength[c] : 0;
            std::vector<std::int16_t> words(static_cast<std::size_t>(length / 2));
            if (length) std::memcpy(words.data(), st.font->glyph[c], words.size() * 2);
            ShowPointInfo(words.data(), static_cast<int>(words.size() * 2), st.view.mouseX,
                          st.view.mouseY);
            break;
        }
        case EditModePoints:
            if (EditPoints(st, GetModifierKeys(), X, Y)) {
                // The full redraw wipes any old band, after which one XOR drawing leaves it
                // visible for the first mouse move to erase.
                DrawEdited();
                DrawRubberBand(*state_, PaneHandle());
            }
            break;
        case EditModeDeleteSubPath:
            if (DeleteSubPath(st, X, Y)) {
                RefreshFields();
                DrawStored(false);
            }
            break;
        case EditModeReverseSubPath:
            if (ReverseSubPath(st, X, Y)) {
                RefreshFields();
                // Drawn slowly, so that the order of the points can be followed.
                DrawStored(true);
            }
            break;
        case EditModeManualHint:
            // A manual hint takes a single click, so the mode ends before the hint is set.
            LeaveMode();
            SetHint(st, 521, X, Y);
            RefreshFields();
            RepaintPane();
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (!fromPane || st.editMode != EditModePoints || !(wParam & MK_LBUTTON) ||
            st.editState != EditStateDragging)
            break;
        {
            st.view.mouseX = static_cast<std::int16_t>(static_cast<short>(LOWORD(lParam)));
            st.view.mouseY = static_cast<std::int16_t>(static_cast<short>(HIWORD(lParam)));
            int X = 0, Y = 0;
            WindowToFont(st.view, st.view.mouseX, st.view.mouseY, &X, &Y);
            // Drawing the XOR band again erases it, which works only while the point is still at
            // its old place. The point moves next, and the second call draws the new band; in
            // another order, traces would remain.
            DrawRubberBand(*state_, PaneHandle());
            MovePoint(st, X, Y);
            ShowPointInfo(st.edit.words, st.edit.length, st.view.mouseX, st.view.mouseY);
            DrawRubberBand(*state_, PaneHandle());
        }
        return 0;
    case WM_LBUTTONUP:
        if (!fromPane || st.editMode != EditModePoints || !st.font ||
            st.editState != EditStateDragging)
            break;
        ShowPointInfo(st.edit.words, st.edit.length, st.view.mouseX, st.view.mouseY);
        DrawEdited();
        // Ends the drag but not the edit: the moved point is still just in the buffer, and another
        // point can be picked up.
        st.editState = EditStateEditing;
        return 0;
    case WM_RBUTTONDOWN:
        if (!fromPane || st.editMode == EditModeNone) break;
        // The right button ends whatever mode is active. In point editing it also writes the
        // buffer into the font, provided that no drag is going on.
        if (st.editMode == EditModePoints && st.editState == EditStateEditing) {
            StoreGlyph(st, st.edit, st.edit.length, st.view.character);
            RefreshFields();
            st.editState = EditStateIdle;
            st.view.modified = 1;
            RepaintPane();
        }
        LeaveMode();
        return 0;
    case WM_KEYDOWN:
        if (wParam != VK_ESCAPE || st.editMode == EditModeNone) break;
        if (st.editMode == EditModePoints) {
            // Escape drops the edit: the buffer is not stored, and the repaint shows the glyph as
            // the font still has it.
            st.editState = EditStateIdle;
            RefreshFields();
            RepaintPane();
        }
        LeaveMode();
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        Scroll(message == WM_HSCROLL, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case MsgOwnerDraw: {
        XLibTButton* ruler = static_cast<int>(wParam) == 3028   ? hRuler_
                             : static_cast<int>(wParam) == 3029 ? vRuler_
                                                                : nullptr;
        if (!ruler || !ruler->hwnd) break;
        RECT r{};
        GetClientRect(ruler->hwnd, &r);
        HDC dc = GetDC(ruler->hwnd);
        if (ruler == hRuler_)
            DrawHorizontalRuler(st.view, dc, r.right, r.bottom);
        else
            DrawVerticalRuler(st.view, dc, r.right, r.bottom);
        ReleaseDC(ruler->hwnd, dc);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return 0;
    default:
        break;
    }
    // What the pane's messages leave over gets the default treatment; the container's handler is
    // meant for the panel's own window.
    if (fromPane) return DefWindowProcA(window, message, wParam, lParam);
    return XLibContainer::HandleMessage(window, message, wParam, lParam);
}
