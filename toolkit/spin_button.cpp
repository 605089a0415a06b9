/*
 * Runs a field whose value changes from two sides: typed text arrives as edit-box notifications
 * and is stored unclamped, while mouse presses and timer ticks on the arrows step it and clamp at
 * once. The number or list index held in the object is what counts; the edit text is a view of it,
 * rewritten by UpdateText. The paths share three states: the pressed bits give the step's
 * direction, busy hides the field's own text changes, and the pending flag postpones a display
 * until a paint, a read or the loss of focus.
 */
#include "toolkit/spin_button.h"

#include "base/number_scanner.h"
#include "base/strings.h"
#include "toolkit/float_hint.h"
#include "toolkit/ui_drawing.h"
#include "toolkit/ui_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t kSpinStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP;
constexpr int kEditLimit = 64;
constexpr int kTypedTextLimit = 32;

} // namespace

XLibSpinButton::XLibSpinButton(WindowBase* parentObject, const char* text, int controlId, int left,
                               int top, int width, int height, std::int16_t spinFlags,
                               std::int16_t arrowColorIndex, std::int16_t editTextStyleValue,
                               float minimum, float maximum, float stepSize,
                               std::int16_t decimalCount, float startValue, const char* unitsText,
                               const char* const* stringList, std::int16_t stringListCount,
                               std::int16_t startIndex)
    : XLibControl(parentObject, text, controlId, left, top, width, height), flags(spinFlags),
      decimals(decimalCount), arrowColor(arrowColorIndex), editTextStyle(editTextStyleValue),
      min(minimum), max(maximum), step(stepSize), value(startValue), strings(stringList),
      stringCount(stringListCount), stringIndex(startIndex) {
    style = kSpinStyle;
    CopyString(units, unitsText ? unitsText : "", sizeof units - 1);
    // A usable list wins over a number flag from the caller. Without a list, number mode is the
    // default when neither mode was asked for, so kSpinStrings alone gives an empty read-only
    // field.
    if (strings && stringCount > 0)
        flags = static_cast<std::int16_t>((flags | kSpinStrings) & ~kSpinNumbers);
    else if (!(flags & (kSpinNumbers | kSpinStrings)))
        flags |= kSpinNumbers;
    // The sunken flag is bit 0, so the masked value doubles as the frame's thickness in pixels.
    // With both frames, a width of 100 and arrows 11 wide, the edit box starts at 1 and is 86
    // wide, which puts the arrows at 87.
    const int f = flags & kSpinSunkenFrame;
    const int editWidth = w - ((flags & kSpinPlainFrame) ? 1 : 0) - 2 * f - arrowWidth;
    edit = new EditBox(this, "", id + kSpinEditIdOffset, f, f, editWidth, h - 2 * f, kEditLimit,
                       false, editTextStyle);
    if (InStringMode()) edit->style |= ES_READONLY;
}

void XLibSpinButton::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibSpinButton";
}

void XLibSpinButton::OnCreated() {
    ClampValue();
    UpdateText();
}

bool XLibSpinButton::EditHasFocus() const {
    return edit && edit->hwnd && GetFocus() == edit->hwnd;
}

int XLibSpinButton::ArrowLeft() const {
    return edit ? edit->x + edit->w : w - arrowWidth;
}

// An empty list settles on index 0, and a NaN value becomes the minimum and counts as a change.
// With limits 10 and 50, a value of 3 becomes 10 and the answer is true.
bool XLibSpinButton::ClampValue() {
    if (InStringMode()) {
        const std::int16_t last = static_cast<std::int16_t>(std::max(0, stringCount - 1));
        const std::int16_t clamped = std::clamp<std::int16_t>(stringIndex, 0, last);
        const bool changed = clamped != stringIndex;
        stringIndex = clamped;
        return changed;
    }
    float clamped = std::isnan(value) ? min : value;
    if (clamped < min)
        clamped = min;
    else if (clamped > max)
        clamped = max;
    const bool changed = !(clamped == value);
    value = clamped;
    return changed;
}

// A read may come from the owner's handler in the middle of typing, so the value is corrected at
// once but the text under the caret is left alone.
void XLibSpinButton::ClampAndShow() {
    const bool changed = ClampValue() || displayPending_;
    if (!changed) return;
    if (EditHasFocus() && !InStringMode()) {
        displayPending_ = true; // the user is typing: the text follows at the commit
        return;
    }
    UpdateText();
}

