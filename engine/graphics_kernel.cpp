/*
 * Keeps one drawing state for the whole program and draws through GDI with it. Setters limit their
 * values and store them in that state; path calls collect contours there, and RenderPath turns
 * them into polygons with a pen, brush or gradient made for that call. The shape functions build
 * on this: they clear the shared path, add their points and render, so each one destroys a path
 * still under construction. Angles are whole degrees, counter-clockwise, looked up in the
 * settings' sine and cosine tables.
 */
#include "engine/graphics_kernel.h"

#include "base/numbers.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/palette.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The shared state. Attributes hold what callers set, while the RGB values and the pen style
// beside them are what GDI receives. Code that changes a colour or line style must update both
// sides.
struct Kernel {
    GxAttributes attributes{};
    // Normally converted from the CMYK attributes; a raw colour setter or a temporary override may
    // make them differ.
    COLORREF penRgb = 0;
    COLORREF fillRgb = 0;
    COLORREF fill2Rgb = 0;
    int penStyle = PS_SOLID;
    int rop2 = R2_COPYPEN;
    // The path: points of all contours, and the contours' index ranges and boxes.
    std::vector<POINT> points;
    // Each contour names its first and last index in points, both inclusive, and keeps its box up
    // to date as points arrive.
    std::vector<PathContour> contours;
    // Set when a contour was refused: its points are dropped too, never added to the previous
    // contour.
    bool refused = false;
    // Scratch storage for rendering (contours with their closing points).
    std::vector<POINT> renderPoints;
    // Points per polygon, closing point included, in the form PolyPolygon expects.
    std::vector<INT> renderCounts;
};

// Creates the state on first use. The flag is set before the setup calls because SetGxAttributes
// and SetClipMode call this function again; with the flag still false they would recurse without
// end.
Kernel& TheKernel() {
    static Kernel kernel;
    static bool created = false;
    if (!created) {
        created = true;
        GxAttributes& a = kernel.attributes;
        a.penColor = GetPaletteColor(255);
        a.fillColor = GetPaletteColor(255);
        a.fill2Color = GetPaletteColor(0);
        a.bezier = 2;
        a.gradientSteps = 20;
        a.gradientAngle = 90;
        // The defaults go through the setter from a copy, so that they are limited and the RGB
        // values and pen style are derived from them.
        GxAttributes initial = a;
        SetGxAttributes(&initial);
        SetClipMode(nullptr, 2);
    }
    return kernel;
}

