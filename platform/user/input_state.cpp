/*
 * Tracks keys, pointer, cursor clip and mouse capture in one static state. Keys are kept twice:
 * NoteKeyInput updates the device table, while NoteKeyRetrieved updates the one GetKeyState reads,
 * so a program sees keys as of the messages it has taken out. Pointer moves pass through the clip
 * before they are stored. Capture changes are stored first and then announced to the window that
 * lost it.
 */
#include "platform/user/input_state.h"

#include "platform/backend/backend.h"
#include "platform/kernel/clock.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/message_queue.h"

#include <array>
#include <vector>

namespace platform {
namespace {

struct InputState {
    std::array<BYTE, 256> keys{};      // retrieved: 0x80 down, 0x01 toggled
    std::array<BYTE, 256> asyncKeys{}; // device: 0x80 down
    POINT pointer{0, 0};
    POINT lastRetrievedPointer{0, 0};
    bool haveRetrievedPointer = false;
    bool clipped = false;
    RECT clip{};
    unsigned clipCalls = 0; // ClipCursor calls so far
    struct Suspended {
        bool clipped;
        RECT clip;
        unsigned clipCalls;
    };
    std::vector<Suspended> suspended; // one per running modal loop
    HWND capture = nullptr;
};

InputState& S() {
    static InputState s;
    return s;
}

// The side-specific key a generic modifier message stands for.
UINT SidedKey(UINT vk, UINT scan, bool extended) {
    switch (vk) {
    case VK_SHIFT:
        return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
        return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return extended ? VK_RMENU : VK_LMENU;
    default:
        return 0;
    }
}

// The generic key is down while either side is: with both Shift keys held, releasing the left one
// leaves VK_SHIFT down. Its toggle bit is kept.
void RefreshGeneric(std::array<BYTE, 256>& keys, UINT generic, UINT left, UINT right) {
    BYTE down = (keys[left] | keys[right]) & 0x80;
    keys[generic] = static_cast<BYTE>((keys[generic] & 0x01) | down);
}

void SetDown(std::array<BYTE, 256>& keys, UINT vk, bool down, bool toggle) {
    vk &= 0xFF;
    // The toggle flips only on the change from up to down, so auto-repeat does not flip it again.
    // From 0x00 a press gives 0x81, a repeat keeps 0x81 and the release leaves 0x01.
    if (down && toggle && !(keys[vk] & 0x80)) keys[vk] ^= 0x01;
    keys[vk] = static_cast<BYTE>(down ? keys[vk] | 0x80 : keys[vk] & ~0x80);
}

void ApplyKey(std::array<BYTE, 256>& keys, UINT vk, UINT scan, bool extended, bool down) {
    UINT sided = SidedKey(vk, scan, extended);
    if (sided) {
        // The sided key must be set first, because the generic entry is worked out from both
        // sides. Modifiers pass toggle as false and so never flip that bit.
        SetDown(keys, sided, down, false);
        if (vk == VK_SHIFT) RefreshGeneric(keys, VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
        if (vk == VK_CONTROL) RefreshGeneric(keys, VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
        if (vk == VK_MENU) RefreshGeneric(keys, VK_MENU, VK_LMENU, VK_RMENU);
        return;
    }
    SetDown(keys, vk, down, true);
}

} // namespace

// Sets just the entry named, without working out left and right sides as NoteKeyInput does.
void SetAsyncKeyDown(UINT vk, bool down) {
    SetDown(S().asyncKeys, vk, down, false);
}

void NoteKeyInput(UINT vk, UINT scan, bool extended, bool down) {
    ApplyKey(S().asyncKeys, vk, scan, extended, down);
}

bool AsyncKeyDown(UINT vk) {
    return (S().asyncKeys[vk & 0xFF] & 0x80) != 0;
}

void NoteKeyRetrieved(UINT vk, UINT scan, bool extended, bool down) {
    ApplyKey(S().keys, vk, scan, extended, down);
}

// Built from the device table, so it can differ from what GetKeyState reports while input is still
// queued.
WORD AsyncMouseKeys() {
    WORD mk = 0;
    if (AsyncKeyDown(VK_LBUTTON)) mk |= MK_LBUTTON;
    if (AsyncKeyDown(VK_RBUTTON)) mk |= MK_RBUTTON;
    if (AsyncKeyDown(VK_MBUTTON)) mk |= MK_MBUTTON;
    if (AsyncKeyDown(VK_SHIFT)) mk |= MK_SHIFT;
    if (AsyncKeyDown(VK_CONTROL)) mk |= MK_CONTROL;
    return mk;
}

POINT DevicePointer() {
    return S().pointer;
}

POINT ClampToCursorClip(POINT p) {
    const InputState& s = S();
    if (!s.clipped) return p;
    if (p.x < s.clip.left) p.x = s.clip.left;
    // The right and bottom edges are exclusive: a clip from 0 to 100 holds x at 99 or less.
    // ClipCursor refuses empty rectangles, so right - 1 is never below left.
    if (p.x >= s.clip.right) p.x = s.clip.right - 1;
    if (p.y < s.clip.top) p.y = s.clip.top;
    if (p.y >= s.clip.bottom) p.y = s.clip.bottom - 1;
    return p;
}

POINT MoveDevicePointer(POINT screen) {
    S().pointer = ClampToCursorClip(screen);
    return S().pointer;
}

namespace {

// Holds the pointer in rect from now on (null: frees it).
void ApplyCursorClip(const RECT* rect) {
    InputState& s = S();
    s.clipped = rect != nullptr;
    if (rect == nullptr) {
        CurrentBackend().ConfinePointer(nullptr);
        return;
    }
    // Stored before the clamp below, which reads it.
    s.clip = *rect;
    CurrentBackend().ConfinePointer(&s.clip);
    POINT p = ClampToCursorClip(s.pointer);
    // A pointer already inside stays put and queues no move; one outside is warped to the nearest
    // point within.
    if (p.x != s.pointer.x || p.y != s.pointer.y) SetCursorPos(p.x, p.y);
}

} // namespace

void SuspendCursorClip() {
    InputState& s = S();
    // Pushed even when nothing is clipped, so that each resume pops the entry of its own suspend.
    s.suspended.push_back({s.clipped, s.clip, s.clipCalls});
    if (s.clipped) ApplyCursorClip(nullptr);
}

void ResumeCursorClip() {
    InputState& s = S();
    if (s.suspended.empty()) return;
    InputState::Suspended saved = s.suspended.back();
    s.suspended.pop_back();
    // The old clip returns only if ClipCursor was not called meanwhile. Saved at count 3 and now
    // at 4, the program's newer choice stands, even if that was to free the pointer.
    // ApplyCursorClip itself does not count.
    if (saved.clipped && saved.clipCalls == s.clipCalls) ApplyCursorClip(&saved.clip);
}

void NoteMouseRetrieved(POINT screen) {
    S().lastRetrievedPointer = screen;
    S().haveRetrievedPointer = true;
}

Window* CaptureWindow() {
    return LookupWindow(S().capture);
}

void ReleaseCaptureOf(Window* w) {
    if (S().capture == w->handle) ReleaseCapture();
}

} // namespace platform

using namespace platform;

SHORT GetKeyState(int virtKey) {
    BYTE k = S().keys[static_cast<unsigned>(virtKey) & 0xFF];
    // Bit 15 makes the SHORT negative while the key is down; bit 0 is the toggle.
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int virtKey) {
    return static_cast<SHORT>(AsyncKeyDown(static_cast<UINT>(virtKey)) ? 0x8000 : 0);
}

BOOL GetCursorPos(LPPOINT point) {
    if (point == nullptr) return FALSE;
    // While mouse input waits in the queue, report the position of the newest mouse message the
    // program has taken out, so a loop that reads the pointer sees each step of a gesture.
    const InputState& s = S();
    *point = (s.haveRetrievedPointer && MouseInputPending()) ? s.lastRetrievedPointer : s.pointer;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    // The position used from here on is the clamped one, which may differ from x and y. A move is
    // queued even if the pointer did not change.
    POINT p = MoveDevicePointer({x, y});
    CurrentBackend().WarpPointer(p);
    RawInput in{};
    in.kind = RawInput::Kind::MouseMove;
    in.pt = p;
    in.time = static_cast<DWORD>(ClockNowMs());
    in.mouseKeys = AsyncMouseKeys();
    QueueInput(in);
    return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
    // An empty or inverted rectangle is refused before the count or the present clip changes.
    if (rect != nullptr && (rect->right <= rect->left || rect->bottom <= rect->top)) return FALSE;
    ++S().clipCalls;
    ApplyCursorClip(rect);
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
    if (rect == nullptr) return FALSE;
    const InputState& s = S();
    if (s.clipped) {
        *rect = s.clip;
    } else {
        ScreenInfo screen = CurrentBackend().Screen();
        *rect = {0, 0, screen.width, screen.height};
    }
    return TRUE;
}

HWND GetCapture() {
    Window* w = CaptureWindow();
    return w ? w->handle : nullptr;
}

HWND SetCapture(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    HWND previous = GetCapture();
    // A handle that names no window gives null here, which ends the current capture.
    HWND next = w ? w->handle : nullptr;
    if (next == previous) return previous;
    // Changed before WM_CAPTURECHANGED is sent, so GetCapture in the handler already returns the
    // new window.
    S().capture = next;
    if (Window* old = LookupWindow(previous))
        SendTo(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(next));
    return previous;
}

BOOL ReleaseCapture() {
    HWND previous = GetCapture();
    // Cleared first, so a handler that calls ReleaseCapture again finds no capture and sends no
    // second message.
    S().capture = nullptr;
    if (Window* old = LookupWindow(previous)) SendTo(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

UINT GetDoubleClickTime() {
    return 500;
}
