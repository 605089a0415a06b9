/*
 * Turns a raw input into a message in two steps. CookInput picks the target and fills msg, and for
 * uncaptured mouse input sends hit-test, activation and cursor messages on the way;
 * NoteInputRemoved updates key and pointer state once the message is taken out. Handlers run
 * during cooking can destroy the target, so it is checked again after those sends. One static
 * state links the calls: the last press, for double clicks, and a ring of recent key-downs that
 * CharForKeyMessage searches.
 */
#include "platform/user/input_router.h"

#include "platform/user/focus.h"
#include "platform/user/hit_test.h"
#include "platform/user/input_state.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/top_level.h"
#include "platform/user/window_class.h"
#include "platform/user/window_geometry.h"

#include <array>
#include <cstdlib>

namespace platform {
namespace {

// The last press that could start a double click; armed is false once a double click has used it
// up.
struct ClickState {
    bool armed = false;
    HWND window = nullptr;
    int button = -1;
    bool nonClient = false;
    DWORD time = 0;
    POINT pt{};
};

struct KeyChar {
    MSG msg{};
    bool hasChar = false;
    unsigned char ch = 0;
    bool dead = false;
};

struct RouterState {
    ClickState click;
    // Only the 16 latest key-downs are remembered; a newer one overwrites the oldest.
    std::array<KeyChar, 16> recentChars{};
    size_t nextChar = 0;
};

RouterState& R() {
    static RouterState s;
    return s;
}

constexpr UINT kButtonDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT kButtonVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

UINT ClientMessageOf(const RawInput& in) {
    if (in.kind == RawInput::Kind::MouseMove) return WM_MOUSEMOVE;
    UINT down = kButtonDown[in.button];
    // Each button's up message is its down message plus one: WM_LBUTTONDOWN 0x201, WM_LBUTTONUP
    // 0x202.
    return in.down ? down : down + 1;
}

LPARAM PointParam(POINT p) {
    // Going through SHORT keeps the sign of coordinates left of or above the origin: -5 is packed
    // as 0xFFFB and reads back as -5 from a signed word.
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(p.x)),
                      static_cast<WORD>(static_cast<SHORT>(p.y)));
}

void SendSetCursor(Window* w, int hit, UINT mouseMessage) {
    if (IsAlive(w))
        SendTo(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w->handle),
               MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(hit)), mouseMessage));
}

bool TakesClickActivation(const Window* top) {
    return top->top && top->top->kind != TopLevelKind::Tooltip &&
           top->top->kind != TopLevelKind::Popup && !(top->exStyle & WS_EX_NOACTIVATE);
}

bool IsDoubleClick(const RawInput& in, Window* target, bool nonClient) {
    ClickState& c = R().click;
    int cx = GetSystemMetrics(SM_CXDOUBLECLK);
    int cy = GetSystemMetrics(SM_CYDOUBLECLK);
    // Non-client presses can double in a window of any class; client presses need CS_DBLCLKS.
    bool eligible = nonClient || (target->windowClass->style & CS_DBLCLKS);
    // The unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // The distance allowed is half the metric to each side, so a metric of 4 permits 2 pixels.
    bool dbl = eligible && c.armed && c.window == target->handle && c.button == in.button &&
               c.nonClient == nonClient && in.time - c.time <= GetDoubleClickTime() &&
               std::abs(in.pt.x - c.pt.x) <= cx / 2 && std::abs(in.pt.y - c.pt.y) <= cy / 2;
    if (dbl) {
        c.armed = false; // a third press is a plain press again
    } else {
        // Any other press, even one too late or in another window, becomes the new first press.
        c = {true, target->handle, in.button, nonClient, in.time, in.pt};
    }
    return dbl;
}

bool CookMouse(const RawInput& in, MSG* msg) {
    msg->time = in.time;
    msg->pt = in.pt;
    if (in.kind == RawInput::Kind::MouseWheel) {
        // The wheel follows the focus, then the active window, not the pointer or the capture. Its
        // point stays in screen coordinates.
        Window* target = FocusWindow();
        if (target == nullptr) target = ActiveWindow();
        if (target == nullptr) return false;
        msg->hwnd = target->handle;
        msg->message = WM_MOUSEWHEEL;
        msg->wParam =
            MAKEWPARAM(in.mouseKeys, static_cast<WORD>(static_cast<SHORT>(in.wheelDelta)));
        msg->lParam = PointParam(in.pt);
        return true;
    }
    UINT clientMessage = ClientMessageOf(in);
    Window* target = CaptureWindow();
    int hit = HTCLIENT;
    // With a capture, hit testing, activation and WM_SETCURSOR are all skipped and hit stays
    // HTCLIENT, so the window gets client messages even for points outside it, with coordinates
    // that may be negative.
    bool captured = target != nullptr;
    if (!captured) {
        PointHit h = HitTestScreen(in.pt);
        if (h.topLevel == nullptr) return false;
        if (h.target == nullptr) {
            SendSetCursor(h.cursorWindow, HTCLIENT, clientMessage);
            return false;
        }
        target = h.target;
        if (!IsEnabledChain(target)) {
            // Inside a window disabled by a modal loop: DefWindowProcA beeps on a press and
            // brings the enabled popup forward.
            SendSetCursor(target, HTERROR, clientMessage);
            return false;
        }
        // The cast to SHORT restores negative codes such as HTTRANSPARENT (-1) and HTERROR (-2),
        // whichever way the window procedure widened them.
        hit = static_cast<int>(
            static_cast<SHORT>(SendTo(target, WM_NCHITTEST, 0, PointParam(in.pt))));
        if (!IsAlive(target) || hit == HTTRANSPARENT) return false;
        if (hit == HTERROR) {
            SendSetCursor(target, HTERROR, clientMessage);
            return false;
        }
        bool eat = false;
        Window* top = TopLevelOf(target);
        if (in.kind == RawInput::Kind::MouseButton && in.down && top != ActiveWindow() &&
            TakesClickActivation(top)) {
            LRESULT ma = SendTo(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                                MAKELPARAM(static_cast<WORD>(hit), clientMessage));
            if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT)
                ActivateTopLevel(top, ActivationSource::Click);
            // An eaten press still sets the cursor below but yields no button message.
            eat = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
            if (!IsAlive(target)) return false;
        }
        SendSetCursor(target, hit, clientMessage);
        if (eat || !IsAlive(target)) return false;
    }
    bool nonClient = hit != HTCLIENT;
    UINT message = clientMessage;
    if (in.kind == RawInput::Kind::MouseButton && in.down && IsDoubleClick(in, target, nonClient))
        message += 2; // WM_xBUTTONDOWN + 2 is WM_xBUTTONDBLCLK
    msg->hwnd = target->handle;
    if (nonClient) {
        // Client and non-client mouse messages run in the same order, so one offset maps them:
        // WM_LBUTTONDOWN 0x201 - 0x200 + 0xA0 gives WM_NCLBUTTONDOWN 0xA1. This holds for the
        // double click codes too.
        msg->message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        msg->wParam = static_cast<WPARAM>(hit);
        msg->lParam = PointParam(in.pt);
    } else {
        POINT o = ClientOriginOnScreen(target);
        msg->message = message;
        msg->wParam = in.mouseKeys;
        msg->lParam = PointParam({in.pt.x - o.x, in.pt.y - o.y});
    }
    return true;
}

