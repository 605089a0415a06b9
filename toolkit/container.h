// A panel that holds child controls: the page of a tab group and the base class of every page of
// the program. It paints its background and a list of sunken frames, passes what its children
// send (keys, commands, scroll and mouse messages, private messages) on to its parent, so that a
// page's controls notify the page's owner directly, and moves the focus through its children.
//
// Forwarded mouse messages keep the sender's lParam: positions in the client coordinates of the
// control that sent them (or of the container itself), never of the receiver.
//
// Derived pages call XLibContainer::HandleMessage for every message they do not handle.
#pragma once

#include "toolkit/xlib_window.h"

#include <cstdint>

constexpr int kMaxContainerFrames = 100;

class XLibContainer : public XLibControl {
public:
    // Not visible until shown: WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP plus extraStyle.
    // background 0 takes the settings' backgroundColor.
    XLibContainer(WindowBase* parentObject, const char* title, int controlId, int left, int top,
                  int width, int height, std::uint32_t extraStyle, std::int16_t background);

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    // A sunken frame around (x, y) ... (x + w, y + h); ignored once 100 frames exist.
    void AddFrame(int left, int top, int width, int height);
    // A sunken frame one pixel around the control.
    void AddControlFrame(const WindowBase* control);
    // For WM_SETCURSOR over the page: the system control under the mouse and its hint, or
    // (null, null) when the mouse is over none of them (as the dialog's ShowHint).
    void ShowHint(WindowBase* control, const char* text);

    WindowBase* hintControl = nullptr;
    char hintText[200] = {};
    HDC paintDc = nullptr;
    HWND lastFocus = nullptr; // the child that got the focus last
    std::int16_t backgroundColor = 0;
    std::int16_t frameCount = 0;
    std::int32_t frameLeft[kMaxContainerFrames] = {};
    std::int32_t frameTop[kMaxContainerFrames] = {};
    std::int32_t frameRight[kMaxContainerFrames] = {};
    std::int32_t frameBottom[kMaxContainerFrames] = {};

private:
    void PassFocusOn();
    void Paint(HWND window);
};
