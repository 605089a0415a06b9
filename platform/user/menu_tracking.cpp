/*
 * Runs the modal loop behind a menu bar. Run puts a Tracker on its stack, publishes it through
 * Active, takes the mouse capture and retrieves messages, handing them to OnMouse, OnKey and
 * OnChar. Those move the selection, open and close popup windows, or set done. The popups' window
 * procedure and the bar painter read the selection back through Active, so state must change
 * before a repaint. The chosen command is posted only after the loop has cleaned up.
 */
#include "platform/user/menu_tracking.h"

#include "platform/user/input_state.h"
#include "platform/user/loop_observer.h"
#include "platform/user/menu_painting.h"
#include "platform/user/menus.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/window_class.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_lifecycle.h"

#include <algorithm>

namespace platform {
namespace {

constexpr char kMenuClass[] = "#32768";

// One open popup. Tracker::levels holds them from the outside in: index 0 hangs from the bar, and
// each later one is a submenu of the one before.
struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    int selected = -1;
    RECT rect{}; // the popup window on the screen
};

struct Tracker {
    HWND owner = nullptr;
    HMENU bar = nullptr;
    int barSelected = -1;
    std::vector<Level> levels;
    // done ends the loop. chosen says in addition that command holds a picked item; without it the
    // menu was cancelled.
    bool done = false;
    bool chosen = false;
    UINT command = 0;
};

// Points at a local of Run, so it is valid only while that call runs. A non-null value also keeps
// a second menu loop from starting.
Tracker*& Active() {
    static Tracker* active = nullptr;
    return active;
}

// Right and bottom edges are excluded, so a point on the border between two neighbouring items
// belongs to one of them only.
bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Greyed items count as selectable: they can be highlighted but not chosen. Separators are skipped
// altogether.
bool Selectable(const MenuItem& item) {
    return !(item.flags & MF_SEPARATOR);
}
bool Enabled(const MenuItem& item) {
    return !(item.flags & (MF_GRAYED | MF_DISABLED));
}

Menu* BarMenu(Tracker& t) {
    return LookupMenu(t.bar);
}

// Screen rectangles of the bar items.
std::vector<RECT> BarItemRects(Tracker& t) {
    Window* owner = LookupWindow(t.owner);
    if (owner == nullptr) return {};
    RECT bar = MenuBarRect(owner);
    RECT wr = WindowRectOnScreen(owner);
    MenuLayout layout = LayoutMenuBar(t.bar, bar.right - bar.left);
    // Two shifts: from the bar to the window, then to the screen. With the window at x = 100 and
    // the bar 4 pixels in, an item at 54 lands at 158.
    for (RECT& r : layout.items) OffsetRect(&r, wr.left + bar.left, wr.top + bar.top);
    return layout.items;
}

void SendMenuSelect(Tracker& t, HMENU menu, int index) {
    Window* owner = LookupWindow(t.owner);
    Menu* m = LookupMenu(menu);
    if (owner == nullptr || m == nullptr || index < 0 || index >= static_cast<int>(m->items.size()))
        return;
    const MenuItem& item = m->items[static_cast<size_t>(index)];
    UINT flags = (item.flags &
                  (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_BITMAP | MF_OWNERDRAW)) |
                 MF_HILITE | (GetKeyState(VK_LBUTTON) < 0 ? MF_MOUSESELECT : 0);
    // An item that opens a popup has no command to report, so its position is sent instead of an
    // id.
    WORD id = (item.flags & MF_POPUP) ? static_cast<WORD>(index) : static_cast<WORD>(item.id);
    SendTo(owner, WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(menu));
}

void RepaintLevel(const Level& level) {
    // UpdateWindow makes the paint happen now instead of when the queue runs dry, so the highlight
    // keeps up with the mouse.
    InvalidateRect(level.window, nullptr, FALSE);
    UpdateWindow(level.window);
}

// Keeps the first from levels and destroys the others, innermost first; 0 closes them all.
void CloseLevelsFrom(Tracker& t, size_t from) {
    while (t.levels.size() > from) {
        HWND h = t.levels.back().window;
        // The level leaves the list before its window is destroyed, so code run by messages during
        // the destruction doesn't find a dying window there.
        t.levels.pop_back();
        DestroyWindow(h);
    }
}

// A popup that can't be shown adds no level and reports nothing; callers find out by looking at
// the size of t.levels.
void ShowPopup(Tracker& t, HMENU menu, int indexInParent, const RECT& anchor, bool beside) {
    Window* owner = LookupWindow(t.owner);
    if (owner == nullptr || LookupMenu(menu) == nullptr) return;
    SendTo(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
           MAKELPARAM(indexInParent, FALSE));
    // The program may have changed or destroyed the menu, or ended tracking, while handling
    // WM_INITMENUPOPUP. The layout is computed only after this, so it includes items the program
    // has just added.
    if (t.done || LookupMenu(menu) == nullptr) return;
    MenuLayout layout = LayoutPopup(menu);
    int w = layout.size.cx, h = layout.size.cy;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // A submenu overlaps its parent by the border width, while a bar popup hangs directly below
    // its item.
    int x = beside ? anchor.right - kPopupBorder : anchor.left;
    int y = beside ? anchor.top - kPopupBorder : anchor.bottom;
    // A submenu that would leave the screen flips to the left of its parent: on an 800-pixel
    // screen, with w = 150 and an anchor from 700 to 790, x becomes 700 - 150 + 3 = 553. A bar
    // popup is just pushed left.
    if (x + w > sw)
        x = beside ? std::max(0, static_cast<int>(anchor.left) - w + kPopupBorder)
                   : std::max(0, sw - w);
    // A bar popup flips above its item and a submenu slides up. The lower bound of 0 keeps the top
    // visible when the popup is taller than the room.
    if (y + h > sh)
        y = beside ? std::max(0, sh - h) : std::max(0, static_cast<int>(anchor.top) - h);
    HWND popup = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kMenuClass,
                                 "", WS_POPUP, x, y, w, h, t.owner, nullptr, nullptr, nullptr);
    if (popup == nullptr) return;
    // The menu handle and the level must both be in place before the window is shown, because
    // painting reads them. SW_SHOWNA leaves the activation with the owner.
    SetWindowLongPtrA(popup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(menu));
    t.levels.push_back({menu, popup, -1, {x, y, x + w, y + h}});
    ShowWindow(popup, SW_SHOWNA);
    UpdateWindow(popup);
}

