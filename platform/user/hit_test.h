// Which window a screen point belongs to. Top-levels by their stacking; inside a window, its
// children from the last created back, skipping hidden and disabled ones. A point that lies only
// over a disabled child reaches nobody (a click on a group box is dropped), though the nearest
// enabled ancestor still gets WM_SETCURSOR for it.
#pragma once

#include "platform/user/window.h"

namespace platform {

struct PointHit {
    Window* topLevel = nullptr;     // the top-level window under the point (may be disabled)
    Window* target = nullptr;       // the window mouse input goes to; null when dropped
    Window* cursorWindow = nullptr; // the window that gets WM_SETCURSOR
};

PointHit HitTestScreen(POINT screen);
// The window mouse input at this point would go to (for coalescing moves); null for none.
Window* WindowUnderPoint(POINT screen);

} // namespace platform
