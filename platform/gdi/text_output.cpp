/*
 * Draws one run of text through a painter, at any angle the font has. DrawTextRun turns the run's
 * reference point and alignment into the start of the baseline, then paints backgrounds, glyphs,
 * underline and strikeout from there, in that order, so that later layers cover earlier ones.
 * Directions are unit vectors in device space, where y grows downwards, while outlines have y
 * growing upwards. Painters that want outlines receive them directly; for the others, shapes
 * become masks cut to the clip box.
 */
#include "platform/gdi/text_output.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the whole masked
// field has to be compared, not single bits.
constexpr unsigned kHorizontal = TA_LEFT | TA_RIGHT | TA_CENTER;
constexpr unsigned kVertical = TA_TOP | TA_BOTTOM | TA_BASELINE;

struct Vec {
    double x, y;
};

// Re-expresses a box relative to the point (dx, dy), hence the subtraction: left 100 seen from 120
// is -20.
PixelBox Offset(const PixelBox& b, long dx, long dy) {
    return PixelBox{b.left - dx, b.top - dy, b.right - dx, b.bottom - dy};
}

// A null rectangle sets no limit. Boxes that don't meet give a right below left or a bottom below
// top.
PixelBox Narrow(PixelBox b, const RECT* r) {
    if (!r) return b;
    return PixelBox{std::max<long>(b.left, r->left), std::max<long>(b.top, r->top),
                    std::min<long>(b.right, r->right), std::min<long>(b.bottom, r->bottom)};
}

// A rotated rectangle along the baseline: from `from` along the baseline for length, and from
// `top` to `bottom` pixels below it (device y down), filled in colour.
void PaintBand(FontInstance& font, TextPainter& painter, Vec from, double length, double top,
               double bottom, COLORREF colour, const RECT* limit) {
    if (length <= 0 || bottom <= top) return;
    if (!font.Rotated()) {
        RECT r{LONG(std::lround(from.x)), LONG(std::lround(from.y + top)),
               LONG(std::lround(from.x + length)), LONG(std::lround(from.y + bottom))};
        painter.PaintRect(r, colour, limit);
        return;
    }
    Vec right{font.Cos(), -font.Sin()}, down{font.Sin(), font.Cos()};
    // Corners relative to the rounded start, in outline units (y up).
    long ox = std::lround(from.x), oy = std::lround(from.y);
    // The fraction lost by rounding the start goes into the corners, so a slanted band keeps its
    // exact place although the painter takes whole pixels.
    Vec base{from.x - ox, from.y - oy};
    PolygonOutline poly;
    for (auto [a, d] : {std::pair{0.0, top}, {length, top}, {length, bottom}, {0.0, bottom}}) {
        Vec p{base.x + right.x * a + down.x * d, base.y + right.y * a + down.y * d};
        poly.AddPoint(p.x, -p.y);
    }
    poly.CloseContour();
    if (painter.WantsOutlines()) {
        painter.PaintOutline(poly.Outline(), int(ox), int(oy), colour, limit);
        return;
    }
    MonoMask mask;
    // The mask is built relative to (ox, oy), so the clip box must be moved there as well.
    PixelBox clip = Offset(Narrow(painter.ClipBounds(), limit), ox, oy);
    if (RasterizeOutline(poly.Outline(), clip, mask))
        painter.PaintMask(mask, int(ox), int(oy), colour, limit);
}

} // namespace

// A dx array replaces the font's advances entirely. The pen in DrawTextRun makes the same choice
// per byte; the two must agree, or bands and alignment would not match the glyphs.
long TextRunWidth(const FontInstance& font, const unsigned char* s, int n, const int* dx) {
    long width = 0;
    for (int i = 0; i < n; ++i) width += dx ? dx[i] : font.Advance(s[i]);
    return width;
}