int Clamp(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

bool IsWindowOutput(const DrawingContext* context) {
    return (context->outputKind & (kOutputWindow | kOutputPlainWindow)) != 0;
}

// Pen width in device units: max(1, width in points at the context's scale and resolution).
int DevicePenWidth(const DrawingContext* context, int lineWidth) {
    // A width of 3 at scale 1 and 96 dpi gives 4 pixels. A width of 0 still gives a pen of one
    // pixel.
    float width = static_cast<float>(lineWidth) * context->state.scaleX *
                  static_cast<float>(context->state.dpi) / 72.0f;
    return std::max(1, static_cast<int>(RoundToLong(width)));
}

// Applies the clip rectangle to window output only; another device context keeps the clipping it
// has.
void SelectKernelClip(DrawingContext* context) {
    if (!IsWindowOutput(context)) return;
    const GxAttributes& a = TheKernel().attributes;
    HRGN region = CreateRectRgn(a.clipLeft, a.clipTop, a.clipRight, a.clipBottom);
    if (!region) return;
    SelectClipRgn(context->deviceContext, region);
    // SelectClipRgn works with a copy, so the region can be deleted at once.
    DeleteObject(region);
}

const float* SinTable() {
    return GetSettings()->sinTable;
}
const float* CosTable() {
    return GetSettings()->cosTable;
}

// Builds the contours with their closing points into the scratch arrays.
void BuildRenderPolygons(Kernel& k) {
    k.renderPoints.clear();
    k.renderCounts.clear();
    for (const PathContour& c : k.contours) {
        // A contour of points 0..3 yields five points: the four and a copy of the first. The count
        // last - first + 2 includes that copy.
        if (c.last < c.first) continue;
        for (int i = c.first; i <= c.last; ++i) k.renderPoints.push_back(k.points[i]);
        k.renderPoints.push_back(k.points[c.first]);
        k.renderCounts.push_back(c.last - c.first + 2);
    }
}

void DrawPolygons(HDC dc, const Kernel& k) {
    // All contours go into one call, so the fill mode sees them together and an inner contour can
    // cut a hole.
    if (!k.renderCounts.empty())
        PolyPolygon(dc, k.renderPoints.data(), k.renderCounts.data(),
                    static_cast<int>(k.renderCounts.size()));
}

void ContourUnionBox(const Kernel& k, int* xmin, int* ymin, int* xmax, int* ymax) {
    *xmin = *ymin = 0;
    *xmax = *ymax = -1;
    // The flag makes the first contour replace the starting box. Merging with 0..-1 would pull the
    // box towards the device origin. With no contour the box stays inverted, which FillGradient
    // takes as nothing to fill.
    bool first = true;
    for (const PathContour& c : k.contours) {
        if (c.last < c.first) continue;
        if (first) {
            *xmin = c.left;
            *ymin = c.top;
            *xmax = c.right;
            *ymax = c.bottom;
            first = false;
        } else {
            *xmin = std::min(*xmin, c.left);
            *ymin = std::min(*ymin, c.top);
            *xmax = std::max(*xmax, c.right);
            *ymax = std::max(*ymax, c.bottom);
        }
    }
}

int Channel(COLORREF rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

// Blends each channel linearly, with step 0 giving the first colour and step n - 1 the second. It
// needs n of at least 2, or the divisor is zero. From 0 to 255 in 20 steps, step 10 gives 10 x 255
// / 19, rounded to 134.
COLORREF StepColor(COLORREF from, COLORREF to, int i, int n) {
    COLORREF result = 0;
    for (int shift : {0, 8, 16}) {
        int start = Channel(from, shift), end = Channel(to, shift);
        int value = start + static_cast<int>(RoundToLong(static_cast<float>(i) *
                                                         static_cast<float>(end - start) /
                                                         static_cast<float>(n - 1)));
        result |= static_cast<COLORREF>(Clamp(value, 0, 255)) << shift;
    }
    return result;
}

void FillLinearBands(HDC dc, const Kernel& k, int n, int xmin, int ymin, int xmax, int ymax) {
    const std::int64_t w = static_cast<std::int64_t>(xmax) - xmin + 1;
    const std::int64_t h = static_cast<std::int64_t>(ymax) - ymin + 1;
    // The part of an extent before band i, in 64 bits: extents reach the coordinate limit.
    auto part = [n](std::int64_t extent, int i) { return static_cast<int>(extent * i / n); };
    const int a = k.attributes.gradientAngle;
    for (int i = 0; i < n; ++i) {
        HBRUSH brush = CreateSolidBrush(StepColor(k.fillRgb, k.fill2Rgb, i, n));
        HGDIOBJ old = SelectObject(dc, brush);
        // Band boundaries as exact integer fractions of the box, so the bands tile it.
        int left = xmin, top = ymin, right = xmax, bottom = ymax;
        // The angle is reduced to four directions. The first colour starts at the right up to 45
        // and above 315, at the top up to 135, at the left up to 225, and otherwise at the bottom.
        if (a > 315 || a < 46) {
            right = xmax - part(w, i);
            left = std::max(xmin, xmax - part(w, i + 1));
        } else if (a <= 135) {
            top = ymin + part(h, i);
            // For the last band part(h, n) is the full extent, one past the edge, so the boundary
            // is held inside the box. With h = 100 and n = 3 the cuts lie at 0, 33, 66 and 100.
            bottom = std::min(ymax, ymin + part(h, i + 1));
        } else if (a <= 225) {
            left = xmin + part(w, i);
            right = std::min(xmax, xmin + part(w, i + 1));
        } else {
            bottom = ymax - part(h, i);
            top = std::max(ymin, ymax - part(h, i + 1));
        }
        Rectangle(dc, left, top, right + 1, bottom + 1);
        // GDI does not delete a brush that is still selected, so the old one goes back first.
        SelectObject(dc, old);
        DeleteObject(brush);
    }
}

// The offsets are percentages of the box size, with positive y upwards. A box 0..99 with an x
// offset of 25 has its centre at 49 + 25 = 74.
void GradientCentre(const Kernel& k, int xmin, int ymin, int xmax, int ymax, int* cx, int* cy) {
    const int w = xmax - xmin + 1, h = ymax - ymin + 1;
    *cx = (xmin + xmax) / 2 +
          RoundToLong(static_cast<float>(w) * k.attributes.gradientXOffset * 0.01f);
    *cy = (ymin + ymax) / 2 -
          RoundToLong(static_cast<float>(h) * k.attributes.gradientYOffset * 0.01f);
}

// Paints whole ellipses from the largest to the smallest, each covering the middle of the one
// before; what stays visible is a set of rings. The order cannot be reversed.
void FillEllipticRings(HDC dc, const Kernel& k, int n, int xmin, int ymin, int xmax, int ymax) {
    int cx, cy;
    GradientCentre(k, xmin, ymin, xmax, ymax, &cx, &cy);
    const POINT corners[4] = {{xmin, ymin}, {xmin, ymax}, {xmax, ymin}, {xmax, ymax}};
    int farthest = 0;
    float best = -1.0f;
    for (int i = 0; i < 4; ++i) {
        float d = GetDistance(cx, cy, corners[i].x, corners[i].y);
        if (d > best) {
            best = d;
            farthest = i;
        }
    }
    const float dx = static_cast<float>(std::abs(cx - corners[farthest].x + 1));
    const float dy = static_cast<float>(std::abs(cy - corners[farthest].y + 1));
    // The largest ellipse has radii 1.5 times the distances to the farthest corner. An ellipse
    // through that corner needs a factor of about 1.42, so this one reaches beyond it.
    const float sx = dx / static_cast<float>(n) * 1.5f;
    const float sy = dy / static_cast<float>(n) * 1.5f;
    for (int i = 0; i < n; ++i) {
        int rx = std::max(0, static_cast<int>(RoundToLong(static_cast<float>(n - i) * sx)));
        int ry = std::max(0, static_cast<int>(RoundToLong(static_cast<float>(n - i) * sy)));
        HBRUSH brush = CreateSolidBrush(StepColor(k.fillRgb, k.fill2Rgb, i, n));
        HGDIOBJ old = SelectObject(dc, brush);
        Ellipse(dc, cx - rx, cy - ry, cx + rx + 1, cy + ry + 1);
        SelectObject(dc, old);
        DeleteObject(brush);
    }
}

// Splits the half turn into n wedges and paints each on both sides of the gradient angle. The
// first colour lies along that angle and the second opposite to it.
void FillConicalWedges(HDC dc, const Kernel& k, int n, int xmin, int ymin, int xmax, int ymax) {
    int cx, cy;
    GradientCentre(k, xmin, ymin, xmax, ymax, &cx, &cy);
    float r = 0.0f;
    for (POINT p : {POINT{xmin, ymin}, POINT{xmin, ymax}, POINT{xmax, ymin}, POINT{xmax, ymax}})
        r = std::max(r, GetDistance(cx, cy, p.x, p.y));
    // The radius reaches the farthest corner, so the pies cover the whole box.
    const int radius = static_cast<int>(RoundToLong(r));
    // The radial points only give directions; placing them far enough out keeps the two end
    // points of a one-degree wedge apart on small shapes.
    const float radial = std::max(r, 256.0f);
    // Pen-less pies leave out their right and bottom edge, so the box takes one pixel more
    // there, as the elliptic rings do.
    const float* sine = SinTable();
    const float* cosine = CosTable();
    auto radialPoint = [&](int angle) {
        angle = NormalizeAngle(angle);
        return POINT{cx + RoundToLong(radial * cosine[angle]),
                     cy - RoundToLong(radial * sine[angle])};
    };
    const int a = k.attributes.gradientAngle;
    for (int i = 0; i < n; ++i) {
        // With 20 steps each wedge spans 9 degrees. Above 180 steps some wedges round to no width,
        // and the extra degree added below keeps them from collapsing.
        int from = RoundToLong(static_cast<float>(i) * 180.0f / static_cast<float>(n));
        int to = RoundToLong(static_cast<float>(i + 1) * 180.0f / static_cast<float>(n));
        HBRUSH brush = CreateSolidBrush(StepColor(k.fillRgb, k.fill2Rgb, i, n));
        HGDIOBJ old = SelectObject(dc, brush);
        // Pie runs counter-clockwise from its first radial point to its second, so the mirrored
        // pie needs its ends in the opposite order. At angle 90 with 20 steps, step 0 covers
        // 90..100 and 80..90. The next step paints over the extra degree, which hides seams.
        POINT p1 = radialPoint(a + from), p2 = radialPoint(a + to + 1);
        Pie(dc, cx - radius, cy - radius, cx + radius + 1, cy + radius + 1, p1.x, p1.y, p2.x, p2.y);
        p1 = radialPoint(a - to - 1);
        p2 = radialPoint(a - from);
        Pie(dc, cx - radius, cy - radius, cx + radius + 1, cy + radius + 1, p1.x, p1.y, p2.x, p2.y);
        SelectObject(dc, old);
        DeleteObject(brush);
    }
}

} // namespace

// Hands out the live state, not a copy. A colour or line style written through the pointer is not
// limited and does not reach the RGB values or the pen style.
GxAttributes* GetGxAttributes() {
    return &TheKernel().attributes;
}

// Copies the drawing attributes with each range enforced, then derives the RGB values and pen
// style from the result. The clip rectangle is left as it is; the clip functions set it.
void SetGxAttributes(const GxAttributes* in) {
    if (!in) return;
    Kernel& k = TheKernel();
    GxAttributes& a = k.attributes;
    a.currentX = in->currentX;
    a.currentY = in->currentY;
    a.renderType = static_cast<std::int16_t>(Clamp(in->renderType, 0, 6));
    a.penColor = in->penColor;
    a.fillColor = in->fillColor;
    a.fill2Color = in->fill2Color;
    // Only the low byte counts as the style, and numbers above 11 become 11.
    a.lineStyle = static_cast<std::uint16_t>(Clamp(in->lineStyle & 0xFF, 0, 11));
    a.lineWidth = static_cast<std::int16_t>(Clamp(in->lineWidth, 0, 12));
    a.bezier = static_cast<std::int16_t>(Clamp(in->bezier, 0, 3));
    a.fillMode = static_cast<std::int16_t>(Clamp(in->fillMode, 0, 1));
    a.gradientType = static_cast<std::int16_t>(Clamp(in->gradientType, 0, 2));
    a.gradientSteps = static_cast<std::int16_t>(Clamp(in->gradientSteps, 0, 1000));
    a.gradientXOffset = static_cast<std::int16_t>(Clamp(in->gradientXOffset, -100, 100));
    a.gradientYOffset = static_cast<std::int16_t>(Clamp(in->gradientYOffset, -100, 100));
    a.gradientAngle = static_cast<std::int16_t>(Clamp(in->gradientAngle, 0, 360));
    a.gradientParameter = static_cast<std::int16_t>(Clamp(in->gradientParameter, 0, 100));
    k.penRgb = CmykToColorRef(a.penColor);
    k.fillRgb = CmykToColorRef(a.fillColor);
    k.fill2Rgb = CmykToColorRef(a.fill2Color);
    k.penStyle = GetGdiPenStyle(a.lineStyle);
}

// A raw colour is used as RGB as it stands and leaves the CMYK attribute unchanged, so the next
// SetGxAttributes replaces it. The two fill setters work the same way.
void SetPenColor(CmykColor color, bool raw) {
    Kernel& k = TheKernel();
    if (!raw) k.attributes.penColor = color;
    k.penRgb = raw ? color : CmykToColorRef(color);
}

void SetFillColor(CmykColor color, bool raw) {
    Kernel& k = TheKernel();
    if (!raw) k.attributes.fillColor = color;
    k.fillRgb = raw ? color : CmykToColorRef(color);
}

void SetSecondFillColor(CmykColor color, bool raw) {
    Kernel& k = TheKernel();
    if (!raw) k.attributes.fill2Color = color;
    k.fill2Rgb = raw ? color : CmykToColorRef(color);
}

// Updates the GDI pen style along with the attribute, since drawing reads only the former.
void SetLineStyle(int style) {
    Kernel& k = TheKernel();
    k.attributes.lineStyle = static_cast<std::uint16_t>(Clamp(style & 0xFF, 0, 11));
    k.penStyle = GetGdiPenStyle(k.attributes.lineStyle);
}

// The width is in points; DevicePenWidth scales it when a pen is made.
void SetLineWidth(int width) {
    TheKernel().attributes.lineWidth = static_cast<std::int16_t>(Clamp(width, 0, 12));
}
// Mode 1 fills by winding number and 0 by alternation, which decides whether nested contours leave
// holes.
void SetFillMode(int mode) {
    TheKernel().attributes.fillMode = static_cast<std::int16_t>(Clamp(mode, 0, 1));
}
void SetGradientType(int type) {
    TheKernel().attributes.gradientType = static_cast<std::int16_t>(Clamp(type, 0, 2));
}
// Values 0 and 1 may be stored, but FillGradient raises them to 2.
void SetGradientSteps(int steps) {
    TheKernel().attributes.gradientSteps = static_cast<std::int16_t>(Clamp(steps, 0, 1000));
}
void SetGradientOffsets(int x, int y) {
    TheKernel().attributes.gradientXOffset = static_cast<std::int16_t>(Clamp(x, -100, 100));
    TheKernel().attributes.gradientYOffset = static_cast<std::int16_t>(Clamp(y, -100, 100));
}
// Limits rather than wraps: 450 becomes 360 and -90 becomes 0.
void SetGradientAngle(int angle) {
    TheKernel().attributes.gradientAngle = static_cast<std::int16_t>(Clamp(angle, 0, 360));
}
void SetGradientParameter(int parameter) {
    TheKernel().attributes.gradientParameter = static_cast<std::int16_t>(Clamp(parameter, 0, 100));
}
// Under R2_NOTXORPEN, drawing the same shape a second time restores the pixels, which suits
// temporary marks.
void SetXorMode(bool on) {
    TheKernel().rop2 = on ? R2_NOTXORPEN : R2_COPYPEN;
}

// Returns the colour in effect, which may be a raw one that differs from the penColor attribute.
COLORREF GetKernelPenRgb() {
    return TheKernel().penRgb;
}
COLORREF GetKernelFillRgb() {
    return TheKernel().fillRgb;
}
COLORREF GetKernelSecondFillRgb() {
    return TheKernel().fill2Rgb;
}
int GetKernelPenStyle() {
    return TheKernel().penStyle;
}
int GetKernelRop2() {
    return TheKernel().rop2;
}

// Takes inclusive edges in either order. GDI regions leave out their right and bottom edge, so one
// is added: 0..99 is stored as 0..100.
void SetClipRect(int left, int top, int right, int bottom) {
    GxAttributes& a = TheKernel().attributes;
    a.clipLeft = std::min(left, right);
    a.clipTop = std::min(top, bottom);
    a.clipRight = std::max(left, right) + 1;
    a.clipBottom = std::max(top, bottom) + 1;
}

// Sets the clip from a rectangle (1), the page or the canvas as the options say (2), the page
// within the canvas (3) or the canvas (4), or narrows the current clip (5). Unlike SetClipRect it
// adds nothing to the right and bottom. A missing rectangle in modes 1 and 5, and an unknown mode,
// change nothing.
void SetClipMode(const RECT* rect, int mode) {
    GxAttributes& a = TheKernel().attributes;
    const AppSettings* s = GetSettings();
    switch (mode) {
    case 1:
        if (!rect) return;
        a.clipLeft = std::min(rect->left, rect->right);
        a.clipTop = std::min(rect->top, rect->bottom);
        a.clipRight = std::max(rect->left, rect->right);
        a.clipBottom = std::max(rect->top, rect->bottom);
        return;
    case 2:
        // Goes one level deep only, since modes 3 and 4 do not call back.
        SetClipMode(rect, (s->options & OptionPageMode) ? 3 : 4);
        return;
    case 3: {
        // Without a canvas window both sizes are 0, and the clip becomes empty.
        const int w = GetCanvasWidth(nullptr), h = GetCanvasHeight(nullptr);
        a.clipLeft = Clamp(std::min(s->pageRect.left, s->pageRect.right), 0, w);
        a.clipTop = Clamp(std::min(s->pageRect.top, s->pageRect.bottom), 0, h);
        a.clipRight = Clamp(std::max(s->pageRect.left, s->pageRect.right), 0, w);
        a.clipBottom = Clamp(std::max(s->pageRect.top, s->pageRect.bottom), 0, h);
        return;
    }
    case 4:
        a.clipLeft = 0;
        a.clipTop = 0;
        a.clipRight = GetCanvasWidth(nullptr);
        a.clipBottom = GetCanvasHeight(nullptr);
        return;
    case 5: {
        if (!rect) return;
        const int left = std::min(rect->left, rect->right),
                  right = std::max(rect->left, rect->right);
        const int top = std::min(rect->top, rect->bottom),
                  bottom = std::max(rect->top, rect->bottom);
        // The old edges are needed until the end, because clipLeft changes before clipRight is
        // limited. A rectangle outside the clip collapses onto an edge: 150..200 against 0..100
        // gives 100..100, which is empty.
        const GxAttributes old = a;
        a.clipLeft = Clamp(left, old.clipLeft, old.clipRight);
        a.clipRight = Clamp(right, old.clipLeft, old.clipRight);
        a.clipTop = Clamp(top, old.clipTop, old.clipBottom);
        a.clipBottom = Clamp(bottom, old.clipTop, old.clipBottom);
        return;
    }
    default:
        return;
    }
}

// Also lifts a refusal, so a path that hit the limits does not affect the next one.
void ClearPath() {
    Kernel& k = TheKernel();
    k.points.clear();
    k.contours.clear();
    k.refused = false;
}

// Starts a contour with a single point, whose box is that point. At either limit the contour is
// refused, and AddPathPoint then ignores points until a later contour is accepted or the path is
// cleared.
void BeginPathContour(int x, int y) {
    Kernel& k = TheKernel();
    if (static_cast<int>(k.contours.size()) >= kMaxPathContours ||
        static_cast<int>(k.points.size()) >= kMaxPathPoints) {
        k.refused = true;
        return;
    }
    k.refused = false;
    const int index = static_cast<int>(k.points.size());
    k.points.push_back(POINT{x, y});
    k.contours.push_back(PathContour{x, y, x, y, index, index});
}

// Extends the last contour and its box. Without a contour, or with the path full, the point is
// dropped silently, so a contour may end early but its indices stay valid.
void AddPathPoint(int x, int y) {
    Kernel& k = TheKernel();
    if (k.refused || k.contours.empty() || static_cast<int>(k.points.size()) >= kMaxPathPoints)
        return;
    PathContour& c = k.contours.back();
    const int index = static_cast<int>(k.points.size());
    k.points.push_back(POINT{x, y});
    c.left = std::min(c.left, x);
    c.top = std::min(c.top, y);
    c.right = std::max(c.right, x);
    c.bottom = std::max(c.bottom, y);
    c.last = index;
}

// Points into a vector that grows, so the pointer may become invalid with the next path call. The
// same goes for GetPathContours.
const POINT* GetPathPoints() {
    return TheKernel().points.data();
}
int GetPathPointCount() {
    return static_cast<int>(TheKernel().points.size());
}
int GetPathContourCount() {
    return static_cast<int>(TheKernel().contours.size());
}
const PathContour* GetPathContours() {
    return TheKernel().contours.data();
}

// Discards the whole path, not just the position, so a path made with MoveTo and LineTo has one
// contour. BeginPathContour adds further ones.
void MoveTo(int x, int y) {
    GxAttributes& a = TheKernel().attributes;
    a.currentX = x;
    a.currentY = y;
    ClearPath();
    BeginPathContour(x, y);
}

// Only collects the point; nothing appears until RenderPath is called.
void LineTo(int x, int y) {
    GxAttributes& a = TheKernel().attributes;
    a.currentX = x;
    a.currentY = y;
    AddPathPoint(x, y);
}

void CurveTo(int x1, int y1, int x2, int y2, int x3, int y3, int fineness) {
    GxAttributes& a = TheKernel().attributes;
    // The current position is the start of the curve, so it may move to the end only after
    // flattening. The start is not added and must already be in the path.
    FlattenBezier(a.currentX, a.currentY, x1, y1, x2, y2, x3, y3, fineness);
    a.currentX = x3;
    a.currentY = y3;
}

// Adds points at a fixed step on the 80-step grid, then the exact end. Unlike FlattenGlyphCurve it
// does not adapt the step. A step of 8 would visit entries 7, 15 up to 71, giving nine points
// before the end.
void FlattenBezier(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int fineness) {
    const AppSettings* s = GetSettings();
    fineness = Clamp(fineness, 0, 3);
    const int m = s->bezierSteps[fineness];
    const std::int64_t r = s->bezierIncrements[fineness];
    // Here a belongs to t squared and b to t cubed, the reverse of the naming in
    // FlattenGlyphCurve.
    const std::int64_t ax = 3LL * x0 - 6LL * x1 + 3LL * x2, ay = 3LL * y0 - 6LL * y1 + 3LL * y2;
    const std::int64_t bx = static_cast<std::int64_t>(x3) - x0 + 3LL * x1 - 3LL * x2;
    const std::int64_t by = static_cast<std::int64_t>(y3) - y0 + 3LL * y1 - 3LL * y2;
    const std::int64_t cx = 3LL * (static_cast<std::int64_t>(x1) - x0);
    const std::int64_t cy = 3LL * (static_cast<std::int64_t>(y1) - y0);
    std::int64_t j = 1;
    for (int o = m - 1; o < 79; o += m, ++j) {
        const std::int64_t t2 = s->bezierT2[o], t3 = s->bezierT3[o];
        // The product r * j is the parameter in units of 2^-17. Adding 0x10000, one half, before
        // the shift rounds to the nearest pixel.
        const std::int64_t x = x0 + ((ax * t2 + cx * r * j + bx * t3 + 0x10000) >> 17);
        const std::int64_t y = y0 + ((ay * t2 + cy * r * j + by * t3 + 0x10000) >> 17);
        AddPathPoint(static_cast<int>(x), static_cast<int>(y));
    }
    AddPathPoint(x3, y3);
}

// Draws the collected path and leaves it in place, so it can be rendered again. Fewer than two
// points draw nothing. The flag closed matters for type 0 only; the other types work on closed
// polygons.
void RenderPath(DrawingContext* context, int renderType, bool closed) {
    Kernel& k = TheKernel();
    if (!context || !context->deviceContext || k.points.size() < 2) return;
    HDC dc = context->deviceContext;
    renderType = Clamp(renderType, 0, 6);
    SetROP2(dc, k.rop2);
    SetPolyFillMode(dc, k.attributes.fillMode ? WINDING : ALTERNATE);
    SelectKernelClip(context);

    // Types 0, 1, 3 and 5 have a pen, 1 and 2 a solid brush, and 3 and 4 a gradient. Whatever is
    // absent is replaced by a null stock object, so that a pen or brush left in the device context
    // does not show.
    const bool withPen = renderType == 0 || renderType == 1 || renderType == 3 || renderType == 5;
    HPEN pen =
        withPen ? CreatePen(k.penStyle, DevicePenWidth(context, k.attributes.lineWidth), k.penRgb)
                : nullptr;
    HBRUSH brush = (renderType == 1 || renderType == 2) ? CreateSolidBrush(k.fillRgb) : nullptr;
    HGDIOBJ oldPen = SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush =
        SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));

    BuildRenderPolygons(k);
    if (renderType == 0 && !closed) {
        // Open contours: the closing copy is not drawn. One Polyline per contour keeps the dash
        // pattern running along a flattened curve.
        std::size_t start = 0;
        // Drawing count - 1 points leaves out the closing copy, but the start must advance by the
        // full count, since the copy still takes a place in the array.
        for (INT count : k.renderCounts) {
            Polyline(dc, k.renderPoints.data() + start, count - 1);
            start += static_cast<std::size_t>(count);
        }
    } else if (renderType == 3 || renderType == 4) {
        // Between BeginPath and EndPath the polygons are recorded, not painted. The recorded shape
        // then becomes the clip, which trims the gradient's box to the outline.
        BeginPath(dc);
        DrawPolygons(dc, k);
        EndPath(dc);
        // The clip must be saved before SelectClipPath narrows it. GetClipRgn returns 1 only when
        // a region was set; otherwise the null region passed later removes clipping again.
        HRGN saved = CreateRectRgn(0, 0, 0, 0);
        const int hadClip = saved ? GetClipRgn(dc, saved) : 0;
        SelectClipPath(dc, RGN_AND);
        FillGradient(context, k.attributes.gradientType);
        SelectClipRgn(dc, hadClip == 1 ? saved : nullptr);
        if (saved) DeleteObject(saved);
        // The outline comes after the gradient and after the clip is restored; otherwise the
        // gradient would cover it or the clip would cut off the outer half of the pen.
        if (renderType == 3) {
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            DrawPolygons(dc, k);
        }
    } else {
        DrawPolygons(dc, k);
    }

    // The old objects go back first because GDI keeps a selected pen or brush from being deleted.
    // The stock objects are not deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
}

