/*
 * Turns polygon contours into a Region by walking the rows downwards. Vertices become edges cut to
 * the limit's rows and sorted by their first row. On each row the active edges give crossings,
 * which are sorted by x and paired into spans by the fill rule before the builder takes the row.
 * Edges then step to the next row by exact addition, so no error builds up.
 */
#include "platform/gdi/scan_converter.h"

#include "platform/include/win32_gdi.h"

#include <algorithm>

namespace platform {
namespace {

// Division in C++ truncates towards zero; this rounds down, so the remainder is not negative, as
// Edge requires: -7 / 2 gives -4, remainder 1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// One non-horizontal edge. Its crossing with row y is X = the first pixel whose centre lies at
// or right of the edge: ceil(N(y) / D), kept as N = q * D + r with 0 <= r < D.
struct Edge {
    int yStart;
    int yEnd;
    int dir;
    std::int64_t q, r, d, incQ, incR;

    std::int64_t X() const { return q + (r > 0 ? 1 : 0); }
    // r and incR are both below d, so their sum is below 2d and one carry restores 0 <= r < d.
    void Step() {
        q += incQ;
        r += incR;
        if (r >= d) {
            r -= d;
            ++q;
        }
    }
};

struct Crossing {
    std::int64_t x;
    int dir;
};

} // namespace

RECT UnlimitedRect() {
    return {-kCoordLimit, -kCoordLimit, kCoordLimit, kCoordLimit};
}

Region ScanPolygons(const POINT* points, const int* counts, int contours, int fillMode,
                    const RECT& limit) {
    std::vector<Edge> edges;
    std::size_t base = 0;
    for (int c = 0; c < contours; ++c) {
        int n = counts[c];
        if (n < 0) break;
        for (int i = 0; n >= 2 && i < n; ++i) {
            POINT p = points[base + i], q = points[base + (i + 1) % n];
            p = {ClampCoord(p.x), ClampCoord(p.y)};
            q = {ClampCoord(q.x), ClampCoord(q.y)};
            // A horizontal edge would make D zero; the edges that meet it already bound the rows.
            if (p.y == q.y) continue;
            POINT up = p.y < q.y ? p : q, down = p.y < q.y ? q : p;
            Edge e;
            e.dir = p.y < q.y ? 1 : -1;
            e.yStart = std::max<int>(up.y, limit.top);
            e.yEnd = std::min<int>(down.y, limit.bottom);
            if (e.yStart >= e.yEnd) continue;
            std::int64_t dy = down.y - up.y, dx = down.x - up.x;
            e.d = 2 * dy;
            // N(y) = 2 x0 dy - dy + (2 (y - y0) + 1) dx, the crossing's x - 0.5 times D.
            std::int64_t num =
                2 * std::int64_t(up.x) * dy - dy + (2 * (std::int64_t(e.yStart) - up.y) + 1) * dx;
            // Example: from (0,0) to (3,2), d = 4 and num = 1, so q = 0, r = 1 and X() = 1. incQ =
            // 1 and incR = 2 bring the next row to q = 1, r = 3 and X() = 2.
            e.q = FloorDiv(num, e.d);
            e.r = num - e.q * e.d;
            e.incQ = FloorDiv(2 * dx, e.d);
            e.incR = 2 * dx - e.incQ * e.d;
            edges.push_back(e);
        }
        base += std::size_t(n);
    }
    Region::Builder builder;
    if (edges.empty()) return builder.Finish();
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.yStart < b.yStart; });

    // Holds pointers into edges, which must not grow or be reordered from here on.
    std::vector<Edge*> active;
    std::vector<Crossing> crossings;
    std::vector<Span> spans;
    std::size_t next = 0;
    int y = edges[0].yStart;
    while (next < edges.size() || !active.empty()) {
        if (active.empty() && y < edges[next].yStart) y = edges[next].yStart;
        while (next < edges.size() && edges[next].yStart == y) active.push_back(&edges[next++]);
        crossings.clear();
        for (Edge* e : active) crossings.push_back({e->X(), e->dir});
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        spans.clear();
        auto emit = [&](std::int64_t x0, std::int64_t x1) {
            x0 = std::max<std::int64_t>(x0, limit.left);
            x1 = std::min<std::int64_t>(x1, limit.right);
            if (x0 < x1) spans.push_back({int(x0), int(x1)});
        };
        if (fillMode == WINDING) {
            int winding = 0;
            std::int64_t start = 0;
            for (const Crossing& c : crossings) {
                int before = winding;
                winding += c.dir;
                if (before == 0 && winding != 0) start = c.x;
                if (before != 0 && winding == 0) emit(start, c.x);
            }
        } else {
            // Closed contours cross a row an even number of times, so the pairs use up the list.
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
                emit(crossings[i].x, crossings[i + 1].x);
        }
        builder.AddRow(y, spans.data(), spans.size());
        ++y;
        std::size_t kept = 0;
        for (Edge* e : active) {
            // yEnd is exclusive, so an edge is dropped before it would step onto that row.
            if (e->yEnd <= y) continue;
            e->Step();
            active[kept++] = e;
        }
        active.resize(kept);
    }
    return builder.Finish();
}

} // namespace platform
