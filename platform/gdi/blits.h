// Bit-block transfers: PatBlt, BitBlt, StretchBlt, StretchDIBits, SetDIBitsToDevice and
// DrawIcon. Any of the 256 ternary raster operations works on raster devices. Stretching is
// always nearest-neighbour: destination pixel i (0 ... |dw| - 1) takes source pixel
// floor((i + 0.5) |sw| / |dw|), counted from the far side of the source when the extents' signs
// differ (a negative extent mirrors); each span is the half-open one between x and x + w.
// Colour to mono: a source pixel equal to the source DC's background colour gives white (1),
// any other black; mono to colour: white takes the destination's background colour, black its
// text colour. The destination's clip applies; source pixels outside the source surface leave
// their destination pixels alone. A source overlapping the destination is read before writing.
#pragma once

#include "platform/gdi/device_context.h"

namespace platform {

// The images of an icon: an AND mask (mono, white keeps the screen) and an XOR image (colour).
struct IconImages {
    const Surface* mask = nullptr;
    const Surface* image = nullptr;
};
// The resources unit answers which images an HICON has; DrawIcon asks it.
using IconResolver = bool (*)(HICON icon, IconImages& images);
void SetIconResolver(IconResolver resolver);

// Whether a ternary raster operation reads the source.
bool RopUsesSource(DWORD rop);

} // namespace platform
