/*
 * Runs the window procedure of the "ScrollBar" class and keeps one record per control window, made
 * at WM_NCCREATE and forgotten at WM_NCDESTROY. Messages go first to the scroll tracker, which
 * takes those of a running press; the rest are handled here as keys, wheel, painting or SBM_
 * messages. Keys and the wheel only send scroll codes to the parent: the position changes when an
 * SBM_ message comes back and goes through SetInfo to ScrollBarState::Set. Painting ends in
 * PaintScrollBarControl, whether WM_PAINT or RedrawScrollBar asked for it.
 */
#include "platform/user/controls/scroll_bar.h"

#include "platform/user/controls/control_messages.h"
#include "platform/user/controls/control_registry.h"
#include "platform/user/controls/scroll_tracking.h"
#include "platform/user/controls/window_scroll_bars.h"
#include "platform/user/window_class.h"

namespace platform {
namespace {

struct ScrollBarControl {
    bool alive = true;
    ScrollBarState bar;
};

ControlRegistry<ScrollBarControl>& Controls() {
    static ControlRegistry<ScrollBarControl> registry;
    return registry;
}

bool Vertical(HWND hwnd) {
    return (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) != 0;
}

// The keys of a focused bar and the codes they send.
int KeyCode(WPARAM vk) {
    // Both pairs of arrow keys work on a bar of either direction; -1 marks a key that sends
    // nothing.
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        return SB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN:
        return SB_LINEDOWN;
    case VK_PRIOR:
        return SB_PAGEUP;
    case VK_NEXT:
        return SB_PAGEDOWN;
    case VK_HOME:
        return SB_TOP;
    case VK_END:
        return SB_BOTTOM;
    default:
        return -1;
    }
}

// The parent handles each code before SendScrollCode returns and may destroy the control, so the
// window is checked before every send. Three line codes are still followed by a single
// SB_ENDSCROLL.
void Act(HWND hwnd, int code, int times) {
    bool vertical = Vertical(hwnd);
    for (int i = 0; i < times && IsWindow(hwnd); ++i)
        SendScrollCode(hwnd, SB_CTL, vertical, code, 0);
    if (IsWindow(hwnd)) SendScrollCode(hwnd, SB_CTL, vertical, SB_ENDSCROLL, 0);
}

// Copies the state before Set changes it, so that the control is repainted only when its picture
// differs. The result is the clamped position, not the requested one: with range 0 to 100 and page
// 10, a request for 100 returns 91.
LRESULT SetInfo(HWND hwnd, ScrollBarControl& s, const SCROLLINFO& info, bool redraw) {
    ScrollBarState before = s.bar;
    int pos = s.bar.Set(info);
    RECT r;
    GetClientRect(hwnd, &r);
    if (redraw && ScrollBarLooksDifferent(r, Vertical(hwnd), before, s.bar))
        RedrawScrollBar(hwnd, SB_CTL);
    return pos;
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) Controls().Make(hwnd);
    // The shared pointer keeps the record alive until this call returns, even if a handler leads
    // to the window's destruction and the record is forgotten meanwhile.
    std::shared_ptr<ScrollBarControl> s = Controls().Find(hwnd);
    if (s == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (HandleScrollTracking(hwnd, message, wParam, lParam)) return 0;
    switch (message) {
    case WM_NCDESTROY:
        Controls().Forget(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintScrollBarControl(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A change of focus runs other windows' handlers, which may destroy the control; hence the
        // IsWindow test before tracking begins.
        if ((GetWindowLongA(hwnd, GWL_STYLE) & WS_TABSTOP) && GetFocus() != hwnd) SetFocus(hwnd);
        if (IsWindow(hwnd))
            BeginScrollTracking(hwnd, SB_CTL, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_KEYDOWN: {
        int code = KeyCode(wParam);
        if (code >= 0) Act(hwnd, code, 1);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        int notches = WheelNotches(wParam);
        if (notches != 0)
            Act(hwnd, notches > 0 ? SB_LINEUP : SB_LINEDOWN,
                kWheelLines * (notches > 0 ? notches : -notches));
        return 0;
    }
    case SBM_SETPOS: {
        int old = s->bar.pos;
        SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
        // The test uses the requested position, before clamping. At position 91 of at most 91, a
        // request for 100 passes it, but SetInfo then finds the same picture and paints nothing.
        SetInfo(hwnd, *s, info, lParam != 0 && old != static_cast<int>(wParam));
        return old;
    }
    case SBM_GETPOS:
        return s->bar.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int old = s->bar.pos;
        SCROLLINFO info{
            sizeof info, SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
        // Although only the range is given, Set may also shrink the page and move the position to
        // fit it; the value returned is the position from before.
        SetInfo(hwnd, *s, info, message == SBM_SETRANGEREDRAW);
        return old;
    }
    case SBM_GETRANGE:
        if (auto* minPos = reinterpret_cast<LPINT>(wParam)) *minPos = s->bar.min;
        if (auto* maxPos = reinterpret_cast<LPINT>(lParam)) *maxPos = s->bar.max;
        return 0;
    case SBM_SETSCROLLINFO: {
        auto* info = reinterpret_cast<LPCSCROLLINFO>(lParam);
        if (info == nullptr) return 0;
        return SetInfo(hwnd, *s, *info, wParam != 0);
    }
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<LPSCROLLINFO>(lParam);
        if (info == nullptr) return FALSE;
        s->bar.Get(info);
        return TRUE;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterScrollBarClass() {
    WNDCLASSA wc{};
    // The layout depends on the whole client size, so a resize in either direction repaints
    // everything. CS_DBLCLKS turns the second of two quick presses into WM_LBUTTONDBLCLK, which
    // the procedure treats as one more press.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ScrollBarProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "ScrollBar";
    RegisterSystemClass(wc);
}

ScrollBarState* ScrollBarControlState(HWND hwnd, bool* vertical) {
    std::shared_ptr<ScrollBarControl> s = Controls().Find(hwnd);
    if (s == nullptr) return nullptr;
    if (vertical) *vertical = Vertical(hwnd);
    // The caller gets a plain pointer with no share in the record, so it must not be used after a
    // message that may destroy the control.
    return &s->bar;
}

void PaintScrollBarControl(HWND hwnd, HDC dc) {
    std::shared_ptr<ScrollBarControl> s = Controls().Find(hwnd);
    if (s == nullptr) return;
    RECT r;
    GetClientRect(hwnd, &r);
    // The parent may paint the shaft with a brush of its own; the default brush means the
    // standard dithered shaft.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(hwnd), WM_CTLCOLORSCROLLBAR,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(hwnd)));
    if (brush == GetSysColorBrush(COLOR_3DFACE) || brush == GetSysColorBrush(COLOR_SCROLLBAR))
        brush = nullptr;
    // The parent's handler for WM_CTLCOLORSCROLLBAR may have destroyed the control; the record is
    // still held by s, but there is no window left to paint.
    if (!IsWindow(hwnd)) return;
    PaintScrollBar(dc, r, Vertical(hwnd), s->bar, IsWindowEnabled(hwnd) != FALSE,
                   TrackedPressedPart(hwnd, SB_CTL), TrackedThumbPosition(hwnd, SB_CTL, s->bar),
                   brush);
}

} // namespace platform
