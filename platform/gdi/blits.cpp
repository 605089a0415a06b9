/*
 * The blits map their rectangles to signed device spans and meet in Transfer, which either cuts an
 * image out for a vector device or walks the visible clip bands of a raster surface pixel by
 * pixel. When the destination DC has a recorder, they hand it the unmapped arguments instead and
 * touch no pixels. StretchBlt reads its source from another DC, while the two DIB functions first
 * decode the caller's bits into a temporary surface. DrawIcon stays outside Transfer because it
 * combines two images with the screen in one pass. Device coordinates become surface coordinates
 * only when the DC's origin is added, at the moment a row is addressed.
 */
#include "platform/gdi/blits.h"

#include "platform/gdi/dib_format.h"
#include "platform/gdi/primitives.h"
#include "platform/gdi/raster_painter.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace platform {
namespace {

// Stays null until SetIconResolver is called, and DrawIcon returns FALSE as long as it is null.
IconResolver iconResolver = nullptr;

// Marks a destination pixel that has no source pixel. It cannot be -1 or another small negative
// number, because a source DC whose origin is not zero has valid negative device coordinates.
constexpr int kOutside = INT_MIN;

// A source of pixels in its own device units.
struct Source {
    // Borrowed, so the surface must outlive the Transfer call. It may be null, and Transfer then
    // fails if the operation reads a source.
    const Surface* surface = nullptr;
    POINT origin{0, 0}; // source device (0, 0) in the surface
    bool mono = false;
    // Used only when a colour source goes to a mono destination. DIB sources keep the default, so
    // their white pixels become white and all others black.
    Pixel background = kPixelWhite; // the source DC's background colour
};

// A signed span along one axis: from start over extent (negative runs backwards).
struct Extent {
    // With start 10 and extent -4, Low() is 6 and Length() is 4, so the span covers 6 to 9. The
    // sign survives only to decide about mirroring.
    std::int64_t start;
    std::int64_t extent;
    std::int64_t Low() const { return extent < 0 ? start + extent : start; }
    std::int64_t Length() const { return extent < 0 ? -extent : extent; }
};

// For destination pixels iFrom .. iTo - 1 of an axis (counted from its low end), the source
// coordinate in device units, or kOutside.
std::vector<int> AxisMap(Extent dst, Extent src, std::int64_t srcMin, std::int64_t srcMax,
                         std::int64_t iFrom, std::int64_t iTo) {
    using I128 = __int128;
    // dn must not be zero, since it is the divisor below; Transfer returns early on empty extents
    // to guarantee that.
    std::int64_t dn = dst.Length(), sn = src.Length();
    std::vector<int> map(std::size_t(std::max<std::int64_t>(iTo - iFrom, 0)), kOutside);
    // Two negative extents cancel out, so only differing signs mirror.
    bool mirror = (dst.extent < 0) != (src.extent < 0);
    for (std::int64_t i = iFrom; i < iTo; ++i) {
        // Doubling both sides keeps the half-pixel centre in integers, and 128 bits keep the
        // product from overflowing. Shrinking 4 source pixels to 2 gives k = 1 for i = 0 (4 / 4)
        // and k = 3 for i = 1 (12 / 4); mirrored, they become 2 and 0.
        std::int64_t k = std::int64_t((I128(2 * i + 1) * sn) / (I128(2) * dn));
        std::int64_t s = src.Low() + (mirror ? sn - 1 - k : k);
        if (s >= srcMin && s < srcMax) map[std::size_t(i - iFrom)] = int(s);
    }
    return map;
}

Pixel PatternAt(const Paint& brush, bool hasBrush, int x, int y) {
    if (!hasBrush) return 0;
    if (!brush.hatch) return brush.colour;
    // The pattern repeats every 8 pixels from device (0, 0), not from the rectangle's corner, so
    // neighbouring fills line up. The high bit of a hatch row is the leftmost pixel: x = 9 tests
    // bit 6.
    return (brush.hatch[y & 7] >> (7 - (x & 7))) & 1 ? brush.colour : brush.background;
}

std::vector<PointD> RectContour(const RECT& r) {
    return {{double(r.left), double(r.top)},
            {double(r.right), double(r.top)},
            {double(r.right), double(r.bottom)},
            {double(r.left), double(r.bottom)}};
}

// The transfer itself, in device units of both sides.
BOOL Transfer(DeviceContext& dst, Extent dx, Extent dy, const Source* src, Extent sx, Extent sy,
              DWORD rop) {
    const bool usesSource = RopUsesSource(rop);
    // A missing source is an error only if the operation reads one; PatBlt passes null here.
    if (usesSource && (!src || !src->surface)) return FALSE;
    // Empty spans count as success and must leave before AxisMap divides by the destination
    // length.
    if (dx.extent == 0 || dy.extent == 0) return TRUE;
    if (usesSource && (sx.extent == 0 || sy.extent == 0)) return TRUE;
    RECT area{ClampCoord(dx.Low()), ClampCoord(dy.Low()), ClampCoord(dx.Low() + dx.Length()),
              ClampCoord(dy.Low() + dy.Length())};
    const DcState& state = dst.State();
    BrushSpec brushSpec = BrushOf(state.brush.get());

    if (dst.Device() == DcKind::Info) return TRUE;
    if (dst.Device() == DcKind::Vector) {
        if (!usesSource) {
            unsigned code = (rop >> 16) & 0xFF;
            // A vector device has no pixels to combine with, so only the operations with a uniform
            // result are drawn: all black, all white, or the brush colour. Other codes return TRUE
            // without drawing.
            if (code == 0x00 || code == 0xFF || (code == 0xF0 && !brushSpec.none)) {
                COLORREF c = code == 0x00 ? 0 : code == 0xFF ? 0xFFFFFF : brushSpec.colour;
                dst.Vector()->FillPolygons(Contours{RectContour(area)}, ALTERNATE, c, dst.Clip());
            }
            return TRUE;
        }
        bool invert = rop == NOTSRCCOPY;
        if (rop != SRCCOPY && !invert) return TRUE;
        // The cut-out below is allocated at the source rectangle's full size, even where that
        // reaches beyond the source surface, so the size is bounded first.
        if (sx.Length() > kMaxBitmapSide || sy.Length() > kMaxBitmapSide) return FALSE;
        // Cut the source rectangle out, mirrored as the destination wants it; the device scales.
        Surface image(int(sx.Length()), int(sy.Length()), false);
        bool mirrorX = (dx.extent < 0) != (sx.extent < 0);
        bool mirrorY = (dy.extent < 0) != (sy.extent < 0);
        Pixel fore = ColorToPixel(state.textColor), back = ColorToPixel(state.bkColor);
        const Surface& s = *src->surface;
        for (int j = 0; j < image.Height(); ++j)
            for (int i = 0; i < image.Width(); ++i) {
                // The area passed to the device is always upright, so mirroring has to happen
                // here: with a width of 4 and mirrorX set, column 0 reads the source column at
                // Low() + 3.
                std::int64_t px = sx.Low() + (mirrorX ? image.Width() - 1 - i : i) + src->origin.x;
                std::int64_t py = sy.Low() + (mirrorY ? image.Height() - 1 - j : j) + src->origin.y;
                // Unlike on a raster destination, where such pixels stay as they are, positions
                // outside the source start out white, because the image needs a value everywhere.
                // Inversion applies to them too.
                Pixel p = kPixelWhite;
                if (px >= 0 && py >= 0 && px < s.Width() && py < s.Height()) {
                    p = s.At(int(px), int(py));
                    if (src->mono) p = p == kPixelWhite ? back : fore;
                }
                image.Row(j)[i] = invert ? ~p & kPixelMask : p;
            }
        dst.Vector()->DrawImage(area, image, dst.Clip());
        return TRUE;
    }

    Surface* surface = dst.GetSurface();
    if (!surface) return TRUE;
    // Still in device units. The maps, the bands and the dirty rectangle all share them, and the
    // origin o is added only when a surface row is fetched.
    Region visible = dst.Clip().Intersect(area);
    if (visible.IsEmpty()) return TRUE;
    const POINT o = dst.Origin();
    const bool dstMono = surface->IsMono();
    Paint brush = PaintOf(dst, brushSpec);

    std::vector<int> cols, rows;
    int colBase = 0, rowBase = 0;
    const Surface* from = nullptr;
    POINT fromOrigin{0, 0};
    std::unique_ptr<Surface> copy;
    if (usesSource) {
        const Surface& s = *src->surface;
        RECT v = visible.Bounds();
        // The maps cover just the bounds of the visible part, so a huge stretch costs no more than
        // what is shown. The limits are the surface's edges in source device units: with an origin
        // of 10 and a width of 100, valid columns run from -10 to 89.
        cols = AxisMap(dx, sx, -src->origin.x, s.Width() - src->origin.x, v.left - dx.Low(),
                       v.right - dx.Low());
        rows = AxisMap(dy, sy, -src->origin.y, s.Height() - src->origin.y, v.top - dy.Low(),
                       v.bottom - dy.Low());
        colBase = v.left;
        rowBase = v.top;
        from = &s;
        fromOrigin = src->origin;
        // Comparing surfaces rather than DCs also catches two DCs that share one. Without the
        // copy, moving an image down by one row would read rows already overwritten and repeat the
        // first row all the way down.
        if (&s == surface) {
            // Reading and writing one surface: take a copy of the source first.
            copy = std::make_unique<Surface>(s.Width(), s.Height(), s.IsMono());
            for (int y = 0; y < s.Height(); ++y) std::copy_n(s.Row(y), s.Width(), copy->Row(y));
            from = copy.get();
        }
    }
    const Pixel fore = SurfacePixel(dst, state.textColor), back = SurfacePixel(dst, state.bkColor);
    const unsigned code = (rop >> 16) & 0xFF;
    for (const Region::Band& band : visible.Bands()) {
        const Span* spans = visible.BandSpans(band);
        for (int y = band.top; y < band.bottom; ++y) {
            int srow = usesSource ? rows[std::size_t(y - rowBase)] : 0;
            if (srow == kOutside) continue;
            // Both row pointers are shifted by their origin, so they can be indexed directly with
            // device x, including negative values.
            Pixel* out = surface->Row(y + o.y) + o.x;
            const Pixel* in = usesSource ? from->Row(srow + fromOrigin.y) + fromOrigin.x : nullptr;
            for (std::uint32_t i = 0; i < band.count; ++i)
                for (int x = spans[i].x0; x < spans[i].x1; ++x) {
                    Pixel s = 0;
                    if (usesSource) {
                        int scol = cols[std::size_t(x - colBase)];
                        if (scol == kOutside) continue;
                        s = in[scol];
                        // Conversion happens before the raster operation, so the operation sees
                        // the source in the destination's format. When both sides are mono or both
                        // are colour, the pixel passes unchanged.
                        if (src->mono && !dstMono)
                            s = s == kPixelWhite ? back : fore;
                        else if (!src->mono && dstMono)
                            s = s == src->background ? kPixelWhite : kPixelBlack;
                    }
                    // A plain copy needs neither pattern nor old destination, so it skips both for
                    // speed.
                    if (code == 0xCC) {
                        out[x] = s;
                        continue;
                    }
                    Pixel p = PatternAt(brush, !brushSpec.none, x, y);
                    // The old destination pixel is an operand, so out[x] is read here before it is
                    // replaced.
                    out[x] = ApplyRop3(rop, p, s, out[x]);
                }
        }
    }
    dst.MarkDirty(visible.Bounds());
    return TRUE;
}

Source SourceOf(DeviceContext& dc) {
    Source s;
    s.surface = dc.GetSurface();
    s.origin = dc.Origin();
    s.mono = s.surface && s.surface->IsMono();
    s.background = ColorToPixel(dc.State().bkColor);
    return s;
}

// The device-unit span of a logical span start .. start + extent.
Extent MapX(const DeviceContext& dc, int start, int extent) {
    // Both ends are mapped and subtracted instead of scaling the extent alone, so spans that meet
    // in logical units also meet on the device. A mapping that flips the axis yields a negative
    // extent. The sum is formed in 64 bits because start + extent may not fit an int.
    std::int64_t a = dc.Map().ToDeviceX(start),
                 b = dc.Map().ToDeviceX(std::int64_t(start) + extent);
    return {a, b - a};
}
Extent MapY(const DeviceContext& dc, int start, int extent) {
    std::int64_t a = dc.Map().ToDeviceY(start),
                 b = dc.Map().ToDeviceY(std::int64_t(start) + extent);
    return {a, b - a};
}

} // namespace

