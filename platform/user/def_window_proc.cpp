// DefWindowProcA: the default behaviour of every window for the messages the program leaves to
// the system.
#include "platform/user/def_window_proc.h"

#include "platform/user/focus.h"
#include "platform/user/input_state.h"
#include "platform/user/menu_tracking.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/move_size_loop.h"
#include "platform/user/top_level.h"
#include "platform/user/window_class.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_lifecycle.h"
#include "platform/user/window_paint.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The right and bottom edges are outside: a rectangle from 0 to 10 holds 9 but not 10, so two that
// touch do not both claim a point.
bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A tap of Alt alone (or F10) enters the menu bar when the key is released.
struct MenuKeyState {
    // Set by the first press of Alt and cleared by the press of another key, so Alt+F4 or Alt with
    // a letter does not count as a tap.
    bool altTapped = false;
    bool f10Pressed = false;
};

// One state for all windows, because the press and the release may reach different windows when
// the focus moves between them.
MenuKeyState& MenuKeys() {
    static MenuKeyState s;
    return s;
}

// The parent chain is asked first, from the top down, and a nonzero answer from an ancestor ends
// the matter. The message may destroy the window, hence the check before it is used again.
LRESULT DefaultSetCursor(Window* w, WPARAM wParam, LPARAM lParam) {
    if (w->parent && SendTo(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    if (!IsAlive(w)) return TRUE;
    // The cast keeps the sign: HTERROR is -2 and arrives as 0xFFFE in the low word.
    int hit = static_cast<SHORT>(LOWORD(lParam));
    UINT mouse = HIWORD(lParam);
    if (hit == HTERROR) {
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) {
            MessageBeep(0);
            // Bring forward the enabled popup that disabled this window (a modal dialog).
            Window* top = TopLevelOf(w);
            for (Window* t : TopLevelWindows()) {
                bool owned = false;
                // The whole owner chain is walked, so a popup owned by another popup of this
                // window counts too.
                for (Window* o = t->owner; o; o = o->owner)
                    if (o == top) owned = true;
                if (owned && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED)) {
                    ActivateTopLevel(t, ActivationSource::Program);
                    break;
                }
            }
        }
        return FALSE;
    }
    if (hit == HTCLIENT) {
        // While the message climbs, wParam still names the window under the mouse. A parent
        // therefore does not put its own class cursor over a child's client area.
        if (reinterpret_cast<HWND>(wParam) == w->handle && w->windowClass->cursor) {
            SetCursor(w->windowClass->cursor);
            return TRUE;
        }
        return FALSE;
    }
    LPCSTR shape = IDC_ARROW;
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        shape = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        shape = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        shape = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        shape = IDC_SIZENESW;
        break;
    default:
        break;
    }
    SetCursor(LoadCursorA(nullptr, shape));
    // The plain arrow counts as not handled, so a child that asked its parent goes on to choose
    // its own shape.
    return shape != IDC_ARROW;
}

