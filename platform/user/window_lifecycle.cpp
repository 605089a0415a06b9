// CreateWindowExA and DestroyWindow with Win32's order of messages.
#include "platform/user/window_lifecycle.h"

#include "platform/backend/backend.h"
#include "platform/user/failure_points.h"
#include "platform/user/focus.h"
#include "platform/user/input_state.h"
#include "platform/user/menus.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/message_queue.h"
#include "platform/user/timers.h"
#include "platform/user/top_level.h"
#include "platform/user/window_class.h"
#include "platform/user/window_geometry.h"
#include "platform/user/z_order.h"

#include <algorithm>

namespace platform {
namespace {

// True while the next window to be created belongs to the dialog manager. DialogCreationScope sets
// and restores it, and CreateWindowExA reads it and clears it.
bool& DialogFlag() {
    static bool creatingDialog = false;
    return creatingDialog;
}

int& CascadeCount() {
    static int n = 0;
    return n;
}

// Where a top-level window without a position or size goes.
void DefaultPlacement(DWORD style, int& x, int& y, int& cx, int& cy) {
    bool overlapped = !(style & WS_POPUP);
    if (x == CW_USEDEFAULT) {
        if (overlapped) {
            // The offset grows by 26 pixels for each defaulted window and starts again after
            // eight: the first goes to 32, the second to 58, the eighth to 214 and the ninth to 32
            // again. CW_USEDEFAULT in x alone decides, and the caller's y is then overwritten.
            int step = 26 * (CascadeCount()++ % 8);
            x = 32 + step;
            y = 32 + step;
        } else {
            x = 0;
            y = 0;
        }
    }
    // Width alone selects the default size, and the height passed with it is dropped. A popup gets
    // zero by zero instead of three quarters of the screen.
    if (cx == CW_USEDEFAULT) {
        if (overlapped) {
            cx = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
            cy = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
        } else {
            cx = 0;
            cy = 0;
        }
    }
}

// Marking each window before its WM_DESTROY makes a DestroyWindow call from inside that handler
// return from DestroyWindowTree without doing anything.
void SendDestroyTopDown(Window* w) {
    w->destroying = true;
    SendTo(w, WM_DESTROY, 0, 0);
    // The list is copied after the handler has run, so children it destroyed are already gone.
    // IsAlive then skips those that a sibling's handler destroys during the loop.
    std::vector<Window*> children = w->children;
    for (Window* c : children)
        if (IsAlive(c)) SendDestroyTopDown(c);
}

// The last steps of a window, children first: WM_NCDESTROY, then everything it held goes.
void FreeBottomUp(Window* w) {
    // Each freed child erases itself from w->children further down, so the loop has to walk a
    // copy.
    std::vector<Window*> children = w->children;
    for (Window* c : children)
        if (IsAlive(c)) FreeBottomUp(c);
    SendTo(w, WM_NCDESTROY, 0, 0);
    KillWindowTimers(w);
    DropQueuedMessages(w);
    ReleaseCaptureOf(w);
    MoveFocusOutOf(w);
    // Only a top-level window owns a menu and a backend window. In a child the menu argument of
    // CreateWindowExA was stored as the id, so there is no menu to destroy.
    if (IsTopLevel(w)) {
        MoveActivationFrom(w);
        if (w->menu) DestroyMenu(w->menu);
        w->menu = nullptr;
        DestroyInBackend(w);
    } else {
        std::erase(w->parent->children, w);
    }
    // Windows that still name this one as owner would otherwise keep a dangling pointer.
    for (Window* t : TopLevelWindows())
        if (t->owner == w) t->owner = nullptr;
    // Balances the increment in CreateWindowExA. The handle goes last because the steps above
    // still work on the window.
    --w->windowClass->windowCount;
    ReleaseWindowHandle(w);
}

} // namespace

// Saving the earlier value lets scopes nest: an inner scope that ends gives the outer one its
// state back, even though CreateWindowExA cleared the flag in between.
DialogCreationScope::DialogCreationScope() : previous_(DialogFlag()) {
    DialogFlag() = true;
}
DialogCreationScope::~DialogCreationScope() {
    DialogFlag() = previous_;
}
bool CreatingDialog() {
    return DialogFlag();
}

// Does nothing for a window that is dead or already being destroyed, so handlers may call it again
// at any point of the teardown.
void DestroyWindowTree(Window* w) {
    if (!IsAlive(w) || w->destroying) return;
    w->destroying = true;
    if (w->style & WS_VISIBLE)
        SetWindowPosFor(w, nullptr, 0, 0, 0, 0,
                        SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (IsTopLevel(w)) {
        // Owned windows are collected first because destroying one changes the top-level list. An
        // entry that dies through another one's handlers is caught by the IsAlive test of the
        // nested call.
        std::vector<Window*> owned;
        for (Window* t : TopLevelWindows())
            if (t->owner == w) owned.push_back(t);
        for (Window* o : owned) DestroyWindowTree(o);
    }
    // Capture and focus leave the whole subtree before the first WM_DESTROY is sent.
    Window* capture = CaptureWindow();
    if (capture && IsSelfOrDescendant(capture, w)) ReleaseCapture();
    MoveFocusOutOf(w);
    SendDestroyTopDown(w);
    FreeBottomUp(w);
}

} // namespace platform

using namespace platform;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    WindowClass* cls = FindClassForCreate(className, instance);
    if (cls == nullptr) return nullptr;
    Window* parentWindow = nullptr;
    if (parent != nullptr) {
        parentWindow = LookupWindow(parent);
        if (parentWindow == nullptr) return nullptr;
    }
    // WS_POPUP wins over WS_CHILD: with both bits set the window is top-level, the parent becomes
    // its owner and the menu argument must be a real menu or null.
    bool child = (style & WS_CHILD) && !(style & WS_POPUP);
    if (child && parentWindow == nullptr) return nullptr;
    if (!child && menu != nullptr && !IsMenu(menu)) return nullptr;
    if (ConsumeFailure(FailurePoint::CreateWindow)) return nullptr;

