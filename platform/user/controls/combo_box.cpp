/*
 * Runs a combo box as a closed field plus a separate list window that exists only while dropped.
 * ComboProc finds the state of a window in a registry and passes CB_ messages to ComboMessage,
 * while keys, wheel and typing end in UserSelect, and the list window reports back through
 * DropDownChose and DropDownDismissed. Both windows share one item store, so edits have to go
 * through ItemsChanged to keep selection, list and field in step. Notifications reach the parent
 * synchronously and may destroy the control, which is why the alive flag is tested after them.
 */
#include "platform/user/controls/combo_box.h"

#include "platform/user/controls/control_messages.h"
#include "platform/user/controls/control_paint.h"
#include "platform/user/controls/control_registry.h"
#include "platform/user/controls/control_text.h"
#include "platform/user/controls/dir_list.h"
#include "platform/user/controls/list_box.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {
namespace {

constexpr int kEdge = 2;     // the sunken edge around the field
constexpr int kFieldPad = 1; // between the edge and the item's text
constexpr int kTextIndent = 2;

struct Combo {
    // Tested after calls that can run the parent's code; the state can outlive its window while a
    // caller holds the shared pointer.
    bool alive = true;
    HWND hwnd = nullptr;
    // Shared with the open list window, which shows these same items and not a copy.
    std::shared_ptr<ListItems> items = std::make_shared<ListItems>();
    // Either a valid index or -1 for no selection.
    int selected = -1;
    ControlFont font;
    int droppedHeight = 0; // the whole height while the list is open
    int closedHeight = 0;
    HWND list = nullptr; // the open drop-down list
    bool focused = false;
    TypeAhead typeAhead;

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
    int Count() const { return items->Count(); }
};

ControlRegistry<Combo>& Combos() {
    static ControlRegistry<Combo> registry;
    return registry;
}

int ItemHeight(const Combo& c) {
    return c.font.Height();
}

int FieldHeight(const Combo& c) {
    return ItemHeight(c) + 2 * kFieldPad;
}

// With a font 16 pixels high the field is 18 and the closed box 22.
int ClosedHeight(const Combo& c) {
    return FieldHeight(c) + 2 * kEdge;
}

void Repaint(const Combo& c) {
    InvalidateRect(c.hwnd, nullptr, FALSE);
}

// Keeps the closed box one item high; the height asked for is the height when dropped.
void FitClosedHeight(Combo& c) {
    // Must be stored before SetWindowPos: the WM_WINDOWPOSCHANGING it causes then sees the
    // expected height and does not take it for a new dropped height.
    c.closedHeight = ClosedHeight(c);
    RECT r;
    GetWindowRect(c.hwnd, &r);
    if (r.bottom - r.top != c.closedHeight)
        SetWindowPos(c.hwnd, nullptr, 0, 0, r.right - r.left, c.closedHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- The drop-down list ---------------------------------------------------------------------

RECT DropDownRect(const Combo& c) {
    RECT r;
    GetWindowRect(c.hwnd, &r);
    // The list gets what the closed box leaves of the dropped height, 98 for 120 and 22, but at
    // least one item and two pixels.
    int height = std::max(c.droppedHeight - c.closedHeight, ItemHeight(c) + 2);
    RECT list{r.left, r.bottom, r.right, r.bottom + height};
    // Moves above the box only if the list would pass the bottom of the screen and fits above;
    // otherwise it stays below.
    if (list.bottom > GetSystemMetrics(SM_CYSCREEN) && r.top - height >= 0)
        list = {r.left, r.top - height, r.right, r.top};
    return list;
}

void Open(Combo& c, bool held) {
    if (c.list || !IsWindowEnabled(c.hwnd)) return;
    // Sent before the list exists, so the parent can still fill in items. It may also destroy the
    // box or open the list itself, hence the second test.
    NotifyParent(c.hwnd, CBN_DROPDOWN);
    if (!c.alive || c.list) return;
    c.list =
        OpenDropDownList(c.hwnd, c.items, DropDownRect(c), c.font.Requested(), c.selected, held);
    Repaint(c);
}

// Closes the list without a word to the parent; the one place that destroys it.
void CloseList(Combo& c) {
    HWND list = c.list;
    // Cleared before the window is destroyed, so that a call coming back during DestroyWindow
    // finds the list closed and does not cancel it again.
    c.list = nullptr;
    if (list) DestroyWindow(list);
    if (c.alive) Repaint(c);
}

// Sets the selection without telling the parent and returns whether it changed. An invalid index
// clears it.
bool Select(Combo& c, int index) {
    if (!c.items->Valid(index)) index = -1;
    if (index == c.selected) return false;
    c.selected = index;
    Repaint(c);
    return true;
}

void Accept(Combo& c, int index) {
    if (!c.list) return;
    // An invalid index, such as -1 when no row is hot, still closes the list but keeps the
    // selection. If the arrow keys had already selected this row, changed is false and
    // CBN_SELCHANGE is not sent twice.
    bool changed = c.items->Valid(index) && Select(c, index);
    NotifyParent(c.hwnd, CBN_SELENDOK);
    if (!c.alive) return;
    CloseList(c);
    NotifyParent(c.hwnd, CBN_CLOSEUP);
    if (c.alive && changed) NotifyParent(c.hwnd, CBN_SELCHANGE);
}

// Does not restore the selection from before the list opened: what the arrow keys chose in the
// meantime stays.
void Cancel(Combo& c) {
    if (!c.list) return;
    NotifyParent(c.hwnd, CBN_SELENDCANCEL);
    if (!c.alive) return;
    CloseList(c);
    NotifyParent(c.hwnd, CBN_CLOSEUP);
}

// A change of selection by the user: the open list follows; the parent hears CBN_SELCHANGE.
void UserSelect(Combo& c, int index) {
    if (!c.items->Valid(index)) return;
    // Done even if the selection stays the same, because the hot row can differ from it.
    if (c.list) SetDropDownHotItem(c.list, index);
    if (Select(c, index)) NotifyParent(c.hwnd, CBN_SELCHANGE);
}

void ItemsChanged(Combo& c) {
    // Catches a selection left beyond the end of the items before anything draws it.
    if (!c.items->Valid(c.selected)) c.selected = -1;
    if (c.list) RefreshDropDownList(c.list);
    Repaint(c);
}

// ---- Keys -----------------------------------------------------------------------------------

int VisibleListItems(const Combo& c) {
    // A dropped height of 120, closed height of 22 and items of 16 give (120 - 22 - 2) / 16 = 6
    // rows.
    return std::max(1, (c.droppedHeight - c.closedHeight - 2) / ItemHeight(c));
}

void KeyDown(Combo& c, WPARAM vk) {
    int n = c.Count();
    // While the list is open, movement starts from its hot row, not from the selected item.
    int at = c.list ? DropDownHotItem(c.list) : c.selected;
    // One row less than is visible, so a row of the old page stays in view: 5 for 6 rows.
    int page = std::max(1, VisibleListItems(c) - 1);
    switch (vk) {
    case VK_F4:
        if (c.list)
            Accept(c, DropDownHotItem(c.list));
        else
            Open(c, false);
        return;
    case VK_RETURN:
        if (c.list) Accept(c, DropDownHotItem(c.list));
        return;
    case VK_ESCAPE:
        Cancel(c);
        return;
    default:
        break;
    }
    // The keys above work on an empty list too; those below need an item, or n - 1 would be -1.
    if (n == 0) return;
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        UserSelect(c, at < 0 ? 0 : std::max(0, at - 1));
        break;
    case VK_DOWN:
    case VK_RIGHT:
        UserSelect(c, at < 0 ? 0 : std::min(n - 1, at + 1));
        break;
    case VK_PRIOR:
        UserSelect(c, std::max(0, at - page));
        break;
    case VK_NEXT:
        // From no selection the page counts from item 0. With 8 items and a page of 5, going down
        // from 4 stops at 7.
        UserSelect(c, std::min(n - 1, std::max(at, 0) + page));
        break;
    case VK_HOME:
        UserSelect(c, 0);
        break;
    case VK_END:
        UserSelect(c, n - 1);
        break;
    default:
        break;
    }
}

LRESULT DialogCode(const Combo& c, LPARAM lParam) {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // Enter and Esc are claimed only while the list is open; otherwise the dialog keeps them for
    // its default and cancel buttons.
    if (c.list && msg && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
    return code;
}

// ---- Painting -------------------------------------------------------------------------------

void Paint(Combo& c) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(c.hwnd, &ps);
    bool enabled = IsWindowEnabled(c.hwnd) != FALSE;
    HBRUSH background = ControlColour(c.hwnd, enabled ? WM_CTLCOLORLISTBOX : WM_CTLCOLORSTATIC, dc);
    // ControlColour has just asked the parent, whose handler may have destroyed the box; the paint
    // must still be ended.
    if (!c.alive) {
        EndPaint(c.hwnd, &ps);
        return;
    }
    RECT r;
    GetClientRect(c.hwnd, &r);
    DrawSunkenEdge(dc, r);
    RECT inner{r.left + kEdge, r.top + kEdge, r.right - kEdge, r.bottom - kEdge};
    // The max keeps the button inside the edge when the box is narrower than a scroll bar.
    RECT button{std::max(inner.left, inner.right - GetSystemMetrics(SM_CXVSCROLL)), inner.top,
                inner.right, inner.bottom};
    bool down = c.list != nullptr;
    DrawButtonFace(dc, button, down);
    DrawArrow(dc, button, ArrowDirection::Down, enabled, down ? 1 : 0);
    RECT field{inner.left, inner.top, button.left, inner.bottom};
    FillRect(dc, &field, background);
    // Read back from the DC because the parent may have set its own text colour while answering
    // ControlColour.
    COLORREF textColour = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    RECT item{field.left + kFieldPad, field.top + kFieldPad, field.right - kFieldPad,
              field.bottom - kFieldPad};
    // With the list open the highlight belongs to its hot row, so the field is drawn plain.
    bool highlighted = c.focused && !c.list;
    if (highlighted) {
        FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
        textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    if (c.items->Valid(c.selected)) {
        HGDIOBJ oldFont = SelectObject(dc, c.font.Handle());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, textColour);
        HRGN clip = CreateRectRgnIndirect(&item);
        ExtSelectClipRgn(dc, clip, RGN_AND);
        // The DC keeps its own copy of a clip region, so this one can go at once.
        DeleteObject(clip);
        TabStops tabs;
        tabs.Set(nullptr, 0, c.font.AverageWidth());
        DrawTabbedRun(dc, item.left + kTextIndent, item.top, c.items->At(c.selected).text, c.font,
                      tabs, item.left, item.right);
        SelectObject(dc, oldFont);
        SelectClipRgn(dc, nullptr);
    }
    if (highlighted) DrawFocusRect(dc, &item);
    EndPaint(c.hwnd, &ps);
}

// ---- Messages -------------------------------------------------------------------------------

void Inserted(Combo& c, int index) {
    if (c.selected >= index) ++c.selected;
    ItemsChanged(c);
}

LRESULT ComboMessage(Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CB_ADDSTRING: {
        // CBS_SORT matters only here; CB_INSERTSTRING uses the position it is given.
        int index = c.items->Add(TextParam(lParam), (c.Style() & CBS_SORT) != 0);
        Inserted(c, index);
        return index;
    }
    case CB_INSERTSTRING: {
        int index = c.items->Insert(static_cast<int>(wParam), TextParam(lParam));
        if (index >= 0) Inserted(c, index);
        return index;
    }
    case CB_DELETESTRING: {
        int index = static_cast<int>(wParam);
        if (!c.items->Delete(index)) return CB_ERR;
        // Keeps the same item selected: with 4 selected, deleting 2 makes it 3, while deleting 4
        // leaves no selection.
        if (c.selected == index)
            c.selected = -1;
        else if (c.selected > index)
            --c.selected;
        ItemsChanged(c);
        return c.Count();
    }
    case CB_RESETCONTENT:
        c.items->Clear();
        c.selected = -1;
        ItemsChanged(c);
        return CB_OKAY;
    case CB_GETCOUNT:
        return c.Count();
    case CB_GETCURSEL:
        return c.selected;
    case CB_SETCURSEL: {
        int index = static_cast<int>(wParam);
        Select(c, index);
        if (c.list) SetDropDownHotItem(c.list, c.selected);
        // Passing -1 clears the selection and still returns CB_ERR, as Win32 does. The program's
        // own change sends no CBN_SELCHANGE.
        return c.items->Valid(index) ? index : CB_ERR;
    }
    case CB_GETLBTEXT: {
        int index = static_cast<int>(wParam);
        char* out = reinterpret_cast<char*>(lParam);
        if (!c.items->Valid(index) || out == nullptr) return CB_ERR;
        const std::string& s = c.items->At(index).text;
        // The message carries no buffer size, so the caller must have room for the length from
        // CB_GETLBTEXTLEN plus the NUL.
        std::memcpy(out, s.c_str(), s.size() + 1);
        return static_cast<LRESULT>(s.size());
    }
    case CB_GETLBTEXTLEN: {
        int index = static_cast<int>(wParam);
        return c.items->Valid(index) ? static_cast<LRESULT>(c.items->At(index).text.size())
                                     : CB_ERR;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return c.items->Find(static_cast<int>(wParam), TextParam(lParam),
                             message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        int found = c.items->Find(static_cast<int>(wParam), TextParam(lParam), false);
        if (found < 0) return CB_ERR;
        Select(c, found);
        if (c.list) SetDropDownHotItem(c.list, found);
        return found;
    }
    case CB_SETITEMDATA:
        if (!c.items->Valid(static_cast<int>(wParam))) return CB_ERR;
        c.items->At(static_cast<int>(wParam)).data = lParam;
        return CB_OKAY;
    case CB_GETITEMDATA:
        if (!c.items->Valid(static_cast<int>(wParam))) return CB_ERR;
        return c.items->At(static_cast<int>(wParam)).data;
    case CB_SHOWDROPDOWN:
        if (wParam) {
            Open(c, false);
        } else if (c.list) {
            // A close by the program sends CBN_CLOSEUP alone, without CBN_SELENDOK or
            // CBN_SELENDCANCEL.
            CloseList(c);
            if (c.alive) NotifyParent(c.hwnd, CBN_CLOSEUP);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c.list ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (out == nullptr) return CB_ERR;
        GetWindowRect(c.hwnd, out);
        out->bottom = out->top + std::max(c.droppedHeight, c.closedHeight);
        return TRUE;
    }
    case CB_GETITEMHEIGHT:
        // An index of -1 asks for the field and any other for a list row, 18 and 16 with a
        // 16-pixel font.
        return static_cast<int>(wParam) == -1 ? FieldHeight(c) : ItemHeight(c);
    case CB_LIMITTEXT: // a drop-down list has no text to limit
        return TRUE;
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
        return CB_ERR;
    case CB_DIR:
        return FillDirectoryList(c.hwnd, CB_ADDSTRING, static_cast<UINT>(wParam),
                                 TextParam(lParam));
    default:
        return DefWindowProcA(c.hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        Combos().Make(hwnd)->hwnd = hwnd;
        // The scroll-bar styles belong to the list; the box itself has none.
        DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        SetWindowLongA(hwnd, GWL_STYLE,
                       static_cast<LONG>(style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL)));
        return TRUE;
    }
    // This shared pointer keeps the state valid until the message is done, even if the window is
    // destroyed on the way. Messages before WM_NCCREATE or after WM_NCDESTROY find no state.
    std::shared_ptr<Combo> state = Combos().Find(hwnd);
    if (state == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    Combo& c = *state;
    if (message >= CB_GETEDITSEL && message <= CB_FINDSTRINGEXACT)
        return ComboMessage(c, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // The creation height is the dropped height and must be saved before the window shrinks to
        // its closed height.
        c.droppedHeight = cs ? cs->cy : 0;
        FitClosedHeight(c);
        return 0;
    }
    case WM_DESTROY:
        CloseList(c);
        return 0;
    case WM_NCDESTROY:
        Combos().Forget(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        // A resize to 150 sets the dropped height to 150, while the window itself stays at 22.
        // Until WM_CREATE has set closedHeight, sizes pass through unchanged.
        if (wp && !(wp->flags & SWP_NOSIZE) && c.closedHeight > 0 && wp->cy != c.closedHeight) {
            c.droppedHeight = wp->cy;
            wp->cy = c.closedHeight;
        }
        return 0;
    }
    case WM_PAINT:
        Paint(c);
        return 0;
    case WM_ERASEBKGND:
        // Paint covers the whole client area, so erasing first would only cause flicker.
        return 1;
    case WM_SIZE:
        Repaint(c);
        return 0;
    case WM_ENABLE:
        if (!wParam) Cancel(c);
        if (c.alive) Repaint(c);
        return 0;
    case WM_SETFONT:
        c.font.Load(reinterpret_cast<HFONT>(wParam));
        FitClosedHeight(c);
        if (LOWORD(lParam)) Repaint(c);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(c.font.Requested());
    case WM_SETTEXT: {
        // Text cannot be set freely: it selects the item that matches it exactly, or fails without
        // changing the selection.
        int found = c.items->Find(-1, TextParam(lParam), true);
        if (found < 0) return CB_ERR;
        Select(c, found);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* out = reinterpret_cast<char*>(lParam);
        if (out == nullptr || wParam == 0) return 0;
        std::string s = c.items->Valid(c.selected) ? c.items->At(c.selected).text : "";
        // wParam counts the NUL, so a buffer of 4 gets "Hel" of "Hello" and 3 is returned. The
        // test for zero above keeps wParam - 1 from wrapping.
        size_t n = std::min<size_t>(s.size(), wParam - 1);
        std::memcpy(out, s.data(), n);
        out[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return c.items->Valid(c.selected)
                   ? static_cast<LRESULT>(c.items->At(c.selected).text.size())
                   : 0;
    case WM_GETDLGCODE:
        return DialogCode(c, lParam);
    case WM_SETFOCUS:
        c.focused = true;
        Repaint(c);
        NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // The list closes first; its notifications can destroy the box, so alive is tested before
        // going on.
        Cancel(c);
        if (!c.alive) return 0;
        c.focused = false;
        Repaint(c);
        NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // The focus change notifies the parent, which may destroy the box or move the focus
        // elsewhere; then the list stays closed.
        if (c.alive && GetFocus() == hwnd) Open(c, true);
        return 0;
    case WM_KEYDOWN:
        KeyDown(c, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt with Up or Down toggles the list; other system keys go on to the default handling,
        // which needs them for menus and Alt+F4.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            if (c.list)
                Accept(c, DropDownHotItem(c.list));
            else
                Open(c, false);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CHAR: {
        unsigned char ch = static_cast<unsigned char>(wParam);
        // Control characters such as Enter, Esc and Backspace must not enter the typed prefix.
        if (ch < 0x20) return 0;
        int at = c.list ? DropDownHotItem(c.list) : c.selected;
        int found = c.typeAhead.Next(*c.items, at, ch);
        if (found >= 0) UserSelect(c, found);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        if (c.list) return SendMessageA(c.list, message, wParam, lParam);
        int notches = WheelNotches(wParam);
        if (notches != 0 && c.Count() > 0)
            UserSelect(c,
                       std::clamp((c.selected < 0 ? 0 : c.selected) - notches, 0, c.Count() - 1));
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterComboBoxClass() {
    WNDCLASSA wc{};
    // A quick second press then arrives as WM_LBUTTONDBLCLK, which ComboProc treats like a single
    // one.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ComboProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "ComboBox";
    RegisterSystemClass(wc);
}

void DropDownChose(HWND combo, int index) {
    // The pointer holds the state through the notifications; a combo that no longer exists is
    // ignored.
    if (std::shared_ptr<Combo> c = Combos().Find(combo)) Accept(*c, index);
}

void DropDownDismissed(HWND combo) {
    if (std::shared_ptr<Combo> c = Combos().Find(combo)) Cancel(*c);
}

} // namespace platform
