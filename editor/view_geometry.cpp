/*
 * Turns page positions in inches into canvas pixels using the zoom and scroll origin in the
 * settings record, and changes those values on scroll and zoom commands. ScrollView moves a bar
 * position and the scroll origin together, a tenth of an inch per position. ZoomView sets zoom and
 * origin directly, then calls ScrollView with the recompute code so that bar ranges and positions
 * are derived from them again. The ruler functions take their tick layout from GetRulerSpacing
 * and, with snapping on, leave the drawn ticks in the settings as guides.
 */
#include "editor/view_geometry.h"

#include "base/numbers.h"
#include "editor/cursors.h"
#include "editor/pointer_events.h"
#include "editor/rubber_bands.h"
#include "editor/selection_seam.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/drawing_document.h"
#include "engine/graphics_kernel.h"
#include "engine/palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Neighbouring steps differ by a factor of about the square root of 2, and index 6 is 1:1. The
// index query in ZoomView relies on the ascending order.
const float kZoomFactors[kZoomSteps] = {0.125f,    0.176777f, 0.25f,     0.353554f, 0.5f,
                                        0.707107f, 1.0f,      1.414214f, 2.0f,      2.82843f,
                                        4.0f,      5.656863f, 8.0f};

namespace {

// COLORREF holds blue in the high byte, so this is full red and green with less blue, a pale
// yellow.
constexpr COLORREF kPageTint = 0xC0FFFF;
constexpr COLORREF kRulerFace = 0xC0C0C0;
// The union of the line-left, line-right, page-left, page-right and horizontal-thumb codes.
// ScrollView takes a command without one of these bits as vertical.
constexpr int kHorizontalScrollBits = 0xCC10;

float Dpi() {
    return static_cast<float>(GetDeviceDpi(nullptr));
}
float Aspect() {
    return GetPixelAspect(nullptr);
}
float CanvasW() {
    return static_cast<float>(GetCanvasWidth(nullptr));
}
float CanvasH() {
    return static_cast<float>(GetCanvasHeight(nullptr));
}

// Scroll positions and limits are kept in 16-bit fields. Taking a long long lets callers finish
// their sums before the value is limited.
std::int16_t Clamp16(long long v) {
    return static_cast<std::int16_t>(std::clamp<long long>(v, -32768, 32767));
}

// The canvas pixel of a page point.
POINT ViewPoint(float x, float y) {
    // The page's y grows upwards and the canvas's downwards, so y is subtracted from the scroll
    // origin and counted from the last pixel row. With 96 dpi, zoom 1, aspect 1, no scroll and a
    // canvas 600 pixels high, the page point (1, 1) lands on pixel (96, 503).
    const AppSettings* s = GetSettings();
    const float d = Dpi() * s->zoom;
    return POINT{RoundToLong((x - s->scrollX) * d),
                 static_cast<LONG>(CanvasH()) - 1 + RoundToLong((s->scrollY - y) * Aspect() * d)};
}

void ResetDocumentContext() {
    InitDrawingContext(GetSettings()->canvasWindow, nullptr, GetDrawingDocument(), kOutputWindow);
}

// Page marks and ruler lines: outline type, black pen, white fill.
void SetMarkAttributes() {
    GxAttributes a{};
    a.renderType = RenderOutline;
    a.penColor = GetPaletteColor(255);
    a.fillColor = GetPaletteColor(0);
    a.fill2Color = GetPaletteColor(0);
    SetGxAttributes(&a);
}

void RulerLine(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

void RulerLabel(HDC dc, int x, int y, int value) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d", value);
    TextOutA(dc, x, y, text, n);
}

// A ruler's device context with its face painted, the black pen, the UI font and baseline
// text selected; null when the ruler cannot be drawn.
struct RulerPainter {
    // A null dc is the signal for failure: the constructor returns early with it unset, callers
    // test it, and the destructor then has nothing to undo.
    HWND window = nullptr;
    HDC dc = nullptr;
    int w = 0;
    int h = 0;
    HGDIOBJ oldPen = nullptr;
    HGDIOBJ oldFont = nullptr;