// Fills the box around the current path, not its shape; trimming is up to the clip that RenderPath
// sets. Types other than 1 and 2 give linear bands.
void FillGradient(DrawingContext* context, int gradientType) {
    Kernel& k = TheKernel();
    if (!context || !context->deviceContext) return;
    HDC dc = context->deviceContext;
    int xmin, ymin, xmax, ymax;
    ContourUnionBox(k, &xmin, &ymin, &xmax, &ymax);
    if (xmax < xmin || ymax < ymin) return;
    // StepColor divides by n - 1, so at least two steps are needed.
    const int n = std::max(2, static_cast<int>(k.attributes.gradientSteps));
    // A pen would draw a border around every band, ring and wedge.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    if (gradientType == 1)
        FillEllipticRings(dc, k, n, xmin, ymin, xmax, ymax);
    else if (gradientType == 2)
        FillConicalWedges(dc, k, n, xmin, ymin, xmax, ymax);
    else
        FillLinearBands(dc, k, n, xmin, ymin, xmax, ymax);
    SelectObject(dc, oldPen);
}

// Moves the current position to the end even when there is no device to draw on.
void DrawLine(DrawingContext* context, int x0, int y0, int x1, int y1) {
    GxAttributes& a = TheKernel().attributes;
    a.currentX = x1;
    a.currentY = y1;
    DrawPenLine(context, x0, y0, x1, y1);
}

