/*
 * Keeps pixel sets as bands sorted by y, each pointing by index and count into one shared span
 * array, and answers queries and set operations on them. A Builder assembles most results: AddRow
 * tidies a row's spans and AddBand joins a band to the one above when they match. Combine sweeps
 * two regions downwards strip by strip, and CombineSpans merges the spans of one strip. Searches,
 * early loop exits and the equality test rely on the sorted, merged form.
 */
#include "platform/gdi/region.h"

#include "platform/include/win32_gdi.h"

#include <algorithm>
#include <climits>

namespace platform {
namespace {

// A pixel in neither operand is out in each mode here, the default included; Combine and
// CombineSpans count on that to skip gaps and to close their last run.
bool Keep(int mode, bool inA, bool inB) {
    switch (mode) {
    case RGN_AND:
        return inA && inB;
    case RGN_OR:
        return inA || inB;
    case RGN_XOR:
        return inA != inB;
    case RGN_DIFF:
        return inA && !inB;
    default:
        return inA;
    }
}

// Reads a span list as one rising sequence of edges, even k for a start and odd k for an end:
// [2,5) [8,9) gives 2, 5, 8, 9.
int Endpoint(const Span* s, std::size_t k) {
    return (k & 1) ? s[k >> 1].x1 : s[k >> 1].x0;
}

// Combines two canonical span lists of one row.
void CombineSpans(const Span* a, std::size_t na, const Span* b, std::size_t nb, int mode,
                  std::vector<Span>& out) {
    out.clear();
    std::size_t ka = 0, kb = 0, ea = 2 * na, eb = 2 * nb;
    bool inA = false, inB = false, inOut = false;
    int start = 0;
    while (ka < ea || kb < eb) {
        int x = std::min(ka < ea ? Endpoint(a, ka) : INT_MAX, kb < eb ? Endpoint(b, kb) : INT_MAX);
        while (ka < ea && Endpoint(a, ka) == x) inA = !(ka++ & 1);
        while (kb < eb && Endpoint(b, kb) == x) inB = !(kb++ & 1);
        // Tested once both lists have passed their edges at x. Under RGN_OR, [0,5) and [5,9)
        // therefore stay one run [0,9); under RGN_XOR, [0,10) and [5,15) give [0,5) and [10,15).
        bool now = Keep(mode, inA, inB);
        if (now && !inOut) start = x;
        if (!now && inOut) out.push_back({start, x});
        inOut = now;
    }
}

} // namespace

int ClampCoord(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, -kCoordLimit, kCoordLimit));
}

// Bands have to arrive from top to bottom with canonical spans, since the new one is compared with
// the last band alone. Rows 0-1 and 1-2 with equal spans become one band 0-2 and store the spans
// once.
void Region::Builder::AddBand(int top, int bottom, const Span* spans, std::size_t count) {
    if (count == 0 || top >= bottom) return;
    if (!bands_.empty()) {
        Band& last = bands_.back();
        if (last.bottom == top && last.count == count &&
            std::equal(spans, spans + count, spans_.begin() + last.first,
                       [](const Span& p, const Span& q) { return p.x0 == q.x0 && p.x1 == q.x1; })) {
            last.bottom = bottom;
            return;
        }
    }
    bands_.push_back({top, bottom, std::uint32_t(spans_.size()), std::uint32_t(count)});
    spans_.insert(spans_.end(), spans, spans + count);
}

// The <= merges touching spans as well as overlapping ones, and the max keeps a long span that
// contains the next: [0,10) [2,3) [10,12) becomes [0,12).
void Region::Builder::AddRow(int y, const Span* spans, std::size_t count) {
    row_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (spans[i].x0 >= spans[i].x1) continue;
        if (!row_.empty() && spans[i].x0 <= row_.back().x1)
            row_.back().x1 = std::max(row_.back().x1, spans[i].x1);
        else
            row_.push_back(spans[i]);
    }
    AddBand(y, y + 1, row_.data(), row_.size());
}

Region Region::Builder::Finish() {
    Region r;
    r.bands_.swap(bands_);
    r.spans_.swap(spans_);
    bands_.clear();
    spans_.clear();
    return r;
}

Region Region::FromRect(int left, int top, int right, int bottom) {
    Region r;
    // Clamping comes before the degenerate test, so a rectangle wholly past the limit collapses to
    // zero width or height and gives an empty region.
    left = ClampCoord(left);
    right = ClampCoord(right);
    top = ClampCoord(top);
    bottom = ClampCoord(bottom);
    if (left >= right || top >= bottom) return r;
    r.bands_.push_back({top, bottom, 0, 1});
    r.spans_.push_back({left, right});
    return r;
}

