// The base of every dialog: a modal dialog on the one blank template, whose controls are toolkit
// objects built in code at pixel positions. It adds a background colour, optional centring, sunken
// frame rectangles painted behind the controls, and a hint slot through which system controls
// (edit, list and combo boxes) show floating hints too.
//
// Flow: construct the derived dialog (its constructor constructs the controls as children), then
// Create. The controls are created and OnCreated runs (size and title the dialog there) inside
// WM_INITDIALOG; the dialog is centred after that when asked. OK (ids 1 and 10001, Enter) ends it
// with StatusOk once CanClose agrees; Cancel (ids 2 and 10002), Esc and close end it with
// StatusCancel without asking. Create returns that status; the object is gone by then, so results
// go out through storage the creator supplied.
#pragma once

#include "toolkit/window_base.h"

#include <cstdint>

constexpr int kMaxDialogFrames = 40;

class XLibDialog : public WindowBase {
public:
    XLibDialog(WindowBase* parentObject, int templateId, std::int16_t background,
               std::int16_t centreOnScreen);
    XLibDialog(HINSTANCE instanceHandle, HWND ownerHwnd, int templateId, std::int16_t background,
               std::int16_t centreOnScreen);

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    // A sunken frame around (x, y) ... (x + w, y + h); ignored once 40 frames exist.
    void AddFrame(int left, int top, int width, int height);
    // A sunken frame one pixel around the control.
    void AddControlFrame(const WindowBase* control);
    // For WM_SETCURSOR over the dialog (high word of lParam WM_MOUSEMOVE): the system control
    // under the mouse and its hint, or (null, null) when the mouse is over none of them.
    void ShowHint(WindowBase* control, const char* text);

    std::int16_t backgroundColor = 0;
    std::int16_t centre = 0;
    WindowBase* hintControl = nullptr;
    char hintText[200] = {};
    std::int32_t frameCount = 0;
    std::int32_t frameLeft[kMaxDialogFrames] = {};
    std::int32_t frameTop[kMaxDialogFrames] = {};
    std::int32_t frameRight[kMaxDialogFrames] = {};
    std::int32_t frameBottom[kMaxDialogFrames] = {};
};
