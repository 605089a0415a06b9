#include "platform/gdi/metafile_emf_writer.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/metafile_bytes.h"
#include "platform/include/win32_metafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

bool Fits16(const std::vector<POINT>& points) {
    return std::all_of(points.begin(), points.end(), [](const POINT& p) {
        return p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767;
    });
}

LONG Rounded(double v) {
    return LONG(std::lround(std::clamp(v, -2147483647.0, 2147483647.0)));
}

RECT PointBounds(const std::vector<POINT>& points) {
    if (points.empty()) return {0, 0, -1, -1};
    RECT b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const POINT& p : points) {
        b.left = std::min(b.left, p.x), b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x), b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

class EmfWriter {
public:
    std::vector<std::uint8_t> Write(const MetaList& list, const EmfWriteInfo& info);

private:
    std::size_t Begin(DWORD type);
    void End(std::size_t start);
    void Rect(const RECT& r);
    void Plain(DWORD type) { End(Begin(type)); }
    void Value(DWORD type, std::uint32_t v);
    void Pair(DWORD type, std::int32_t x, std::int32_t y);
    void Poly(DWORD type16, DWORD type32, const std::vector<POINT>& points);
    void PolyPoly(DWORD type16, DWORD type32, const std::vector<POINT>& points,
                  const std::vector<std::int32_t>& counts);
    void Text(const MetaRecord& r);
    void Font(const MetaRecord& r);
    void Op(const MetaRecord& r);

    ByteWriter out_;
    std::uint32_t records_ = 0;
    std::vector<DWORD> kinds_; // what each slot holds
    int depth_ = 0;            // SaveDC levels open
    // A window extent without a viewport: the viewport extent that fits it onto the frame,
    // written after the first window extent (zero: none).
    SIZE framedViewport_{0, 0};
};

std::size_t EmfWriter::Begin(DWORD type) {
    std::size_t start = out_.Size();
    out_.U32(type);
    out_.U32(0);
    return start;
}

void EmfWriter::End(std::size_t start) {
    while (out_.Size() % 4) out_.U8(0);
    out_.PutU32(start + 4, std::uint32_t(out_.Size() - start));
    ++records_;
}

void EmfWriter::Rect(const RECT& r) {
    out_.I32(r.left);
    out_.I32(r.top);
    out_.I32(r.right);
    out_.I32(r.bottom);
}

void EmfWriter::Value(DWORD type, std::uint32_t v) {
    std::size_t s = Begin(type);
    out_.U32(v);
    End(s);
}

void EmfWriter::Pair(DWORD type, std::int32_t x, std::int32_t y) {
    std::size_t s = Begin(type);
    out_.I32(x);
    out_.I32(y);
    End(s);
}

void EmfWriter::Poly(DWORD type16, DWORD type32, const std::vector<POINT>& points) {
    bool small = Fits16(points);
    std::size_t s = Begin(small ? type16 : type32);
    Rect(PointBounds(points));
    out_.U32(std::uint32_t(points.size()));
    for (const POINT& p : points) {
        if (small) {
            out_.I16(std::int16_t(p.x));
            out_.I16(std::int16_t(p.y));
        } else {
            out_.I32(p.x);
            out_.I32(p.y);
        }
    }
    End(s);
}

void EmfWriter::PolyPoly(DWORD type16, DWORD type32, const std::vector<POINT>& points,
                         const std::vector<std::int32_t>& counts) {
    bool small = Fits16(points);
    std::size_t s = Begin(small ? type16 : type32);
    Rect(PointBounds(points));
    out_.U32(std::uint32_t(counts.size()));
    out_.U32(std::uint32_t(points.size()));
    for (std::int32_t n : counts) out_.U32(std::uint32_t(n));
    for (const POINT& p : points) {
        if (small) {
            out_.I16(std::int16_t(p.x));
            out_.I16(std::int16_t(p.y));
        } else {
            out_.I32(p.x);
            out_.I32(p.y);
        }
    }
    End(s);
}

void EmfWriter::Font(const MetaRecord& r) {
    const LOGFONTA& f = r.font;
    std::size_t s = Begin(EMR_EXTCREATEFONTINDIRECTW);
    out_.U32(std::uint32_t(r.a[0] + 1));
    for (LONG v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight}) out_.I32(v);
    for (BYTE b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                   f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily})
        out_.U8(b);
    std::string face(f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE));
    std::u16string wide = Cp1252ToUtf16(face);
    wide.resize(LF_FACESIZE, u'\0');
    wide.back() = u'\0';
    for (char16_t c : wide) out_.U16(std::uint16_t(c));
    // The rest of the extended description (full name, style, version, panose): unused.
    out_.Zeros(320 - 92);
    End(s);
}

