// The Win32 font and text calls on device contexts: fonts are realized for the DC's mapping,
// measured in logical units, and drawn as aliased pixels on raster devices, as filled outlines on
// vector devices, or recorded by metafile DCs.
#include "platform/gdi/device_context.h"
#include "platform/gdi/font_enum.h"
#include "platform/gdi/font_object.h"
#include "platform/gdi/glyph_outline.h"
#include "platform/gdi/text_format.h"
#include "platform/gdi/text_output.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

// The selected font of a DC, realized for its mapping.
struct DcFont {
    DeviceContext* dc = nullptr;
    std::shared_ptr<FontInstance> font;
    // A logical length times sx is a device length. At scale 1 values pass through unchanged; at
    // sx = 2 a device width of 25 gives lround(12.5) = 13 logical units.
    double sx = 1, sy = 1; // device units per logical unit (magnitudes)

    long LogicalX(long v) const { return sx == 1 ? v : std::lround(v / sx); }
    long LogicalY(long v) const { return sy == 1 ? v : std::lround(v / sy); }
};

// First step of the calls that need a font: resolves the DC, its font and the scale, in that order
// because the font is realized for the scale. On false, out may be partly filled and is not to be
// used.
bool Current(HDC hdc, DcFont& out) {
    out.dc = LookupDc(hdc);
    if (!out.dc) return false;
    std::shared_ptr<LogicalFont> font =
        std::static_pointer_cast<LogicalFont>(std::shared_ptr<FontObject>(out.dc->State().font));
    if (!font) font = std::static_pointer_cast<LogicalFont>(StockObject(SYSTEM_FONT));
    if (!font) return false;
    // Recording DCs measure as the screen does, one device unit per logical unit.
    if (out.dc->Device() != DcKind::Recording) {
        // A mapping whose y axis points up has a negative scale; font sizes need the magnitude.
        out.sx = std::fabs(out.dc->Map().ScaleX());
        out.sy = std::fabs(out.dc->Map().ScaleY());
    }
    out.font = font->Realized(out.sx, out.sy);
    return out.font != nullptr;
}

const unsigned char* Bytes(LPCSTR s) {
    return reinterpret_cast<const unsigned char*>(s);
}

// Works on a copy, so narrowing the DC's clip for one call leaves the clip itself as it was.
Region LimitRegion(Region region, const RECT* limit) {
    return limit ? region.Intersect(*limit) : region;
}

// Glyph pixels through the DC's clip, on bitmaps and windows.
class RasterPainter : public TextPainter {
public:
    explicit RasterPainter(DeviceContext& dc) : dc_(dc) {}
    PixelBox ClipBounds() override {
        RECT b = dc_.Clip().Bounds();
        return PixelBox{b.left, b.top, b.right, b.bottom};
    }
    // Sets the mask's pixels straight in the surface, row by row through the clip's spans.
    void PaintMask(const MonoMask& m, int x, int y, COLORREF colour, const RECT* limit) override {
        Surface* surface = dc_.GetSurface();
        if (!surface) return;
        const Region& clip = dc_.Clip();
        POINT origin = dc_.Origin();
        Pixel pixel = ColorToPixel(colour);
        if (surface->IsMono()) pixel = MonoPixel(pixel);
        // The mask's device box, cut to the limit and to the surface.
        long left = x + m.left, top = y + m.top;
        long right = left + m.width, bottom = top + m.height;
        if (limit) {
            left = std::max<long>(left, limit->left), top = std::max<long>(top, limit->top);
            right = std::min<long>(right, limit->right),
            bottom = std::min<long>(bottom, limit->bottom);
        }
        // Device x plus origin.x is the surface column. With origin.x = 10 and a width of 100, the
        // columns are device x -10 to 89, so left is at least -10 and right at most 90. Row and
        // row[dx] below check nothing, so this cut keeps the writes inside the buffer.
        left = std::max<long>(left, -origin.x), top = std::max<long>(top, -origin.y);
        right = std::min<long>(right, surface->Width() - origin.x);
        bottom = std::min<long>(bottom, surface->Height() - origin.y);
        // Starts inside out, with the right edge as left and so on, so that the first pixel set
        // fixes all four sides and the box covers the painted pixels instead of the whole mask.
        RECT touched{LONG(right), LONG(bottom), LONG(left), LONG(top)};
        for (long dy = top; dy < bottom; ++dy) {
            const Region::Band* band = clip.BandAt(int(dy));
            if (!band) continue;
            const Span* spans = clip.BandSpans(*band);
            // Shifted by origin.x, so that row is indexed by device x.
            Pixel* row = surface->Row(int(dy + origin.y)) + origin.x;
            // Counted from the uncut top: a mask starting at device row 5 and cut to row 8 is read
            // from its row 3.
            int maskRow = int(dy - (y + m.top));
            for (std::uint32_t k = 0; k < band->count; ++k) {
                long x0 = std::max<long>(left, spans[k].x0),
                     x1 = std::min<long>(right, spans[k].x1);
                for (long dx = x0; dx < x1; ++dx) {
                    if (!m.Bit(int(dx - (x + m.left)), maskRow)) continue;
                    row[dx] = pixel;
                    touched.left = std::min<LONG>(touched.left, LONG(dx));
                    touched.right = std::max<LONG>(touched.right, LONG(dx + 1));
                    touched.top = std::min<LONG>(touched.top, LONG(dy));
                    touched.bottom = std::max<LONG>(touched.bottom, LONG(dy + 1));
                }
            }
        }
        if (touched.left < touched.right) dc_.MarkDirty(touched);
    }
    void PaintRect(const RECT& r, COLORREF colour, const RECT* limit) override {
        dc_.PaintRegion(LimitRegion(Region::FromRect(r), limit), colour);
    }

private:
    DeviceContext& dc_;
};