    explicit RulerPainter(HWND ruler) {
        if (!(GetSettings()->options & OptionRulers) || !ruler || !IsWindow(ruler)) return;
        RECT r{};
        GetClientRect(ruler, &r);
        dc = GetDC(ruler);
        if (!dc) return;
        window = ruler;
        w = r.right;
        h = r.bottom;
        HBRUSH face = CreateSolidBrush(kRulerFace);
        RECT all{0, 0, w, h};
        FillRect(dc, &all, face);
        DeleteObject(face);
        oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        if (GetSettings()->uiFont) oldFont = SelectObject(dc, GetSettings()->uiFont);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_BASELINE);
    }
    ~RulerPainter() {
        if (!dc) return;
        // The old pen and font go back before the context is released, so the shared UI font is
        // not left selected when SaveSettingsOnExit deletes it.
        SelectObject(dc, oldPen);
        if (oldFont) SelectObject(dc, oldFont);
        ReleaseDC(window, dc);
    }
    // A copy would release the same device context a second time.
    RulerPainter(const RulerPainter&) = delete;
    RulerPainter& operator=(const RulerPainter&) = delete;
};

// The distance between drawn ticks in inches, or 0 when snapping is off. With inches, a tickStep
// of 1 and 16 subdivisions it is 0.0625. It divides by subdivisions, which GetRulerSpacing
// therefore fills in even for a view without extent.
float GridStep(const RulerSpacing& sp) {
    if (!(GetSettings()->options & OptionSnapToGrid)) return 0.0f;
    return UnitToInches(static_cast<float>(sp.tickStep) / static_cast<float>(sp.subdivisions));
}

HWND ScrollBarOf(bool horizontal) {
    const AppSettings* s = GetSettings();
    return horizontal ? s->horizontalScrollBar : s->verticalScrollBar;
}

// Takes a bar position: the view moves by the difference, the ruler follows.
void SyncFromBar(bool horizontal, int p) {
    AppSettings* s = GetSettings();
    if (horizontal) {
        const int old = s->scrollPosX;
        // Only the difference is applied, so a scroll origin that lies between two tenths keeps
        // its fraction.
        s->scrollX += static_cast<float>(p - old) * 0.1f;
        s->scrollPosX = Clamp16(p);
        if (p != old) DrawHorizontalRuler();
    } else {
        const int old = s->scrollPosY;
        // The sign is opposite to the horizontal case: a larger bar position means further down,
        // while the page's y grows upwards.
        s->scrollY -= static_cast<float>(p - old) * 0.1f;
        s->scrollPosY = Clamp16(p);
        if (p != old) DrawVerticalRuler();
    }
}

// Derives the bars from the view, the reverse of SyncFromBar. It has to run after zoom, scroll
// origin or page size change, because line and page steps test their limits against the values
// stored here.
void RecomputeScrollBars() {
    AppSettings* s = GetSettings();
    const float d = Dpi() * s->zoom;
    const float hz = GetPageExtentX(), v = GetPageExtentY();
    // The range is twice the page in tenths of an inch, which leaves room to scroll past its
    // edges. A page 11.69 inches high rounds to 117 tenths and gives a maximum of 233.
    s->scrollMaxY = Clamp16(2LL * RoundToLong(10.0f * v) - 1);
    s->scrollMaxX = Clamp16(2LL * RoundToLong(10.0f * hz) - 1);
    // The position is the distance between the page's centre and the canvas's centre, added to
    // half the range. A centred page therefore puts the thumb in the middle, at 116 for a maximum
    // of 233.
    s->scrollPosY = Clamp16(RoundToLong(10.0f * (v / 2.0f - s->scrollY - CanvasH() / (2.0f * d))) +
                            s->scrollMaxY / 2);
    s->scrollPosX = Clamp16(RoundToLong(10.0f * (s->scrollX + CanvasW() / (2.0f * d) - hz / 2.0f)) +
                            s->scrollMaxX / 2);
    if (s->options & OptionScrollBars) {
        // The ranges are set without repainting; the SetScrollPos calls that follow repaint each
        // bar once.
        SetScrollRange(s->horizontalScrollBar, SB_CTL, 0, s->scrollMaxX, FALSE);
        SetScrollRange(s->verticalScrollBar, SB_CTL, 0, s->scrollMaxY, FALSE);
        SetScrollPos(s->horizontalScrollBar, SB_CTL, s->scrollPosX, TRUE);
        SetScrollPos(s->verticalScrollBar, SB_CTL, s->scrollPosY, TRUE);
    }
    ResetDocumentContext();
    RequestRedraw(kRedrawCanvas);
}

