/*
 * Turns drawing calls in logical coordinates into pixels, vector polygons, recorder entries or
 * path figures. Most calls look up the device context, pass the unmapped arguments to a recorder
 * if one is attached, map their points to device units and then draw by device kind; lines,
 * polygons and rectangles go into the path instead while one is open. Raster output runs through a
 * painter that clips, applies the raster operation and reports the touched area when it is
 * destroyed. Pen and brush are resolved from the context's state at the time of the call.
 */
#include "platform/gdi/primitives.h"

#include "platform/gdi/conic_shapes.h"
#include "platform/gdi/line_rasterizer.h"
#include "platform/gdi/scan_converter.h"
#include "platform/gdi/wide_stroker.h"

#include <algorithm>
#include <climits>

namespace platform {
namespace {

RECT Grow(const RECT& r, int by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// Raster output of one primitive: the surface, its clip, and the area touched.
class Painter {
public:
    // The clip is held by reference, while its bounds, its rectangle flag and the ROP2 mode are
    // copied. Changing the context's clip while a painter lives would leave them out of step.
    explicit Painter(DeviceContext& dc)
        : dc_(dc), surface_(dc.GetSurface()), origin_(dc.Origin()), clip_(dc.Clip()),
          box_(clip_.Bounds()), simple_(clip_.IsRect()), rop2_(dc.State().rop2) {}
    // Reports one rectangle for everything the painter drew. If nothing was touched, the area
    // still has left greater than right and nothing is marked dirty.
    ~Painter() {
        if (touched_.left < touched_.right) dc_.MarkDirty(touched_);
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Must be true before drawing: Fill and Line dereference the surface without testing it.
    bool Ok() const { return surface_ && !clip_.IsEmpty(); }
    const RECT& Box() const { return box_; }
    int Rop2() const { return rop2_; }

    // Clips in one of three ways: not at all when a rectangular clip holds the whole shape, by an
    // intersection with the box when the clip is a rectangle, and by a region AND otherwise. The
    // raster operation is an argument because FillRect, FrameRect and InvertRect use a fixed one
    // in place of the context's mode.
    void Fill(const Region& shape, const Paint& paint, int rop2) {
        if (shape.IsEmpty()) return;
        RECT b = shape.Bounds();
        if (simple_ && b.left >= box_.left && b.top >= box_.top && b.right <= box_.right &&
            b.bottom <= box_.bottom) {
            PaintRegionPixels(*surface_, origin_, shape, paint, rop2);
            Touch(b);
            return;
        }
        Region visible = simple_ ? shape.Intersect(box_) : Region::Combine(shape, clip_, RGN_AND);
        if (visible.IsEmpty()) return;
        PaintRegionPixels(*surface_, origin_, visible, paint, rop2);
        Touch(visible.Bounds());
    }

    // A cosmetic line a -> b without its last pixel; phase runs on across calls.
    void Line(POINT a, POINT b, const DashPattern* dash, int& phase, Pixel on, Pixel gap,
              bool paintGaps) {
        bool any = false;
        // The walk is limited to the clip's bounding box; the exact test for each pixel is needed
        // only when the clip is not a plain rectangle.
        RasterizeLine(a, b, box_, dash, phase, [&](int x, int y, bool isOn) {
            if (!isOn && !paintGaps) return;
            if (!simple_ && !clip_.Contains(x, y)) return;
            PaintPixel(*surface_, origin_, x, y, isOn ? on : gap, rop2_);
            any = true;
        });
        if (!any) return;
        // The dirty area is the box around both ends, cut to the clip box. The + 1 makes it
        // half-open: a line from (2, 5) to (9, 5) touches {2, 5, 10, 6}. Clamping comes first so
        // that the addition works on bounded values.
        a = {ClampCoord(a.x), ClampCoord(a.y)};
        b = {ClampCoord(b.x), ClampCoord(b.y)};
        Touch({std::max(std::min(a.x, b.x), box_.left), std::max(std::min(a.y, b.y), box_.top),
               std::min(std::max(a.x, b.x) + 1, box_.right),
               std::min(std::max(a.y, b.y) + 1, box_.bottom)});
    }

    Surface& Pixels() { return *surface_; }
    POINT Origin() const { return origin_; }
    const Region& Clip() const { return clip_; }
    void Touch(const RECT& r) {
        touched_ = {std::min(touched_.left, r.left), std::min(touched_.top, r.top),
                    std::max(touched_.right, r.right), std::max(touched_.bottom, r.bottom)};
    }

private:
    DeviceContext& dc_;
    Surface* surface_;
    POINT origin_;
    const Region& clip_;
    RECT box_;
    bool simple_;
    int rop2_;
    // An inverted rectangle is the neutral start for the min and max merge in Touch: the first
    // rectangle merged replaces it entirely.
    RECT touched_{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
};

Paint PenPaint(const DeviceContext& dc, const PenSpec& pen) {
    return Paint{SurfacePixel(dc, pen.colour)};
}

// One phase runs through all segments, so a dash pattern continues round corners. Each segment
// omits its last pixel, which the next one draws as its first; vertices are thus combined once,
// which matters for XOR-like modes. An open figure leaves its final point undrawn.
void StrokeCosmetic(Painter& painter, const DeviceContext& dc, const PenSpec& pen,
                    const POINT* points, std::size_t count, bool closed) {
    const DashPattern* dash = CosmeticDashPattern(pen.style);
    int phase = 0;
    Pixel on = SurfacePixel(dc, pen.colour), gap = SurfacePixel(dc, dc.State().bkColor);
    // In transparent mode the gaps of a styled pen keep what was there before; in opaque mode they
    // take the background colour.
    bool paintGaps = dc.State().bkMode == OPAQUE;
    for (std::size_t i = 0; i + 1 < count; ++i)
        painter.Line(points[i], points[i + 1], dash, phase, on, gap, paintGaps);
    // With two points the closing line would only run back over the first one, so it is left out.
    if (closed && count > 2)
        painter.Line(points[count - 1], points[0], dash, phase, on, gap, paintGaps);
}

// The shift selects the frame: 0 keeps pixel indices, as the raster stroker expects, and 0.5 moves
// a vector stroke to pixel centres, so coordinate 7 becomes 7.5.
std::vector<PointD> ToPointsD(const POINT* points, std::size_t count, double shift) {
    std::vector<PointD> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = {double(ClampCoord(points[i].x)) + shift, double(ClampCoord(points[i].y)) + shift};
    return out;
}

// Strokes one contour with the pen on a raster device.
void StrokeRaster(Painter& painter, const DeviceContext& dc, const PenSpec& pen,
                  const POINT* points, std::size_t count, bool closed) {
    if (pen.cosmetic) {
        StrokeCosmetic(painter, dc, pen, points, count, closed);
        return;
    }
    std::vector<PointD> path = ToPointsD(points, count, 0);
    // The stroke of a contour is a single region, so places where it overlaps itself are painted
    // once. Separate contours that cross are still combined twice.
    painter.Fill(StrokeWide(path.data(), path.size(), closed, pen.width, painter.Box()),
                 PenPaint(dc, pen), painter.Rop2());
}

// Wide pens are passed on as solid, just as on a raster surface. The gap flag is set only for a
// styled pen in opaque mode, so a solid pen does not carry it.
VectorPen VectorPenOf(const DeviceContext& dc, const PenSpec& pen) {
    VectorPen v;
    v.colour = pen.colour;
    v.width = pen.width;
    v.cosmetic = pen.cosmetic;
    v.style = pen.cosmetic ? pen.style : PS_SOLID;
    v.opaqueGaps = dc.State().bkMode == OPAQUE && v.style != PS_SOLID;
    v.gapColour = dc.State().bkColor;
    return v;
}

// Needs a vector device, since the target is dereferenced without a test; callers check the device
// kind first.
void VectorFill(DeviceContext& dc, const Contours& contours, const BrushSpec& brush) {
    if (brush.none || contours.empty()) return;
    dc.Vector()->FillPolygons(contours, dc.State().fillMode, brush.colour, dc.Clip());
}

void VectorStroke(DeviceContext& dc, const std::vector<PointD>& points, bool closed,
                  const PenSpec& pen) {
    if (pen.none || points.empty()) return;
    dc.Vector()->StrokePolyline(points, closed, VectorPenOf(dc, pen), dc.Clip());
}

BrushSpec CurrentBrush(const DeviceContext& dc) {
    return BrushOf(dc.State().brush.get());
}

// The path figures a drawing call adds while a path is open.
void AddFigure(DeviceContext& dc, std::vector<POINT> points, bool closed) {
    PathRecord& path = dc.Path();
    path.figures.push_back(std::move(points));
    path.figureClosed.push_back(closed);
    path.figureOpen = !closed;
}

bool PathOpen(DeviceContext& dc) {
    return dc.Path().stage == PathRecord::Stage::Open;
}

std::vector<POINT> MapPoints(const DeviceContext& dc, const POINT* points, std::size_t count) {
    std::vector<POINT> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = dc.Map().ToDevice(points[i]);
    return out;
}

// Pixels of a cosmetic line a -> b, the end pixel included.
void LinePixels(POINT a, POINT b, const RECT& limit, std::vector<RowSpan>& out) {
    int phase = 0;
    RasterizeLine(a, b, limit, nullptr, phase, [&](int x, int y, bool) {
        out.push_back({y, x, x + 1});
    });
    if (b.x >= limit.left && b.x < limit.right && b.y >= limit.top && b.y < limit.bottom)
        out.push_back({b.y, b.x, b.x + 1});
}

enum class Conic { Ellipse, RoundRect, Arc, Chord, Pie };

// p1 and p2 are device points that give the directions of the two radials. cornerW and cornerH are
// the full width and height of the corner ellipse, halved into radii by ConicPath, and are used by
// RoundRect alone.
struct ConicArgs {
    POINT p1{0, 0};
    POINT p2{0, 0};
    int cornerW = 0;
    int cornerH = 0;
};

SectorCut CutOf(Conic kind) {
    return kind == Conic::Pie     ? SectorCut::Pie
           : kind == Conic::Chord ? SectorCut::Chord
                                  : SectorCut::Arc;
}

// The area of a conic (empty for an arc).
Region ConicArea(Conic kind, const RECT& box, const ConicArgs& a, const RECT& limit) {
    switch (kind) {
    case Conic::Ellipse:
        return EllipseRegion(box, limit);
    case Conic::RoundRect:
        return RoundRectRegion(box, a.cornerW, a.cornerH, limit);
    case Conic::Arc:
        return {};
    default:
        return SectorRegion(box, a.p1, a.p2, CutOf(kind), limit);
    }
}

// The one-pixel outline of a conic.
Region ConicOutline(Conic kind, const RECT& box, const ConicArgs& a, const RECT& limit) {
    if (kind == Conic::Ellipse || kind == Conic::RoundRect)
        return ConicArea(kind, box, a, limit).Boundary();
    if (kind == Conic::Pie && RadialsCoincide(box, a.p1, a.p2)) return {};
    Region arc = Region::Combine(EllipseRegion(box, limit).Boundary(),
                                 SectorRegion(box, a.p1, a.p2, SectorCut::Arc, limit), RGN_AND);
    if (kind == Conic::Arc) return arc;
    std::vector<RowSpan> spans;
    // The edges end on pixels found from the radials, so that they meet the curve and not the
    // points the caller passed, which may lie far from it.
    POINT end1 = RadialEndPixel(box, a.p1), end2 = RadialEndPixel(box, a.p2);
    if (kind == Conic::Pie) {
        POINT centre = BoxCentrePixel(box);
        LinePixels(centre, end1, limit, spans);
        LinePixels(centre, end2, limit, spans);
    } else if (!RadialsCoincide(box, a.p1, a.p2)) {
        LinePixels(end1, end2, limit, spans);
    }
    return Region::Combine(arc, Region::FromSpans(std::move(spans)), RGN_OR);
}

// The conic's pen path through pixel centres (shift 0) or its outline in device units (0.5).
std::vector<PointD> ConicPath(Conic kind, const RECT& box, const ConicArgs& a, double shift,
                              bool& closed) {
    // The box is half-open, so its last pixel is right - 1. A box from 10 to 20 with shift 0 runs
    // from 10 to 19, with centre 14.5 and radius 4.5; with shift 0.5 it runs from 10.5 to 19.5
    // around 15.
    double l = box.left + shift, t = box.top + shift, r = box.right - 1 + shift,
           b = box.bottom - 1 + shift;
    double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
    // Set ahead of the early returns, so the caller has a valid flag even when the path is empty.
    closed = kind != Conic::Arc;
    if (kind == Conic::RoundRect)
        return RoundRectPoints(l, t, r, b, a.cornerW / 2.0, a.cornerH / 2.0);
    if (kind == Conic::Pie && RadialsCoincide(box, a.p1, a.p2)) return {};
    // Radials that coincide mean a full turn for an arc or chord; a pie in that case has already
    // returned an empty path.
    bool full = kind == Conic::Ellipse || RadialsCoincide(box, a.p1, a.p2);
    // Radial points lie on pixel corners; the path's frame is shifted by half a pixel.
    PointD p1{a.p1.x - 0.5 + shift, a.p1.y - 0.5 + shift},
        p2{a.p2.x - 0.5 + shift, a.p2.y - 0.5 + shift};
    std::vector<PointD> points = EllipseArcPoints(cx, cy, rx, ry, p1, p2, full);
    // Through the centre, the last arc point and the closing edge form the two straight sides of
    // the pie.
    if (kind == Conic::Pie) points.push_back({cx, cy});
    return points;
}

// Common end of all conic calls, once their arguments are in device units. Conics are refused
// while a path is open. An information context or an empty clip counts as success with nothing
// drawn.
BOOL DrawConic(DeviceContext& dc, Conic kind, RECT box, const ConicArgs& args) {
    if (PathOpen(dc)) return FALSE;
    box = {ClampCoord(box.left), ClampCoord(box.top), ClampCoord(box.right),
           ClampCoord(box.bottom)};
    if (dc.Device() == DcKind::Info) return TRUE;
    PenSpec pen = CurrentPen(dc);
    // An arc encloses no area, so it gets a default spec, whose none flag switches the fill off.
    BrushSpec brush = kind == Conic::Arc ? BrushSpec{} : CurrentBrush(dc);
    if (dc.Device() == DcKind::Vector) {
        bool closed = false;
        std::vector<PointD> path = ConicPath(kind, box, args, 0.5, closed);
        if (path.empty()) return TRUE;
        if (closed) VectorFill(dc, Contours{path}, brush);
        VectorStroke(dc, path, closed, pen);
        return TRUE;
    }
    Painter painter(dc);
    if (!painter.Ok()) return TRUE;
    if (pen.none) {
        if (brush.none || kind == Conic::Arc) return TRUE;
        // A box of 10 by 10 pixels is filled as one of 9 by 9 here.
        RECT smaller{box.left, box.top, box.right - 1, box.bottom - 1};
        painter.Fill(ConicArea(kind, smaller, args, painter.Box()), PaintOf(dc, brush),
                     painter.Rop2());
        return TRUE;
    }
    // The area is cut to this limit before its boundary is taken, and the cut itself can look like
    // an edge. One pixel of margin keeps such an edge outside the clip, where Fill drops it.
    RECT limit = Grow(painter.Box(), 1);
    Region outline;
    if (pen.cosmetic) {
        outline = ConicOutline(kind, box, args, limit);
    } else {
        bool closed = false;
        std::vector<PointD> path = ConicPath(kind, box, args, 0, closed);
        outline = StrokeWide(path.data(), path.size(), closed, pen.width, limit);
    }
    if (!brush.none) {
        // Taking the outline away from the area gives each pixel to either brush or pen, so the
        // raster operation is applied to it once, for one-pixel and wide pens alike.
        Region inside = Region::Combine(ConicArea(kind, box, args, limit), outline, RGN_DIFF);
        painter.Fill(inside, PaintOf(dc, brush), painter.Rop2());
    }
    painter.Fill(outline, PenPaint(dc, pen), painter.Rop2());
    return TRUE;
}

BOOL DrawArcKind(HDC hdc, Conic kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    if (dc->Recorder()) {
        // The recorder tells the three shapes apart by these numbers, so they must agree with what
        // its ArcShape expects.
        int code = kind == Conic::Arc ? 0 : kind == Conic::Chord ? 1 : 2;
        return dc->Recorder()->ArcShape(code, l, t, r, b, x1, y1, x2, y2);
    }
    ConicArgs args;
    args.p1 = dc->ToDevice(x1, y1);
    args.p2 = dc->ToDevice(x2, y2);
    return DrawConic(*dc, kind, dc->ToDeviceRect(l, t, r, b), args);
}

// The one-pixel frame of a device rectangle.
Region FrameOf(const RECT& r) {
    // Taking the inner rectangle away leaves a ring: a 10 by 6 rectangle loses its inner 8 by 4,
    // and 28 of 60 pixels remain.
    return Region::Combine(Region::FromRect(r),
                           Region::FromRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1),
                           RGN_DIFF);
}

} // namespace

// The width after mapping decides the kind of pen. Up to one device unit it is cosmetic and keeps
// its dash style; above that it is geometric and solid. A dashed pen of logical width 1 therefore
// turns solid once the mapping scales it to 2. A missing or null pen returns the default spec,
// with none set.
PenSpec CurrentPen(const DeviceContext& dc) {
    PenSpec spec;
    const std::shared_ptr<PenObject>& pen = dc.State().pen;
    if (!pen || pen->Style() == PS_NULL) return spec;
    spec.none = false;
    spec.colour = pen->Log().lopnColor;
    std::int64_t width = dc.Map().WidthToDevice(pen->Log().lopnWidth.x);
    if (width <= 1) {
        spec.cosmetic = true;
        spec.width = 1;
        // PS_INSIDEFRAME is not a dash style, so a one-pixel pen of that kind is drawn as solid.
        spec.style = pen->Style() == PS_INSIDEFRAME ? PS_SOLID : pen->Style();
    } else {
        spec.cosmetic = false;
        // Limited while still 64 bits wide, so a large scale cannot overflow the int.
        spec.width = int(std::min<std::int64_t>(width, kCoordLimit));
        spec.style = PS_SOLID;
    }
    return spec;
}

// A missing or null brush gives the default spec with none set, which callers read as no fill.
// hatch stays null for a solid brush.
BrushSpec BrushOf(const BrushObject* brush) {
    BrushSpec spec;
    if (!brush || brush->IsNull()) return spec;
    spec.none = false;
    spec.colour = brush->Log().lbColor;
    if (brush->IsHatched()) spec.hatch = HatchPattern(int(brush->Log().lbHatch));
    return spec;
}

// The reduction to monochrome happens here, so pens, brushes, background gaps and SetPixel all
// yield the same value for a given colour.
Pixel SurfacePixel(const DeviceContext& dc, COLORREF colour) {
    Pixel p = ColorToPixel(colour);
    Surface* s = dc.GetSurface();
    return s && s->IsMono() ? MonoPixel(p) : p;
}

Paint PaintOf(const DeviceContext& dc, const BrushSpec& brush) {
    Paint paint;
    paint.colour = SurfacePixel(dc, brush.colour);
    paint.hatch = brush.hatch;
    paint.background = SurfacePixel(dc, dc.State().bkColor);
    paint.transparentBackground = dc.State().bkMode == TRANSPARENT;
    return paint;
}

// Joins the contours into one point array with a count for each, so that they are scanned
// together. Filled one by one, an inner contour could not cut a hole in an outer one.
Region ContoursRegion(const std::vector<std::vector<POINT>>& contours, int fillMode,
                      const RECT& limit) {
    std::vector<POINT> points;
    std::vector<int> counts;
    for (const auto& c : contours) {
        points.insert(points.end(), c.begin(), c.end());
        counts.push_back(int(c.size()));
    }
    return ScanPolygons(points.data(), counts.data(), int(counts.size()), fillMode, limit);
}

void DrawContours(DeviceContext& dc, const std::vector<std::vector<POINT>>& contours,
                  const std::vector<bool>& closed, bool fill, bool stroke) {
    // A part that was not asked for gets a default spec, whose none flag skips that step below.
    // closed needs an entry for each contour.
    PenSpec pen = stroke ? CurrentPen(dc) : PenSpec{};
    BrushSpec brush = fill ? CurrentBrush(dc) : BrushSpec{};
    if (dc.Device() == DcKind::Vector) {
        Contours filled;
        // Fills take the coordinates as they are, while the strokes below are moved to pixel
        // centres: pixel 7 covers 7 to 8, so its pen line runs at 7.5.
        for (const auto& c : contours) filled.push_back(ToPointsD(c.data(), c.size(), 0));
        VectorFill(dc, filled, brush);
        for (std::size_t i = 0; i < contours.size(); ++i)
            VectorStroke(dc, ToPointsD(contours[i].data(), contours[i].size(), 0.5), closed[i],
                         pen);
        return;
    }
    if (!dc.IsRaster()) return;
    Painter painter(dc);
    if (!painter.Ok()) return;
    if (!brush.none)
        painter.Fill(ContoursRegion(contours, dc.State().fillMode, painter.Box()),
                     PaintOf(dc, brush), painter.Rop2());
    if (pen.none) return;
    // Contours are stroked one at a time, so the dash pattern starts afresh on each.
    for (std::size_t i = 0; i < contours.size(); ++i)
        StrokeRaster(painter, dc, pen, contours[i].data(), contours[i].size(), closed[i]);
}

} // namespace platform

using namespace platform;

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->State().currentPos;
    // The position is stored in logical units and ahead of the recorder branch, so it stays
    // current while recording too.
    dc->State().currentPos = {x, y};
    if (dc->Recorder()) return dc->Recorder()->MoveTo(x, y);
    // A move in an open path begins a figure of one point, which later LineTo calls extend.
    if (PathOpen(*dc)) AddFigure(*dc, {dc->ToDevice(x, y)}, false);
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    // The start is mapped only now, so a change of mapping since the last call moves it as well.
    POINT from = dc->State().currentPos;
    dc->State().currentPos = {x, y};
    if (dc->Recorder()) return dc->Recorder()->LineTo(x, y);
    POINT a = dc->ToDevice(from.x, from.y), b = dc->ToDevice(x, y);
    if (PathOpen(*dc)) {
        PathRecord& path = dc->Path();
        // With no open figure to extend, one begins at the current position; the end point is then
        // appended in either case.
        if (!path.figureOpen) AddFigure(*dc, {a}, false);
        path.figures.back().push_back(b);
        return TRUE;
    }
    // With a one-pixel pen the end pixel is left to the next call, so a chain of LineTo calls
    // draws each joint once. The dash pattern restarts with each call.
    DrawContours(*dc, {{a, b}}, {false}, false, true);
    return TRUE;
}

// Neither reads nor moves the current position, unlike LineTo.
BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !points || count < 2) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->Polyline(points, count);
    std::vector<POINT> device = MapPoints(*dc, points, std::size_t(count));
    if (PathOpen(*dc)) {
        AddFigure(*dc, std::move(device), false);
        return TRUE;
    }
    DrawContours(*dc, {device}, {false}, false, true);
    return TRUE;
}

