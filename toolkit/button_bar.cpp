/*
 * Builds a row, column or floating box of XLibBButton children from a table and passes their
 * messages on to the bar's parent. The constructor fixes the positions of docked buttons;
 * LayoutButtons, run on creation and on each WM_SIZE, then only shows or hides those, but places
 * the buttons of a floating bar anew. A floating bar's new size first goes through SnapSize in
 * WM_WINDOWPOSCHANGING, so that the layout that follows finds room for whole rows. The hover state
 * lives in hoveredId and is refreshed on mouse moves.
 */
#include "toolkit/button_bar.h"

#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_drawing.h"
#include "toolkit/ui_objects.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kFloatingBarStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kDockedBarStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

int HalfCaption() {
    return GetSystemMetrics(SM_CYCAPTION) >> 1;
}

// Rounds up for positive operands: 7 buttons in 3 columns need (7 + 3 - 1) / 3 = 3 rows. b must
// not be 0.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// Without move, left and top are ignored and the button keeps its place.
void ShowAt(HWND button, bool shown, int left, int top, bool move) {
    UINT how = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    how |= shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    if (!move) how |= SWP_NOMOVE;
    SetWindowPos(button, nullptr, left, top, 0, 0, how);
}

// The bar's visible child at a client point, the bar itself over its background (hidden buttons
// included), or null outside it.
HWND VisibleChildAt(HWND bar, POINT p) {
    HWND child = ChildWindowFromPoint(bar, p);
    return child && child != bar && !IsWindowVisible(child) ? bar : child;
}

} // namespace

XLibBBarWin::XLibBBarWin(WindowBase* parentObject, const char* windowTitle, int barId, int left,
                         int top, int width, int height, std::int16_t barFlags,
                         std::int16_t background, const BarButtonSpec* table, int barButtonWidth,
                         int barButtonHeight, int barMargin, int barGap)
    : XLibWindow(parentObject, windowTitle), flags(barFlags), backgroundColor(background),
      buttonWidth(barButtonWidth), buttonHeight(barButtonHeight), margin(barMargin), gap(barGap) {
    id = barId;
    x = left;
    y = top;
    w = width;
    h = height;
    style = IsFloating() ? kFloatingBarStyle : kDockedBarStyle;
    // A nonzero status or a null table leaves a bar without buttons.
    if (status != 0 || !table) return;
    int running = margin;
    for (int i = 0; i < kMaxBarButtons && table[i].id != 0; ++i) {
        const BarButtonSpec& spec = table[i];
        // A gap entry only moves the running position and takes no slot in buttons. With margin 2,
        // gap 1 and buttons 20 wide, the second button stands at 23; a gap entry of 6 before it
        // makes that 29.
        if (spec.id < 0) {
            running += GetToolkitSettings().barGap;
            continue;
        }
        // Both sizes must be given; with one of them 0 the bar's size is used for both.
        const bool ownSize = spec.width != 0 && spec.height != 0;
        const int bw = ownSize ? spec.width : buttonWidth;
        const int bh = ownSize ? spec.height : buttonHeight;
        int bx = 0, by = 0; // a floating bar's buttons are placed by the layout
        if (!IsFloating() && (flags & kBarHorizontal)) {
            bx = running;
            by = margin;
            running += bw + gap;
        } else if (!IsFloating()) {
            bx = margin;
            by = running;
            running += bh + gap;
        }
        auto* button = new XLibBButton(this, spec.text, spec.id, bx, by, bw, bh, spec.flags,
                                       spec.bitmapId, spec.bitmapId);
        button->style = WS_CHILD | WS_VISIBLE;
        button->SetHint(spec.hint);
        // Cannot overrun the array, as the loop reads at most kMaxBarButtons entries and each adds
        // one button at most.
        buttons[buttonCount++] = button;
    }
}

void XLibBBarWin::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibBBarWin";
}

