/*
 * Turns FreeType outlines into three things: glyph metrics, native polygon records and flattened
 * polygons. The metrics and record paths load the glyph in font units with LoadUnscaled, which
 * leaves the outline in the face's shared glyph slot, and then apply the font's scale followed by
 * the caller's 2x2 matrix. For records, WriteContour walks the points of one contour and drives a
 * RecordWriter, turning cubics into quadratic splines on the way. FlattenOutline is separate: it
 * takes an outline already in device units and collects polygon points through FreeType's
 * decomposition callbacks.
 */
#include "platform/gdi/glyph_outline.h"

#include FT_BBOX_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// Upper limit on the pieces CubicToQuadratic tries. When even this many miss the tolerance, the
// last attempt is returned as it is.
constexpr int kMaxQuadratics = 32;

OutlinePoint Mid(OutlinePoint a, OutlinePoint b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// At t = 1 the first three weights are exactly 0, so the result is c[3] itself. FlattenOutline
// depends on this when it compares a contour's two ends for equality.
OutlinePoint CubicAt(const OutlinePoint* c, double t) {
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    return {a * c[0].x + b * c[1].x + d * c[2].x + e * c[3].x,
            a * c[0].y + b * c[1].y + d * c[2].y + e * c[3].y};
}

OutlinePoint QuadAt(OutlinePoint s, OutlinePoint q, OutlinePoint e, double t) {
    double u = 1 - t;
    return {u * u * s.x + 2 * u * t * q.x + t * t * e.x,
            u * u * s.y + 2 * u * t * q.y + t * t * e.y};
}

double Distance(OutlinePoint a, OutlinePoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The piece of a cubic between parameters t0 and t1.
void CubicPiece(const OutlinePoint* c, double t0, double t1, OutlinePoint* out) {
    OutlinePoint a = CubicAt(c, t0), d = CubicAt(c, t1);
    // Derivatives give the inner control points of the piece.
    auto deriv = [&](double t) {
        double u = 1 - t;
        return OutlinePoint{3 * (u * u * (c[1].x - c[0].x) + 2 * u * t * (c[2].x - c[1].x) +
                                 t * t * (c[3].x - c[2].x)),
                            3 * (u * u * (c[1].y - c[0].y) + 2 * u * t * (c[2].y - c[1].y) +
                                 t * t * (c[3].y - c[2].y))};
    };
    // A cubic's derivative at an end is three times the step to the neighbouring control point,
    // and the piece covers only t1 - t0 of the parameter, hence a third of that span. For t0 = 0
    // and t1 = 1, out[1] comes back as c[1].
    double h = (t1 - t0) / 3;
    OutlinePoint da = deriv(t0), dd = deriv(t1);
    out[0] = a;
    out[1] = {a.x + da.x * h, a.y + da.y * h};
    out[2] = {d.x - dd.x * h, d.y - dd.y * h};
    out[3] = d;
}

// A signed 16.16 number: raw is the value times 65536, so 1.5 is 98304 and -0.25 is -16384.
struct Fixed1616 {
    std::int32_t raw;
};

Fixed1616 ToFixed(double v) {
    double r = std::nearbyint(v * 65536.0);
    // Clamping while still a double keeps the cast in range; both limits are exactly
    // representable, so large coordinates saturate instead of overflowing.
    r = std::clamp(r, -2147483648.0, 2147483647.0);
    return {std::int32_t(r)};
}

void PutU16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
// Overwrites two bytes written earlier, least significant first like PutU16; at + 1 must already
// exist.
void PatchU16(std::vector<unsigned char>& out, size_t at, unsigned v) {
    out[at] = static_cast<unsigned char>(v & 0xFF);
    out[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
void PatchU32(std::vector<unsigned char>& out, size_t at, std::uint32_t v) {
    PatchU16(out, at, v & 0xFFFF);
    PatchU16(out, at + 2, v >> 16);
}

// Writes outline points (font units) as POINTFX in device units.
class RecordWriter {
public:
    RecordWriter(std::vector<unsigned char>& out, double sx, double sy, const GlyphTransform& m)
        : out_(out), sx_(sx), sy_(sy), m_(m) {}

    void BeginContour(OutlinePoint start) {
        // Positions are kept as offsets because the vector may reallocate while the contour grows.
        // They also stay right when out already held data.
        contour_ = out_.size();
        // The byte size is not known yet; EndContour fills it in. It counts this 16-byte header
        // too: a triangle of on-curve points has 16 header bytes, 4 for one line record and 2
        // points of 8 bytes, 32 in all.
        PutU32(out_, 0);
        PutU32(out_, TT_POLYGON_TYPE);
        Point(start);
        // A contour's records follow its header, so no record can sit at offset 0 and 0 can stand
        // for no open record. Without the reset, a line could extend a record of the previous
        // contour.
        record_ = 0;
        type_ = 0;
    }
    // Starts a record, or continues the open one when asked and of the same type.
    void Record(unsigned type, bool extend) {
        if (extend && type_ == type && record_) return;
        record_ = out_.size();
        type_ = type;
        count_ = 0;
        PutU16(out_, type);
        // The point count starts at 0 and Add rewrites it after each point, so the record is
        // consistent at every step.
        PutU16(out_, 0);
    }
    // Needs an open record: the count is patched two bytes after record_, which Record must have
    // set.
    void Add(OutlinePoint p) {
        Point(p);
        PatchU16(out_, record_ + 2, ++count_);
    }
    // Clearing the type makes the next Record call start afresh even when it asks to extend.
    void EndRecord() { type_ = 0; }
    void EndContour() { PatchU32(out_, contour_, std::uint32_t(out_.size() - contour_)); }

private:
    void Point(OutlinePoint p) {
        double x = p.x * sx_, y = p.y * sy_;
        Fixed1616 fx = ToFixed(m_.m11 * x + m_.m21 * y);
        Fixed1616 fy = ToFixed(m_.m12 * x + m_.m22 * y);
        // Low half first puts the fraction before the whole part, the member order of FIXED.
        PutU32(out_, std::uint32_t(fx.raw));
        PutU32(out_, std::uint32_t(fy.raw));
    }

    std::vector<unsigned char>& out_;
    double sx_, sy_;
    GlyphTransform m_;
    size_t contour_ = 0, record_ = 0;
    unsigned type_ = 0, count_ = 0;
};

bool LoadUnscaled(FontInstance& font, unsigned code, bool byIndex, unsigned& glyph) {
    // A character code is cut to one byte before the lookup, while a glyph index is used whole and
    // checked against the face's glyph count below.
    glyph = byIndex ? code : font.GlyphForCode(static_cast<unsigned char>(code & 0xFF));
    FT_Face face = font.Face().face;
    if (byIndex && glyph >= unsigned(face->num_glyphs)) return false;
    // No scaling gives coordinates in font units, and the format test turns away glyphs that are
    // not outlines.
    return FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
           face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
}

OutlinePoint At(const FT_Outline& o, int i) {
    return {double(o.points[i].x), double(o.points[i].y)};
}
char Tag(const FT_Outline& o, int i) {
    return FT_CURVE_TAG(o.tags[i]);
}

void WriteContour(const FT_Outline& o, int first, int last, RecordWriter& w, double tolerance) {
    int n = last - first + 1;
    // A contour of fewer than two points encloses nothing and leaves no header behind.
    if (n < 2) return;
    // Wraps an offset round the contour; adding n before the second remainder keeps negative
    // offsets in range too.
    auto index = [&](int k) { return first + ((k % n) + n) % n; };
    // The start: the first point when on the curve; else the last point when it is on the
    // curve; else the midpoint between them.
    OutlinePoint start;
    int begin, count; // the points after the start, in order
    if (Tag(o, first) == FT_CURVE_TAG_ON) {
        start = At(o, first), begin = 1, count = n - 1;
    } else if (Tag(o, last) == FT_CURVE_TAG_ON) {
        start = At(o, last), begin = 0, count = n - 1;
    } else {
        // Neither neighbour is on the curve, so the implied point between them starts the contour
        // and all n points remain to be walked. Four off-curve points give one spline of five
        // points: the four, then the start again.
        start = Mid(At(o, last), At(o, first)), begin = 0, count = n;
    }
    w.BeginContour(start);
    OutlinePoint current = start;
    for (int k = 0; k < count;) {
        int i = index(begin + k);
        char tag = Tag(o, i);
        if (tag == FT_CURVE_TAG_ON) {
            // Consecutive on-curve points share one line record. The straight edge from the last
            // point back to the start is not written, as these polygons close implicitly.
            w.Record(TT_PRIM_LINE, true);
            current = At(o, i);
            w.Add(current);
            ++k;
        } else if (tag == FT_CURVE_TAG_CONIC) {
            // Off-curve points up to the next on-curve point (or the start) make one spline.
            w.Record(TT_PRIM_QSPLINE, false);
            while (k < count && Tag(o, index(begin + k)) == FT_CURVE_TAG_CONIC) {
                w.Add(At(o, index(begin + k)));
                ++k;
            }
            // Running out of points means the spline ends at the start of the contour. Otherwise
            // the on-curve point that stopped the loop is consumed here as the end.
            current = k < count ? At(o, index(begin + k)) : start;
            w.Add(current);
            ++k;
            w.EndRecord();
        } else {
            // A cubic: two control points and the end point, as a quadratic spline.
            OutlinePoint c1 = At(o, i);
            // Points past the end of the walk stand for the start. With one on-curve point
            // followed by two cubic controls, count is 2, so both controls are read and the end is
            // the start.
            OutlinePoint c2 = k + 1 < count ? At(o, index(begin + k + 1)) : start;
            OutlinePoint end = k + 2 < count ? At(o, index(begin + k + 2)) : start;
            w.Record(TT_PRIM_QSPLINE, false);
            for (OutlinePoint q : CubicToQuadratic(current, c1, c2, end, tolerance)) w.Add(q);
            w.Add(end);
            w.EndRecord();
            current = end;
            k += 3;
        }
    }
    w.EndContour();
}

// State passed through FreeType's user pointer. The callbacks receive only control and end points,
// so last supplies the start of each curve.
struct Flattener {
    std::vector<std::vector<OutlinePoint>>* out;
    double x, y, tolerance;
    OutlinePoint last{0, 0};

    // Converts 26.6 units to pixels and flips y from up to down around the origin.
    OutlinePoint Device(const FT_Vector* v) const { return {x + v->x / 64.0, y - v->y / 64.0}; }
    void Add(OutlinePoint p) {
        out->back().push_back(p);
        last = p;
    }
    int Steps(double length) const {
        // The step count grows with the square root of the control polygon's length: length 20 at
        // tolerance 0.25 gives sqrt(10), rounded up to 4 and doubled to 8. A zero length still
        // gets one step, so the end point is added.
        return std::clamp(int(std::ceil(std::sqrt(length / (8 * tolerance)))) * 2, 1, 64);
    }
};

int FlattenMove(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->out->emplace_back();
    f->Add(f->Device(to));
    // A non-zero result would stop the decomposition.
    return 0;
}

int FlattenLine(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->Add(f->Device(to));
    return 0;
}

int FlattenConic(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    OutlinePoint s = f->last, c = f->Device(control), e = f->Device(to);
    int steps = f->Steps(Distance(s, c) + Distance(c, e));
    // Starts at 1 because the curve's start is already in the polygon as last.
    for (int i = 1; i <= steps; ++i) f->Add(QuadAt(s, c, e, double(i) / steps));
    return 0;
}

int FlattenCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    const OutlinePoint c[4] = {f->last, f->Device(c1), f->Device(c2), f->Device(to)};
    int steps = f->Steps(Distance(c[0], c[1]) + Distance(c[1], c[2]) + Distance(c[2], c[3]));
    for (int i = 1; i <= steps; ++i) f->Add(CubicAt(c, double(i) / steps));
    return 0;
}

} // namespace

std::vector<std::vector<OutlinePoint>> FlattenOutline(const FT_Outline& outline, double x, double y,
                                                      double tolerance) {
    std::vector<std::vector<OutlinePoint>> contours;
    // The floor on tolerance keeps the division in Steps away from zero.
    Flattener f{&contours, x, y, std::max(tolerance, 1e-3)};
    FT_Outline_Funcs funcs{FlattenMove, FlattenLine, FlattenConic, FlattenCubic, 0, 0};
    FT_Outline copy = outline;
    FT_Outline_Decompose(&copy, &funcs, &f);
    // The decomposition ends each contour back at its start; the polygons close themselves.
    for (auto& c : contours)
        if (c.size() > 1 && c.front().x == c.back().x && c.front().y == c.back().y) c.pop_back();
    // Runs after the closing points are dropped, so a line drawn out and back counts as two points
    // and goes, while a triangle keeps its three.
    std::erase_if(contours, [](const auto& c) { return c.size() < 3; });
    return contours;
}

GlyphTransform FromMat2(const MAT2& mat) {
    // The fraction is unsigned and adds to the signed whole part: -0.5 is stored as value -1 and
    // fract 32768.
    auto value = [](const FIXED& f) { return f.value + f.fract / 65536.0; };
    return GlyphTransform{value(mat.eM11), value(mat.eM12), value(mat.eM21), value(mat.eM22)};
}

std::vector<OutlinePoint> CubicToQuadratic(OutlinePoint p0, OutlinePoint p1, OutlinePoint p2,
                                           OutlinePoint p3, double tolerance) {
    const OutlinePoint cubic[4] = {p0, p1, p2, p3};
    std::vector<OutlinePoint> q;
    // Tries one piece, then two, and so on, splitting the parameter range evenly, so the first fit
    // uses the fewest points.
    for (int n = 1; n <= kMaxQuadratics; ++n) {
        q.clear();
        OutlinePoint piece[4];
        for (int i = 0; i < n; ++i) {
            CubicPiece(cubic, double(i) / n, double(i + 1) / n, piece);
            // This control point is exact when the piece is a quadratic in cubic form: x values 0,
            // 2, 4, 6 give (3 * 6 - 0 - 6) / 4 = 3.
            q.push_back({(3 * (piece[1].x + piece[2].x) - piece[0].x - piece[3].x) / 4,
                         (3 * (piece[1].y + piece[2].y) - piece[0].y - piece[3].y) / 4});
        }
        bool fits = true;
        for (int i = 0; i < n && fits; ++i) {
            // The check uses the implied midpoints as joints, not the pieces' true ends, because a
            // reader of the spline sees only those. Sampling t = 0 and 1 therefore tests the
            // joints as well.
            OutlinePoint s = i == 0 ? p0 : Mid(q[size_t(i) - 1], q[size_t(i)]);
            OutlinePoint e = i == n - 1 ? p3 : Mid(q[size_t(i)], q[size_t(i) + 1]);
            for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                OutlinePoint c = CubicAt(cubic, (i + t) / n);
                if (Distance(QuadAt(s, q[size_t(i)], e, t), c) > tolerance) {
                    fits = false;
                    break;
                }
            }
        }
        if (fits) break;
    }
    return q;
}

bool GetGlyphMetrics(FontInstance& font, unsigned code, bool byIndex, const GlyphTransform& m,
                     GLYPHMETRICS& gm) {
    unsigned glyph;
    if (!LoadUnscaled(font, code, byIndex, glyph)) return false;
    FT_Face face = font.Face().face;
    const FT_Outline& o = face->glyph->outline;
    double sx = font.ScaleX(), sy = font.ScaleY();
    double advance = font.Face().AdvanceOf(glyph) * sx;
    gm = GLYPHMETRICS{};
    // Only an untransformed character code takes the font's own whole-pixel advance; a glyph index
    // or any other matrix rounds the scaled one.
    bool identity = m.m11 == 1 && m.m12 == 0 && m.m21 == 0 && m.m22 == 1;
    gm.gmCellIncX = SHORT(!byIndex && identity ? font.Advance(static_cast<unsigned char>(code))
                                               : std::lround(advance * m.m11));
    gm.gmCellIncY = SHORT(identity ? 0 : std::lround(advance * m.m12));
    if (o.n_points == 0) {
        // A glyph without points, such as a space, still reports a 1 by 1 box along with its
        // advance.
        gm.gmBlackBoxX = gm.gmBlackBoxY = 1;
        return true;
    }
    // The exact bounds of the transformed curves: transform a copy and ask FreeType.
    std::vector<FT_Vector> points(size_t(o.n_points));
    for (int i = 0; i < o.n_points; ++i) {
        double x = o.points[i].x * sx, y = o.points[i].y * sy;
        points[size_t(i)].x = FT_Pos(std::llround((m.m11 * x + m.m21 * y) * 64));
        points[size_t(i)].y = FT_Pos(std::llround((m.m12 * x + m.m22 * y) * 64));
    }
    FT_Outline copy = o;
    // Only the point array is replaced; tags and contour ends are still those in the glyph slot,
    // which stays unmodified.
    copy.points = points.data();
    FT_BBox box;
    FT_Outline_Get_BBox(&copy, &box);
    // Rounds outwards to whole pixels: xMin -10 and xMax 650 in 26.6 units give left -1 and right
    // 11, a box 12 wide.
    long left = long(std::floor(box.xMin / 64.0)), right = long(std::ceil(box.xMax / 64.0));
    long bottom = long(std::floor(box.yMin / 64.0)), top = long(std::ceil(box.yMax / 64.0));
    gm.gmBlackBoxX = UINT(std::max(1L, right - left));
    gm.gmBlackBoxY = UINT(std::max(1L, top - bottom));
    gm.gmptGlyphOrigin.x = LONG(left);
    gm.gmptGlyphOrigin.y = LONG(top);
    return true;
}

bool GetGlyphNativeOutline(FontInstance& font, unsigned code, bool byIndex, const GlyphTransform& m,
                           std::vector<unsigned char>& out) {
    unsigned glyph;
    if (!LoadUnscaled(font, code, byIndex, glyph)) return false;
    const FT_Outline& o = font.Face().face->glyph->outline;
    RecordWriter writer(out, font.ScaleX(), font.ScaleY(), m);
    // In font units, because curves are converted before scaling: 0.5 for an em of 1000.
    double tolerance = font.Face().unitsPerEm / 2000.0;
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        // FreeType stores the index of each contour's last point, so the next contour begins one
        // after it. A glyph without contours succeeds and appends nothing.
        int last = o.contours[c];
        WriteContour(o, first, last, writer, tolerance);
        first = last + 1;
    }
    return true;
}

} // namespace platform