Region Region::FromSpans(std::vector<RowSpan> spans) {
    std::sort(spans.begin(), spans.end(), [](const RowSpan& a, const RowSpan& b) {
        return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
    });
    Builder builder;
    std::vector<Span> row;
    std::size_t i = 0;
    while (i < spans.size()) {
        int y = spans[i].y;
        row.clear();
        for (; i < spans.size() && spans[i].y == y; ++i) row.push_back({spans[i].x0, spans[i].x1});
        builder.AddRow(y, row.data(), row.size());
    }
    return builder.Finish();
}

RECT Region::Bounds() const {
    if (bands_.empty()) return {0, 0, 0, 0};
    RECT r{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
    for (const Band& b : bands_) {
        r.left = std::min(r.left, spans_[b.first].x0);
        r.right = std::max(r.right, spans_[b.first + b.count - 1].x1);
    }
    return r;
}

int Region::Type() const {
    if (bands_.empty()) return NULLREGION;
    return IsRect() ? SIMPLEREGION : COMPLEXREGION;
}

// Finds the first band ending below y, then rejects it if y falls in the gap above it: with bands
// 0-4 and 6-9, row 5 finds the second, whose top is 6, and returns null. The pointer goes stale
// when the region changes.
const Region::Band* Region::BandAt(int y) const {
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                               [](int v, const Band& b) { return v < b.bottom; });
    if (it == bands_.end() || it->top > y) return nullptr;
    return &*it;
}

bool Region::Contains(int x, int y) const {
    const Band* band = BandAt(y);
    if (!band) return false;
    const Span* first = BandSpans(*band);
    const Span* last = first + band->count;
    const Span* it =
        std::upper_bound(first, last, x, [](int v, const Span& s) { return v < s.x1; });
    return it != last && it->x0 <= x;
}

bool Region::IntersectsRect(const RECT& r) const {
    if (r.left >= r.right || r.top >= r.bottom) return false;
    for (const Band& b : bands_) {
        if (b.bottom <= r.top) continue;
        if (b.top >= r.bottom) break;
        const Span* s = BandSpans(b);
        for (std::uint32_t i = 0; i < b.count; ++i)
            if (s[i].x1 > r.left && s[i].x0 < r.right) return true;
    }
    return false;
}

std::int64_t Region::PixelCount() const {
    std::int64_t total = 0;
    for (const Band& b : bands_) {
        std::int64_t width = 0;
        const Span* s = BandSpans(b);
        for (std::uint32_t i = 0; i < b.count; ++i) width += s[i].x1 - s[i].x0;
        total += width * (b.bottom - b.top);
    }
    return total;
}

// Splits the rows into strips in which neither operand changes. Operands on rows 0-10 and 5-15
// give strips 0-5, 5-10 and 10-15.
Region Region::Combine(const Region& a, const Region& b, int mode) {
    if (mode == RGN_COPY) return a;
    Builder builder;
    std::vector<Span> out;
    std::size_t ia = 0, ib = 0;
    const std::size_t na = a.bands_.size(), nb = b.bands_.size();
    if (na == 0 && nb == 0) return {};
    int y = INT_MAX;
    if (na) y = std::min(y, a.bands_[0].top);
    if (nb) y = std::min(y, b.bands_[0].top);
    while (true) {
        while (ia < na && a.bands_[ia].bottom <= y) ++ia;
        while (ib < nb && b.bands_[ib].bottom <= y) ++ib;
        if (ia >= na && ib >= nb) break;
        bool inA = ia < na && a.bands_[ia].top <= y;
        bool inB = ib < nb && b.bands_[ib].top <= y;
        // The strip ends where either operand next starts or stops. Bands ending at or above y
        // were skipped, so yEnd is greater than y and the loop advances.
        int yEnd = INT_MAX;
        if (ia < na) yEnd = std::min(yEnd, inA ? a.bands_[ia].bottom : a.bands_[ia].top);
        if (ib < nb) yEnd = std::min(yEnd, inB ? b.bands_[ib].bottom : b.bands_[ib].top);
        if (inA || inB) {
            CombineSpans(inA ? a.BandSpans(a.bands_[ia]) : nullptr, inA ? a.bands_[ia].count : 0,
                         inB ? b.BandSpans(b.bands_[ib]) : nullptr, inB ? b.bands_[ib].count : 0,
                         mode, out);
            builder.AddBand(y, yEnd, out.data(), out.size());
        }
        y = yEnd;
    }
    return builder.Finish();
}