// Glyph outlines as filled polygons, for the printer.
class VectorPainter : public TextPainter {
public:
    explicit VectorPainter(DeviceContext& dc) : dc_(dc) {}
    PixelBox ClipBounds() override {
        RECT b = dc_.Clip().Bounds();
        return PixelBox{b.left, b.top, b.right, b.bottom};
    }
    // Glyphs are asked for as outlines, because PaintMask does nothing here.
    bool WantsOutlines() override { return true; }
    void PaintOutline(const FT_Outline& outline, int x, int y, COLORREF colour,
                      const RECT* limit) override {
        Contours contours;
        // Rings of one glyph go into a single FillPolygons call: under WINDING an inner ring
        // running the opposite way, as in an o, cancels the outer one and leaves a hole.
        for (const auto& ring : FlattenOutline(outline, x, y, 0.05)) {
            contours.emplace_back();
            for (OutlinePoint p : ring) contours.back().push_back(PointD{p.x, p.y});
        }
        if (!contours.empty())
            dc_.Vector()->FillPolygons(contours, WINDING, colour, LimitRegion(dc_.Clip(), limit));
    }
    void PaintMask(const MonoMask&, int, int, COLORREF, const RECT*) override {}
    void PaintRect(const RECT& r, COLORREF colour, const RECT* limit) override {
        Contours contours{
            {PointD{double(r.left), double(r.top)}, PointD{double(r.right), double(r.top)},
             PointD{double(r.right), double(r.bottom)}, PointD{double(r.left), double(r.bottom)}}};
        dc_.Vector()->FillPolygons(contours, WINDING, colour, LimitRegion(dc_.Clip(), limit));
    }

private:
    DeviceContext& dc_;
};

// One text call's request, still in logical units; DrawRun does the mapping. rect and dx point at
// the caller's data.
struct RunRequest {
    int x = 0, y = 0; // logical
    UINT align = 0;
    UINT options = 0;           // ETO_
    const RECT* rect = nullptr; // logical
    const INT* dx = nullptr;    // logical advances
};

