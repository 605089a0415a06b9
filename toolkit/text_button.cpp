/*
 * Implements a text control whose flags decide both its look and which messages it keeps. Draw
 * paints the frames from the outside in, then the face through PaintText. A push button goes down
 * on a press, which also takes focus and capture; leaving it or releasing sets it up again, and
 * only a release while it is still down sends a command. paintDc is set just during WM_PAINT, so
 * Draw uses that DC then and gets its own at other times.
 */
#include "toolkit/text_button.h"

#include "base/strings.h"
#include "toolkit/float_hint.h"
#include "toolkit/reserved_buttons.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_drawing.h"

#include <cstring>
#include <new>

namespace {

constexpr std::size_t kMaxShortText = 62; // longer texts get a block of their own

} // namespace

XLibTButton::XLibTButton(WindowBase* parentObject, const char* buttonText, int controlId, int left,
                         int top, int width, int height, std::int16_t buttonFlags,
                         std::int16_t background, std::int16_t buttonTextStyle,
                         std::int16_t buttonTextColor)
    : XLibControl(parentObject, buttonText, controlId, left, top, width, height),
      flags(buttonFlags), textStyle(buttonTextStyle) {
    const ToolkitSettings& settings = GetToolkitSettings();
    backgroundColor = background ? background : settings.backgroundColor;
    textColor = buttonTextColor ? buttonTextColor : settings.textColor;
    // The flags add bits to the given style. A style of 0 without such flags stays 0, which text
    // drawing takes as the settings' textStyle.
    if (flags & kTButtonWrap) textStyle |= kTextWordWrap;
    if (flags & kTButtonLeft) textStyle |= 0x10;
    if (flags & kTButtonCentred) textStyle |= kTextCentred;
    if (flags & kTButtonRight) textStyle |= kTextRight;
    // Must come before the window style is computed, since the push flag added here is what earns
    // the tab stop.
    if (IsReservedButtonId(controlId)) {
        flags |= kTButtonFrame | kTButtonPush;
        SetHint(ReservedButtonHint(controlId));
    }
    style = WS_CHILD | WS_VISIBLE;
    if (flags & kTButtonPush) style |= WS_TABSTOP;
    // Owner-draw wins over push. Without the tab stop bit, Draw and ToggleFocusFrame leave out the
    // focus frame, so it never lands on a face the parent paints.
    if (flags & kTButtonOwnerDraw) style &= ~static_cast<std::uint32_t>(WS_TABSTOP);
    StoreText(buttonText);
}

void XLibTButton::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibTButton";
}

void XLibTButton::SetColors(std::int16_t background, std::int16_t buttonTextStyle,
                            std::int16_t buttonTextColor) {
    if (background > 0) backgroundColor = background;
    // Replaces the whole style word, including the alignment and wrap bits the constructor took
    // from the flags.
    if (buttonTextStyle > 0) textStyle = buttonTextStyle;
    if (buttonTextColor > 0) textColor = buttonTextColor;
}

void XLibTButton::SetHint(const char* hintText) {
    if (!hintText) return;
    CopyString(hint, hintText, sizeof hint - 1);
    // Empty text clears the flag, while null has already returned and left hint and flag as they
    // were.
    if (hint[0])
        flags |= kTButtonHasHint;
    else
        flags &= ~kTButtonHasHint;
}

bool XLibTButton::StoreText(const char* newText) {
    if (!newText) newText = "";
    const std::size_t length = std::strlen(newText);
    if (length > kMaxShortText) {
        // The new block is filled before the old one is freed, as newText may point into the old.
        // If the allocation fails, text falls back to an emptied title rather than to a freed
        // block.
        std::unique_ptr<char[]> block(new (std::nothrow) char[length + 1]);
        if (block) std::memcpy(block.get(), newText, length + 1);
        longText = std::move(block);
        if (!longText) title[0] = '\0';
        text = longText ? longText.get() : title;
        return longText != nullptr;
    }
    std::memmove(title, newText, length + 1); // newText may lie in the block freed below
    longText.reset();
    text = title;
    return true;
}

void XLibTButton::SetText(const char* newText) {
    // Passing the pointer from GetText skips the copy and just repaints.
    if (newText != text && !StoreText(newText)) return; // no memory: the text stays empty
    if (!hwnd || !IsWindowVisible(hwnd)) return;
    HDC dc = GetDC(hwnd);
    PaintText(dc);
    ReleaseDC(hwnd, dc);
}

void XLibTButton::PaintText(HDC dc) {
    if (!IsWindowVisible(hwnd)) return;
    // n is the border thickness, one pixel per frame or bevel. A framed push button of 80 x 24 has
    // n = 2: the fill covers 76 x 20 from (2, 2), and the text gets 72 x 20 from (4, 2).
    const int n = ((flags & (kTButtonPush | kTButtonRaised | kTButtonSunken)) ? 1 : 0) +
                  ((flags & kTButtonFrame) ? 1 : 0) + ((flags & kTButtonSunkenFrame) ? 1 : 0);
    FillUiRect(hwnd, dc, n, n, w - 2 * n, h - 2 * n, backgroundColor);
    DrawBoxedText(hwnd, dc, n + 2, n, w - 2 * n - 4, h - 2 * n, backgroundColor,
                  IsDisabled() ? 2 : textColor, textStyle, text, IsDown() ? 1 : 0);
}

