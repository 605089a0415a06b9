/*
 * Implements a push button as a window procedure with a small record per window, holding its font
 * and its press state. Mouse and keyboard input change the pressed look through SetPressed, which
 * asks for a repaint, and a completed press notifies the parent. The record appears with the
 * window's first message and is dropped at WM_NCDESTROY. The class must be registered before such
 * a button is created.
 */
#include "platform/user/dialog_button.h"

#include "platform/user/controls/control_paint.h"
#include "platform/user/window_class.h"
#include "platform/win32.h"

#include <map>

namespace platform {
namespace {

constexpr int kClicked = 0; // BN_CLICKED

struct Button {
    HFONT font = nullptr;
    bool tracking = false; // the mouse holds it
    bool pressed = false;  // drawn pushed in
};

std::map<HWND, Button>& Buttons() {
    static std::map<HWND, Button> buttons;
    return buttons;
}

void SetPressed(HWND hwnd, Button& b, bool pressed) {
    // Mouse moves call this constantly, so an unchanged state causes no repaint.
    if (b.pressed == pressed) return;
    b.pressed = pressed;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The parent may destroy the button meanwhile: nothing of it is touched afterwards.
void Click(HWND hwnd) {
    NotifyParent(hwnd, kClicked);
}

bool Inside(HWND hwnd, LPARAM lParam) {
    RECT r;
    GetClientRect(hwnd, &r);
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&r, p) != FALSE;
}

void Paint(HWND hwnd, const Button& b) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    bool focused = GetFocus() == hwnd;
    RECT face = r;
    if (focused) {
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The face shrinks by the black frame's one pixel, so it does not paint over it.
        InflateRect(&face, -1, -1);
    }
    DrawButtonFace(dc, face, b.pressed);
    char text[64];
    int n = GetWindowTextA(hwnd, text, sizeof text);
    HGDIOBJ oldFont = b.font ? SelectObject(dc, b.font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    RECT label = face;
    if (b.pressed) OffsetRect(&label, 1, 1);
    DrawTextA(dc, text, n, &label, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // The caller's font is put back before the device context is given up.
    if (oldFont) SelectObject(dc, oldFont);
    if (focused) {
        RECT f = face;
        InflateRect(&f, -3, -3);
        DrawFocusRect(dc, &f);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Button& b = Buttons()[hwnd];
    switch (message) {
    case WM_NCDESTROY:
        Buttons().erase(hwnd);
        break;
    case WM_SETFONT:
        b.font = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(b.font);
    case WM_GETDLGCODE: {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        // Enter is claimed only when the dialog asks about that very key press. IsDialogMessageA
        // then lets it through to WM_KEYDOWN below instead of sending IDOK.
        bool enter = msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON | (enter ? DLGC_WANTMESSAGE : 0);
    }
    case WM_SETFOCUS:
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case WM_KILLFOCUS:
        // Losing the focus while Space is held cancels the press, so its later release does not
        // click.
        SetPressed(hwnd, b, false);
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case WM_PAINT:
        Paint(hwnd, b);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as a press of its own, so fast clicking loses
    // none.
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        SetCapture(hwnd);
        b.tracking = true;
        SetPressed(hwnd, b, true);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging off the button raises it and dragging back pushes it in again.
        if (b.tracking) SetPressed(hwnd, b, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!b.tracking) return 0;
        // Measured before the capture goes, and the click comes last because it may destroy the
        // button.
        bool inside = Inside(hwnd, lParam);
        ReleaseCapture(); // WM_CAPTURECHANGED lets go of the press
        if (inside) Click(hwnd);
        return 0;
    }
    case WM_CAPTURECHANGED:
        b.tracking = false;
        SetPressed(hwnd, b, false);
        return 0;
    case WM_KEYDOWN:
        // Bit 30 marks a repeat of a held key, which is ignored.
        if (wParam == VK_SPACE && !(lParam & (1 << 30))) SetPressed(hwnd, b, true);
        if (wParam == VK_RETURN) Click(hwnd);
        return 0;
    case WM_KEYUP:
        // Space clicks on release, and not while the mouse holds the button.
        if (wParam == VK_SPACE && b.pressed && !b.tracking) {
            SetPressed(hwnd, b, false);
            Click(hwnd);
        }
        return 0;
    case WM_CHAR:
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

void RegisterDialogButtonClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = ButtonProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kDialogButtonClass;
    // A failed registration leaves the flag false, so the next call tries again.
    registered = RegisterSystemClass(wc);
}

} // namespace platform
