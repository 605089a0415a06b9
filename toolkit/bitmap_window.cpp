/*
 * Shows one bitmap at its own size in the middle of the screen and destroys the window when a
 * timer runs out. The constructor loads the bitmap and takes the size and position from it; the
 * first WM_PAINT starts the timer, and its WM_TIMER ends the window.
 */
#include "toolkit/bitmap_window.h"

#include <algorithm>

XLibBitmapWin::XLibBitmapWin(HINSTANCE instanceHandle, HWND ownerHwnd, const char* windowTitle,
                             int bitmapId, int seconds)
    : XLibWindow(instanceHandle, ownerHwnd, windowTitle) {
    style = 0x90000008;
    id = bitmapId;
    bitmap = LoadBitmapA(instance, MAKEINTRESOURCEA(bitmapId));
    // Clamped before the product: 0 gives 1000 ms, 90 gives 60000 ms.
    durationMs = std::clamp(seconds, 1, 60) * 1000;
    BITMAP info{};
    if (bitmap && GetObjectA(bitmap, sizeof info, &info)) {
        w = info.bmWidth;
        h = info.bmHeight;
    }
    // A 400 pixel wide bitmap on a 1920 pixel screen starts at 760.
    x = (GetSystemMetrics(SM_CXSCREEN) - w) >> 1;
    y = (GetSystemMetrics(SM_CYSCREEN) - h) >> 1;
    noQuit = 1;
}

XLibBitmapWin::~XLibBitmapWin() {
    if (bitmap) DeleteObject(bitmap);
}

void XLibBitmapWin::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibBitmapWin";
    windowClass->hbrBackground = nullptr;
}

void XLibBitmapWin::OnCreated() {
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASENOW | RDW_UPDATENOW);
}

LRESULT XLibBitmapWin::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        if (GetUpdateRect(window, nullptr, FALSE)) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, bitmap);
            BitBlt(dc, 0, 0, w, h, source, 0, 0, SRCCOPY);
            // Deselects the bitmap, so that the destructor can delete it.
            SelectObject(source, old);
            DeleteDC(source);
            EndPaint(window, &ps);
        }
        // The time counts from the first paint; the flag keeps later paints from restarting it.
        if (!timerStarted) {
            timerStarted = 1;
            // Without a timer nothing here would close the window, so it goes at once.
            if (!SetTimer(window, TimerSplash, static_cast<UINT>(durationMs), nullptr)) {
                Destroy();
                return 0;
            }
        }
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        if (wParam != TimerSplash) break;
        KillTimer(window, TimerSplash);
        Destroy();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
