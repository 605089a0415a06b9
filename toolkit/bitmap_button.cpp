/*
 * Implements a button that shows a text or a bitmap and reports to its parent by messages.
 * Painting and state changes both go through Draw, which works on the DC of a running WM_PAINT or
 * fetches its own. HandleMessage turns mouse and keyboard input into state changes and sends
 * clicks, drags and unhandled keys to the parent. Flags fix the look and behaviour, while state
 * holds what changes with use.
 */
#include "toolkit/bitmap_button.h"

#include "base/strings.h"
#include "toolkit/float_hint.h"
#include "toolkit/reserved_buttons.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_drawing.h"
#include "toolkit/ui_objects.h"

namespace {

// Any reserved id other than IdOk and IdCancel gets the hints bitmap.
int ReservedBitmap(int controlId) {
    switch (controlId) {
    case IdOk:
        return kOkBitmapId;
    case IdCancel:
        return kCancelBitmapId;
    default:
        return kHintsBitmapId;
    }
}

HBITMAP LoadFace(HINSTANCE instance, int bitmapId) {
    return LoadBitmapA(instance, MAKEINTRESOURCEA(bitmapId));
}

} // namespace

XLibBButton::XLibBButton(WindowBase* parentObject, const char* text, int controlId, int left,
                         int top, int width, int height, std::int16_t buttonFlags, int upBitmapId,
                         int downBitmapId)
    : XLibControl(parentObject, text, controlId, left, top, width, height), flags(buttonFlags) {
    const ToolkitSettings& settings = GetToolkitSettings();
    backgroundColor = settings.backgroundColor;
    textColor = settings.textColor;
    // Right alignment wins when both alignment flags are set; with neither, the style is 18.
    textStyle = (flags & kBButtonRight) ? 66 : (flags & kBButtonCentred) ? 34 : 18;
    if (IsReservedButtonId(controlId)) {
        if (flags & kBButtonBitmap) {
            // For a reserved id the bitmaps passed by the caller are replaced, and the button
            // becomes a framed push button. This must precede the style and the loading below,
            // which depend on flags and ids.
            upBitmapId = downBitmapId = ReservedBitmap(controlId);
            flags |= kBButtonFrame | kBButtonPush | kBButtonBitmap;
        }
        SetHint(ReservedButtonHint(controlId));
    }
    style = WS_CHILD | WS_VISIBLE;
    if (flags & kBButtonPush) style |= WS_TABSTOP;
    // Runs after the push test so that an owner-drawn push button ends up without a tab stop.
    if (flags & kBButtonOwnerDraw) style &= ~static_cast<std::uint32_t>(WS_TABSTOP);
    if (flags & kBButtonBitmap) {
        upBitmap = LoadFace(instance, upBitmapId);
        // With no separate down bitmap, both fields share one handle; the destructor compares them
        // so that it is deleted once.
        downBitmap = downBitmapId > 0 && downBitmapId != upBitmapId
                         ? LoadFace(instance, downBitmapId)
                         : upBitmap;
    }
}

XLibBButton::~XLibBButton() {
    if (downBitmap && downBitmap != upBitmap) DeleteObject(downBitmap);
    if (upBitmap) DeleteObject(upBitmap);
}

void XLibBButton::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibBButton";
}

void XLibBButton::SetDisabled(bool on) {
    if (on)
        state |= kButtonDisabled;
    else
        state &= ~kButtonDisabled;
    Draw(-1);
}

// Null leaves the present hint untouched, while an empty text removes it by clearing the flag.
void XLibBButton::SetHint(const char* hintText) {
    if (!hintText) return;
    CopyString(hint, hintText, sizeof hint - 1);
    if (hint[0])
        flags |= kBButtonHasHint;
    else
        flags &= ~kBButtonHasHint;
}