void SelectBar(Tracker& t, int index, bool open) {
    Menu* bar = BarMenu(t);
    if (bar == nullptr || index < 0 || index >= static_cast<int>(bar->items.size())) return;
    // Selecting the same item again does something only when a popup is wanted and none is open.
    // This keeps mouse moves over an open bar item from closing and reopening its popup.
    if (index == t.barSelected && (!open || !t.levels.empty())) return;
    CloseLevelsFrom(t, 0);
    t.barSelected = index;
    if (Window* owner = LookupWindow(t.owner)) RedrawMenuBar(owner);
    SendMenuSelect(t, t.bar, index);
    const MenuItem& item = bar->items[static_cast<size_t>(index)];
    if (open && (item.flags & MF_POPUP)) {
        std::vector<RECT> rects = BarItemRects(t);
        if (index < static_cast<int>(rects.size()))
            ShowPopup(t, item.submenu, index, rects[static_cast<size_t>(index)], false);
    }
}

// An index of -1 clears the highlight, without a WM_MENUSELECT. Any change closes the deeper
// levels, since they belong to the item that was selected before.
void SelectItem(Tracker& t, size_t level, int index) {
    if (level >= t.levels.size()) return;
    Level& l = t.levels[level];
    if (l.selected == index) return;
    // Only later elements are removed, so the reference l stays valid.
    CloseLevelsFrom(t, level + 1);
    l.selected = index;
    RepaintLevel(l);
    if (index >= 0) SendMenuSelect(t, l.menu, index);
}

// Moves the highlight of the innermost popup by one selectable item.
void StepItem(Tracker& t, int direction) {
    Level& l = t.levels.back();
    Menu* m = LookupMenu(l.menu);
    if (m == nullptr || m->items.empty()) return;
    int n = static_cast<int>(m->items.size());
    int i = l.selected;
    for (int step = 0; step < n; ++step) {
        // Without a selection, down starts at the first item and up at the last. Otherwise the
        // index wraps: with n = 5, down from 4 gives 0, and up from 0 gives (-1 % 5 + 5) % 5 = 4.
        // The step count stops the search in a menu of nothing but separators.
        i = i < 0 ? (direction > 0 ? 0 : n - 1) : ((i + direction) % n + n) % n;
        if (Selectable(m->items[static_cast<size_t>(i)])) {
            SelectItem(t, t.levels.size() - 1, i);
            return;
        }
    }
}

