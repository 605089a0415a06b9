// One line of text on a device: reference point and alignment, per-glyph integer advances along
// the (possibly rotated) baseline, the opaque cell, underline and strike-out, and the glyphs as
// aliased pixels in the text colour. The device side is a TextPainter, so the same layout serves
// bitmaps, windows and the printer's vector pages.
#pragma once

#include "platform/gdi/font_instance.h"

namespace platform {

class TextPainter {
public:
    virtual ~TextPainter() = default;
    // Where pixels can land (device pixels); nothing outside is rendered.
    virtual PixelBox ClipBounds() = 0;
    // Sets the mask's pixels (its left and top are relative to x, y) in colour, through the
    // device's clip and, when not null, limit.
    virtual void PaintMask(const MonoMask& mask, int x, int y, COLORREF colour,
                           const RECT* limit) = 0;
    virtual void PaintRect(const RECT& r, COLORREF colour, const RECT* limit) = 0;
    // Vector devices take the glyphs as filled outlines (26.6 device units, y up, relative to
    // x, y; nonzero winding) instead of pixels.
    virtual bool WantsOutlines() { return false; }
    virtual void PaintOutline(const FT_Outline& outline, int x, int y, COLORREF colour,
                              const RECT* limit) {
        (void)outline, (void)x, (void)y, (void)colour, (void)limit;
    }
};

struct TextRun {
    int x = 0, y = 0;   // reference point, device pixels
    unsigned align = 0; // TA_ flags
    COLORREF textColour = 0;
    COLORREF backColour = 0xFFFFFF;
    bool opaqueCell = false;          // background mode OPAQUE: fill each glyph's cell
    const RECT* opaqueRect = nullptr; // ETO_OPAQUE: filled in the background colour first
    const RECT* clipRect = nullptr;   // ETO_CLIPPED
    const int* dx = nullptr;          // advances in device pixels, or the font's own
};

// The sum of the advances of the codes.
long TextRunWidth(const FontInstance& font, const unsigned char* s, int n, const int* dx = nullptr);

// Draws the run; returns where the current position goes with TA_UPDATECP.
POINT DrawTextRun(FontInstance& font, TextPainter& painter, const TextRun& run,
                  const unsigned char* s, int n);

} // namespace platform
