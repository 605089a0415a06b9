/*
 * Turns the calls made on a metafile DC into records of a MetaList and, along the way, grows the
 * list's bounds in device units. Drawing calls first map their extent through the attached DC, as
 * its mapping stands at that moment, and then append a record. Objects get slots when they are
 * first selected; slotOf_ and used_ hold that assignment until the handle is deleted, which a
 * global hook reports to every open recorder. Source pixels and DIB bits are copied into the
 * records, so the list does not depend on the caller's memory or on the source DC afterwards.
 */
#include "platform/gdi/metafile_recorder.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/region_object.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// The open recorders, told when an object's handle is deleted.
std::vector<MetafileRecorder*>& Live() {
    // Allocated once and not destroyed, so a recorder or object that goes away during program exit
    // still finds a valid list.
    static auto* live = new std::vector<MetafileRecorder*>;
    return *live;
}

void OnObjectDeleted(GdiObject& object) {
    for (MetafileRecorder* recorder : Live()) recorder->ObjectDeleted(object);
}

// The source pixels of a blit, as seen through the source DC's mapping (a mirrored source
// rectangle gives mirrored pixels), in a surface of their own.
std::unique_ptr<Surface> CaptureSource(DeviceContext& source, int sx, int sy, int sw, int sh) {
    Surface* pixels = source.GetSurface();
    if (!pixels) return nullptr;
    POINT a = source.ToDevice(sx, sy), b = source.ToDevice(sx + sw, sy + sh);
    // The differences are taken in 64 bits, since two 32-bit device coordinates can lie further
    // apart than a LONG can hold.
    std::int64_t w = std::int64_t(b.x) - a.x, h = std::int64_t(b.y) - a.y;
    std::int64_t aw = w < 0 ? -w : w, ah = h < 0 ? -h : h;
    if (!BitmapSizeAllowed(aw, ah)) return nullptr;
    auto image = std::make_unique<Surface>(int(aw), int(ah), false);
    // Parts of the source rectangle outside the source surface are skipped by the loops below and
    // stay white.
    image->Fill(kPixelWhite);
    POINT origin = source.Origin();
    for (int y = 0; y < int(ah); ++y) {
        // A negative extent is read backwards from the pixel before a. In the same way for
        // columns, a.x = 10 and b.x = 6 give w = -4, and output columns 0 to 3 come from 9, 8, 7
        // and 6, before the DC's origin is added.
        std::int64_t srcY = (h < 0 ? std::int64_t(a.y) - 1 - y : std::int64_t(a.y) + y) + origin.y;
        if (srcY < 0 || srcY >= pixels->Height()) continue;
        const Pixel* row = pixels->Row(int(srcY));
        Pixel* out = image->Row(y);
        for (int x = 0; x < int(aw); ++x) {
            std::int64_t srcX =
                (w < 0 ? std::int64_t(a.x) - 1 - x : std::int64_t(a.x) + x) + origin.x;
            if (srcX >= 0 && srcX < pixels->Width()) out[x] = row[srcX];
        }
    }
    return image;
}

LONG Width(const RECT& r) {
    // Negating in 64 bits matters for the most negative left edge, whose negation does not fit a
    // LONG. The difference is clamped, not wrapped.
    return ClampedSum(r.right, -std::int64_t(r.left));
}

LONG Height(const RECT& r) {
    return ClampedSum(r.bottom, -std::int64_t(r.top));
}

} // namespace

MetafileRecorder::MetafileRecorder(Format format) : format_(format) {
    // The hook stays installed when the last recorder closes; it then walks an empty list. Only
    // the first recorder of a new group sets it again.
    if (Live().empty()) SetObjectDeletedHook(&OnObjectDeleted);
    Live().push_back(this);
}

