/*
 * Shows a modal message box and returns the id of the chosen button. MessageBoxA fills a Box on
 * its stack, lays it out and hands its address to the window, where BoxProc keeps it as user data.
 * Keys, clicks, the close box and EndMessageBox all end in Answer, which only records the result;
 * the modal loop notices it and MessageBoxA then restores the disabled windows and destroys the
 * box. The window must therefore be gone before MessageBoxA returns, since it points into that
 * stack frame.
 */
#include "platform/user/message_box.h"

#include "platform/user/loop_observer.h"
#include "platform/user/modal_loop.h"
#include "platform/user/system_classes.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_lifecycle.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr char kBoxClass[] = "#32770";
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Layout distances and sizes, in client pixels.
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

struct Button {
    int id;
    const char* label;
    RECT rect{};
};

// State shared by MessageBoxA and BoxProc. There is at least one button, so focused is a valid
// index throughout.
struct Box {
    std::string text;
    std::string caption;
    UINT flags = 0;
    std::vector<Button> buttons;
    int focused = 0;
    int pressed = -1; // the button held down by the mouse
    int escape = 0;   // the answer of Esc and the close box, 0 for none
    RECT textRect{};
    bool ended = false;
    int result = 0;
};

// The order is the order on screen from left to right, and also the index that the default-button
// flags and the focus use. An unlisted type gets a lone OK.
std::vector<Button> ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

// Cancel answers Esc where there is such a button, and a plain OK box answers IDOK. Yes/No and
// Abort/Retry/Ignore give 0, which Answer ignores, so those boxes can't be dismissed without a
// choice.
int EscapeAnswer(const Box& box) {
    for (const Button& b : box.buttons)
        if (b.id == IDCANCEL) return IDCANCEL;
    return (box.flags & MB_TYPEMASK) == MB_OK ? IDOK : 0;
}

// Null until WM_NCCREATE has stored the pointer.
Box* BoxOf(HWND hwnd) {
    return reinterpret_cast<Box*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

HFONT BoxFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Used both to measure and to draw the text, so that the lines break at the same places.
// DT_NOPREFIX shows an ampersand in the message as it is.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT;

// Sizes the box for its text and buttons; returns the client size.
SIZE Layout(Box& box) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, BoxFont());
    // Text wraps at five eighths of the screen width, 640 pixels on a screen 1024 wide.
    int maxText = GetSystemMetrics(SM_CXSCREEN) * 5 / 8;
    RECT t{0, 0, maxText, 0};
    DrawTextA(dc, box.text.c_str(), static_cast<int>(box.text.size()), &t,
              kTextFormat | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    bool icon = (box.flags & MB_ICONMASK) != 0;
    // For text of 200 by 13 with an icon and one OK button, the text starts at x = 12 + 32 + 12 =
    // 56 and the client width is 56 + 200 + 12 = 268. The row is as tall as the icon, so the
    // buttons start at y = 12 + 32 + 12 = 56 and the client height is 56 + 23 + 12 = 91.
    int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
    int textHeight = std::max<int>(t.bottom - t.top, icon ? kIconSize : 0);
    int n = static_cast<int>(box.buttons.size());
    int buttonsWidth = n * kButtonWidth + (n - 1) * kButtonGap;
    int width = std::max(textLeft + static_cast<int>(t.right - t.left) + kMargin,
                         buttonsWidth + 2 * kMargin);
    // Text shorter than the icon is centred beside it: a height of 13 gives 12 + (32 - 13) / 2 =
    // 21.
    int textTop =
        kMargin + (icon && t.bottom - t.top < kIconSize ? (kIconSize - (t.bottom - t.top)) / 2 : 0);
    box.textRect = {textLeft, textTop, textLeft + static_cast<int>(t.right - t.left) + 1,
                    textTop + static_cast<int>(t.bottom - t.top)};
    int buttonTop = kMargin + textHeight + kMargin;
    int x = (width - buttonsWidth) / 2;
    for (Button& b : box.buttons) {
        b.rect = {x, buttonTop, x + kButtonWidth, buttonTop + kButtonHeight};
        x += kButtonWidth + kButtonGap;
    }
    return {width, buttonTop + kButtonHeight + kMargin};
}

