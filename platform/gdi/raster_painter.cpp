/*
 * Paints a region of a surface with a solid or hatched paint, combined with the existing pixels by
 * a ROP2 code. PaintRegionPixels picks a loop for the paint and code, and ForEachSpan walks the
 * region's bands and hands it one row span at a time. Nothing here clips, so the region, once
 * shifted by origin, must lie within the surface.
 */
#include "platform/gdi/raster_painter.h"

#include "platform/include/win32_gdi.h"

#include <algorithm>
#include <cwchar>

namespace platform {
namespace {

// The row pointer is already shifted by origin.x, so op indexes it with region coordinates. Spans
// are half-open: x1 is not painted.
template <class Op>
void ForEachSpan(Surface& surface, POINT origin, const Region& region, Op&& op) {
    for (const Region::Band& band : region.Bands()) {
        const Span* spans = region.BandSpans(band);
        for (int y = band.top; y < band.bottom; ++y) {
            Pixel* row = surface.Row(y + origin.y) + origin.x;
            for (std::uint32_t i = 0; i < band.count; ++i) op(row, y, spans[i].x0, spans[i].x1);
        }
    }
}

template <class Combine>
void PaintSolid(Surface& surface, POINT origin, const Region& region, Pixel colour,
                Combine&& combine) {
    ForEachSpan(surface, origin, region, [&](Pixel* row, int, int x0, int x1) {
        for (int x = x0; x < x1; ++x) row[x] = combine(colour, row[x]);
    });
}

} // namespace

void FillPixels(Pixel* pixels, std::size_t n, Pixel value) {
    // wchar_t is a 32-bit unit here, and the C library fills it with wide stores.
    static_assert(sizeof(wchar_t) == sizeof(Pixel));
    // n counts pixels, not bytes.
    std::wmemset(reinterpret_cast<wchar_t*>(pixels), wchar_t(value), n);
}

void PaintRegionPixels(Surface& surface, POINT origin, const Region& region, const Paint& paint,
                       int rop2) {
    if (paint.hatch) {
        ForEachSpan(surface, origin, region, [&](Pixel* row, int y, int x0, int x1) {
            // The pattern repeats every 8 pixels in region coordinates, whatever the origin. The
            // highest bit is the leftmost pixel: x = 10 gives column 2, which is bit 5.
            unsigned char bits = paint.hatch[y & 7];
            for (int x = x0; x < x1; ++x) {
                bool line = (bits >> (7 - (x & 7))) & 1;
                if (!line && paint.transparentBackground) continue;
                row[x] = ApplyRop2(rop2, line ? paint.colour : paint.background, row[x]);
            }
        });
        return;
    }
    const Pixel c = paint.colour;
    // Common codes get their own loops, which spares a ROP2 dispatch per pixel. Results of ~ are
    // masked because it also sets the bits outside kPixelMask.
    switch (rop2) {
    case R2_COPYPEN:
        ForEachSpan(surface, origin, region, [&](Pixel* row, int, int x0, int x1) {
            FillPixels(row + x0, std::size_t(x1 - x0), c);
        });
        break;
    case R2_NOTXORPEN:
        PaintSolid(surface, origin, region, c,
                   [](Pixel p, Pixel d) { return ~(p ^ d) & kPixelMask; });
        break;
    case R2_XORPEN:
        PaintSolid(surface, origin, region, c, [](Pixel p, Pixel d) { return p ^ d; });
        break;
    case R2_NOT:
        PaintSolid(surface, origin, region, c, [](Pixel, Pixel d) { return ~d & kPixelMask; });
        break;
    case R2_MASKPEN:
        PaintSolid(surface, origin, region, c, [](Pixel p, Pixel d) { return p & d; });
        break;
    case R2_NOP:
        break;
    default:
        PaintSolid(surface, origin, region, c,
                   [rop2](Pixel p, Pixel d) { return ApplyRop2(rop2, p, d); });
        break;
    }
}

} // namespace platform