// Searches in table order, so the first of several buttons with one id is found.
XLibBButton* XLibBBarWin::FindButton(int buttonId) const {
    for (int i = 0; i < buttonCount; ++i)
        if (buttons[i]->id == buttonId) return buttons[i];
    return nullptr;
}

void XLibBBarWin::OnCreated() {
    LayoutButtons();
    // Shows the bar without activating it.
    showCommand = SW_SHOWNA;
}

void XLibBBarWin::LayoutButtons() {
    RECT client{};
    GetClientRect(hwnd, &client);
    if (IsFloating()) {
        int bx = margin;
        int by = margin + HalfCaption();
        for (int i = 0; i < buttonCount; ++i) {
            // Starts a new row when the next button would cross the right edge; the first button
            // stays in the first row however narrow the bar is. With margin 2, gap 1, width 20 and
            // a client width of 50, buttons stand at 2 and 23, and the third (44 + 20 > 50) wraps.
            if (i > 0 && bx + buttonWidth > client.right) {
                by += buttonHeight + gap;
                bx = margin;
            }
            // A row that would be cut off at the bottom is hidden as a whole.
            ShowAt(buttons[i]->hwnd, by + buttonHeight <= client.bottom, bx, by, true);
            bx += buttonWidth + gap;
        }
        return;
    }
    for (int i = 0; i < buttonCount; ++i) {
        const XLibBButton* b = buttons[i];
        // Only the direction in which the bar runs is tested; the zeros passed below have no
        // effect because nothing is moved.
        const bool fits =
            (flags & kBarHorizontal) ? b->x + b->w <= client.right : b->y + b->h <= client.bottom;
        ShowAt(b->hwnd, fits, 0, 0, false);
    }
}

void XLibBBarWin::Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    const int cw = client.right;
    const int ch = client.bottom;
    const int background = backgroundColor ? backgroundColor : GetToolkitSettings().backgroundColor;
    FillUiRect(window, dc, 0, 0, cw, ch, background);
    if (flags & kBarFrame) {
        DrawBevelFrame(window, dc, 0, 0, cw - 1, ch - 1, background, 1);
        // With both flags the raised frame moves one pixel in, so that it does not cover the outer
        // one.
        if (flags & kBarRaisedFrame) DrawBevelFrame(window, dc, 1, 1, cw - 2, ch - 2, 5, 2);
    } else if (flags & kBarRaisedFrame) {
        DrawBevelFrame(window, dc, 0, 0, cw - 1, ch - 1, 5, 2);
    }
    if (IsFloating() && title[0]) {
        LOGFONTA lf{};
        // 8 points at 96 dpi: 8 * 96 / 72 rounds to 11. The negative sign asks for the character
        // height, not the cell height.
        lf.lfHeight = -MulDiv(8, 96, 72);
        lf.lfWeight = 300;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfOutPrecision = 5;
        lf.lfClipPrecision = 2;
        lf.lfQuality = 2;
        lf.lfPitchAndFamily = 0x20;
        std::strcpy(lf.lfFaceName, "Arial");
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        // This strip ends where LayoutButtons puts the first row, so the two must change together.
        RECT top{0, 1, cw, margin + HalfCaption()};
        DrawTextA(dc, title, -1, &top, DT_CENTER | DT_TOP | DT_SINGLELINE);
        // The font has to leave the DC before it is deleted.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    EndPaint(window, &ps);
}

