#include "platform/gdi/wide_stroker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// Pixel centres are sampled a little right of and below the true centre, which puts centres on
// a border inside on the left and top sides and outside on the right and bottom sides.
constexpr double kNudge = 1.0 / 4096;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Interval {
    double lo = kInf;
    double hi = -kInf;
    bool Empty() const { return !(lo < hi); }
};

// The x where lo < k x + c < hi.
Interval Solve(double k, double c, double lo, double hi) {
    if (k == 0) return (lo < c && c < hi) ? Interval{-kInf, kInf} : Interval{};
    double a = (lo - c) / k, b = (hi - c) / k;
    return {std::min(a, b), std::max(a, b)};
}

Interval Meet(Interval a, Interval b) {
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

void Join(Interval& into, Interval piece) {
    if (piece.Empty()) return;
    into.lo = std::min(into.lo, piece.lo);
    into.hi = std::max(into.hi, piece.hi);
}

Interval Disc(PointD c, double r, double ys) {
    double dy = ys - c.y;
    if (dy * dy >= r * r) return {};
    double h = std::sqrt(r * r - dy * dy);
    return {c.x - h, c.x + h};
}

void Capsule(PointD a, PointD b, double r, const RECT& limit, std::vector<RowSpan>& out) {
    double yMin = std::min(a.y, b.y) - r, yMax = std::max(a.y, b.y) + r;
    double rowFirst = std::max(std::ceil(yMin - kNudge), double(limit.top));
    double rowLast = std::min(std::floor(yMax - kNudge), double(limit.bottom) - 1);
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy, len = std::sqrt(len2);
    for (double row = rowFirst; row <= rowLast; row += 1) {
        double ys = row + kNudge;
        Interval cut = Disc(a, r, ys);
        Join(cut, Disc(b, r, ys));
        if (len2 > 0) {
            // Across the segment: |cross| < r * len; along it: 0 < dot < len^2.
            Interval across = Solve(-dy, dx * (ys - a.y) + dy * a.x, -r * len, r * len);
            Interval along = Solve(dx, -dx * a.x + dy * (ys - a.y), 0, len2);
            Join(cut, Meet(across, along));
        }
        if (cut.Empty()) continue;
        double first = std::max(std::floor(cut.lo - kNudge) + 1, double(limit.left));
        double last = std::min(std::ceil(cut.hi - kNudge) - 1, double(limit.right) - 1);
        if (first <= last) out.push_back({int(row), int(first), int(last) + 1});
    }
}

} // namespace

Region StrokeWide(const PointD* points, std::size_t count, bool closed, double width,
                  const RECT& limit) {
    std::vector<RowSpan> spans;
    if (count == 0 || !(width > 0)) return {};
    double r = width / 2;
    if (count == 1) Capsule(points[0], points[0], r, limit, spans);
    for (std::size_t i = 0; i + 1 < count; ++i) Capsule(points[i], points[i + 1], r, limit, spans);
    if (closed && count > 2) Capsule(points[count - 1], points[0], r, limit, spans);
    return Region::FromSpans(std::move(spans));
}

} // namespace platform