void OpenSubmenu(Tracker& t, size_t level, bool selectFirst) {
    Level& l = t.levels[level];
    Menu* m = LookupMenu(l.menu);
    if (m == nullptr || l.selected < 0) return;
    const MenuItem& item = m->items[static_cast<size_t>(l.selected)];
    // A deeper level means the submenu is already open, so repeated mouse moves over its item
    // don't open another.
    if (!(item.flags & MF_POPUP) || !Enabled(item) || level + 1 < t.levels.size()) return;
    MenuLayout layout = LayoutPopup(l.menu);
    RECT anchor = layout.items[static_cast<size_t>(l.selected)];
    OffsetRect(&anchor, l.rect.left, l.rect.top);
    // Adding a level can move the vector's storage, so l must not be used after this call.
    ShowPopup(t, item.submenu, l.selected, anchor, true);
    // The size test tells whether the popup really opened; without it StepItem would move the
    // highlight of the parent.
    if (selectFirst && level + 1 < t.levels.size()) StepItem(t, 1);
}

// Separators, greyed items and an index of -1 are ignored and the loop goes on. An item with a
// submenu opens it instead of ending the loop.
void Choose(Tracker& t, size_t level, int index) {
    Menu* m = LookupMenu(t.levels[level].menu);
    if (m == nullptr || index < 0) return;
    const MenuItem& item = m->items[static_cast<size_t>(index)];
    if (!Selectable(item) || !Enabled(item)) return;
    if (item.flags & MF_POPUP) {
        SelectItem(t, level, index);
        OpenSubmenu(t, level, true);
        return;
    }
    t.chosen = true;
    t.command = static_cast<UINT>(item.id);
    t.done = true;
}

// Which popup item (level, index) or bar item lies under a screen point.
struct Hit {
    int level = -1; // -1 none, -2 bar
    int index = -1;
};

Hit HitAt(Tracker& t, POINT p) {
    // Searched from the innermost popup out, because a submenu lies over the edge of its parent. A
    // point in a popup never falls through to what is behind it.
    for (size_t k = t.levels.size(); k-- > 0;) {
        const Level& l = t.levels[k];
        if (!Contains(l.rect, p)) continue;
        MenuLayout layout = LayoutPopup(l.menu);
        POINT local{p.x - l.rect.left, p.y - l.rect.top};
        for (size_t i = 0; i < layout.items.size(); ++i)
            if (Contains(layout.items[i], local)) return {static_cast<int>(k), static_cast<int>(i)};
        return {static_cast<int>(k), -1};
    }
    std::vector<RECT> bar = BarItemRects(t);
    for (size_t i = 0; i < bar.size(); ++i)
        if (Contains(bar[i], p)) return {-2, static_cast<int>(i)};
    return {};
}

void OnMouse(Tracker& t, UINT message, POINT p) {
    Hit hit = HitAt(t, p);
    bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
                message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
    bool up = message == WM_LBUTTONUP || message == WM_RBUTTONUP;
    if (message == WM_MOUSEMOVE) {
        // The bar follows the pointer only once a menu is open or the button is held; merely
        // passing over it in keyboard mode changes nothing.
        if (hit.level == -2 && (!t.levels.empty() || GetKeyState(VK_LBUTTON) < 0))
            SelectBar(t, hit.index, true);
        else if (hit.level >= 0) {
            SelectItem(t, static_cast<size_t>(hit.level), hit.index);
            if (hit.index >= 0) OpenSubmenu(t, static_cast<size_t>(hit.level), false);
        }
        return;
    }
    if (down) {
        if (hit.level == -2) {
            if (hit.index == t.barSelected && !t.levels.empty())
                t.done = true; // toggles closed
            else
                SelectBar(t, hit.index, true);
        } else if (hit.level == -1) {
            t.done = true; // a press outside the menus ends the loop and is eaten
        }
        // A press inside a popup has no effect of its own, since the choice is made on release.
        // Clicking twice and dragging from the bar to an item therefore both work.
        return;
    }
    if (up && hit.level >= 0 && hit.index >= 0)
        Choose(t, static_cast<size_t>(hit.level), hit.index);
}

void MoveBar(Tracker& t, int direction) {
    Menu* bar = BarMenu(t);
    if (bar == nullptr || bar->items.empty()) return;
    int n = static_cast<int>(bar->items.size());
    // Noted before SelectBar, which closes the open popups. The new bar item opens its popup only
    // if the old one had one open.
    bool open = !t.levels.empty();
    int i = t.barSelected;
    for (int step = 0; step < n; ++step) {
        i = ((i + direction) % n + n) % n;
        if (Selectable(bar->items[static_cast<size_t>(i)])) break;
    }
    SelectBar(t, i, open);
    if (open && !t.levels.empty()) StepItem(t, 1);
}

