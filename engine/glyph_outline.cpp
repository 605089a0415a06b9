/*
 * Turns the records of a QOF glyph into device points and passes them to one of two sinks.
 * PlaceGlyph computes the factors and origin once per glyph, WalkGlyph reads the records and
 * transforms each pair, and the sink receives moves, lines and cubics. PathSink builds the
 * kernel's single shared path, which RenderGlyph clears before and renders after the walk.
 * CurveObjectSink collects Bezier points and gives each finished contour to the editor hook.
 * Intermediate values carry 17 fraction bits, and rounding to pixels comes last.
 */
#include "engine/glyph_outline.h"

#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/editor_hooks.h"
#include "engine/graphics_kernel.h"
#include "engine/loaded_font.h"
#include "engine/qof_font_file.h"
#include "engine/text_drawing.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// One half with 17 fraction bits: 131072 stands for one pixel.
constexpr std::int64_t kHalf = 65536;
// A step of 4 pixels in 2^17 units: below it both ways the flattening coarsens.
constexpr std::int64_t kFourPixels = 0x80000;

// Exact halves go towards plus infinity: 0.5 (65536) gives 1 and -0.5 gives 0. This relies on >>
// keeping the sign of a negative number.
std::int64_t RoundHalfUp(std::int64_t v) {
    return (v + kHalf) >> 17;
}
// The mirror image of RoundHalfUp: 0.5 gives 0 and -0.5 gives -1. The two differ at exact halves
// only.
std::int64_t RoundHalfDown(std::int64_t v) {
    return -((kHalf - v) >> 17);
}
// Halves move away from zero, so a shape and its mirrored copy round to the same distances from
// the base.
std::int64_t RoundSymmetric(std::int64_t v) {
    return v >= 0 ? RoundHalfUp(v) : RoundHalfDown(v);
}

// Holds a value beyond the LONG range at the limit; a plain cast would wrap it to the other side
// of the drawing.
LONG ToCoordinate(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<LONG>::min();
    constexpr std::int64_t hi = std::numeric_limits<LONG>::max();
    return static_cast<LONG>(v < lo ? lo : (v > hi ? hi : v));
}

// Truncation towards zero, kept within +-limit (no value for NaN).
std::int64_t Truncate(double v, double limit = 4.0e18) {
    // Converting NaN or a value beyond 64 bits to an integer is undefined in C++, so both cases
    // are settled before the cast.
    if (std::isnan(v)) return 0;
    return static_cast<std::int64_t>(v < -limit ? -limit : (v > limit ? limit : v));
}

// Fixed-point factors stay below 2^46, so that a font unit times a factor (at most 2^16 times
// 2^46) cannot overflow, whatever scale a drawing asks for.
std::int64_t FixedFactor(double scale) {
    return Truncate(scale * 131072.0, 70368744177664.0);
}

// The fixed-point factors and origin of one glyph, and the point the pairs are relative to.
struct GlyphPlacement {
    // sx already holds the Bold or Light factor, so later steps do not look at those style bits.
    std::int64_t sx;
    std::int64_t sy;
    bool rotated;
    double cosine;
    double sine;
    bool italic;
    unsigned mirror;
    std::int64_t originX; // run.x + dx
    std::int64_t originY; // run.y - dy
    // Pairs are measured from this point. It starts at the origin and moves with each hint record,
    // which is why a placement serves one walk only.
    std::int64_t baseX;
    std::int64_t baseY;
};

GlyphPlacement PlaceGlyph(const DrawingContext* context, const LoadedFont* font, const TextRun* run,
                          int c) {
    GlyphPlacement g{};
    const int style = font->spec.style;
    g.sx = FixedFactor(run->scaleX);
    if (style & FontStyleBold) g.sx = FixedFactor(run->scaleX * 1.25);
    if (style & FontStyleLight) g.sx = FixedFactor(run->scaleX * 0.8);
    g.sy = FixedFactor(run->scaleY);
    g.italic = (style & FontStyleItalic) != 0;
    g.mirror = run->mirror;
    // The normalized angle lies in 0..359 and can index the tables directly.
    const int angle = NormalizeAngle(run->angle);
    g.rotated = angle != 0;
    g.cosine = GetSettings()->cosTable[angle];
    g.sine = GetSettings()->sinTable[angle];

    // Bit 1 of mirror flips x and bit 2 flips y. The glyph's offset is flipped along with its
    // outline, so the whole cell is mirrored about the run's point.
    const std::int64_t ox = (g.mirror & 1) ? -font->xOffset[c] : font->xOffset[c];
    const std::int64_t oy = (g.mirror & 2) ? -font->yOffset[c] : font->yOffset[c];
    std::int64_t x = g.sx * ox, y = g.sy * oy;
    if (g.rotated) {
        // The pixel aspect enters the origin's rotation through the sine only.
        const double aspect = context ? context->state.aspect : 1.0;
        const double xr =
            static_cast<double>(x) * g.cosine - static_cast<double>(y) * g.sine * aspect;
        const double yr =
            static_cast<double>(x) * g.sine * aspect + static_cast<double>(y) * g.cosine;
        x = Truncate(xr);
        y = Truncate(yr);
    }
    // Font y runs upwards and device y downwards, hence the minus for y here and wherever an
    // offset is applied.
    g.originX = run->x + RoundHalfUp(x);
    g.originY = run->y - RoundHalfUp(y);
    g.baseX = g.originX;
    g.baseY = g.originY;
    return g;
}

