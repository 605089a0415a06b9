// The mouse on a scroll bar, for the scroll-bar control and for the built-in bars of the system
// controls alike. A press on an arrow or the shaft sends SB_LINEUP/DOWN or SB_PAGEUP/DOWN at once
// and again while the button stays down over that part (after 400 ms, then every 50 ms, on the
// clock); a press on the thumb drags it, sending SB_THUMBTRACK for each new position and
// SB_THUMBPOSITION at the release; every action ends with SB_ENDSCROLL. The bar never moves its
// own thumb: the owner sets the position it wants. The window holding the bar has the mouse
// capture meanwhile and hands its mouse, timer and capture messages here.
#pragma once

#include "platform/user/controls/scroll_bar_parts.h"

namespace platform {

// Timer of the repeats, on the window that holds the capture.
constexpr UINT_PTR kScrollRepeatTimer = 0xFFF0;

// A press at a client point of the window on its bar (SB_CTL for a scroll-bar control, SB_HORZ
// or SB_VERT for the built-in bars); false when the press hits no part that acts.
bool BeginScrollTracking(HWND hwnd, int bar, POINT client);
bool IsScrollTracking(HWND hwnd);
// WM_MOUSEMOVE, WM_LBUTTONUP, WM_TIMER of the repeat timer and WM_CAPTURECHANGED during tracking;
// true when the message was taken.
bool HandleScrollTracking(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// What a bar shows while tracked: the part held under the pointer and the thumb's position.
ScrollPart TrackedPressedPart(HWND hwnd, int bar);
int TrackedThumbPosition(HWND hwnd, int bar, const ScrollBarState& state);

// Sends the owner's WM_HSCROLL or WM_VSCROLL: to the parent of a scroll-bar control (lParam the
// control), to the window itself for its built-in bars (lParam 0).
void SendScrollCode(HWND hwnd, int bar, bool vertical, int code, int pos);

} // namespace platform
