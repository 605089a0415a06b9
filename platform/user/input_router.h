// Turns raw input into the message a window gets, at the moment the queue scan reaches it. Mouse
// input goes to the capture, else to the window under the pointer after WM_NCHITTEST, click
// activation (WM_MOUSEACTIVATE) and WM_SETCURSOR; a second press within the double-click time
// and distance becomes a double click for CS_DBLCLKS classes. Keys go to the focus window, or as
// system keys to the active window when nothing has the focus.
#pragma once

#include "platform/user/message_queue.h"

namespace platform {

// Fills msg; false when the input reaches no window and is dropped.
bool CookInput(const RawInput& in, MSG* msg);
// Side effects of a removed input message: key state, the reported pointer, remembered chars.
void NoteInputRemoved(const RawInput& in, const MSG& msg);

// The character a retrieved key-down produces, for TranslateMessage: Unknown when the message
// was not taken from the queue (the program made it up).
enum class KeyCharLookup { Char, NoChar, Unknown };
KeyCharLookup CharForKeyMessage(const MSG& msg, unsigned char* ch, bool* dead);

} // namespace platform
