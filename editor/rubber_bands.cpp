/*
 * Draws shapes in XOR mode and runs the mouse drags built on them. A drag fixes its start point,
 * confines the cursor and then loops: draw the shape, wait for a pointer event, draw the same
 * shape again to erase it, and only then move the coordinates. When the loop ends the cursor is
 * freed and the event code goes back to the caller. Colours, line style and render type come from
 * the kernel's shared attributes, so they are set before a drag and must stay the same between the
 * two draws of a pair.
 */
#include "editor/rubber_bands.h"

#include "base/numbers.h"
#include "editor/pointer_events.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/graphics_kernel.h"
#include "engine/palette.h"

#include <algorithm>
#include <cstdlib>

namespace {

// COLORREF is laid out as 0x00BBGGRR, so blue is the highest of the three bytes.
constexpr COLORREF kRawBlue = 0xFF0000;

// XOR drawing for the lifetime of the object; the raster operation before it comes back.
class XorScope {
public:
    // Remembers whether XOR was already on, so a scope opened inside another leaves the outer
    // one's mode in place when it ends.
    XorScope() : wasXor_(GetKernelRop2() == R2_NOTXORPEN) { SetXorMode(true); }
    ~XorScope() { SetXorMode(wasXor_); }
    XorScope(const XorScope&) = delete;
    XorScope& operator=(const XorScope&) = delete;

private:
    bool wasXor_;
};

HWND CanvasOf(const DrawingContext* context) {
    if (context && context->window) return context->window;
    return GetSettings()->canvasWindow;
}

// The factor from a width in pixels to the height that looks equal on the page: with 0.5, 100
// pixels across match 50 down. A missing or non-positive value falls back to the general pixel
// aspect.
float AspectOf(const DrawingContext* context) {
    if (context && context->state.aspect > 0.0f) return context->state.aspect;
    return GetPixelAspect(nullptr);
}

// The start of a drag: the pointer kept in the clip rectangle and snapped.
void StartPoint(const int* px, const int* py, int* x, int* y) {
    *x = *px;
    *y = *py;
    // Snapping comes after clamping, so with snapping on the start lies exactly on a guide.
    ClampToClipRect(x, y);
    SnapToGuides(x, y);
}

// Works on a copy, so px and py keep the raw position. Unlike the start of a drag, the moving end
// is not snapped here.
void ClampedPointer(const int* px, const int* py, int* x, int* y) {
    *x = *px;
    *y = *py;
    ClampToClipRect(x, y);
}

// One axis of the guide snapping; increasing tells the guides' order.
int SnapAxis(int v, const std::int32_t* g, int n, bool increasing) {
    if (n <= 0) return v;
    auto before = [increasing](int a, int b) { return increasing ? a < b : a > b; };
    // Points at or outside the first or last guide go to that guide, which leaves the loop only
    // points strictly between the two ends.
    if (!before(g[0], v)) return g[0];
    if (!before(v, g[n - 1])) return g[n - 1];
    for (int i = 0; i + 1 < n; ++i) {
        if (v == g[i] || v == g[i + 1]) return v;
        if (before(g[i], v) && before(v, g[i + 1])) {
            // The nearer guide wins and a tie goes to the later one in the list: with guides 10,
            // 20, 30, 14 gives 10 and 15 gives 20.
            const int toEarlier = std::abs(v - g[i]), toLater = std::abs(g[i + 1] - v);
            return toEarlier < toLater ? g[i] : g[i + 1];
        }
    }
    return v;
}

} // namespace

void ReleaseCursorClip() {
    ClipCursor(nullptr);
}

