// The "ScrollBar" control class (SBS_HORZ, SBS_VERT): its range starts empty; SBM_ messages and
// SetScrollInfo(SB_CTL) set it; the mouse acts through the scroll tracker; with the focus, the
// arrow keys, PgUp, PgDn, Home and End send the line, page, top and bottom codes (each followed
// by SB_ENDSCROLL), and a click gives it the focus when it is a tab stop.
#pragma once

#include "platform/user/controls/scroll_bar_parts.h"

namespace platform {

void RegisterScrollBarClass();

// The record of a scroll-bar control and its direction; null for any other window.
ScrollBarState* ScrollBarControlState(HWND hwnd, bool* vertical);
// Paints the control into a DC on its client area.
void PaintScrollBarControl(HWND hwnd, HDC dc);

} // namespace platform
