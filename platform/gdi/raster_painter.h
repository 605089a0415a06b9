// Putting pixels on a surface: the 16 binary raster operations (ROP2) and the 256 ternary ones
// (ROP3) on the 24 colour bits, and painting a region with a solid colour or a hatch. All
// coordinates are device units; the painter adds the DC's origin in the surface. Callers clip
// first: what they hand over is painted as it is.
#pragma once

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace platform {

// dst combined with pen under ROP2 code rop2 (R2_BLACK ... R2_WHITE).
inline Pixel ApplyRop2(int rop2, Pixel pen, Pixel dst) {
    // The code minus one is a truth table: bit (pen << 1 | dst) gives the result bit.
    unsigned t = unsigned(rop2 - 1) & 15;
    Pixel r = 0;
    if (t & 8) r |= pen & dst;
    if (t & 4) r |= pen & ~dst;
    if (t & 2) r |= ~pen & dst;
    if (t & 1) r |= ~pen & ~dst;
    return r & kPixelMask;
}

// The ternary operation of a BitBlt code (its bits 16-23) on pattern, source and destination.
inline Pixel ApplyRop3(unsigned rop, Pixel pat, Pixel src, Pixel dst) {
    unsigned t = (rop >> 16) & 0xFF;
    Pixel r = 0;
    for (unsigned i = 0; i < 8; ++i)
        if (t & (1u << i))
            r |= ((i & 4) ? pat : ~pat) & ((i & 2) ? src : ~src) & ((i & 1) ? dst : ~dst);
    return r & kPixelMask;
}

// Sets n pixels to one value (at memset speed).
void FillPixels(Pixel* pixels, std::size_t n, Pixel value);

// What a fill puts on each pixel: one colour, or a hatch of lines in colour over background
// (left alone when transparent). Pixels are already in the surface's form (mono or colour).
struct Paint {
    Pixel colour = 0;
    const unsigned char* hatch = nullptr;
    Pixel background = 0;
    bool transparentBackground = false;
};

// Paints region (device units, already clipped) through rop2; origin is device (0, 0) in the
// surface. Hatches are aligned to device (0, 0).
void PaintRegionPixels(Surface& surface, POINT origin, const Region& region, const Paint& paint,
                       int rop2);

// One pixel through rop2 (device units, already clipped).
inline void PaintPixel(Surface& surface, POINT origin, int x, int y, Pixel colour, int rop2) {
    Pixel& p = surface.Row(y + origin.y)[x + origin.x];
    p = rop2 == 13 ? colour : ApplyRop2(rop2, colour, p);
}

} // namespace platform
