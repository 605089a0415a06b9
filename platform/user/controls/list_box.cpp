/*
 * Implements two window classes over one state record: the ordinary list box and the popup list of
 * a combo box. The window procedure looks up the record for its window, offers the message to
 * scroll tracking, then to the drop-down mouse handler, then to the LB_ message table, and handles
 * the rest itself. Keys and mouse change the caret, anchor and selection through small helpers
 * that repaint just the items they touch, scroll the result into view and notify the parent last.
 * The drop-down variant is recognised by a non-null combo field, which switches it to single
 * selection and silences notifications. Indexes use -1 for "none", and whatever changes the items,
 * font or size must end in ItemsChanged.
 */
#include "platform/user/controls/list_box.h"

#include "platform/user/controls/combo_box.h"
#include "platform/user/controls/control_messages.h"
#include "platform/user/controls/control_paint.h"
#include "platform/user/controls/control_registry.h"
#include "platform/user/controls/control_text.h"
#include "platform/user/controls/dir_list.h"
#include "platform/user/controls/scroll_tracking.h"
#include "platform/user/controls/window_scroll_bars.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int kTextIndent = 2;

// What ListMessage answers for a number in the LB_ range that it does not know.
constexpr LRESULT kNotAListMessage = -3;

// In Single the selection is the one index ListBox::selected; in the other two modes it is the
// flag on each item, and the index is not consulted.
enum class SelectionMode { Single, Multiple, Extended };

// Per-window state. The selection indexes are either -1 or an item index, and Inserted and Deleted
// keep them on their items.
struct ListBox {
    // Tested after calls that can run the application's code, since a handler may destroy this
    // window before the call returns.
    bool alive = true;
    HWND hwnd = nullptr;
    HWND combo = nullptr; // the combo box of a drop-down list
    // Shared ownership: OpenDropDownList replaces this empty set with the one its caller hands
    // over, so both see the same items.
    std::shared_ptr<ListItems> items = std::make_shared<ListItems>();
    ControlFont font;
    TabStops tabs;
    // The application's own tab stops, kept so that Measure can derive them again when the font
    // changes.
    std::vector<int> tabUnits;
    int top = 0;
    int caret = -1;    // the item with the focus rectangle
    int anchor = -1;   // where an extended range starts
    int selected = -1; // single selection (and the hot item of a drop-down list)
    bool focused = false;
    bool tracking = false; // the left button is held over the list
    bool held = false;     // drop-down list: the button that opened it is still down
    bool wantsBar = false; // created with WS_VSCROLL
    // The values last given to the scroll bar, used to skip updates that would change nothing.
    SCROLLINFO shownV{};
    TypeAhead typeAhead;

    // Read from the window each time, so a style changed after creation takes effect at the next
    // use.
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
    // The combo test comes first, so a drop-down list is Single whatever its style bits say.
    // LBS_MULTIPLESEL wins if both multiple-selection styles are set.
    SelectionMode Mode() const {
        DWORD s = Style();
        if (combo) return SelectionMode::Single;
        if (s & LBS_MULTIPLESEL) return SelectionMode::Multiple;
        if (s & LBS_EXTENDEDSEL) return SelectionMode::Extended;
        return SelectionMode::Single;
    }
    int Count() const { return items->Count(); }
    bool IsSelected(int i) const {
        if (!items->Valid(i)) return false;
        return Mode() == SelectionMode::Single ? i == selected : items->At(i).selected;
    }
};

ControlRegistry<ListBox>& Lists() {
    static ControlRegistry<ListBox> registry;
    return registry;
}

// ---- Geometry -------------------------------------------------------------------------------

int ItemHeight(const ListBox& l) {
    return l.font.Height();
}

RECT Client(const ListBox& l) {
    RECT c;
    GetClientRect(l.hwnd, &c);
    return c;
}

// Counts whole rows: a client area 100 pixels high with 16-pixel items gives 6. The minimum of 1
// keeps paging and scrolling moving when the window is lower than one item.
int VisibleItems(const ListBox& l) {
    RECT c = Client(l);
    return std::max(1, (c.bottom - c.top) / ItemHeight(l));
}

// The largest first item that still fills the view: 10 items with 6 visible give 4. It is 0 when
// everything fits.
int MaxTop(const ListBox& l) {
    return std::max(0, l.Count() - VisibleItems(l));
}

// Rows are placed relative to top: with top 5 and 16-pixel items, item 7 covers y 32 to 48. Items
// above the view get negative coordinates, and the index is not checked.
RECT ItemRect(const ListBox& l, int index) {
    RECT c = Client(l);
    int y = (index - l.top) * ItemHeight(l);
    return {c.left, y, c.right, y + ItemHeight(l)};
}