MetafileRecorder::~MetafileRecorder() {
    auto& live = Live();
    // Must happen before the memory is gone, since the deletion hook calls through the pointers in
    // this list.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// The reference is good only until the next record is added, because the vector may move its
// records. Callers fill the record at once or fetch it again with back().
MetaRecord& MetafileRecorder::Add(MetaOp op) {
    list_.records.emplace_back(op);
    return list_.records.back();
}

void MetafileRecorder::Value(MetaOp op, std::int32_t v) {
    Add(op).a[0] = v;
}

void MetafileRecorder::Pair(MetaOp op, std::int32_t x, std::int32_t y) {
    MetaRecord& r = Add(op);
    r.a[0] = x;
    r.a[1] = y;
}

void MetafileRecorder::CoverDevice(POINT p) {
    RECT& b = list_.bounds;
    // The first point sets the box by itself; merging it with the initial 0, 0, -1, -1 would pull
    // the origin into the bounds.
    if (!list_.hasBounds) {
        b = {p.x, p.y, p.x, p.y};
        list_.hasBounds = true;
        return;
    }
    b.left = std::min(b.left, p.x), b.top = std::min(b.top, p.y);
    b.right = std::max(b.right, p.x), b.bottom = std::max(b.bottom, p.y);
}

void MetafileRecorder::Cover(const POINT* points, std::size_t count) {
    if (!dc_) return;
    // Points are mapped now and not when the DC is closed, so a later change of window or viewport
    // does not move what was already drawn.
    for (std::size_t i = 0; i < count; ++i) CoverDevice(dc_->ToDevice(points[i].x, points[i].y));
}

// Rectangles cover their pixels: right and bottom are exclusive.
void MetafileRecorder::CoverBox(int l, int t, int r, int b) {
    if (!dc_) return;
    RECT d = dc_->ToDeviceRect(l, t, r, b);
    CoverDevice({d.left, d.top});
    // The max keeps an empty rectangle from producing a right or bottom edge before its left or
    // top: it covers one pixel. A device rectangle 0, 0, 10, 5 covers 0, 0 to 9, 4.
    CoverDevice({std::max(d.left, d.right - 1), std::max(d.top, d.bottom - 1)});
}

void MetafileRecorder::CoverText(int x, int y, const char* text, int count) {
    HDC hdc = dc_ ? HDC(dc_->Handle()) : nullptr;
    SIZE size{0, 0};
    TEXTMETRICA tm{};
    // Without a DC or measurements, only the reference point can be counted.
    if (!hdc || !GetTextExtentPoint32A(hdc, text, count, &size) || !GetTextMetricsA(hdc, &tm)) {
        POINT p{x, y};
        Cover(&p, 1);
        return;
    }
    UINT align = dc_->State().textAlign;
    // TA_CENTER includes the bit of TA_RIGHT, so the centre test compares the whole mask and comes
    // first; TA_BASELINE and TA_BOTTOM below are related in the same way. With x = 100 and a text
    // 40 wide, centred text starts at 80 and right-aligned text at 60.
    int left = (align & TA_CENTER) == TA_CENTER ? x - size.cx / 2
               : (align & TA_RIGHT)             ? x - size.cx
                                                : x;
    int top = (align & TA_BASELINE) == TA_BASELINE ? y - tm.tmAscent
              : (align & TA_BOTTOM)                ? y - size.cy
                                                   : y;
    POINT corners[2] = {{left, top}, {left + size.cx, top + size.cy}};
    Cover(corners, 2);
}

BOOL MetafileRecorder::Box(MetaOp op, int l, int t, int r, int b) {
    // Clip rectangles paint nothing, so they leave the bounds alone.
    if (op != MetaOp::IntersectClipRect && op != MetaOp::ExcludeClipRect) CoverBox(l, t, r, b);
    MetaRecord& rec = Add(op);
    rec.a[0] = l;
    rec.a[1] = t;
    rec.a[2] = r;
    rec.a[3] = b;
    return TRUE;
}

BOOL MetafileRecorder::Plain(MetaOp op) {
    Add(op);
    return TRUE;
}

BOOL MetafileRecorder::Points(MetaOp op, const POINT* points, int count) {
    Cover(points, std::size_t(count));
    MetaRecord& r = Add(op);
    r.points.assign(points, points + count);
    return TRUE;
}

// Gives out the lowest free slot, the same rule the WMF reader follows when it numbers created
// objects. With slots 0 to 2 in use and 1 freed, the next object gets 1. The list's slot count is
// a high-water mark and does not shrink when slots are freed.
int MetafileRecorder::FreeSlot() {
    auto it = std::find(used_.begin(), used_.end(), false);
    int slot = int(it - used_.begin());
    if (it == used_.end())
        used_.push_back(true);
    else
        *it = true;
    list_.slots = std::max(list_.slots, slot + 1);
    return slot;
}

// Tries the cheapest form first: a stock index, then a slot the object already has, and only then
// a Create record followed by its selection. The map is keyed by address, so it relies on
// ObjectDeleted to drop an entry before another object can appear at the same address.
void MetafileRecorder::Select(GdiObject& object) {
    int stock = object.IsStock() ? StockIndexOf(&object) : -1;
    if (stock >= 0) {
        Value(MetaOp::SelectStock, stock);
        return;
    }
    auto found = slotOf_.find(&object);
    if (found != slotOf_.end()) {
        Value(MetaOp::SelectObject, found->second);
        return;
    }
    MetaRecord create;
    switch (object.Kind()) {
    case ObjectKind::Pen:
        create.op = MetaOp::CreatePen;
        object.GetObjectData(sizeof(LOGPEN), &create.pen);
        break;
    case ObjectKind::Brush:
        create.op = MetaOp::CreateBrush;
        object.GetObjectData(sizeof(LOGBRUSH), &create.brush);
        break;
    case ObjectKind::Font:
        create.op = MetaOp::CreateFont;
        // An incomplete font description is replaced by the system font's. Only the font field
        // changes; the record stays a CreateFont.
        if (object.GetObjectData(sizeof(LOGFONTA), &create.font) < int(sizeof(LOGFONTA)))
            StockDescription(SYSTEM_FONT, create);
        break;
    default:
        // Other kinds leave no record. No slot has been taken at this point, so none is lost.
        return;
    }
    int slot = FreeSlot();
    create.a[0] = slot;
    slotOf_[&object] = slot;
    list_.records.push_back(std::move(create));
    Value(MetaOp::SelectObject, slot);
}

// Runs for every open recorder, whichever one used the object, so an unknown object is normal and
// ignored. The Delete record stands in the list before any Create that reuses the slot, which
// keeps playback in step.
void MetafileRecorder::ObjectDeleted(GdiObject& object) {
    auto found = slotOf_.find(&object);
    if (found == slotOf_.end()) return;
    int slot = found->second;
    slotOf_.erase(found);
    used_[std::size_t(slot)] = false;
    Value(MetaOp::DeleteObject, slot);
}

// Slots are not part of the saved state: objects created after SaveDC keep theirs through
// RestoreDC, so slotOf_ needs no rollback.
void MetafileRecorder::SaveDC() {
    Add(MetaOp::SaveDC);
}

void MetafileRecorder::RestoreDC(int level) {
    Value(MetaOp::RestoreDC, level);
}

void MetafileRecorder::SelectObject(GdiObject& object) {
    Select(object);
}

void MetafileRecorder::SelectClipRgn(const GdiObject* region, int mode) {
    MetaRecord& r = Add(MetaOp::SelectClipRegion);
    r.a[0] = mode;
    // A null region leaves the record without rectangles, which means the clip is removed.
    if (!region || region->Kind() != ObjectKind::Region) return;
    const Region& pixels = static_cast<const RegionObject*>(region)->region;
    // The region is unpacked into one rectangle per span, each as high as its band, so the caller
    // may delete or change the region afterwards.
    for (const Region::Band& band : pixels.Bands()) {
        const Span* spans = pixels.BandSpans(band);
        for (std::uint32_t i = 0; i < band.count; ++i)
            r.rects.push_back({spans[i].x0, band.top, spans[i].x1, band.bottom});
    }
}

BOOL MetafileRecorder::SelectClipPath(int mode) {
    Value(MetaOp::SelectClipPath, mode);
    return TRUE;
}

BOOL MetafileRecorder::MoveTo(int x, int y) {
    POINT p{x, y};
    // Counted even though nothing is drawn yet: LineTo covers only its end point, so the start has
    // to come from here.
    Cover(&p, 1);
    Pair(MetaOp::MoveTo, x, y);
    return TRUE;
}

BOOL MetafileRecorder::LineTo(int x, int y) {
    POINT p{x, y};
    Cover(&p, 1);
    Pair(MetaOp::LineTo, x, y);
    return TRUE;
}

BOOL MetafileRecorder::Polyline(const POINT* points, int count) {
    return Points(MetaOp::Polyline, points, count);
}

BOOL MetafileRecorder::Polygon(const POINT* points, int count) {
    return Points(MetaOp::Polygon, points, count);
}

BOOL MetafileRecorder::PolyPolygon(const POINT* points, const INT* counts, int n) {
    std::size_t total = 0;
    // The points of all polygons lie one after another, and counts cuts them up: counts 3 and 4
    // mean 7 points to cover and copy.
    for (int i = 0; i < n; ++i) total += std::size_t(counts[i]);
    Cover(points, total);
    MetaRecord& r = Add(MetaOp::PolyPolygon);
    r.points.assign(points, points + total);
    r.counts.assign(counts, counts + n);
    return TRUE;
}

BOOL MetafileRecorder::RoundRect(int l, int t, int r, int b, int w, int h) {
    Box(MetaOp::RoundRect, l, t, r, b);
    // Box has just appended the record, so back() is the one to complete.
    list_.records.back().a[4] = w;
    list_.records.back().a[5] = h;
    return TRUE;
}

BOOL MetafileRecorder::ArcShape(int kind, int l, int t, int r, int b, int x1, int y1, int x2,
                                int y2) {
    // Kind 0 is an arc, 1 a chord and anything else a pie. The bounds take the whole ellipse's
    // box, even when only a small part of it is drawn.
    Box(kind == 0 ? MetaOp::Arc : kind == 1 ? MetaOp::Chord : MetaOp::Pie, l, t, r, b);
    std::int32_t* a = list_.records.back().a;
    a[4] = x1;
    a[5] = y1;
    a[6] = x2;
    a[7] = y2;
    return TRUE;
}

// The brush calls are recorded as pattern blits with the brush selected for them.
BOOL MetafileRecorder::FillRect(const RECT& rect, GdiObject& brush) {
    Select(brush);
    PatBlt(rect.left, rect.top, Width(rect), Height(rect), PATCOPY);
    // The DC's own brush never changed, so the list must select it again; otherwise later shapes
    // would play back with the fill brush.
    if (dc_ && dc_->State().brush) Select(*dc_->State().brush);
    return TRUE;
}

BOOL MetafileRecorder::FrameRect(const RECT& rect, GdiObject& brush) {
    int w = Width(rect), h = Height(rect);
    // An empty or inverted rectangle has no frame, and nothing is recorded, not even the brush.
    if (w <= 0 || h <= 0) return TRUE;
    Select(brush);
    // Four strips one logical unit thick. For 0, 0, 10, 5 they lie at y = 0, y = 4, x = 0 and x =
    // 9. The corners are painted twice, which PATCOPY does not show.
    PatBlt(rect.left, rect.top, w, 1, PATCOPY);
    PatBlt(rect.left, rect.bottom - 1, w, 1, PATCOPY);
    PatBlt(rect.left, rect.top, 1, h, PATCOPY);
    PatBlt(rect.right - 1, rect.top, 1, h, PATCOPY);
    if (dc_ && dc_->State().brush) Select(*dc_->State().brush);
    return TRUE;
}

BOOL MetafileRecorder::InvertRect(const RECT& rect) {
    // DSTINVERT uses only the destination, so no brush is selected around it.
    return PatBlt(rect.left, rect.top, Width(rect), Height(rect), DSTINVERT);
}

BOOL MetafileRecorder::PatBlt(int x, int y, int w, int h, DWORD rop) {
    Box(MetaOp::PatBlt, x, y, w, h);
    list_.records.back().a[4] = std::int32_t(rop);
    return TRUE;
}

BOOL MetafileRecorder::SetPixel(int x, int y, COLORREF colour) {
    POINT p{x, y};
    Cover(&p, 1);
    Pair(MetaOp::SetPixel, x, y);
    list_.records.back().a[2] = std::int32_t(colour & 0xFFFFFF);
    return TRUE;
}

BOOL MetafileRecorder::StretchBlt(int x, int y, int w, int h, DeviceContext* source, int sx, int sy,
                                  int sw, int sh, DWORD rop) {
    if (!source) return PatBlt(x, y, w, h, rop);
    std::unique_ptr<Surface> image = CaptureSource(*source, sx, sy, sw, sh);
    // Fails before the bounds or the list are touched, so a refused blit leaves no trace.
    if (!image) return FALSE;
    CoverBox(x, y, ClampedSum(x, w), ClampedSum(y, h));
    BITMAPINFOHEADER h24{};
    h24.biSize = sizeof h24;
    h24.biWidth = image->Width();
    h24.biHeight = image->Height();
    // Stored as 24-bit RGB whatever the source's depth, which needs no colour table, so the bits
    // start right after the header.
    h24.biPlanes = 1;
    h24.biBitCount = 24;
    h24.biCompression = BI_RGB;
    std::size_t bits = DibBitsSize(h24);
    h24.biSizeImage = DWORD(bits);
    MetaRecord& r = Add(MetaOp::StretchDIB);
    r.data.resize(sizeof h24 + bits);
    std::memcpy(r.data.data(), &h24, sizeof h24);
    EncodeDibRows(*image, 24, false, 0, image->Height(), r.data.data() + sizeof h24);
    // The source rectangle is the whole captured image with a positive size, because CaptureSource
    // has already applied any mirroring. Scaling to w and h is left to playback.
    std::int32_t args[10] = {x,
                             y,
                             w,
                             h,
                             0,
                             0,
                             image->Width(),
                             image->Height(),
                             std::int32_t(rop),
                             std::int32_t(sizeof h24)};
    std::copy(std::begin(args), std::end(args), r.a);
    return TRUE;
}

BOOL MetafileRecorder::StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                                     const void* bits, const BITMAPINFO* info, DWORD rop) {
    CoverBox(x, y, ClampedSum(x, w), ClampedSum(y, h));
    std::size_t headerBytes = 0, bitsBytes = 0;
    // The caller's own header, checked by StretchDIBits, with its colour table after it.
    if (!PackedDibSizes(info, SIZE_MAX, headerBytes, bitsBytes)) return FALSE;
    MetaRecord& r = Add(MetaOp::StretchDIB);
    r.data.resize(headerBytes + bitsBytes);
    std::memcpy(r.data.data(), info, headerBytes);
    // Header and bits may lie apart in the caller's memory; the record joins them. The whole DIB
    // is kept even if the source rectangle uses only part of it.
    std::memcpy(r.data.data() + headerBytes, bits, bitsBytes);
    std::int32_t args[10] = {
        x, y, w, h, sx, sy, sw, sh, std::int32_t(rop), std::int32_t(headerBytes)};
    std::copy(std::begin(args), std::end(args), r.a);
    return TRUE;
}

