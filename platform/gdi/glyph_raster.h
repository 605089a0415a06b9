// Aliased glyph pixels: a FreeType outline in device space turned into a one-bit mask, limited to
// a box so that huge glyphs at high zoom cost only the pixels that can show.
#pragma once

#include "platform/gdi/font_library.h"

#include FT_OUTLINE_H
#include FT_BITMAP_H

#include <vector>

namespace platform {

// Pixels relative to an origin, y down; bits are rows of bytes, most significant bit first.
struct MonoMask {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::vector<unsigned char> bits;

    bool Bit(int x, int y) const {
        return (bits[size_t(y) * pitch + (x >> 3)] >> (7 - (x & 7))) & 1;
    }
    bool Empty() const { return width <= 0 || height <= 0; }
};

struct PixelBox {
    long left, top, right, bottom; // half-open, y down
};

// The pixels an outline covers (26.6 units, y up, relative to the origin) in device pixels
// relative to the origin (y down).
PixelBox OutlineBox(const FT_Outline& outline);

// Fills the pixels of the outline inside limit (relative to the origin) with the nonzero rule,
// pixel centres inside, as one-bit mask. False when nothing of it lies inside limit.
bool RasterizeOutline(FT_Outline& outline, const PixelBox& limit, MonoMask& mask);

// An outline holding closed polygons of 26.6 points (y up); for cells, underlines and tests.
class PolygonOutline {
public:
    void AddPoint(double x, double y); // in pixels, y up
    void CloseContour();
    FT_Outline& Outline();

private:
    std::vector<FT_Vector> points_;
    std::vector<char> tags_;
    std::vector<short> contours_;
    FT_Outline outline_{};
};

} // namespace platform