// The item under a client point; with clamp, the nearest item for a point above or below.
int ItemAt(const ListBox& l, POINT p, bool clamp) {
    if (l.Count() == 0) return -1;
    // Integer division rounds toward zero, so y = -5 would land in row 0. The explicit -1 makes a
    // point above the view mean the item just before top.
    int row = p.y >= 0 ? p.y / ItemHeight(l) : -1;
    int index = l.top + row;
    if (clamp) return std::clamp(index, 0, l.Count() - 1);
    RECT c = Client(l);
    if (p.y < 0 || p.x < c.left || p.x >= c.right || index >= l.Count()) return -1;
    return index;
}

// ---- Repainting and scrolling -------------------------------------------------------------

void InvalidateItem(const ListBox& l, int index) {
    if (!l.items->Valid(index)) return;
    RECT r = ItemRect(l, index);
    InvalidateRect(l.hwnd, &r, FALSE);
}

void InvalidateAll(const ListBox& l) {
    InvalidateRect(l.hwnd, nullptr, FALSE);
}

void UpdateScrollBar(ListBox& l) {
    if (!l.wantsBar) return;
    // The range is inclusive, so the last item is nMax. With 10 items and 6 visible the bar stops
    // at 9 - 6 + 1 = 4, the same limit as MaxTop.
    SCROLLINFO v{
        sizeof v, SIF_ALL, 0, std::max(0, l.Count() - 1), static_cast<UINT>(VisibleItems(l)),
        l.top,    0};
    if (l.Style() & LBS_DISABLENOSCROLL) v.fMask |= SIF_DISABLENOSCROLL;
    // The first call gets past this test even for an empty list, because nPage is at least 1 while
    // shownV starts at zero.
    if (v.nMin == l.shownV.nMin && v.nMax == l.shownV.nMax && v.nPage == l.shownV.nPage &&
        v.nPos == l.shownV.nPos)
        return;
    // Stored before the bar is set, so a nested call with the same values returns at once.
    l.shownV = v;
    SetScrollInfo(l.hwnd, SB_VERT, &v, TRUE);
}

// Takes any number and clamps it, so callers can pass top - 1 or top + page without checking the
// ends. Nothing is repainted when the clamped value is the current one.
void SetTop(ListBox& l, int top) {
    top = std::clamp(top, 0, MaxTop(l));
    if (top == l.top) return;
    l.top = top;
    InvalidateAll(l);
    UpdateScrollBar(l);
}

// Scrolls no further than needed: with 6 rows visible and top 0, item 8 moves top to 3, which
// shows items 3 to 8. An index of -1 leaves the view alone.
void ScrollIntoView(ListBox& l, int index) {
    if (!l.items->Valid(index)) return;
    int visible = VisibleItems(l);
    if (index < l.top)
        SetTop(l, index);
    else if (index >= l.top + visible)
        SetTop(l, index - visible + 1);
}

// After the items changed: the view stays inside them and the bar follows.
void ItemsChanged(ListBox& l) {
    // Assigned directly instead of through SetTop, which returns early when top is unchanged; here
    // the rows and the bar's range need refreshing even then.
    l.top = std::clamp(l.top, 0, MaxTop(l));
    InvalidateAll(l);
    UpdateScrollBar(l);
}

// ---- Selection ------------------------------------------------------------------------------

void NotifyList(ListBox& l, int code) {
    // A drop-down list reports through DropDownChose and DropDownDismissed instead. For an
    // ordinary list, focus and out-of-space codes go out even without LBS_NOTIFY.
    if (l.combo) return;
    bool always = code == LBN_SETFOCUS || code == LBN_KILLFOCUS || code == LBN_ERRSPACE;
    if (always || (l.Style() & LBS_NOTIFY)) NotifyParent(l.hwnd, code);
}

// Repaints both the old and the new row, since the focus rectangle leaves one and appears on the
// other. It neither scrolls nor notifies.
void SetCaret(ListBox& l, int index) {
    if (index == l.caret) return;
    InvalidateItem(l, l.caret);
    l.caret = index;
    InvalidateItem(l, l.caret);
}

// Single selection: returns true when it changed.
bool SelectSingle(ListBox& l, int index) {
    // An index outside the list clears both selection and caret. The result speaks of the
    // selection alone: the caret may have moved although false is returned.
    if (!l.items->Valid(index)) index = -1;
    SetCaret(l, index);
    if (index == l.selected) return false;
    InvalidateItem(l, l.selected);
    l.selected = index;
    InvalidateItem(l, l.selected);
    return true;
}

// The index must be valid. Returning whether the flag really changed lets callers send one
// notification for a whole batch and repaint no row needlessly.
bool SetItemSelected(ListBox& l, int index, bool on) {
    ListItem& item = l.items->At(index);
    if (item.selected == on) return false;
    item.selected = on;
    InvalidateItem(l, index);
    return true;
}

// Extended selection: exactly the items from a to b are selected.
bool SelectRange(ListBox& l, int a, int b) {
    if (a > b) std::swap(a, b);
    bool changed = false;
    // The whole list is walked because items outside the range must be cleared too. With a = 5 and
    // b = 2 the swap above gives items 2 to 5.
    for (int i = 0; i < l.Count(); ++i) changed |= SetItemSelected(l, i, i >= a && i <= b);
    return changed;
}