// Draws directly through GDI and touches neither the path nor the current position, so helper
// lines can be drawn while a path is being built.
void DrawPenLine(DrawingContext* context, int x0, int y0, int x1, int y1) {
    Kernel& k = TheKernel();
    if (!context || !context->deviceContext) return;
    HDC dc = context->deviceContext;
    SetROP2(dc, k.rop2);
    SelectKernelClip(context);
    HPEN pen = CreatePen(k.penStyle, DevicePenWidth(context, k.attributes.lineWidth), k.penRgb);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void DrawRect(DrawingContext* context, int left, int top, int right, int bottom) {
    RenderRectPath(context, TheKernel().attributes.renderType, left, top, right, bottom);
}

// Accepts corners in either order and replaces the current path with the rectangle.
void RenderRectPath(DrawingContext* context, int renderType, int left, int top, int right,
                    int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Pen-less fills cover the pixels an outline would, so the right and bottom edge are added.
    if (renderType == RenderFill || renderType == RenderGradient) {
        // A fill from 10 to 20 ends at 21, as GDI leaves out the last column. A side of zero
        // length is not widened and stays empty.
        if (right > left) ++right;
        if (bottom > top) ++bottom;
    }
    ClearPath();
    BeginPathContour(left, top);
    AddPathPoint(right, top);
    AddPathPoint(right, bottom);
    AddPathPoint(left, bottom);
    AddPathPoint(left, top);
    RenderPath(context, renderType, true);
}

void FillSolidRect(DrawingContext* context, int left, int top, int right, int bottom,
                   COLORREF rgb) {
    // Swaps only the RGB value and puts it back, so the fill attribute and later drawing are not
    // affected.
    Kernel& k = TheKernel();
    const COLORREF fill = k.fillRgb;
    k.fillRgb = rgb;
    RenderRectPath(context, RenderFill, left, top, right, bottom);
    k.fillRgb = fill;
}

void DrawEllipse(DrawingContext* context, int cx, int cy, int rx, int ry, int rotation) {
    Kernel& k = TheKernel();
    const int style = k.penStyle;
    // The outline is drawn solid whatever the line style; the previous pen style returns after
    // rendering. DrawPie does the same.
    k.penStyle = PS_SOLID;
    const float* sine = SinTable();
    const float* cosine = CosTable();
    rotation = NormalizeAngle(rotation);
    const float cr = cosine[rotation], sr = sine[rotation];
    ClearPath();
    // One point per degree, with 360 included, so both tables need 361 entries.
    for (int i = 0; i <= 360; ++i) {
        const float u = cosine[i] * static_cast<float>(rx), v = sine[i] * static_cast<float>(ry);
        // Rotates the unrotated point (u, v) counter-clockwise. With rx = 100 and rotation 90, the
        // first point lies 100 above the centre.
        const int x = cx + RoundToLong(u * cr - v * sr);
        const int y = cy - RoundToLong(u * sr + v * cr);
        if (i == 0)
            BeginPathContour(x, y);
        else
            AddPathPoint(x, y);
    }
    RenderPath(context, k.attributes.renderType, true);
    k.penStyle = style;
}

void DrawPie(DrawingContext* context, int cx, int cy, int rx, int ry, int start, int sweep) {
    Kernel& k = TheKernel();
    const int style = k.penStyle;
    k.penStyle = PS_SOLID;
    const float* sine = SinTable();
    const float* cosine = CosTable();
    ClearPath();
    BeginPathContour(cx, cy);
    // A negative sweep counts as 0 and leaves a single radius. A sweep of 90 adds 91 arc points,
    // both ends included.
    const int steps = std::max(0, sweep);
    for (int i = 0; i <= steps; ++i) {
        const int angle = NormalizeAngle(start + i);
        AddPathPoint(cx + RoundToLong(cosine[angle] * static_cast<float>(rx)),
                     cy - RoundToLong(sine[angle] * static_cast<float>(ry)));
    }
    // The contour returns to the centre by itself, so it can be rendered as not closed and still
    // show both radii.
    AddPathPoint(cx, cy);
    RenderPath(context, k.attributes.renderType, false);
    k.penStyle = style;
}

// Strokes an open curve whatever the render type attribute says, then makes its end the current
// position.
void DrawCurve(DrawingContext* context, const POINT points[4], int fineness) {
    ClearPath();
    BeginPathContour(points[0].x, points[0].y);
    FlattenBezier(points[0].x, points[0].y, points[1].x, points[1].y, points[2].x, points[2].y,
                  points[3].x, points[3].y, fineness);
    RenderPath(context, RenderOutline, false);
    GxAttributes& a = TheKernel().attributes;
    a.currentX = points[3].x;
    a.currentY = points[3].y;
}

// Fills a triangle with its tip at (x1, y1) and moves that point back along the line, so that a
// shaft drawn afterwards ends inside the head.
void DrawArrowhead(DrawingContext* context, int x0, int y0, int* x1, int* y1, int /*style*/,
                   int width, float scaleX, float scaleY) {
    if (!x1 || !y1) return;
    Kernel& k = TheKernel();
    const float* sine = SinTable();
    const float* cosine = CosTable();
    const int a = GetLineAngle(x0, y0, *x1, *y1);
    // With width 1 and both scales 1 this gives 6: the head is 24 long and 6 wide to each side,
    // and the end moves back 18. That leaves the shaft 6 inside the base, without a gap and short
    // of the tip.
    const float length = static_cast<float>(2 * width + 4) * (scaleX + scaleY) / 2.0f;
    const int tipX = *x1, tipY = *y1;
    const int baseX = tipX - RoundToLong(4.0f * length * cosine[a]);
    const int baseY = tipY + RoundToLong(4.0f * length * sine[a]);
    const int left = NormalizeAngle(a + 90), right = NormalizeAngle(a - 90);
    const int style = k.penStyle, lineWidth = k.attributes.lineWidth;
    k.penStyle = PS_SOLID;
    k.attributes.lineWidth = 0;
    ClearPath();
    BeginPathContour(tipX, tipY);
    AddPathPoint(baseX + RoundToLong(length * cosine[left]),
                 baseY - RoundToLong(length * sine[left]));
    AddPathPoint(baseX + RoundToLong(length * cosine[right]),
                 baseY - RoundToLong(length * sine[right]));
    RenderPath(context, RenderFill, true);
    k.penStyle = style;
    k.attributes.lineWidth = static_cast<std::int16_t>(lineWidth);
    *x1 -= RoundToLong(3.0f * length * cosine[a]);
    *y1 += RoundToLong(3.0f * length * sine[a]);
}

// Joins the points 0-1, 0-2, 1-3 and 2-3, so 0 and 3 are opposite corners. The pen values are
// overridden directly and restored, and DrawPenLine leaves the current position and the path
// untouched.
void DrawControlPolygon(DrawingContext* context, const POINT p[4]) {
    const AppSettings* s = GetSettings();
    if ((s->redrawFlags & kRedrawNoControlPolygons) || !(s->options & OptionControlPolygons))
        return;
    Kernel& k = TheKernel();
    const COLORREF pen = k.penRgb;
    const int style = k.penStyle, width = k.attributes.lineWidth;
    k.penRgb = RGB(0, 0, 255);
    k.penStyle = GetGdiPenStyle(7);
    k.attributes.lineWidth = 0;
    DrawPenLine(context, p[0].x, p[0].y, p[1].x, p[1].y);
    DrawPenLine(context, p[0].x, p[0].y, p[2].x, p[2].y);
    DrawPenLine(context, p[1].x, p[1].y, p[3].x, p[3].y);
    DrawPenLine(context, p[2].x, p[2].y, p[3].x, p[3].y);
    k.penRgb = pen;
    k.penStyle = style;
    k.attributes.lineWidth = static_cast<std::int16_t>(width);
}

COLORREF GetContextPixel(DrawingContext* context, int x, int y) {
    // Without a device the result is 0, the same value as a black pixel.
    if (!context || !context->deviceContext) return 0;
    return GetPixel(context->deviceContext, x, y);
}

int GetDeviceDpi(HDC dc) {
    if (dc) return GetDeviceCaps(dc, LOGPIXELSX);
    // A memory device context stands for the screen.
    HDC screen = CreateCompatibleDC(nullptr);
    // If no screen context can be made, 96 dpi is assumed.
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) DeleteDC(screen);
    return dpi;
}