void OnKey(Tracker& t, UINT vk) {
    switch (vk) {
    case VK_ESCAPE:
        // Each Esc takes back one step: the innermost popup first, and the whole loop once only
        // the bar is left.
        if (t.levels.empty())
            t.done = true;
        else
            CloseLevelsFrom(t, t.levels.size() - 1);
        return;
    case VK_MENU:
    case VK_F10:
        t.done = true;
        return;
    case VK_LEFT:
        // Left goes back from a submenu to its parent; from the first popup, or with none open, it
        // moves along the bar.
        if (t.levels.size() > 1)
            CloseLevelsFrom(t, t.levels.size() - 1);
        else
            MoveBar(t, -1);
        return;
    case VK_RIGHT: {
        if (!t.levels.empty()) {
            Level& l = t.levels.back();
            Menu* m = LookupMenu(l.menu);
            if (m && l.selected >= 0 &&
                (m->items[static_cast<size_t>(l.selected)].flags & MF_POPUP)) {
                OpenSubmenu(t, t.levels.size() - 1, true);
                return;
            }
        }
        MoveBar(t, 1);
        return;
    }
    case VK_UP:
    case VK_DOWN:
        // With only the bar highlighted, both arrows open its popup and select the first item.
        if (t.levels.empty()) {
            SelectBar(t, t.barSelected, true);
            if (!t.levels.empty()) StepItem(t, 1);
            return;
        }
        StepItem(t, vk == VK_DOWN ? 1 : -1);
        return;
    case VK_RETURN:
        if (t.levels.empty()) {
            SelectBar(t, t.barSelected, true);
            if (!t.levels.empty()) StepItem(t, 1);
            return;
        }
        Choose(t, t.levels.size() - 1, t.levels.back().selected);
        return;
    default:
        return;
    }
}

void OnChar(Tracker& t, unsigned char ch) {
    if (ch < ' ') return; // Enter, Esc and the like came as keys already
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<unsigned char>(ch - 'A' + 'a');
    // A letter applies to the innermost popup, or to the bar when none is open. The first item
    // with that mnemonic wins, and a greyed match does nothing, not even beep.
    HMENU menu = t.levels.empty() ? t.bar : t.levels.back().menu;
    Menu* m = LookupMenu(menu);
    if (m == nullptr) return;
    for (size_t i = 0; i < m->items.size(); ++i) {
        if (MenuMnemonic(m->items[i].text) != ch || !Selectable(m->items[i])) continue;
        if (t.levels.empty()) {
            SelectBar(t, static_cast<int>(i), true);
            if (!t.levels.empty()) StepItem(t, 1);
        } else {
            Choose(t, t.levels.size() - 1, static_cast<int>(i));
        }
        return;
    }
    MessageBeep(0);
}

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
           (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

UINT ClientMouseMessage(UINT m) {
    // Both message ranges run in the same order, so an offset is enough: WM_NCLBUTTONDOWN, 0xA1,
    // becomes 0xA1 - 0xA0 + 0x200 = 0x201, WM_LBUTTONDOWN.
    return (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK) ? m - WM_NCMOUSEMOVE + WM_MOUSEMOVE : m;
}

// With pressAt, the item under that screen point is opened and the other arguments are unused.
// Without it, barIndex is selected and its popup opened if asked. The owner is kept as a handle
// and looked up again at the end, because messages handled in between can destroy the window
// behind w.
void Run(Window* w, int barIndex, bool open, bool selectFirst, POINT* pressAt) {
    if (w == nullptr || !HasMenuBar(w) || Active() != nullptr) return;
    Tracker t;
    t.owner = w->handle;
    t.bar = w->menu;
    Active() = &t;
    SendTo(w, WM_ENTERMENULOOP, FALSE, 0);
    SendTo(w, WM_INITMENU, reinterpret_cast<WPARAM>(t.bar), 0);
    SetCapture(t.owner);
    if (pressAt) {
        Hit hit = HitAt(t, *pressAt);
        if (hit.level == -2)
            SelectBar(t, hit.index, true);
        else
            t.done = true;
    } else {
        SelectBar(t, barIndex, open);
        if (selectFirst && !t.levels.empty()) StepItem(t, 1);
    }
    {
        ModalLoopScope scope(ModalLoopKind::Menu, t.owner);
        MSG msg;
        // Besides done, losing the owner window or the capture ends the loop, so another window
        // taking the capture cancels the menu.
        while (!t.done && IsWindow(t.owner) && GetCapture() == t.owner) {
            BOOL got = GetMessageA(&msg, nullptr, 0, 0);
            if (got <= 0) {
                // WM_QUIT has been taken from the queue here, so it is posted again for the
                // program's own loop to see.
                if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (IsMouseMessage(msg.message)) {
                // msg.pt is in screen coordinates for client and non-client messages alike, so one
                // hit test serves both.
                OnMouse(t, ClientMouseMessage(msg.message), msg.pt);
                continue;
            }
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                // Translation posts the character that OnChar receives on a later turn. Alt and
                // F10 only close the menu, so they are left out.
                if (msg.wParam != VK_MENU && msg.wParam != VK_F10) TranslateMessage(&msg);
                OnKey(t, static_cast<UINT>(msg.wParam));
                continue;
            }
            if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
                OnChar(t, static_cast<unsigned char>(msg.wParam));
                continue;
            }
            // Key releases are swallowed, so the owner doesn't see the end of a key press that the
            // menu used.
            if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) continue;
            TranslateMessage(&msg);
            // Everything else goes on as usual, including the paint messages of the popups and the
            // owner's timers.
            DispatchMessageA(&msg);
        }
    }
    CloseLevelsFrom(t, 0);
    // Cleared before the redraw below: MenuBarSelection then returns -1 and the bar is painted
    // without a highlight.
    Active() = nullptr;
    if (Window* owner = LookupWindow(t.owner)) {
        if (GetCapture() == t.owner) ReleaseCapture();
        RedrawMenuBar(owner);
        // Flags of 0xFFFF with a null menu tell the owner that the menu has closed.
        SendTo(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendTo(owner, WM_EXITMENULOOP, FALSE, 0);
        // Posted last, so the command arrives after the exit message and the program handles it
        // outside the menu loop.
        if (t.chosen) PostMessageA(t.owner, WM_COMMAND, MAKEWPARAM(t.command, 0), 0);
    }
}