    Window* w = AllocateWindow();
    if (w == nullptr) return nullptr;
    w->windowClass = cls;
    ++cls->windowCount;
    w->proc = cls->proc;
    // These three bits are held back so that the window stays hidden while its creation messages
    // run. ShowWindow applies them at the end from the untouched style argument.
    w->style = style & ~static_cast<DWORD>(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    w->exStyle = exStyle;
    w->instance = instance;
    w->extra.assign(static_cast<size_t>(cls->windowExtra), 0);
    if (child) {
        w->parent = parentWindow;
        w->id = reinterpret_cast<LONG_PTR>(menu);
        parentWindow->children.push_back(w);
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    } else {
        // An owner is always a top-level window, so a child passed as parent is replaced by its
        // top-level ancestor.
        w->owner = parentWindow ? TopLevelOf(parentWindow) : nullptr;
        w->topmost = (exStyle & WS_EX_TOPMOST) != 0;
        w->menu = menu;
        DefaultPlacement(style, x, y, width, height);
        InsertTopLevel(w);
    }
    w->isDialog = CreatingDialog();
    DialogFlag() = false; // the dialog's own controls are ordinary windows

    if (!child && ((style & WS_THICKFRAME) || !(style & WS_POPUP))) {
        MINMAXINFO mmi = QueryMinMaxInfo(w);
        // std::clamp needs a lower bound no greater than the upper one, and a handler may answer
        // otherwise. With a minimum of 120 and a maximum of 50 the upper bound is raised to 120,
        // and the width becomes 120.
        width = std::clamp(width, static_cast<int>(mmi.ptMinTrackSize.x),
                           std::max(static_cast<int>(mmi.ptMinTrackSize.x),
                                    static_cast<int>(mmi.ptMaxTrackSize.x)));
        height = std::clamp(height, static_cast<int>(mmi.ptMinTrackSize.y),
                            std::max(static_cast<int>(mmi.ptMinTrackSize.y),
                                     static_cast<int>(mmi.ptMaxTrackSize.y)));
    }
    w->rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
    w->client = DefaultClientRect(w, w->rect);
    if (!child) CreateInBackend(w);

    // Handlers see the style as requested, WS_VISIBLE included, but the position and size after
    // defaults and limits.
    CREATESTRUCTA cs{
        param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    // A zero answer refuses the window. Every message from here on may destroy it, so IsAlive
    // comes before each further use of a refused window.
    if (!IsAlive(w) || !SendTo(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (IsAlive(w)) DestroyWindowTree(w);
        return nullptr;
    }
    RECT r = w->rect;
    // With wParam FALSE, lParam points to a single RECT: the window rectangle goes in and the
    // handler leaves the client rectangle in its place.
    SendTo(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    if (!IsAlive(w)) return nullptr;
    w->client = r;
    if (SendTo(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (IsAlive(w)) DestroyWindowTree(w);
        return nullptr;
    }
    if (!IsAlive(w)) return nullptr;
    w->created = true;
    SendTo(w, WM_SIZE, SIZE_RESTORED,
           MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    SendTo(w, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
    if (!IsAlive(w)) return nullptr;

    if (style & WS_VISIBLE) {
        // Maximize is tested before minimize, so it wins when both bits are set. A child is just
        // shown.
        int cmd = SW_SHOW;
        if (!child && (style & WS_MAXIMIZE))
            cmd = SW_SHOWMAXIMIZED;
        else if (!child && (style & WS_MINIMIZE))
            cmd = SW_SHOWMINIMIZED;
        ShowWindow(w->handle, cmd);
    }
    return IsAlive(w) ? w->handle : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return FALSE;
    DestroyWindowTree(w);
    return TRUE;
}
