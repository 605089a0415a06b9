/*
 * Two small tables drive both directions of the US layout: KeyForChar goes from a character to a
 * key and Shift, CharForKey from a key and its modifiers to a character, and ScanCodeForKey gives
 * the key's hardware code. The lookups keep no state and report failure by returning false or 0.
 * TranslateMessage turns a retrieved key-down into a posted character message: it asks
 * CharForKeyMessage first and uses CharForKey with the current key state only when that answers
 * Unknown.
 */
#include "platform/user/keyboard_layout.h"

#include "platform/user/input_router.h"

#include <cstring>

namespace platform {
namespace {

struct KeyScan {
    UINT vk;
    UINT scan;
    bool extended;
};

// A virtual key occurs once here, but a scan code can repeat, so the extended flag is part of the
// key's identity: 53 is the slash key when plain and the keypad divide when extended. Some pairs
// stay equal even so, such as VK_CONTROL and VK_LCONTROL, so the table can't be turned round into
// a unique scan-to-key lookup.
constexpr KeyScan kScanCodes[] = {
    {VK_ESCAPE, 1, false},
    {'1', 2, false},
    {'2', 3, false},
    {'3', 4, false},
    {'4', 5, false},
    {'5', 6, false},
    {'6', 7, false},
    {'7', 8, false},
    {'8', 9, false},
    {'9', 10, false},
    {'0', 11, false},
    {VK_OEM_MINUS, 12, false},
    {VK_OEM_PLUS, 13, false},
    {VK_BACK, 14, false},
    {VK_TAB, 15, false},
    {'Q', 16, false},
    {'W', 17, false},
    {'E', 18, false},
    {'R', 19, false},
    {'T', 20, false},
    {'Y', 21, false},
    {'U', 22, false},
    {'I', 23, false},
    {'O', 24, false},
    {'P', 25, false},
    {VK_OEM_4, 26, false},
    {VK_OEM_6, 27, false},
    {VK_RETURN, 28, false},
    {VK_CONTROL, 29, false},
    {VK_LCONTROL, 29, false},
    {VK_RCONTROL, 29, true},
    {'A', 30, false},
    {'S', 31, false},
    {'D', 32, false},
    {'F', 33, false},
    {'G', 34, false},
    {'H', 35, false},
    {'J', 36, false},
    {'K', 37, false},
    {'L', 38, false},
    {VK_OEM_1, 39, false},
    {VK_OEM_7, 40, false},
    {VK_OEM_3, 41, false},
    {VK_SHIFT, 42, false},
    {VK_LSHIFT, 42, false},
    {VK_OEM_5, 43, false},
    {'Z', 44, false},
    {'X', 45, false},
    {'C', 46, false},
    {'V', 47, false},
    {'B', 48, false},
    {'N', 49, false},
    {'M', 50, false},
    {VK_OEM_COMMA, 51, false},
    {VK_OEM_PERIOD, 52, false},
    {VK_OEM_2, 53, false},
    {VK_DIVIDE, 53, true},
    {VK_RSHIFT, 54, false},
    {VK_MULTIPLY, 55, false},
    {VK_MENU, 56, false},
    {VK_LMENU, 56, false},
    {VK_RMENU, 56, true},
    {VK_SPACE, 57, false},
    {VK_CAPITAL, 58, false},
    {VK_F1, 59, false},
    {VK_F2, 60, false},
    {VK_F3, 61, false},
    {VK_F4, 62, false},
    {VK_F5, 63, false},
    {VK_F6, 64, false},
    {VK_F7, 65, false},
    {VK_F8, 66, false},
    {VK_F9, 67, false},
    {VK_F10, 68, false},
    {VK_NUMLOCK, 69, false},
    {VK_SCROLL, 70, false},
    {VK_NUMPAD7, 71, false},
    {VK_HOME, 71, true},
    {VK_NUMPAD8, 72, false},
    {VK_UP, 72, true},
    {VK_NUMPAD9, 73, false},
    {VK_PRIOR, 73, true},
    {VK_SUBTRACT, 74, false},
    {VK_NUMPAD4, 75, false},
    {VK_LEFT, 75, true},
    {VK_NUMPAD5, 76, false},
    {VK_CLEAR, 76, false},
    {VK_NUMPAD6, 77, false},
    {VK_RIGHT, 77, true},
    {VK_ADD, 78, false},
    {VK_NUMPAD1, 79, false},
    {VK_END, 79, true},
    {VK_NUMPAD2, 80, false},
    {VK_DOWN, 80, true},
    {VK_NUMPAD3, 81, false},
    {VK_NEXT, 81, true},
    {VK_NUMPAD0, 82, false},
    {VK_INSERT, 82, true},
    {VK_DECIMAL, 83, false},
    {VK_DELETE, 83, true},
    {VK_OEM_102, 86, false},
    {VK_F11, 87, false},
    {VK_F12, 88, false},
    {VK_LWIN, 91, true},
    {VK_RWIN, 92, true},
    {VK_APPS, 93, true},
};

// Punctuation keys: the character unshifted and shifted.
struct PunctKey {
    UINT vk;
    char plain;
    char shifted;
};

// Read in both directions, by KeyForChar and CharForKey. Letters and digits are worked out by
// arithmetic instead and have no entry.
constexpr PunctKey kPunctuation[] = {
    {VK_OEM_MINUS, '-', '_'},  {VK_OEM_PLUS, '=', '+'}, {VK_OEM_4, '[', '{'},
    {VK_OEM_6, ']', '}'},      {VK_OEM_1, ';', ':'},    {VK_OEM_7, '\'', '"'},
    {VK_OEM_3, '`', '~'},      {VK_OEM_5, '\\', '|'},   {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_102, '\\', '|'},
};

// Indexed by the digit on the key: position 0 holds ')' for Shift+0 and position 2 holds '@' for
// Shift+2. Reordering it breaks both lookups.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

} // namespace

// A linear search. The extended pointer may be null; when it isn't, it is written on failure too,
// so the caller never reads a stale flag.
UINT ScanCodeForKey(UINT vk, bool* extended) {
    for (const KeyScan& k : kScanCodes) {
        if (k.vk == vk) {
            if (extended) *extended = k.extended;
            return k.scan;
        }
    }
    if (extended) *extended = false;
    return 0;
}

// Shift is cleared up front and set only on the branches that need it. When the result is false,
// vk is left unwritten, so callers must test the result before using it.
bool KeyForChar(unsigned char ch, UINT* vk, bool* shift) {
    *shift = false;
    // Virtual keys for letters equal the upper-case ASCII codes, so 'c' gives 'C' without Shift
    // and 'C' gives the same key with it. Caps Lock is taken to be off.
    if (ch >= 'a' && ch <= 'z') {
        *vk = ch - 'a' + 'A';
        return true;
    }
    if (ch >= 'A' && ch <= 'Z') {
        *vk = ch;
        *shift = true;
        return true;
    }
    if (ch >= '0' && ch <= '9') {
        *vk = ch;
        return true;
    }
    // The position in the string is the digit: '%' is found at 5 and gives key '5' with Shift. The
    // test on ch is needed because strchr also matches the terminating zero, which would otherwise
    // yield position 10.
    if (const char* p = std::strchr(kShiftedDigits, ch); p && ch) {
        *vk = static_cast<UINT>('0' + (p - kShiftedDigits));
        *shift = true;
        return true;
    }
    switch (ch) {
    case ' ':
        *vk = VK_SPACE;
        return true;
    case '\r':
    case '\n':
        *vk = VK_RETURN;
        return true;
    case '\t':
        *vk = VK_TAB;
        return true;
    case '\b':
        *vk = VK_BACK;
        return true;
    case 27:
        *vk = VK_ESCAPE;
        return true;
    default:
        break;
    }
    for (const PunctKey& k : kPunctuation) {
        // This key carries the same two characters as VK_OEM_5. Skipping it ties backslash and bar
        // to VK_OEM_5 whatever the table order, while CharForKey can still translate the key
        // itself.
        if (k.vk == VK_OEM_102) continue;
        if (k.plain == static_cast<char>(ch)) {
            *vk = k.vk;
            return true;
        }
        if (k.shifted == static_cast<char>(ch)) {
            *vk = k.vk;
            *shift = true;
            return true;
        }
    }
    return false;
}

// Callers must go by the result, not by ch: the keypad operators store their character even when
// Ctrl makes them return false. Alt alone changes nothing here; TranslateMessage expresses it
// through the message it posts.
bool CharForKey(UINT vk, bool shift, bool ctrl, bool alt, bool capsLock, unsigned char* ch) {
    if (ctrl && alt) return false; // no AltGr characters on the US layout
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives control codes 1 to 26, whatever Shift and Caps Lock say: Ctrl+C
        // is 'C' - 'A' + 1 = 3.
        if (ctrl) {
            *ch = static_cast<unsigned char>(vk - 'A' + 1);
            return true;
        }
        // Shift and Caps Lock cancel each other, so a letter is upper case when exactly one of
        // them is on.
        bool upper = shift != capsLock;
        *ch = static_cast<unsigned char>(upper ? vk : vk - 'A' + 'a');
        return true;
    }
    switch (vk) {
    case VK_RETURN:
        *ch = ctrl ? 10 : 13;
        return true;
    case VK_BACK:
        *ch = ctrl ? 127 : 8;
        return true;
    case VK_TAB:
        if (ctrl) return false;
        *ch = 9;
        return true;
    case VK_ESCAPE:
        *ch = 27;
        return true;
    case VK_SPACE:
        *ch = ' ';
        return true;
    case VK_MULTIPLY:
        *ch = '*';
        return !ctrl;
    case VK_ADD:
        *ch = '+';
        return !ctrl;
    case VK_SUBTRACT:
        *ch = '-';
        return !ctrl;
    case VK_DECIMAL:
        *ch = '.';
        return !ctrl;
    case VK_DIVIDE:
        *ch = '/';
        return !ctrl;
    default:
        break;
    }
    // The keys above handle Ctrl themselves. From here on it suppresses the character, so Ctrl+5
    // or Ctrl+comma produces none.
    if (ctrl) return false;
    if (vk >= '0' && vk <= '9') {
        *ch = static_cast<unsigned char>(shift ? kShiftedDigits[vk - '0'] : vk);
        return true;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        *ch = static_cast<unsigned char>('0' + (vk - VK_NUMPAD0));
        return true;
    }
    for (const PunctKey& k : kPunctuation) {
        if (k.vk == vk) {
            *ch = static_cast<unsigned char>(shift ? k.shifted : k.plain);
            return true;
        }
    }
    return false;
}

} // namespace platform