void XLibSpinButton::UpdateText() {
    if (busy || !edit || !edit->hwnd) return;
    char text[128];
    if (InStringMode()) {
        const char* shown =
            strings && stringIndex >= 0 && stringIndex < stringCount && strings[stringIndex]
                ? strings[stringIndex]
                : "";
        CopyString(text, shown, kEditLimit - 1);
    } else if (decimals > 0) {
        std::snprintf(text, sizeof text, "%0.*f  %s", static_cast<int>(decimals),
                      static_cast<double>(value), units);
    } else {
        // Truncated to a whole number within the range of a 32-bit long.
        const double whole = std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0);
        // The cast drops the fraction, so 7.9 is shown as 7; the clamp before it keeps the cast
        // defined for huge values.
        std::snprintf(text, sizeof text, "%ld  %s", static_cast<long>(whole), units);
    }
    displayPending_ = false;
    char current[128];
    GetWindowTextA(edit->hwnd, current, sizeof current);
    if (std::strcmp(current, text) == 0) return;
    // Setting the text makes the edit control send EN_CHANGE during the call; busy keeps
    // HandleMessage from taking it for typing and parsing the formatted text back into value.
    busy = 1;
    SetWindowTextA(edit->hwnd, text);
    busy = 0;
}

float XLibSpinButton::GetValue() {
    ClampAndShow();
    return value;
}

std::int16_t XLibSpinButton::GetIndex() {
    ClampAndShow();
    return stringIndex;
}

// Unlike a read, this replaces the text even while the user types, and it sends the owner no
// notice.
void XLibSpinButton::SetValue(float newValue) {
    value = newValue;
    ClampValue();
    UpdateText();
}

void XLibSpinButton::SetIndex(std::int16_t newIndex) {
    stringIndex = newIndex;
    ClampValue();
    UpdateText();
}

