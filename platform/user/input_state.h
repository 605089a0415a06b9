// Keyboard and pointer state: the key state that follows retrieved key messages (GetKeyState)
// and the device state that follows input as it arrives (GetAsyncKeyState), the pointer, the
// cursor clip rectangle and the mouse capture.
#pragma once

#include "platform/user/window.h"

namespace platform {

// Device state, as input arrives: mouse buttons by their VK_ codes, and keys.
void SetAsyncKeyDown(UINT vk, bool down);
void NoteKeyInput(UINT vk, UINT scan, bool extended, bool down);
bool AsyncKeyDown(UINT vk);
// Key state as the program has retrieved it.
void NoteKeyRetrieved(UINT vk, UINT scan, bool extended, bool down);
// MK_ flags of the device state (buttons, Shift, Ctrl).
WORD AsyncMouseKeys();

POINT DevicePointer();
// Moves the device pointer, clamped to the cursor clip; returns where it went.
POINT MoveDevicePointer(POINT screen);
void NoteMouseRetrieved(POINT screen);
POINT ClampToCursorClip(POINT screen);

// A modal loop (dialog, message box, menu, move/size) lets go of the cursor clip while it runs:
// the user needs the whole desktop for it. When the loop ends the clip comes back, unless the
// program set or released a clip meanwhile (its own choice then stands). Calls nest.
void SuspendCursorClip();
void ResumeCursorClip();

Window* CaptureWindow();
// Called when a window goes away: releases the capture it holds.
void ReleaseCaptureOf(Window* w);

} // namespace platform
