/*
 * Maps X key codes and key syms to PC scan codes, Windows virtual keys and characters, using
 * constant tables and no state, so the functions can be called in any order. A virtual key is
 * sought from the most specific source to the most general: the keypad sym, then the layout's
 * letters and digits, then the key's place on a US keyboard, then the media keys. Characters take
 * a separate path, where a sym becomes Unicode and WindowsCharForKey finally decides whether the
 * key message carries the typed character.
 */
#include "platform/backend/x11/x11_keyboard.h"

#include <X11/keysym.h>

namespace platform {
namespace {

// Virtual keys by evdev code on a US keyboard (the key's place), codes 0-127, ten a row.
// clang-format off
constexpr unsigned char kPlaceVk[128] = {
    0, VK_ESCAPE, '1', '2', '3', '4', '5', '6', '7', '8', // 0-9
    '9', '0', VK_OEM_MINUS, VK_OEM_PLUS, VK_BACK, VK_TAB, 'Q', 'W', 'E', 'R', // 10-19
    'T', 'Y', 'U', 'I', 'O', 'P', VK_OEM_4, VK_OEM_6, VK_RETURN, VK_CONTROL, // 20-29
    'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', VK_OEM_1, // 30-39
    VK_OEM_7, VK_OEM_3, VK_SHIFT, VK_OEM_5, 'Z', 'X', 'C', 'V', 'B', 'N', // 40-49
    'M', VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2, VK_SHIFT, VK_MULTIPLY, VK_MENU, VK_SPACE,
    VK_CAPITAL, VK_F1, // 50-59
    VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_NUMLOCK, // 60-69
    VK_SCROLL, VK_HOME, VK_UP, VK_PRIOR, VK_SUBTRACT, VK_LEFT, VK_CLEAR, VK_RIGHT, VK_ADD,
    VK_END, // 70-79
    VK_DOWN, VK_NEXT, VK_INSERT, VK_DELETE, 0, 0, VK_OEM_102, VK_F11, VK_F12, 0, // 80-89
    0, 0, 0, 0, 0, 0, VK_RETURN, VK_CONTROL, VK_DIVIDE, VK_SNAPSHOT, // 90-99
    VK_MENU, 0, VK_HOME, VK_UP, VK_PRIOR, VK_LEFT, VK_RIGHT, VK_END, VK_DOWN, VK_NEXT, // 100-109
    VK_INSERT, VK_DELETE, 0, 0xAD, 0xAE, 0xAF, 0, 0, 0, VK_PAUSE, // 110-119
    0, 0, 0, 0, 0, VK_LWIN, VK_RWIN, VK_APPS, // 120-127
};
// clang-format on

struct ExtraKey {
    unsigned evdev;
    UINT vk;
};
// Media keys beyond the table: virtual keys without scan codes.
constexpr ExtraKey kMediaKeys[] = {
    {163, 0xB0}, // next track
    {164, 0xB3}, // play/pause
    {165, 0xB1}, // previous track
    {166, 0xB2}, // stop
};

// scan is the byte after the E0 prefix. It may equal that of another key: right Ctrl (97) sends
// 0x1D like left Ctrl (29), and only the extended flag tells them apart.
struct ExtendedKey {
    unsigned evdev;
    UINT scan;
};
// Keys that send an E0-prefixed code.
constexpr ExtendedKey kExtendedKeys[] = {
    {96, 0x1C},  {97, 0x1D},  {98, 0x35},  {99, 0x37},  {100, 0x38}, {102, 0x47},
    {103, 0x48}, {104, 0x49}, {105, 0x4B}, {106, 0x4D}, {107, 0x4F}, {108, 0x50},
    {109, 0x51}, {110, 0x52}, {111, 0x53}, {125, 0x5B}, {126, 0x5C}, {127, 0x5D},
};

// The range 71 to 83 covers the keypad digits and the decimal key; 74 and 78 are minus and plus,
// which Num Lock does not change.
bool IsKeypadDigitKey(unsigned evdev) {
    return evdev >= 71 && evdev <= 83 && evdev != 74 && evdev != 78;
}

// The keys of the typing block, whose virtual keys follow the layout.
bool IsTypingKey(unsigned evdev) {
    // The gaps are keys that keep the virtual key of their place: Backspace and Tab (14, 15),
    // Enter and left Ctrl (28, 29) and left Shift (42).
    return (evdev >= 2 && evdev <= 13) || (evdev >= 16 && evdev <= 27) ||
           (evdev >= 30 && evdev <= 41) || (evdev >= 43 && evdev <= 53) || evdev == 86;
}

// Num Lock shows in the sym: the same key gives VK_NUMPAD7 for XK_KP_7 and VK_HOME for XK_KP_Home.
// 0 sends the caller on to the place table, which has the navigation keys there.
UINT KeypadVk(unsigned long sym) {
    if (sym >= XK_KP_0 && sym <= XK_KP_9) return VK_NUMPAD0 + static_cast<UINT>(sym - XK_KP_0);
    switch (sym) {
    case XK_KP_Decimal:
    // Layouts whose keypad types a comma still report the decimal key.
    case XK_KP_Separator:
        return VK_DECIMAL;
    case XK_KP_Home:
        return VK_HOME;
    case XK_KP_Up:
        return VK_UP;
    case XK_KP_Prior:
        return VK_PRIOR;
    case XK_KP_Left:
        return VK_LEFT;
    case XK_KP_Begin:
        return VK_CLEAR;
    case XK_KP_Right:
        return VK_RIGHT;
    case XK_KP_End:
        return VK_END;
    case XK_KP_Down:
        return VK_DOWN;
    case XK_KP_Next:
        return VK_NEXT;
    case XK_KP_Insert:
        return VK_INSERT;
    case XK_KP_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

UINT LayoutVk(unsigned long base, unsigned long shifted) {
    if (base >= XK_a && base <= XK_z) return 'A' + static_cast<UINT>(base - XK_a);
    if (base >= XK_A && base <= XK_Z) return 'A' + static_cast<UINT>(base - XK_A);
    if (base >= XK_0 && base <= XK_9) return '0' + static_cast<UINT>(base - XK_0);
    // On a French layout the digit row types digits only with Shift: the key with & and 1 becomes
    // '1'. The unshifted syms are tried first.
    if (shifted >= XK_0 && shifted <= XK_9) return '0' + static_cast<UINT>(shifted - XK_0);
    switch (base) {
    case XK_comma:
        return VK_OEM_COMMA;
    case XK_period:
        return VK_OEM_PERIOD;
    case XK_minus:
        return VK_OEM_MINUS;
    case XK_plus:
        return VK_OEM_PLUS;
    default:
        return 0;
    }
}

// code is a Unicode value, not a Windows-1252 byte: the euro sign is 0x20AC here and is converted
// later by the caller.
struct SymChar {
    unsigned long sym;
    unsigned long code;
};
// Key syms outside Latin-1 whose characters Windows-1252 has, and the keys that type controls.
constexpr SymChar kSymChars[] = {
    {XK_BackSpace, 8},     {XK_Tab, 9},           {XK_ISO_Left_Tab, 9}, {XK_Return, 13},
    {XK_KP_Enter, 13},     {XK_Escape, 27},       {XK_Delete, 127},     {XK_KP_Space, ' '},
    {XK_KP_Tab, 9},        {XK_KP_Multiply, '*'}, {XK_KP_Add, '+'},     {XK_KP_Subtract, '-'},
    {XK_KP_Decimal, '.'},  {XK_KP_Divide, '/'},   {XK_KP_Equal, '='},   {XK_KP_Separator, ','},
    {XK_EuroSign, 0x20AC}, {0x13BC, 0x152},       {0x13BD, 0x153},      {0x13BE, 0x178},
    {0x1A9, 0x160},        {0x1B9, 0x161},        {0x1AE, 0x17D},       {0x1BE, 0x17E},
};

// Here ch is already the Windows-1252 byte, unlike the codes in SymChar.
struct DeadChar {
    unsigned long sym;
    unsigned char ch;
};
constexpr DeadChar kDeadChars[] = {
    {XK_dead_grave, '`'},      {XK_dead_acute, 0xB4},     {XK_dead_circumflex, '^'},
    {XK_dead_tilde, '~'},      {XK_dead_diaeresis, 0xA8}, {XK_dead_cedilla, 0xB8},
    {XK_dead_abovering, 0xB0}, {XK_dead_macron, 0xAF},
};

} // namespace

PcScanCode ScanCodeForEvdevKey(unsigned evdev) {
    // Must come before the range below, which would give 69 without the extended flag. Num Lock
    // and Pause share 0x45 and differ only in that flag.
    if (evdev == 69) return {0x45, true}; // Num Lock
    // In this range evdev codes equal set-1 scan codes: A is 30, or 0x1E.
    if (evdev >= 1 && evdev <= 88) return {evdev, false};
    if (evdev == 119) return {0x45, false}; // Pause
    for (const ExtendedKey& k : kExtendedKeys)
        if (k.evdev == evdev) return {k.scan, true};
    return {0, false};
}

// For example, evdev 21 is Y on a US keyboard; a German layout types z there, so the result is
// 'Z'. Its ö key (39) has no entry in LayoutVk and falls back to VK_OEM_1 by place.
UINT VirtualKeyForKey(unsigned evdev, unsigned long baseSym, unsigned long shiftSym,
                      unsigned long keypadSym) {
    if (IsKeypadDigitKey(evdev)) {
        if (UINT vk = KeypadVk(keypadSym)) return vk;
    }
    if (IsTypingKey(evdev)) {
        if (UINT vk = LayoutVk(baseSym, shiftSym)) return vk;
    }
    // Also the bounds check for the table. An entry of 0 is returned as it is and means no virtual
    // key.
    if (evdev < 128) return kPlaceVk[evdev];
    for (const ExtraKey& k : kMediaKeys)
        if (k.evdev == evdev) return k.vk;
    return 0;
}

bool IsLevelSelector(unsigned long keySym) {
    return keySym == XK_ISO_Level3_Shift || keySym == XK_ISO_Level3_Latch ||
           keySym == XK_ISO_Level5_Shift || keySym == XK_Mode_switch;
}

unsigned char DeadKeyChar(unsigned long keySym) {
    for (const DeadChar& d : kDeadChars)
        if (d.sym == keySym) return d.ch;
    return 0;
}

// Wider than kDeadChars on purpose of the result: a dead key whose accent is not listed still
// counts as dead, and is reported without a character.
bool IsDeadKeySym(unsigned long keySym) {
    return keySym >= XK_dead_grave && keySym <= 0xFE8F;
}

unsigned long KeySymToUnicode(unsigned long keySym) {
    // Latin-1 syms equal their code points; the control ranges are left out.
    if ((keySym >= 0x20 && keySym <= 0x7E) || (keySym >= 0xA0 && keySym <= 0xFF)) return keySym;
    // Syms of this form carry the code point in the low 24 bits: 0x010020AC is 0x20AC.
    if ((keySym & 0xFF000000) == 0x01000000) return keySym & 0x00FFFFFF;
    if (keySym >= XK_KP_0 && keySym <= XK_KP_9) return '0' + (keySym - XK_KP_0);
    for (const SymChar& s : kSymChars)
        if (s.sym == keySym) return s.code;
    return 0;
}

// Writes ch only when it returns true. With Ctrl, only typed values from 1 to 31 pass besides the
// three special keys: Ctrl+A carries 1, while Ctrl+1 types '1' (49) and carries nothing.
bool WindowsCharForKey(UINT vk, unsigned char typed, bool ctrl, unsigned char* ch) {
    // Comes first because X types 127 for Delete, and Ctrl must not change the answer.
    if (vk == VK_DELETE) return false;
    if (ctrl) {
        if (vk == VK_RETURN)
            typed = 10;
        else if (vk == VK_BACK)
            typed = 127;
        else if (vk == VK_SPACE)
            typed = ' ';
        else if (typed < 1 || typed > 31)
            return false;
    } else if (typed == 0 || typed == 127) {
        return false;
    }
    *ch = typed;
    return true;
}

} // namespace platform
