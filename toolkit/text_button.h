// The toolkit's all-purpose text control: by its flags a push button, a static label, a framed
// panel (status-bar panels and tabs are text buttons) or an empty frame whose face the parent
// paints.
//
// Notices to the parent: a push button sends WM_COMMAND (wParam id, lParam
// ControlHandleParam(WM_LBUTTONUP or WM_KEYUP, hwnd)) when released over itself or on the Space
// release; a plain button or label sends WM_COMMAND with lParam -1 on each left release, and
// WM_LBUTTONDOWN, WM_RBUTTONDOWN and the other click messages with wParam id and lParam -1. Mouse
// moves go to the parent with wParam = the id (not MK_ flags). Keys, WM_COMMAND, scroll messages
// and private messages are passed on to the parent.
#pragma once

#include "toolkit/xlib_window.h"

#include <cstdint>
#include <memory>

// Flags of a text button.
constexpr std::int16_t kTButtonSunkenFrame = 0x1; // outer frame in colours 2 and 5
constexpr std::int16_t kTButtonFrame = 0x2;       // push buttons raised or pressed, else penColor
constexpr std::int16_t kTButtonOwnerDraw = 0x4;   // no bevel or text; the parent gets MsgOwnerDraw
constexpr std::int16_t kTButtonPush = 0x8;
constexpr std::int16_t kTButtonRaised = 0x10; // bevel of a non-push button
constexpr std::int16_t kTButtonSunken = 0x20; // bevel of a non-push button without 0x10
constexpr std::int16_t kTButtonWrap = 0x40;
constexpr std::int16_t kTButtonLeft = 0x100;
constexpr std::int16_t kTButtonCentred = 0x200;
constexpr std::int16_t kTButtonRight = 0x400;
constexpr std::int16_t kTButtonHasHint = 0x1000;

class XLibTButton : public XLibControl {
public:
    // background and textColor 0 take the settings' defaults.
    XLibTButton(WindowBase* parentObject, const char* text, int controlId, int left, int top,
                int width, int height, std::int16_t buttonFlags, std::int16_t background,
                std::int16_t buttonTextStyle, std::int16_t buttonTextColor);

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    // newState kButtonUp or kButtonDown sets a push button's state, -1 keeps it; then paints.
    void Draw(int newState);
    // Values greater than 0 replace the old ones; nothing is repainted.
    void SetColors(std::int16_t background, std::int16_t buttonTextStyle,
                   std::int16_t buttonTextColor);
    // At most 199 characters; null keeps the old hint.
    void SetHint(const char* hintText);
    // Stores the text (not the window text) and repaints it.
    void SetText(const char* newText);
    const char* GetText() const { return text; }
    bool IsPush() const { return (flags & kTButtonPush) != 0; }
    bool IsDown() const { return (state & kButtonDown) != 0; }
    bool IsDisabled() const { return (state & kButtonDisabled) != 0; }

    std::int16_t state = kButtonUp;
    std::int16_t flags = 0;
    std::int16_t backgroundColor = 0;
    std::int16_t textStyle = 0;
    std::int16_t textColor = 0;
    HWND previousCapture = nullptr;
    HDC paintDc = nullptr;
    char hint[200] = {};

private:
    bool StoreText(const char* newText);
    void PaintText(HDC dc);
    void Press();
    void ReleaseMouse();
    void ToggleFocusFrame();

    const char* text = title; // the title for up to 62 characters, else longText
    std::unique_ptr<char[]> longText;
};
