#include "platform/gdi/metafile_emf_reader.h"

#include "platform/gdi/metafile_bytes.h"
#include "platform/include/win32_metafile.h"

#include <algorithm>

namespace platform {
namespace {

enum class Parse { Record, Skip, End, Broken };

// ExtTextOut options of other programs' text records: glyph numbers instead of characters, and
// advances given in x and y.
constexpr std::uint32_t kGlyphIndex = 0x0010;
constexpr std::uint32_t kAdvancesXY = 0x2000;

class RecordReader {
public:
    RecordReader(const std::uint8_t* record, std::size_t bytes, int handles)
        : r_(record, bytes), handles_(handles) {}

    std::size_t Size() const { return r_.Size(); }
    bool Has(std::size_t at, std::size_t count) const { return r_.Has(at, count); }
    std::int32_t I(std::size_t at) const { return r_.I32At(at); }
    std::uint32_t U(std::size_t at) const { return r_.U32At(at); }
    const std::uint8_t* Data() const { return r_.Data(); }
    RECT Rect(std::size_t at) const { return {I(at), I(at + 4), I(at + 8), I(at + 12)}; }

    // An object index of a create or delete record: 1 ... handles - 1, as slot index - 1.
    bool Slot(std::uint32_t index, std::int32_t& slot) const {
        if (index == 0 || index >= std::uint32_t(handles_)) return false;
        slot = std::int32_t(index - 1);
        return true;
    }

    Parse Points(std::size_t countAt, std::size_t pointsAt, bool small, std::vector<POINT>& out,
                 std::uint32_t count) const {
        std::size_t each = small ? 4 : 8;
        if (count > (Size() - std::min(Size(), pointsAt)) / each) return Parse::Broken;
        (void)countAt;
        out.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::size_t at = pointsAt + i * each;
            out[i] = small ? POINT{r_.I16At(at), r_.I16At(at + 2)} : POINT{I(at), I(at + 4)};
        }
        return Parse::Record;
    }

private:
    ByteReader r_;
    int handles_;
};

Parse ReadText(const RecordReader& r, bool wide, MetaRecord& out) {
    if (!r.Has(0, 76)) return Parse::Broken;
    out.op = MetaOp::Text;
    out.a[0] = r.I(36);
    out.a[1] = r.I(40);
    std::uint32_t n = r.U(44), offString = r.U(48), options = r.U(52);
    if (options & kGlyphIndex) return Parse::Skip;
    std::size_t charBytes = wide ? 2 : 1;
    if (n > r.Size() / charBytes || !r.Has(offString, n * charBytes)) return Parse::Broken;
    if (wide) {
        std::u16string text(n, u'\0');
        for (std::uint32_t i = 0; i < n; ++i)
            text[i] = char16_t(ByteReader(r.Data(), r.Size()).U16At(offString + 2 * i));
        out.text = Utf16ToCp1252(text);
    } else {
        out.text.assign(reinterpret_cast<const char*>(r.Data() + offString), n);
    }
    out.a[2] = std::int32_t(options & (ETO_OPAQUE | ETO_CLIPPED));
    if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
        out.rect = r.Rect(56);
        out.hasRect = true;
    }
    std::uint32_t offDx = r.U(72);
    std::size_t step = (options & kAdvancesXY) ? 2 : 1;
    if (offDx != 0 && n > 0 && n <= r.Size() / (4 * step) && r.Has(offDx, 4 * step * n)) {
        out.dx.resize(n);
        for (std::uint32_t i = 0; i < n; ++i) out.dx[i] = r.I(offDx + 4 * step * i);
    }
    return Parse::Record;
}

// A DIB inside the record: header and colours at offBmi (cbBmi bytes), bits at offBits.
bool ReadDib(const RecordReader& r, std::uint32_t offBmi, std::uint32_t cbBmi,
             std::uint32_t offBits, std::uint32_t cbBits, MetaRecord& out) {
    if (!r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits)) return false;
    std::vector<std::uint8_t> header(r.Data() + offBmi, r.Data() + offBmi + cbBmi);
    std::size_t headerBytes = 0, bitsBytes = 0;
    if (!PackedDibSizes(reinterpret_cast<const BITMAPINFO*>(header.data()), header.size(),
                        headerBytes, bitsBytes) ||
        bitsBytes > cbBits)
        return false;
    out.data.assign(header.begin(), header.begin() + std::ptrdiff_t(headerBytes));
    out.data.insert(out.data.end(), r.Data() + offBits, r.Data() + offBits + bitsBytes);
    out.a[9] = std::int32_t(headerBytes);
    return true;
}

