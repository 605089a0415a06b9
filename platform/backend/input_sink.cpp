/*
 * Records input and desktop events for the window manager. Pointer and key entries start from
 * MouseInput, which stamps a RawInput with position, time and mouse key state, and end in
 * QueueInput. Key and button state is updated before the record takes its final snapshot, so the
 * order inside those functions matters. Desktop entries look the handle up first and then post a
 * message or call the window code; an unknown handle does nothing, except in InputFocusChanged,
 * where it means the focus went elsewhere.
 */
#include "platform/backend/input_sink.h"

#include "platform/kernel/clock.h"
#include "platform/user/clipboard.h"
#include "platform/user/focus.h"
#include "platform/user/input_state.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/message_queue.h"
#include "platform/user/top_level.h"
#include "platform/user/window_geometry.h"

namespace platform {
namespace {

// Indexed by MouseButton, so the order must stay left, right, middle.
constexpr UINT kButtonVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

RawInput MouseInput(RawInput::Kind kind, POINT screen) {
    RawInput in{};
    in.kind = kind;
    in.pt = screen;
    in.time = static_cast<DWORD>(ClockNowMs());
    in.mouseKeys = AsyncMouseKeys();
    return in;
}

} // namespace

void InputPointerMove(POINT screen) {
    QueueInput(MouseInput(RawInput::Kind::MouseMove, MoveDevicePointer(screen)));
}

void InputPointerButton(MouseButton button, bool down, POINT screen) {
    POINT p = MoveDevicePointer(screen);
    int index = static_cast<int>(button);
    SetAsyncKeyDown(kButtonVk[index], down);
    // Built after SetAsyncKeyDown, so mouseKeys is sampled with this button's change in it.
    RawInput in = MouseInput(RawInput::Kind::MouseButton, p);
    in.button = index;
    in.down = down;
    QueueInput(in);
}

void InputWheel(int delta, POINT screen) {
    RawInput in = MouseInput(RawInput::Kind::MouseWheel, MoveDevicePointer(screen));
    in.wheelDelta = delta;
    QueueInput(in);
}

void InputKey(const KeyInput& key) {
    RawInput in = MouseInput(RawInput::Kind::Key, DevicePointer());
    // Must be read before NoteKeyInput records the new state; otherwise a first press would look
    // like a repeat.
    in.previousDown = AsyncKeyDown(key.vk) || key.autoRepeat;
    NoteKeyInput(key.vk, key.scan, key.extended, key.down);
    in.mouseKeys = AsyncMouseKeys();
    in.altDown = AsyncKeyDown(VK_MENU);
    in.down = key.down;
    in.vk = key.vk;
    in.scan = key.scan;
    in.extended = key.extended;
    in.hasChar = key.hasChar;
    in.deadKey = key.deadKey;
    in.ch = key.ch;
    QueueInput(in);
}

void InputCloseRequest(HWND hwnd) {
    if (Window* w = LookupWindow(hwnd)) PostDesktopMessage(w->handle, WM_CLOSE, 0, 0);
}

void InputEndSessionRequest() {
    for (Window* t : TopLevelWindows())
        if (t->owner == nullptr && (t->style & WS_VISIBLE))
            PostDesktopMessage(t->handle, WM_QUERYENDSESSION, 0, 0);
}

void InputFocusChanged(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) {
        DeactivateAll();
        return;
    }
    ActivateTopLevel(TopLevelOf(w), ActivationSource::Desktop);
}

void InputContentMoved(HWND hwnd, const RECT& content) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr || !IsTopLevel(w)) return;
    RECT in = DecorationInsets(w);
    // Content 100,100 to 300,200 with insets 4, 23, 4, 4 gives the frame 96,77 to 304,204.
    RECT frame{content.left - in.left, content.top - in.top, content.right + in.right,
               content.bottom + in.bottom};
    DesktopChangeScope scope;
    SetWindowPosFor(w, nullptr, frame.left, frame.top, frame.right - frame.left,
                    frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void InputMinimizedChanged(HWND hwnd, bool minimized) {
    Window* w = LookupWindow(hwnd);
    // A report that matches the known state stops here.
    if (w == nullptr || !IsTopLevel(w) || w->minimized == minimized) return;
    DesktopChangeScope scope;
    ShowWindow(w->handle, minimized ? SW_SHOWMINNOACTIVE : SW_RESTORE);
}

void InputClipboardTakenByOther() {
    ForgetOwnClipboardData();
}

} // namespace platform