// Moves the caret by the keyboard or the mouse: what it does to the selection depends on the
// mode and on Shift and Ctrl.
void MoveTo(ListBox& l, int index, bool shift, bool ctrl) {
    // In Extended mode Shift selects from the anchor, which stays put: with anchor 3, Shift-moves
    // to 6 and then to 1 select 3 to 6 and then 1 to 3. Ctrl alone moves just the caret, and a
    // plain move restarts the anchor. In Multiple mode the selection is left alone.
    if (!l.items->Valid(index)) return;
    bool changed = false;
    switch (l.Mode()) {
    case SelectionMode::Single:
        changed = SelectSingle(l, index);
        break;
    case SelectionMode::Multiple:
        SetCaret(l, index);
        break;
    case SelectionMode::Extended:
        SetCaret(l, index);
        if (ctrl && !shift) break;
        if (!shift || l.anchor < 0) l.anchor = index;
        changed = SelectRange(l, l.anchor, index);
        break;
    }
    ScrollIntoView(l, index);
    // Sent last, when caret, selection and scroll position are settled, because the parent may
    // query or change the list while handling it.
    if (changed) NotifyList(l, LBN_SELCHANGE);
}

// A toggle changes the item by definition, so the notification needs no test. The item also
// becomes the anchor for a later Shift range.
void ToggleCaretItem(ListBox& l) {
    if (!l.items->Valid(l.caret) || l.Mode() == SelectionMode::Single) return;
    SetItemSelected(l, l.caret, !l.items->At(l.caret).selected);
    l.anchor = l.caret;
    NotifyList(l, LBN_SELCHANGE);
}

// ---- Keys -----------------------------------------------------------------------------------

int KeyTarget(const ListBox& l, WPARAM vk) {
    // Gives the index a navigation key leads to, or -1 for other keys. Without a caret the arrow
    // keys go to item 0. The list must not be empty, which KeyDown checks first.
    int n = l.Count();
    int at = l.caret;
    // One row less than the view, so a row stays visible as a landmark: with 6 rows, Page Down
    // moves the caret by 5.
    int page = std::max(1, VisibleItems(l) - 1);
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        return at < 0 ? 0 : std::max(0, at - 1);
    case VK_DOWN:
    case VK_RIGHT:
        return at < 0 ? 0 : std::min(n - 1, at + 1);
    case VK_PRIOR:
        return std::max(0, (at < 0 ? 0 : at) - page);
    case VK_NEXT:
        return std::min(n - 1, (at < 0 ? 0 : at) + page);
    case VK_HOME:
        return 0;
    case VK_END:
        return n - 1;
    default:
        return -1;
    }
}

void KeyDown(ListBox& l, WPARAM vk) {
    if (!l.combo && (l.Style() & LBS_WANTKEYBOARDINPUT)) {
        LRESULT r = SendMessageA(GetParent(l.hwnd), WM_VKEYTOITEM, MAKEWPARAM(vk, l.caret),
                                 reinterpret_cast<LPARAM>(l.hwnd));
        // The owner answers -2 when it has dealt with the key itself. An item index moves the
        // caret there first and the key then acts from it: answer 4 to the Down key leads to item
        // 5. With -1 the key acts from the current caret.
        if (!l.alive || r == -2) return;
        if (r >= 0 && l.items->Valid(static_cast<int>(r))) SetCaret(l, static_cast<int>(r));
    }
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (vk == VK_SPACE) {
        // Shift+Space selects from the anchor to the caret; otherwise Space toggles the caret
        // item. In Single mode the toggle does nothing, and the space reaches Char as type-ahead.
        if (l.Mode() == SelectionMode::Extended && shift && l.anchor >= 0) {
            if (SelectRange(l, l.anchor, l.caret)) NotifyList(l, LBN_SELCHANGE);
        } else {
            ToggleCaretItem(l);
        }
        return;
    }
    if (l.Count() == 0) return;
    int target = KeyTarget(l, vk);
    if (target >= 0) MoveTo(l, target, shift, ctrl);
}

void Char(ListBox& l, unsigned char ch) {
    if (ch < 0x20) return;
    // In the other modes KeyDown has already used the space bar on the selection, so the character
    // must not also start a search.
    if (ch == ' ' && l.Mode() != SelectionMode::Single) return;
    int found = l.typeAhead.Next(*l.items, l.caret, ch);
    if (found >= 0) MoveTo(l, found, false, false);
}

// ---- Mouse ----------------------------------------------------------------------------------

bool InClient(const ListBox& l, POINT p) {
    RECT c = Client(l);
    return p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom;
}