void XLibSpinButton::SetRange(float minimum, float maximum, float stepSize,
                              std::int16_t decimalCount) {
    min = minimum;
    max = maximum;
    step = stepSize;
    decimals = decimalCount;
    // Only marks the display as stale: the paint that InvalidateRect brings, or an earlier read,
    // clamps and shows the value, unless the edit box has the focus.
    displayPending_ = true;
    if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

void XLibSpinButton::SetUnits(const char* unitsText) {
    CopyString(units, unitsText ? unitsText : "", sizeof units - 1);
    displayPending_ = true;
    if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

void XLibSpinButton::SetHint(const char* hintText) {
    CopyString(hint, hintText ? hintText : "", sizeof hint - 1);
    flags |= kSpinHasHint;
}

void XLibSpinButton::Notify(UINT cause) {
    SendToParent(WM_COMMAND, static_cast<WPARAM>(id), ControlHandleParam(cause, hwnd));
}

// Stores the number unclamped and tells the owner at each change. With a minimum of 10, typing "1"
// stores 1; an owner reading it then gets 10, the text stays "1", and adding "5" stores 15.
void XLibSpinButton::ReadTypedText() {
    char text[kTypedTextLimit + 1] = {};
    GetWindowTextA(edit->hwnd, text, sizeof text);
    float typed = 0; // letters and numbers no float holds read as 0
    NumberScanner(text).Decimal(&typed);
    value = typed;
    Notify(WM_COMMAND);
}

void XLibSpinButton::Commit() {
    if (InStringMode()) return;
    const bool changed = ClampValue();
    displayPending_ = true;
    UpdateText();
    if (changed) Notify(WM_COMMAND);
}

// Anything but a pressed upper arrow counts as down, so callers must step before ReleaseArrows
// clears the bits. The clamp cuts the last step short: 9 with step 3 and maximum 10 gives 10.
void XLibSpinButton::StepOnce() {
    const bool up = UpperPressed();
    if (InStringMode())
        stringIndex = static_cast<std::int16_t>(stringIndex + (up ? 1 : -1));
    else
        value += up ? step : -step;
    ClampValue();
    displayPending_ = false;
    UpdateText();
}

void XLibSpinButton::StopTimer() {
    if (timer) KillTimer(hwnd, static_cast<UINT_PTR>(id + 1));
    timer = 0;
}

// Ends the press but keeps the mouse capture; WM_LBUTTONUP gives that back, even after the press
// was cancelled by dragging off.
void XLibSpinButton::ReleaseArrows() {
    StopTimer();
    state = static_cast<std::int16_t>((state & kSpinDisabled) | kSpinUpperUp | kSpinLowerUp);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// One half of the arrow column: bevelled raised, or sunken while pressed, with its black
// triangle (lines of 7, 5, 3 and 1 pixels) moved by one pixel while pressed.
void XLibSpinButton::PaintArrow(HDC dc, int top, int bottom, bool pressed, bool up) {
    const int left = ArrowLeft();
    const int right = left + arrowWidth - 1;
    FillUiRect(hwnd, dc, left, top, arrowWidth - 1, bottom - top, arrowColor);
    if (pressed)
        DrawBevelFrame(hwnd, dc, left, top, right, bottom, 2, 5);
    else
        DrawBevelFrame(hwnd, dc, left, top, right, bottom, 5, 2);
    const int shift = pressed ? 1 : 0;
    const int cx = left + arrowWidth / 2 + shift;
    const int y0 = (top + bottom + 1) / 2 - 2 + shift;
    HGDIOBJ oldPen = SelectObject(dc, GetUiPen(1));
    for (int row = 0; row < 4; ++row) {
        // LineTo leaves out its end pixel, hence the + 1 below. For the up arrow, row 0 has half 0
        // and draws 1 pixel, and row 3 draws 7; the down arrow runs the other way.
        const int half = up ? row : 3 - row;
        MoveToEx(dc, cx - half, y0 + row, nullptr);
        LineTo(dc, cx + half + 1, y0 + row);
    }
    SelectObject(dc, oldPen);
}

void XLibSpinButton::Paint(HDC dc) {
    const int f = flags & kSpinSunkenFrame;
    if (flags & kSpinSunkenFrame) DrawBevelFrame(hwnd, dc, 0, 0, w - 1, h - 1, 2, 5);
    const int p = (flags & kSpinPlainFrame) ? 1 : 0;
    if (p) DrawBevelFrame(hwnd, dc, f, f, w - 1 - f, h - 1 - f, 0, 0);
    const int top = f + p;
    const int bottom = h - 1 - f - p;
    const int middle = h / 2;
    PaintArrow(dc, top, middle - 1, UpperPressed(), true);
    PaintArrow(dc, middle, bottom, LowerPressed(), false);
}

LRESULT XLibSpinButton::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        paintDc = BeginPaint(window, &ps);
        Paint(paintDc);
        EndPaint(window, &ps);
        paintDc = nullptr;
        // Only what a setter changed is shown here, never over the user's typing.
        if (displayPending_ && !EditHasFocus()) {
            ClampValue();
            UpdateText();
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SETCURSOR:
        if (HIWORD(lParam) == WM_MOUSEMOVE) RequestHint(this, hint);
        break;
    case WM_SETFOCUS:
        if (edit && edit->hwnd) SetFocus(edit->hwnd);
        return 0;
    case WM_KILLFOCUS:
        return 0;
    case WM_COMMAND:
        if (IsDisabled() || LOWORD(wParam) != id + kSpinEditIdOffset) return 0;
        if (HIWORD(wParam) == EN_CHANGE && !InStringMode() && !busy)
            ReadTypedText();
        else if (HIWORD(wParam) == EN_KILLFOCUS)
            Commit();
        return 0;
    case WM_LBUTTONDOWN: {
        if (IsDisabled() || GET_X_LPARAM(lParam) < ArrowLeft()) return 0;
        const bool upper = GET_Y_LPARAM(lParam) < h / 2;
        state = static_cast<std::int16_t>(
            (state & kSpinDisabled) |
            (upper ? kSpinUpperPressed | kSpinLowerUp : kSpinUpperUp | kSpinLowerPressed));
        // The capture brings the release here even when the mouse has left the window; the
        // previous holder is kept so that it can be restored.
        previousCapture = SetCapture(window);
        InvalidateRect(window, nullptr, FALSE);
        repeatMs = kSpinFirstRepeatMs;
        timer =
            SetTimer(window, static_cast<UINT_PTR>(id + 1), static_cast<UINT>(repeatMs), nullptr);
        if (edit && edit->hwnd) SetFocus(edit->hwnd);
        return 0;
    }
    case WM_TIMER:
        if (wParam != static_cast<WPARAM>(id + 1)) break;
        if (!UpperPressed() && !LowerPressed()) {
            StopTimer();
            return 0;
        }
        {
            const float before = value;
            const std::int16_t beforeIndex = stringIndex;
            StepOnce();
            if (value != before || stringIndex != beforeIndex) Notify(WM_LBUTTONUP);
        }
        // Notify ran the owner's code, which may have ended the press, so the arrows are tested
        // again before the timer is set. The same timer id replaces the old interval: 200, 175 and
        // so on down to 25, then 10.
        if (repeatMs > kSpinLastRepeatMs && (UpperPressed() || LowerPressed())) {
            repeatMs = static_cast<std::int16_t>(
                std::max(kSpinLastRepeatMs, repeatMs - kSpinRepeatStepMs));
            timer = SetTimer(window, static_cast<UINT_PTR>(id + 1), static_cast<UINT>(repeatMs),
                             nullptr);
        }
        return 0;
    case WM_MOUSEMOVE: {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        const int px = GET_X_LPARAM(lParam);
        const int py = GET_Y_LPARAM(lParam);
        if ((UpperPressed() || LowerPressed()) && (px < ArrowLeft() || px > w || py < 0 || py > h))
            ReleaseArrows();
        return 0;
    }
    case WM_LBUTTONUP: {
        const bool pressed = UpperPressed() || LowerPressed();
        if (pressed) {
            // The step needs the pressed bits, so it comes before ReleaseArrows; the owner is told
            // last, after the capture has been given back.
            StopTimer();
            StepOnce();
            ReleaseArrows();
        }
        RestoreCapture(previousCapture);
        previousCapture = nullptr;
        if (pressed) Notify(WM_LBUTTONUP);
        return 0;
    }
    // On a normal release the pressed bits are already clear when the capture goes back, so
    // nothing more happens here.
    case WM_CAPTURECHANGED:
        // Another window took the mouse (a message box, a menu): the press ends without a step.
        if ((UpperPressed() || LowerPressed()) && reinterpret_cast<HWND>(lParam) != window)
            ReleaseArrows();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