// One line or up to ten line steps (a page); true when the position moved.
bool StepScroll(int code) {
    AppSettings* s = GetSettings();
    // Each of the four steps changes the bar position and the scroll origin together, so the two
    // stay in agreement, and refuses to pass its end of the range.
    auto up = [s] {
        if (s->scrollPosY <= 0) return false;
        --s->scrollPosY;
        s->scrollY += 0.1f;
        return true;
    };
    auto down = [s] {
        if (s->scrollPosY >= s->scrollMaxY - 1) return false;
        ++s->scrollPosY;
        s->scrollY -= 0.1f;
        return true;
    };
    auto left = [s] {
        if (s->scrollPosX <= 0) return false;
        --s->scrollPosX;
        s->scrollX -= 0.1f;
        return true;
    };
    auto right = [s] {
        if (s->scrollPosX >= s->scrollMaxX - 1) return false;
        ++s->scrollPosX;
        s->scrollX += 0.1f;
        return true;
    };
    // Stops at the first refused step but still reports the steps made before it: a page up from
    // position 3 moves three tenths and returns true.
    auto page = [](auto step) {
        bool moved = false;
        for (int i = 0; i < 10 && step(); ++i) moved = true;
        return moved;
    };
    // The codes are bits and the first match wins, so one call moves in one direction even if
    // several are set.
    if (code & kScrollLineUp) return up();
    if (code & kScrollPageUp) return page(up);
    if (code & kScrollLineDown) return down();
    if (code & kScrollPageDown) return page(down);
    if (code & kScrollLineLeft) return left();
    if (code & kScrollPageLeft) return page(left);
    if (code & kScrollLineRight) return right();
    if (code & kScrollPageRight) return page(right);
    return false;
}

// The four page codes and the four line codes together. Other bits, such as kScrollKeyboard alone,
// do not start a scroll step.
constexpr int kLineAndPageCodes = 0xFF00;

void ZoomToRectangle() {
    AppSettings* s = GetSettings();
    DrawingContext* doc = GetDrawingDocument();
    HWND canvas = s->canvasWindow;
    HDC own = nullptr;
    // A device context is borrowed only when the document has none, and the end of the function
    // releases it and clears the field so that no released handle stays behind.
    if (!doc->deviceContext && canvas) {
        own = GetDC(canvas);
        InitDrawingContext(canvas, own, doc, kOutputWindow);
    }
    int px = 0, py = 0;
    GetPointerOnCanvas(&px, &py);
    SetRubberBandAttributes(true);
    int x1, y1, x2, y2;
    const int event = TrackRectangle(doc, &px, &py, &x1, &y1, &x2, &y2, 'd');
    // A rectangle of 16 pixels or less on either side leaves the view as it was.
    if (event == 0 && std::abs(x2 - x1) > 16 && std::abs(y2 - y1) > 16) {
        const float d = Dpi(), a = Aspect();
        // The longer side sets the zoom, and the lower bound of 16 keeps the divisor positive.
        const int u = std::max({16, x2 - x1, y2 - y1});
        // Both shifts convert pixels with the old zoom, so they must come before the zoom is
        // changed. The rectangle's left edge moves to the canvas's left, and its lower edge, which
        // has the larger y, to the canvas's bottom.
        s->scrollX += static_cast<float>(std::min(x1, x2)) / (s->zoom * d);
        s->scrollY += (CanvasH() - static_cast<float>(std::max(y1, y2)) - 1.0f) / (a * s->zoom * d);
        // A rectangle 200 pixels wide and 100 high on a canvas 800 pixels wide multiplies the zoom
        // by 4, up to kMaxZoom.
        s->zoom = std::min(kMaxZoom, s->zoom * CanvasW() / static_cast<float>(u));
    }
    if (own) {
        ReleaseDC(canvas, own);
        doc->deviceContext = nullptr;
    }
}

} // namespace