void ButtonDown(ListBox& l, POINT p) {
    // Focus is taken before the hit test because the focus handlers may scroll, alter or even
    // destroy the list.
    if (GetFocus() != l.hwnd) {
        SetFocus(l.hwnd);
        if (!l.alive) return;
    }
    int index = ItemAt(l, p, false);
    if (index < 0) return;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool changed = false;
    switch (l.Mode()) {
    case SelectionMode::Single:
        changed = SelectSingle(l, index);
        break;
    case SelectionMode::Multiple:
        SetCaret(l, index);
        changed = SetItemSelected(l, index, !l.items->At(index).selected);
        break;
    case SelectionMode::Extended:
        SetCaret(l, index);
        // Ctrl is tested before Shift, so Ctrl+Shift+click toggles one item instead of selecting a
        // range. The toggled item becomes the new anchor.
        if (ctrl) {
            changed = SetItemSelected(l, index, !l.items->At(index).selected);
            l.anchor = index;
        } else {
            if (!shift || l.anchor < 0) l.anchor = index;
            changed = SelectRange(l, l.anchor, index);
        }
        break;
    }
    ScrollIntoView(l, index);
    // Tracking and capture are in place before the parent hears of the change. The capture brings
    // later moves and the release here even when the pointer has left the window.
    l.tracking = true;
    SetCapture(l.hwnd);
    if (changed) NotifyList(l, LBN_SELCHANGE);
}

// Dragging with the button held: the selection follows; outside the list it scrolls.
void Drag(ListBox& l, POINT p) {
    RECT c = Client(l);
    // Each call outside the list scrolls one item and sets the timer again. The timer calls Drag
    // in turn, so scrolling goes on while the pointer rests outside, and stops once it is back
    // within the list's height.
    if (p.y < c.top || p.y >= c.bottom) {
        SetTop(l, l.top + (p.y < c.top ? -1 : 1));
        SetTimer(l.hwnd, kDragTimer, kDragRepeatMs, nullptr);
    } else {
        KillTimer(l.hwnd, kDragTimer);
    }
    // The point is pulled to the edge row after scrolling, so the selection extends to the item
    // that has just come into view.
    int index = ItemAt(l, {p.x, std::clamp(p.y, c.top, c.bottom - 1)}, true);
    if (index < 0) return;
    // A drop-down list just moves its hot item here; the combo box hears of a choice when the
    // button is released.
    if (l.combo) {
        SelectSingle(l, index);
        ScrollIntoView(l, index);
        return;
    }
    switch (l.Mode()) {
    case SelectionMode::Single:
        if (SelectSingle(l, index)) NotifyList(l, LBN_SELCHANGE);
        break;
    case SelectionMode::Multiple:
        SetCaret(l, index);
        break;
    case SelectionMode::Extended:
        SetCaret(l, index);
        if (SelectRange(l, l.anchor < 0 ? index : l.anchor, index)) NotifyList(l, LBN_SELCHANGE);
        break;
    }
    ScrollIntoView(l, index);
}

void StopTracking(ListBox& l) {
    if (!l.tracking) return;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED, which calls
    // this function again, and the test above then ends that call. A drop-down list keeps the
    // capture for as long as it is open.
    l.tracking = false;
    KillTimer(l.hwnd, kDragTimer);
    if (!l.combo && GetCapture() == l.hwnd) ReleaseCapture();
}

// The mouse of an open drop-down list, which holds the capture: the hot item follows the
// pointer; a release on an item chooses it; a press outside the list dismisses it.
bool DropDownMouse(ListBox& l, UINT message, LPARAM lParam) {
    // Because of the capture, presses anywhere arrive here in client coordinates, including those
    // on the scroll bar or outside the window. Returning true ends the handling of the message.
    POINT p = PointOf(lParam);
    bool inside = InClient(l, p);
    switch (message) {
    case WM_MOUSEMOVE:
        if (inside) {
            int index = ItemAt(l, p, false);
            if (index >= 0) SelectSingle(l, index);
            // Ends the repeated scrolling that a drag outside the list may have started.
            KillTimer(l.hwnd, kDragTimer);
        } else if (l.tracking || l.held) {
            Drag(l, p);
        }
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT window;
        GetWindowRect(l.hwnd, &window);
        POINT screen = p;
        ClientToScreen(l.hwnd, &screen);
        // The whole window, border and scroll bar included, is tested in screen coordinates. With
        // the capture set, a press on the bar comes as an ordinary client message, so scroll
        // tracking has to be started by hand.
        bool onWindow = screen.x >= window.left && screen.x < window.right &&
                        screen.y >= window.top && screen.y < window.bottom;
        if (inside) {
            l.tracking = true;
            int index = ItemAt(l, p, false);
            if (index >= 0) SelectSingle(l, index);
        } else if (onWindow) {
            BeginScrollTracking(l.hwnd, SB_VERT, p);
        } else {
            DropDownDismissed(l.combo);
        }
        return true;
    }
    case WM_LBUTTONUP: {
        // Worked out before the flags are cleared. When a click on the combo box opened the list,
        // held is set and the release lies outside, so the list stays open; a later press sets
        // tracking, and its release on an item chooses it.
        bool chose = inside && (l.tracking || l.held) && ItemAt(l, p, false) >= 0;
        l.tracking = false;
        l.held = false;
        KillTimer(l.hwnd, kDragTimer);
        if (chose) DropDownChose(l.combo, ItemAt(l, p, false));
        return true;
    }
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (!inside) DropDownDismissed(l.combo);
        return true;
    default:
        return false;
    }
}

