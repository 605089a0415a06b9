// Small pieces the control procedures share: reading message parameters, the lines a wheel
// notch scrolls, and the timer that keeps a drag selection scrolling while the pointer is
// outside the control.
#pragma once

#include "platform/win32.h"

namespace platform {

constexpr int kWheelLines = 3;
constexpr UINT_PTR kDragTimer = 0xFFF2;
constexpr UINT kDragRepeatMs = 100;

inline POINT PointOf(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// A text parameter; an integer resource or null is the empty text.
inline const char* TextParam(LPARAM lParam) {
    const char* s = reinterpret_cast<const char*>(lParam);
    return s && !IS_INTRESOURCE(s) ? s : "";
}

// The wheel notches of a WM_MOUSEWHEEL (positive away from the user).
inline int WheelNotches(WPARAM wParam) {
    return static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA;
}

} // namespace platform