BOOL MetafileRecorder::TextOut(int x, int y, const char* text, int count) {
    return ExtTextOut(x, y, 0, nullptr, text, UINT(count), nullptr);
}

BOOL MetafileRecorder::ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text,
                                  UINT count, const INT* dx) {
    CoverText(x, y, text, int(count));
    // Only an opaque rectangle paints; a clipping one does not widen the bounds.
    if (rect && (options & ETO_OPAQUE)) CoverBox(rect->left, rect->top, rect->right, rect->bottom);
    MetaRecord& r = Add(MetaOp::Text);
    r.a[0] = x;
    r.a[1] = y;
    r.a[2] = std::int32_t(options & (ETO_OPAQUE | ETO_CLIPPED));
    if (rect) {
        r.rect = *rect;
        r.hasRect = true;
    }
    // The text is counted, not terminated, and may be null when count is 0.
    if (count > 0) r.text.assign(text, count);
    if (dx && count > 0) {
        r.dx.assign(dx, dx + count);
    } else if (format_ == Format::Emf && count > 0 && dc_) {
        // Enhanced metafiles carry the advances, so other programs space the text as we do.
        HDC hdc = HDC(dc_->Handle());
        // One advance for each byte, measured with the font selected now. A WMF list keeps dx
        // empty, so its text is spaced by the font used at playback.
        for (UINT i = 0; i < count; ++i) {
            UINT code = static_cast<unsigned char>(text[i]);
            INT width = 0;
            GetCharWidth32A(hdc, code, code, &width);
            r.dx.push_back(width);
        }
    }
    return TRUE;
}

MetafileRecorder* LookupRecorder(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    // The cast gives null both for a DC without a recorder and for one with another kind of
    // recorder.
    return dc ? dynamic_cast<MetafileRecorder*>(dc->Recorder()) : nullptr;
}

} // namespace platform