float UnitToInches(float x) {
    // A unit outside the enumeration counts as inches, here and in InchesToUnit. The factors are
    // the reciprocals of those there: 36 points give 0.5 inch.
    switch (GetSettings()->unit) {
    case UnitCentimetre:
        return x * 0.39370078f;
    case UnitMillimetre:
        return x * 0.03937008f;
    case UnitPica:
        return x * 0.16666667f;
    case UnitPoint:
        return x * 0.013888889f;
    default:
        return x;
    }
}

float InchesToUnit(float x) {
    switch (GetSettings()->unit) {
    case UnitCentimetre:
        return x * 2.54f;
    case UnitMillimetre:
        return x * 25.4f;
    case UnitPica:
        return x * 6.0f;
    case UnitPoint:
        return x * 72.0f;
    default:
        return x;
    }
}

float GetPageExtentX() {
    const AppSettings* s = GetSettings();
    // The stored width and height are not swapped for a turned page, so code that needs the page
    // as it lies must come through these two functions. With 8.27 by 11.69 stored and orientation
    // 1, the horizontal extent is 11.69.
    return s->orientation == 1 ? s->pageHeight : s->pageWidth;
}

float GetPageExtentY() {
    const AppSettings* s = GetSettings();
    return s->orientation == 1 ? s->pageWidth : s->pageHeight;
}

void GetPageCorners(std::int32_t* left, std::int32_t* top, std::int32_t* right,
                    std::int32_t* bottom) {
    const AppSettings* s = GetSettings();
    const float d = Dpi() * s->zoom, a = Aspect();
    const std::int32_t base = static_cast<std::int32_t>(CanvasH()) - 1;
    // Each pointer may be null; the vertical ruler asks for the top edge alone. At 96 dpi, zoom 1,
    // aspect 1, no scroll and a canvas 600 pixels high, an 11.69 inch page has its bottom at 599
    // and its top at -523.
    if (left) *left = -RoundToLong(s->scrollX * d);
    if (bottom) *bottom = base + RoundToLong(s->scrollY * a * d);
    if (right) *right = RoundToLong(GetPageExtentX() * d - s->scrollX * d);
    if (top) *top = base + RoundToLong(s->scrollY * a * d - GetPageExtentY() * a * d);
}

void DrawPageFrame(DrawingContext* context) {
    EraseCrosshair();
    AppSettings* s = GetSettings();
    std::int32_t left, top, right, bottom;
    GetPageCorners(&left, &top, &right, &bottom);
    const float hz = GetPageExtentX(), v = GetPageExtentY();
    const POINT topLeft = ViewPoint(s->marginLeft, v - s->marginTop);
    const POINT bottomRight = ViewPoint(hz - s->marginRight, s->marginBottom);
    // Stored before the context is tested, so a call with a null context still brings the margin
    // rectangle up to date.
    s->pageRect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    SetClipMode(nullptr, 4);
    if (!context || !context->deviceContext) return;
    HDC dc = context->deviceContext;
    const RECT& m = s->pageRect;
    if (s->options & OptionPageMode) {
        // Clipping is first lifted and then the margin rectangle cut out, so the fill tints just
        // the area around it. Clipping is lifted again afterwards, or the marks could not be drawn
        // inside the margins.
        SelectClipRgn(dc, nullptr);
        ExcludeClipRect(dc, m.left, m.top, m.right, m.bottom);
        HBRUSH tint = CreateSolidBrush(kPageTint);
        RECT all{0, 0, static_cast<LONG>(CanvasW()) + 1, static_cast<LONG>(CanvasH()) + 1};
        FillRect(dc, &all, tint);
        DeleteObject(tint);
        SelectClipRgn(dc, nullptr);
    }
    if (s->options & OptionPageMarks) {
        SetMarkAttributes();
        DrawRect(context, left, top, right, bottom);
        // Three lines below and three to the right, shifted by 3 pixels, give the paper a shadow.
        for (int i = 1; i <= 3; ++i) {
            DrawPenLine(context, left + 3, bottom + i, right + 3, bottom + i);
            DrawPenLine(context, right + i, top + 3, right + i, bottom + 3);
        }
        // The margin lines run 5 pixels past the corners, so they cross there.
        DrawPenLine(context, m.left - 5, m.top, m.right + 5, m.top);
        DrawPenLine(context, m.left - 5, m.bottom, m.right + 5, m.bottom);
        DrawPenLine(context, m.left, m.top - 5, m.left, m.bottom + 5);
        DrawPenLine(context, m.right, m.top - 5, m.right, m.bottom + 5);
    }
}