// Vertical over horizontal resolution: 600 by 300 dpi gives 0.5. It stays 1 when no resolution can
// be read.
float GetPixelAspect(HDC dc) {
    HDC target = dc ? dc : CreateCompatibleDC(nullptr);
    float aspect = 1.0f;
    if (target) {
        const int x = GetDeviceCaps(target, LOGPIXELSX), y = GetDeviceCaps(target, LOGPIXELSY);
        if (x > 0) aspect = static_cast<float>(y) / static_cast<float>(x);
    }
    // Only a context created here is deleted; the caller's own is left alone.
    if (!dc && target) DeleteDC(target);
    return aspect;
}

// A null window stands for the canvas window. With no window, or if the query fails, the size is
// 0, as it is for the height.
int GetCanvasWidth(HWND window) {
    RECT r{};
    HWND target = window ? window : GetSettings()->canvasWindow;
    if (!target || !GetClientRect(target, &r)) return 0;
    return r.right - r.left;
}

int GetCanvasHeight(HWND window) {
    RECT r{};
    HWND target = window ? window : GetSettings()->canvasWindow;
    if (!target || !GetClientRect(target, &r)) return 0;
    return r.bottom - r.top;
}

// Brings an angle into 0..359 for table lookups. The % operator keeps the sign of a negative
// number, so those take another route: -90 gives 359 - 449 % 360 = 270.
int NormalizeAngle(int n) {
    if (n < 0) return 359 - ((359 - n) % 360);
    return n % 360;
}

