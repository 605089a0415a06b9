/*
 * Delivers messages to window procedures and runs the callbacks carried by WM_TIMER. Sends and
 * dispatches look the handle up first and give 0 when it has no record; then the tap hears of the
 * message before the procedure runs, so a nested send is reported after the message that caused
 * it.
 */
#include "platform/user/message_dispatch.h"

#include "platform/user/timers.h"

namespace platform {
namespace {

MessageTap& Tap() {
    static MessageTap tap = nullptr;
    return tap;
}

} // namespace

void SetMessageTap(MessageTap tap) {
    Tap() = tap;
}

void TapMessage(MessageEventKind kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Tap()) Tap()(kind, hwnd, message, wParam, lParam);
}

LRESULT CallWindowProcedure(Window* w, WNDPROC proc, UINT message, WPARAM wParam, LPARAM lParam,
                            MessageEventKind kind) {
    if (w == nullptr || proc == nullptr) return 0;
    TapMessage(kind, w->handle, message, wParam, lParam);
    WindowCallGuard guard(w);
    return proc(w->handle, message, wParam, lParam);
}

LRESULT SendTo(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    // A record can outlast its window while a call into it is still running, so a non-null pointer
    // alone does not show that the window takes messages.
    if (w == nullptr || w->destroyed) return 0;
    return CallWindowProcedure(w, w->proc, message, wParam, lParam, MessageEventKind::Sent);
}

} // namespace platform

using namespace platform;

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendTo(LookupWindow(hwnd), message, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (proc == nullptr) return 0;
    Window* w = LookupWindow(hwnd);
    // Without a record there is nothing to guard, yet the procedure is still called.
    if (w == nullptr) return proc(hwnd, message, wParam, lParam);
    WindowCallGuard guard(w);
    return proc(hwnd, message, wParam, lParam);
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr) return 0;
    // A nonzero lParam is a callback and wParam the timer's id; such a message ends here even when
    // the callback is stale, and does not reach the window procedure.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto timerProc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // Only a procedure that a live timer was set with is called: a posted WM_TIMER must not
        // be able to jump to an address of its sender's choosing.
        if (IsTimerProcCurrent(msg->hwnd, msg->wParam, timerProc)) {
            timerProc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(msg->time));
        }
        return 0;
    }
    Window* w = LookupWindow(msg->hwnd);
    if (w == nullptr) return 0;
    return CallWindowProcedure(w, w->proc, msg->message, msg->wParam, msg->lParam,
                               MessageEventKind::Dispatched);
}