void Fill(HDC dc, RECT r, int colour) {
    FillRect(dc, &r, GetSysColorBrush(colour));
}

// Icons other than the three named cases get the blue disc with an "i". The glyph is drawn in the
// font the caller has selected.
void DrawIconShape(HDC dc, UINT icon, int x, int y) {
    COLORREF fill = RGB(0, 0, 255);
    const char* glyph = "i";
    switch (icon) {
    case MB_ICONHAND:
        fill = RGB(255, 0, 0);
        glyph = "X";
        break;
    case MB_ICONQUESTION:
        glyph = "?";
        break;
    case MB_ICONEXCLAMATION:
        fill = RGB(255, 255, 0);
        glyph = "!";
        break;
    default:
        break;
    }
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    if (icon == MB_ICONEXCLAMATION) {
        POINT triangle[3] = {{x + kIconSize / 2, y + 1},
                             {x + kIconSize - 1, y + kIconSize - 2},
                             {x, y + kIconSize - 2}};
        Polygon(dc, triangle, 3);
    } else {
        Ellipse(dc, x, y, x + kIconSize, y + kIconSize);
    }
    // The brush has to be out of the device context before it can be deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    RECT r{x, y + 2, x + kIconSize, y + kIconSize};
    SetTextColor(dc, icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
    DrawTextA(dc, glyph, 1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void DrawButton(HDC dc, const Button& b, bool focused, bool isDefault, bool pressed) {
    RECT r = b.rect;
    // The default frame takes the outermost pixel, and the button is drawn inside what remains.
    if (isDefault) {
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&r, -1, -1);
    }
    Fill(dc, r, COLOR_3DFACE);
    // Swapping the light and dark edges makes the button look sunken; the label moves one pixel
    // down and right to match.
    int light = pressed ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT;
    int dark = pressed ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW;
    Fill(dc, {r.left, r.top, r.right - 1, r.top + 1}, light);
    Fill(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, light);
    Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, dark);
    Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, dark);
    if (!pressed) {
        Fill(dc, {r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
        Fill(dc, {r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
    }
    RECT text = r;
    if (pressed) OffsetRect(&text, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // Without DT_NOPREFIX here, the ampersand in a label underlines its mnemonic.
    DrawTextA(dc, b.label, -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (focused) {
        RECT f = r;
        InflateRect(&f, -4, -4);
        DrawFocusRect(dc, &f);
    }
}

void Paint(HWND hwnd, Box& box) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all;
    GetClientRect(hwnd, &all);
    // The whole client area is filled here because WM_ERASEBKGND reports itself done without
    // painting.
    Fill(dc, all, COLOR_3DFACE);
    HGDIOBJ oldFont = SelectObject(dc, BoxFont());
    SetBkMode(dc, TRANSPARENT);
    if (UINT icon = box.flags & MB_ICONMASK) DrawIconShape(dc, icon, kMargin, kMargin);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT t = box.textRect;
    DrawTextA(dc, box.text.c_str(), static_cast<int>(box.text.size()), &t, kTextFormat);
    // The default frame follows the flags and stays put while the focus moves. Enter and Space
    // answer with the focused button, not the framed one.
    int defaultButton = std::min<int>(static_cast<int>((box.flags & MB_DEFMASK) >> 8),
                                      static_cast<int>(box.buttons.size()) - 1);
    for (size_t i = 0; i < box.buttons.size(); ++i)
        DrawButton(dc, box.buttons[i], static_cast<int>(i) == box.focused,
                   static_cast<int>(i) == defaultButton, static_cast<int>(i) == box.pressed);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// The first answer stands; later ones and 0 are dropped. The window is left alone, as its
// destruction belongs to MessageBoxA.
void Answer(Box& box, int answer) {
    if (answer == 0 || box.ended) return;
    box.ended = true;
    box.result = answer;
}

// Right and bottom edges are exclusive. The result is -1 in the gaps and outside the buttons.
int ButtonAt(const Box& box, int x, int y) {
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const RECT& r = box.buttons[i].rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int>(i);
    }
    return -1;
}

void Refocus(HWND hwnd, Box& box, int index) {
    int n = static_cast<int>(box.buttons.size());
    // Wraps at both ends. The extra n is needed because % keeps the sign in C++: with three
    // buttons, -1 becomes (-1 + 3) % 3 = 2, and 3 becomes 0.
    box.focused = ((index % n) + n) % n;
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The Box arrives as the creation parameter. Storing it at WM_NCCREATE makes it available to
    // the later creation messages; anything sent earlier takes the default path below.
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    Box* box = BoxOf(hwnd);
    if (box == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, *box);
        return 0;
    case WM_GETDLGCODE:
        // Tells dialog keyboard handling to leave the keys to this window, which does its own Tab,
        // arrow, Enter and Esc processing.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN:
        case VK_SPACE:
            Answer(*box, box->buttons[static_cast<size_t>(box->focused)].id);
            return 0;
        case VK_ESCAPE:
            Answer(*box, box->escape);
            return 0;
        case VK_TAB:
            Refocus(hwnd, *box, box->focused + (GetKeyState(VK_SHIFT) < 0 ? -1 : 1));
            return 0;
        case VK_LEFT:
        case VK_UP:
            Refocus(hwnd, *box, box->focused - 1);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            Refocus(hwnd, *box, box->focused + 1);
            return 0;
        default:
            return 0;
        }
    case WM_CHAR:
        for (const Button& b : box->buttons) {
            const char* amp = std::strchr(b.label, '&');
            // Setting bit 0x20 folds the case of letters, so both 'Y' (0x59) and 'y' (0x79) choose
            // "&Yes". No Alt is needed, and labels without an ampersand have no mnemonic.
            if (amp && amp[1] && (amp[1] | 0x20) == (static_cast<char>(wParam) | 0x20))
                Answer(*box, b.id);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        box->pressed = ButtonAt(*box, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (box->pressed >= 0) {
            box->focused = box->pressed;
            // Capture brings the button release here even if the mouse has left the window by
            // then.
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP: {
        // The pressed index is saved before it is reset, because the click counts only if the
        // release lands on the button that was pressed. Sliding off before letting go cancels it.
        int was = box->pressed;
        box->pressed = -1;
        if (GetCapture() == hwnd) ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        if (was >= 0 && ButtonAt(*box, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) == was)
            Answer(*box, box->buttons[static_cast<size_t>(was)].id);
        return 0;
    }
    case WM_CLOSE:
        // Returning without DefWindowProcA keeps the window from being destroyed by the default
        // handling. With an escape answer of 0 the close request has no effect.
        Answer(*box, box->escape);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

// False for a handle with no window, a window of another class or one with no Box stored; content
// is then left untouched.
bool DescribeMessageBox(HWND hwnd, MessageBoxContent* content) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr || !ClassNameEquals(w->windowClass->name.c_str(), kBoxClass)) return false;
    Box* box = BoxOf(hwnd);
    if (box == nullptr) return false;
    *content = {box->text, box->caption, box->flags};
    return true;
}

// Does nothing if the handle is not a message box. An answer of 0, or one given after the box has
// ended, changes nothing.
void EndMessageBox(HWND hwnd, int answer) {
    MessageBoxContent unused;
    if (!DescribeMessageBox(hwnd, &unused)) return;
    Answer(*BoxOf(hwnd), answer);
    PostMessageA(hwnd, WM_NULL, 0, 0); // wakes the box's loop if it waits
}

// No background brush is set, since BoxProc paints the whole client area itself.
void RegisterMessageBoxClass() {
    WNDCLASSA wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = BoxProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kBoxClass;
    RegisterSystemClass(wc);
}

} // namespace platform

using namespace platform;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // The box's class has to be registered before the window can be created.
    EnsureSystemClasses();
    Box box;
    box.text = text ? text : "";
    box.caption = caption ? caption : "Error";
    box.flags = type;
    box.buttons = ButtonsFor(type);
    box.escape = EscapeAnswer(box);
    // The default-button flags hold an index in bits 8 to 11, limited here to the last button:
    // MB_YESNO with MB_DEFBUTTON3 gives min(2, 1) = 1, the No button.
    box.focused = std::min<int>(static_cast<int>((type & MB_DEFMASK) >> 8),
                                static_cast<int>(box.buttons.size()) - 1);
    SIZE client = Layout(box);

    Window* ownerWindow = LookupWindow(owner);
    Window* ownerTop = ownerWindow ? TopLevelOf(ownerWindow) : nullptr;
    // Layout returns a client size, so the frame and caption are added to get the window size.
    RECT in = NonClientInsets(kBoxStyle, 0, false, true);
    int width = client.cx + in.left + in.right;
    int height = client.cy + in.top + in.bottom;
    RECT around = ownerTop
                      ? ownerTop->rect
                      : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Centred over the owner's top-level window, or the screen if there is none. An owner from x =
    // 100 to 500 and a box 224 wide give (600 - 224) / 2 = 188. The limit at 0 keeps the left and
    // top edges from going negative.
    int x = std::max<int>(0, (around.left + around.right - width) / 2);
    int y = std::max<int>(0, (around.top + around.bottom - height) / 2);

    // Who is disabled while the box runs: the owner, or every window for a task-modal box.
    std::vector<HWND> disabled;
    auto disable = [&](Window* t) {
        // Only windows that are visible and enabled are recorded, so one that was already disabled
        // stays so afterwards. Handles are kept instead of pointers because a window may be
        // destroyed while the loop runs.
        if (t && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED)) {
            disabled.push_back(t->handle);
            EnableWindow(t->handle, FALSE);
        }
    };
    // This happens before the box is created, so the box can't be among the windows it disables.
    if (type & MB_TASKMODAL) {
        std::vector<Window*> tops = TopLevelWindows();
        for (Window* t : tops) disable(t);
    } else {
        disable(ownerTop);
    }

    HWND hwnd = nullptr;
    {
        DialogCreationScope scope;
        hwnd = CreateWindowExA(WS_EX_DLGMODALFRAME |
                                   ((type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0),
                               kBoxClass, box.caption.c_str(), kBoxStyle, x, y, width, height,
                               ownerTop ? ownerTop->handle : nullptr, nullptr, nullptr, &box);
    }
    // Remains 0 if the window could not be created; the windows disabled above are enabled again
    // in that case too.
    int result = 0;
    if (hwnd != nullptr) {
        ShowWindow(hwnd, SW_SHOW);
        SetFocus(hwnd);
        MessageBeep(type & MB_ICONMASK);
        NotifyModalShown(ModalLoopKind::MessageBox, hwnd);
        RunModalLoop(
            ModalLoopKind::MessageBox, hwnd, [&] { return box.ended || !IsWindow(hwnd); }, nullptr);
        // The loop can also end without an answer, for example when the window was destroyed. The
        // escape answer is returned then, or the focused button's id where there is none, so the
        // caller still gets a button id.
        result = box.ended
                     ? box.result
                     : (box.escape ? box.escape : box.buttons[static_cast<size_t>(box.focused)].id);
    }
    // The owner comes back before the box goes, so the activation returns to it.
    for (HWND h : disabled) EnableWindow(h, TRUE);
    // The window may already be gone, or may never have been created. If it exists it must go now,
    // while the Box it points to is still alive.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    return result;
}