// Finds the angle of the line within a quarter turn from the cosine of its slope, then places it
// in the right quadrant. Device y grows downwards, so a line up the screen gives 90 and one down
// gives 270. Equal points give 0.
int GetLineAngle(int x1, int y1, int x2, int y2) {
    int n;
    if (y1 == y2) {
        n = 0;
    } else if (x1 == x2) {
        n = 90;
    } else {
        const float* cosine = CosTable();
        const float c = static_cast<float>(std::abs(x2 - x1)) / GetDistance(x1, y1, x2, y2);
        // The cosine falls as the angle grows, so the search goes up degree by degree; stopping at
        // 89 keeps n + 1 within the quarter turn.
        n = 0;
        while (n < 89 && c < cosine[n + 1]) ++n;
        // cos(n + 1) <= c <= cos n: take the nearer whole degree.
        if (c <= (cosine[n] + cosine[n + 1]) / 2.0f) n = n + 1;
    }
    int result;
    if (x2 < x1 && y2 < y1)
        result = 180 - n;
    else if (x2 < x1)
        result = 180 + n;
    else if (y2 > y1)
        result = 360 - n;
    else
        result = n;
    // A nearly flat line that falls slightly to the right has n = 0 and gives 360, which becomes 0
    // here.
    return NormalizeAngle(result);
}

