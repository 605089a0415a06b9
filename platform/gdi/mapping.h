// The logical-to-device mapping of a device context: per axis
//   device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg,
// rounded to the nearest whole number, half away from zero, in 64-bit arithmetic. Extents act
// only in MM_ISOTROPIC and MM_ANISOTROPIC; the fixed modes set their own extents from the
// device's LOGPIXELS (y up); MM_TEXT is the identity apart from the origins.
#pragma once

#include "platform/include/win32_types.h"

#include <cstdint>

namespace platform {

struct Mapping {
    int mode = 1; // MM_TEXT
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};

    // Changes the mode; switching to the current mode keeps everything. dpi is the device's.
    void SetMode(int newMode, int dpiX, int dpiY);
    bool Scalable() const { return mode == 7 || mode == 8; }
    // MM_ISOTROPIC: shrinks one viewport extent so a logical unit is as long in x as in y.
    void FixIsotropic(int dpiX, int dpiY);

    POINT ToDevice(POINT p) const;
    POINT ToLogical(POINT p) const;
    std::int64_t ToDeviceX(std::int64_t x) const;
    std::int64_t ToDeviceY(std::int64_t y) const;
    // A length along x in device units (a pen width): |w * viewportExt.cx / windowExt.cx|.
    std::int64_t WidthToDevice(std::int64_t w) const;
    // Device units per logical unit along each axis (negative when mirrored).
    double ScaleX() const { return double(viewportExt.cx) / windowExt.cx; }
    double ScaleY() const { return double(viewportExt.cy) / windowExt.cy; }
};

// a * b / c rounded half away from zero; c != 0.
std::int64_t MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c);

} // namespace platform