// A value of 0 or more replaces only the up and down bits and keeps the others, such as disabled;
// -1 just repaints. For a window that is missing or hidden, the state is still updated and only
// the drawing is skipped.
void XLibBButton::Draw(int newState) {
    if (newState >= 0)
        state = static_cast<std::int16_t>((state & ~(kButtonUp | kButtonDown)) |
                                          (newState & (kButtonUp | kButtonDown)));
    // A button disabled while pressed springs back up, so it cannot stay stuck down.
    if (IsDisabled() && IsDown())
        state = static_cast<std::int16_t>((state & ~kButtonDown) | kButtonUp);
    if (!hwnd || !IsWindowVisible(hwnd)) return;
    // The selection frame lies one pixel outside the button and is therefore drawn on the parent's
    // window, in the parent's coordinates.
    if ((flags & kBButtonSelected) && parent)
        DrawBevelFrame(parent->hwnd, nullptr, x - 1, y - 1, x + w, y + h, 1, 1);
    HDC dc = paintDc ? paintDc : GetDC(hwnd);
    // Counts the pixels used up by frames on each side. With both the sunken and the plain frame
    // it reaches 2, and a button 40 wide has 36 left for its face.
    int b = 0;
    if (flags & kBButtonSunkenFrame) {
        DrawBevelFrame(hwnd, dc, 0, 0, w - 1, h - 1, 2, 5);
        b = 1;
    }
    if (flags & kBButtonFrame) {
        if (IsPush())
            DrawBevelFrame(hwnd, dc, b, b, w - 1 - b, h - 1 - b, IsDown() ? 1 : 5,
                           IsDown() ? 5 : 1);
        else
            DrawBevelFrame(hwnd, dc, b, b, w - 1 - b, h - 1 - b, 0, 0);
        ++b;
    }
    // Saves the DC so that the clipping, and the raster operation DrawFace may set, are undone
    // before the bevel and the focus frame are drawn.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, b, b, w - b, h - b);
    const bool greyBitmap = IsDisabled() && (flags & kBButtonBitmap);
    FillUiRect(hwnd, dc, b, b, w - 2 * b, h - 2 * b, greyBitmap ? 5 : backgroundColor);
    if (!(flags & kBButtonOwnerDraw)) DrawFace(dc, b);
    RestoreDC(dc, saved);
    if (IsPush() && !(flags & (kBButtonOwnerDraw | kBButtonNoBevel)))
        DrawBevelFrame(hwnd, dc, b, b, w - 1 - b, h - 1 - b, IsDown() ? 2 : 3, IsDown() ? 3 : 2);
    if ((style & WS_TABSTOP) && HasFocus()) DrawFocusFrame(hwnd, dc, 4, 4, w - 4, h - 4);
    // A DC from BeginPaint belongs to the WM_PAINT handler and must not be released here.
    if (!paintDc) ReleaseDC(hwnd, dc);
}

// The text or the bitmap inside the frames, on the clipped DC.
void XLibBButton::DrawFace(HDC dc, int b) {
    // A text takes precedence over a bitmap; the bitmap is used only when the text flag is off or
    // the title is empty.
    if ((flags & kBButtonText) && title[0]) {
        DrawBoxedText(hwnd, dc, b + 2, b, w - 2 * b - 4, h - 2 * b, backgroundColor,
                      IsDisabled() ? 2 : textColor, textStyle, title, IsDown() ? 1 : 0);
        return;
    }
    if (!(flags & kBButtonBitmap)) return;
    HBITMAP face = IsDown() ? downBitmap : upBitmap;
    if (face) {
        BITMAP info{};
        GetObjectA(face, sizeof info, &info);
        const int shift = IsDown() && !(flags & kBButtonNoShift) ? 2 : 0;
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, face);
        // The copy starts at the window's corner and not inside the frame, so the clip region cuts
        // off the outer b rows and columns of the bitmap. When pressed, the picture moves 2 pixels
        // right and down unless kBButtonNoShift is set.
        BitBlt(dc, shift, shift, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        // The old object goes back first, so that the face is no longer selected when the DC is
        // deleted.
        SelectObject(source, old);
        DeleteDC(source);
    }
    if (IsDisabled()) {
        const ToolkitSettings& settings = GetToolkitSettings();
        SetROP2(dc, settings.disabledOverlayRop);
        FillUiRect(hwnd, dc, b, b, w - 2 * b, h - 2 * b, settings.disabledOverlayColor);
    }
}