void XLibTButton::Draw(int newState) {
    // Swaps just the up and down bits, so kButtonDisabled survives: 0x1001 with kButtonDown
    // becomes 0x1002. Buttons without the push flag keep their state whatever is passed.
    if (IsPush() && newState >= 0)
        state = static_cast<std::int16_t>((state & ~(kButtonUp | kButtonDown)) |
                                          (newState & (kButtonUp | kButtonDown)));
    if (!hwnd || !IsWindowVisible(hwnd)) return;
    HDC dc = paintDc ? paintDc : GetDC(hwnd);
    // b is the inset for the next frame and grows by 1 with each one drawn.
    int b = 0;
    if (flags & kTButtonSunkenFrame) {
        DrawBevelFrame(hwnd, dc, 0, 0, w - 1, h - 1, 2, 5);
        b = 1;
    }
    if (flags & kTButtonFrame) {
        if (IsPush())
            DrawBevelFrame(hwnd, dc, b, b, w - 1 - b, h - 1 - b, IsDown() ? 1 : 5,
                           IsDown() ? 5 : 1);
        else
            DrawBevelFrame(hwnd, dc, b, b, w - 1 - b, h - 1 - b, 0, 0);
        ++b;
    }
    if (!(flags & kTButtonOwnerDraw)) {
        int light = 0, dark = 0;
        if (IsPush()) {
            light = IsDown() ? 2 : 3;
            dark = IsDown() ? 3 : 2;
        } else if (flags & kTButtonRaised) {
            light = 5;
            dark = 2;
        } else if (flags & kTButtonSunken) {
            light = 2;
            dark = 5;
        }
        // A light of 0 means no bevel, as for a plain label.
        if (light) DrawBevelFrame(hwnd, dc, b, b, w - 1 - b, h - 1 - b, light, dark);
        PaintText(dc);
    }
    if ((style & WS_TABSTOP) && HasFocus()) DrawFocusFrame(hwnd, dc, 4, 4, w - 4, h - 4);
    if (!paintDc) ReleaseDC(hwnd, dc);
}

// Gaining and losing the focus make this same call, so it relies on a second drawing removing the
// first.
void XLibTButton::ToggleFocusFrame() {
    if ((style & WS_TABSTOP) && IsWindowVisible(hwnd))
        DrawFocusFrame(hwnd, nullptr, 4, 4, w - 4, h - 4);
}

void XLibTButton::Press() {
    SetFocus(hwnd);
    previousCapture = SetCapture(hwnd);
    Draw(kButtonDown);
}

void XLibTButton::ReleaseMouse() {
    RestoreCapture(previousCapture);
    previousCapture = nullptr;
}

LRESULT XLibTButton::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stops here, so the parent gets no commands, clicks or keys from a disabled button through
    // the cases below.
    if (IsDisabled() && IsInputMessage(message))
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ToggleFocusFrame();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        paintDc = BeginPaint(window, &ps);
        Draw(-1);
        EndPaint(window, &ps);
        paintDc = nullptr;
        // Sent after EndPaint and with paintDc cleared, so the parent paints with a DC of its own,
        // on top of the frames.
        if (flags & kTButtonOwnerDraw)
            return SendToParent(MsgOwnerDraw, static_cast<WPARAM>(id),
                                ControlHandleParam(WM_PAINT, window));
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SETCURSOR:
        // The high word is the mouse message behind the cursor request; clicks ask for no hint.
        if (HIWORD(lParam) == WM_MOUSEMOVE) RequestHint(this, hint);
        break;
    case WM_KEYDOWN:
        // The test for down keeps key repeat from redrawing while Space is held. The parent sees
        // the key either way.
        if (IsPush() && !IsDown() && wParam == VK_SPACE) Draw(kButtonDown);
        return SendToParent(message, wParam, lParam);
    case WM_KEYUP:
        // Needs the down state, so a Space release whose press went elsewhere is passed on as an
        // ordinary key.
        if (IsPush() && IsDown() && wParam == VK_SPACE) {
            Draw(kButtonUp);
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
    case WM_HSCROLL:
    case WM_VSCROLL:
        return SendToParent(message, wParam, lParam);
    case WM_MOUSEMOVE: {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        const int px = GET_X_LPARAM(lParam);
        const int py = GET_Y_LPARAM(lParam);
        // Capture keeps moves coming from outside, with negative coordinates to the left and
        // above. Coming back does not press the button again, so the later release sends nothing.
        if (IsPush() && IsDown() && (px < 0 || py < 0 || px >= w || py >= h)) Draw(kButtonUp);
        return SendToParent(WM_MOUSEMOVE, static_cast<WPARAM>(id), lParam);
    }
    case WM_LBUTTONDOWN:
        if (IsPush()) {
            Press();
            return 0;
        }
        SetFocus(window);
        return SendToParent(message, static_cast<WPARAM>(id), -1);
    case WM_LBUTTONDBLCLK:
        // The second press of a double click is a press like the first.
        if (IsPush()) {
            Press();
            return 0;
        }
        return SendToParent(message, static_cast<WPARAM>(id), -1);
    case WM_LBUTTONUP:
        if (!IsPush()) return SendToParent(WM_COMMAND, static_cast<WPARAM>(id), -1);
        // Capture is given back even when the pointer left the button, and before the command,
        // whose handler may open another window.
        ReleaseMouse();
        if (!IsDown()) return 0;
        Draw(kButtonUp);
        return SendToParent(WM_COMMAND, static_cast<WPARAM>(id),
                            ControlHandleParam(WM_LBUTTONUP, window));
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        if (IsPush()) return 0;
        return SendToParent(message, static_cast<WPARAM>(id), -1);
    default:
        break;
    }
    if (message >= kFirstPrivateMessage) return SendToParent(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}
