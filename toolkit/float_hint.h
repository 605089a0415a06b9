// Floating hints: a small popup with a control's hint text, shown once the mouse has rested on
// the control for the settings' hintDelay (1000 ms) and hidden when the mouse leaves it, when a
// command arrives or when hints are switched off. One hint exists at a time in the whole
// program; only controls of the active window's top window show hints.
#pragma once

#include "toolkit/xlib_window.h"

#include <cstdint>

class XLibFloatHint;

struct FloatHintState {
    WindowBase* control = nullptr; // the control whose hint is pending or shown
    HWND controlHwnd = nullptr;
    std::int16_t lastId = 0; // id of the last control that asked; -1: show the next at once
    char text[200] = {};
    UINT_PTR timer = 0; // 0 when no timer runs
    XLibFloatHint* window = nullptr;
    HWND windowHwnd = nullptr;
};

const FloatHintState& GetFloatHintState();

// Called by every control on WM_SETCURSOR over itself: 1 when nothing was started (hints off, no
// control or no text, or a control outside the active window's top window), else 0.
std::int16_t RequestHint(WindowBase* control, const char* text);
// Each tick of the hint timer: shows the popup while the cursor is on the control, hides it and
// forgets the control once the cursor has left.
void OnHintTimer();
// Creates the popup for the pending control; Create's result.
WindowStatus ShowFloatHint();
// Stops the timer, destroys the popup and forgets the control (lastId stays).
void HideFloatHint();
// Hides the hint when it belongs to control (a control that goes away).
void ForgetHintControl(const WindowBase* control);
// The hint slot of a window that holds system controls (dialogs and pages): for WM_SETCURSOR over
// it, remembers the system control under the mouse and its text (199 characters), or forgets it
// for (null, null), and asks for the remembered control's hint. slotText holds 200 bytes.
void TrackSystemControlHint(WindowBase** slotControl, char* slotText, WindowBase* control,
                            const char* text);
// The IdHints button: hints on or off, the next hint shown at once.
void ToggleHints();

std::int16_t GetHintsEnabled();
void SetHintsEnabled(std::int16_t on);

// The hint popup: the text in a raised frame on the hint background, never activated.
class XLibFloatHint : public XLibWindow {
public:
    XLibFloatHint(WindowBase* control, int x, int y, const char* text);
    ~XLibFloatHint() override;
    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    // Sizes the popup to its text and keeps it on the screen.
    void PreCreate() override;

    char text[200] = {};
};