// The device offset of a glyph pair from the base (y still upwards).
void TransformPair(const GlyphPlacement& g, int px, int py, std::int64_t* ox, std::int64_t* oy) {
    // The order matters: the slant works on unmirrored font units, so a mirrored glyph leans the
    // other way, and rotation comes last on scaled values. For an italic pair (100, 400) with both
    // factors 2621 (scale 0.02), x becomes 200, the products are 524200 and 1048400, and the
    // offsets round to (4, 8).
    std::int64_t x = px, y = py;
    // A slant of one unit to the right for every four units of height.
    if (g.italic) x += y >> 2;
    if (g.mirror & 1) x = -x;
    if (g.mirror & 2) y = -y;
    x *= g.sx;
    y *= g.sy;
    if (g.rotated) {
        const double xr = static_cast<double>(x) * g.cosine - static_cast<double>(y) * g.sine;
        const double yr = static_cast<double>(x) * g.sine + static_cast<double>(y) * g.cosine;
        x = Truncate(xr);
        y = Truncate(yr);
    }
    *ox = RoundSymmetric(x);
    *oy = RoundSymmetric(y);
}

// Walks the glyph's records and hands each move, line end and cubic (device points) to the
// sink. Pairs are read only while they lie inside the glyph's data, whatever the counts say.
template <typename Sink>
void WalkGlyph(const LoadedFont* font, int c, GlyphPlacement& g, Sink& sink) {
    const std::uint8_t* data = font->glyph[c];
    // The length is in bytes while the data is read as 16-bit words; an odd last byte is ignored.
    const int words = font->glyphLength[c] / 2;
    int i = 0;
    while (i < words) {
        const auto header = static_cast<std::uint16_t>(GlyphWord(data, i++));
        const int kind = GlyphRecordKindOf(header);
        // A count of 0 in the header means one pair.
        const int count = GlyphRecordCountOf(header) == 0 ? 1 : GlyphRecordCountOf(header);
        POINT curve[3];
        for (int n = 0; n < count && i + 1 < words; ++n, i += 2) {
            std::int64_t ox, oy;
            TransformPair(g, GlyphWord(data, i), GlyphWord(data, i + 1), &ox, &oy);
            if (kind == GlyphRecordHint) {
                // A hint is measured from the glyph's origin, not from the previous hint, so its
                // rounding error does not build up. The new base holds for all following records
                // until the next hint.
                g.baseX = g.originX + ox;
                g.baseY = g.originY - oy;
                continue;
            }
            // Each point is rounded as an offset from the base rather than from the point before
            // it, so long contours do not drift.
            const POINT p{ToCoordinate(g.baseX + ox), ToCoordinate(g.baseY - oy)};
            if (kind == GlyphRecordMove) {
                sink.Move(p);
            } else if (kind == GlyphRecordLines) {
                sink.Line(p);
            } else if (kind == GlyphRecordCurves) {
                curve[n % 3] = p;
                // The count is in pairs, so 6 pairs make two cubics. One or two pairs left over at
                // the end of a record draw nothing.
                if (n % 3 == 2) sink.Curve(curve[0], curve[1], curve[2]);
            }
        }
        // A single word left over could only be a header without a pair, so the walk ends.
        if (i + 1 >= words) break;
    }
}

bool HasGlyph(const LoadedFont* font, int c) {
    // Two bytes are the least that hold a record header.
    return font->glyph[c] && font->glyphLength[c] >= 2;
}

// Feeds the kernel's path. It remembers the last point because a curve record holds only the two
// control points and the end, while the flattening also needs the start.
struct PathSink {
    int flatness;
    POINT current{};
    void Move(POINT p) {
        BeginPathContour(p.x, p.y);
        current = p;
    }
    void Line(POINT p) {
        AddPathPoint(p.x, p.y);
        current = p;
    }
    void Curve(POINT c1, POINT c2, POINT e) {
        FlattenGlyphCurve(current, c1, c2, e, flatness);
        current = e;
    }
};

