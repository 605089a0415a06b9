// Pointer events for the drawing gestures: each gesture runs its own small loop that asks
// WaitPointerEvent for the next movement, button or key of the main window's family, with the
// pointer in canvas pixels, clamped to the clip rectangle and snapped to the ruler guides. The
// loop blocks on the queue while it is empty; paints, the window manager's close and focus
// events and every other window's messages stay queued and are served after the gesture.
#pragma once

#include "platform/win32.h"

// Wait flags.
inline constexpr int kWaitCrosshair = 0x1;    // key mode: the crosshair follows the pointer
inline constexpr int kWaitDrag = 0x10;        // 1 while moving with the button held, 0 at release
inline constexpr int kWaitMoveOrClick = 0x20; // 0 for a movement, 1 for a click
inline constexpr int kWaitNoBlock = 0x40;     // 0 at once on an empty queue
inline constexpr int kWaitPointerModes = 0x70;

// Pointer events.
inline constexpr int kEventLeftButton = 1;
inline constexpr int kEventRightButton = 2;
inline constexpr int kEventMiddleButton = 3;
inline constexpr int kEventEnter = 4;
inline constexpr int kEventEscape = 8;
inline constexpr int kEventBackspace = 0x0E00;
// Modifier bits of key events, and the mark of a printable key and of a Ctrl letter.
inline constexpr int kEventShift = 0x1000;
inline constexpr int kEventCtrl = 0x2000;
inline constexpr int kEventAlt = 0x4000;
inline constexpr int kEventPrintable = 0x8000;
inline constexpr int kEventCtrlLetter = 0xA000;

// The key code of a PC set-1 scan code (0 for none and for codes beyond the table).
int KeyCodeForScan(int scan);

// Waits for the next event (flags above) and returns it; x, y are the pointer in and out
// (canvas pixels), character the typed character of a plain key (0 otherwise). The right
// button and Esc end a pointer-mode wait with 2 and 8.
int WaitPointerEvent(int* x, int* y, char* character, int flags);

// Modifier keys held now: 0x3 Shift, 0x4 Ctrl, 0x8 Alt.
inline constexpr int kModifierShift = 0x3;
inline constexpr int kModifierCtrl = 0x4;
inline constexpr int kModifierAlt = 0x8;
int GetModifierKeys();

// The pointer in canvas pixels.
void GetPointerOnCanvas(int* x, int* y);