Parse ParseRecord(std::uint32_t type, const RecordReader& r, MetaRecord& out) {
    auto need = [&](std::size_t bytes) { return r.Has(0, bytes); };
    auto value = [&](MetaOp op) {
        if (!need(12)) return Parse::Broken;
        out.op = op;
        out.a[0] = r.I(8);
        return Parse::Record;
    };
    auto pair = [&](MetaOp op) {
        if (!need(16)) return Parse::Broken;
        out.op = op;
        out.a[0] = r.I(8);
        out.a[1] = r.I(12);
        return Parse::Record;
    };
    auto box = [&](MetaOp op, int extra) {
        if (!need(24 + 4 * std::size_t(extra))) return Parse::Broken;
        out.op = op;
        for (int i = 0; i < 4 + extra; ++i) out.a[i] = r.I(8 + 4 * std::size_t(i));
        return Parse::Record;
    };
    auto poly = [&](MetaOp op, bool small) {
        if (!need(28)) return Parse::Broken;
        out.op = op;
        Parse p = r.Points(24, 28, small, out.points, r.U(24));
        if (p != Parse::Record) return p;
        std::size_t minimum = op == MetaOp::Polygon || op == MetaOp::Polyline ? 2 : 1;
        return out.points.size() >= minimum ? Parse::Record : Parse::Skip;
    };
    auto polyPoly = [&](MetaOp op, bool small) {
        if (!need(32)) return Parse::Broken;
        std::uint32_t polys = r.U(24), total = r.U(28);
        if (polys > r.Size() / 4 || !r.Has(32, 4 * std::size_t(polys))) return Parse::Broken;
        std::uint64_t sum = 0;
        for (std::uint32_t i = 0; i < polys; ++i) sum += r.U(32 + 4 * std::size_t(i));
        if (sum != total) return Parse::Broken;
        std::vector<POINT> all;
        Parse p = r.Points(28, 32 + 4 * std::size_t(polys), small, all, total);
        if (p != Parse::Record) return p;
        out.op = op;
        std::size_t base = 0;
        for (std::uint32_t i = 0; i < polys; ++i) {
            std::size_t count = r.U(32 + 4 * std::size_t(i));
            if (count >= 2) {
                out.points.insert(out.points.end(), all.begin() + std::ptrdiff_t(base),
                                  all.begin() + std::ptrdiff_t(base + count));
                out.counts.push_back(std::int32_t(count));
            }
            base += count;
        }
        return out.counts.empty() ? Parse::Skip : Parse::Record;
    };
    auto create = [&](MetaOp op, std::size_t bytes) {
        if (!need(bytes)) return Parse::Broken;
        if (!r.Slot(r.U(8), out.a[0])) return Parse::Broken;
        out.op = op;
        return Parse::Record;
    };
    switch (type) {
    case EMR_EOF:
        return Parse::End;
    case EMR_SAVEDC:
        out.op = MetaOp::SaveDC;
        return Parse::Record;
    case EMR_RESTOREDC:
        return value(MetaOp::RestoreDC);
    case EMR_SETBKMODE:
        return value(MetaOp::SetBkMode);
    case EMR_SETBKCOLOR:
        return value(MetaOp::SetBkColor);
    case EMR_SETTEXTCOLOR:
        return value(MetaOp::SetTextColor);
    case EMR_SETROP2:
        return value(MetaOp::SetROP2);
    case EMR_SETPOLYFILLMODE:
        return value(MetaOp::SetPolyFillMode);
    case EMR_SETTEXTALIGN:
        return value(MetaOp::SetTextAlign);
    case EMR_SETSTRETCHBLTMODE:
        return value(MetaOp::SetStretchBltMode);
    case EMR_SETMAPMODE:
        return value(MetaOp::SetMapMode);
    case EMR_SETWINDOWORGEX:
        return pair(MetaOp::SetWindowOrg);
    case EMR_SETWINDOWEXTEX:
        return pair(MetaOp::SetWindowExt);
    case EMR_SETVIEWPORTORGEX:
        return pair(MetaOp::SetViewportOrg);
    case EMR_SETVIEWPORTEXTEX:
        return pair(MetaOp::SetViewportExt);
    case EMR_MOVETOEX:
        return pair(MetaOp::MoveTo);
    case EMR_LINETO:
        return pair(MetaOp::LineTo);
    case EMR_SETPIXELV:
        if (!need(20)) return Parse::Broken;
        out.op = MetaOp::SetPixel;
        out.a[0] = r.I(8);
        out.a[1] = r.I(12);
        out.a[2] = std::int32_t(r.U(16) & 0x00FFFFFF);
        return Parse::Record;
    case EMR_POLYBEZIER:
        return poly(MetaOp::PolyBezier, false);
    case EMR_POLYGON:
        return poly(MetaOp::Polygon, false);
    case EMR_POLYLINE:
        return poly(MetaOp::Polyline, false);
    case EMR_POLYBEZIERTO:
        return poly(MetaOp::PolyBezierTo, false);
    case EMR_POLYLINETO:
        return poly(MetaOp::PolylineTo, false);
    case EMR_POLYBEZIER16:
        return poly(MetaOp::PolyBezier, true);
    case EMR_POLYGON16:
        return poly(MetaOp::Polygon, true);
    case EMR_POLYLINE16:
        return poly(MetaOp::Polyline, true);
    case EMR_POLYBEZIERTO16:
        return poly(MetaOp::PolyBezierTo, true);
    case EMR_POLYLINETO16:
        return poly(MetaOp::PolylineTo, true);
    case EMR_POLYPOLYLINE:
        return polyPoly(MetaOp::PolyPolyline, false);
    case EMR_POLYPOLYGON:
        return polyPoly(MetaOp::PolyPolygon, false);
    case EMR_POLYPOLYLINE16:
        return polyPoly(MetaOp::PolyPolyline, true);
    case EMR_POLYPOLYGON16:
        return polyPoly(MetaOp::PolyPolygon, true);
    case EMR_RECTANGLE:
        return box(MetaOp::Rectangle, 0);
    case EMR_ELLIPSE:
        return box(MetaOp::Ellipse, 0);
    case EMR_INTERSECTCLIPRECT:
        return box(MetaOp::IntersectClipRect, 0);
    case EMR_EXCLUDECLIPRECT:
        return box(MetaOp::ExcludeClipRect, 0);
    case EMR_ROUNDRECT:
        return box(MetaOp::RoundRect, 2);
    case EMR_ARC:
        return box(MetaOp::Arc, 4);
    case EMR_CHORD:
        return box(MetaOp::Chord, 4);
    case EMR_PIE:
        return box(MetaOp::Pie, 4);
    case EMR_SELECTOBJECT: {
        if (!need(12)) return Parse::Broken;
        std::uint32_t index = r.U(8);
        if (index & ENHMETA_STOCK_OBJECT) {
            out.op = MetaOp::SelectStock;
            out.a[0] = std::int32_t(index & 0x7FFFFFFF);
            return Parse::Record;
        }
        out.op = MetaOp::SelectObject;
        return r.Slot(index, out.a[0]) ? Parse::Record : Parse::Broken;
    }
    case EMR_DELETEOBJECT:
        return create(MetaOp::DeleteObject, 12);
    case EMR_CREATEPEN: {
        Parse p = create(MetaOp::CreatePen, 28);
        if (p != Parse::Record) return p;
        out.pen = {r.U(12), {r.I(16), r.I(20)}, r.U(24) & 0x00FFFFFF};
        return p;
    }
    case EMR_EXTCREATEPEN: {
        Parse p = create(MetaOp::CreatePen, 48);
        if (p != Parse::Record) return p;
        std::uint32_t style = r.U(28), width = r.U(32), brushStyle = r.U(36);
        bool geometric = (style & 0x000F0000) != 0;
        out.pen.lopnStyle = brushStyle == BS_NULL ? PS_NULL : (style & PS_STYLE_MASK);
        if (out.pen.lopnStyle > PS_INSIDEFRAME) out.pen.lopnStyle = PS_SOLID;
        out.pen.lopnWidth = {geometric ? LONG(std::min<std::uint32_t>(width, 0x7FFFFFFF)) : 0, 0};
        out.pen.lopnColor = r.U(40) & 0x00FFFFFF;
        return p;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        Parse p = create(MetaOp::CreateBrush, 24);
        if (p != Parse::Record) return p;
        out.brush = {r.U(12), r.U(16) & 0x00FFFFFF, r.U(20)};
        return p;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        Parse p = create(MetaOp::CreateFont, 12 + 28);
        if (p != Parse::Record) return p;
        LOGFONTA& f = out.font;
        f.lfHeight = r.I(12), f.lfWidth = r.I(16), f.lfEscapement = r.I(20);
        f.lfOrientation = r.I(24), f.lfWeight = r.I(28);
        const std::uint8_t* b = r.Data() + 32;
        f.lfItalic = b[0], f.lfUnderline = b[1], f.lfStrikeOut = b[2], f.lfCharSet = b[3];
        f.lfOutPrecision = b[4], f.lfClipPrecision = b[5], f.lfQuality = b[6];
        f.lfPitchAndFamily = b[7];
        std::u16string face;
        ByteReader bytes(r.Data(), r.Size());
        for (std::size_t i = 0; i < LF_FACESIZE - 1 && bytes.Has(40 + 2 * i, 2); ++i) {
            char16_t c = char16_t(bytes.U16At(40 + 2 * i));
            if (c == 0) break;
            face.push_back(c);
        }
        std::string name = Utf16ToCp1252(face);
        std::copy(name.begin(), name.end(), f.lfFaceName);
        f.lfFaceName[name.size()] = 0;
        return p;
    }
    case EMR_CREATEPALETTE:
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
        return create(MetaOp::CreateOther, 12);
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        return ReadText(r, type == EMR_EXTTEXTOUTW, out);
    case EMR_BITBLT:
    case EMR_STRETCHBLT: {
        bool stretch = type == EMR_STRETCHBLT;
        if (!need(stretch ? 108 : 100)) return Parse::Broken;
        std::uint32_t rop = r.U(40), cbBmi = r.U(88);
        if (cbBmi == 0) {
            out.op = MetaOp::PatBlt;
            for (int i = 0; i < 4; ++i) out.a[i] = r.I(24 + 4 * std::size_t(i));
            out.a[4] = std::int32_t(rop);
            return Parse::Record;
        }
        out.op = MetaOp::StretchDIB;
        for (int i = 0; i < 4; ++i) out.a[i] = r.I(24 + 4 * std::size_t(i));
        out.a[4] = r.I(44);
        out.a[5] = r.I(48);
        out.a[6] = stretch ? r.I(100) : out.a[2];
        out.a[7] = stretch ? r.I(104) : out.a[3];
        out.a[8] = std::int32_t(rop);
        if (r.U(80) != DIB_RGB_COLORS) return Parse::Skip;
        return ReadDib(r, r.U(84), cbBmi, r.U(92), r.U(96), out) ? Parse::Record : Parse::Broken;
    }
    case EMR_STRETCHDIBITS: {
        if (!need(80)) return Parse::Broken;
        out.op = MetaOp::StretchDIB;
        out.a[0] = r.I(24), out.a[1] = r.I(28);
        out.a[2] = r.I(72), out.a[3] = r.I(76);
        out.a[4] = r.I(32), out.a[5] = r.I(36), out.a[6] = r.I(40), out.a[7] = r.I(44);
        out.a[8] = r.I(68);
        if (r.U(64) != DIB_RGB_COLORS) return Parse::Skip;
        return ReadDib(r, r.U(48), r.U(52), r.U(56), r.U(60), out) ? Parse::Record : Parse::Broken;
    }
    case EMR_EXTSELECTCLIPRGN: {
        if (!need(16)) return Parse::Broken;
        std::uint32_t cb = r.U(8);
        out.op = MetaOp::SelectClipRegion;
        out.a[0] = r.I(12);
        if (cb == 0) return Parse::Record;
        if (cb < 32 || !r.Has(16, cb)) return Parse::Broken;
        std::uint32_t count = r.U(24);
        if (count > (cb - 32) / 16) return Parse::Broken;
        for (std::uint32_t i = 0; i < count; ++i) out.rects.push_back(r.Rect(48 + 16 * i));
        return Parse::Record;
    }
    case EMR_BEGINPATH:
        out.op = MetaOp::BeginPath;
        return Parse::Record;
    case EMR_ENDPATH:
        out.op = MetaOp::EndPath;
        return Parse::Record;
    case EMR_ABORTPATH:
        out.op = MetaOp::AbortPath;
        return Parse::Record;
    case EMR_CLOSEFIGURE:
        out.op = MetaOp::CloseFigure;
        return Parse::Record;
    case EMR_FILLPATH:
        out.op = MetaOp::FillPath;
        return Parse::Record;
    case EMR_STROKEPATH:
        out.op = MetaOp::StrokePath;
        return Parse::Record;
    case EMR_STROKEANDFILLPATH:
        out.op = MetaOp::StrokeAndFillPath;
        return Parse::Record;
    case EMR_SELECTCLIPPATH:
        return value(MetaOp::SelectClipPath);
    default:
        return Parse::Skip;
    }
}

} // namespace

