/*
 * Paints boxed text, bevel frames, plain fills and focus rectangles directly with GDI. Each
 * function draws through a DrawingDc, which takes the caller's DC or fetches the window's own.
 * Colour indices and style bits are turned into the shared brushes, pens and fonts of the UI
 * objects, so those must be acquired before anything is drawn.
 */
#include "toolkit/ui_drawing.h"

#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_objects.h"

#include <cstring>

namespace {

// The DC to draw on: the caller's, or the window's own for the lifetime of the object.
class DrawingDc {
public:
    DrawingDc(HWND hwnd, HDC hdc) : hwnd_(hwnd), dc_(hdc), own_(hdc == nullptr) {
        if (own_) dc_ = GetDC(hwnd);
    }
    ~DrawingDc() {
        // A DC that was passed in stays with its caller, who may still be painting with it.
        if (own_ && dc_) ReleaseDC(hwnd_, dc_);
    }
    DrawingDc(const DrawingDc&) = delete;
    DrawingDc& operator=(const DrawingDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
    bool own_;
};

// Fills w x h pixels: a Rectangle with the null pen leaves out its right and bottom edge.
void FillPixels(HDC dc, int left, int top, int w, int h, HBRUSH brush) {
    HGDIOBJ oldPen = SelectObject(dc, GetUiObjects().nullPen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // For left 10 and w 5 the right argument is 16. Rectangle stops before 16 and the null pen
    // drops column 15, so columns 10 to 14 are filled.
    Rectangle(dc, left, top, left + w + 1, top + h + 1);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

} // namespace

void DrawBoxedText(HWND hwnd, HDC hdc, int left, int top, int w, int h, int fillColor,
                   int textColor, int style, const char* text, int inset) {
    if (!IsWindowVisible(hwnd)) return;
    DrawingDc dc(hwnd, hdc);
    if (!dc.Get()) return;
    SetMapMode(dc.Get(), MM_TEXT);
    const int saved = SaveDC(dc.Get());
    if (fillColor >= 0) FillPixels(dc.Get(), left, top, w, h, GetUiBrush(fillColor));
    IntersectClipRect(dc.Get(), left, top, left + w - 1, top + h - 1);
    SelectObject(dc.Get(), GetUiFont(style));
    SetTextColor(dc.Get(), GetUiColor(textColor));
    SetBkMode(dc.Get(), TRANSPARENT);
    if (!text) text = "";
    const int length = static_cast<int>(std::strlen(text));
    // GetUiFont makes the same substitution for style 0, so font and alignment come from the same
    // bits.
    const int effective = style ? style : GetToolkitSettings().textStyle;
    if (effective & kTextWordWrap) {
        UINT format = DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER;
        format |= (effective & kTextRight)     ? DT_RIGHT
                  : (effective & kTextCentred) ? DT_CENTER
                                               : DT_LEFT;
        RECT box{left, top, left + w, top + h};
        DrawTextA(dc.Get(), text, length, &box, format);
    } else {
        // With h 20, a text height of 13 and inset 2, y is top + 3 + 2. A line taller than the box
        // starts above top before inset is added, and the clip region cuts it.
        const int y = top + ((h - GetUiObjects().textHeight) >> 1) + inset;
        int x = left + inset;
        if (effective & (kTextRight | kTextCentred)) {
            const int width =
                static_cast<int>(LOWORD(GetTabbedTextExtentA(dc.Get(), text, length, 0, nullptr)));
            // With left 0, w 100 and a width of 40, right-aligned text covers 59 to 98, the last
            // column inside the clip.
            x = (effective & kTextRight) ? left + w - width - 1 : left + (w - width) / 2 + inset;
        }
        TextOutA(dc.Get(), x, y, text, length);
    }
    RestoreDC(dc.Get(), saved);
}

void DrawBevelFrame(HWND hwnd, HDC hdc, int left, int top, int right, int bottom, int colorA,
                    int colorB) {
    DrawingDc dc(hwnd, hdc);
    if (!dc.Get()) return;
    SetMapMode(dc.Get(), MM_TEXT);
    HGDIOBJ oldBrush = SelectObject(dc.Get(), GetUiObjects().nullBrush);
    HGDIOBJ oldPen = SelectObject(dc.Get(), GetUiPen(colorA));
    if (colorA == colorB) {
        Rectangle(dc.Get(), left, top, right + 1, bottom + 1);
    } else {
        // LineTo leaves out its end point. This stroke therefore stops at right - 1, and the
        // second one aims at top - 1 so that the pixel at (right, top) is drawn in colorB.
        MoveToEx(dc.Get(), left, bottom - 1, nullptr);
        LineTo(dc.Get(), left, top);
        LineTo(dc.Get(), right, top);
        SelectObject(dc.Get(), GetUiPen(colorB));
        MoveToEx(dc.Get(), left, bottom, nullptr);
        LineTo(dc.Get(), right, bottom);
        LineTo(dc.Get(), right, top - 1);
    }
    SelectObject(dc.Get(), oldPen);
    SelectObject(dc.Get(), oldBrush);
}

void FillUiRect(HWND hwnd, HDC hdc, int left, int top, int w, int h, int color) {
    DrawingDc dc(hwnd, hdc);
    if (dc.Get()) FillPixels(dc.Get(), left, top, w, h, GetUiBrush(color));
}

void DrawFocusFrame(HWND hwnd, HDC hdc, int left, int top, int right, int bottom) {
    DrawingDc dc(hwnd, hdc);
    if (!dc.Get()) return;
    SetMapMode(dc.Get(), MM_TEXT);
    RECT r{left, top, right, bottom};
    DrawFocusRect(dc.Get(), &r);
}