RulerSpacing GetRulerSpacing(float position, float axisFactor) {
    // One row for each measuring unit in enumeration order: the first labelled step to try, then
    // the ticks per unit. A unit outside the range uses the row for inches, in line with
    // UnitToInches.
    static const int kStart[5][2] = {{1, 16}, {1, 10}, {5, 10}, {1, 12}, {1, 10}};
    const AppSettings* s = GetSettings();
    const int unit = s->unit >= 0 && s->unit <= 4 ? s->unit : 0;
    const int step = kStart[unit][0];
    RulerSpacing sp{};
    sp.major = step;
    // Pixels per unit. The loop looks for a labelled step at least 32 pixels wide. It halves a
    // step only from 64 pixels up, so the result is not below 32 and the two adjustments cannot
    // alternate.
    const float perMajor = Dpi() * s->zoom * axisFactor * UnitToInches(1.0f);
    float L = perMajor * static_cast<float>(sp.major);
    // A view without extent has no ticks (and must not loop for ever).
    while (L > 0.0f) {
        if (L >= 64.0f && sp.major % 2 == 0)
            sp.major /= 2;
        else if (L < 32.0f)
            sp.major += step;
        else
            break;
        L = perMajor * static_cast<float>(sp.major);
    }
    // Above 2 the step is 5 or a multiple of 10.
    if (sp.major > 2 && sp.major != 5) {
        // Rounds up to the next 5 or 10, so a step can only widen. In inches at 96 dpi and zoom
        // 0.125 the loop stops at 3 (36 pixels), which becomes 5 (60 pixels).
        const int to = sp.major < 5 ? 5 : 10;
        sp.major = (sp.major + to - 1) / to * to;
        L = perMajor * static_cast<float>(sp.major);
    }
    sp.subdivisions = kStart[unit][1];
    // tickPixels stays 0, which makes the rulers stop before their tick loops.
    if (!(L > 0.0f)) {
        sp.tickStep = 1;
        sp.firstValue = static_cast<int>(std::floor(position));
        return sp;
    }
    sp.tickPixels = L / static_cast<float>(sp.major * sp.subdivisions);
    // Thins out the ticks until they are 4 pixels apart or one per unit is left. Centimetres at 96
    // dpi and zoom 1 start with 10 ticks of 3.78 pixels and end with 5 of 7.56.
    while (sp.tickPixels < 4.0f && sp.subdivisions != 1) {
        sp.subdivisions = sp.subdivisions < 2 ? 1 : sp.subdivisions / 2;
        sp.tickPixels = L / static_cast<float>(sp.major * sp.subdivisions);
    }
    sp.half = (sp.subdivisions % 2 == 1 && sp.subdivisions < 4) ? 0 : sp.subdivisions / 2;
    sp.tickStep = 1;
    if (sp.tickPixels < 4.0f) {
        // tickPixels is compared with major as a number, as the ruler always has.
        const float major = static_cast<float>(sp.major);
        // Reached with one tick per unit that is still too dense. Steps that do not divide the
        // labelled step are passed over, since they would miss labels. Millimetres at 96 dpi and
        // zoom 1 have ticks 3.78 pixels apart and a labelled step of 10, so every second tick is
        // drawn. The search ends at the labelled step at the latest, which is at least 32 pixels
        // wide.
        do {
            ++sp.tickStep;
            while (sp.tickPixels != major && sp.major % sp.tickStep != 0) ++sp.tickStep;
        } while (
            !(sp.tickPixels == major || static_cast<float>(sp.tickStep) * sp.tickPixels >= 4.0f));
    }
    int first = static_cast<int>(std::floor(position));
    // Integer division rounds towards zero, which for a negative position can land after it. With
    // a step of 5 and position -7.2 it gives -5, and the correction moves it to -10.
    first = first / sp.major * sp.major;
    if (static_cast<float>(first) > position) first -= sp.major;
    sp.firstValue = first;
    sp.firstOffset = static_cast<float>(sp.subdivisions) * (position - static_cast<float>(first)) *
                     sp.tickPixels;
    return sp;
}