// The first nonzero answer from an ancestor wins; a window without a parent activates.
LRESULT DefaultMouseActivate(Window* w, WPARAM wParam, LPARAM lParam) {
    if (w->parent) {
        LRESULT r = SendTo(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
    }
    return MA_ACTIVATE;
}

void DefaultWindowPosChanging(Window* w, WINDOWPOS* wp) {
    if (wp == nullptr || (wp->flags & SWP_NOSIZE) || !IsTopLevel(w)) return;
    // A popup without a sizing frame may take whatever size it asks for; other top-level windows
    // are held to the tracking limits.
    if (!(w->style & WS_THICKFRAME) && (w->style & WS_POPUP)) return;
    if (w->maximized) return;
    MINMAXINFO mmi = QueryMinMaxInfo(w);
    // The minimum wins over a smaller maximum, and std::clamp needs its bounds in order: with a
    // minimum of 120 and a maximum of 100 the upper bound becomes 120.
    LONG maxX = std::max(mmi.ptMaxTrackSize.x, mmi.ptMinTrackSize.x);
    LONG maxY = std::max(mmi.ptMaxTrackSize.y, mmi.ptMinTrackSize.y);
    wp->cx = std::clamp<LONG>(wp->cx, mmi.ptMinTrackSize.x, maxX);
    wp->cy = std::clamp<LONG>(wp->cy, mmi.ptMinTrackSize.y, maxY);
}

// WM_MOVE and WM_SIZE come from here, so a program that answers WM_WINDOWPOSCHANGED without
// passing it on gets neither from this path. The move goes first, and its handler may destroy the
// window.
void DefaultWindowPosChanged(Window* w, const WINDOWPOS* wp) {
    if (wp == nullptr) return;
    if (!(wp->flags & kSwpNoClientMove))
        SendTo(w, WM_MOVE, 0,
               MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(w->client.left)),
                          static_cast<WORD>(static_cast<SHORT>(w->client.top))));
    if (!IsAlive(w)) return;
    if (!(wp->flags & kSwpNoClientSize)) {
        WPARAM kind =
            w->minimized ? SIZE_MINIMIZED : (w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
        SendTo(w, WM_SIZE, kind,
               MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    }
}

LRESULT DefaultSysCommand(Window* w, WPARAM wParam, LPARAM lParam) {
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The low four bits carry a detail such as the edge being dragged, so they are masked off to
    // find the command: 0xF008 is SC_SIZE with edge 8. The move and size loop gets the unmasked
    // value.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        SendTo(w, WM_CLOSE, 0, 0);
        return 0;
    case SC_MOVE:
    case SC_SIZE:
        RunMoveSizeLoop(w, static_cast<UINT>(wParam), pt);
        return 0;
    case SC_MINIMIZE:
        ShowWindow(w->handle, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(w->handle, SW_SHOWMAXIMIZED);
        return 0;
    case SC_RESTORE:
        ShowWindow(w->handle, SW_RESTORE);
        return 0;
    case SC_MOUSEMENU:
        TrackMenuBarByMouse(w, pt);
        return 0;
    case SC_KEYMENU:
        // The low byte is the character typed with Alt, or 0 when the menu bar is entered by a tap
        // of Alt or F10.
        TrackMenuBarByKey(w, static_cast<unsigned char>(lParam & 0xFF));
        return 0;
    default:
        return 0;
    }
}

// A press on the frame becomes a WM_SYSCOMMAND sent to the window itself instead of direct action,
// which gives the program a chance to intercept it.
LRESULT DefaultNcButtonDown(Window* w, WPARAM hit, LPARAM lParam) {
    switch (hit) {
    case HTCAPTION:
        return SendTo(w, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
    case HTMENU:
        return SendTo(w, WM_SYSCOMMAND, SC_MOUSEMENU | HTMENU, lParam);
    case HTCLOSE:
        return SendTo(w, WM_SYSCOMMAND, SC_CLOSE, lParam);
    default:
        break;
    }
    // The sizing hit codes run in sequence, so the edge number is an offset: HTLEFT (10) gives 1
    // and HTBOTTOMRIGHT (17) gives 8.
    if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
        return SendTo(w, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lParam);
    return 0;
}

// Presses only record what happened; the menu opens on the release. Commands go to the top-level
// window, since the key may have reached a child.
LRESULT DefaultSysKey(Window* w, UINT message, WPARAM vk, LPARAM lParam) {
    MenuKeyState& keys = MenuKeys();
    Window* top = TopLevelOf(w);
    bool down = message == WM_SYSKEYDOWN || message == WM_KEYDOWN;
    if (down) {
        // Bit 30 of lParam says the key was already down. Without this test the repeats of a held
        // Alt would restore a tap that another key had cancelled.
        bool repeat = (lParam & (1 << 30)) != 0;
        if (vk == VK_MENU) {
            if (!repeat) keys.altTapped = true;
        } else {
            keys.altTapped = false;
        }
        keys.f10Pressed = vk == VK_F10;
        // Bit 29 is set while Alt is held.
        if (vk == VK_F4 && (lParam & (1 << 29)) && message == WM_SYSKEYDOWN)
            SendTo(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    // Decided before both flags are cleared, since the release of another key also ends a pending
    // tap.
    bool enter = (vk == VK_MENU && keys.altTapped) || (vk == VK_F10 && keys.f10Pressed);
    keys.altTapped = false;
    keys.f10Pressed = false;
    if (enter && message == WM_SYSKEYUP) SendTo(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
    return 0;
}

// The order of the tests matters: the client area and the menu bar come before the frame, and the
// frame before the caption and scroll bars, which are recognised by what is left over.
int DefaultHitTest(Window* w, POINT p) {
    RECT wr = WindowRectOnScreen(w);
    if (!Contains(wr, p)) return HTNOWHERE;
    RECT cr = ClientRectOnScreen(w);
    if (Contains(cr, p)) return HTCLIENT;
    POINT local{p.x - wr.left, p.y - wr.top};
    if (Contains(MenuBarRect(w), local)) return HTMENU;
    int b = BorderThickness(w->style, w->exStyle, w->isDialog && (w->style & DS_MODALFRAME));
    bool sizable = (w->style & WS_THICKFRAME) != 0;
    int width = wr.right - wr.left;
    int height = wr.bottom - wr.top;
    // With a border of 4 and a width of 200, x from 0 to 3 is the left edge and 196 to 199 the
    // right one.
    bool left = local.x < b, right = local.x >= width - b;
    bool top = local.y < b, bottom = local.y >= height - b;
    if (sizable && (left || right || top || bottom)) {
        // The top and bottom are tested first so that a point on two edges becomes a corner.
        if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        return left ? HTLEFT : HTRIGHT;
    }
    if (left || right || top || bottom) return HTBORDER;
    // WS_CAPTION is two bits, one of them WS_BORDER, so the comparison must be with the full value
    // or a merely bordered window would seem to have a caption.
    if ((w->style & WS_CAPTION) == WS_CAPTION && local.y < b + GetSystemMetrics(SM_CYCAPTION))
        return HTCAPTION;
    // The bars lie just outside the client rectangle. The square where both meet matches neither
    // test and gives HTNOWHERE.
    if ((w->style & WS_VSCROLL) && p.x >= cr.right && p.y >= cr.top && p.y < cr.bottom)
        return HTVSCROLL;
    if ((w->style & WS_HSCROLL) && p.y >= cr.bottom && p.x >= cr.left && p.x < cr.right)
        return HTHSCROLL;
    return HTNOWHERE;
}

LRESULT GetText(Window* w, WPARAM size, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || size == 0) return 0;
    // The size includes the terminator: a size of 5 copies four characters of a longer text and
    // returns 4. The zero test above keeps the subtraction from wrapping round.
    size_t n = std::min(w->text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(out, w->text.data(), n);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT SetText(Window* w, LPARAM text) {
    const char* s = reinterpret_cast<const char*>(text);
    // Null, or a number in place of a pointer, gives an empty text.
    w->text = (s && !IS_INTRESOURCE(s)) ? s : "";
    if (IsTopLevel(w)) TitleInBackend(w);
    return TRUE;
}

} // namespace

LRESULT DefaultWindowMessage(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        if (cs && cs->lpszName) SetText(w, reinterpret_cast<LPARAM>(cs->lpszName));
        // TRUE lets the creation go on; the title is already stored by then.
        return TRUE;
    }
    case WM_NCCALCSIZE:
        // With wParam set, the first rectangle of the structure goes in as the window and comes
        // out as the client area; otherwise lParam is a single rectangle treated the same way.
        if (wParam) {
            auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            params->rgrc[0] = DefaultClientRect(w, params->rgrc[0]);
        } else if (auto* r = reinterpret_cast<RECT*>(lParam)) {
            *r = DefaultClientRect(w, *r);
        }
        return 0;
    case WM_NCHITTEST:
        return DefaultHitTest(w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SETCURSOR:
        return DefaultSetCursor(w, wParam, lParam);
    case WM_MOUSEACTIVATE:
        return DefaultMouseActivate(w, wParam, lParam);
    case WM_ACTIVATE:
        // The high word tells of a minimized window, so only the low word is compared. A minimized
        // window does not take the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !w->minimized) SetFocus(w->handle);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(w->handle);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_GETTEXT:
        return GetText(w, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETTEXT:
        return SetText(w, lParam);
    case WM_WINDOWPOSCHANGING:
        DefaultWindowPosChanging(w, reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    case WM_WINDOWPOSCHANGED:
        DefaultWindowPosChanged(w, reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    case WM_SYSCOMMAND:
        return DefaultSysCommand(w, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        return DefaultNcButtonDown(w, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return DefaultSysKey(w, message, wParam, lParam);
    case WM_SYSCHAR:
        // Alt with a character opens the menu bar with that character; Alt+Space is left out and
        // does nothing here.
        if (wParam != VK_SPACE)
            SendTo(TopLevelOf(w), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // An unhandled wheel turn climbs from parent to parent until a window handles it.
        return w->parent ? SendTo(w->parent, message, wParam, lParam) : 0;
    case WM_CANCELMODE:
        if (CaptureWindow() == w) ReleaseCapture();
        return 0;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        // -1 tells the list box that asked to carry out its own default action for the key.
        return -1;
    default:
        break;
    }
    LRESULT result = 0;
    // Painting messages are tried last; what they do not recognise is answered with 0.
    if (DefaultPaintMessage(w, message, wParam, lParam, &result)) return result;
    return 0;
}

} // namespace platform

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    platform::Window* w = platform::LookupWindow(hwnd);
    if (w == nullptr) return 0;
    return platform::DefaultWindowMessage(w, message, wParam, lParam);
}