void XLibBButton::ReleaseMouse() {
    RestoreCapture(previousCapture);
    previousCapture = nullptr;
}

LRESULT XLibBButton::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Comes before the switch, so a disabled button ignores input but still paints and handles its
    // other messages.
    if (IsDisabled() && IsInputMessage(message))
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if ((style & WS_TABSTOP) && IsWindowVisible(window))
            DrawFocusFrame(window, nullptr, 4, 4, w - 4, h - 4);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Draw picks this DC up through the member. It has to be reset after EndPaint, since a
        // later Draw would otherwise use a DC that is no longer valid.
        paintDc = BeginPaint(window, &ps);
        Draw(-1);
        EndPaint(window, &ps);
        paintDc = nullptr;
        // Draw has left the face blank, so the parent is told to fill it in. Painting has ended by
        // then, and the parent needs its own DC.
        if (flags & kBButtonOwnerDraw)
            return SendToParent(MsgBButtonPainted, static_cast<WPARAM>(id),
                                ControlHandleParam(WM_PAINT, window));
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, since Draw fills it anyway; erasing it here as well
        // would flicker.
        return 1;
    case WM_SETCURSOR:
        if (HIWORD(lParam) == WM_MOUSEMOVE) RequestHint(this, hint);
        break;
    case WM_KEYDOWN:
        // Holding the key repeats this message; the IsDown test keeps the button from being
        // redrawn each time.
        if (IsPush() && !IsDown() && wParam == VK_SPACE) Draw(kButtonDown);
        return SendToParent(message, wParam, lParam);
    case WM_KEYUP:
        if (IsDown() && wParam == VK_SPACE) {
            Draw(kButtonUp);
            // The click is sent on release, with the message that caused it packed into lParam, so
            // the parent can tell a key from the mouse.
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
        // Leaving the button while it is pressed releases it and starts a drag. The notice is sent
        // once, because IsDown is false from then on, and moving back in does not press it again.
        if (IsDown() && (px < 0 || py < 0 || px >= w || py >= h)) {
            Draw(kButtonUp);
            state |= kButtonDraggedOut;
            return SendToParent(MsgBButtonDragOut, static_cast<WPARAM>(id), lParam);
        }
        return SendToParent(WM_MOUSEMOVE, static_cast<WPARAM>(id), lParam);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The second press of a double click on a push button is a press like the first.
        if (message == WM_LBUTTONDBLCLK && !IsPush())
            return SendToParent(message, static_cast<WPARAM>(id), -1);
        SetFocus(window);
        // With the capture the button keeps receiving moves and the release outside its area;
        // without it, dragging out could go unnoticed.
        previousCapture = SetCapture(window);
        if (IsPush()) {
            Draw(kButtonDown);
            return 0;
        }
        return SendToParent(WM_LBUTTONDOWN, static_cast<WPARAM>(id), -1);
    case WM_LBUTTONUP:
        ReleaseMouse();
        // A press, a move out and a release thus give MsgBButtonDragOut and MsgBButtonDragDrop,
        // but no WM_COMMAND.
        if (state & kButtonDraggedOut) {
            state &= ~kButtonDraggedOut;
            return SendToParent(MsgBButtonDragDrop, static_cast<WPARAM>(id),
                                ControlHandleParam(WM_LBUTTONUP, window));
        }
        if (!IsPush()) return SendToParent(WM_COMMAND, static_cast<WPARAM>(id), -1);
        // A release without a press still in effect is not a click, so the parent hears nothing.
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
        // Push buttons swallow the right and middle buttons; other kinds pass them on with their
        // id.
        if (IsPush()) return 0;
        return SendToParent(message, static_cast<WPARAM>(id), -1);
    default:
        break;
    }
    // Private messages that the switch does not handle travel up to the parent, and the rest get
    // the system's default treatment.
    if (message >= kFirstPrivateMessage) return SendToParent(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}