POINT DrawTextRun(FontInstance& font, TextPainter& painter, const TextRun& run,
                  const unsigned char* s, int n) {
    const TEXTMETRICA& tm = font.Metrics();
    const FontFace& face = font.Face();
    // An empty run still fills opaqueRect and returns a position.
    n = std::max(n, 0);
    long width = TextRunWidth(font, s, n, run.dx);
    Vec right{font.Cos(), -font.Sin()}, down{font.Sin(), font.Cos()};

    double along = 0;
    switch (run.align & kHorizontal) {
    case TA_RIGHT:
        along = -double(width);
        break;
    case TA_CENTER:
        along = -double(width / 2);
        break;
    default:
        break;
    }
    // Distance from the reference point down to the baseline. Unrotated at (100, 50), with
    // TA_RIGHT, top alignment, width 40 and ascent 12, the origin becomes (60, 62).
    double below = 0;
    switch (run.align & kVertical) {
    case TA_BASELINE:
        break;
    case TA_BOTTOM:
        below = -tm.tmDescent;
        break;
    default:
        below = tm.tmAscent;
        break;
    }
    Vec origin{run.x + right.x * along + down.x * below, run.y + right.y * along + down.y * below};

    if (run.opaqueRect) painter.PaintRect(*run.opaqueRect, run.backColour, run.clipRect);
    if (run.opaqueCell && n > 0)
        PaintBand(font, painter, origin, double(width), -tm.tmAscent, tm.tmDescent, run.backColour,
                  run.clipRect);

    PixelBox clip = Narrow(painter.ClipBounds(), run.clipRect);
    bool vector = painter.WantsOutlines();
    // The pen stays unrounded along the baseline and each glyph is rounded from the origin, so
    // errors don't add up: advances of 7 at 60 degrees give x offsets 0, 4, 7 rather than 0, 4, 8.
    long pen = 0;
    for (int i = 0; i < n; ++i) {
        long gx = std::lround(origin.x + right.x * double(pen));
        long gy = std::lround(origin.y + right.y * double(pen));
        // Moves on before the glyph is fetched, so one that yields no outline or mask still takes
        // up its room.
        pen += run.dx ? run.dx[i] : font.Advance(s[i]);
        unsigned glyph = font.GlyphForCode(s[i]);
        if (vector) {
            if (FT_Outline* outline = font.DrawnOutline(glyph, true))
                painter.PaintOutline(*outline, int(gx), int(gy), run.textColour, run.clipRect);
        } else if (const MonoMask* mask = font.GlyphMask(glyph, Offset(clip, gx, gy))) {
            painter.PaintMask(*mask, int(gx), int(gy), run.textColour, run.clipRect);
        }
    }

    double s1 = font.ScaleY();
    if (tm.tmUnderlined && n > 0) {
        double thick = std::max(1.0, std::round(face.underlineThickness * s1));
        // Font units count upwards, hence the minus, and the position is the stroke's centre.
        // Scale 0.02, thickness 100 and position -200 give a band from 3 to 5 below the baseline;
        // the next line keeps it at least 1 below.
        double pos = std::round(-face.underlinePosition * s1 - thick / 2);
        pos = std::max(pos, 1.0);
        PaintBand(font, painter, origin, double(width), pos, pos + thick, run.textColour,
                  run.clipRect);
    }
    if (tm.tmStruckOut && n > 0) {
        double thick = std::max(1.0, std::round(face.strikeoutSize * s1));
        // Here the position is the stroke's upper edge: at scale 0.02, 500 gives -10, and the band
        // extends down from there.
        double pos = -std::round(face.strikeoutPosition * s1);
        PaintBand(font, painter, origin, double(width), pos, pos + thick, run.textColour,
                  run.clipRect);
    }

    // The new position starts from the reference point, not the baseline origin, so vertical
    // alignment has no effect on it. Unrotated at x = 100 with width 40 it is 140 for TA_LEFT, 60
    // for TA_RIGHT and still 100 for TA_CENTER.
    POINT cp{run.x, run.y};
    if ((run.align & kHorizontal) == TA_LEFT) {
        cp.x = LONG(std::lround(run.x + right.x * double(width)));
        cp.y = LONG(std::lround(run.y + right.y * double(width)));
    } else if ((run.align & kHorizontal) == TA_RIGHT) {
        cp.x = LONG(std::lround(run.x - right.x * double(width)));
        cp.y = LONG(std::lround(run.y - right.y * double(width)));
    }
    return cp;
}

} // namespace platform
