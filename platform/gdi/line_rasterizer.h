// Cosmetic (one-pixel) lines: Bresenham from the start pixel up to, but not including, the end
// pixel. The pixel at major-axis step i sits at minor offset i * dminor / dmajor rounded to the
// nearest whole number; an exact tie goes to the smaller device coordinate, so a line and its
// reverse light the same inner pixels. A line with dx == dy is x-major.
//
// The line is clipped to a box before it is walked: the visible steps are found with 64-bit
// arithmetic and the walk starts there, so coordinates far outside the surface cost nothing.
//
// Styled pens: the dash pattern is counted in major-axis steps; the caller keeps the phase
// across the segments of one call and restarts it at 0 for the next call.
#pragma once

#include "platform/gdi/region.h"

#include <algorithm>
#include <cstdint>

namespace platform {

struct DashPattern {
    int period;           // steps in one repetition
    unsigned char on[24]; // 1 where the pen draws, 0 in a gap
    unsigned char count;  // number of dash and gap lengths
    unsigned char lengths[6];
};

// The pattern of PS_DASH, PS_DOT, PS_DASHDOT or PS_DASHDOTDOT; null for any other style.
const DashPattern* CosmeticDashPattern(int style);

// Calls plot(x, y, on) for every pixel of the line a -> b (end pixel left out) that lies in the
// box; on is false for the pixels of a pattern gap. phase is the pattern step of the first pixel
// on entry and of the pixel after the last one on return.
template <class Plot>
void RasterizeLine(POINT a, POINT b, const RECT& box, const DashPattern* dash, int& phase,
                   Plot&& plot) {
    const std::int64_t x0 = ClampCoord(a.x), y0 = ClampCoord(a.y);
    const std::int64_t x1 = ClampCoord(b.x), y1 = ClampCoord(b.y);
    const std::int64_t dx = x1 >= x0 ? x1 - x0 : x0 - x1, dy = y1 >= y0 ? y1 - y0 : y0 - y1;
    const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const std::int64_t n = xMajor ? dx : dy;
    if (n == 0) return;
    const int startPhase = phase;
    if (dash) phase = int((startPhase + n) % dash->period);
    if (box.left >= box.right || box.top >= box.bottom) return;

    const std::int64_t da = xMajor ? dx : dy, db = xMajor ? dy : dx;
    const std::int64_t a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
    const int sa = xMajor ? sx : sy, sb = xMajor ? sy : sx;
    const std::int64_t aLo = xMajor ? box.left : box.top,
                       aHi = (xMajor ? box.right : box.bottom) - 1;
    const std::int64_t bLo = xMajor ? box.top : box.left,
                       bHi = (xMajor ? box.bottom : box.right) - 1;
    const std::int64_t tie = sb > 0 ? 1 : 0; // ties towards the smaller minor coordinate

    std::int64_t iFirst = 0, iLast = n - 1;
    if (sa > 0) {
        iFirst = std::max(iFirst, aLo - a0);
        iLast = std::min(iLast, aHi - a0);
    } else {
        iFirst = std::max(iFirst, a0 - aHi);
        iLast = std::min(iLast, a0 - aLo);
    }
    // The minor offset m(i) = floor((2 i db + da - tie) / (2 da)) never decreases; first(k) is the
    // first step whose offset reaches k.
    auto first = [&](std::int64_t k) -> std::int64_t {
        if (k <= 0) return 0;
        if (db == 0) return INT64_MAX;
        std::int64_t num = 2 * k * da - da + tie;
        return (num + 2 * db - 1) / (2 * db);
    };
    const std::int64_t mLo = sb > 0 ? bLo - b0 : b0 - bHi;
    const std::int64_t mHi = sb > 0 ? bHi - b0 : b0 - bLo;
    if (mHi < 0) return;
    iFirst = std::max(iFirst, first(mLo));
    std::int64_t past = first(mHi + 1);
    if (past != INT64_MAX) iLast = std::min(iLast, past - 1);
    if (iFirst > iLast) return;

    std::int64_t num = 2 * iFirst * db + da - tie;
    std::int64_t m = num / (2 * da), e = num % (2 * da);
    int p = dash ? int((startPhase + iFirst) % dash->period) : 0;
    for (std::int64_t i = iFirst; i <= iLast; ++i) {
        std::int64_t pa = a0 + sa * i, pb = b0 + sb * m;
        bool on = !dash || dash->on[p];
        if (xMajor)
            plot(int(pa), int(pb), on);
        else
            plot(int(pb), int(pa), on);
        e += 2 * db;
        if (e >= 2 * da) {
            e -= 2 * da;
            ++m;
        }
        if (dash && ++p == dash->period) p = 0;
    }
}

} // namespace platform