// Draws one run on a raster or vector device.
BOOL DrawRun(DcFont& f, const RunRequest& r, const unsigned char* s, int n) {
    DeviceContext& dc = *f.dc;
    const DcState& state = dc.State();
    // With TA_UPDATECP the run starts at the current position and r.x and r.y are ignored; the end
    // of the run is stored back at the bottom.
    bool updateCp = (r.align & TA_UPDATECP) != 0;
    POINT ref =
        updateCp ? dc.ToDevice(state.currentPos.x, state.currentPos.y) : dc.ToDevice(r.x, r.y);
    TextRun run;
    run.x = ref.x;
    run.y = ref.y;
    run.align = r.align;
    run.textColour = state.textColor;
    run.backColour = state.bkColor;
    run.opaqueCell = state.bkMode == OPAQUE;
    // Declared outside the block because run keeps its address until the text is drawn, as it does
    // with deviceDx below.
    RECT deviceRect{};
    if (r.rect && (r.options & (ETO_OPAQUE | ETO_CLIPPED))) {
        deviceRect = dc.ToDeviceRect(r.rect->left, r.rect->top, r.rect->right, r.rect->bottom);
        if (r.options & ETO_OPAQUE) run.opaqueRect = &deviceRect;
        if (r.options & ETO_CLIPPED) run.clipRect = &deviceRect;
    }
    std::vector<int> deviceDx;
    if (r.dx && n > 0) {
        // Cumulative positions are mapped, so rounding never drifts along the run.
        deviceDx.resize(size_t(n));
        // At sx = 1.5, advances 1, 1, 1 reach 1.5, 3 and 4.5, rounded to 2, 3 and 5, hence steps
        // 2, 1 and 2. Rounding each advance alone would give 2, 2, 2 and end at 6.
        long logical = 0, previous = 0;
        for (int i = 0; i < n; ++i) {
            logical += r.dx[i];
            long device = f.sx == 1 ? logical : std::lround(logical * f.sx);
            deviceDx[size_t(i)] = int(device - previous);
            previous = device;
        }
        run.dx = deviceDx.data();
    }
    POINT cp{};
    // The device kind picks the painter; DrawTextRun is called the same way for both, and its
    // result serves as the new current position.
    if (dc.IsRaster()) {
        RasterPainter painter(dc);
        cp = DrawTextRun(*f.font, painter, run, s, n);
    } else if (dc.Device() == DcKind::Vector && dc.Vector()) {
        VectorPainter painter(dc);
        cp = DrawTextRun(*f.font, painter, run, s, n);
    } else {
        // The screen's information DC: drawing is discarded.
        cp = POINT{ref.x + LONG(TextRunWidth(*f.font, s, n, run.dx)), ref.y};
    }
    if (updateCp) dc.State().currentPos = dc.Map().ToLogical(cp);
    return TRUE;
}

long ExtentX(const DcFont& f, const unsigned char* s, int n) {
    return f.LogicalX(TextRunWidth(*f.font, s, n));
}

// DrawTextA's view of a DC.
class DcFormatDevice : public TextFormatDevice {
public:
    // FormatText lays out in logical units, so the metrics are converted once here. f and clip are
    // kept by reference and have to outlive the object.
    DcFormatDevice(DcFont& f, const RECT* clip) : f_(f), clip_(clip) {
        const TEXTMETRICA& tm = f.font->Metrics();
        lineHeight = f.LogicalY(tm.tmHeight);
        ascent = f.LogicalY(tm.tmAscent);
        externalLeading = f.LogicalY(tm.tmExternalLeading);
        aveCharWidth = f.LogicalX(tm.tmAveCharWidth);
    }
    long Width(const unsigned char* s, int n) override { return ExtentX(f_, s, n); }
    void Draw(int x, int y, const unsigned char* s, int n) override {
        DeviceContext& dc = *f_.dc;
        if (DcRecorder* recorder = dc.Recorder()) {
            recorder->ExtTextOut(x, y, clip_ ? ETO_CLIPPED : 0, clip_,
                                 reinterpret_cast<const char*>(s), UINT(n), nullptr);
            return;
        }
        RunRequest r;
        r.x = x;
        r.y = y;
        // The layout has already worked out the top left corner, so the DC's own alignment is left
        // aside; without TA_UPDATECP the current position stays put too.
        r.align = TA_TOP | TA_LEFT;
        r.options = clip_ ? ETO_CLIPPED : 0;
        r.rect = clip_;
        DrawRun(f_, r, s, n);
    }
    void Underline(int x0, int x1, int y) override {
        DeviceContext& dc = *f_.dc;
        RECT r = dc.ToDeviceRect(x0, y, x1, y + 1);
        // One logical unit can map to no row or to several; the line is made one device row thick
        // either way.
        r.bottom = r.top + 1;
        RECT clipDevice{};
        if (clip_)
            clipDevice = dc.ToDeviceRect(clip_->left, clip_->top, clip_->right, clip_->bottom);
        const RECT* limit = clip_ ? &clipDevice : nullptr;
        if (dc.IsRaster()) {
            RasterPainter(dc).PaintRect(r, dc.State().textColor, limit);
        } else if (dc.Device() == DcKind::Vector && dc.Vector()) {
            VectorPainter(dc).PaintRect(r, dc.State().textColor, limit);
        }
    }

private:
    DcFont& f_;
    const RECT* clip_;
};