void EmfWriter::Text(const MetaRecord& r) {
    std::u16string wide = Cp1252ToUtf16(r.text);
    std::size_t s = Begin(EMR_EXTTEXTOUTW);
    Rect({0, 0, -1, -1}); // bounds
    out_.U32(1);          // GM_COMPATIBLE
    out_.F32(0);
    out_.F32(0);
    // EMRTEXT
    const std::size_t textOffset = 76;
    std::size_t stringBytes = (wide.size() * 2 + 3) / 4 * 4;
    out_.I32(r.a[0]);
    out_.I32(r.a[1]);
    out_.U32(std::uint32_t(wide.size()));
    out_.U32(std::uint32_t(textOffset));
    out_.U32(std::uint32_t(r.a[2]));
    Rect(r.hasRect ? r.rect : RECT{0, 0, -1, -1});
    out_.U32(r.dx.empty() ? 0 : std::uint32_t(textOffset + stringBytes));
    for (char16_t c : wide) out_.U16(std::uint16_t(c));
    while ((out_.Size() - s) % 4) out_.U8(0);
    for (std::size_t i = 0; i < wide.size() && !r.dx.empty(); ++i)
        out_.I32(i < r.dx.size() ? r.dx[i] : 0);
    End(s);
}

void EmfWriter::Op(const MetaRecord& r) {
    const std::int32_t* a = r.a;
    auto kindOf = [&](int slot) {
        return slot >= 0 && std::size_t(slot) < kinds_.size() ? kinds_[std::size_t(slot)] : 0;
    };
    switch (r.op) {
    case MetaOp::SaveDC:
        Plain(EMR_SAVEDC);
        ++depth_;
        break;
    case MetaOp::RestoreDC: {
        int relative = a[0] < 0 ? a[0] : a[0] - depth_ - 1;
        if (relative >= 0 || -relative > depth_) break;
        Value(EMR_RESTOREDC, std::uint32_t(relative));
        depth_ += relative;
        break;
    }
    case MetaOp::SetBkMode:
        Value(EMR_SETBKMODE, std::uint32_t(a[0]));
        break;
    case MetaOp::SetBkColor:
        Value(EMR_SETBKCOLOR, std::uint32_t(a[0]));
        break;
    case MetaOp::SetTextColor:
        Value(EMR_SETTEXTCOLOR, std::uint32_t(a[0]));
        break;
    case MetaOp::SetROP2:
        Value(EMR_SETROP2, std::uint32_t(a[0]));
        break;
    case MetaOp::SetPolyFillMode:
        Value(EMR_SETPOLYFILLMODE, std::uint32_t(a[0]));
        break;
    case MetaOp::SetTextAlign:
        Value(EMR_SETTEXTALIGN, std::uint32_t(a[0]));
        break;
    case MetaOp::SetStretchBltMode:
        Value(EMR_SETSTRETCHBLTMODE, std::uint32_t(a[0]));
        break;
    case MetaOp::SetMapMode:
        Value(EMR_SETMAPMODE, std::uint32_t(a[0]));
        break;
    case MetaOp::SetWindowOrg:
        Pair(EMR_SETWINDOWORGEX, a[0], a[1]);
        break;
    case MetaOp::SetWindowExt:
        Pair(EMR_SETWINDOWEXTEX, a[0], a[1]);
        if (framedViewport_.cx > 0) {
            Pair(EMR_SETVIEWPORTEXTEX, framedViewport_.cx, framedViewport_.cy);
            framedViewport_ = {0, 0};
        }
        break;
    case MetaOp::SetViewportOrg:
        Pair(EMR_SETVIEWPORTORGEX, a[0], a[1]);
        break;
    case MetaOp::SetViewportExt:
        Pair(EMR_SETVIEWPORTEXTEX, a[0], a[1]);
        break;
    case MetaOp::CreatePen: {
        std::size_t s = Begin(EMR_CREATEPEN);
        out_.U32(std::uint32_t(a[0] + 1));
        out_.U32(r.pen.lopnStyle);
        out_.I32(r.pen.lopnWidth.x);
        out_.I32(r.pen.lopnWidth.y);
        out_.U32(r.pen.lopnColor);
        End(s);
        break;
    }
    case MetaOp::CreateBrush: {
        std::size_t s = Begin(EMR_CREATEBRUSHINDIRECT);
        out_.U32(std::uint32_t(a[0] + 1));
        out_.U32(r.brush.lbStyle);
        out_.U32(r.brush.lbColor);
        out_.U32(std::uint32_t(r.brush.lbHatch));
        End(s);
        break;
    }
    case MetaOp::CreateFont:
        Font(r);
        break;
    case MetaOp::SelectObject:
        if (kindOf(a[0])) Value(EMR_SELECTOBJECT, std::uint32_t(a[0] + 1));
        break;
    case MetaOp::SelectStock:
        Value(EMR_SELECTOBJECT, ENHMETA_STOCK_OBJECT | std::uint32_t(a[0]));
        break;
    case MetaOp::DeleteObject:
        if (kindOf(a[0])) Value(EMR_DELETEOBJECT, std::uint32_t(a[0] + 1));
        break;
    case MetaOp::MoveTo:
        Pair(EMR_MOVETOEX, a[0], a[1]);
        break;
    case MetaOp::LineTo:
        Pair(EMR_LINETO, a[0], a[1]);
        break;
    case MetaOp::Polyline:
        Poly(EMR_POLYLINE16, EMR_POLYLINE, r.points);
        break;
    case MetaOp::PolylineTo:
        Poly(EMR_POLYLINETO16, EMR_POLYLINETO, r.points);
        break;
    case MetaOp::PolyBezier:
        Poly(EMR_POLYBEZIER16, EMR_POLYBEZIER, r.points);
        break;
    case MetaOp::PolyBezierTo:
        Poly(EMR_POLYBEZIERTO16, EMR_POLYBEZIERTO, r.points);
        break;
    case MetaOp::Polygon:
        Poly(EMR_POLYGON16, EMR_POLYGON, r.points);
        break;
    case MetaOp::PolyPolygon:
        PolyPoly(EMR_POLYPOLYGON16, EMR_POLYPOLYGON, r.points, r.counts);
        break;
    case MetaOp::PolyPolyline:
        PolyPoly(EMR_POLYPOLYLINE16, EMR_POLYPOLYLINE, r.points, r.counts);
        break;
    case MetaOp::Rectangle:
    case MetaOp::Ellipse:
    case MetaOp::IntersectClipRect:
    case MetaOp::ExcludeClipRect: {
        DWORD type = r.op == MetaOp::Rectangle           ? EMR_RECTANGLE
                     : r.op == MetaOp::Ellipse           ? EMR_ELLIPSE
                     : r.op == MetaOp::IntersectClipRect ? EMR_INTERSECTCLIPRECT
                                                         : EMR_EXCLUDECLIPRECT;
        std::size_t s = Begin(type);
        Rect({a[0], a[1], a[2], a[3]});
        End(s);
        break;
    }
    case MetaOp::RoundRect: {
        std::size_t s = Begin(EMR_ROUNDRECT);
        Rect({a[0], a[1], a[2], a[3]});
        out_.I32(a[4]);
        out_.I32(a[5]);
        End(s);
        break;
    }
    case MetaOp::Arc:
    case MetaOp::Chord:
    case MetaOp::Pie: {
        std::size_t s = Begin(r.op == MetaOp::Arc     ? EMR_ARC
                              : r.op == MetaOp::Chord ? EMR_CHORD
                                                      : EMR_PIE);
        Rect({a[0], a[1], a[2], a[3]});
        for (int i = 4; i < 8; ++i) out_.I32(a[i]);
        End(s);
        break;
    }
    case MetaOp::Text:
        Text(r);
        break;
    case MetaOp::StretchDIB: {
        std::size_t headerBytes = std::size_t(a[9]);
        std::size_t bitsBytes = r.data.size() - headerBytes;
        std::size_t s = Begin(EMR_STRETCHDIBITS);
        Rect({a[0], a[1], ClampedSum(a[0], a[2] - std::int64_t(1)),
              ClampedSum(a[1], a[3] - std::int64_t(1))});
        for (int i : {0, 1, 4, 5, 6, 7}) out_.I32(a[i]);
        std::size_t bmiOffset = 80, bitsOffset = 80 + (headerBytes + 3) / 4 * 4;
        out_.U32(std::uint32_t(bmiOffset));
        out_.U32(std::uint32_t(headerBytes));
        out_.U32(std::uint32_t(bitsOffset));
        out_.U32(std::uint32_t(bitsBytes));
        out_.U32(DIB_RGB_COLORS);
        out_.U32(std::uint32_t(a[8]));
        out_.I32(a[2]);
        out_.I32(a[3]);
        out_.Append(r.data.data(), headerBytes);
        while ((out_.Size() - s) % 4) out_.U8(0);
        out_.Append(r.data.data() + headerBytes, bitsBytes);
        End(s);
        break;
    }
    case MetaOp::PatBlt: {
        std::size_t s = Begin(EMR_BITBLT);
        Rect({a[0], a[1], ClampedSum(a[0], a[2] - std::int64_t(1)),
              ClampedSum(a[1], a[3] - std::int64_t(1))});
        for (int i = 0; i < 4; ++i) out_.I32(a[i]);
        out_.U32(std::uint32_t(a[4]));
        out_.Zeros(8); // source point
        out_.F32(1);   // source transform: identity
        out_.F32(0);
        out_.F32(0);
        out_.F32(1);
        out_.F32(0);
        out_.F32(0);
        out_.Zeros(24); // background colour, usage, no bitmap
        End(s);
        break;
    }
    case MetaOp::SetPixel: {
        std::size_t s = Begin(EMR_SETPIXELV);
        out_.I32(a[0]);
        out_.I32(a[1]);
        out_.U32(std::uint32_t(a[2]));
        End(s);
        break;
    }
    case MetaOp::SelectClipRegion: {
        std::size_t s = Begin(EMR_EXTSELECTCLIPRGN);
        std::size_t count = r.rects.size();
        out_.U32(count ? std::uint32_t(32 + 16 * count) : 0);
        out_.U32(std::uint32_t(a[0]));
        if (count) {
            RECT box = r.rects[0];
            for (const RECT& rc : r.rects) {
                box.left = std::min(box.left, rc.left), box.top = std::min(box.top, rc.top);
                box.right = std::max(box.right, rc.right);
                box.bottom = std::max(box.bottom, rc.bottom);
            }
            out_.U32(32);
            out_.U32(1); // rectangles
            out_.U32(std::uint32_t(count));
            out_.U32(std::uint32_t(16 * count));
            Rect(box);
            for (const RECT& rc : r.rects) Rect(rc);
        }
        End(s);
        break;
    }
    case MetaOp::BeginPath:
        Plain(EMR_BEGINPATH);
        break;
    case MetaOp::EndPath:
        Plain(EMR_ENDPATH);
        break;
    case MetaOp::AbortPath:
        Plain(EMR_ABORTPATH);
        break;
    case MetaOp::CloseFigure:
        Plain(EMR_CLOSEFIGURE);
        break;
    case MetaOp::FillPath:
    case MetaOp::StrokePath:
    case MetaOp::StrokeAndFillPath: {
        std::size_t s = Begin(r.op == MetaOp::FillPath     ? EMR_FILLPATH
                              : r.op == MetaOp::StrokePath ? EMR_STROKEPATH
                                                           : EMR_STROKEANDFILLPATH);
        Rect({0, 0, -1, -1});
        End(s);
        break;
    }
    case MetaOp::SelectClipPath:
        Value(EMR_SELECTCLIPPATH, std::uint32_t(a[0]));
        break;
    case MetaOp::CreateOther:
        break;
    }
    // What each slot holds, so that selections of slots without an object are left out.
    bool create =
        r.op == MetaOp::CreatePen || r.op == MetaOp::CreateBrush || r.op == MetaOp::CreateFont;
    if ((create || r.op == MetaOp::DeleteObject) && a[0] >= 0) {
        if (kinds_.size() <= std::size_t(a[0])) kinds_.resize(std::size_t(a[0]) + 1, 0);
        kinds_[std::size_t(a[0])] = create ? DWORD(r.op == MetaOp::CreatePen     ? OBJ_PEN
                                                   : r.op == MetaOp::CreateBrush ? OBJ_BRUSH
                                                                                 : OBJ_FONT)
                                           : 0;
    }
}

