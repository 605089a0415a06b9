/*
 * Keeps the state of the bars built into windows, a pair of records per window, and implements the
 * Win32 scroll functions for these and for scroll-bar controls. Calls for SB_CTL become messages
 * to the control; the others work on the table here, while the window's style bits decide whether
 * a bar is shown. LocateScrollBar describes either kind of bar to the tracker in the same form.
 * Built-in bars lie outside the client area: their rectangles are in client coordinates for the
 * mouse and are shifted to window coordinates for painting.
 */
#include "platform/user/controls/window_scroll_bars.h"

#include "platform/user/controls/scroll_bar.h"
#include "platform/user/controls/scroll_tracking.h"

#include <map>

namespace platform {
namespace {

struct WindowBars {
    ScrollBarState horz;
    ScrollBarState vert;
    // A built-in bar starts with range 0 to 100, unlike a scroll-bar control, whose range starts
    // empty.
    WindowBars() {
        horz.max = 100;
        vert.max = 100;
    }
};

// A std::map leaves its elements in place when others are added or erased, so a pointer from
// WindowBar stays valid until that window's own entry goes.
std::map<HWND, WindowBars>& Table() {
    static std::map<HWND, WindowBars> table;
    return table;
}

// The record of a window's bar, made on first use; null for a window that is gone or a kind
// other than SB_HORZ and SB_VERT.
ScrollBarState* WindowBar(HWND hwnd, int bar) {
    if (!IsWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    auto& table = Table();
    auto it = table.find(hwnd);
    if (it == table.end()) {
        // Windows of program classes are not told to forget theirs: drop those of gone windows.
        std::erase_if(table, [](const auto& entry) { return !IsWindow(entry.first); });
        it = table.emplace(hwnd, WindowBars{}).first;
    }
    WindowBars& b = it->second;
    return bar == SB_HORZ ? &b.horz : &b.vert;
}

DWORD StyleBit(int bar) {
    return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
}

// Adds or removes the bars' style bits; the client area follows and the whole window repaints.
void ShowBars(HWND hwnd, DWORD bits, bool show) {
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD wanted = show ? (style | bits) : (style & ~bits);
    // SetScrollInfo comes here on each change of range or page, so an unchanged style must not
    // cost a new frame and a full repaint.
    if (wanted == style) return;
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
    // New style bits alone do not move the client area; SWP_FRAMECHANGED has the frame computed
    // again, which makes or frees the room for the bar.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

RECT BarRectInClient(HWND hwnd, int bar) {
    RECT c;
    GetClientRect(hwnd, &c);
    // The bar begins where the client area ends: with a client width of 200 and a bar 16 wide it
    // covers x from 200 up to 216.
    if (bar == SB_VERT) return {c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
    return {c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

void PaintBar(HWND hwnd, int bar, HDC windowDc, const RECT& r, const ScrollBarState& state) {
    PaintScrollBar(windowDc, r, bar == SB_VERT, state, IsWindowEnabled(hwnd) != FALSE,
                   TrackedPressedPart(hwnd, bar), TrackedThumbPosition(hwnd, bar, state));
}

} // namespace

ScrollBarSite LocateScrollBar(HWND hwnd, int bar) {
    ScrollBarSite site;
    if (bar == SB_CTL) {
        site.state = ScrollBarControlState(hwnd, &site.vertical);
        if (site.state) {
            GetClientRect(hwnd, &site.rect);
            site.enabled = IsWindowEnabled(hwnd) != FALSE;
        }
        return site;
    }
    // A bar without its style bit is returned with no state, which the tracker takes as no bar: it
    // starts no press there and drops one in progress.
    if (!(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & StyleBit(bar))) return site;
    site.state = WindowBar(hwnd, bar);
    if (site.state == nullptr) return site;
    site.rect = BarRectInClient(hwnd, bar);
    site.vertical = bar == SB_VERT;
    // A bar kept visible with nothing to scroll counts as disabled, so a press on it starts no
    // tracking.
    site.enabled =
        IsWindowEnabled(hwnd) && !(site.state->disableNoScroll && !site.state->Scrollable());
    return site;
}

void RedrawScrollBar(HWND hwnd, int bar) {
    if (bar == SB_CTL) {
        HDC dc = GetDC(hwnd);
        PaintScrollBarControl(hwnd, dc);
        ReleaseDC(hwnd, dc);
        return;
    }
    ScrollBarState* state = WindowBar(hwnd, bar);
    if (state == nullptr || !(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & StyleBit(bar)))
        return;
    RECT window, client = BarRectInClient(hwnd, bar);
    GetWindowRect(hwnd, &window);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // A window DC has its origin at the window's corner. With the window at (100, 100) and the
    // client area starting at (104, 123) on the screen, the rectangle moves by (4, 23).
    OffsetRect(&client, origin.x - window.left, origin.y - window.top);
    HDC dc = GetWindowDC(hwnd);
    PaintBar(hwnd, bar, dc, client, *state);
    ReleaseDC(hwnd, dc);
}

void PaintWindowScrollBar(HWND hwnd, HDC windowDc, const RECT& bar, bool vertical) {
    int kind = vertical ? SB_VERT : SB_HORZ;
    if (ScrollBarState* state = WindowBar(hwnd, kind)) PaintBar(hwnd, kind, windowDc, bar, *state);
}

// Pointers handed out earlier for this window's bars are invalid after this.
void ForgetWindowScrollBars(HWND hwnd) {
    Table().erase(hwnd);
}

} // namespace platform

using namespace platform;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (info == nullptr || !IsWindow(hwnd)) return 0;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessageA(hwnd, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw),
                                             reinterpret_cast<LPARAM>(info)));
    ScrollBarState* state = WindowBar(hwnd, bar);
    if (state == nullptr) return 0;
    ScrollBarState before = *state;
    int pos = state->Set(*info);
    // Read before ShowBars may change it: a bar that only now appears is painted by the full
    // redraw there. For one that was just hidden, RedrawScrollBar checks the style again and does
    // nothing.
    bool shown = (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & StyleBit(bar)) != 0;
    // A position alone never shows or hides a bar. Range 0 to 9 with page 10 leaves nothing to
    // scroll, so the bar goes away unless SIF_DISABLENOSCROLL was given at some time.
    if (info->fMask & (SIF_RANGE | SIF_PAGE))
        ShowBars(hwnd, StyleBit(bar), state->Scrollable() || state->disableNoScroll);
    // Drawn again only when its picture changes (a keystroke that widens a line moves nothing).
    if (redraw && shown &&
        ScrollBarLooksDifferent(BarRectInClient(hwnd, bar), bar == SB_VERT, before, *state))
        RedrawScrollBar(hwnd, bar);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (info == nullptr || !IsWindow(hwnd)) return FALSE;
    if (bar == SB_CTL)
        return SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE
                                                                                        : FALSE;
    ScrollBarState* state = WindowBar(hwnd, bar);
    if (state == nullptr) return FALSE;
    state->Get(info);
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    // Reading first supplies the old position to return. A failure also gives 0, so the result
    // alone does not tell it from position 0.
    if (!GetScrollInfo(hwnd, bar, &info)) return 0;
    int old = info.nPos;
    info.nPos = pos;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    SCROLLINFO info{sizeof info, SIF_RANGE, minPos, maxPos, 0, 0, 0};
    if (!IsWindow(hwnd)) return FALSE;
    // Checked here because SetScrollInfo returns 0 both for a bar it does not know and for a
    // position of 0.
    if (bar != SB_CTL && WindowBar(hwnd, bar) == nullptr) return FALSE;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
    SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
    BOOL ok = GetScrollInfo(hwnd, bar, &info);
    // On failure both ends are set to 0 rather than left as they were; either pointer may be null.
    if (minPos) *minPos = ok ? info.nMin : 0;
    if (maxPos) *maxPos = ok ? info.nMax : 0;
    return ok;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!IsWindow(hwnd)) return FALSE;
    switch (bar) {
    case SB_CTL:
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    case SB_HORZ:
    case SB_VERT:
        // Only the style changes, not the record, so the next SetScrollInfo with a range or page
        // decides again whether the bar shows.
        ShowBars(hwnd, StyleBit(bar), show != FALSE);
        return TRUE;
    case SB_BOTH:
        // Both bits go in one call, so the frame is computed once for the two bars.
        ShowBars(hwnd, WS_HSCROLL | WS_VSCROLL, show != FALSE);
        return TRUE;
    default:
        return FALSE;
    }
}