int FirstSelectable(HMENU menu) {
    Menu* m = LookupMenu(menu);
    if (m == nullptr) return -1;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (Selectable(m->items[i])) return static_cast<int>(i);
    return -1;
}

// Holds no state of its own: the menu comes from the window's user data and the highlight from the
// active tracker's level with this window.
LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEACTIVATE:
        // Clicking a popup must not take the activation away from the owner.
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HMENU menu = reinterpret_cast<HMENU>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        int selected = -1;
        if (Tracker* t = Active())
            for (const Level& l : t->levels)
                if (l.window == hwnd) selected = l.selected;
        PaintPopup(dc, menu, selected);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void TrackMenuBarByMouse(Window* w, POINT screen) {
    Run(w, -1, true, false, &screen);
}

// A ch of 0 highlights the first usable bar item without opening it. A letter opens the matching
// popup with its first item selected, and an unmatched letter beeps without starting the loop.
void TrackMenuBarByKey(Window* w, unsigned char ch) {
    if (w == nullptr || !HasMenuBar(w)) return;
    if (ch == 0) {
        Run(w, FirstSelectable(w->menu), false, false, nullptr);
        return;
    }
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<unsigned char>(ch - 'A' + 'a');
    Menu* m = LookupMenu(w->menu);
    for (size_t i = 0; m && i < m->items.size(); ++i) {
        if (MenuMnemonic(m->items[i].text) == ch && Selectable(m->items[i])) {
            Run(w, static_cast<int>(i), true, true, nullptr);
            return;
        }
    }
    MessageBeep(0);
}

void EndMenuTrackingFor(Window* w) {
    // Only raises the flag; Run does the cleaning up when its loop next tests it.
    if (Tracker* t = Active(); t && t->owner == w->handle) t->done = true;
}

int MenuBarSelection(const Window* w) {
    Tracker* t = Active();
    return (t && t->owner == w->handle) ? t->barSelected : -1;
}

// Paints at once through the window DC, as the bar lies outside the client area. It does nothing
// for a window that isn't shown.
void RedrawMenuBar(Window* w) {
    if (!HasMenuBar(w) || !IsShown(w)) return;
    HDC dc = GetWindowDC(w->handle);
    PaintMenuBar(w, dc);
    ReleaseDC(w->handle, dc);
}

// Must run before the first popup is shown, because ShowPopup creates its windows from this class.
void RegisterMenuWindowClass() {
    WNDCLASSA wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = MenuWindowProc;
    wc.lpszClassName = kMenuClass;
    RegisterSystemClass(wc);
}

// Returns copies, outermost popup first; the list is empty when no menu is being tracked.
std::vector<OpenPopup> OpenMenuPopups() {
    std::vector<OpenPopup> out;
    if (Tracker* t = Active())
        for (const Level& l : t->levels) out.push_back({l.menu, l.window, l.selected});
    return out;
}

} // namespace platform
