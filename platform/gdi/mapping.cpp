/*
 * Converts between logical and device coordinates, with each axis scaled by the ratio of its
 * extents. SetMode and FixIsotropic establish the extents, and the conversions then go through
 * MulDivRound, which needs a non-zero divisor: the window extent towards device units, the
 * viewport extent back.
 */
#include "platform/gdi/mapping.h"

#include "platform/include/win32_gdi.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

using I128 = __int128;

LONG Saturate(std::int64_t v) {
    return LONG(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

I128 Abs(I128 v) {
    return v < 0 ? -v : v;
}

} // namespace

std::int64_t MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) {
    // The 128-bit product cannot overflow, so rounding sees the exact value.
    I128 num = I128(a) * b;
    bool negative = (num < 0) != (c < 0);
    // Works on magnitudes and restores the sign afterwards, which rounds halves away from zero: 5
    // / 2 gives (10 + 2) / 4 = 3, and -5 / 2 gives -3.
    I128 q = (2 * Abs(num) + Abs(c)) / (2 * Abs(c));
    q = negative ? -q : q;
    return std::int64_t(std::clamp<I128>(q, INT64_MIN, INT64_MAX));
}

void Mapping::SetMode(int newMode, int dpiX, int dpiY) {
    if (newMode == mode) return;
    mode = newMode;
    // Maps one inch of logical units to one inch of pixels, with y negated so it points up. At 96
    // dpi, 254 units become 96 pixels in x and -96 in y.
    auto fixed = [&](int unitsPerInch) {
        windowExt = {unitsPerInch, unitsPerInch};
        viewportExt = {dpiX, -dpiY};
    };
    switch (newMode) {
    case MM_TEXT:
        windowExt = {1, 1};
        viewportExt = {1, 1};
        break;
    case MM_LOMETRIC:
        fixed(254);
        break;
    case MM_HIMETRIC:
        fixed(2540);
        break;
    case MM_LOENGLISH:
        fixed(100);
        break;
    case MM_HIENGLISH:
        fixed(1000);
        break;
    case MM_TWIPS:
        fixed(1440);
        break;
    case MM_ISOTROPIC:
        fixed(254);
        break; // starts as MM_LOMETRIC, as GDI does
    case MM_ANISOTROPIC:
        break; // keeps the current extents
    default:
        break;
    }
}

void Mapping::FixIsotropic(int dpiX, int dpiY) {
    if (mode != MM_ISOTROPIC) return;
    // Inches per logical unit: x = |vx| / (dpiX |wx|) (inverted: device per logical). Compare
    // |vx| dpiY |wy| with |vy| dpiX |wx| and shrink the larger one.
    I128 ax = Abs(I128(viewportExt.cx)) * dpiY * Abs(I128(windowExt.cy));
    I128 ay = Abs(I128(viewportExt.cy)) * dpiX * Abs(I128(windowExt.cx));
    if (ax == ay) return;
    if (ax > ay) {
        // vx' = sign(vx) |vy| dpiX |wx| / (dpiY |wy|)
        std::int64_t v =
            MulDivRound(std::llabs(viewportExt.cy) * std::int64_t(dpiX), std::llabs(windowExt.cx),
                        std::int64_t(dpiY) * std::llabs(windowExt.cy));
        // Keeps a shrunken extent from reaching 0, which ToLogical would divide by.
        v = std::max<std::int64_t>(v, 1);
        viewportExt.cx = Saturate(viewportExt.cx < 0 ? -v : v);
    } else {
        std::int64_t v =
            MulDivRound(std::llabs(viewportExt.cx) * std::int64_t(dpiY), std::llabs(windowExt.cy),
                        std::int64_t(dpiX) * std::llabs(windowExt.cx));
        v = std::max<std::int64_t>(v, 1);
        viewportExt.cy = Saturate(viewportExt.cy < 0 ? -v : v);
    }
}

std::int64_t Mapping::ToDeviceX(std::int64_t x) const {
    return MulDivRound(x - windowOrg.x, viewportExt.cx, windowExt.cx) + viewportOrg.x;
}

std::int64_t Mapping::ToDeviceY(std::int64_t y) const {
    return MulDivRound(y - windowOrg.y, viewportExt.cy, windowExt.cy) + viewportOrg.y;
}

POINT Mapping::ToDevice(POINT p) const {
    // Saturates because the 64-bit result may not fit a LONG.
    return {Saturate(ToDeviceX(p.x)), Saturate(ToDeviceY(p.y))};
}

POINT Mapping::ToLogical(POINT p) const {
    return {Saturate(MulDivRound(std::int64_t(p.x) - viewportOrg.x, windowExt.cx, viewportExt.cx) +
                     windowOrg.x),
            Saturate(MulDivRound(std::int64_t(p.y) - viewportOrg.y, windowExt.cy, viewportExt.cy) +
                     windowOrg.y)};
}

std::int64_t Mapping::WidthToDevice(std::int64_t w) const {
    return std::llabs(MulDivRound(w, viewportExt.cx, windowExt.cx));
}

} // namespace platform
