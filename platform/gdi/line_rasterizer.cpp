/*
 * Builds the cosmetic dash patterns at compile time and hands out pointers to these static tables
 * by pen style, so callers never free them.
 */
#include "platform/gdi/line_rasterizer.h"

#include "platform/include/win32_gdi.h"

namespace platform {
namespace {

// Expands alternating lengths into one flag per step, dash first: {3, 3} becomes 1 1 1 0 0 0 with
// period 6. Lengths must fit 6 entries and 24 steps.
constexpr DashPattern MakePattern(std::initializer_list<unsigned char> lengths) {
    DashPattern p{};
    int step = 0;
    bool on = true;
    for (unsigned char len : lengths) {
        p.lengths[p.count++] = len;
        for (int i = 0; i < len; ++i) p.on[step++] = on ? 1 : 0;
        on = !on;
    }
    p.period = step;
    return p;
}

// Pixel steps of dash and gap, as GDI draws its cosmetic styled pens.
constexpr DashPattern kDash = MakePattern({18, 6});
constexpr DashPattern kDot = MakePattern({3, 3});
constexpr DashPattern kDashDot = MakePattern({9, 6, 3, 6});
constexpr DashPattern kDashDotDot = MakePattern({9, 3, 3, 3, 3, 3});

} // namespace

const DashPattern* CosmeticDashPattern(int style) {
    switch (style) {
    case PS_DASH:
        return &kDash;
    case PS_DOT:
        return &kDot;
    case PS_DASHDOT:
        return &kDashDot;
    case PS_DASHDOTDOT:
        return &kDashDotDot;
    default:
        return nullptr;
    }
}

} // namespace platform