void DrawHorizontalRuler() {
    AppSettings* s = GetSettings();
    if (!(s->options & OptionRulers) || !s->horizontalRuler || !IsWindow(s->horizontalRuler))
        return;
    // The crosshair is removed before the ruler's face is painted over.
    EraseCrosshair();
    RulerPainter ruler(s->horizontalRuler);
    if (!ruler.dc) return;
    HDC dc = ruler.dc;
    const int w = ruler.w, b = ruler.h - 2;
    RulerLine(dc, 0, ruler.h - 1, w, ruler.h - 1);
    const RulerSpacing sp = GetRulerSpacing(InchesToUnit(s->scrollX), 1.0f);
    // Guides and grid are replaced before the early return, so a view without ticks leaves no
    // guides from the previous drawing.
    s->guideCountX = 0;
    s->gridX = GridStep(sp);
    if (sp.tickPixels <= 0.0f) return;
    const bool snap = (s->options & OptionSnapToGrid) != 0;
    int value = sp.firstValue;
    for (int i = 0;; ++i) {
        // Ticks before the ruler's start are not drawn but still counted, which keeps value right.
        // In inches at 96 dpi and zoom 1, a scroll of 1.5 starts at value 1 with an offset of 48
        // pixels, and tick 16 is labelled 2 at x 48.
        const int x = RoundToLong(-sp.firstOffset + static_cast<float>(i) * sp.tickPixels);
        if (x >= w) break;
        const bool unitTick = i % sp.subdivisions == 0;
        if (x >= 0 && i % sp.tickStep == 0) {
            if (unitTick && value % sp.major == 0) {
                RulerLine(dc, x, b, x, b - 9);
                RulerLabel(dc, x, b - 11, value);
            } else {
                RulerLine(dc, x, b, x, b - (unitTick ? 7 : 3));
            }
            // Guides are ruler pixels. Once the array is full, ticks are still drawn but no longer
            // recorded.
            if (snap && s->guideCountX < kGuides) s->guideX[s->guideCountX++] = x;
        }
        if (unitTick) ++value;
    }
}