// Collects one contour as a start point followed by three points per segment, so n segments take 1
// + 3n points. A contour is handed over when the next one starts; the last has no successor, so
// the caller must call HandOver after the walk.
struct CurveObjectSink {
    std::vector<POINT> points;
    bool open = false;
    POINT last{};
    void HandOver() {
        EditorHooks* hooks = GetEditorHooks();
        // Nothing is sent before the first move, as such points would have no start point, nor
        // when no editor has set the hook.
        if (open && !points.empty() && hooks->appendNewObject)
            hooks->appendNewObject(kNewObjectPolyCurve, points.data(),
                                   static_cast<int>(points.size()), nullptr,
                                   &GetSettings()->defaultAttributes, nullptr, 0, 1000, 0);
    }
    void Move(POINT p) {
        HandOver();
        points.clear();
        open = true;
        points.push_back(p);
        last = p;
    }
    void Line(POINT p) {
        // A straight line becomes a cubic whose control points lie on its ends, the same form
        // FlattenGlyphCurve recognizes as a line.
        points.insert(points.end(), {last, p, p});
        last = p;
    }
    void Curve(POINT c1, POINT c2, POINT e) {
        points.insert(points.end(), {c1, c2, e});
        last = e;
    }
};

// Rounding of a quarter arc's points (true = half up) so that the polyline hugs the arc.
void QuarterArcRounding(POINT s, POINT c1, POINT c2, POINT e, bool* upX, bool* upY) {
    // Comparing the first and last control distances along x tells whether the arc leaves
    // vertically or horizontally. The choice sends exact halves towards the arc's centre: from
    // (0,0) down and then right to (10,10) the centre is (10,0), so x rounds up and y down.
    bool x, y;
    if (e.x > s.x && e.y > s.y) {
        x = !(e.x - c2.x <= c1.x - s.x);
        y = !x;
    } else if (e.x > s.x && e.y < s.y) {
        x = y = e.x - c2.x >= c1.x - s.x;
    } else if (e.x < s.x && e.y < s.y) {
        x = s.x - c1.x >= c2.x - e.x;
        y = !x;
    } else {
        x = y = !(c2.x - e.x >= s.x - c1.x);
    }
    *upX = x;
    *upY = y;
}

// True when the four values run in one direction, rising or falling; equal neighbours are allowed.
bool Between(LONG a, LONG b, LONG c, LONG d) {
    return (a <= b && b <= c && c <= d) || (a >= b && b >= c && c >= d);
}

} // namespace

