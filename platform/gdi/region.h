// An exact set of pixels: horizontal bands, each a sorted list of disjoint x-spans. Every shape
// the rasteriser makes, every clip and every HRGN is one of these, so a polygon, its region and
// its clip agree pixel for pixel. The form is canonical (no empty bands, touching spans merged,
// equal neighbouring bands joined), so equal sets compare equal.
#pragma once

#include "platform/include/win32_types.h"

#include <cstdint>
#include <vector>

namespace platform {

// Coordinates are kept within +-kCoordLimit so that products of two stay inside 64 bits.
constexpr int kCoordLimit = 1 << 29;
int ClampCoord(std::int64_t v);

struct Span {
    int x0; // first pixel
    int x1; // one past the last pixel
};

struct RowSpan {
    int y;
    int x0;
    int x1;
};

class Region {
public:
    struct Band {
        int top;
        int bottom; // exclusive
        std::uint32_t first;
        std::uint32_t count;
    };

    Region() = default;
    // [left, right) x [top, bottom); empty when degenerate (not normalised).
    static Region FromRect(int left, int top, int right, int bottom);
    static Region FromRect(const RECT& r) { return FromRect(r.left, r.top, r.right, r.bottom); }
    // Any spans, in any order, overlapping or not.
    static Region FromSpans(std::vector<RowSpan> spans);

    // Builds a region row by row: rows in increasing y, each row's spans sorted (touching or
    // overlapping spans are merged).
    class Builder {
    public:
        void AddRow(int y, const Span* spans, std::size_t count);
        Region Finish();

    private:
        friend class Region;
        void AddBand(int top, int bottom, const Span* spans, std::size_t count);
        std::vector<Band> bands_;
        std::vector<Span> spans_;
        std::vector<Span> row_;
    };

    bool IsEmpty() const { return bands_.empty(); }
    // The bounding box; all zero when empty.
    RECT Bounds() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Type() const;
    bool IsRect() const { return bands_.size() == 1 && bands_[0].count == 1; }
    bool Contains(int x, int y) const;
    // True when any pixel of the half-open rectangle is in the region.
    bool IntersectsRect(const RECT& r) const;
    std::int64_t PixelCount() const;

    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY (a copy of a).
    static Region Combine(const Region& a, const Region& b, int mode);
    Region Intersect(const Region& other) const { return Combine(*this, other, 1); }
    Region Intersect(const RECT& r) const;
    void Offset(int dx, int dy);
    // The pixels of the region with a 4-neighbour outside it.
    Region Boundary() const;

    const std::vector<Band>& Bands() const { return bands_; }
    const Span* BandSpans(const Band& b) const { return spans_.data() + b.first; }
    // The band holding row y, or null.
    const Band* BandAt(int y) const;

    bool operator==(const Region& other) const;

private:
    std::vector<Band> bands_;
    std::vector<Span> spans_;
};

} // namespace platform
