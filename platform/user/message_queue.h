// The one message queue of the program, with Win32's retrieval order: posted messages in order;
// WM_QUIT once PostQuitMessage ran and no posted message matches; input in arrival order;
// WM_PAINT for windows with an update region (parents first; it stays until validated); WM_TIMER
// for due timers. Input is kept raw (screen points, key codes) and turned into a message for a
// window when the scan reaches it, so hit tests and the focus are those of that moment.
#pragma once

#include "platform/user/window.h"

#include <cstdint>

namespace platform {

// One input event as it arrived.
struct RawInput {
    enum class Kind { MouseMove, MouseButton, MouseWheel, Key } kind;
    POINT pt;       // screen position of the pointer at the event
    DWORD time;     // clock milliseconds
    WORD mouseKeys; // MK_ state at the event (buttons and Shift/Ctrl), before a button change
    int button;     // MouseButton: 0 left, 1 right, 2 middle
    bool down;      // button or key down
    int wheelDelta;
    UINT vk;
    UINT scan;
    bool extended;
    bool altDown;      // Alt was held (context code, bit 29)
    bool previousDown; // the key was down before (bit 30)
    bool hasChar;
    bool deadKey;
    unsigned char ch;
};

void QueueInput(const RawInput& input);
// Turns mouse-move coalescing on or off (off: every move is its own message).
void SetMouseMoveCoalescing(bool on);

// A message from the desktop (a close request): only unfiltered retrievals return it.
void PostDesktopMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Drops everything queued for a window that is being destroyed.
void DropQueuedMessages(Window* w);

// True while mouse input waits in the queue (GetCursorPos then reports the last removed one).
bool MouseInputPending();

// Consecutive polls that found nothing since a message other than WM_TIMER was retrieved; the
// headless back end fails a test that keeps polling without progress.
unsigned long long QueueIdleStreak();

// Takes the next message of any window without waiting, polling or telling anyone (the test
// hooks' "pump until idle"); false when nothing is due now.
bool TakeMessageNow(MSG* msg);

// Serves desktop events and presents pending drawing; called before every scan.
void PumpBackend(long long waitMs);

} // namespace platform
