// A splash window: one bitmap resource, centred on the screen and topmost, which closes itself
// after a number of seconds and never ends the program.
#pragma once

#include "toolkit/xlib_window.h"

#include <cstdint>

class XLibBitmapWin : public XLibWindow {
public:
    // seconds are clamped to 1 ... 60.
    XLibBitmapWin(HINSTANCE instanceHandle, HWND ownerHwnd, const char* windowTitle, int bitmapId,
                  int seconds);
    ~XLibBitmapWin() override;

    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    HBITMAP bitmap = nullptr;
    std::int32_t durationMs = 1000;
    std::int16_t timerStarted = 0;
};