using namespace platform;

// The result says whether this was a key message, not whether a character was posted: key releases
// and keys without a character return TRUE as well.
BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr) return FALSE;
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return (m == WM_KEYUP || m == WM_SYSKEYUP);
    unsigned char ch = 0;
    bool dead = false;
    KeyCharLookup found = CharForKeyMessage(*msg, &ch, &dead);
    if (found == KeyCharLookup::NoChar) return TRUE;
    if (found == KeyCharLookup::Unknown) {
        // The sign bit of GetKeyState means held down and the low bit means toggled on, hence the
        // different test for Caps Lock. This is the state as of the retrieved messages, so it
        // matches the moment of this key press even if the user has let go since.
        bool shift = GetKeyState(VK_SHIFT) < 0;
        bool ctrl = GetKeyState(VK_CONTROL) < 0;
        bool alt = GetKeyState(VK_MENU) < 0;
        bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
        if (!CharForKey(static_cast<UINT>(msg->wParam), shift, ctrl, alt, caps, &ch)) return TRUE;
    }
    UINT charMessage = (m == WM_SYSKEYDOWN) ? (dead ? WM_SYSDEADCHAR : WM_SYSCHAR)
                                            : (dead ? WM_DEADCHAR : WM_CHAR);
    // The character is posted, not sent, so the program meets it at a later retrieval. It keeps
    // the key message's lParam, and with it the repeat count and scan code.
    PostMessageA(msg->hwnd, charMessage, ch, msg->lParam);
    return TRUE;
}