// A floating bar keeps whole rows and columns of buttons: a change of height picks the rows, any
// other change the columns.
void XLibBBarWin::SnapSize(WINDOWPOS* pos) const {
    const int n = buttonCount;
    // Keeps the divisions below from dividing by zero; the proposed size then stands.
    if (n == 0 || buttonWidth <= 0 || buttonHeight <= 0) return;
    int columns = 0;
    // An unchanged width means that only the height is being changed.
    if (pos->cx == w) {
        const int rows = std::min(pos->cy / buttonHeight, n);
        // Less than one button of height gives 0 rows, which is taken as one row of all the
        // buttons and never reaches CeilDiv as a divisor.
        columns = rows <= 0 ? n : CeilDiv(n, rows);
    } else {
        columns = std::clamp(pos->cx / buttonWidth, 1, n);
    }
    // Ten buttons of 24 x 22 with gap 1 and margin 3, pulled to a width of 100: 100 / 24 = 4
    // columns, so 3 rows. The width becomes 96 + 3 + 6 = 105 and the height 6 + 2 + 66 = 74 plus
    // half a caption.
    const int rows = CeilDiv(n, columns);
    pos->cx = columns * buttonWidth + (columns - 1) * gap + 2 * margin;
    pos->cy = 2 * margin + (rows - 1) * gap + rows * buttonHeight + HalfCaption();
}

// Over a button: nowhere (the button takes the mouse); the margins size the box, the rest of
// the background drags it.
LRESULT XLibBBarWin::HitTest(HWND window, LPARAM lParam) const {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(window, &p);
    if (VisibleChildAt(window, p) != window) return HTNOWHERE;
    RECT client{};
    GetClientRect(window, &client);
    const int e = margin + 1;
    const bool left = p.x < e;
    const bool right = p.x >= client.right - e;
    const bool top = p.y < e;
    const bool bottom = p.y >= client.bottom - e;
    // The order covers all four corners: the top edge settles both upper ones, then the right edge
    // the lower right one, then the bottom edge the lower left one.
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (right) return bottom ? HTBOTTOMRIGHT : HTRIGHT;
    if (bottom) return left ? HTBOTTOMLEFT : HTBOTTOM;
    if (left) return HTLEFT;
    // Makes the default window procedure drag the bar as if by a title bar.
    return HTCAPTION;
}

// Hover notices by the window under the cursor: a button (or 0 outside the bar) when it changes,
// a leave notice when the cursor is back over the bar itself.
void XLibBBarWin::TrackHover() {
    if (!parent) return;
    POINT p{};
    // Reads the cursor itself, so the result does not depend on whose coordinates the move message
    // carries.
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    HWND under = VisibleChildAt(hwnd, p);
    if (under == hwnd) {
        if (hoveredId) {
            PostMessageA(parent->hwnd, MsgBarButtonLeave, static_cast<WPARAM>(hoveredId), 0);
            hoveredId = 0;
        }
        return;
    }
    const int overId = under ? GetDlgCtrlID(under) : 0;
    // Mouse moves come in streams; comparing with hoveredId posts one notice for each change.
    if (overId != hoveredId) {
        hoveredId = static_cast<std::int16_t>(overId);
        PostMessageA(parent->hwnd, MsgBarButtonHover, static_cast<WPARAM>(overId), 0);
    }
}

LRESULT XLibBBarWin::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        LayoutButtons();
        break;
    case WM_GETMINMAXINFO:
        if (IsFloating() && !IsIconic(window)) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            const int border = GetSystemMetrics(SM_CXBORDER);
            info->ptMinTrackSize.x = buttonWidth + 2 * (margin + border);
            info->ptMinTrackSize.y = buttonHeight + 2 * (margin + border);
            return 0;
        }
        break;
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // With SWP_NOSIZE cx and cy carry no size, so plain moves are left alone. The break lets
        // the default procedure go on with the adjusted values.
        if (IsFloating() && pos && !(pos->flags & SWP_NOSIZE)) SnapSize(pos);
        break;
    }
    case WM_WINDOWPOSCHANGED:
        // Hands the keyboard back to the parent after a move, a resize or a show.
        if (parent) SetFocus(parent->hwnd);
        break;
    case WM_NCHITTEST:
        if (IsFloating()) return HitTest(window, lParam);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
    case WM_COMMAND:
        if (!parent) break;
        // Moves the focus as well, so that the next keys reach the parent directly.
        SetFocus(parent->hwnd);
        return SendMessageA(parent->hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE:
        TrackHover();
        return parent ? SendMessageA(parent->hwnd, message, wParam, lParam) : 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