int RoundScaled(double v) {
    return int(std::lround(v));
}

// Adds the style unless it is a plain one: family Sans with style Bold gives Sans Bold, with style
// Book just Sans.
std::string FullName(const FontInstance& font) {
    const FontFace& face = font.Face();
    if (face.style.empty() || face.style == "Regular" || face.style == "Book" ||
        face.style == "Roman")
        return font.FaceName();
    return font.FaceName() + " " + face.style;
}

} // namespace

} // namespace platform

using namespace platform;

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lf) {
    if (!lf) return nullptr;
    return static_cast<HFONT>(RegisterObject(std::make_shared<LogicalFont>(*lf)));
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                         DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                         DWORD pitchAndFamily, LPCSTR faceName) {
    // Zeroed first, so a null faceName leaves an empty name and a name cut to LF_FACESIZE - 1
    // characters still ends in a zero byte, which strncpy alone wouldn't add.
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strikeOut);
    lf.lfCharSet = BYTE(charSet);
    lf.lfOutPrecision = BYTE(outPrecision);
    lf.lfClipPrecision = BYTE(clipPrecision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitchAndFamily);
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

int WINAPI EnumFontFamiliesA(HDC hdc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam) {
    if (!LookupDc(hdc)) return 0;
    return EnumerateFontFamilies(family, proc, lParam);
}

BOOL WINAPI GetTextMetricsA(HDC hdc, TEXTMETRICA* tm) {
    DcFont f;
    if (!tm || !Current(hdc, f)) return FALSE;
    *tm = f.font->Metrics();
    // Heights are divided by sy and widths by sx, each rounded by itself, so ascent and descent
    // may no longer add up to tmHeight: at sy = 2, 5 + 5 = 10 becomes 3, 3 and 5.
    if (f.sx != 1 || f.sy != 1) {
        for (LONG* v : {&tm->tmHeight, &tm->tmAscent, &tm->tmDescent, &tm->tmInternalLeading,
                        &tm->tmExternalLeading})
            *v = LONG(f.LogicalY(*v));
        tm->tmAveCharWidth = LONG(f.LogicalX(tm->tmAveCharWidth));
        tm->tmMaxCharWidth = LONG(f.LogicalX(tm->tmMaxCharWidth));
    }
    // The font was made for this device's resolution.
    if (f.dc->DpiX() > 0 && f.dc->DpiY() > 0) {
        tm->tmDigitizedAspectX = f.dc->DpiX();
        tm->tmDigitizedAspectY = f.dc->DpiY();
    }
    return TRUE;
}