Region Region::Intersect(const RECT& r) const {
    Builder builder;
    std::vector<Span> out;
    for (const Band& b : bands_) {
        if (b.bottom <= r.top) continue;
        if (b.top >= r.bottom) break;
        out.clear();
        const Span* s = BandSpans(b);
        for (std::uint32_t i = 0; i < b.count; ++i) {
            int x0 = std::max(s[i].x0, int(r.left)), x1 = std::min(s[i].x1, int(r.right));
            if (x0 < x1) out.push_back({x0, x1});
        }
        // Cutting can make neighbours equal, such as [0,10) and [0,20) cut at 8, and AddBand joins
        // them. An inverted r yields no spans or no rows, hence an empty region.
        builder.AddBand(std::max(b.top, int(r.top)), std::min(b.bottom, int(r.bottom)), out.data(),
                        out.size());
    }
    return builder.Finish();
}

void Region::Offset(int dx, int dy) {
    if (bands_.empty() || (dx == 0 && dy == 0)) return;
    RECT box = Bounds();
    // If the shifted bounding box fits, so does everything in it, and an equal shift of all
    // coordinates keeps the form canonical without a rebuild.
    bool inside = std::int64_t(box.left) + dx >= -kCoordLimit &&
                  std::int64_t(box.right) + dx <= kCoordLimit &&
                  std::int64_t(box.top) + dy >= -kCoordLimit &&
                  std::int64_t(box.bottom) + dy <= kCoordLimit;
    if (inside) {
        for (Band& b : bands_) {
            b.top += dy;
            b.bottom += dy;
        }
        for (Span& s : spans_) {
            s.x0 += dx;
            s.x1 += dx;
        }
        return;
    }
    // Moving past the coordinate limit: squeeze what goes beyond onto the limit.
    Builder builder;
    std::vector<Span> out;
    for (const Band& b : bands_) {
        out.clear();
        const Span* s = BandSpans(b);
        for (std::uint32_t i = 0; i < b.count; ++i) {
            // A span pushed wholly past the limit gets equal ends and is dropped: at dx = 10,
            // [kCoordLimit - 5, kCoordLimit) ends up empty.
            int x0 = ClampCoord(std::int64_t(s[i].x0) + dx);
            int x1 = ClampCoord(std::int64_t(s[i].x1) + dx);
            if (x0 < x1) {
                if (!out.empty() && x0 <= out.back().x1)
                    out.back().x1 = std::max(out.back().x1, x1);
                else
                    out.push_back({x0, x1});
            }
        }
        int top = ClampCoord(std::int64_t(b.top) + dy);
        int bottom = ClampCoord(std::int64_t(b.bottom) + dy);
        // Keeps squeezed bands from overlapping the one before; AddBand drops a band with no rows
        // left.
        if (!builder.bands_.empty()) top = std::max(top, builder.bands_.back().bottom);
        builder.AddBand(top, bottom, out.data(), out.size());
    }
    *this = builder.Finish();
}

Region Region::Boundary() const {
    Region inner = *this;
    const int shifts[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // The region moved right by one holds the pixels whose left neighbour is inside, so the four
    // moves ANDed together leave those with four inside neighbours. A 3 by 3 square has its centre
    // as inner and a boundary of 8 pixels.
    for (const auto& s : shifts) {
        Region moved = *this;
        moved.Offset(s[0], s[1]);
        inner = Combine(inner, moved, RGN_AND);
    }
    return Combine(*this, inner, RGN_DIFF);
}

// first needs no comparison, as it is the sum of the counts before it.
bool Region::operator==(const Region& other) const {
    if (bands_.size() != other.bands_.size() || spans_.size() != other.spans_.size()) return false;
    for (std::size_t i = 0; i < bands_.size(); ++i)
        if (bands_[i].top != other.bands_[i].top || bands_[i].bottom != other.bands_[i].bottom ||
            bands_[i].count != other.bands_[i].count)
            return false;
    for (std::size_t i = 0; i < spans_.size(); ++i)
        if (spans_[i].x0 != other.spans_[i].x0 || spans_[i].x1 != other.spans_[i].x1) return false;
    return true;
}

} // namespace platform