// ---- Scroll messages ------------------------------------------------------------------------

void VerticalScroll(ListBox& l, int code) {
    int top = l.top;
    switch (code) {
    case SB_LINEUP:
        --top;
        break;
    case SB_LINEDOWN:
        ++top;
        break;
    case SB_PAGEUP:
        top -= VisibleItems(l);
        break;
    case SB_PAGEDOWN:
        top += VisibleItems(l);
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        top = MaxTop(l);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The position is read from the scroll bar because the message carries just 16 bits of it,
        // too few for a list beyond 65,535 items.
        SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(l.hwnd, SB_VERT, &info);
        top = info.nTrackPos;
        break;
    }
    default:
        return;
    }
    SetTop(l, top);
}

// ---- Painting -------------------------------------------------------------------------------

void Paint(ListBox& l) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(l.hwnd, &ps);
    // The colours of a drop-down list are asked for on behalf of its combo box. The handler can
    // destroy this window, hence the test that follows, which still pairs BeginPaint with
    // EndPaint.
    HBRUSH background = ControlColour(l.combo ? l.combo : l.hwnd, WM_CTLCOLORLISTBOX, dc);
    if (!l.alive) {
        EndPaint(l.hwnd, &ps);
        return;
    }
    RECT c = Client(l);
    FillRect(dc, &c, background);
    bool enabled = IsWindowEnabled(l.combo ? l.combo : l.hwnd) != FALSE;
    // Saved before the loop, since each item sets its own text colour on the same device context.
    COLORREF textColour = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    HGDIOBJ oldFont = SelectObject(dc, l.font.Handle());
    SetBkMode(dc, TRANSPARENT);
    int h = ItemHeight(l);
    // Restricts drawing to the rows the update rectangle touches, rounding the bottom up. With
    // 16-pixel rows, a rectangle from y 40 to 90 gives rows 2 to 6 below top.
    int first = l.top + std::max(0, static_cast<int>(ps.rcPaint.top) / h);
    int last = std::min(l.Count() - 1, l.top + (static_cast<int>(ps.rcPaint.bottom) + h - 1) / h);
    for (int i = first; i <= last; ++i) {
        RECT r = ItemRect(l, i);
        bool selected = l.IsSelected(i);
        if (selected) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
        DrawTabbedRun(dc, r.left + kTextIndent, r.top, l.items->At(i).text, l.font, l.tabs,
                      ps.rcPaint.left, ps.rcPaint.right);
        // DrawFocusRect inverts pixels, so it relies on the row having been filled afresh in this
        // same paint.
        if (i == l.caret && l.focused && !l.combo) DrawFocusRect(dc, &r);
    }
    SelectObject(dc, oldFont);
    EndPaint(l.hwnd, &ps);
}

// ---- Messages -------------------------------------------------------------------------------

void Measure(ListBox& l) {
    // Must run after each change of the font or of tabUnits, because the stops are computed from
    // the average character width.
    bool tabStops = (l.Style() & LBS_USETABSTOPS) && !l.tabUnits.empty();
    l.tabs.Set(tabStops ? l.tabUnits.data() : nullptr, static_cast<int>(l.tabUnits.size()),
               l.font.AverageWidth());
}

// Keeps the selection indexes on their items when an item comes before or after them.
void Inserted(ListBox& l, int index) {
    // With selected at 3, inserting at 2 or 3 moves it to 4 and inserting at 5 leaves it. An index
    // of -1 stays as it is. Selection flags travel with the items themselves.
    for (int* i : {&l.selected, &l.caret, &l.anchor})
        if (*i >= index) ++*i;
    ItemsChanged(l);
}

// With selected at 3, deleting item 1 makes it 2 and deleting item 3 makes it -1. Call it after
// the item is gone, because ItemsChanged clamps the view to the new count.
void Deleted(ListBox& l, int index) {
    for (int* i : {&l.selected, &l.caret, &l.anchor}) {
        if (*i == index)
            *i = -1;
        else if (*i > index)
            --*i;
    }
    ItemsChanged(l);
}

LRESULT AddString(ListBox& l, LPARAM lParam) {
    // LBS_SORT applies to an ordinary list box alone. The index is known once the item has been
    // added, as sorting decides the place.
    bool sorted = l.combo == nullptr && (l.Style() & LBS_SORT);
    int index = l.items->Add(TextParam(lParam), sorted);
    Inserted(l, index);
    return index;
}

