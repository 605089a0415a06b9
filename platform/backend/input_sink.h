// The one road by which input and desktop events enter the window manager. The X11 back end calls
// these from PumpEvents; the headless back end calls them when a test injects input. Everything
// the program sees (hit tests, WM_SETCURSOR, double clicks, capture, the cursor clip, key state,
// mouse-move coalescing) follows from here, whichever back end is in use.
#pragma once

#include "platform/win32.h"

namespace platform {

enum class MouseButton { Left, Right, Middle };

// The pointer moved to a screen point (clamped to ClipCursor's rectangle here).
void InputPointerMove(POINT screen);
void InputPointerButton(MouseButton button, bool down, POINT screen);
// delta in WHEEL_DELTA units (120 per notch, positive away from the user).
void InputWheel(int delta, POINT screen);

struct KeyInput {
    UINT vk;       // virtual key (VK_SHIFT, VK_CONTROL, VK_MENU for either side)
    UINT scan;     // PC set-1 scan code, 0 for keys without one
    bool extended; // right Ctrl/Alt, the navigation block, keypad Enter and /
    bool down;
    bool autoRepeat;  // a held key repeating (a down without an up before it)
    bool hasChar;     // the key produces a character: TranslateMessage posts it
    bool deadKey;     // the character is a dead key (WM_DEADCHAR)
    unsigned char ch; // the character in Windows-1252 (Ctrl+letter 1-26, Enter 13, ...)
};
void InputKey(const KeyInput& key);

// Desktop events about top-level windows.
void InputCloseRequest(HWND hwnd); // the close box: WM_CLOSE at the next unfiltered retrieval
void InputEndSessionRequest();     // the session ends: WM_QUERYENDSESSION to the main window
void InputFocusChanged(HWND hwnd); // the desktop gave the input focus to hwnd (null: elsewhere)
// The desktop moved or resized a top-level window: content is its new content rectangle (the
// area its buffer covers, see backend.h), in screen pixels.
void InputContentMoved(HWND hwnd, const RECT& content);
void InputMinimizedChanged(HWND hwnd, bool minimized);
// Another program took the desktop clipboard; later reads go to its data.
void InputClipboardTakenByOther();

} // namespace platform
