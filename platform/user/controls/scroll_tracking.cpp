/*
 * Runs one mouse press on a scroll bar at a time, kept in the single record T().
 * BeginScrollTracking fills it and takes the capture; HandleScrollTracking then passes the
 * window's messages to Move, Repeat and Finish, and Finish clears it. Each of these looks the bar
 * up again through LocateScrollBar, because an owner runs its own code on every scroll code and
 * may change or destroy the window. Painters ask TrackedPressedPart and TrackedThumbPosition what
 * to show, so a repaint for whatever reason shows the press in progress.
 */
#include "platform/user/controls/scroll_tracking.h"

#include "platform/user/controls/control_messages.h"
#include "platform/user/controls/window_scroll_bars.h"

namespace platform {
namespace {

constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;
constexpr int kSnapBackDistance = 8; // bar thicknesses beside the bar

struct Tracking {
    bool active = false;
    HWND hwnd = nullptr;
    int bar = SB_CTL;
    ScrollPart part = ScrollPart::None;
    bool over = false;  // the pointer is over the pressed part
    int grabOffset = 0; // pointer minus the thumb's leading edge, along the bar
    // The holder of the capture before the press. When it equals hwnd, Finish leaves the capture
    // alone.
    HWND previousCapture = nullptr;
};

Tracking& T() {
    static Tracking t;
    return t;
}

// Only arrows and shaft parts have a code to repeat; a thumb press never starts the timer that
// asks for one.
int CodeOf(ScrollPart part) {
    switch (part) {
    case ScrollPart::LineUp:
        return SB_LINEUP;
    case ScrollPart::LineDown:
        return SB_LINEDOWN;
    case ScrollPart::PageUp:
        return SB_PAGEUP;
    case ScrollPart::PageDown:
        return SB_PAGEDOWN;
    default:
        return -1;
    }
}

// The part under a client point, with the thumb where the owner last put it.
ScrollPart PartAt(const ScrollBarSite& site, POINT p) {
    return ScrollPartAt(LayoutScrollBar(site.rect, site.vertical, *site.state, site.state->pos), p);
}

void Finish(bool notify) {
    Tracking t = T();
    // The record is cleared before anything else happens: changing the capture sends
    // WM_CAPTURECHANGED to this window, which would otherwise finish the same press again. It also
    // makes the redraw below show the bar as released.
    T() = Tracking{};
    KillTimer(t.hwnd, kScrollRepeatTimer);
    if (t.previousCapture != t.hwnd) {
        if (IsWindow(t.previousCapture))
            SetCapture(t.previousCapture);
        else if (GetCapture() == t.hwnd)
            ReleaseCapture();
    }
    ScrollBarSite site = LocateScrollBar(t.hwnd, t.bar);
    if (site.state == nullptr) return;
    bool vertical = site.vertical;
    // Read before any code is sent, since the owner's handler may destroy the window and its
    // record.
    int trackPos = site.state->trackPos;
    RedrawScrollBar(t.hwnd, t.bar);
    if (!notify) return;
    if (t.part == ScrollPart::Thumb) {
        SendScrollCode(t.hwnd, t.bar, vertical, SB_THUMBPOSITION, trackPos);
        if (!IsWindow(t.hwnd)) return;
    }
    SendScrollCode(t.hwnd, t.bar, vertical, SB_ENDSCROLL, 0);
}

void Repeat() {
    Tracking& t = T();
    ScrollBarSite site = LocateScrollBar(t.hwnd, t.bar);
    if (site.state == nullptr) {
        Finish(false);
        return;
    }
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(t.hwnd, &p);
    // Setting the same timer again replaces the first, longer delay with the short one. It is done
    // before the send, after which the window may be gone or the press over.
    SetTimer(t.hwnd, kScrollRepeatTimer, kRepeatMs, nullptr);
    // The timer goes on while the pointer is off the part, so codes resume when it returns. The
    // test uses the owner's current position, so paging stops once the thumb has arrived under the
    // pointer.
    if (PartAt(site, p) == t.part) SendScrollCode(t.hwnd, t.bar, site.vertical, CodeOf(t.part), 0);
}

void Move(POINT p) {
    Tracking& t = T();
    ScrollBarSite site = LocateScrollBar(t.hwnd, t.bar);
    if (site.state == nullptr) {
        Finish(false);
        return;
    }
    // On an arrow or the shaft, moving only switches the pressed look on and off; the codes come
    // from the timer.
    if (t.part != ScrollPart::Thumb) {
        bool over = PartAt(site, p) == t.part;
        if (over != t.over) {
            t.over = over;
            RedrawScrollBar(t.hwnd, t.bar);
        }
        return;
    }
    ScrollLayout l = LayoutScrollBar(site.rect, site.vertical, *site.state, site.state->trackPos);
    int along = site.vertical ? p.y : p.x;
    int pos = PositionFromThumb(l, *site.state, along - t.grabOffset);
    // Dragged far to the side, the thumb goes back to where it was taken from.
    int thickness =
        site.vertical ? site.rect.right - site.rect.left : site.rect.bottom - site.rect.top;
    int across = site.vertical ? p.x : p.y;
    int low = site.vertical ? site.rect.left : site.rect.top;
    // A vertical bar 16 thick with its left edge at 200 lets the pointer stray 8 * 16 = 128
    // pixels: the thumb snaps back for x below 72 or from 344 on.
    if (across < low - kSnapBackDistance * thickness ||
        across >= low + thickness + kSnapBackDistance * thickness)
        pos = site.state->pos;
    if (pos == site.state->trackPos) return;
    // Stored before the redraw and the send, because the painter takes the dragged thumb's place
    // from here and the owner may read it with SIF_TRACKPOS.
    site.state->trackPos = pos;
    RedrawScrollBar(t.hwnd, t.bar);
    SendScrollCode(t.hwnd, t.bar, site.vertical, SB_THUMBTRACK, pos);
}

} // namespace

bool BeginScrollTracking(HWND hwnd, int bar, POINT client) {
    // A window destroyed by its owner in the middle of an action leaves no tracking behind.
    if (T().active && !IsWindow(T().hwnd)) T() = Tracking{};
    // Only one press runs at a time; a second is refused even when it falls on another window.
    if (T().active) return false;
    ScrollBarSite site = LocateScrollBar(hwnd, bar);
    if (site.state == nullptr || !site.enabled) return false;
    ScrollLayout l = LayoutScrollBar(site.rect, site.vertical, *site.state, site.state->pos);
    ScrollPart part = ScrollPartAt(l, client);
    if (part == ScrollPart::None) return false;
    Tracking& t = T();
    t.active = true;
    t.hwnd = hwnd;
    t.bar = bar;
    t.part = part;
    t.over = true;
    t.previousCapture = GetCapture();
    if (t.previousCapture != hwnd) SetCapture(hwnd);
    // Starting from the present position lets a thumb released without a move report that position
    // unchanged.
    site.state->trackPos = site.state->pos;
    if (part == ScrollPart::Thumb) {
        t.grabOffset = (site.vertical ? client.y : client.x) - l.thumbStart;
        RedrawScrollBar(hwnd, bar);
        return true;
    }
    RedrawScrollBar(hwnd, bar);
    // The timer is set before the first code goes out, so that a handler that ends the press also
    // stops the timer. Nothing touches the window after the send.
    SetTimer(hwnd, kScrollRepeatTimer, kFirstRepeatMs, nullptr);
    SendScrollCode(hwnd, bar, site.vertical, CodeOf(part), 0);
    return true;
}

bool IsScrollTracking(HWND hwnd) {
    return T().active && T().hwnd == hwnd;
}

bool HandleScrollTracking(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsScrollTracking(hwnd)) return false;
    switch (message) {
    case WM_MOUSEMOVE:
        Move(PointOf(lParam));
        return true;
    case WM_LBUTTONUP:
        Finish(true);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
        return true;
    case WM_TIMER:
        if (wParam != kScrollRepeatTimer) return false;
        Repeat();
        return true;
    case WM_CAPTURECHANGED:
        // Someone else took the mouse: the action ends as a release would end it.
        if (reinterpret_cast<HWND>(lParam) != hwnd) {
            // Makes Finish skip handing the capture back, which would take the mouse away from its
            // new holder.
            T().previousCapture = hwnd;
            Finish(true);
        }
        return true;
    case WM_CANCELMODE:
        Finish(true);
        return true;
    default:
        return false;
    }
}

ScrollPart TrackedPressedPart(HWND hwnd, int bar) {
    const Tracking& t = T();
    // A part looks released while the pointer is off it, and a dragged thumb is never shown as
    // pressed.
    if (!t.active || t.hwnd != hwnd || t.bar != bar || !t.over || t.part == ScrollPart::Thumb)
        return ScrollPart::None;
    return t.part;
}

int TrackedThumbPosition(HWND hwnd, int bar, const ScrollBarState& state) {
    const Tracking& t = T();
    if (t.active && t.hwnd == hwnd && t.bar == bar && t.part == ScrollPart::Thumb)
        return state.trackPos;
    return state.pos;
}

void SendScrollCode(HWND hwnd, int bar, bool vertical, int code, int pos) {
    UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    // The position travels in 16 bits, so 70000 arrives as 4464; during a drag the full value can
    // be read through GetScrollInfo with SIF_TRACKPOS.
    WPARAM wParam = MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos));
    if (bar == SB_CTL) {
        HWND parent = GetParent(hwnd);
        if (parent) SendMessageA(parent, message, wParam, reinterpret_cast<LPARAM>(hwnd));
        return;
    }
    SendMessageA(hwnd, message, wParam, 0);
}

} // namespace platform