std::vector<std::uint8_t> EmfWriter::Write(const MetaList& list, const EmfWriteInfo& info) {
    EmfReference ref = ScreenReference();
    // Reference pixels per 0.01 mm.
    double kx = ref.micrometers.cx > 0 ? ref.pixels.cx * 10.0 / ref.micrometers.cx : 0;
    double ky = ref.micrometers.cy > 0 ? ref.pixels.cy * 10.0 / ref.micrometers.cy : 0;
    RECT bounds = list.hasBounds ? list.bounds : RECT{0, 0, -1, -1};
    RECT frame{0, 0, -1, -1};
    SIZE window{0, 0};
    if (info.hasFrame) {
        frame = info.frame;
    } else if (WindowFramed(list, &window)) {
        frame = {0, 0, Rounded(std::abs(double(window.cx)) * 2.54),
                 Rounded(std::abs(double(window.cy)) * 2.54)};
        bounds = {0, 0, Rounded(frame.right * kx) - 1, Rounded(frame.bottom * ky) - 1};
        // Readers map the window as GDI does: it needs a viewport to land on the frame.
        framedViewport_ = {std::max<LONG>(1, bounds.right + 1),
                           std::max<LONG>(1, bounds.bottom + 1)};
    } else if (list.hasBounds && kx > 0 && ky > 0) {
        frame = {Rounded(bounds.left / kx), Rounded(bounds.top / ky),
                 Rounded((bounds.right + 1.0) / kx), Rounded((bounds.bottom + 1.0) / ky)};
    }

    std::size_t descriptionBytes = info.description.size() * 2;
    out_.U32(EMR_HEADER);
    out_.U32(0); // size, below
    Rect(bounds);
    Rect(frame);
    out_.U32(ENHMETA_SIGNATURE);
    out_.U32(0x10000);
    out_.U32(0); // bytes
    out_.U32(0); // records
    out_.U16(0); // handles
    out_.U16(0);
    out_.U32(std::uint32_t(info.description.size()));
    out_.U32(descriptionBytes ? 108 : 0);
    out_.U32(0); // palette entries
    out_.I32(ref.pixels.cx);
    out_.I32(ref.pixels.cy);
    out_.I32(ref.millimeters.cx);
    out_.I32(ref.millimeters.cy);
    out_.U32(0); // pixel format
    out_.U32(0);
    out_.U32(0); // OpenGL
    out_.I32(ref.micrometers.cx);
    out_.I32(ref.micrometers.cy);
    for (char16_t c : info.description) out_.U16(std::uint16_t(c));
    while (out_.Size() % 4) out_.U8(0);
    out_.PutU32(4, std::uint32_t(out_.Size()));
    records_ = 1;

    for (const MetaRecord& r : list.records) Op(r);

    std::size_t s = Begin(EMR_EOF);
    out_.U32(0);  // palette entries
    out_.U32(16); // their offset
    out_.U32(20); // this record's size, again
    End(s);

    out_.PutU32(48, std::uint32_t(out_.Size()));
    out_.PutU32(52, records_);
    out_.PutU16(56, std::uint16_t(std::min(list.slots + 1, 0xFFFF)));
    return std::move(out_.Bytes());
}

} // namespace