void DrawVerticalRuler() {
    AppSettings* s = GetSettings();
    if (!(s->options & OptionRulers) || !s->verticalRuler || !IsWindow(s->verticalRuler)) return;
    EraseCrosshair();
    RulerPainter ruler(s->verticalRuler);
    if (!ruler.dc) return;
    HDC dc = ruler.dc;
    const int h = ruler.h, b = ruler.w - 2;
    RulerLine(dc, ruler.w - 1, 0, ruler.w - 1, h);
    const bool topDown = (s->options & OptionTopDownAxis) != 0;
    const float a = Aspect();
    float position = s->scrollY;
    // With the top-down axis, values count from the page's top edge and the ruler runs downwards;
    // otherwise they count from the page's bottom edge and run upwards.
    if (topDown) {
        std::int32_t top;
        GetPageCorners(nullptr, &top, nullptr, nullptr);
        position = -static_cast<float>(top) * a / (Dpi() * s->zoom);
    }
    const RulerSpacing sp = GetRulerSpacing(InchesToUnit(position), a);
    s->guideCountY = 0;
    s->gridY = GridStep(sp);
    s->gridOriginY = 0.0f;
    if (topDown) {
        // Takes whole grid steps off the page height, so that a grid counted from the remainder
        // meets the page's top edge. An 11.69 inch page with steps of 0.0625 leaves about 0.0025.
        // A grid step of 0 must skip the loop, which would not end.
        float origin = GetPageExtentY();
        while (s->gridY > 0.0f && origin > s->gridY) origin -= s->gridY;
        s->gridOriginY = origin;
    }
    if (sp.tickPixels <= 0.0f) return;
    const bool snap = (s->options & OptionSnapToGrid) != 0;
    int value = sp.firstValue;
    for (int i = 0;; ++i) {
        const float along = static_cast<float>(i) * sp.tickPixels;
        const int y = topDown ? RoundToLong(-sp.firstOffset + along)
                              : RoundToLong(static_cast<float>(h) + sp.firstOffset - along);
        if (topDown ? y >= h : y < 0) break;
        const bool unitTick = i % sp.subdivisions == 0;
        // Counting upwards, the first ticks can lie below the ruler, so both ends are tested here
        // although the loop watches only one.
        if (y >= 0 && y < h && i % sp.tickStep == 0) {
            if (unitTick && value % sp.major == 0) {
                RulerLine(dc, b, y, b - 9, y);
                RulerLabel(dc, 2, y + 4, value);
            } else {
                RulerLine(dc, b, y, b - (unitTick ? (sp.half != 0 ? 5 : 7) : 3), y);
            }
            if (snap && s->guideCountY < kGuides) s->guideY[s->guideCountY++] = y;
        }
        if (unitTick) ++value;
    }
}

void DrawRulers() {
    DrawHorizontalRuler();
    DrawVerticalRuler();
}

int ScrollView(int code, int position) {
    AppSettings* s = GetSettings();
    if (!s->horizontalScrollBar || !IsWindow(s->horizontalScrollBar) || !s->verticalScrollBar ||
        !IsWindow(s->verticalScrollBar))
        return 0;
    // Queries are answered before any command is looked at and change nothing. Of several codes in
    // one call, the first one tested here decides.
    if (code & kScrollQueryPosX) return s->scrollPosX;
    if (code & kScrollQueryPosY) return s->scrollPosY;
    if (code & kScrollQueryMaxX) return s->scrollMaxX;
    if (code & kScrollQueryMaxY) return s->scrollMaxY;
    const bool horizontal = (code & kHorizontalScrollBits) != 0;
    if (code & kScrollSync) {
        SyncFromBar(horizontal, GetScrollPos(ScrollBarOf(horizontal), SB_CTL));
        return 0;
    }
    // A thumb command needs two bits, kScrollThumb and a direction; without the direction it falls
    // through.
    if ((code & kScrollThumb) && (code & (kScrollHorizontalThumb | kScrollVerticalThumb))) {
        SyncFromBar(horizontal, position);
        ResetDocumentContext();
        ReturnToFrameModeAndReselect();
        return 0;
    }
    if (code & kScrollRecomputeView) {
        RecomputeScrollBars();
        return 0;
    }
    if (!(code & kLineAndPageCodes)) return 0;
    const int oldX = s->scrollPosX, oldY = s->scrollPosY;
    StepScroll(code);
    // A ruler is redrawn only if its position really moved, so a step refused at the end of the
    // range leaves both as they are.
    if (s->scrollPosY != oldY) DrawVerticalRuler();
    if (s->scrollPosX != oldX) DrawHorizontalRuler();
    if (s->options & OptionScrollBars)
        SetScrollPos(ScrollBarOf(horizontal), SB_CTL, horizontal ? s->scrollPosX : s->scrollPosY,
                     TRUE);
    ResetDocumentContext();
    ReturnToFrameModeAndReselect();
    RequestRedraw(kRedrawCanvas);
    return 0;
}

