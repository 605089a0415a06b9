// The plain window classes: XLibWindow, a child or top-level window, and XLibControl, the base
// of every control.
#pragma once

#include "toolkit/window_base.h"

class XLibWindow : public WindowBase {
public:
    // A child window: style WS_CHILD | WS_VISIBLE at (80, 80), screen size less 160 each way.
    XLibWindow(WindowBase* parentObject, const char* windowTitle);
    // A top-level window: WS_POPUP | WS_VISIBLE when owned, else WS_VISIBLE |
    // WS_OVERLAPPEDWINDOW; placed as the child form.
    XLibWindow(HINSTANCE instanceHandle, HWND ownerHwnd, const char* windowTitle);

    void FillWindowClass(WNDCLASSA* windowClass) override;

    // Loads the menu resource menuId, puts it on the window and destroys the previous one;
    // SetMenu's result.
    BOOL SetMenu(int newMenuId);
};

class XLibControl : public XLibWindow {
public:
    // A child control: WS_CHILD | WS_VISIBLE | WS_TABSTOP.
    XLibControl(WindowBase* parentObject, const char* text, int controlId, int left, int top,
                int width, int height);

    void FillWindowClass(WNDCLASSA* windowClass) override;

protected:
    // Sends a message to the parent's window; 0 without a parent.
    LRESULT SendToParent(UINT message, WPARAM wParam, LPARAM lParam);
    bool HasFocus() const;
    // Keyboard and mouse messages, which disabled controls leave to the default handling.
    static bool IsInputMessage(UINT message);
    // Gives the mouse capture back to the window that had it before a press, or releases it.
    static void RestoreCapture(HWND previous);
};