UINT WINAPI GetOutlineTextMetricsA(HDC hdc, UINT cbData, OUTLINETEXTMETRICA* otm) {
    DcFont f;
    if (!Current(hdc, f)) return 0;
    const FontInstance& font = *f.font;
    const FontFace& face = font.Face();
    std::string family = font.FaceName(), style = face.style, full = FullName(font);
    // In the order of the fields filled below; the full name appears twice, for otmpFaceName and
    // for otmpFullName.
    std::vector<std::string> names{family, full, style, full};
    size_t total = sizeof(OUTLINETEXTMETRICA);
    for (const auto& name : names) total += name.size() + 1;
    // A null otm asks for the size to allocate: the structure plus the four names with their
    // terminators.
    if (!otm) return UINT(total);
    // The buffer has to reach at least to otmFiller, which takes in otmSize and the text metrics.
    if (cbData < offsetof(OUTLINETEXTMETRICA, otmFiller)) return 0;

    std::vector<unsigned char> buffer(total, 0);
    OUTLINETEXTMETRICA o{};
    o.otmSize = UINT(total);
    GetTextMetricsA(hdc, &o.otmTextMetrics);
    std::memcpy(&o.otmPanoseNumber, face.panose, sizeof face.panose);
    // ScaleY takes the face's design units to device units; dividing by f.sy gives logical ones.
    double sy = font.ScaleY() / f.sy, sx = font.ScaleX() / f.sx;
    auto y = [&](double v) { return RoundScaled(v * sy); };
    auto x = [&](double v) { return RoundScaled(v * sx); };
    o.otmfsSelection = face.fsSelection;
    o.otmfsType = face.fsType;
    o.otmsCharSlopeRise = 1;
    o.otmsCharSlopeRun = 0;
    o.otmItalicAngle = RoundScaled(face.italicAngle * 10);
    o.otmEMSquare = UINT(face.unitsPerEm);
    o.otmAscent = y(face.typoAscender);
    o.otmDescent = y(face.typoDescender);
    // Held at zero before the cast, as a negative gap would turn into a huge UINT.
    o.otmLineGap = UINT(std::max(0, y(face.typoLineGap)));
    o.otmsCapEmHeight = UINT(std::max(0, y(face.capHeight)));
    o.otmsXHeight = UINT(std::max(0, y(face.xHeight)));
    o.otmrcFontBox = RECT{x(face.bboxXMin), y(face.bboxYMax), x(face.bboxXMax), y(face.bboxYMin)};
    o.otmMacAscent = y(face.hheaAscender);
    o.otmMacDescent = y(face.hheaDescender);
    o.otmMacLineGap = UINT(std::max(0, y(face.hheaLineGap)));
    o.otmusMinimumPPEM = UINT(face.lowestPpem);
    // Sub- and superscripts at two thirds of the em, as fonts without their own values get.
    int em = y(face.unitsPerEm), emX = x(face.unitsPerEm);
    // An em of 100 gives a size of 66 and offsets of 14 and 48. Width uses emX, as the two axes
    // can have different scales.
    o.otmptSubscriptSize = POINT{LONG(emX * 2 / 3), LONG(em * 2 / 3)};
    o.otmptSubscriptOffset = POINT{0, LONG(em * 14 / 100)};
    o.otmptSuperscriptSize = POINT{LONG(emX * 2 / 3), LONG(em * 2 / 3)};
    o.otmptSuperscriptOffset = POINT{0, LONG(em * 48 / 100)};
    o.otmsStrikeoutSize = UINT(std::max(1, y(face.strikeoutSize)));
    o.otmsStrikeoutPosition = y(face.strikeoutPosition);
    o.otmsUnderscoreSize = std::max(1, y(face.underlineThickness));
    o.otmsUnderscorePosition = y(face.underlinePosition);
    // The names follow the structure; their fields hold offsets from its start.
    size_t at = sizeof(OUTLINETEXTMETRICA);
    // Callers add the address of the structure to get at a name. The order must match names.
    PSTR* fields[] = {&o.otmpFamilyName, &o.otmpFaceName, &o.otmpStyleName, &o.otmpFullName};
    for (size_t i = 0; i < names.size(); ++i) {
        *fields[i] = reinterpret_cast<PSTR>(at);
        std::memcpy(&buffer[at], names[i].c_str(), names[i].size() + 1);
        at += names[i].size() + 1;
    }
    std::memcpy(buffer.data(), &o, sizeof o);
    // A short buffer gets the leading part; otmSize still tells the full size, so a caller can
    // notice.
    size_t n = std::min<size_t>(cbData, total);
    std::memcpy(otm, buffer.data(), n);
    return UINT(n);
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR s, int n, SIZE* size) {
    DcFont f;
    if (!size || n < 0 || (n > 0 && !s) || !Current(hdc, f)) return FALSE;
    size->cx = LONG(ExtentX(f, Bytes(s), n));
    size->cy = LONG(f.LogicalY(f.font->Metrics().tmHeight));
    return TRUE;
}

BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR s, int n, SIZE* size) {
    return GetTextExtentPoint32A(hdc, s, n, size);
}

DWORD WINAPI GetTabbedTextExtentA(HDC hdc, LPCSTR s, int n, int nTabs, const INT* tabStops) {
    DcFont f;
    if (n < 0 || (n > 0 && !s) || !Current(hdc, f)) return 0;
    DcFormatDevice device(f, nullptr);
    long cx;
    if (nTabs <= 1 || !tabStops) {
        // One positive stop sets a repeating interval; no stops means 8 average character widths.
        // The lower bound of 1 keeps the interval positive.
        long step =
            (nTabs == 1 && tabStops && tabStops[0] > 0) ? tabStops[0] : 8 * device.aveCharWidth;
        cx = TabbedWidth(device, Bytes(s), n, std::max(1L, step));
    } else {
        // Tabs go to the listed stops; past the last one, to multiples of the last gap.
        long gap = std::max(1, tabStops[nTabs - 1] - (nTabs > 1 ? tabStops[nTabs - 2] : 0));
        cx = 0;
        int start = 0;
        // Runs to n inclusive so that the text after the last tab is measured; s[n] itself isn't
        // read.
        for (int i = 0; i <= n; ++i) {
            if (i < n && s[i] != '\t') continue;
            cx += device.Width(Bytes(s) + start, i - start);
            if (i < n) {
                // With stops 40 and 100, gap is 60: a tab at 30 goes to 40, at 40 to 100, and at
                // 130 to (130 / 60 + 1) * 60 = 180.
                long next = -1;
                for (int k = 0; k < nTabs && next < 0; ++k)
                    if (tabStops[k] > cx) next = tabStops[k];
                if (next < 0) next = (cx / gap + 1) * gap;
                cx = next;
            }
            start = i + 1;
        }
    }
    return DWORD(MAKELONG(cx, device.lineHeight));
}

BOOL WINAPI GetCharWidthA(HDC hdc, UINT first, UINT last, LPINT widths) {
    DcFont f;
    // Codes are single bytes, so 255 is the top. widths needs last - first + 1 entries.
    if (!widths || first > last || last > 255 || !Current(hdc, f)) return FALSE;
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = int(f.LogicalX(f.font->Advance(static_cast<unsigned char>(c))));
    return TRUE;
}

BOOL WINAPI GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths) {
    return GetCharWidthA(hdc, first, last, widths);
}

BOOL WINAPI GetCharABCWidthsA(HDC hdc, UINT first, UINT last, LPABC widths) {
    DcFont f;
    if (!widths || first > last || last > 255 || !Current(hdc, f)) return FALSE;
    for (UINT c = first; c <= last; ++c) {
        GLYPHMETRICS gm{};
        if (!GetGlyphMetrics(*f.font, c, false, GlyphTransform{}, gm)) return FALSE;
        int advance = f.font->Advance(static_cast<unsigned char>(c));
        ABC& abc = widths[c - first];
        abc.abcA = int(f.LogicalX(gm.gmptGlyphOrigin.x));
        abc.abcB = UINT(f.LogicalX(long(gm.gmBlackBoxX)));
        // C takes the rest, so that A + B + C equals the rounded advance. At sx = 2, advance 15, A
        // 3 and B 9 become 8, 2 and 5, so C is 1; rounding its own 3 would give 2 and a sum of 9.
        abc.abcC = int(f.LogicalX(advance)) - abc.abcA - int(abc.abcB);
    }
    return TRUE;
}

int WINAPI GetTextFaceA(HDC hdc, int count, LPSTR name) {
    DcFont f;
    if (!Current(hdc, f)) return 0;
    const std::string& face = f.font->FaceName();
    if (!name) return int(face.size() + 1);
    if (count <= 0) return 0;
    // One place is kept for the terminator: count 5 and a seven-letter name copy four letters and
    // return 5.
    size_t n = std::min(face.size(), size_t(count - 1));
    std::memcpy(name, face.data(), n);
    name[n] = '\0';
    return int(n + 1);
}

