// A thin wrapper of the system scroll-bar control. The control reports to its parent with
// WM_HSCROLL or WM_VSCROLL itself; the object only creates it and sets its position.
#pragma once

#include "toolkit/xlib_window.h"

class ScrollBar : public XLibControl {
public:
    // orientation 0 horizontal (SBS_HORZ), 1 vertical (SBS_VERT).
    ScrollBar(WindowBase* parentObject, const char* text, int controlId, int left, int top,
              int width, int height, int orientation);

    void FillWindowClass(WNDCLASSA* windowClass) override;

    // Clamps position to the control's range and sets it (redrawn) when it differs from the
    // current one; returns the previous position.
    int SetPos(int position);
};
