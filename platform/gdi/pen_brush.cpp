/*
 * Creates pens and brushes from their LOGPEN and LOGBRUSH descriptions and copies those
 * descriptions back out on request. The shorter creation calls fill in a structure and go through
 * the Indirect ones, so checking and normalising happen in one place, before an object is
 * registered. What is stored, and what GetObjectData returns, is the normalised form rather than
 * the caller's input.
 */
#include "platform/gdi/pen_brush.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// With no buffer it reports the size needed. Otherwise it copies at most dataSize bytes: a short
// buffer gets just the leading part, and a negative size copies nothing and returns 0.
int CopyOut(const void* data, int dataSize, int size, void* buffer) {
    if (!buffer) return dataSize;
    int n = std::clamp(size, 0, dataSize);
    std::memcpy(buffer, data, std::size_t(n));
    return n;
}

constexpr unsigned char kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}, // HS_HORIZONTAL
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10}, // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL
    {0x10, 0x10, 0x10, 0xFF, 0x10, 0x10, 0x10, 0x10}, // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
};

} // namespace

int PenObject::GetObjectData(int size, void* buffer) const {
    return CopyOut(&log_, sizeof log_, size, buffer);
}

int BrushObject::GetObjectData(int size, void* buffer) const {
    return CopyOut(&log_, sizeof log_, size, buffer);
}

// An index outside 0 to 5 falls back to the first pattern, so the result is never null.
const unsigned char* HatchPattern(int hatch) {
    return hatch >= 0 && hatch < 6 ? kHatches[hatch] : kHatches[0];
}

} // namespace platform

using namespace platform;

HPEN WINAPI CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return nullptr;
    UINT style = pen->lopnStyle;
    // Rejects bits outside the style mask as well as unknown styles. A negative style from
    // CreatePen fails here too, as its conversion to UINT sets the high bits.
    if ((style & ~UINT(PS_STYLE_MASK)) != 0 || (style & PS_STYLE_MASK) > PS_INSIDEFRAME)
        return nullptr;
    LOGPEN log = *pen;
    // The sign of the width is dropped, so -3 is stored as 3; y is zeroed.
    log.lopnWidth.x = std::abs(log.lopnWidth.x);
    log.lopnWidth.y = 0;
    return HPEN(RegisterObject(std::make_shared<PenObject>(log)));
}

HPEN WINAPI CreatePen(int style, int width, COLORREF colour) {
    LOGPEN log{UINT(style), {width, 0}, colour};
    return CreatePenIndirect(&log);
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return nullptr;
    LOGBRUSH log = *brush;
    // Fields that a style does not use are zeroed, so a null brush reads back without the caller's
    // colour or hatch.
    switch (log.lbStyle) {
    case BS_SOLID:
        log.lbHatch = 0;
        break;
    case BS_NULL:
        log.lbColor = 0;
        log.lbHatch = 0;
        break;
    case BS_HATCHED:
        // lbHatch is unsigned, so a negative hatch passed to CreateHatchBrush arrives as a huge
        // value and is refused by this one test.
        if (log.lbHatch > HS_DIAGCROSS) return nullptr;
        break;
    default:
        return nullptr;
    }
    return HBRUSH(RegisterObject(std::make_shared<BrushObject>(log)));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
    LOGBRUSH log{BS_SOLID, colour, 0};
    return CreateBrushIndirect(&log);
}

HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF colour) {
    LOGBRUSH log{BS_HATCHED, colour, ULONG_PTR(hatch)};
    return CreateBrushIndirect(&log);
}
