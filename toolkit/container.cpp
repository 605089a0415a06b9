/*
 * Paints a panel with its frames, relays what its children send to the parent, and hands the focus
 * it receives to one of its children. HandleMessage sorts the messages: painting and focus are
 * dealt with here, while commands, scrolling, keys, mouse and private messages go up through
 * SendToParent. Frames lie in four parallel arrays, filled up to frameCount by AddFrame and drawn
 * by Paint.
 */
#include "toolkit/container.h"

#include "toolkit/float_hint.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_drawing.h"

namespace {

constexpr std::uint32_t kContainerStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP;

// Reads the child's own WS_VISIBLE bit, so the answer does not depend on whether the page around
// it is shown.
bool IsTabStop(HWND child) {
    const auto childStyle = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
    return (childStyle & WS_VISIBLE) && (childStyle & WS_TABSTOP);
}

} // namespace

XLibContainer::XLibContainer(WindowBase* parentObject, const char* title, int controlId, int left,
                             int top, int width, int height, std::uint32_t extraStyle,
                             std::int16_t background)
    : XLibControl(parentObject, title, controlId, left, top, width, height) {
    style = extraStyle | kContainerStyle;
    backgroundColor = background ? background : GetToolkitSettings().backgroundColor;
}

void XLibContainer::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibContainer";
}

void XLibContainer::AddFrame(int left, int top, int width, int height) {
    if (frameCount >= kMaxContainerFrames) return;
    frameLeft[frameCount] = left;
    frameTop[frameCount] = top;
    // Right and bottom are kept as coordinates, not sizes: AddFrame(10, 10, 100, 20) stores 110
    // and 30.
    frameRight[frameCount] = left + width;
    frameBottom[frameCount] = top + height;
    ++frameCount;
}

void XLibContainer::AddControlFrame(const WindowBase* control) {
    if (!control) return;
    // A control at (10, 10) of 100 x 20 gives a frame from (9, 9) to (110, 30), just outside the
    // pixels 10 to 109 and 10 to 29 that the control covers.
    AddFrame(control->x - 1, control->y - 1, control->w + 1, control->h + 1);
}

void XLibContainer::ShowHint(WindowBase* control, const char* text) {
    TrackSystemControlHint(&hintControl, hintText, control, text);
}

// Each time the page gets the focus, the focus moves on to its next visible tab-stop child, in
// sibling order after the one that had it last, wrapping round once. Only direct children count:
// the edit of a spin button or the controls of a nested page are reached through their parent.
void XLibContainer::PassFocusOn() {
    HWND first = nullptr;
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsTabStop(c)) {
            first = c;
            break;
        }
    if (!first) return;
    // The remembered child may have been destroyed or moved to another parent since; walking on
    // from it would then fail or pass through another window's children.
    if (lastFocus && (!IsWindow(lastFocus) || GetParent(lastFocus) != hwnd)) lastFocus = nullptr;
    HWND next = nullptr;
    if (lastFocus) {
        for (HWND c = GetWindow(lastFocus, GW_HWNDNEXT); c; c = GetWindow(c, GW_HWNDNEXT))
            if (IsTabStop(c)) {
                next = c;
                break;
            }
    }
    lastFocus = next ? next : first;
    SetFocus(lastFocus);
}

void XLibContainer::Paint(HWND window) {
    PAINTSTRUCT ps;
    paintDc = BeginPaint(window, &ps);
    // The whole client area is filled because WM_ERASEBKGND is answered without erasing.
    FillUiRect(window, paintDc, 0, 0, w, h, backgroundColor);
    for (int i = 0; i < frameCount; ++i)
        DrawBevelFrame(window, paintDc, frameLeft[i], frameTop[i], frameRight[i], frameBottom[i], 2,
                       5);
    EndPaint(window, &ps);
    paintDc = nullptr;
    // Posted rather than sent, so the parent handles it after this paint has ended.
    if (parent)
        PostMessageA(parent->hwnd, MsgContainerPainted, static_cast<WPARAM>(id),
                     ControlHandleParam(WM_PAINT, window));
}

LRESULT XLibContainer::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
        PassFocusOn();
        return 0;
    case WM_KILLFOCUS:
        return 0;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
        return SendToParent(message, wParam, lParam);
    default:
        break;
    }
    // The wheel lies outside this mouse range and goes to DefWindowProcA.
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
        (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) || message >= kFirstPrivateMessage)
        return SendToParent(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}
