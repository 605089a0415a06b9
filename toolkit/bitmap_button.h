// A bitmap (or text) button with a pressed state, a disabled look, a selection outline and
// drag-out notices: the button of tool bars and tool boxes.
//
// Notices to the parent: a push button sends WM_COMMAND (wParam id, lParam
// ControlHandleParam(WM_LBUTTONUP or WM_KEYUP, hwnd)) when released over itself or on the Space
// release. Pressed and then dragged outside, it sends MsgBButtonDragOut (wParam id, lParam the
// mouse position in the button) and, on the release, MsgBButtonDragDrop instead of the command.
// Other buttons send WM_LBUTTONDOWN and the click messages with lParam -1 and WM_COMMAND with
// lParam -1 on each release. Mouse moves go to the parent with wParam = the id.
#pragma once

#include "toolkit/xlib_window.h"

#include <cstdint>

// Flags of a bitmap button.
constexpr std::int16_t kBButtonSunkenFrame = 0x1;
constexpr std::int16_t kBButtonFrame = 0x2;
constexpr std::int16_t kBButtonOwnerDraw = 0x4; // the parent gets MsgBButtonPainted
constexpr std::int16_t kBButtonPush = 0x8;
constexpr std::int16_t kBButtonText = 0x10;
constexpr std::int16_t kBButtonBitmap = 0x20;
constexpr std::int16_t kBButtonCentred = 0x200;
constexpr std::int16_t kBButtonRight = 0x400;
constexpr std::int16_t kBButtonNoBevel = 0x800;
constexpr std::int16_t kBButtonNoShift = 0x1000; // the bitmap stays put when pressed
constexpr std::int16_t kBButtonHasHint = 0x2000;
constexpr std::int16_t kBButtonSelected = 0x4000; // black outline one pixel around, on the parent

// The faces of the reserved ids with kBButtonBitmap.
constexpr int kOkBitmapId = 11101;
constexpr int kCancelBitmapId = 11102;
constexpr int kHintsBitmapId = 11103;

class XLibBButton : public XLibControl {
public:
    // With kBButtonBitmap the faces are loaded from the instance; the down face is the up one
    // when downBitmapId is 0 or negative.
    XLibBButton(WindowBase* parentObject, const char* text, int controlId, int left, int top,
                int width, int height, std::int16_t buttonFlags, int upBitmapId, int downBitmapId);
    ~XLibBButton() override;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    std::int16_t GetState() const { return state; }
    // Sets or clears the disabled state and repaints.
    void SetDisabled(bool on);
    // At most 199 characters; null keeps the old hint.
    void SetHint(const char* hintText);
    // newState 1 up, 2 down, -1 keep; then paints.
    void Draw(int newState);

    std::int16_t state = kButtonUp;
    std::int16_t flags = 0;
    HDC paintDc = nullptr;
    HWND previousCapture = nullptr;
    std::int16_t backgroundColor = 0;
    std::int16_t textStyle = 18;
    std::int16_t textColor = 0;
    char hint[200] = {};
    HBITMAP upBitmap = nullptr;
    HBITMAP downBitmap = nullptr;

private:
    bool IsPush() const { return (flags & kBButtonPush) != 0; }
    bool IsDown() const { return (state & kButtonDown) != 0; }
    bool IsDisabled() const { return (state & kButtonDisabled) != 0; }
    void DrawFace(HDC dc, int b);
    void ReleaseMouse();
};
