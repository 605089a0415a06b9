// The built-in scroll bars of WS_HSCROLL and WS_VSCROLL windows: a record per window and bar
// (range 0 ... 100 until the program sets one), drawn in the non-client area by the default
// WM_NCPAINT through the window manager's scroll-bar painter. Setting a range that cannot scroll
// hides the bar (the style bit goes and the client area grows) unless SIF_DISABLENOSCROLL asked
// for a greyed bar; a scrollable range shows it again. The calls of win32_controls.h with SB_CTL
// go to the scroll-bar control as SBM_ messages.
#pragma once

#include "platform/user/controls/scroll_bar_parts.h"

namespace platform {

// A scroll bar by window and kind (SB_HORZ, SB_VERT, SB_CTL): its record (null when the window
// has no such bar), its rectangle in the window's client coordinates and its direction.
struct ScrollBarSite {
    ScrollBarState* state = nullptr;
    RECT rect{};
    bool vertical = true;
    bool enabled = true;
};
ScrollBarSite LocateScrollBar(HWND hwnd, int bar);

// Draws a bar at once (the thumb where the tracker shows it).
void RedrawScrollBar(HWND hwnd, int bar);

// The painter the window manager calls from the default WM_NCPAINT.
void PaintWindowScrollBar(HWND hwnd, HDC windowDc, const RECT& bar, bool vertical);

// The window goes away: its bars' records go too.
void ForgetWindowScrollBars(HWND hwnd);

} // namespace platform
