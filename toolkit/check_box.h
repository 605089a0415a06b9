// A check box or radio button with its text (the window title). A click released over the
// control, or Space, toggles a check box and sets a radio button; the parent then gets WM_COMMAND
// (wParam id, lParam ControlHandleParam(WM_LBUTTONUP or WM_KEYUP, hwnd)). A radio button never
// clears its siblings: the owner does that when the command arrives.
//
// Passed on to the parent: key messages (besides Space's own effect), WM_COMMAND, private
// messages, and mouse messages with wParam = the id (the press and moves with the mouse lParam,
// in the control's own client coordinates).
#pragma once

#include "toolkit/xlib_window.h"

#include <cstdint>

// States: kCheckUp and kCheckPressed are the press state, kCheckChecked the value.
constexpr std::int16_t kCheckUp = 0x1;
constexpr std::int16_t kCheckPressed = 0x2;
constexpr std::int16_t kCheckChecked = 0x4;
constexpr std::int16_t kCheckDisabled = 0x1000; // set by the owner: grey text, input ignored

// Flags.
constexpr std::int16_t kCheckBox = 0x1;      // toggles
constexpr std::int16_t kCheckRadio = 0x2;    // sets
constexpr std::int16_t kCheckBoxLeft = 0x20; // the box at the left edge, the text after it
constexpr std::int16_t kCheckHasHint = 0x100;

class XLibCheck : public XLibControl {
public:
    // background and textColor 0 take the settings' defaults. Without kCheckBoxLeft the text ends
    // 20 pixels before the right edge, where the box is.
    XLibCheck(WindowBase* parentObject, const char* text, int controlId, int left, int top,
              int width, int height, std::int16_t checkFlags, std::int16_t background,
              std::int16_t checkTextColor);

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    // kCheckChecked or 0.
    std::int16_t IsChecked() const { return state & kCheckChecked; }
    // Sets or clears the checked bit and repaints.
    void SetChecked(bool on);
    // At most 199 characters.
    void SetHint(const char* hintText);

    std::int16_t state = kCheckUp;
    std::int16_t flags = 0;
    HWND previousCapture = nullptr;
    HDC paintDc = nullptr;
    std::int16_t backgroundColor = 0;
    std::int16_t textColor = 0;
    char hint[200] = {};

private:
    bool IsPressed() const { return (state & kCheckPressed) != 0; }
    void SetPressed(bool pressed);
    // A check box toggles, a radio button sets.
    void Choose();
    void Draw();
    void DrawCheckMark(HDC dc, int x0, int y0);
    void DrawRadioMark(HDC dc, int x0, int y0);
    RECT FocusRect() const;
    void ToggleFocusFrame();
};