DWORD WINAPI GetGlyphOutlineA(HDC hdc, UINT code, UINT format, LPGLYPHMETRICS gm, DWORD cb,
                              LPVOID buffer, const MAT2* mat) {
    DcFont f;
    if (!gm || !mat || !Current(hdc, f)) return GDI_ERROR;
    bool byIndex = (format & GGO_GLYPH_INDEX) != 0;
    // The flag bits are taken off so that kind can be compared with a plain format; GGO_UNHINTED
    // has no further effect.
    UINT kind = format & ~UINT(GGO_GLYPH_INDEX | GGO_UNHINTED);
    if (!byIndex && code > 255) return GDI_ERROR;
    GlyphTransform transform = FromMat2(*mat);
    // gm is filled before the format is looked at, so GGO_METRICS needs nothing more than a
    // nonzero result.
    if (!GetGlyphMetrics(*f.font, code, byIndex, transform, *gm)) return GDI_ERROR;
    if (kind == GGO_METRICS) return 1;
    if (kind != GGO_NATIVE) return GDI_ERROR;
    std::vector<unsigned char> data;
    if (!GetGlyphNativeOutline(*f.font, code, byIndex, transform, data)) return GDI_ERROR;
    // Size query: no buffer is needed to learn the outline's length. A buffer too small below gets
    // nothing instead of a part.
    if (!buffer || cb == 0) return DWORD(data.size());
    if (cb < data.size()) return GDI_ERROR;
    std::memcpy(buffer, data.data(), data.size());
    return DWORD(data.size());
}

UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return GDI_ERROR;
    UINT old = dc->State().textAlign;
    dc->State().textAlign = align;
    if (DcRecorder* recorder = dc->Recorder()) recorder->SetTextAlign(align);
    return old;
}

UINT WINAPI GetTextAlign(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    return dc ? dc->State().textAlign : GDI_ERROR;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR s, int n) {
    DcFont f;
    if (n < 0 || (n > 0 && !s) || !Current(hdc, f)) return FALSE;
    if (DcRecorder* recorder = f.dc->Recorder()) return recorder->TextOut(x, y, s, n);
    RunRequest r;
    r.x = x;
    r.y = y;
    r.align = f.dc->State().textAlign;
    return DrawRun(f, r, Bytes(s), n);
}

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR s, UINT n,
                        const INT* dx) {
    DcFont f;
    // DrawRun counts in int, so an n above INT_MAX turns negative in the cast and is refused.
    if (int(n) < 0 || (n > 0 && !s) || !Current(hdc, f)) return FALSE;
    if (DcRecorder* recorder = f.dc->Recorder())
        return recorder->ExtTextOut(x, y, options, rect, s, n, dx);
    RunRequest r;
    r.x = x;
    r.y = y;
    r.align = f.dc->State().textAlign;
    r.options = options;
    r.rect = rect;
    r.dx = dx;
    return DrawRun(f, r, Bytes(s), int(n));
}

int WINAPI DrawTextA(HDC hdc, LPCSTR s, int n, LPRECT rect, UINT format) {
    DcFont f;
    if (!rect || !s || !Current(hdc, f)) return 0;
    if (n < 0) n = int(std::strlen(s));
    bool clip = !(format & (DT_NOCLIP | DT_CALCRECT));
    // Copied before layout, so the clip stays the caller's rectangle even if *rect is changed by
    // FormatText.
    RECT clipRect = *rect;
    DcRecorder* recorder = f.dc->Recorder();
    UINT align = f.dc->State().textAlign;
    // Recorded calls carry no alignment of their own, yet Draw passes top left corners, so the
    // recording is switched to TA_TOP | TA_LEFT and back afterwards. That value is 0, so align 0
    // needs no switch, and neither does DT_CALCRECT, which just measures. The DC's own state isn't
    // touched.
    if (recorder && !(format & DT_CALCRECT) && align != 0) recorder->SetTextAlign(TA_TOP | TA_LEFT);
    DcFormatDevice device(f, clip ? &clipRect : nullptr);
    int height = FormatText(device, Bytes(s), n, *rect, format);
    if (recorder && !(format & DT_CALCRECT) && align != 0) recorder->SetTextAlign(align);
    return height;
}