void FlattenGlyphCurve(POINT s, POINT c1, POINT c2, POINT e, int flatness) {
    // Control points on the ends make a straight line, so the end point alone is enough.
    if (s.x == c1.x && s.y == c1.y && c2.x == e.x && c2.y == e.y) {
        AddPathPoint(e.x, e.y);
        return;
    }
    // A quarter arc leaves along one axis and arrives along the other, without turning back in x
    // or y.
    const bool verticalFirst = s.x == c1.x && c2.y == e.y;
    const bool horizontalFirst = c2.x == e.x && s.y == c1.y;
    const bool quarter = Between(s.x, c1.x, c2.x, e.x) && Between(s.y, c1.y, c2.y, e.y) &&
                         (verticalFirst || horizontalFirst);
    if (quarter && std::llabs(std::int64_t{e.x} - s.x) < 7 &&
        std::llabs(std::int64_t{e.y} - s.y) < 7) {
        // Under 7 pixels both ways, two fixed points replace the stepping. From (0,0) to (6,6),
        // vertical first, the path gets (0,3), (3,6) and (6,6).
        const LONG hx = (s.x - e.x) / 2, hy = (e.y - s.y) / 2;
        if (verticalFirst) {
            AddPathPoint(s.x, s.y + hy);
            AddPathPoint(e.x + hx, e.y);
        } else {
            AddPathPoint(s.x - hx, s.y);
            AddPathPoint(e.x, e.y - hy);
        }
        AddPathPoint(e.x, e.y);
        return;
    }

    const AppSettings* settings = GetSettings();
    bool quarterUpX = false, quarterUpY = false;
    if (quarter) QuarterArcRounding(s, c1, c2, e, &quarterUpX, &quarterUpY);
    // Polynomial coefficients relative to s: a goes with t cubed, b with t squared and c with t.
    // The differences are taken in 64 bits because device coordinates may span the whole LONG
    // range.
    const std::int64_t cx = 3 * (std::int64_t{c1.x} - s.x);
    const std::int64_t bx = 3 * (std::int64_t{c2.x} - c1.x) - cx;
    const std::int64_t ax = std::int64_t{e.x} - s.x - bx - cx;
    const std::int64_t cy = 3 * (std::int64_t{c1.y} - s.y);
    const std::int64_t by = 3 * (std::int64_t{c2.y} - c1.y) - cy;
    const std::int64_t ay = std::int64_t{e.y} - s.y - by - cy;
    // The class is limited to 0..3, but adaptation may raise k to 4, so the step tables need five
    // entries.
    const int k0 = flatness < 0 ? 0 : (flatness > 3 ? 3 : flatness);
    const bool adaptive = settings->defaultAttributes.bezier != 0;
    int k = k0;
    // Entry i of the power tables belongs to grid step i + 1, hence the minus one. The variables i
    // and t must move together, or the powers would belong to different parameters.
    int i = settings->bezierSteps[k] - 1;
    std::int64_t t = settings->bezierIncrements[k];
    std::int64_t lastX = 0, lastY = 0;
    bool skipAdaptation = false;
    while (i < 79) {
        const std::int64_t t2 = settings->bezierT2[i], t3 = settings->bezierT3[i];
        const std::int64_t x = bx * t2 + ax * t3 + cx * t;
        const std::int64_t y = by * t2 + ay * t3 + cy * t;
        bool emit = true;
        if (adaptive && !skipAdaptation) {
            const std::int64_t dx = std::llabs(x - lastX), dy = std::llabs(y - lastY);
            lastX = x;
            lastY = y;
            // Both distances are short, so the next step is coarser. The current point is still
            // added.
            if (k < 4 && dx < kFourPixels && dy < kFourPixels) {
                ++k;
                i += settings->bezierSteps[k];
                t += settings->bezierIncrements[k];
            } else if (k > k0 && dx >= kFourPixels && dy >= kFourPixels) {
                // Both distances are long after an earlier coarsening: this point is dropped and
                // the walk goes back by one finer step. The next pass adds its point without
                // adapting, so the loop cannot swing between the two step sizes.
                --k;
                i -= settings->bezierSteps[k];
                t -= settings->bezierIncrements[k];
                emit = false;
                skipAdaptation = true;
            } else {
                i += settings->bezierSteps[k];
                t += settings->bezierIncrements[k];
            }
        } else {
            skipAdaptation = false;
            i += settings->bezierSteps[k];
            t += settings->bezierIncrements[k];
        }
        if (!emit) continue;
        std::int64_t rx, ry;
        if (quarter) {
            rx = quarterUpX ? RoundHalfUp(x) : RoundHalfDown(x);
            ry = quarterUpY ? RoundHalfUp(y) : RoundHalfDown(y);
        } else {
            // Outside quarter arcs halves move away from the start point. The index i has already
            // advanced here; once it is past 70, halves round down for either sign.
            rx = x >= 0 && i <= 70 ? RoundHalfUp(x) : RoundHalfDown(x);
            ry = y >= 0 && i <= 70 ? RoundHalfUp(y) : RoundHalfDown(y);
        }
        AddPathPoint(ToCoordinate(s.x + rx), ToCoordinate(s.y + ry));
    }
    // The end is added exactly as given, so neighbouring segments meet without a rounding gap.
    AddPathPoint(e.x, e.y);
}

void RenderGlyph(DrawingContext* context, LoadedFont* font, TextRun* run) {
    if (!font || !run) return;
    if (font->spec.kind != FontKindQof) {
        DrawTrueTypeChar(context, run);
        return;
    }
    const int c = run->code & 0xFF;
    if (!HasGlyph(font, c)) return;
    GlyphPlacement g = PlaceGlyph(context, font, run, c);
    // The path is shared by all kernel drawing, so whatever it held must go first, or it would be
    // rendered along with the glyph.
    ClearPath();
    PathSink sink{run->flatness};
    WalkGlyph(font, c, g, sink);
    const int style = font->spec.style;
    // Without the Outlined bit the glyph is filled, whether or not the Filled bit is set.
    int type = RenderFill;
    if (style & FontStyleOutlined)
        type = (style & FontStyleFilled) ? RenderOutlineFill : RenderOutline;
    RenderPath(context, type, true);
}

void GlyphToCurves(DrawingContext* context, LoadedFont* font, TextRun* run) {
    if (!font || !run || font->spec.kind != FontKindQof) return;
    const int c = run->code & 0xFF;
    if (!HasGlyph(font, c)) return;
    GlyphPlacement g = PlaceGlyph(context, font, run, c);
    CurveObjectSink sink;
    WalkGlyph(font, c, g, sink);
    // Sends the last contour, which no further move hands over.
    sink.HandOver();
}
