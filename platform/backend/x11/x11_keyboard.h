// The keyboard of an X display as a PC keyboard: the PC set-1 scan code a key sends, its virtual
// key, and the Windows-1252 character it types. X servers number keys as the Linux input layer
// does (evdev code + 8), so the scan code and the key's place follow from the key code; letters
// and digits take their virtual key from the layout, as a Windows layout names them.
#pragma once

#include "platform/win32.h"

namespace platform {

struct PcScanCode {
    UINT scan;     // 0 for keys a PC keyboard has no code for (multimedia keys, unknown ones)
    bool extended; // right Ctrl/Alt, the navigation block, keypad Enter and /, ...
};

// The scan code of a key by its evdev code (X key code - 8).
PcScanCode ScanCodeForEvdevKey(unsigned evdev);

// The virtual key of a key by its evdev code and the key syms of its first two levels in the
// current group (what it types alone and with Shift): letters and digits from the layout,
// others from the key's place. keypadSym is what the key types in the current state (Num Lock
// decides whether a keypad key is a digit or a navigation key). 0 for keys without one.
UINT VirtualKeyForKey(unsigned evdev, unsigned long baseSym, unsigned long shiftSym,
                      unsigned long keypadSym);

// Whether a key sym only selects another level (AltGr on most layouts): such keys send nothing
// themselves, so the characters they select arrive as typed characters and not as Alt chords.
bool IsLevelSelector(unsigned long keySym);

// The Windows-1252 character of a dead key sym (the accent itself, for WM_DEADCHAR); 0 for
// other syms and accents Windows-1252 has no character for.
unsigned char DeadKeyChar(unsigned long keySym);
bool IsDeadKeySym(unsigned long keySym);

// The Unicode character of a key sym (for servers without an input method); 0 for none.
unsigned long KeySymToUnicode(unsigned long keySym);

// The character a key message carries, from what the layout typed (Windows-1252, 0 = none) and
// the key: Win32's rules where they differ from X's (Delete types nothing, Ctrl+Enter is a line
// feed, Ctrl+Backspace 127, Ctrl+Space a space, Ctrl with a key that gives no control character
// types nothing).
bool WindowsCharForKey(UINT vk, unsigned char typed, bool ctrl, unsigned char* ch);

} // namespace platform
