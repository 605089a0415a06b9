// The PC keyboard the X11 back end makes of evdev key codes and key syms, without a server.
// GoogleTest comes before the X headers, whose None macro it would trip over.
#include <gtest/gtest.h>

#include "platform/backend/x11/x11_key_input.h"
#include "platform/backend/x11/x11_keyboard.h"

#include <X11/keysym.h>

namespace platform {
namespace {

// Follows a key from the evdev code to the parts of a Win32 key message, with tables of plain
// values. One test covers scan codes and the extended flag, the next the virtual key chosen from
// the evdev code and the layout's key syms, the last the character made of virtual key, typed byte
// and Control. The tests share no state and can run in any order; a failing table row is named by
// its key number.
TEST(X11Keyboard, ScanCodesFollowThePcKeyboard) {
    struct Case {
        unsigned evdev;
        UINT scan;
        bool extended;
    };
    // Navigation keys share the keypad's codes and differ by the flag: 71 and 102 both give 0x47,
    // only 102 extended. Keys 69 and 119 share 0x45 in the same way. The last row's keys have no
    // code and give 0, not extended.
    const Case cases[] = {
        {1, 0x01, false},  {30, 0x1E, false}, {57, 0x39, false}, {88, 0x58, false},
        {71, 0x47, false}, {83, 0x53, false}, {69, 0x45, true},  {119, 0x45, false},
        {96, 0x1C, true},  {97, 0x1D, true},  {98, 0x35, true},  {100, 0x38, true},
        {102, 0x47, true}, {103, 0x48, true}, {104, 0x49, true}, {105, 0x4B, true},
        {106, 0x4D, true}, {107, 0x4F, true}, {108, 0x50, true}, {109, 0x51, true},
        {110, 0x52, true}, {111, 0x53, true}, {125, 0x5B, true}, {127, 0x5D, true},
        {113, 0, false},   {164, 0, false},   {0, 0, false},     {240, 0, false},
    };
    for (const Case& c : cases) {
        PcScanCode s = ScanCodeForEvdevKey(c.evdev);
        EXPECT_EQ(s.scan, c.scan) << c.evdev;
        EXPECT_EQ(s.extended, c.extended) << c.evdev;
    }
}

TEST(X11Keyboard, VirtualKeysComeFromTheLayoutForLettersAndDigits) {
    struct Case {
        unsigned evdev;
        unsigned long base, shift, now;
        UINT vk;
    };
    // A digit may come from the shifted sym: e-acute is no digit, but 2 above it makes the key
    // '2'. On the keypad the current sym decides, so key 71 is VK_NUMPAD7 or VK_HOME.
    const Case cases[] = {
        {30, XK_a, XK_A, XK_a, 'A'},                           // US A
        {16, XK_a, XK_A, XK_a, 'A'},                           // French A, where US has Q
        {21, XK_z, XK_Z, XK_z, 'Z'},                           // German Z, where US has Y
        {3, XK_eacute, XK_2, XK_eacute, '2'},                  // French 2 key
        {2, XK_1, XK_exclam, XK_1, '1'},                       // US 1
        {50, XK_comma, XK_question, XK_comma, VK_OEM_COMMA},   // French M-place key
        {27, XK_plus, XK_asterisk, XK_plus, VK_OEM_PLUS},      // German +
        {12, XK_ssharp, XK_question, XK_ssharp, VK_OEM_MINUS}, // by place
        {71, XK_KP_Home, XK_KP_7, XK_KP_7, VK_NUMPAD7},        // Num Lock on
        {71, XK_KP_Home, XK_KP_7, XK_KP_Home, VK_HOME},        // Num Lock off
        {83, XK_KP_Delete, XK_KP_Decimal, XK_KP_Decimal, VK_DECIMAL},
        {74, XK_KP_Subtract, XK_KP_Subtract, XK_KP_Subtract, VK_SUBTRACT},
        {78, XK_KP_Add, XK_KP_Add, XK_KP_Add, VK_ADD},
        {102, XK_Home, NoSymbol, XK_Home, VK_HOME},
        {42, XK_Shift_L, NoSymbol, XK_Shift_L, VK_SHIFT},
        {97, XK_Control_R, NoSymbol, XK_Control_R, VK_CONTROL},
        {59, XK_F1, NoSymbol, XK_F1, VK_F1},
        {113, XK_VoidSymbol, NoSymbol, XK_VoidSymbol, 0xAD}, // mute: a key without scan code
        {200, NoSymbol, NoSymbol, NoSymbol, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyForKey(c.evdev, c.base, c.shift, c.now), c.vk) << c.evdev;
    // The level 3 shift picks a further character on a key, so it must not be treated as Alt; a
    // plain right Alt is no such selector.
    EXPECT_TRUE(IsLevelSelector(XK_ISO_Level3_Shift));
    EXPECT_FALSE(IsLevelSelector(XK_Alt_R));
}

TEST(X11Keyboard, CharactersFollowWin32Rules) {
    struct Case {
        UINT vk;
        unsigned char typed;
        bool ctrl;
        bool has;
        unsigned char ch;
    };
    // The typed byte does not always decide: Control turns Return into LF and Backspace into 127,
    // Control with space gives a space although nothing was typed, and Delete gives no character
    // despite its 127.
    const Case cases[] = {
        {'A', 'a', false, true, 'a'},
        {'A', 0x01, true, true, 0x01},
        {VK_RETURN, '\r', false, true, '\r'},
        {VK_RETURN, '\r', true, true, '\n'},
        {VK_BACK, '\b', true, true, 127},
        {VK_DELETE, 127, false, false, 0},
        {'2', 0, true, false, 0},
        {VK_SPACE, 0, true, true, ' '},
        {'E', 0xE9, false, true, 0xE9},
        {VK_F1, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        // Reset for each row so that a character left from the row before can't pass; it is
        // compared only where one is expected.
        unsigned char ch = 0;
        EXPECT_EQ(WindowsCharForKey(c.vk, c.typed, c.ctrl, &ch), c.has) << c.vk;
        if (c.has) {
            EXPECT_EQ(ch, c.ch) << c.vk;
        }
    }
    EXPECT_EQ(DeadKeyChar(XK_dead_acute), 0xB4);
    EXPECT_EQ(DeadKeyChar(XK_dead_circumflex), '^');
    EXPECT_TRUE(IsDeadKeySym(XK_dead_grave));
    EXPECT_FALSE(IsDeadKeySym(XK_e));
    EXPECT_EQ(KeySymToUnicode(XK_EuroSign), 0x20ACu);
    EXPECT_EQ(KeySymToUnicode(XK_udiaeresis), 0xFCu);
    // Key syms from 0x1000000 up carry the code point itself: 0x1000153 less 0x1000000 is 0x153.
    EXPECT_EQ(KeySymToUnicode(0x1000153), 0x153u);
    EXPECT_EQ(FirstCharAsCp1252("\xE2\x82\xAC", 3), 0x80); // the euro sign
    // The length counts bytes: two of the three form e-acute, and the x after it is ignored.
    EXPECT_EQ(FirstCharAsCp1252("\xC3\xA9x", 3), 0xE9);
    EXPECT_EQ(FirstCharAsCp1252("\xE4\xB8\xAD", 3), 0); // no Windows-1252 form
    EXPECT_EQ(FirstCharAsCp1252("\xC3", 1), 0);         // cut short
}

} // namespace
} // namespace platform
