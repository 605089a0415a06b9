/*
 * Draws the shared parts of the controls, such as bevels, arrows and scroll-bar shafts, from
 * system colours, and carries the messages by which a control asks its parent for colours or
 * reports an event. Bevels are built from one-pixel strips made by Edge and Fill. FillShaft alone
 * keeps state between calls: a cached checkerboard for each of its two looks.
 */
#include "platform/user/controls/control_paint.h"

#include <algorithm>

namespace platform {
namespace {

// Right and bottom are exclusive. The system owns the brush, so it is not deleted.
void Fill(HDC dc, int left, int top, int right, int bottom, int colour) {
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, GetSysColorBrush(colour));
}

// Top-left and bottom-right one-pixel lines of a rectangle.
void Edge(HDC dc, const RECT& r, int topLeft, int bottomRight) {
    // The upper and left lines stop one pixel short, so the top-right and bottom-left corners take
    // the bottomRight colour.
    Fill(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
    Fill(dc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
    Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    Fill(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

// Exchanges the red and blue bytes: 0x00112233 becomes 0x00332211.
DWORD Swap(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

} // namespace

void DrawButtonFace(HDC dc, const RECT& r, bool pressed) {
    if (r.right - r.left <= 0 || r.bottom - r.top <= 0) return;
    // A pressed face is flat, with a one-pixel frame, while a raised one has two rings of light
    // and shadow.
    if (pressed) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
        Fill(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, COLOR_3DFACE);
        return;
    }
    Edge(dc, r, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (inner.right <= inner.left || inner.bottom <= inner.top) return;
    Edge(dc, inner, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW);
    Fill(dc, inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1, COLOR_3DFACE);
}

// Draws a border two pixels wide and leaves the inside to the caller.
void DrawSunkenEdge(HDC dc, const RECT& r) {
    Edge(dc, r, COLOR_3DSHADOW, COLOR_3DHIGHLIGHT);
    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (inner.right > inner.left && inner.bottom > inner.top)
        Edge(dc, inner, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
}

void DrawArrow(HDC dc, const RECT& r, ArrowDirection direction, bool enabled, int offset) {
    int w = r.right - r.left, h = r.bottom - r.top;
    // The | 1 makes the base odd, so the arrow ends in a single pixel. A 16 by 16 box gives base 7
    // and depth 4, with lines of 7, 5, 3 and 1; tiny boxes get one pixel.
    int base = std::max(1, ((std::min(w, h) - 4) / 2) | 1);
    int depth = (base + 1) / 2;
    bool vertical = direction == ArrowDirection::Up || direction == ArrowDirection::Down;
    int cx = r.left + (w - (vertical ? base : depth)) / 2 + offset;
    int cy = r.top + (h - (vertical ? depth : base)) / 2 + offset;
    auto draw = [&](int x0, int y0, int colour) {
        for (int i = 0; i < depth; ++i) {
            int len = base - 2 * i;
            switch (direction) {
            case ArrowDirection::Up:
                Fill(dc, x0 + i, y0 + depth - 1 - i, x0 + i + len, y0 + depth - i, colour);
                break;
            case ArrowDirection::Down:
                Fill(dc, x0 + i, y0 + i, x0 + i + len, y0 + i + 1, colour);
                break;
            case ArrowDirection::Left:
                Fill(dc, x0 + depth - 1 - i, y0 + i, x0 + depth - i, y0 + i + len, colour);
                break;
            case ArrowDirection::Right:
                Fill(dc, x0 + i, y0 + i, x0 + i + 1, y0 + i + len, colour);
                break;
            }
        }
    };
    if (enabled) {
        draw(cx, cy, COLOR_BTNTEXT);
        return;
    }
    // The light copy, one pixel down and right, goes first so that the grey arrow covers it and
    // looks engraved.
    draw(cx + 1, cy + 1, COLOR_3DHIGHLIGHT);
    draw(cx, cy, COLOR_GRAYTEXT);
}

void FillShaft(HDC dc, const RECT& r, bool pressed) {
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    // The checkerboard is drawn once into a memory bitmap (one pixel wider than any shaft so
    // far, for the offset that keeps the pattern fixed to the pixels) and copied from there.
    struct Pattern {
        HDC dc = nullptr;
        int width = 0;
        int height = 0;
    };
    static Pattern patterns[2];
    Pattern& p = patterns[pressed ? 1 : 0];
    if (p.width < w + 1 || p.height < h) {
        // Neither size ever shrinks, so switching between tall and wide shafts does not rebuild
        // the pattern each time. A shaft 16 wide needs 17 columns.
        int width = std::max(p.width, w + 1), height = std::max(p.height, h);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes row 0 the top row.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap == nullptr || bits == nullptr) return;
        // The DIB holds 0x00RRGGBB; COLORREF is 0x00BBGGRR.
        DWORD a = Swap(GetSysColor(pressed ? COLOR_3DDKSHADOW : COLOR_3DHIGHLIGHT));
        DWORD b = Swap(GetSysColor(pressed ? COLOR_3DSHADOW : COLOR_3DFACE));
        auto* px = static_cast<DWORD*>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    ((x + y) & 1) ? b : a;
        if (p.dc == nullptr) p.dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(p.dc, bitmap);
        // The old bitmap can be deleted only once it is out of the DC. On the first pass it is the
        // DC's own default bitmap, which must be left alone.
        if (old && p.width > 0) DeleteObject(old);
        p.width = width;
        p.height = height;
    }
    // Starting at column 0 or 1 by the parity of left + top gives each screen pixel the same
    // colour wherever the shaft begins, so neighbouring pieces join without a seam.
    BitBlt(dc, r.left, r.top, w, h, p.dc, (r.left + r.top) & 1, 0, SRCCOPY);
}

HBRUSH ControlColour(HWND control, UINT message, HDC dc) {
    HWND parent = GetParent(control);
    bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    int background = field ? COLOR_WINDOW : COLOR_3DFACE;
    // Defaults are set before the parent is asked, so it can override them on the DC. The caller
    // must not delete the brush, which belongs to the parent or the system.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(background));
    HBRUSH brush = nullptr;
    if (parent)
        brush = reinterpret_cast<HBRUSH>(SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(control)));
    return brush ? brush : GetSysColorBrush(background);
}

void NotifyParent(HWND control, int code) {
    HWND parent = GetParent(control);
    if (parent == nullptr) return;
    // SendMessage returns only after the parent has handled the code, so the control may be gone
    // by then.
    SendMessageA(parent, WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), static_cast<WORD>(code)),
                 reinterpret_cast<LPARAM>(control));
}

} // namespace platform
