/*
 * Wraps the system scroll bar and keeps no copy of its position or range, so SetPos asks the
 * control for both each time.
 */
#include "toolkit/scroll_bar.h"

#include <algorithm>

namespace {

// The scroll-bar control's own messages, as GetScrollRange and SetScrollPos send them for
// SB_CTL.
constexpr UINT kScrollBarSetPos = 0x00E0;
constexpr UINT kScrollBarGetPos = 0x00E1;
constexpr UINT kScrollBarGetRange = 0x00E3;

} // namespace

ScrollBar::ScrollBar(WindowBase* parentObject, const char* text, int controlId, int left, int top,
                     int width, int height, int orientation)
    : XLibControl(parentObject, text, controlId, left, top, width, height) {
    style = static_cast<std::uint32_t>(orientation) | WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    systemClass = 1;
}

void ScrollBar::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "SCROLLBAR";
}

int ScrollBar::SetPos(int position) {
    INT low = 0;
    INT high = 0;
    SendMessageA(hwnd, kScrollBarGetRange, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    // The two ends are ordered first because std::clamp needs a lower bound no greater than the
    // upper one. With a range of 0 to 100, a request for 130 becomes 100.
    position = std::clamp(position, std::min(low, high), std::max(low, high));
    const int previous = static_cast<int>(SendMessageA(hwnd, kScrollBarGetPos, 0, 0));
    if (position != previous)
        SendMessageA(hwnd, kScrollBarSetPos, static_cast<WPARAM>(position), TRUE);
    return previous;
}
