/*
 * Drags a window by taking mouse and key messages from the program's queue while the window holds
 * the capture. Each move computes the rectangle afresh from the original one and the whole pointer
 * offset, so size limits cause no drift when the pointer comes back. Rectangles stay in screen
 * coordinates until Place. Dispatched messages can destroy the window or take the capture away, so
 * both are tested on every turn.
 */
#include "platform/user/move_size_loop.h"

#include "platform/user/input_state.h"
#include "platform/user/loop_observer.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/window_geometry.h"

#include <algorithm>

namespace platform {
namespace {

// Edges of WMSZ_ codes: 1 left, 2 right, 3 top, 4 top left, 5 top right, 6 bottom,
// 7 bottom left, 8 bottom right.
struct Edges {
    bool left, right, top, bottom;
};

Edges EdgesOf(int wmsz) {
    Edges e{false, false, false, false};
    e.left = wmsz == 1 || wmsz == 4 || wmsz == 7;
    e.right = wmsz == 2 || wmsz == 5 || wmsz == 8;
    e.top = wmsz == 3 || wmsz == 4 || wmsz == 5;
    e.bottom = wmsz == 6 || wmsz == 7 || wmsz == 8;
    return e;
}

RECT StepRect(Window* w, const RECT& original, bool sizing, Edges edges, int dx, int dy) {
    RECT r = original;
    if (!sizing) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
        return r;
    }
    if (edges.left) r.left += dx;
    if (edges.right) r.right += dx;
    if (edges.top) r.top += dy;
    if (edges.bottom) r.bottom += dy;
    MINMAXINFO mmi = QueryMinMaxInfo(w);
    LONG minW = mmi.ptMinTrackSize.x, minH = mmi.ptMinTrackSize.y;
    // A maximum below the minimum is raised to it, since std::clamp needs ordered bounds.
    LONG maxW = std::max(mmi.ptMaxTrackSize.x, minW), maxH = std::max(mmi.ptMaxTrackSize.y, minH);
    // With left 100, right 300 and a minimum of 120, dragging the left edge by 150 gives a width
    // of 50, which becomes 120; left then ends at 180 and right stays at 300.
    LONG width = std::clamp(r.right - r.left, minW, maxW);
    LONG height = std::clamp(r.bottom - r.top, minH, maxH);
    // The edge that is not dragged stays where it was.
    if (edges.left)
        r.left = r.right - width;
    else
        r.right = r.left + width;
    if (edges.top)
        r.top = r.bottom - height;
    else
        r.bottom = r.top + height;
    return r;
}

void Place(Window* w, const RECT& screenRect) {
    RECT r = screenRect;
    // A child window is positioned in its parent's client coordinates.
    if (!IsTopLevel(w)) {
        POINT o = ClientOriginOnScreen(w->parent);
        r = {r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
    }
    SetWindowPosFor(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                    SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void RunMoveSizeLoop(Window* w, UINT command, POINT start) {
    if (!IsAlive(w) || GetKeyState(VK_LBUTTON) >= 0) return; // only while the button is held
    // The low four bits carry the edge: 0xF002 is SC_SIZE with edge 2, the right one.
    bool sizing = (command & 0xFFF0) == SC_SIZE;
    Edges edges = EdgesOf(static_cast<int>(command & 0x000F));
    const RECT original = WindowRectOnScreen(w);
    HWND hwnd = w->handle;
    SendTo(w, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(hwnd);
    {
        ModalLoopScope scope(ModalLoopKind::MoveSize, hwnd);
        MSG msg;
        for (;;) {
            if (!IsAlive(w) || GetCapture() != hwnd) break;
            BOOL got = GetMessageA(&msg, nullptr, 0, 0);
            if (got <= 0) {
                if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                if (msg.wParam == VK_ESCAPE) {
                    Place(w, original);
                    break;
                }
                // Other keys are swallowed during the drag.
                continue;
            }
            if (msg.hwnd == hwnd && msg.message == WM_MOUSEMOVE) {
                Place(w,
                      StepRect(w, original, sizing, edges, msg.pt.x - start.x, msg.pt.y - start.y));
                continue;
            }
            if (msg.hwnd == hwnd && msg.message == WM_LBUTTONUP) break;
            // Remaining mouse messages are swallowed too, so no window reacts to the pointer
            // during the drag.
            if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    if (IsAlive(w)) {
        // Released only if still held here; another window may have taken the capture, which ended
        // the loop.
        if (GetCapture() == hwnd) ReleaseCapture();
        SendTo(w, WM_EXITSIZEMOVE, 0, 0);
    }
}

} // namespace platform
