/*
 * Sets up the fields that describe a plain window or control and handles its menu, parent messages
 * and mouse capture. The constructors only fill in title, style and placement; the calls on hwnd
 * belong to the time after the window exists. XLibControl builds on the child form of XLibWindow
 * and then replaces its placement and style.
 */
#include "toolkit/xlib_window.h"

namespace {

// Leaves an 80 pixel margin on every side: a 1920 x 1080 screen gives a window of 1760 x 920 at
// (80, 80).
void PlaceLikeChild(WindowBase& window) {
    window.x = 80;
    window.y = 80;
    window.w = GetSystemMetrics(SM_CXSCREEN) - 160;
    window.h = GetSystemMetrics(SM_CYSCREEN) - 160;
}

} // namespace

XLibWindow::XLibWindow(WindowBase* parentObject, const char* windowTitle)
    : WindowBase(parentObject) {
    SetTitle(windowTitle);
    style = WS_CHILD | WS_VISIBLE;
    PlaceLikeChild(*this);
}

XLibWindow::XLibWindow(HINSTANCE instanceHandle, HWND ownerHwnd, const char* windowTitle)
    : WindowBase(instanceHandle, ownerHwnd) {
    SetTitle(windowTitle);
    style = ownerHwnd ? WS_POPUP | WS_VISIBLE : WS_VISIBLE | WS_OVERLAPPEDWINDOW;
    PlaceLikeChild(*this);
}

void XLibWindow::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibWindow";
}

BOOL XLibWindow::SetMenu(int newMenuId) {
    HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(newMenuId));
    HMENU previous = GetMenu(hwnd);
    BOOL result = ::SetMenu(hwnd, menu);
    // Windows does not destroy a menu that SetMenu replaces, so the old one is freed here, but
    // only once it is really detached.
    if (result && previous && previous != menu) DestroyMenu(previous);
    menuId = newMenuId;
    return result;
}

XLibControl::XLibControl(WindowBase* parentObject, const char* text, int controlId, int left,
                         int top, int width, int height)
    : XLibWindow(parentObject, text) {
    id = controlId;
    x = left;
    y = top;
    w = width;
    h = height;
    style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
}

void XLibControl::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibControl";
}

LRESULT XLibControl::SendToParent(UINT message, WPARAM wParam, LPARAM lParam) {
    return parent ? SendMessageA(parent->hwnd, message, wParam, lParam) : 0;
}

bool XLibControl::HasFocus() const {
    // GetFocus can return null, which would equal the hwnd of a control without a window; hence
    // the first test.
    return hwnd && GetFocus() == hwnd;
}

bool XLibControl::IsInputMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

void XLibControl::RestoreCapture(HWND previous) {
    // The earlier holder may have been destroyed during the press.
    if (previous && IsWindow(previous))
        SetCapture(previous);
    else
        ReleaseCapture();
}