void SetIconResolver(IconResolver resolver) {
    iconResolver = resolver;
}

bool RopUsesSource(DWORD rop) {
    // Bits 16 to 23 are the truth table of the operation, and entries two apart differ only in the
    // source bit. The source matters if any such pair differs: code 0xCC gives 0x33 after the
    // mask, while 0xF0 gives 0. Bits above 23 have no influence.
    return (((rop >> 2) ^ rop) & 0x330000) != 0;
}

} // namespace platform

using namespace platform;

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = LookupDc(hdc);
    // An operation that reads a source is refused, since there is none to give Transfer.
    if (!dc || RopUsesSource(rop)) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->PatBlt(x, y, width, height, rop);
    return Transfer(*dc, MapX(*dc, x, width), MapY(*dc, y, height), nullptr, {0, 0}, {0, 0}, rop);
}

BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                       int sourceWidth, int sourceHeight, DWORD rop) {
    DeviceContext* dst = LookupDc(dest);
    DeviceContext* src = source ? LookupDc(source) : nullptr;
    // A source handle that is given but cannot be looked up fails the call, even if the operation
    // would ignore it.
    if (!dst || (source && !src)) return FALSE;
    if (RopUsesSource(rop) && (!src || !src->IsRaster())) return FALSE;
    if (dst->Recorder())
        return dst->Recorder()->StretchBlt(x, y, width, height, src, sx, sy, sourceWidth,
                                           sourceHeight, rop);
    Source from;
    Extent fx{0, 0}, fy{0, 0};
    if (src) {
        from = SourceOf(*src);
        // The source rectangle goes through the source DC's own mapping, so equal logical sizes
        // can still stretch when the two DCs map differently.
        fx = MapX(*src, sx, sourceWidth);
        fy = MapY(*src, sy, sourceHeight);
    }
    return Transfer(*dst, MapX(*dst, x, width), MapY(*dst, y, height), src ? &from : nullptr, fx,
                    fy, rop);
}

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                   DWORD rop) {
    // The source handle is not looked up on this path, so a stale one does no harm to a pattern
    // operation.
    if (!RopUsesSource(rop)) return PatBlt(dest, x, y, width, height, rop);
    return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

int WINAPI StretchDIBits(HDC hdc, int x, int y, int width, int height, int sx, int sy,
                         int sourceWidth, int sourceHeight, const void* bits,
                         const BITMAPINFO* info, UINT usage, DWORD rop) {
    DeviceContext* dc = LookupDc(hdc);
    DibLayout layout;
    if (!dc || !bits || !ReadDibLayout(info, usage, layout)) return 0;
    // The result counts the requested source lines, not the rows drawn, so a fully clipped call
    // still reports them.
    int lines = sourceHeight < 0 ? -sourceHeight : sourceHeight;
    if (dc->Recorder())
        return dc->Recorder()->StretchDIBits(x, y, width, height, sx, sy, sourceWidth, sourceHeight,
                                             bits, info, rop)
                   ? lines
                   : 0;
    Surface image(layout.width, layout.height, false);
    DecodeDib(layout, bits, image);
    Source from;
    from.surface = &image;
    // A bottom-up DIB counts its source rectangle from the bottom row.
    std::int64_t top = layout.topDown ? sy : std::int64_t(layout.height) - sy - sourceHeight;
    // The source spans are image pixels and bypass the DC's mapping. For a bottom-up DIB of height
    // 100, sy = 0 and sourceHeight = 20 select rows 80 to 99.
    BOOL ok = Transfer(*dc, MapX(*dc, x, width), MapY(*dc, y, height), &from, {sx, sourceWidth},
                       {top, sourceHeight}, rop);
    return ok ? lines : 0;
}

int WINAPI SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx, int sy,
                             UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                             UINT usage) {
    DeviceContext* dc = LookupDc(hdc);
    DibLayout layout;
    if (!dc || !bits || !ReadDibLayout(info, usage, layout)) return 0;
    // Bounding both sizes first makes the later conversions to int lossless.
    if (width > UINT(kMaxBitmapSide) || height > UINT(kMaxBitmapSide)) return 0;
    const int h = layout.height;
    if (startScan >= UINT(h) || lines == 0) return 0;
    // Scans beyond the end of the image are dropped. The subtraction cannot wrap, because
    // startScan is below h here.
    int scans = int(std::min<UINT>(lines, UINT(h) - startScan));
    if (dc->Recorder()) {
        // The recorder call takes a whole DIB, so a partial band is refused.
        if (startScan != 0 || scans != h) return 0;
        return dc->Recorder()->StretchDIBits(x, y, int(width), int(height), sx, sy, int(width),
                                             int(height), bits, info, SRCCOPY)
                   ? scans
                   : 0;
    }
    // The bits hold scans startScan .. startScan + scans - 1 only.
    DibLayout part = layout;
    // Decoding with the reduced height reads just the scans the caller supplied; the full height
    // would run past the buffer.
    part.height = scans;
    Surface image(layout.width, scans, false);
    DecodeDib(part, bits, image);
    // Rows of the whole image (top first) that these scans are.
    int firstRow = layout.topDown ? int(startScan) : h - int(startScan) - scans;
    std::int64_t top = layout.topDown ? sy : std::int64_t(h) - sy - std::int64_t(height);
    std::int64_t bottom = top + height;
    // Keeps the rows that are both requested and supplied. For a bottom-up image of height 100
    // drawn whole, scans 0 to 9 are rows 90 to 99, so from = 90 and to = 100.
    std::int64_t from = std::max<std::int64_t>(top, firstRow);
    std::int64_t to = std::min<std::int64_t>(bottom, firstRow + scans);
    if (from >= to) return scans;
    Source src;
    src.surface = &image;
    // Only the corner is mapped; width and height count device pixels and are not scaled.
    POINT p = dc->ToDevice(x, y);
    // The band keeps its place within the full picture: in the example above it lands 90 rows
    // below p.y and reads rows 0 to 9 of the decoded image.
    Transfer(*dc, {p.x, std::int64_t(width)}, {p.y + (from - top), to - from}, &src,
             {sx, std::int64_t(width)}, {from - firstRow, to - from}, SRCCOPY);
    return scans;
}

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon) {
    DeviceContext* dc = LookupDc(hdc);
    IconImages images;
    // The mask is mandatory and sets the icon's size; the XOR image may be missing.
    if (!dc || !icon || !iconResolver || !iconResolver(icon, images) || !images.mask) return FALSE;
    if (!dc->IsRaster() && dc->Device() != DcKind::Vector) return TRUE;
    const Surface& mask = *images.mask;
    const int w = mask.Width(), h = mask.Height();
    // The XOR image may also be smaller than the mask, and positions it does not cover count as
    // black.
    auto xorAt = [&](int ix, int iy) {
        return images.image && ix < images.image->Width() && iy < images.image->Height()
                   ? images.image->At(ix, iy)
                   : kPixelBlack;
    };
    POINT p = dc->ToDevice(x, y);
    if (dc->Device() == DcKind::Vector) {
        // On paper the screen is white: white AND mask, then XOR image.
        Surface composed(w, h, false);
        for (int iy = 0; iy < h; ++iy)
            for (int ix = 0; ix < w; ++ix)
                composed.Row(iy)[ix] = (mask.At(ix, iy) & kPixelWhite) ^ xorAt(ix, iy);
        dc->Vector()->DrawImage({p.x, p.y, p.x + w, p.y + h}, composed, dc->Clip());
        return TRUE;
    }
    Surface* surface = dc->GetSurface();
    if (!surface) return TRUE;
    Region visible = dc->Clip().Intersect(RECT{p.x, p.y, p.x + w, p.y + h});
    const POINT o = dc->Origin();
    const bool mono = surface->IsMono();
    for (const Region::Band& band : visible.Bands()) {
        const Span* spans = visible.BandSpans(band);
        for (int py = band.top; py < band.bottom; ++py) {
            Pixel* row = surface->Row(py + o.y) + o.x;
            for (std::uint32_t i = 0; i < band.count; ++i)
                for (int px = spans[i].x0; px < spans[i].x1; ++px) {
                    Pixel v = (row[px] & mask.At(px - p.x, py - p.y)) ^ xorAt(px - p.x, py - p.y);
                    // The AND and XOR steps can leave a colour value, which a mono surface must
                    // not hold, so it is reduced to black or white.
                    row[px] = mono ? MonoPixel(v) : v;
                }
        }
    }
    if (!visible.IsEmpty()) dc->MarkDirty(visible.Bounds());
    return TRUE;
}
