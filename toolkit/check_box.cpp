/*
 * Draws a check box or radio button with its label and turns clicks and the Space key into
 * WM_COMMAND for the parent. A press only sets the pressed bit in state; the release calls Choose
 * to change the checked bit, then SetPressed(false) to clear the press and repaint, and only then
 * tells the parent, which therefore finds the new state. Draw repaints the whole control from
 * state, both within WM_PAINT and directly after a change.
 */
#include "toolkit/check_box.h"

#include "base/strings.h"
#include "toolkit/float_hint.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_drawing.h"
#include "toolkit/ui_objects.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr int kMarkSize = 12;
constexpr int kRadioPoints = 25;

// Points of a circle of the given radius round (cx, cy), from the angle `from` over `sweep`
// degrees (0 = right, counter-clockwise as on the screen).
int CirclePoints(POINT* out, int count, double cx, double cy, double radius, double from,
                 double sweep) {
    for (int i = 0; i < count; ++i) {
        // The first point lies at from and the last at from + sweep, so count must be at least 2.
        // 25 points over 360 degrees are 15 degrees apart and end where they began. The sine is
        // subtracted below because y grows downwards.
        const double a = (from + sweep * i / (count - 1)) * std::numbers::pi / 180.0;
        out[i] = {static_cast<LONG>(std::lround(cx + radius * std::cos(a))),
                  static_cast<LONG>(std::lround(cy - radius * std::sin(a)))};
    }
    return count;
}

void Dot(HDC dc, int cx, int cy, int diameter, int color) {
    HGDIOBJ oldPen = SelectObject(dc, GetUiPen(color));
    HGDIOBJ oldBrush = SelectObject(dc, GetUiBrush(color));
    const int r = diameter / 2;
    Ellipse(dc, cx - r, cy - r, cx + r, cy + r);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

} // namespace

XLibCheck::XLibCheck(WindowBase* parentObject, const char* text, int controlId, int left, int top,
                     int width, int height, std::int16_t checkFlags, std::int16_t background,
                     std::int16_t checkTextColor)
    : XLibControl(parentObject, text, controlId, left, top, width, height), flags(checkFlags) {
    const ToolkitSettings& settings = GetToolkitSettings();
    // Zero stands for the settings' colour, here and for the text.
    backgroundColor = background ? background : settings.backgroundColor;
    textColor = checkTextColor ? checkTextColor : settings.textColor;
}

void XLibCheck::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibCheck";
}

void XLibCheck::SetChecked(bool on) {
    // Changes the mark without a notice to the parent; only user input sends WM_COMMAND.
    if (on)
        state |= kCheckChecked;
    else
        state &= ~kCheckChecked;
    Draw();
}

void XLibCheck::SetHint(const char* hintText) {
    // Null stores an empty hint; the flag is set either way.
    CopyString(hint, hintText ? hintText : "", sizeof hint - 1);
    flags |= kCheckHasHint;
}

void XLibCheck::SetPressed(bool pressed) {
    // Clears both bits before setting one, so up and pressed exclude each other while the checked
    // and disabled bits survive.
    state = static_cast<std::int16_t>((state & ~(kCheckUp | kCheckPressed)) |
                                      (pressed ? kCheckPressed : kCheckUp));
    Draw();
}

void XLibCheck::Choose() {
    // A radio button chosen again stays checked, while a check box flips. Nothing is drawn here;
    // the caller's SetPressed(false) does that.
    if (flags & kCheckRadio)
        state |= kCheckChecked;
    else
        state ^= kCheckChecked;
}

RECT XLibCheck::FocusRect() const {
    // Leaves out the 14 pixels of the mark: with w = 100 the frame runs from 14 to 98, or from 2
    // to 86 when the mark is on the right.
    if (flags & kCheckBoxLeft) return {14, 2, w - 2, h - 2};
    return {2, 2, w - 14, h - 2};
}

void XLibCheck::ToggleFocusFrame() {
    // Gaining and losing the focus both come here, so this relies on a second drawing of the frame
    // undoing the first.
    if (!(style & WS_TABSTOP) || !IsWindowVisible(hwnd)) return;
    const RECT r = FocusRect();
    DrawFocusFrame(hwnd, nullptr, r.left, r.top, r.right, r.bottom);
}

