/*
 * Turns curves into polygons of whole-number points and tests or cuts polygons for the metafile
 * code. The functions keep no state; each builds its result from its arguments, calculating in
 * double and rounding through Round as points are stored. Curve step counts follow the size of the
 * outline between fixed limits, so small shapes stay cheap and large ones stay smooth.
 * ClipToConvex expects a convex clip polygon, which IsConvex can test beforehand.
 */
#include "platform/gdi/metafile_geometry.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The clamp comes before lround so that a far-off coordinate saturates instead of overflowing
// LONG.
LONG Round(double v) {
    v = std::clamp(v, -2147483647.0, 2147483647.0);
    return LONG(std::lround(v));
}

// The sign tells which way the path o, a, b turns, and 0 means collinear. Differences are taken in
// double because the subtraction of two distant LONG values could overflow.
double Cross(POINT o, POINT a, POINT b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// Shoelace sum: twice the signed area, whose sign gives the winding. An empty polygon yields 0.
double Area2(const std::vector<POINT>& p) {
    double sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const POINT& a = p[i];
        const POINT& b = p[(i + 1) % p.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

// Points of the ellipse's boundary from angle a0 through a sweep (radians, y up), n steps.
void ArcPoints(double cx, double cy, double rx, double ry, double a0, double sweep, int n,
               std::vector<POINT>& out) {
    // Both ends are included, so n steps give n + 1 points; a full turn therefore repeats its
    // first point.
    for (int i = 0; i <= n; ++i) {
        double a = a0 + sweep * i / n;
        out.push_back({Round(cx + rx * std::cos(a)), Round(cy - ry * std::sin(a))});
    }
}

// About one step per four units of arc, between 8 and 256: a full circle of radius 100 is 628 long
// and gets 157 steps.
int Steps(double rx, double ry, double sweep) {
    double length = std::abs(sweep) * std::max(std::abs(rx), std::abs(ry));
    return int(std::clamp(length / 4, 8.0, 256.0));
}

} // namespace

std::vector<POINT> FlattenBeziers(POINT start, const POINT* points, std::size_t count) {
    std::vector<POINT> out;
    POINT p0 = start;
    // Written as i + 2 < count so that a short count cannot wrap below zero; one or two leftover
    // points are ignored.
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        POINT p1 = points[i], p2 = points[i + 1], p3 = points[i + 2];
        double length = std::hypot(double(p1.x) - p0.x, double(p1.y) - p0.y) +
                        std::hypot(double(p2.x) - p1.x, double(p2.y) - p1.y) +
                        std::hypot(double(p3.x) - p2.x, double(p3.y) - p2.y);
        // At least one step, so even a triple of zero length contributes its end point. At k = n
        // the weights leave exactly p3, and the next curve continues from there.
        int n = int(std::clamp(length / 4, 1.0, 128.0));
        for (int k = 1; k <= n; ++k) {
            double t = double(k) / n, u = 1 - t;
            double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            out.push_back({Round(a * p0.x + b * p1.x + c * p2.x + d * p3.x),
                           Round(a * p0.y + b * p1.y + c * p2.y + d * p3.y)});
        }
        p0 = p3;
    }
    return out;
}

std::vector<POINT> ConicPolygon(int kind, int l, int t, int r, int b, int a, int bb, int x1, int y1,
                                int x2, int y2, bool yUp) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    double cx = (double(l) + r) / 2, cy = (double(t) + b) / 2;
    double rx = (double(r) - l) / 2, ry = (double(b) - t) / 2;
    std::vector<POINT> out;
    if (kind == 0) {
        int n = Steps(rx, ry, 2 * kPi);
        ArcPoints(cx, cy, rx, ry, 0, 2 * kPi, n, out);
        // The last point at a full turn equals the first; the polygon is closed implicitly.
        out.pop_back();
        return out;
    }
    if (kind == 3) {
        // The corner size is a full ellipse width, hence the halving, and is capped at half the
        // rectangle so that corners cannot overlap: in a width of 100, a = 20 gives ex = 10 and a
        // = 300 gives 50.
        double ex = std::min(std::abs(double(a)) / 2, rx),
               ey = std::min(std::abs(double(bb)) / 2, ry);
        int n = Steps(ex, ey, kPi / 2);
        // The corners follow increasing angle, starting at the right of the t edge; the straight
        // sides arise between the end of one arc and the start of the next.
        ArcPoints(r - ex, t + ey, ex, ey, 0, kPi / 2, n, out);
        ArcPoints(l + ex, t + ey, ex, ey, kPi / 2, kPi / 2, n, out);
        ArcPoints(l + ex, b - ey, ex, ey, kPi, kPi / 2, n, out);
        ArcPoints(r - ex, b - ey, ex, ey, 1.5 * kPi, kPi / 2, n, out);
        return out;
    }
    // Angles with y up; on a y-up logical axis the device's counter-clockwise turns around.
    double a1 = std::atan2(cy - y1, double(x1) - cx);
    double a2 = std::atan2(cy - y2, double(x2) - cx);
    double sweep = yUp ? a1 - a2 : a2 - a1;
    while (sweep <= 0) sweep += 2 * kPi;
    // With a1 = 0 and a2 = π/2 the sweep is π/2, but with yUp it becomes 3π/2 and is then negated.
    // Equal angles give a full turn.
    if (yUp) sweep = -sweep;
    ArcPoints(cx, cy, rx, ry, a1, sweep, Steps(rx, ry, sweep), out);
    // A pie closes through its centre; a chord closes directly between its arc ends.
    if (kind == 2) out.push_back({Round(cx), Round(cy)});
    return out;
}

// All turns must go the same way. Collinear triples are skipped, and a polygon made up solely of
// them returns false.
bool IsConvex(const std::vector<POINT>& p) {
    if (p.size() < 3) return false;
    int sign = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        double c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        if (c == 0) continue;
        int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

std::vector<POINT> ClipToConvex(const std::vector<POINT>& subject, const std::vector<POINT>& clip) {
    struct PointD {
        double x, y;
    };
    std::vector<PointD> current;
    for (const POINT& p : subject) current.push_back({double(p.x), double(p.y)});
    // Makes side() non-negative inside for either winding of the clip polygon.
    double orientation = Area2(clip) >= 0 ? 1 : -1;
    for (std::size_t i = 0; i < clip.size() && !current.empty(); ++i) {
        PointD a{double(clip[i].x), double(clip[i].y)};
        PointD b{double(clip[(i + 1) % clip.size()].x), double(clip[(i + 1) % clip.size()].y)};
        auto side = [&](const PointD& p) {
            return orientation * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x));
        };
        std::vector<PointD> next;
        for (std::size_t k = 0; k < current.size(); ++k) {
            const PointD& p = current[k];
            const PointD& q = current[(k + 1) % current.size()];
            double sp = side(p), sq = side(q);
            // Points on the clip edge count as inside.
            if (sp >= 0) next.push_back(p);
            if ((sp >= 0) != (sq >= 0)) {
                // One side value is negative and the other is not, so the divisor cannot be zero.
                // With sp = 30 and sq = -10 the crossing lies at f = 0.75 from p to q.
                double f = sp / (sp - sq);
                next.push_back({p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f});
            }
        }
        current = std::move(next);
    }
    std::vector<POINT> out;
    for (const PointD& p : current) {
        POINT r{Round(p.x), Round(p.y)};
        // Rounding can merge neighbouring points, so repeats are dropped here and across the
        // closing edge below.
        if (out.empty() || r.x != out.back().x || r.y != out.back().y) out.push_back(r);
    }
    if (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y)
        out.pop_back();
    return out;
}

} // namespace platform
