/*
 * Turns scripted mouse and keyboard steps into calls on the input sink. Key events are built by
 * one helper that reads the key state at that moment, so order matters: a modifier must go down
 * before the key it is meant to affect. Text goes in as key strokes where the layout has the
 * character, and as packet input where it has not.
 */
#include "platform/testing/input_injection.h"

#include "platform/user/input_state.h"
#include "platform/user/keyboard_layout.h"
#include "platform/user/message_queue.h"

namespace platform::testing {
namespace {

constexpr UINT kVkPacket = 0xE7;

// The range takes in the left and right forms of Shift, Ctrl and Alt. These keys get no character
// lookup.
bool IsModifier(UINT vk) {
    return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_CAPITAL ||
           (vk >= VK_LSHIFT && vk <= VK_RMENU);
}

KeyInput MakeKey(UINT vk, UINT scan, bool extended, bool down) {
    KeyInput k{};
    k.vk = vk;
    k.scan = scan;
    k.extended = extended;
    // A scan code of 0 means "not given"; the lookup then also gets the extended flag to set. With
    // a scan code given, the caller's flag stands.
    if (scan == 0) k.scan = ScanCodeForKey(vk, &k.extended);
    k.down = down;
    // Read before this event is delivered, so a press counts as a repeat only if the key was
    // already down.
    k.autoRepeat = down && AsyncKeyDown(vk);
    if (down && !IsModifier(vk)) {
        // The low bit of the key state is the toggle, that is, whether Caps Lock is on rather than
        // held.
        bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
        k.hasChar = CharForKey(vk, AsyncKeyDown(VK_SHIFT), AsyncKeyDown(VK_CONTROL),
                               AsyncKeyDown(VK_MENU), caps, &k.ch);
    }
    return k;
}

} // namespace

void MoveMouse(int x, int y) {
    InputPointerMove({x, y});
}

void PressButton(int x, int y, MouseButton button) {
    InputPointerButton(button, true, {x, y});
}

void ReleaseButton(int x, int y, MouseButton button) {
    InputPointerButton(button, false, {x, y});
}

void Click(int x, int y, MouseButton button) {
    MoveMouse(x, y);
    PressButton(x, y, button);
    ReleaseButton(x, y, button);
}

void Wheel(int x, int y, int delta) {
    InputWheel(delta, {x, y});
}

void CoalesceMouseMoves(bool on) {
    SetMouseMoveCoalescing(on);
}

void KeyDown(UINT vk, UINT scan, bool extended) {
    InputKey(MakeKey(vk, scan, extended, true));
}

void KeyUp(UINT vk, UINT scan, bool extended) {
    InputKey(MakeKey(vk, scan, extended, false));
}

void PressKey(UINT vk, bool shift, bool ctrl, bool alt) {
    if (shift) KeyDown(VK_SHIFT);
    if (ctrl) KeyDown(VK_CONTROL);
    if (alt) KeyDown(VK_MENU);
    KeyDown(vk);
    KeyUp(vk);
    if (alt) KeyUp(VK_MENU);
    if (ctrl) KeyUp(VK_CONTROL);
    if (shift) KeyUp(VK_SHIFT);
}

void TypeText(std::string_view text) {
    for (char c : text) {
        unsigned char ch = static_cast<unsigned char>(c);
        UINT vk = 0;
        bool shift = false;
        if (KeyForChar(ch, &vk, &shift)) {
            // A Shift the test already holds is left alone, so typing does not release it.
            bool held = AsyncKeyDown(VK_SHIFT);
            if (shift && !held) KeyDown(VK_SHIFT);
            KeyDown(vk);
            KeyUp(vk);
            if (shift && !held) KeyUp(VK_SHIFT);
            continue;
        }
        KeyInput k{};
        k.vk = kVkPacket;
        k.down = true;
        k.hasChar = true;
        k.ch = ch;
        InputKey(k);
        // The same record serves as the release, which carries no character; otherwise the text
        // would be typed twice.
        k.down = false;
        k.hasChar = false;
        InputKey(k);
    }
}

} // namespace platform::testing