// The square box: white inside a sunken double frame; the cross in the text colour when checked,
// two black outlines just inside the frame while pressed.
void XLibCheck::DrawCheckMark(HDC dc, int x0, int y0) {
    FillUiRect(hwnd, dc, x0 + 2, y0 + 2, 10, 10, 5);
    DrawBevelFrame(hwnd, dc, x0, y0, x0 + kMarkSize, y0 + kMarkSize, 2, 5);
    DrawBevelFrame(hwnd, dc, x0 + 1, y0 + 1, x0 + kMarkSize - 1, y0 + kMarkSize - 1, 1, 3);
    if (IsChecked()) {
        HGDIOBJ oldPen = SelectObject(dc, GetUiPen(textColor));
        // Three lines one pixel apart make each stroke thick. LineTo leaves out its end point, so
        // for d = 0 both strokes cover 3 to 9 across and down.
        for (int d = -1; d <= 1; ++d) {
            MoveToEx(dc, x0 + 3, y0 + 3 + d, nullptr);
            LineTo(dc, x0 + 10, y0 + 10 + d);
            MoveToEx(dc, x0 + 3, y0 + 9 + d, nullptr);
            LineTo(dc, x0 + 10, y0 + 2 + d);
        }
        SelectObject(dc, oldPen);
    }
    if (IsPressed()) {
        DrawBevelFrame(hwnd, dc, x0 + 2, y0 + 2, x0 + 10, y0 + 10, 1, 1);
        DrawBevelFrame(hwnd, dc, x0 + 3, y0 + 3, x0 + 9, y0 + 9, 1, 1);
    }
}

// The round mark: a white disc with a black outline, a white highlight on its upper left and a
// dark grey shadow on its lower right inside it; the dot in the text colour.
void XLibCheck::DrawRadioMark(HDC dc, int x0, int y0) {
    const double c = kMarkSize / 2.0;
    POINT ring[kRadioPoints];
    CirclePoints(ring, kRadioPoints, x0 + c, y0 + c, c, 0, 360);
    HGDIOBJ oldPen = SelectObject(dc, GetUiPen(1));
    HGDIOBJ oldBrush = SelectObject(dc, GetUiBrush(5));
    Polygon(dc, ring, kRadioPoints);
    POINT arc[9];
    SelectObject(dc, GetUiPen(5));
    // CirclePoints fills arc before Polyline reads it, as it is called for the count argument. 45
    // to 225 degrees is the upper left half, and 225 to 405 below is the lower right one.
    Polyline(dc, arc, CirclePoints(arc, 9, x0 + c, y0 + c, c - 1, 45, 180));
    SelectObject(dc, GetUiPen(2));
    Polyline(dc, arc, CirclePoints(arc, 9, x0 + c, y0 + c, c - 1, 225, 180));
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    const int cx = x0 + kMarkSize / 2;
    const int cy = y0 + kMarkSize / 2;
    // Pressed wins over checked, so a button held down shows the larger dot even when it was not
    // checked yet.
    if (IsPressed())
        Dot(dc, cx, cy, 8, textColor);
    else if (IsChecked())
        Dot(dc, cx, cy, 6, textColor);
}