// Horizontal and vertical lines need no square root. Differences are taken in a wider type because
// two int coordinates can lie further apart than an int holds.
float GetDistance(int x1, int y1, int x2, int y2) {
    if (x1 == x2) return static_cast<float>(std::abs(static_cast<std::int64_t>(y2) - y1));
    if (y1 == y2) return static_cast<float>(std::abs(static_cast<std::int64_t>(x2) - x1));
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

std::uint16_t GetDashPattern(int style) {
    static const std::uint16_t patterns[12] = {0xFFFF, 0xAAAA, 0x8888, 0xCCCC, 0xC0C0, 0xCC00,
                                               0xF000, 0xF0F0, 0xFF00, 0xFFF0, 0xFFB6, 0xFFCC};
    // A style out of range uses the first pattern instead of reading past the table.
    if (style < 0 || style > 11) style = 0;
    return patterns[style];
}

// Several line styles share one GDI style, so this mapping cannot be reversed. Only the low byte
// is looked at, and numbers not listed draw solid.
int GetGdiPenStyle(int lineStyle) {
    switch (lineStyle & 0xFF) {
    case 1:
    case 10:
    case 11:
        return PS_DASHDOT;
    case 2:
    case 3:
    case 4:
    case 7:
        return PS_DOT;
    case 5:
    case 6:
        return PS_DASHDOTDOT;
    case 8:
    case 9:
        return PS_DASH;
    default:
        return PS_SOLID;
    }
}