// Writes indexes in ascending order and stops at max: with items 1, 4 and 6 selected and max 2 it
// stores 1 and 4 and returns 2. A null buffer just yields the count.
LRESULT GetSelItems(const ListBox& l, WPARAM max, LPARAM lParam) {
    if (l.Mode() == SelectionMode::Single) return LB_ERR;
    int* out = reinterpret_cast<int*>(lParam);
    int n = 0;
    for (int i = 0; i < l.Count() && n < static_cast<int>(max); ++i)
        if (l.items->At(i).selected) {
            if (out) out[n] = i;
            ++n;
        }
    return n;
}

LRESULT SetSel(ListBox& l, WPARAM on, LPARAM index) {
    if (l.Mode() == SelectionMode::Single) return LB_ERR;
    int i = static_cast<int>(index);
    // Index -1 applies the state to every item and leaves caret and anchor alone; a single item
    // takes both with it. As with the other selection messages, no LBN_SELCHANGE follows, since
    // the program made the change itself.
    if (i == -1) {
        for (int k = 0; k < l.Count(); ++k) SetItemSelected(l, k, on != 0);
        return LB_OKAY;
    }
    if (!l.items->Valid(i)) return LB_ERR;
    SetItemSelected(l, i, on != 0);
    SetCaret(l, i);
    l.anchor = i;
    return LB_OKAY;
}

LRESULT SelectString(ListBox& l, WPARAM after, LPARAM text) {
    int found = l.items->Find(static_cast<int>(after), TextParam(text), false);
    if (found < 0) return LB_ERR;
    // Outside Single mode the match is added to what is already selected, and the caret stays
    // where it is.
    if (l.Mode() == SelectionMode::Single)
        SelectSingle(l, found);
    else
        SetItemSelected(l, found, true);
    ScrollIntoView(l, found);
    return found;
}

LRESULT ItemFromPoint(const ListBox& l, LPARAM lParam) {
    POINT p = PointOf(lParam);
    int index = ItemAt(l, p, true);
    bool outside = ItemAt(l, p, false) < 0;
    // The low word holds the nearest item, the high word 1 when the point is on no item. An empty
    // list gives item 0 with the high word 1.
    return MAKELRESULT(static_cast<WORD>(std::max(index, 0)), outside ? 1 : 0);
}

