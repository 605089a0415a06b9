/*
 * Keeps the focused and the active window as handles in one static state and looks them up when
 * needed. Requests to focus a window pass the disabled and minimised checks, activate its
 * top-level if another one is active, and end in ChangeFocus. State is written before the messages
 * go out, so a handler that asks sees the new window, and a handler that changes it again is
 * noticed by comparing the handle afterwards.
 */
#include "platform/user/focus.h"

#include "platform/backend/backend.h"
#include "platform/user/input_state.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/top_level.h"
#include "platform/user/z_order.h"

namespace platform {
namespace {

struct FocusState {
    HWND focus = nullptr;
    HWND active = nullptr;
};

FocusState& F() {
    static FocusState s;
    return s;
}

// Windows that never take the activation: floating hints and our own menu popups.
bool CanActivate(const Window* top) {
    return IsAlive(top) && !top->destroying && (top->style & WS_VISIBLE) &&
           !(top->style & WS_DISABLED) && !(top->exStyle & WS_EX_NOACTIVATE);
}

HWND HandleOf(Window* w) {
    return w ? w->handle : nullptr;
}

// Sets the focus without the activation step; returns the previous focus.
HWND ChangeFocus(Window* w) {
    FocusState& s = F();
    Window* old = LookupWindow(s.focus);
    // Focusing the window that already has the focus sends no messages.
    if (old == w && old != nullptr) return old->handle;
    s.focus = HandleOf(w);
    if (old) SendTo(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(HandleOf(w)), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere or destroyed w, and then
    // WM_SETFOCUS must not follow.
    if (w && s.focus == w->handle && IsAlive(w))
        SendTo(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(HandleOf(old)), 0);
    return HandleOf(old);
}

} // namespace

Window* FocusWindow() {
    return LookupWindow(F().focus);
}
Window* ActiveWindow() {
    return LookupWindow(F().active);
}

bool ActivateTopLevel(Window* top, ActivationSource source) {
    // Callers may pass a child; the activation goes to the top-level above it.
    top = TopLevelOf(top);
    if (!CanActivate(top)) return false;
    FocusState& s = F();
    Window* old = LookupWindow(s.active);
    // Already active counts as success, but the window is neither raised nor sent messages.
    if (old == top) return true;
    s.active = top->handle;
    RaiseTopLevel(top);
    // An activation that came from the desktop is not passed back to the backend.
    if (source != ActivationSource::Desktop && top->top && HaveBackend())
        CurrentBackend().ActivateTopLevel(top->handle);
    if (old) {
        SendTo(old, WM_NCACTIVATE, FALSE, 0);
        SendTo(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->minimized ? 1 : 0),
               reinterpret_cast<LPARAM>(top->handle));
    }
    if (s.active != top->handle || !IsAlive(top)) return true; // re-activated from a handler
    SendTo(top, WM_NCACTIVATE, TRUE, 0);
    WORD how = source == ActivationSource::Click ? WA_CLICKACTIVE : WA_ACTIVE;
    SendTo(top, WM_ACTIVATE, MAKEWPARAM(how, top->minimized ? 1 : 0),
           reinterpret_cast<LPARAM>(HandleOf(old)));
    // Focus left behind in another top-level is dropped unless a handler has already moved it. The
    // comparison uses s.active, not top, because a WM_ACTIVATE handler may have activated yet
    // another window.
    Window* focus = FocusWindow();
    if (focus && TopLevelOf(focus) != LookupWindow(s.active)) ChangeFocus(nullptr);
    return true;
}

void DeactivateAll() {
    FocusState& s = F();
    Window* old = LookupWindow(s.active);
    // With nothing active this returns at once, so repeated calls send no second round of
    // messages.
    if (old == nullptr) return;
    s.active = nullptr;
    SendTo(old, WM_NCACTIVATE, FALSE, 0);
    SendTo(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->minimized ? 1 : 0), 0);
    ChangeFocus(nullptr);
}

void MoveFocusOutOf(Window* w) {
    Window* focus = FocusWindow();
    if (focus == nullptr || !IsSelfOrDescendant(focus, w)) return;
    Window* parent = w->parent;
    while (parent && (parent->destroying || !IsShown(parent))) parent = parent->parent;
    // When no shown ancestor is left, parent is null and the focus is cleared.
    ChangeFocus(parent);
}

void MoveActivationFrom(Window* top) {
    FocusState& s = F();
    if (s.active != top->handle) return;
    Window* next = nullptr;
    // The nearest owner that can take the activation is preferred; only without one is the
    // stacking searched, leaving out tooltips and popups.
    for (Window* o = top->owner; o && !next; o = o->owner)
        if (CanActivate(o)) next = o;
    for (Window* t : TopLevelWindows()) {
        if (next) break;
        if (t != top && t->top && t->top->kind != TopLevelKind::Tooltip &&
            t->top->kind != TopLevelKind::Popup && CanActivate(t))
            next = t;
    }
    if (next) {
        // s.active still names top here, so ActivateTopLevel sends top its deactivation messages
        // and drops a focus left inside it.
        ActivateTopLevel(next, ActivationSource::Program);
        return;
    }
    // With no successor, the same deactivation is done by hand and no window ends up active.
    s.active = nullptr;
    SendTo(top, WM_NCACTIVATE, FALSE, 0);
    SendTo(top, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    Window* focus = FocusWindow();
    if (focus && IsSelfOrDescendant(focus, top)) ChangeFocus(nullptr);
}

} // namespace platform

using namespace platform;

HWND GetFocus() {
    return HandleOf(FocusWindow());
}
HWND GetActiveWindow() {
    return HandleOf(ActiveWindow());
}
HWND GetForegroundWindow() {
    return HandleOf(ActiveWindow());
}

HWND SetFocus(HWND hwnd) {
    if (hwnd == nullptr) return ChangeFocus(nullptr);
    Window* w = LookupWindow(hwnd);
    if (w == nullptr || w->destroying) return nullptr;
    // A window inside a disabled or minimised top-level (the owner of a modal dialog) cannot
    // take the focus.
    for (Window* a = w->parent; a; a = a->parent)
        if (a->style & WS_DISABLED) return nullptr;
    Window* top = TopLevelOf(w);
    if (top->minimized) return nullptr;
    if (F().focus == w->handle) return w->handle;
    // Activation runs handlers that may set a focus of their own. ChangeFocus below then moves it
    // on to w, and the handle returned is that interim focus, not the one from before the call.
    if (ActiveWindow() != top && !ActivateTopLevel(top, ActivationSource::Program)) return nullptr;
    if (!IsAlive(w)) return nullptr;
    return ChangeFocus(w);
}

HWND SetActiveWindow(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    // Read before activating, which overwrites the active window.
    HWND previous = GetActiveWindow();
    if (w == nullptr) return nullptr;
    if (!ActivateTopLevel(w, ActivationSource::Program)) return nullptr;
    return previous;
}

BOOL SetForegroundWindow(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    return w && ActivateTopLevel(w, ActivationSource::Program);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return FALSE;
    // The result is the earlier state, not success: TRUE means the window was disabled before.
    // Asking for the state it already has sends nothing.
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
        SendTo(w, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // The bit is set before capture and focus are taken away, so handlers of those messages
        // already find the window disabled. WM_ENABLE comes last.
        w->style |= WS_DISABLED;
        Window* capture = CaptureWindow();
        if (capture && IsSelfOrDescendant(capture, w)) ReleaseCapture();
        MoveFocusOutOf(w);
        SendTo(w, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}