BOOL WINAPI PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !points || !counts || polygons < 1) return FALSE;
    // All counts are checked before anything is recorded, added to a path or drawn, so a bad one
    // leaves no partial result.
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 2) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->PolyPolygon(points, counts, polygons);
    std::vector<std::vector<POINT>> contours;
    std::size_t base = 0;
    for (int i = 0; i < polygons; ++i) {
        // The contours lie one after another in points: counts of 3 and 4 take points 0 to 2 and
        // then 3 to 6.
        contours.push_back(MapPoints(*dc, points + base, std::size_t(counts[i])));
        base += std::size_t(counts[i]);
    }
    if (PathOpen(*dc)) {
        for (auto& c : contours) AddFigure(*dc, std::move(c), true);
        return TRUE;
    }
    DrawContours(*dc, contours, std::vector<bool>(contours.size(), true), true, true);
    return TRUE;
}

BOOL WINAPI Polygon(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !points || count < 2) return FALSE;
    // Recorded before the call below, so the recorder sees a polygon and not a PolyPolygon with
    // one contour.
    if (dc->Recorder()) return dc->Recorder()->Polygon(points, count);
    return PolyPolygon(hdc, points, &count, 1);
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->Rectangle(left, top, right, bottom);
    RECT r = dc->ToDeviceRect(left, top, right, bottom);
    // The corners are the outermost pixels inside the half-open rectangle: 0, 0, 10, 6 has its far
    // corner at (9, 5).
    std::vector<POINT> corners = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    if (PathOpen(*dc)) {
        AddFigure(*dc, std::move(corners), true);
        return TRUE;
    }
    // This test follows the path branch, so an empty rectangle still adds its figure to an open
    // path.
    if (dc->Device() == DcKind::Info || r.left >= r.right || r.top >= r.bottom) return TRUE;
    PenSpec pen = CurrentPen(*dc);
    BrushSpec brush = CurrentBrush(*dc);
    if (dc->Device() == DcKind::Vector) {
        // With a pen, the outline runs through the centres of the border pixels: 0 to 10 becomes
        // 0.5 to 9.5. Without one, the fill covers 0 to 9, as on a raster surface.
        double shift = pen.none ? 0 : 0.5;
        double l = r.left + shift, t = r.top + shift;
        double rr = pen.none ? r.right - 1 : r.right - 0.5,
               bb = pen.none ? r.bottom - 1 : r.bottom - 0.5;
        std::vector<PointD> box = {{l, t}, {rr, t}, {rr, bb}, {l, bb}};
        VectorFill(*dc, Contours{box}, brush);
        VectorStroke(*dc, box, true, pen);
        return TRUE;
    }
    Painter painter(*dc);
    if (!painter.Ok()) return TRUE;
    if (pen.none) {
        if (!brush.none)
            painter.Fill(Region::FromRect(r.left, r.top, r.right - 1, r.bottom - 1),
                         PaintOf(*dc, brush), painter.Rop2());
        return TRUE;
    }
    Region inside = Region::FromRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    if (pen.cosmetic) {
        if (!brush.none) painter.Fill(inside, PaintOf(*dc, brush), painter.Rop2());
        // From two pixels each way the four corners are distinct, and the closed line visits each
        // border pixel exactly once.
        if (r.right - r.left >= 2 && r.bottom - r.top >= 2) {
            StrokeCosmetic(painter, *dc, pen, corners.data(), corners.size(), true);
        } else {
            // One pixel wide or high: a single line along it, each pixel once.
            POINT end = r.bottom - r.top == 1 ? POINT{r.right, r.top} : POINT{r.left, r.bottom};
            // The end lies one past the last pixel because a line omits its own end: a width of 5
            // from x = 0 ends at 5 and draws 0 to 4.
            std::vector<POINT> line = {{r.left, r.top}, end};
            StrokeCosmetic(painter, *dc, pen, line.data(), line.size(), false);
        }
        return TRUE;
    }
    std::vector<PointD> path = ToPointsD(corners.data(), corners.size(), 0);
    Region stroke = StrokeWide(path.data(), path.size(), true, pen.width, painter.Box());
    // A wide stroke reaches into the rectangle from its border; the brush gets only what the
    // stroke leaves, so no pixel is combined twice.
    if (!brush.none)
        painter.Fill(Region::Combine(inside, stroke, RGN_DIFF), PaintOf(*dc, brush),
                     painter.Rop2());
    painter.Fill(stroke, PenPaint(*dc, pen), painter.Rop2());
    return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->Ellipse(left, top, right, bottom);
    return DrawConic(*dc, Conic::Ellipse, dc->ToDeviceRect(left, top, right, bottom), {});
}

BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->RoundRect(left, top, right, bottom, width, height);
    const Mapping& m = dc->Map();
    ConicArgs args;
    args.cornerW = int(std::min<std::int64_t>(m.WidthToDevice(width), kCoordLimit));
    // The vertical scale is negative when the mapping flips the y axis, and a corner size must not
    // be: a height of 20 at a scale of -1/2 gives -10 and is kept as 10.
    std::int64_t h = MulDivRound(height, m.viewportExt.cy, m.windowExt.cy);
    args.cornerH = int(std::min<std::int64_t>(h < 0 ? -h : h, kCoordLimit));
    return DrawConic(*dc, Conic::RoundRect, dc->ToDeviceRect(left, top, right, bottom), args);
}

BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    return DrawArcKind(hdc, Conic::Pie, left, top, right, bottom, x1, y1, x2, y2);
}

BOOL WINAPI Arc(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    return DrawArcKind(hdc, Conic::Arc, left, top, right, bottom, x1, y1, x2, y2);
}

BOOL WINAPI Chord(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2,
                  int y2) {
    return DrawArcKind(hdc, Conic::Chord, left, top, right, bottom, x1, y1, x2, y2);
}

// Paints with the brush passed in, not the selected one, and fills the whole half-open rectangle.
// Rectangle without a pen stops one pixel earlier at the right and bottom.
int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH handle) {
    DeviceContext* dc = LookupDc(hdc);
    auto brush = LookupAs<BrushObject>(handle, ObjectKind::Brush);
    if (!dc || !rect || !brush) return 0;
    if (dc->Recorder()) return dc->Recorder()->FillRect(*rect, *brush);
    RECT r = dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    BrushSpec spec = BrushOf(brush.get());
    // A null brush or an information context has nothing to draw, yet the call succeeds.
    if (spec.none || dc->Device() == DcKind::Info) return 1;
    if (dc->Device() == DcKind::Vector) {
        std::vector<PointD> box = {{double(r.left), double(r.top)},
                                   {double(r.right), double(r.top)},
                                   {double(r.right), double(r.bottom)},
                                   {double(r.left), double(r.bottom)}};
        dc->Vector()->FillPolygons(Contours{box}, ALTERNATE, spec.colour, dc->Clip());
        return 1;
    }
    Painter painter(*dc);
    if (painter.Ok()) painter.Fill(Region::FromRect(r), PaintOf(*dc, spec), R2_COPYPEN);
    return 1;
}

