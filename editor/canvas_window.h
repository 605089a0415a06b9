// The canvas: the child window that shows the drawing and is drawn on. It paints by running the
// whole drawing through the engine's render entry, turns a left press into the current tool's
// gesture and a right press into Edit (something selected) or the Select tool, and shows the
// pointer's position in the status bar.
#pragma once

#include "toolkit/status_bar.h"
#include "toolkit/xlib_window.h"

struct PolyObjectParams;

// The status-bar panel that shows positions and hints.
inline constexpr int kStatusPanelId = 1008;

class XDrawingWin : public XLibWindow {
public:
    XDrawingWin(WindowBase* parentObject, const char* windowTitle, PolyObjectParams* params);

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    void PreCreate() override;

    // Shows the canvas point (x, y) in the coordinate form the settings choose.
    void ShowPointerPosition(int x, int y);

    XLibTBarWin* statusBar = nullptr;
    PolyObjectParams* polyObjectParams = nullptr;

private:
    void Paint();
};
