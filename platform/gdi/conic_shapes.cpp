/*
 * Shapes are built row by row in doubled coordinates, where a pixel centre's offset from the box
 * centre is the integer 2x + 1 - (left + right), and likewise for y. BuildRows finds the widest
 * run of each row inside the ellipse, a callback trims it to the sector or segment wanted, and the
 * result is cut to the limit. Pie and arc sectors stay in exact 128-bit integers, while the chord
 * cut and the polyline functions use floating point. The sign of a cross product tells
 * counter-clockwise turns apart on a device whose y grows downwards.
 */
#include "platform/gdi/conic_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

using I128 = __int128;
// Stands for infinity in row ranges. Using -kAll rather than the smallest value keeps the two ends
// symmetric.
constexpr std::int64_t kAll = INT64_MAX;
constexpr double kPi = 3.14159265358979323846;

I128 FloorDiv(I128 a, I128 b) {
    I128 q = a / b;
    // C++ division rounds towards zero, so a negative inexact quotient needs one less: -3 / 2
    // gives -1 and is corrected to -2.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
I128 CeilDiv(I128 a, I128 b) {
    return -FloorDiv(-a, b);
}

struct XRange {
    std::int64_t lo;
    std::int64_t hi; // inclusive; lo > hi is empty
};
constexpr XRange kEverything{-kAll, kAll};
constexpr XRange kNothing{1, 0};

std::int64_t Clamp64(I128 v) {
    return std::int64_t(std::clamp<I128>(v, -kAll, kAll));
}

XRange Meet(XRange a, XRange b) {
    // Disjoint ranges yield lo > hi, which callers must test for before using the result.
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

// The x of a row where k u + c >= 0, with u = 2x + K (doubled offset from the centre).
XRange HalfPlane(I128 k, I128 c, I128 K) {
    if (k == 0) return c >= 0 ? kEverything : kNothing;
    // Solves k(2x + K) + c >= 0 for x. Dividing by a negative k turns the inequality round, hence
    // the upper bound below. For the box 0 to 10, K is -9; k = 1 and c = 0 give m = 9 and x >= 5,
    // the right half.
    I128 m = -c - k * K; // need 2k x >= m
    if (k > 0) return {Clamp64(CeilDiv(m, 2 * k)), kAll};
    return {-kAll, Clamp64(FloorDiv(m, 2 * k))};
}

XRange HalfPlaneD(double k, double c, double K) {
    if (k == 0) return c >= 0 ? kEverything : kNothing;
    double bound = (-c - k * K) / (2 * k);
    // Bounds this large, infinite or NaN must not reach the integer conversion. 4e18 lies below
    // the 64-bit limit, and a bound beyond it lets either the whole row or nothing through,
    // depending on the signs.
    if (!(std::fabs(bound) < 4e18))
        return bound > 0 ? (k > 0 ? kNothing : kEverything) : (k > 0 ? kEverything : kNothing);
    if (k > 0) return {std::int64_t(std::ceil(bound)), kAll};
    return {-kAll, std::int64_t(std::floor(bound))};
}

// The largest u >= 0 with u = W + 1 (mod 2) and u^2 H^2 <= W^2 (H^2 - v^2); -1 when none.
std::int64_t RowHalfWidth(std::int64_t w, std::int64_t h, std::int64_t v) {
    // Here w and h are the full box sizes and v is the row's doubled offset. Rows outside the
    // ellipse have no pixels.
    if (v * v > h * h) return -1;
    I128 s = I128(w) * w * (I128(h) * h - I128(v) * v);
    I128 h2 = I128(h) * h;
    // Only an estimate, as the root may be rounded either way; the two loops correct it with exact
    // integer comparisons.
    std::int64_t u = std::int64_t(std::sqrt(static_cast<long double>(s)) / h);
    while (u > 0 && I128(u) * u * h2 > s) --u;
    while (I128(u + 1) * (u + 1) * h2 <= s) ++u;
    // Pixel centres have offsets of the opposite parity to the width. With w = h = 4 and v = 3 the
    // estimate is 2, which becomes 1: a row of two pixels. An even width with u = 0 drops to -1,
    // meaning none.
    if ((u & 1) != ((w + 1) & 1)) --u;
    return u;
}

struct Radials {
    I128 v1x, v1y, v2x, v2y;
    I128 cross; // > 0 when v2 lies counter-clockwise of v1 within half a turn
    I128 dot;
};

Radials MakeRadials(const RECT& box, POINT p1, POINT p2) {
    // The sum of two edges is twice the centre, so subtracting it from a doubled point gives an
    // exact offset without halves.
    I128 sx = I128(box.left) + box.right, sy = I128(box.top) + box.bottom;
    Radials r;
    r.v1x = 2 * I128(ClampCoord(p1.x)) - sx;
    r.v1y = 2 * I128(ClampCoord(p1.y)) - sy;
    r.v2x = 2 * I128(ClampCoord(p2.x)) - sx;
    r.v2y = 2 * I128(ClampCoord(p2.y)) - sy;
    // A point exactly on the centre has no direction, so it is taken to point right. This keeps
    // both vectors non-zero for the tests and divisions that follow.
    if (r.v1x == 0 && r.v1y == 0) r.v1x = 1;
    if (r.v2x == 0 && r.v2y == 0) r.v2x = 1;
    // Counter-clockwise on a y-down device: C(a, b) = a.y b.x - a.x b.y.
    r.cross = r.v1y * r.v2x - r.v1x * r.v2y;
    r.dot = r.v1x * r.v2x + r.v1y * r.v2y;
    return r;
}

// The doubled offset from the box centre of the point where direction (vx, vy) meets the ellipse.
PointD OnEllipse(const RECT& box, double vx, double vy) {
    double w = double(box.right) - box.left, h = double(box.bottom) - box.top;
    // Scales the direction until (x / w)^2 + (y / h)^2 is 1. Full sizes are right here because the
    // offsets are doubled as well.
    double s = 1 / std::sqrt((vx / w) * (vx / w) + (vy / h) * (vy / h));
    return {vx * s, vy * s};
}

// The callback receives the row's offset v and its full ellipse span, writes at most two parts and
// returns how many. Parts should be inclusive and ordered from left to right.
template <class RowFn> Region BuildRows(const RECT& box, const RECT& limit, RowFn&& row) {
    Region::Builder builder;
    std::int64_t w = std::int64_t(box.right) - box.left, h = std::int64_t(box.bottom) - box.top;
    if (w <= 0 || h <= 0) return builder.Finish();
    Span spans[2];
    int yFirst = std::max(box.top, limit.top), yLast = std::min(box.bottom, limit.bottom);
    for (int y = yFirst; y < yLast; ++y) {
        std::int64_t v = 2 * std::int64_t(y) + 1 - (std::int64_t(box.top) + box.bottom);
        std::int64_t u = RowHalfWidth(w, h, v);
        if (u < 0) continue;
        std::int64_t sum = std::int64_t(box.left) + box.right;
        // Inverts u = 2x + 1 - sum for -u and u. The parity kept by RowHalfWidth makes both
        // numerators even, so the divisions are exact even for negative coordinates.
        XRange span{(-u - 1 + sum) / 2, (u - 1 + sum) / 2};
        XRange parts[2];
        int n = row(v, span, parts);
        int count = 0;
        for (int i = 0; i < n; ++i) {
            XRange p = Meet(parts[i], {limit.left, std::int64_t(limit.right) - 1});
            // Ranges are inclusive while spans are half-open, hence the + 1.
            if (p.lo <= p.hi) spans[count++] = {int(p.lo), int(p.hi + 1)};
        }
        builder.AddRow(y, spans, std::size_t(count));
    }
    return builder.Finish();
}

} // namespace

Region EllipseRegion(const RECT& box, const RECT& limit) {
    return BuildRows(box, limit, [](std::int64_t, XRange span, XRange* out) {
        out[0] = span;
        return 1;
    });
}

bool RadialsCoincide(const RECT& box, POINT p1, POINT p2) {
    Radials r = MakeRadials(box, p1, p2);
    // A zero cross product also occurs for opposite radials; the positive dot product excludes
    // them.
    return r.cross == 0 && r.dot > 0;
}

Region SectorRegion(const RECT& box, POINT p1, POINT p2, SectorCut cut, const RECT& limit) {
    Radials rad = MakeRadials(box, p1, p2);
    bool coincide = rad.cross == 0 && rad.dot > 0;
    // Handling coincident radials here means that a zero cross product further down can only be
    // half a turn.
    if (coincide && cut == SectorCut::Pie) return {};
    if (coincide) return EllipseRegion(box, limit);
    const I128 k = -(I128(box.left) + box.right) + 1; // u = 2x + K
    if (cut == SectorCut::Chord) {
        PointD a = OnEllipse(box, double(rad.v1x), double(rad.v1y));
        PointD b = OnEllipse(box, double(rad.v2x), double(rad.v2y));
        double dx = b.x - a.x, dy = b.y - a.y;
        // The arc side of the chord a -> b: C(b - a, p - a) <= 0.
        return BuildRows(box, limit, [&](std::int64_t v, XRange span, XRange* out) {
            // The half-plane is written in terms of u. In the box 0 to 10, a chord from the right
            // end to the top has a = (10, 0) and b = (0, -10); row v = -9 then needs u >= 1, and
            // the ellipse stops at u = 3, leaving x = 5 and 6.
            out[0] = Meet(span, HalfPlaneD(-dy, dy * a.x + dx * (double(v) - a.y), double(k)));
            return 1;
        });
    }
    return BuildRows(box, limit, [&](std::int64_t v, XRange span, XRange* out) {
        XRange h1 = HalfPlane(rad.v1y, -rad.v1x * v, k); // C(v1, p) >= 0
        XRange h2 = HalfPlane(-rad.v2y, rad.v2x * v, k); // C(p, v2) >= 0
        // Less than half a turn: a pixel must lie both counter-clockwise of the first radial and
        // clockwise of the second.
        if (rad.cross > 0) {
            out[0] = Meet(span, Meet(h1, h2));
            return 1;
        }
        if (rad.cross == 0) { // half a turn
            out[0] = Meet(span, h1);
            return 1;
        }
        // More than half a turn: the union of the two half-planes.
        XRange a = Meet(span, h1), b = Meet(span, h2);
        // Empty pieces are sorted out first, because their bounds mean nothing to the merge below.
        if (a.lo > a.hi) {
            out[0] = b;
            return 1;
        }
        if (b.lo > b.hi) {
            out[0] = a;
            return 1;
        }
        if (a.lo > b.lo) std::swap(a, b);
        // Pieces that overlap or touch become one: a.hi = 4 and b.lo = 5 merge, while b.lo = 6
        // leaves a gap and two parts. The swap before this keeps them in left-to-right order.
        if (b.lo <= a.hi + 1) {
            out[0] = {a.lo, std::max(a.hi, b.hi)};
            return 1;
        }
        out[0] = a;
        out[1] = b;
        return 2;
    });
}

Region RoundRectRegion(const RECT& box, int cornerWidth, int cornerHeight, const RECT& limit) {
    Region::Builder builder;
    std::int64_t w = std::int64_t(box.right) - box.left, h = std::int64_t(box.bottom) - box.top;
    if (w <= 0 || h <= 0) return builder.Finish();
    // The corner sizes are full ellipse diameters, not radii. Negative ones count by magnitude,
    // and they are capped at the box so that opposite corners cannot overlap.
    std::int64_t cw = std::min<std::int64_t>(std::abs(std::int64_t(cornerWidth)), w);
    std::int64_t ch = std::min<std::int64_t>(std::abs(std::int64_t(cornerHeight)), h);
    int yFirst = std::max(box.top, limit.top), yLast = std::min(box.bottom, limit.bottom);
    for (int y = yFirst; y < yLast; ++y) {
        std::int64_t fromTop = y - std::int64_t(box.top), fromBottom = box.bottom - 1 - y;
        // The distance to the nearer edge serves both ends, which makes the top and bottom corners
        // mirror images.
        std::int64_t j = std::min(fromTop, fromBottom), inset = 0;
        if (cw > 0 && ch > 0 && j < ch / 2) {
            // Treats the row as one of a cw by ch ellipse. With cw = ch = 4, row j = 0 has v = -3
            // and u = 1, so the inset is 1; row j = 1 has u = 3 and no inset.
            std::int64_t u = RowHalfWidth(cw, ch, 2 * j + 1 - ch);
            inset = (cw - 1 - u) / 2;
        }
        std::int64_t x0 = std::max<std::int64_t>(box.left + inset, limit.left);
        std::int64_t x1 = std::min<std::int64_t>(box.right - inset, limit.right);
        if (x0 < x1) {
            Span s{int(x0), int(x1)};
            builder.AddRow(y, &s, 1);
        }
    }
    return builder.Finish();
}

POINT RadialEndPixel(const RECT& box, POINT p) {
    Radials r = MakeRadials(box, p, p);
    PointD on = OnEllipse(box, double(r.v1x), double(r.v1y));
    double x = std::floor((on.x + double(box.left) + box.right) / 2);
    double y = std::floor((on.y + double(box.top) + box.bottom) / 2);
    // A box without area has no direction to a radial: its centre stands in.
    if (!std::isfinite(x) || !std::isfinite(y)) return BoxCentrePixel(box);
    // A point on the right or bottom edge falls just outside the half-open box: for 0 to 10 the
    // right end gives 10 and is pulled back to 9.
    x = std::clamp(x, double(box.left), double(box.right) - 1);
    y = std::clamp(y, double(box.top), double(box.bottom) - 1);
    return {LONG(x), LONG(y)};
}

POINT BoxCentrePixel(const RECT& box) {
    // Floors instead of truncating, so the choice is the same on both sides of zero: 0 to 10 gives
    // 4, and -4 to 0 gives -3.
    return {LONG(FloorDiv(I128(box.left) + box.right - 1, 2)),
            LONG(FloorDiv(I128(box.top) + box.bottom - 1, 2))};
}

std::vector<PointD> EllipseArcPoints(double cx, double cy, double rx, double ry, PointD p1,
                                     PointD p2, bool full) {
    double sx = rx > 0 ? rx : 1, sy = ry > 0 ? ry : 1;
    // Dividing by the radii gives the ellipse's parameter angle, which differs from the visible
    // angle unless the radii are equal. Negating y makes angles grow counter-clockwise on the
    // device.
    double a1 = std::atan2(-(p1.y - cy) / sy, (p1.x - cx) / sx);
    double a2 = std::atan2(-(p2.y - cy) / sy, (p2.x - cx) / sx);
    // The loops bring the sweep into the range above 0 up to one full turn, so equal angles give
    // the whole ellipse.
    double sweep = full ? 2 * kPi : a2 - a1;
    while (sweep <= 0) sweep += 2 * kPi;
    while (sweep > 2 * kPi) sweep -= 2 * kPi;
    double perimeter = 2 * kPi * std::sqrt((rx * rx + ry * ry) / 2);
    // Aims at segments about two units long, between 8 and 2000 of them. A full circle of radius
    // 100 has a perimeter of about 628 and gets 315.
    int n = int(std::clamp(std::ceil(sweep / (2 * kPi) * perimeter / 2), 8.0, 2000.0));
    std::vector<PointD> points;
    points.reserve(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        // For a full ellipse the last point would repeat the first, so it is left out.
        if (full && i == n) break;
        double a = a1 + sweep * i / n;
        points.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
    return points;
}

std::vector<PointD> RoundRectPoints(double left, double top, double right, double bottom, double rx,
                                    double ry) {
    rx = std::min(rx, (right - left) / 2);
    ry = std::min(ry, (bottom - top) / 2);
    // The order follows the quarter turns of the loop below: top right, top left, bottom left,
    // bottom right.
    const double centres[4][2] = {{right - rx, top + ry},
                                  {left + rx, top + ry},
                                  {left + rx, bottom - ry},
                                  {right - rx, bottom - ry}};
    // A quarter circle is pi r / 2 long, so this too gives segments of about two units: radius 10
    // needs 8 per corner.
    int n = int(std::clamp(std::ceil(kPi * std::max(rx, ry) / 4), 2.0, 500.0));
    std::vector<PointD> points;
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i <= n; ++i) {
            double a = (q + double(i) / n) * kPi / 2;
            // Each corner emits both of its ends, and the straight sides arise from joining one
            // corner's last point to the next one's first. The first point is not repeated at the
            // end.
            points.push_back({centres[q][0] + rx * std::cos(a), centres[q][1] - ry * std::sin(a)});
        }
    return points;
}

} // namespace platform