int ZoomView(int code, int index) {
    AppSettings* s = GetSettings();
    if (code == kZoomQueryIndex) {
        // A zoom between two steps belongs to the lower one, so 1.25 gives 6.
        for (int i = 0; i < kZoomSteps - 1; ++i)
            if (kZoomFactors[i] <= s->zoom && s->zoom < kZoomFactors[i + 1]) return i;
        return kZoomSteps - 1;
    }
    if (code == kZoomOneToOne) {
        s->zoomIndex = 6;
        s->zoom = 1.0f;
        s->scrollX = s->scrollY = 0.0f;
    } else if (code == kZoomFitPage) {
        ComputeFitPageZoom(&s->scrollX, &s->scrollY, &s->zoom);
    } else if (code == kZoomToIndex) {
        const int i = std::clamp(index, 0, kZoomSteps - 1);
        s->zoomIndex = static_cast<std::int16_t>(i);
        // The powers come near the values in kZoomFactors without matching them: index 8 gives
        // 1.9881, index 0 about 0.139.
        s->zoom = i > 6 ? std::min(kMaxZoom, std::pow(1.41f, static_cast<float>(i - 6)))
                        : std::max(kMinZoom, std::pow(0.72f, static_cast<float>(6 - i)));
    } else if (code == kZoomIn || code == kZoomOut) {
        const bool in = code == kZoomIn;
        if (in ? s->zoom < kMaxZoom : s->zoom > kMinZoom) {
            const float z = s->zoom * (in ? 1.25f : 0.8f);
            // The shift keeps the canvas's centre over the same page point. For a canvas 800
            // pixels wide at 100 dpi, going from 1 to 1.25 moves scrollX by 4 * 0.2 = 0.8, and the
            // centre stays 4 inches from the old origin. It needs the old zoom, so the new one is
            // stored afterwards.
            const float change = 1.0f / s->zoom - 1.0f / z;
            s->scrollX += (CanvasW() / 2.0f) / Dpi() * change;
            s->scrollY += (CanvasH() / 2.0f) / (Dpi() * Aspect()) * change;
            s->zoom = z;
            // The query returns before the redraw below, so this inner call has no side effects.
            s->zoomIndex = static_cast<std::int16_t>(ZoomView(kZoomQueryIndex, 0));
        }
    } else if (code == kZoomToRectangle) {
        if (s->zoom >= kMaxZoom) return -1;
        ZoomToRectangle();
    }
    // Codes without a branch above, such as kZoomRefresh, come straight here and just rebuild the
    // bars and redraw.
    ReturnToFrameModeAndReselect();
    ScrollView(kScrollRecomputeView, 0);
    RequestRedraw(kRedrawRulers);
    return 0;
}

void ComputeFitPageZoom(float* originX, float* originY, float* zoom) {
    const float d = Dpi(), a = Aspect(), w = CanvasW(), h = CanvasH();
    const float hz = GetPageExtentX(), v = GetPageExtentY();
    float z = 0.0f;
    // The side that fills more of the canvas decides, and half an inch is kept free along it. At
    // 96 dpi and aspect 1, an 8.27 by 11.69 page on a 960 by 768 canvas is limited by its height:
    // (8 - 0.5) / 11.69 gives about 0.64. The origin is then negative on both axes, which moves
    // the page in from the canvas's edges. A page without width or height gets zoom 1 and origin
    // 0.
    if (hz != 0.0f && v != 0.0f) {
        if (hz * d / w < a * v * d / h)
            z = (h / d - 0.5f) / (a * v);
        else
            z = (w / d - 0.5f) / hz;
    }
    if (z == 0.0f) {
        *zoom = 1.0f;
        *originX = *originY = 0.0f;
        return;
    }
    // A canvas under half an inch would give no zoom or a negative one.
    if (!(z >= kMinZoom)) z = kMinZoom;
    *zoom = z;
    *originX = (hz - w / (d * z)) / 2.0f;
    *originY = (a * v - h / (d * z)) / 2.0f;
}