bool CookKey(const RawInput& in, MSG* msg) {
    bool ctrl = (in.mouseKeys & MK_CONTROL) != 0;
    // Ctrl rules out a system key, so Ctrl+Alt combinations arrive as WM_KEYDOWN; F10 is a system
    // key even without Alt.
    bool system = !ctrl && (in.altDown || in.vk == VK_MENU || in.vk == VK_F10);
    Window* target = FocusWindow();
    if (target == nullptr) {
        target = ActiveWindow();
        system = true;
    }
    if (target == nullptr) return false;
    // The low word is a repeat count of 1, with the scan code in bits 16 to 23. For scan 0x1E a
    // first press gives 0x001E0001 and its release 0xC01E0001, since a release sets both bit 30
    // and bit 31.
    LPARAM lp = 1 | (static_cast<LPARAM>(in.scan & 0xFF) << 16);
    if (in.extended) lp |= 1 << 24;
    if (in.altDown) lp |= 1 << 29;
    if (in.previousDown || !in.down) lp |= 1 << 30;
    if (!in.down) lp |= static_cast<LPARAM>(1u << 31);
    msg->hwnd = target->handle;
    msg->message =
        in.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    msg->wParam = in.vk;
    msg->lParam = static_cast<LPARAM>(static_cast<DWORD>(lp));
    msg->time = in.time;
    msg->pt = in.pt;
    return true;
}

} // namespace

bool CookInput(const RawInput& in, MSG* msg) {
    *msg = MSG{};
    if (in.kind == RawInput::Kind::Key) return CookKey(in, msg);
    return CookMouse(in, msg);
}

void NoteInputRemoved(const RawInput& in, const MSG& msg) {
    switch (in.kind) {
    case RawInput::Kind::Key:
        NoteKeyRetrieved(in.vk, in.scan, in.extended, in.down);
        if (in.down) {
            RouterState& r = R();
            r.recentChars[r.nextChar] = {msg, in.hasChar, in.ch, in.deadKey};
            r.nextChar = (r.nextChar + 1) % r.recentChars.size();
        }
        break;
    case RawInput::Kind::MouseButton:
        // Buttons have virtual keys as well, so GetKeyState reports them as of the last retrieved
        // message.
        NoteKeyRetrieved(kButtonVk[in.button], 0, false, in.down);
        NoteMouseRetrieved(in.pt);
        break;
    case RawInput::Kind::MouseMove:
    case RawInput::Kind::MouseWheel:
        NoteMouseRetrieved(in.pt);
        break;
    }
}

KeyCharLookup CharForKeyMessage(const MSG& msg, unsigned char* ch, bool* dead) {
    // Newest first: two presses of one key at the same clock time look alike (Shift+A, then A).
    RouterState& r = R();
    for (size_t back = 1; back <= r.recentChars.size(); ++back) {
        // nextChar is the slot to be written next, so back = 1 is the newest entry. Adding the
        // size first keeps the unsigned index from going below zero: nextChar 0 and back 1 give
        // slot 15.
        const KeyChar& k =
            r.recentChars[(r.nextChar + r.recentChars.size() - back) % r.recentChars.size()];
        // The whole message must match, time included; the test against 0 passes over slots not
        // yet filled.
        if (k.msg.message == msg.message && k.msg.hwnd == msg.hwnd && k.msg.wParam == msg.wParam &&
            k.msg.lParam == msg.lParam && k.msg.time == msg.time && k.msg.message != 0) {
            // The key is known but makes no character; ch and dead are left untouched, as they are
            // for Unknown.
            if (!k.hasChar) return KeyCharLookup::NoChar;
            *ch = k.ch;
            *dead = k.dead;
            return KeyCharLookup::Char;
        }
    }
    return KeyCharLookup::Unknown;
}

} // namespace platform
