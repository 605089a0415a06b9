// Input for tests, delivered through the same road as the desktop's (platform/backend/
// input_sink.h): hit tests, WM_SETCURSOR, double clicks, capture, the cursor clip and the key
// state all apply. Points are screen points; each call queues the input, the program takes it
// when it next retrieves messages.
#pragma once

#include "platform/backend/input_sink.h"

#include <string_view>

namespace platform::testing {

void MoveMouse(int x, int y);
void PressButton(int x, int y, MouseButton button = MouseButton::Left);
void ReleaseButton(int x, int y, MouseButton button = MouseButton::Left);
// A move to the point, a press and a release.
void Click(int x, int y, MouseButton button = MouseButton::Left);
void Wheel(int x, int y, int delta);
// Merges a move into a move still waiting at the tail of the queue (as the desktop does); off by
// default, so scripted paths arrive point by point.
void CoalesceMouseMoves(bool on);

// Keys by virtual key; the scan code and the extended flag come from the US layout unless
// given. The character a key types follows the current Shift, Ctrl, Alt and Caps Lock state.
void KeyDown(UINT vk, UINT scan = 0, bool extended = false);
void KeyUp(UINT vk, UINT scan = 0, bool extended = false);
// A press and a release, with the modifiers held around it (VK_SHIFT, VK_CONTROL, VK_MENU).
void PressKey(UINT vk, bool shift = false, bool ctrl = false, bool alt = false);
// Types text (Windows-1252) key by key on the US layout; characters no US key types arrive as
// typed characters of their own (VK_PACKET).
void TypeText(std::string_view text);

} // namespace platform::testing
