// The display list every metafile passes through: the recorder makes one from the calls on a
// metafile DC, the WMF and EMF readers make one from file bytes, the writers turn one into
// bytes, and the player draws one on any DC. Coordinates are logical, as the calls gave them.
//
// Objects live in numbered slots: a Create record puts a pen, brush or font into a slot (a
// format's other objects, such as palettes and regions, take their slot as Other), Select and
// Delete name the slot, SelectStock names a stock object by its GetStockObject index.
#pragma once

#include "platform/include/win32_gdi.h"
#include "platform/include/win32_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class MetaOp : std::uint8_t {
    // DC state: a[0] (and a[1]) hold the value.
    SaveDC,
    RestoreDC,
    SetBkMode,
    SetBkColor,
    SetTextColor,
    SetROP2,
    SetPolyFillMode,
    SetTextAlign,
    SetStretchBltMode,
    SetMapMode,
    SetWindowOrg,
    SetWindowExt,
    SetViewportOrg,
    SetViewportExt,
    // Objects: a[0] the slot (SelectStock: the stock index).
    CreatePen,
    CreateBrush,
    CreateFont,
    CreateOther,
    SelectObject,
    SelectStock,
    DeleteObject,
    // Drawing. Shapes: a[0..3] left, top, right, bottom; RoundRect a[4..5] the corner size;
    // Arc, Chord and Pie a[4..7] the two radial points.
    MoveTo,
    LineTo,
    Polyline,
    PolylineTo,
    PolyBezier,
    PolyBezierTo,
    Polygon,
    PolyPolygon,  // points and counts
    PolyPolyline, // points and counts
    Rectangle,
    Ellipse,
    RoundRect,
    Arc,
    Chord,
    Pie,
    // ExtTextOut: a[0], a[1] the point, a[2] the options; rect when hasRect; text and dx.
    Text,
    // a[0..3] destination x, y, w, h; a[4..7] source x, y, w, h; a[8] the raster operation;
    // data: the BITMAPINFO (a[9] bytes) followed by the bits.
    StretchDIB,
    PatBlt,   // a[0..3] x, y, w, h; a[4] the raster operation
    SetPixel, // a[0], a[1] the point, a[2] the colour
    // Clipping: rectangles a[0..3]; SelectClipRegion: a[0] the mode, rects in device units
    // (none: the clip is removed).
    IntersectClipRect,
    ExcludeClipRect,
    SelectClipRegion,
    // Paths; SelectClipPath: a[0] the mode.
    BeginPath,
    EndPath,
    AbortPath,
    CloseFigure,
    FillPath,
    StrokePath,
    StrokeAndFillPath,
    SelectClipPath,
};

struct MetaRecord {
    MetaOp op = MetaOp::SaveDC;
    std::int32_t a[10] = {};
    std::vector<POINT> points;
    std::vector<std::int32_t> counts;
    std::string text;               // Windows-1252
    std::vector<std::int32_t> dx;   // text advances, empty when the font's own are used
    std::vector<std::uint8_t> data; // StretchDIB: BITMAPINFO and bits
    std::vector<RECT> rects;        // SelectClipRegion
    RECT rect{0, 0, 0, 0};
    bool hasRect = false;
    LOGPEN pen{};
    LOGBRUSH brush{};
    LOGFONTA font{};

    MetaRecord() = default;
    explicit MetaRecord(MetaOp o) : op(o) {}
};

struct MetaList {
    std::vector<MetaRecord> records;
    int slots = 0;        // object slots the records use (highest slot + 1 at least)
    bool complete = true; // false when reading stopped at a broken record
    // What the drawing covers in the recording DC's device units (inclusive), when known.
    bool hasBounds = false;
    RECT bounds{0, 0, -1, -1};
};

// What a stock object is, for formats that have no stock objects (a WMF writes an equivalent
// created object): fills the record's pen, brush or font; returns the object kind (OBJ_PEN,
// OBJ_BRUSH, OBJ_FONT) or 0 for an unknown index.
DWORD StockDescription(int stockIndex, MetaRecord& record);

// a + b for coordinates read from files, kept inside the 32-bit range.
inline LONG ClampedSum(std::int64_t a, std::int64_t b) {
    std::int64_t v = a + b;
    return LONG(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// The GetStockObject index of a stock object, or -1.
int StockIndexOf(const void* object);

// Windows-1252 text to UTF-16 and back (characters without a Windows-1252 form become '?').
std::u16string Cp1252ToUtf16(const std::string& text);
std::string Utf16ToCp1252(const std::u16string& text);

// The size a packed DIB's header and colour table take, and the bits it needs; false when the
// header is not one the platform draws.
bool PackedDibSizes(const BITMAPINFO* info, std::size_t available, std::size_t& headerBytes,
                    std::size_t& bitsBytes);

} // namespace platform