void XLibCheck::Draw() {
    // A hidden control keeps its changed state and shows it at its next WM_PAINT.
    if (!hwnd || !IsWindowVisible(hwnd)) return;
    HDC dc = paintDc ? paintDc : GetDC(hwnd);
    SetMapMode(dc, MM_TEXT);
    FillUiRect(hwnd, dc, 0, 0, w, h, backgroundColor);
    // On the right the mark starts at w - 13, as it reaches from x0 to x0 + 12.
    const int x0 = (flags & kCheckBoxLeft) ? 0 : w - 13;
    const int y0 = (h - kMarkSize) / 2;
    if (flags & kCheckRadio)
        DrawRadioMark(dc, x0, y0);
    else
        DrawCheckMark(dc, x0, y0);
    if (title[0]) {
        const int saved = SaveDC(dc);
        // Selected before the text is measured, because the checked label uses another font and
        // its width decides tx.
        SelectObject(dc, GetUiFont(IsChecked() ? kTextBold : 1));
        SetTextColor(dc, GetUiColor((state & kCheckDisabled) ? 2 : textColor));
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_BASELINE);
        const int length = static_cast<int>(std::strlen(title));
        const int width =
            static_cast<int>(LOWORD(GetTabbedTextExtentA(dc, title, length, 0, nullptr)));
        // With the mark on the right the label ends 20 pixels before the edge: w = 120 and a text
        // width of 50 give 50.
        const int tx = (flags & kCheckBoxLeft) ? 20 : w - width - 20;
        // The baseline lies 4 pixels below the middle: 14 for h = 20.
        TextOutA(dc, tx, h - (h >> 1) + 4, title, length);
        RestoreDC(dc, saved);
    }
    // The fill above has wiped any earlier frame, so it is drawn again to keep ToggleFocusFrame in
    // step.
    if ((style & WS_TABSTOP) && HasFocus()) {
        const RECT r = FocusRect();
        DrawFocusFrame(hwnd, dc, r.left, r.top, r.right, r.bottom);
    }
    if (!paintDc) ReleaseDC(hwnd, dc);
}

LRESULT XLibCheck::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // While disabled, input goes neither to the state nor to the parent; painting and focus
    // changes still work.
    if ((state & kCheckDisabled) && IsInputMessage(message))
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ToggleFocusFrame();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        paintDc = BeginPaint(window, &ps);
        Draw();
        EndPaint(window, &ps);
        // The DC is invalid after EndPaint; with null, a later Draw gets and releases its own.
        paintDc = nullptr;
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SETCURSOR:
        if (HIWORD(lParam) == WM_MOUSEMOVE) RequestHint(this, hint);
        break;
    case WM_KEYDOWN:
        // The IsPressed test skips the repeats of a held key; the parent still gets them.
        if (wParam == VK_SPACE && !IsPressed()) SetPressed(true);
        return SendToParent(message, wParam, lParam);
    case WM_KEYUP:
        // A Space release without a press seen here changes nothing and is passed on as a plain
        // key.
        if (wParam == VK_SPACE && IsPressed()) {
            Choose();
            SetPressed(false);
            return SendToParent(WM_COMMAND, static_cast<WPARAM>(id),
                                ControlHandleParam(WM_KEYUP, window));
        }
        return SendToParent(message, wParam, lParam);
    case WM_CHAR:
    case WM_DEADCHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
    case WM_COMMAND:
        return SendToParent(message, wParam, lParam);
    case WM_MOUSEMOVE: {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        const int px = GET_X_LPARAM(lParam);
        const int py = GET_Y_LPARAM(lParam);
        // Leaving the control cancels the press, and coming back does not renew it. The
        // coordinates are signed, as captured moves can lie left of or above the control.
        if (IsPressed() && (px < 0 || py < 0 || px >= w || py >= h)) SetPressed(false);
        return SendToParent(message, static_cast<WPARAM>(id), lParam);
    }
    case WM_LBUTTONDOWN:
        SetFocus(window);
        // The capture brings in moves and the release from outside the control; the former holder
        // is kept for WM_LBUTTONUP.
        previousCapture = SetCapture(window);
        SetPressed(true);
        return SendToParent(message, static_cast<WPARAM>(id), lParam);
    case WM_LBUTTONUP: {
        // Given back before any return and before the parent handles the command.
        RestoreCapture(previousCapture);
        previousCapture = nullptr;
        if (!IsPressed()) return 0;
        const int px = GET_X_LPARAM(lParam);
        const int py = GET_Y_LPARAM(lParam);
        // Catches a release outside that no mouse move announced: the press ends without a
        // command.
        if (px < 0 || py < 0 || px >= w || py >= h) {
            SetPressed(false);
            return 0;
        }
        Choose();
        SetPressed(false);
        return SendToParent(WM_COMMAND, static_cast<WPARAM>(id),
                            ControlHandleParam(WM_LBUTTONUP, window));
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return SendToParent(message, static_cast<WPARAM>(id), lParam);
    default:
        break;
    }
    // Messages from kFirstPrivateMessage upwards go on to the parent unchanged.
    if (message >= kFirstPrivateMessage) return SendToParent(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}
