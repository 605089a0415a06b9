/*
 * Computes window and client rectangles and applies changes of place, size, stacking and
 * visibility. SetWindowPosFor is the central path: it lets the window amend the request, stores
 * the new rectangles, restacks, updates WS_VISIBLE, informs the back end, repaints, reports the
 * result and may then activate. MoveWindow, BringWindowToTop and ShowWindow reduce to it, with
 * ShowWindow handling the minimised and maximised states around it. Top-level rectangles are in
 * screen coordinates and child rectangles in the parent's client coordinates, so conversions add
 * up client origins along the parent chain.
 */
#include "platform/user/window_geometry.h"

#include "platform/backend/backend.h"
#include "platform/user/focus.h"
#include "platform/user/input_state.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/top_level.h"
#include "platform/user/window_paint.h"
#include "platform/user/z_order.h"

#include <algorithm>

namespace platform {
namespace {

RECT Offset(RECT r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// Reports the rectangle now stored in w, which can differ from the requested one.
void SendMoveSize(Window* w, UINT flags) {
    WINDOWPOS wp{};
    wp.hwnd = w->handle;
    wp.x = w->rect.left;
    wp.y = w->rect.top;
    wp.cx = Width(w->rect);
    wp.cy = Height(w->rect);
    wp.flags = flags;
    SendTo(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
}

// Hiding: the focus and the activation leave, the capture goes.
void Hiding(Window* w) {
    Window* capture = CaptureWindow();
    // The capture may sit in any descendant, so the whole subtree is tested, not just w.
    if (capture && IsSelfOrDescendant(capture, w)) ReleaseCapture();
    MoveFocusOutOf(w);
    if (IsTopLevel(w)) MoveActivationFrom(w);
}

// HWND_TOP is the null handle, so a caller that passes nullptr without SWP_NOZORDER raises the
// window. The special values are tested before LookupWindow because they name no window. A child
// reacts to HWND_TOP and HWND_BOTTOM; other values leave its order as it is.
void ApplyZOrder(Window* w, HWND insertAfter) {
    if (IsTopLevel(w)) {
        if (insertAfter == HWND_TOPMOST)
            SetTopmost(w, true);
        else if (insertAfter == HWND_NOTOPMOST)
            SetTopmost(w, false);
        else if (insertAfter == HWND_TOP)
            RaiseTopLevel(w);
        else if (insertAfter == HWND_BOTTOM)
            LowerTopLevel(w);
        else if (Window* after = LookupWindow(insertAfter); after && IsTopLevel(after))
            PlaceTopLevelBelow(w, after);
        return;
    }
    if (insertAfter == HWND_TOP)
        RaiseChild(w);
    else if (insertAfter == HWND_BOTTOM)
        LowerChild(w);
}

} // namespace

// The first match wins, so a sizing frame hides a dialog frame or a plain border; the thicknesses
// are not added together.
int BorderThickness(DWORD style, DWORD exStyle, bool dialogFrame) {
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME) || dialogFrame)
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

RECT NonClientInsets(DWORD style, DWORD exStyle, bool hasMenuBar, bool dialogFrame) {
    int b = BorderThickness(style, exStyle, dialogFrame);
    // With a border of 4, a caption of 20 and a menu bar of 20, the result is {4, 44, 4, 4}.
    RECT insets{b, b, b, b};
    if ((style & WS_CAPTION) == WS_CAPTION) insets.top += GetSystemMetrics(SM_CYCAPTION);
    if (hasMenuBar) insets.top += GetSystemMetrics(SM_CYMENU);
    return insets;
}

bool HasMenuBar(const Window* w) {
    return IsTopLevel(w) && w->menu != nullptr;
}

RECT DefaultClientRect(const Window* w, const RECT& wr) {
    // DS_MODALFRAME lies in the low style word, whose bits mean other things for other window
    // classes, so it counts only for dialogs.
    bool dialogFrame = w->isDialog && (w->style & DS_MODALFRAME);
    RECT in = NonClientInsets(w->style, w->exStyle, HasMenuBar(w), dialogFrame);
    RECT c{wr.left + in.left, wr.top + in.top, wr.right - in.right, wr.bottom - in.bottom};
    if (w->style & WS_VSCROLL) c.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (w->style & WS_HSCROLL) c.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // Keeps a tiny window from getting a negative client size: with insets of 4, a window 5 wide
    // gives left 4 and right 1, and right is raised to 4 for a width of 0.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    return c;
}

POINT ClientOriginOnScreen(const Window* w) {
    POINT p{w->client.left, w->client.top};
    // A top-level client rectangle is already in screen coordinates, so the loop ends there. A
    // child client at (10, 5) in a parent client at (100, 200) gives (110, 205).
    for (const Window* a = w->parent; a; a = a->parent) {
        p.x += a->client.left;
        p.y += a->client.top;
    }
    return p;
}

RECT WindowRectOnScreen(const Window* w) {
    if (IsTopLevel(w)) return w->rect;
    // w->rect is measured from the parent's client origin, not from w's own, hence w->parent.
    POINT o = ClientOriginOnScreen(w->parent);
    return Offset(w->rect, o.x, o.y);
}

RECT ClientRectOnScreen(const Window* w) {
    POINT o = ClientOriginOnScreen(w);
    return {o.x, o.y, o.x + Width(w->client), o.y + Height(w->client)};
}

RECT MenuBarRect(const Window* w) {
    if (!HasMenuBar(w)) return {0, 0, 0, 0};
    bool dialogFrame = w->isDialog && (w->style & DS_MODALFRAME);
    // Asking for the insets without the menu bar makes in.top the upper edge of the bar. The
    // result is relative to the window's top left corner, not to the screen.
    RECT in = NonClientInsets(w->style, w->exStyle, false, dialogFrame);
    int width = Width(w->rect);
    return {in.left, in.top, width - in.right, in.top + GetSystemMetrics(SM_CYMENU)};
}

MINMAXINFO QueryMinMaxInfo(Window* w) {
    MINMAXINFO mmi{};
    int sw = GetSystemMetrics(SM_CXSCREEN);
    int sh = GetSystemMetrics(SM_CYSCREEN);
    int b = BorderThickness(w->style, w->exStyle, false);
    // A maximised window overhangs the screen by its border on each side. On a screen 1920 wide
    // with a border of 4, it starts at -4 and is 1928 wide, so the area inside the border spans 0
    // to 1920.
    mmi.ptMaxSize = {sw + 2 * b, sh + 2 * b};
    mmi.ptMaxPosition = {-b, -b};
    mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = {sw + 2 * b + 8, sh + 2 * b + 8};
    // The values above are defaults that the window's handler may overwrite, so callers must use
    // what is returned.
    SendTo(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return mmi;
}

void FrameChanged(Window* w) {
    // The zero coordinates are ignored because of the flags; SWP_FRAMECHANGED alone forces a new
    // WM_NCCALCSIZE and a repaint.
    SetWindowPosFor(w, nullptr, 0, 0, 0, 0,
                    SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL SetWindowPosFor(Window* w, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    // IsAlive accepts null, so the public functions can pass on LookupWindow's result unchecked
    // and get FALSE for a stale handle.
    if (!IsAlive(w)) return FALSE;
    // When both are given, showing wins.
    if (flags & SWP_SHOWWINDOW) flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
    WINDOWPOS wp{w->handle, insertAfter, x, y, cx, cy, flags};
    // A move or resize to the present values is marked as none. A WM_WINDOWPOSCHANGING handler
    // that then edits wp.x or wp.cx must also clear the flag, or its edit is ignored below.
    if (!(flags & SWP_NOMOVE) && x == w->rect.left && y == w->rect.top) wp.flags |= SWP_NOMOVE;
    if (!(flags & SWP_NOSIZE) && cx == Width(w->rect) && cy == Height(w->rect))
        wp.flags |= SWP_NOSIZE;
    if (!(wp.flags & SWP_NOSENDCHANGING))
        SendTo(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!IsAlive(w)) return FALSE;

    // Read after the message, since its handler may itself have moved or hidden the window.
    const RECT oldRect = w->rect;
    const RECT oldClient = w->client;
    const bool wasShown = IsShown(w);
    RECT newRect = oldRect;
    // Shifts both edges, so the size is kept: {10, 10, 110, 60} moved to x = 30 becomes {30, 10,
    // 130, 60}.
    if (!(wp.flags & SWP_NOMOVE))
        newRect = Offset(oldRect, wp.x - oldRect.left, wp.y - oldRect.top);
    if (!(wp.flags & SWP_NOSIZE)) {
        // Measured from the new left edge, so a move and a resize combine; a negative size counts
        // as 0.
        newRect.right = newRect.left + std::max(0, wp.cx);
        newRect.bottom = newRect.top + std::max(0, wp.cy);
    }
    // Built from the arguments and not from wp, so that a size altered by the handler differs from
    // the request and still reaches the back end during a desktop change.
    const RECT requested{x, y, x + cx, y + cy};
    bool geometryChanged = newRect.left != oldRect.left || newRect.top != oldRect.top ||
                           newRect.right != oldRect.right || newRect.bottom != oldRect.bottom;
    if (geometryChanged || (wp.flags & SWP_FRAMECHANGED)) {
        // Stored before WM_NCCALCSIZE, so a handler that asks for the window rectangle gets the
        // new one.
        w->rect = newRect;
        NCCALCSIZE_PARAMS params{};
        // Entry 0 goes in as the new window rectangle and comes back as the client rectangle;
        // entries 1 and 2 carry the old window and client rectangles.
        params.rgrc[0] = newRect;
        params.rgrc[1] = oldRect;
        params.rgrc[2] = oldClient;
        params.lppos = &wp;
        SendTo(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        if (!IsAlive(w)) return FALSE;
        w->client = params.rgrc[0];
    }
    if (!(wp.flags & SWP_NOZORDER)) ApplyZOrder(w, wp.hwndInsertAfter);
    if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (wp.flags & SWP_HIDEWINDOW) w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    // Depends on the ancestors too: a child that gains WS_VISIBLE under a hidden parent is still
    // not shown, and hiding it there does not disturb focus or capture.
    const bool nowShown = IsShown(w);
    if (wasShown && !nowShown) Hiding(w);

    // The place goes to the back end before the visibility, so a window that moves and appears in
    // one call appears at its new place.
    if (IsTopLevel(w) && w->top) {
        if (geometryChanged || (wp.flags & SWP_FRAMECHANGED))
            PlaceInBackendUnlessDesktop(w, requested);
        if (wasShown != nowShown)
            ShowInBackend(w, nowShown, nowShown && !(wp.flags & SWP_NOACTIVATE));
    }
    // Needs the new rectangles and style already stored in w; the old ones are passed beside them.
    RepaintAfterGeometryChange(w, oldRect, oldClient, wasShown, (wp.flags & SWP_NOREDRAW) != 0);

    UINT changedFlags = wp.flags;
    // The client area can change while the window rectangle does not. If a menu bar is added,
    // SWP_NOMOVE and SWP_NOSIZE stay set, but the client top moves and its height shrinks, so
    // neither client flag is added.
    if (w->client.left == oldClient.left && w->client.top == oldClient.top)
        changedFlags |= kSwpNoClientMove;
    if (Width(w->client) == Width(oldClient) && Height(w->client) == Height(oldClient))
        changedFlags |= kSwpNoClientSize;
    SendMoveSize(w, changedFlags);
    if (!IsAlive(w)) return TRUE;

    // Only a change from hidden to shown activates here; moving or raising a window that is
    // already visible does not.
    if (IsTopLevel(w) && nowShown && !wasShown && !(wp.flags & SWP_NOACTIVATE))
        ActivateTopLevel(w, ActivationSource::Program);
    return TRUE;
}

} // namespace platform

using namespace platform;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return SetWindowPosFor(LookupWindow(hwnd), insertAfter, x, y, cx, cy, flags);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return SetWindowPosFor(LookupWindow(hwnd), nullptr, x, y, width, height, flags);
}

BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPosFor(LookupWindow(hwnd), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The result tells whether WS_VISIBLE was set before the call, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int cmdShow) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    bool top = IsTopLevel(w);
    // Every command except SW_HIDE shows the window, the minimising ones included.
    bool show = cmdShow != SW_HIDE;
    bool activate =
        top && (cmdShow == SW_SHOWNORMAL || cmdShow == SW_SHOWMAXIMIZED || cmdShow == SW_SHOW ||
                cmdShow == SW_RESTORE || cmdShow == SW_SHOWDEFAULT);
    // WM_SHOWWINDOW is sent only when visibility will flip, and before the style bit changes.
    if (show != static_cast<bool>(wasVisible)) {
        SendTo(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!IsAlive(w)) return wasVisible;
    }
    // By default only visibility changes; the branches that set a new rectangle strip SWP_NOMOVE
    // and SWP_NOSIZE again.
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    if (!activate) flags |= SWP_NOACTIVATE;

    switch (cmdShow) {
    case SW_HIDE:
        if (wasVisible) SetWindowPosFor(w, nullptr, 0, 0, 0, 0, flags | SWP_HIDEWINDOW);
        return wasVisible;
    case SW_SHOWMAXIMIZED:
        // A window that is already maximised, or a child, skips this and gets the plain show at
        // the end.
        if (top && !w->maximized) {
            if (w->minimized) {
                w->minimized = false;
                w->style &= ~static_cast<DWORD>(WS_MINIMIZE);
            }
            // Saved before the rectangle is replaced. The test for maximized above keeps a second
            // call from overwriting it with the maximised rectangle.
            w->normalRect = w->rect;
            w->maximized = true;
            w->style |= WS_MAXIMIZE;
            MINMAXINFO mmi = QueryMinMaxInfo(w);
            if (!IsAlive(w)) return wasVisible;
            // When the change came from the desktop, the back end already knows the state and is
            // not told again.
            if (w->top && !DesktopChangeInProgress())
                CurrentBackend().SetTopLevelState(w->handle, true, false);
            SetWindowPosFor(w, nullptr, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x,
                            mmi.ptMaxSize.y, (flags & ~SWP_NOMOVE & ~SWP_NOSIZE) | SWP_SHOWWINDOW);
            return wasVisible;
        }
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        if (top && !w->minimized) {
            // Minimising changes state only: w->rect keeps its value, so restoring needs no saved
            // rectangle.
            w->minimized = true;
            w->style |= WS_MINIMIZE;
            if (w->top && !DesktopChangeInProgress())
                CurrentBackend().SetTopLevelState(w->handle, w->maximized, true);
            if (!wasVisible)
                SetWindowPosFor(w, nullptr, 0, 0, 0, 0, flags | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            // The window keeps WS_VISIBLE while minimised, so Hiding does not run for it; focus
            // and activation have to be moved away here.
            MoveFocusOutOf(w);
            MoveActivationFrom(w);
            SendTo(w, WM_SIZE, SIZE_MINIMIZED, 0);
            return wasVisible;
        }
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        // Tested before maximized, so a window minimised while maximised comes back maximised and
        // reports SIZE_MAXIMIZED; a second SW_RESTORE then returns it to normalRect.
        if (top && w->minimized) {
            w->minimized = false;
            w->style &= ~static_cast<DWORD>(WS_MINIMIZE);
            if (w->top && !DesktopChangeInProgress())
                CurrentBackend().SetTopLevelState(w->handle, w->maximized, false);
            SetWindowPosFor(w, nullptr, 0, 0, 0, 0, flags | SWP_SHOWWINDOW);
            if (!IsAlive(w)) return wasVisible;
            SendTo(w, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                   MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
            return wasVisible;
        }
        if (top && w->maximized) {
            w->maximized = false;
            w->style &= ~static_cast<DWORD>(WS_MAXIMIZE);
            if (w->top && !DesktopChangeInProgress())
                CurrentBackend().SetTopLevelState(w->handle, false, false);
            const RECT& n = w->normalRect;
            SetWindowPosFor(w, nullptr, n.left, n.top, n.right - n.left, n.bottom - n.top,
                            (flags & ~SWP_NOMOVE & ~SWP_NOSIZE) | SWP_SHOWWINDOW);
            return wasVisible;
        }
        break;
    default:
        break;
    }
    // Reached by the plain show commands, by child windows, and by windows already in the state
    // asked for.
    SetWindowPosFor(w, nullptr, 0, 0, 0, 0, flags | SWP_SHOWWINDOW);
    return wasVisible;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    return w && IsTopLevel(w) && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    return w && IsTopLevel(w) && w->maximized;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = LookupWindow(hwnd);
    if (rect == nullptr) return FALSE;
    if (w == nullptr) {
        *rect = {0, 0, 0, 0};
        // The rectangle is zeroed for a stale handle, so a caller that ignores the result reads no
        // leftover values.
        return FALSE;
    }
    *rect = WindowRectOnScreen(w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = LookupWindow(hwnd);
    if (rect == nullptr) return FALSE;
    if (w == nullptr) {
        *rect = {0, 0, 0, 0};
        return FALSE;
    }
    *rect = {0, 0, Width(w->client), Height(w->client)};
    return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (rect == nullptr) return FALSE;
    // Grows the rectangle outwards by the insets that DefaultClientRect takes off. Scroll bars and
    // the DS_MODALFRAME border are not included.
    RECT in = NonClientInsets(style, exStyle, menu != FALSE, false);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr || point == nullptr) return FALSE;
    POINT o = ClientOriginOnScreen(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr || point == nullptr) return FALSE;
    POINT o = ClientOriginOnScreen(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    // A null handle stands for the screen, whose origin stays (0, 0).
    POINT a{0, 0};
    POINT b{0, 0};
    if (from) {
        Window* w = LookupWindow(from);
        if (w == nullptr) return 0;
        a = ClientOriginOnScreen(w);
    }
    if (to) {
        Window* w = LookupWindow(to);
        if (w == nullptr) return 0;
        b = ClientOriginOnScreen(w);
    }
    // With origins (100, 50) and (30, 60) the shift is (70, -10), so the point (1, 1) becomes (71,
    // -9).
    int dx = a.x - b.x;
    int dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The shift is packed as low word x and high word y, cut to 16 bits each. A result of 0 can
    // mean a stale handle or two equal origins.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}