LRESULT ListMessage(ListBox& l, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LB_ADDSTRING:
        return AddString(l, lParam);
    case LB_INSERTSTRING: {
        int index = l.items->Insert(static_cast<int>(wParam), TextParam(lParam));
        if (index >= 0) Inserted(l, index);
        return index;
    }
    case LB_DELETESTRING:
        if (!l.items->Delete(static_cast<int>(wParam))) return LB_ERR;
        Deleted(l, static_cast<int>(wParam));
        return l.Count();
    case LB_RESETCONTENT:
        l.items->Clear();
        // All three indexes would point at deleted items otherwise; ItemsChanged repairs top but
        // not these.
        l.selected = l.caret = l.anchor = -1;
        l.top = 0;
        ItemsChanged(l);
        return LB_OKAY;
    case LB_GETCOUNT:
        return l.Count();
    case LB_GETTEXT: {
        int i = static_cast<int>(wParam);
        char* out = reinterpret_cast<char*>(lParam);
        if (!l.items->Valid(i) || out == nullptr) return LB_ERR;
        const std::string& s = l.items->At(i).text;
        // Copies the terminating zero as well, so the buffer needs one byte more than
        // LB_GETTEXTLEN reports. The returned length leaves it out.
        std::memcpy(out, s.c_str(), s.size() + 1);
        return static_cast<LRESULT>(s.size());
    }
    case LB_GETTEXTLEN: {
        int i = static_cast<int>(wParam);
        return l.items->Valid(i) ? static_cast<LRESULT>(l.items->At(i).text.size()) : LB_ERR;
    }
    case LB_SETCURSEL: {
        if (l.Mode() != SelectionMode::Single) return LB_ERR;
        int i = static_cast<int>(wParam);
        SelectSingle(l, i);
        ScrollIntoView(l, l.selected);
        // Index -1 is the way to clear the selection, and it too answers LB_ERR although the
        // clearing has been done.
        return l.items->Valid(i) ? i : LB_ERR;
    }
    case LB_GETCURSEL:
        // In the multiple-selection modes there is no single selected item, so the answer is the
        // caret.
        if (l.Mode() != SelectionMode::Single) return l.caret;
        return l.selected;
    case LB_SETSEL:
        return SetSel(l, wParam, lParam);
    case LB_GETSEL: {
        int i = static_cast<int>(wParam);
        return l.items->Valid(i) ? (l.IsSelected(i) ? 1 : 0) : LB_ERR;
    }
    case LB_GETSELCOUNT: {
        if (l.Mode() == SelectionMode::Single) return LB_ERR;
        int n = 0;
        for (int i = 0; i < l.Count(); ++i) n += l.items->At(i).selected ? 1 : 0;
        return n;
    }
    case LB_GETSELITEMS:
        return GetSelItems(l, wParam, lParam);
    case LB_SELECTSTRING:
        return SelectString(l, wParam, lParam);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return l.items->Find(static_cast<int>(wParam), TextParam(lParam),
                             message == LB_FINDSTRINGEXACT);
    case LB_SETITEMDATA:
        if (!l.items->Valid(static_cast<int>(wParam))) return LB_ERR;
        l.items->At(static_cast<int>(wParam)).data = lParam;
        return LB_OKAY;
    case LB_GETITEMDATA:
        if (!l.items->Valid(static_cast<int>(wParam))) return LB_ERR;
        return l.items->At(static_cast<int>(wParam)).data;
    case LB_SETTOPINDEX:
        // An empty list accepts any index and stays at 0. Otherwise a valid index may still be
        // clamped: with 10 items and 6 visible, asking for 8 gives top 4.
        if (l.Count() > 0 && !l.items->Valid(static_cast<int>(wParam))) return LB_ERR;
        SetTop(l, static_cast<int>(wParam));
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return l.top;
    case LB_SETTABSTOPS: {
        if (!(l.Style() & LBS_USETABSTOPS)) return FALSE;
        const int* units = reinterpret_cast<const int*>(lParam);
        // The stops are copied, so the caller's array need not outlive the message. A zero count
        // or a null pointer drops the custom stops.
        if (wParam == 0 || units == nullptr)
            l.tabUnits.clear();
        else
            l.tabUnits.assign(units, units + wParam);
        Measure(l);
        InvalidateAll(l);
        return TRUE;
    }
    case LB_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        int i = static_cast<int>(wParam);
        // Item 0 of an empty list is accepted too and yields the rectangle the first row would
        // have.
        if (r == nullptr || (!l.items->Valid(i) && !(i == 0 && l.Count() == 0))) return LB_ERR;
        *r = ItemRect(l, i);
        return 1;
    }
    case LB_GETITEMHEIGHT:
        return ItemHeight(l);
    case LB_SETCARETINDEX:
        if (!l.items->Valid(static_cast<int>(wParam))) return LB_ERR;
        SetCaret(l, static_cast<int>(wParam));
        ScrollIntoView(l, l.caret);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return l.caret;
    case LB_SETANCHORINDEX:
        if (!l.items->Valid(static_cast<int>(wParam))) return LB_ERR;
        l.anchor = static_cast<int>(wParam);
        return LB_OKAY;
    case LB_GETANCHORINDEX:
        return l.anchor;
    case LB_ITEMFROMPOINT:
        return ItemFromPoint(l, lParam);
    case LB_DIR:
        return FillDirectoryList(l.hwnd, LB_ADDSTRING, static_cast<UINT>(wParam),
                                 TextParam(lParam));
    default:
        return kNotAListMessage;
    }
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        std::shared_ptr<ListBox> made = Lists().Make(hwnd);
        made->hwnd = hwnd;
        // Remembered from creation because showing or hiding the bar later changes the WS_VSCROLL
        // bit of the window's style.
        made->wantsBar = cs && (cs->style & WS_VSCROLL);
        return TRUE;
    }
    // This local reference keeps the record valid until the procedure returns, even when a handler
    // destroys the window. Messages that arrive before the record exists or after it is forgotten
    // get default handling.
    std::shared_ptr<ListBox> state = Lists().Find(hwnd);
    if (state == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    ListBox& l = *state;
    // Asked first, so that mouse moves during a scroll bar drag are not taken for moves over the
    // items of a drop-down list.
    if (HandleScrollTracking(hwnd, message, wParam, lParam)) return 0;
    if (l.combo && DropDownMouse(l, message, lParam)) return 0;
    if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT) {
        LRESULT r = ListMessage(l, message, wParam, lParam);
        if (r != kNotAListMessage) return r;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    switch (message) {
    case WM_CREATE:
        Measure(l);
        UpdateScrollBar(l);
        return 0;
    case WM_NCDESTROY:
        Lists().Forget(hwnd);
        ForgetWindowScrollBars(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_PAINT:
        Paint(l);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole background itself; erasing it here as well would cause flicker.
        return 1;
    case WM_SIZE:
        ItemsChanged(l);
        return 0;
    case WM_ENABLE:
        InvalidateAll(l);
        return 0;
    case WM_SETFONT:
        l.font.Load(reinterpret_cast<HFONT>(wParam));
        Measure(l);
        ItemsChanged(l);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(l.font.Requested());
    case WM_GETDLGCODE:
        // Keeps a dialog box from using the arrow keys and characters for its own navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        l.focused = true;
        // A list selected by message before a focus change may lack a caret; in Single mode it
        // then takes the selected item.
        if (l.caret < 0 && l.Mode() == SelectionMode::Single) l.caret = l.selected;
        InvalidateItem(l, l.caret);
        NotifyList(l, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        StopTracking(l);
        l.focused = false;
        InvalidateItem(l, l.caret);
        NotifyList(l, LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        KeyDown(l, wParam);
        return 0;
    case WM_CHAR:
        Char(l, static_cast<unsigned char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        ButtonDown(l, PointOf(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        // The second press of a double click arrives as this message instead of WM_LBUTTONDOWN, so
        // it starts no tracking.
        if (ItemAt(l, PointOf(lParam), false) >= 0) NotifyList(l, LBN_DBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        if (l.tracking) Drag(l, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (l.combo && message == WM_CAPTURECHANGED) {
            // An open drop-down list depends on the capture, so losing it to another window closes
            // the list. Setting the capture again on the list itself does not count as a loss.
            if (reinterpret_cast<HWND>(lParam) != hwnd) DropDownDismissed(l.combo);
            return 0;
        }
        StopTracking(l);
        return 0;
    case WM_TIMER:
        if (wParam == kDragTimer && (l.tracking || l.held)) {
            POINT p;
            // A timer message carries no mouse position, so the current one is fetched and
            // converted to client coordinates.
            GetCursorPos(&p);
            ScreenToClient(hwnd, &p);
            Drag(l, p);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTVSCROLL) {
            POINT p = PointOf(lParam);
            ScreenToClient(hwnd, &p);
            BeginScrollTracking(hwnd, SB_VERT, p);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_VSCROLL:
        VerticalScroll(l, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        int notches = WheelNotches(wParam);
        // A positive notch count moves toward the first item; SetTop stops at both ends.
        SetTop(l, l.top - notches * kWheelLines);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        // Clicking the popup must not take the activation away from the window that holds the
        // combo box.
        return l.combo ? MA_NOACTIVATE : DefWindowProcA(hwnd, message, wParam, lParam);
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK DropDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // The record has to be made first, since combo is stored in it. From the next message on
        // the window behaves as a drop-down list.
        LRESULT r = ListBoxProc(hwnd, message, wParam, lParam);
        if (std::shared_ptr<ListBox> l = Lists().Find(hwnd))
            l->combo = cs ? static_cast<HWND>(cs->lpCreateParams) : nullptr;
        return r;
    }
    return ListBoxProc(hwnd, message, wParam, lParam);
}

} // namespace

void RegisterListBoxClasses() {
    WNDCLASSA wc{};
    // Without CS_DBLCLKS the window would never receive WM_LBUTTONDBLCLK, and LBN_DBLCLK would not
    // be sent.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ListBoxProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "ListBox";
    RegisterSystemClass(wc);
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DropDownProc;
    wc.lpszClassName = "ComboLBox";
    RegisterSystemClass(wc);
}

// Creates and shows the popup at a rectangle in screen coordinates, and returns null when no
// record exists for the new window. The combo box is passed both as owner and as creation
// parameter, from which DropDownProc takes it. An invalid hot index opens the list with nothing
// marked.
HWND OpenDropDownList(HWND combo, std::shared_ptr<ListItems> items, const RECT& screen, HFONT font,
                      int hot, bool held) {
    HWND hwnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, "ComboLBox",
                                "", WS_POPUP | WS_BORDER | WS_VSCROLL, screen.left, screen.top,
                                screen.right - screen.left, screen.bottom - screen.top, combo,
                                nullptr, nullptr, combo);
    std::shared_ptr<ListBox> l = Lists().Find(hwnd);
    if (l == nullptr) return nullptr;
    l->items = std::move(items);
    l->held = held;
    l->font.Load(font);
    // Items and font must be in place before the view is computed, because the number of visible
    // rows depends on the font's height and the valid range on the items.
    Measure(*l);
    l->selected = l->caret = l->items->Valid(hot) ? hot : -1;
    ItemsChanged(*l);
    ScrollIntoView(*l, l->selected);
    // Shown without activation, so the keyboard focus stays where it was; the capture then routes
    // the mouse to the list.
    ShowWindow(hwnd, SW_SHOWNA);
    SetCapture(hwnd);
    return hwnd;
}

// Lets the combo box drive the list from its side. An invalid index clears the mark, an unknown
// window is ignored, and nothing is reported back.
void SetDropDownHotItem(HWND list, int index) {
    if (std::shared_ptr<ListBox> l = Lists().Find(list)) {
        SelectSingle(*l, index);
        ScrollIntoView(*l, index);
    }
}

// Gives -1 both when no item is marked and when the window has no list record.
int DropDownHotItem(HWND list) {
    std::shared_ptr<ListBox> l = Lists().Find(list);
    return l ? l->selected : -1;
}

// For use after the shared items have changed. The hot item keeps its index, unlike in Inserted
// and Deleted, and is cleared together with the caret if that index no longer exists.
void RefreshDropDownList(HWND list) {
    if (std::shared_ptr<ListBox> l = Lists().Find(list)) {
        if (!l->items->Valid(l->selected)) l->selected = l->caret = -1;
        ItemsChanged(*l);
    }
}

} // namespace platform