void ClipCursorToWindow(HWND window) {
    if (!window || !IsWindow(window)) return;
    RECT client{};
    GetClientRect(window, &client);
    RECT area = client;
    const AppSettings* s = GetSettings();
    if ((s->options & OptionPageMode) && window == s->canvasWindow) {
        const RECT& m = s->pageRect;
        // The margin rectangle may have its corners in either order and may lie partly outside the
        // view, so it is sorted and cut to the client area. One wholly to the right, say 900-1200
        // in a client 800 wide, becomes 800-800; being empty it is ignored and the whole client
        // area is used.
        RECT page{std::clamp(std::min(m.left, m.right), client.left, client.right),
                  std::clamp(std::min(m.top, m.bottom), client.top, client.bottom),
                  std::clamp(std::max(m.left, m.right), client.left, client.right),
                  std::clamp(std::max(m.top, m.bottom), client.top, client.bottom)};
        if (page.right > page.left && page.bottom > page.top) area = page;
    }
    // ClipCursor expects screen coordinates, so both corners are converted first.
    POINT topLeft{area.left, area.top}, bottomRight{area.right, area.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    const RECT screen{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    ClipCursor(&screen);
}

void ClampToClipRect(int* x, int* y) {
    // The lower bound is applied last, so in an empty rectangle the point ends on the left and top
    // edges.
    const GxAttributes* a = GetGxAttributes();
    // The clip rectangle's right and bottom edges are exclusive.
    *x = std::max(a->clipLeft, std::min(*x, a->clipRight - 1));
    *y = std::max(a->clipTop, std::min(*y, a->clipBottom - 1));
}

// The x guides rise in pixel value, while the y guides fall unless OptionTopDownAxis is set.
// SnapAxis needs the right order, or its end tests would send points to the wrong guide. The
// counts are capped at the size of the guide arrays.
void SnapToGuides(int* x, int* y) {
    const AppSettings* s = GetSettings();
    if (!(s->options & OptionRulers) || !(s->options & OptionSnapToGrid) || s->gridX == 0.0f)
        return;
    *x = SnapAxis(*x, s->guideX, std::min<int>(s->guideCountX, kGuides), true);
    *y = SnapAxis(*y, s->guideY, std::min<int>(s->guideCountY, kGuides),
                  (s->options & OptionTopDownAxis) != 0);
}

void SetRubberBandAttributes(bool dotted) {
    GxAttributes a{};
    a.renderType = RenderOutline;
    a.penColor = a.fillColor = a.fill2Color = GetPaletteColor(0);
    a.lineStyle = dotted ? 7 : 0;
    SetGxAttributes(&a);
    // Has to follow SetGxAttributes, which would otherwise put palette colour 0 back into the pen.
    SetPenColor(kRawBlue, true);
}

void DrawXorLine(DrawingContext* context, int x1, int y1, int x2, int y2) {
    XorScope xor_;
    DrawPenLine(context, x1, y1, x2, y2);
}

// The render type in force decides between outline and fill; the selection handles use this to get
// filled squares. The corners may come in any order.
void DrawXorRect(DrawingContext* context, int x1, int y1, int x2, int y2) {
    XorScope xor_;
    RenderRectPath(context, GetGxAttributes()->renderType, std::min(x1, x2), std::min(y1, y2),
                   std::max(x1, x2), std::max(y1, y2));
}

void DrawXorEllipse(DrawingContext* context, int cx, int cy, int rx, int ry, int rotation) {
    XorScope xor_;
    const AppSettings* s = GetSettings();
    const float frx = static_cast<float>(rx), fry = static_cast<float>(ry);
    // Points every 5 degrees, as one closed outline so that no joint is drawn twice.
    ClearPath();
    if (rotation == 0) {
        // A quarter is computed and mirrored into the other three.
        POINT quarter[19];
        for (int k = 0; k <= 18; ++k)
            quarter[k] =
                POINT{RoundToLong(frx * s->cosTable[5 * k]), RoundToLong(fry * s->sinTable[5 * k])};
        // Angle 120 has q = 1 and r = 30, so it takes quarter[12], the point at 60 degrees, and
        // negates x. Rounding happens once per quarter point, which keeps the outline exactly
        // symmetrical. Subtracting y turns the upward axis into screen rows.
        for (int a = 0; a < 360; a += 5) {
            const int r = a % 90, q = a / 90;
            const POINT p = (q % 2 == 0) ? quarter[r / 5] : quarter[(90 - r) / 5];
            const int x = (q == 1 || q == 2) ? -p.x : p.x, y = q >= 2 ? -p.y : p.y;
            if (a == 0)
                BeginPathContour(cx + x, cy - y);
            else
                AddPathPoint(cx + x, cy - y);
        }
    } else {
        // The angle is normalised before it indexes the tables. Each point is turned about the
        // centre before rounding, and positive angles turn counter-clockwise on the screen.
        const int r = NormalizeAngle(rotation);
        const float c = s->cosTable[r], sn = s->sinTable[r];
        for (int a = 0; a < 360; a += 5) {
            const float x = frx * s->cosTable[a], y = fry * s->sinTable[a];
            const int px = cx + RoundToLong(x * c - y * sn), py = cy - RoundToLong(y * c + x * sn);
            if (a == 0)
                BeginPathContour(px, py);
            else
                AddPathPoint(px, py);
        }
    }
    RenderPath(context, RenderOutline, true);
}

// The flattening follows the current bezier setting, so a second call erases the curve only if
// that setting and all the points are unchanged.
void DrawXorBezier(DrawingContext* context, int x0, int y0, int x1, int y1, int x2, int y2, int x3,
                   int y3) {
    XorScope xor_;
    ClearPath();
    BeginPathContour(x0, y0);
    FlattenBezier(x0, y0, x1, y1, x2, y2, x3, y3, GetGxAttributes()->bezier);
    RenderPath(context, RenderOutline, false);
}

int TrackRectangle(DrawingContext* context, int* px, int* py, int* x1, int* y1, int* x2, int* y2,
                   char mode) {
    StartPoint(px, py, x1, y1);
    *x2 = *x1;
    *y2 = *y1;
    ClipCursorToWindow(CanvasOf(context));
    const float aspect = AspectOf(context);
    int event;
    do {
        DrawXorRect(context, *x1, *y1, *x2, *y2);
        event = WaitPointerEvent(px, py, nullptr, kWaitDrag);
        DrawXorRect(context, *x1, *y1, *x2, *y2);
        ClampedPointer(px, py, x2, y2);
        // The width rules and the pointer's height gives only the direction: from (100, 200) to
        // (180, 150) with aspect 0.5, h is 40 and y2 becomes 160.
        if (mode == 'e') {
            const int h = RoundToLong(static_cast<float>(std::abs(*x2 - *x1)) * aspect);
            *y2 = *y2 >= *y1 ? *y1 + h : *y1 - h;
        }
    } while (event == 1);
    ReleaseCursorClip();
    // Sorted only after the loop, because during the drag x1, y1 must stay the fixed corner.
    if (*x1 > *x2) std::swap(*x1, *x2);
    if (*y1 > *y2) std::swap(*y1, *y2);
    return event;
}

int TrackEllipse(DrawingContext* context, int* px, int* py, int* cx, int* cy, int* rx, int* ry,
                 char mode) {
    StartPoint(px, py, cx, cy);
    *rx = *ry = 0;
    ClipCursorToWindow(CanvasOf(context));
    const float aspect = AspectOf(context);
    // The outline and its two axes form one unit that is drawn and erased together, always before
    // the radii change. In mode '[' the pointer's height is ignored: rx 80 with aspect 0.5 gives
    // ry 40.
    auto draw = [&] {
        DrawXorEllipse(context, *cx, *cy, *rx, *ry, 0);
        DrawXorLine(context, *cx - *rx, *cy, *cx + *rx, *cy);
        DrawXorLine(context, *cx, *cy - *ry, *cx, *cy + *ry);
    };
    int event;
    do {
        draw();
        event = WaitPointerEvent(px, py, nullptr, kWaitDrag);
        draw();
        *rx = std::abs(*px - *cx);
        *ry = mode == '[' ? RoundToLong(static_cast<float>(*rx) * aspect) : std::abs(*py - *cy);
    } while (event == 1);
    ReleaseCursorClip();
    return event;
}

int TrackLine(DrawingContext* context, int* px, int* py, int* x0, int* y0, int* x1, int* y1,
              int mode) {
    // In mode 0 the caller must have set both ends, since the first line is drawn from them before
    // any event arrives.
    if (mode == 1) {
        StartPoint(px, py, x0, y0);
        *x1 = *x0;
        *y1 = *y0;
    }
    ClipCursorToWindow(CanvasOf(context));
    int event;
    for (;;) {
        DrawXorLine(context, *x0, *y0, *x1, *y1);
        event = WaitPointerEvent(px, py, nullptr, mode == 1 ? kWaitDrag : kWaitMoveOrClick);
        DrawXorLine(context, *x0, *y0, *x1, *y1);
        // A cancel leaves before the update, so the end point keeps its last drawn position; a
        // normal finish still takes the final pointer position.
        if (event == kEventRightButton || event == kEventEscape) break;
        ClampedPointer(px, py, x1, y1);
        // The mode doubles as the event code that keeps the loop running: 1 while the button is
        // held, 0 while the pointer just moves.
        if (event != mode) break;
    }
    ReleaseCursorClip();
    return event;
}

int TrackCurve(DrawingContext* context, int* px, int* py, int* x0, int* y0, int* x1, int* y1,
               int* x2, int* y2, int* x3, int* y3) {
    // The press fixes the curve's end, and the pointer then pulls the second control point away
    // from it. The caller supplies x0, y0, x1 and y1, which stay unchanged.
    StartPoint(px, py, x3, y3);
    *x2 = *x3;
    *y2 = *y3;
    ClipCursorToWindow(CanvasOf(context));
    auto draw = [&] {
        DrawXorLine(context, *x2, *y2, *x3, *y3);
        DrawXorBezier(context, *x0, *y0, *x1, *y1, *x2, *y2, *x3, *y3);
    };
    int event;
    do {
        draw();
        event = WaitPointerEvent(px, py, nullptr, kWaitDrag);
        draw();
        ClampedPointer(px, py, x2, y2);
    } while (event == 1);
    ReleaseCursorClip();
    // A code with either low bit set is reported as the right button; a release (0) or Esc (8)
    // passes unchanged.
    return (event & 0x3) ? kEventRightButton : event;
}
