// The US keyboard: virtual keys, PC set-1 scan codes and the characters keys produce. The
// headless back end types with it, and TranslateMessage falls back on it for key messages the
// program made up itself. A desktop back end reports the characters of the user's own layout.
#pragma once

#include "platform/win32.h"

namespace platform {

// The scan code of a virtual key, and whether it is an extended key; 0 when it has none.
UINT ScanCodeForKey(UINT vk, bool* extended);
// The key (and Shift) that types a character on the US layout; false when no key does.
bool KeyForChar(unsigned char ch, UINT* vk, bool* shift);
// The character a key gives with these modifiers; false for none.
bool CharForKey(UINT vk, bool shift, bool ctrl, bool alt, bool capsLock, unsigned char* ch);

} // namespace platform