double EmfHeaderInfo::PixelsPer01mmX() const {
    if (micrometers.cx > 0) return pixels.cx * 10.0 / micrometers.cx;
    return millimeters.cx > 0 ? pixels.cx / (millimeters.cx * 100.0) : 0;
}

double EmfHeaderInfo::PixelsPer01mmY() const {
    if (micrometers.cy > 0) return pixels.cy * 10.0 / micrometers.cy;
    return millimeters.cy > 0 ? pixels.cy / (millimeters.cy * 100.0) : 0;
}

bool ReadEmfHeader(const std::uint8_t* data, std::size_t size, EmfHeaderInfo& info) {
    ByteReader r(data, size);
    if (!data || !r.Has(0, 88)) return false;
    std::uint32_t headerBytes = r.U32At(4), bytes = r.U32At(48);
    if (r.U32At(0) != EMR_HEADER || r.U32At(40) != ENHMETA_SIGNATURE || headerBytes < 88 ||
        headerBytes % 4 || bytes < headerBytes || bytes > size)
        return false;
    info.bytes = bytes;
    info.headerBytes = headerBytes;
    info.bounds = {r.I32At(8), r.I32At(12), r.I32At(16), r.I32At(20)};
    info.frame = {r.I32At(24), r.I32At(28), r.I32At(32), r.I32At(36)};
    info.handles = r.U16At(56);
    info.pixels = {r.I32At(72), r.I32At(76)};
    info.millimeters = {r.I32At(80), r.I32At(84)};
    if (headerBytes >= 108 && r.U32At(88) == 0 && r.U32At(96) == 0)
        info.micrometers = {r.I32At(100), r.I32At(104)};
    return true;
}

bool ReadEmf(const std::uint8_t* data, std::size_t size, MetaList& list) {
    EmfHeaderInfo info;
    if (!ReadEmfHeader(data, size, info)) return false;
    list = MetaList{};
    list.slots = std::max(info.handles - 1, 0);
    ByteReader r(data, info.bytes);
    std::size_t at = info.headerBytes;
    while (at < info.bytes) {
        std::uint32_t type = 0, bytes = 0;
        if (!r.U32(at, type) || !r.U32(at + 4, bytes) || bytes < 8 || bytes > info.bytes - at) {
            list.complete = false;
            return true;
        }
        MetaRecord record;
        Parse result = ParseRecord(type, RecordReader(data + at, bytes, info.handles), record);
        if (result == Parse::Broken) {
            list.complete = false;
            return true;
        }
        if (result == Parse::End) return true;
        if (result == Parse::Record) list.records.push_back(std::move(record));
        at += bytes;
    }
    return true;
}

} // namespace platform