EmfReference ScreenReference() {
    DeviceCaps caps = ScreenCaps();
    EmfReference ref;
    ref.pixels = {caps.Get(HORZRES), caps.Get(VERTRES)};
    ref.millimeters = {caps.Get(HORZSIZE), caps.Get(VERTSIZE)};
    int dpiX = std::max(1, caps.Get(LOGPIXELSX)), dpiY = std::max(1, caps.Get(LOGPIXELSY));
    ref.micrometers = {LONG(std::int64_t(ref.pixels.cx) * 25400 / dpiX),
                       LONG(std::int64_t(ref.pixels.cy) * 25400 / dpiY)};
    return ref;
}

bool WindowFramed(const MetaList& list, SIZE* extent) {
    bool window = false, scalable = false;
    for (const MetaRecord& r : list.records) {
        if (r.op == MetaOp::SetViewportExt) return false;
        if (r.op == MetaOp::SetMapMode)
            scalable = r.a[0] == MM_ISOTROPIC || r.a[0] == MM_ANISOTROPIC;
        if (r.op == MetaOp::SetWindowExt && scalable && !window) {
            window = true;
            if (extent) *extent = {r.a[0], r.a[1]};
        }
    }
    return window;
}

std::vector<std::uint8_t> WriteEmf(const MetaList& list, const EmfWriteInfo& info) {
    return EmfWriter().Write(list, info);
}

} // namespace platform