int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH handle) {
    DeviceContext* dc = LookupDc(hdc);
    auto brush = LookupAs<BrushObject>(handle, ObjectKind::Brush);
    if (!dc || !rect || !brush) return 0;
    if (dc->Recorder()) return dc->Recorder()->FrameRect(*rect, *brush);
    RECT r = dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    BrushSpec spec = BrushOf(brush.get());
    if (spec.none || dc->Device() == DcKind::Info) return 1;
    if (dc->Device() == DcKind::Vector) {
        // The defaults of the spec already describe a solid line of one pixel, so only the colour
        // and the none flag need setting to frame with a brush.
        PenSpec pen;
        pen.none = false;
        pen.colour = spec.colour;
        double l = r.left + 0.5, t = r.top + 0.5, rr = r.right - 0.5, bb = r.bottom - 0.5;
        VectorStroke(*dc, {{l, t}, {rr, t}, {rr, bb}, {l, bb}}, true, pen);
        return 1;
    }
    Painter painter(*dc);
    if (painter.Ok()) painter.Fill(FrameOf(r), PaintOf(*dc, spec), R2_COPYPEN);
    return 1;
}

// R2_NOT flips the destination whatever the source is, so an empty paint will do. On a device
// without pixels the call succeeds and changes nothing.
BOOL WINAPI InvertRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !rect) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->InvertRect(*rect);
    if (!dc->IsRaster()) return TRUE;
    Painter painter(*dc);
    RECT r = dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    if (painter.Ok()) painter.Fill(Region::FromRect(r), Paint{}, R2_NOT);
    return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !rect) return FALSE;
    if (!dc->IsRaster()) return TRUE;
    Painter painter(*dc);
    if (!painter.Ok()) return TRUE;
    RECT r = dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    // The pixels below are written straight into the rows, past Fill, so the clip has to be
    // applied here first.
    Region frame = Region::Combine(FrameOf(r), painter.Clip(), RGN_AND);
    Surface& s = painter.Pixels();
    POINT o = painter.Origin();
    // Every other pixel of the frame (x + y even) is inverted: drawing it again removes it.
    for (const Region::Band& band : frame.Bands()) {
        const Span* spans = frame.BandSpans(band);
        for (int y = band.top; y < band.bottom; ++y) {
            // Moving the pointer by the origin lets x stay in device coordinates, the ones the
            // parity rule is based on.
            Pixel* row = s.Row(y + o.y) + o.x;
            // The start is moved to the first x in the span with x + y even: x0 = 5 on row 2 gives
            // an odd sum, so it begins at 6. Parity depends on position alone, so the pattern
            // stays aligned from one span and band to the next.
            for (std::uint32_t i = 0; i < band.count; ++i)
                for (int x = spans[i].x0 + ((spans[i].x0 + y) & 1); x < spans[i].x1; x += 2)
                    row[x] ^= kPixelMask;
        }
    }
    // The direct writes above are unknown to the painter, so their area is reported by hand.
    if (!frame.IsEmpty()) painter.Touch(frame.Bounds());
    return TRUE;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF colour) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return CLR_INVALID;
    if (dc->Recorder()) return dc->Recorder()->SetPixel(x, y, colour) ? colour : CLR_INVALID;
    POINT p = dc->ToDevice(x, y);
    if (dc->Device() == DcKind::Vector) {
        // A point outside the clip is reported as a failure, on vector and raster devices alike.
        if (!dc->Clip().Contains(p.x, p.y)) return CLR_INVALID;
        double l = p.x, t = p.y;
        // A vector device has no pixels, so the point becomes a filled square one unit wide.
        dc->Vector()->FillPolygons(Contours{{{l, t}, {l + 1, t}, {l + 1, t + 1}, {l, t + 1}}},
                                   ALTERNATE, colour, dc->Clip());
        return colour & 0xFFFFFF;
    }
    if (!dc->IsRaster()) return colour & 0xFFFFFF;
    Painter painter(*dc);
    if (!painter.Ok() || !painter.Clip().Contains(p.x, p.y)) return CLR_INVALID;
    Pixel v = SurfacePixel(*dc, colour);
    PaintPixel(painter.Pixels(), painter.Origin(), p.x, p.y, v, R2_COPYPEN);
    painter.Touch({p.x, p.y, p.x + 1, p.y + 1});
    // Returns the colour really stored, which on a monochrome surface can differ from the one
    // asked for.
    return PixelToColor(v);
}

// Fails on devices without pixels and for points outside the clip, even if the surface has a pixel
// there.
COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !dc->IsRaster()) return CLR_INVALID;
    Surface* s = dc->GetSurface();
    POINT p = dc->ToDevice(x, y);
    if (!s || !dc->Clip().Contains(p.x, p.y)) return CLR_INVALID;
    // The clip is tested in device coordinates, while the surface is addressed with the context's
    // origin added.
    return PixelToColor(s->At(p.x + dc->Origin().x, p.y + dc->Origin().y));
}
