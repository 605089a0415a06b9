/*
 * Turns a Windows metafile, with or without the placeable header, into objects of the drawing. The
 * file is read whole into memory, its header gives the starting scale, height and y direction, and
 * its records are then run in order by a converter that keeps the state a device context would:
 * map mode, window, current point, selected pen and brush, and font. Drawing records pass points
 * through one conversion and hand them to the editor's append hook. The drawing is detached before
 * the first record and must be attached or restored afterwards.
 */
#include "engine/metafile_import.h"

#include "base/numbers.h"
#include "base/picture_files.h"
#include "base/strings.h"
#include "base/text_files.h"
#include "base/zeroed_memory.h"
#include "engine/drawing_context.h"
#include "engine/editor_hooks.h"
#include "engine/font_description.h"
#include "engine/graphics_kernel.h"
#include "engine/object_import.h"
#include "engine/palette.h"
#include "platform/win32.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Also the most points one polygon or polyline keeps: Poly drops those beyond it.
constexpr int kBufferPoints = 4096;
constexpr std::size_t kTextLength = 255;
constexpr std::size_t kFaceLength = 47;
constexpr std::size_t kMetaHeaderBytes = 18;
constexpr std::size_t kFaceOffset = 18; // of the face name in a LOGFONT16
// A file larger than this is not a drawing's metafile (the format counts its size in 32 bits
// of words, but nothing this program reads is near it).
constexpr long kLargestFile = 64L * 1024 * 1024;

constexpr int kNewEllipse = 3;
constexpr int kNewLine = 6;
constexpr int kNewPolyLine = 9;
constexpr int kNewRectangle = 10;
constexpr int kNewText = 12;
constexpr int kPerInch = 2;

// Records.
constexpr std::uint16_t kSetMapMode = 0x0103;
constexpr std::uint16_t kSetPolyFillMode = 0x0106;
constexpr std::uint16_t kSelectObject = 0x012D;
constexpr std::uint16_t kDeleteObject = 0x01F0;
constexpr std::uint16_t kSetTextColor = 0x0209;
constexpr std::uint16_t kSetWindowOrg = 0x020B;
constexpr std::uint16_t kSetWindowExt = 0x020C;
constexpr std::uint16_t kLineTo = 0x0213;
constexpr std::uint16_t kMoveTo = 0x0214;
constexpr std::uint16_t kPolygon = 0x0324;
constexpr std::uint16_t kPolyline = 0x0325;
constexpr std::uint16_t kEllipse = 0x0418;
constexpr std::uint16_t kRectangle = 0x041B;
constexpr std::uint16_t kTextOut = 0x0521;
constexpr std::uint16_t kPolyPolygon = 0x0538;
constexpr std::uint16_t kRoundRect = 0x061C;
// The other records that make an object: each takes a slot of the table as GDI numbers them,
// so that the pens and brushes created after them are found at their indices.
constexpr std::uint16_t kCreatePalette = 0x00F7;
constexpr std::uint16_t kDibCreatePatternBrush = 0x0142;
constexpr std::uint16_t kCreatePatternBrush = 0x01F9;
constexpr std::uint16_t kCreateRegion = 0x06FF;

constexpr std::uint16_t kBrushNull = 1; // BS_NULL
constexpr std::uint16_t kPenNull = 5;   // PS_NULL

// Built byte by byte, so the pointer needs no alignment.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::int16_t I16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(U16(p));
}
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(U16(p)) | (static_cast<std::uint32_t>(U16(p + 2)) << 16);
}

// The top byte of a COLORREF is a flag, not part of the colour, and is masked off before the
// palette search.
CmykColor NearestPaletteColor(std::uint32_t colorRef) {
    return GetPaletteColor(FindPaletteIndex(ColorRefToCmyk(colorRef & 0xFFFFFF)));
}

// Units per inch and y direction of a map mode; false for the modes that keep both.
bool MapModeUnits(int mode, int* unitsPerInch, int* down) {
    // Indexed by the map mode, MM_LOMETRIC (2) to MM_TWIPS (6); the first two entries are never
    // read, because those modes are handled or turned away separately.
    static const int units[7] = {0, 0, 254, 2540, 100, 1000, 1440};
    if (mode == MM_TEXT) {
        // MM_TEXT counts in pixels, so the screen's resolution stands for the units per inch. At
        // least 1 is kept because the value is later a divisor.
        HDC screen = GetDC(nullptr);
        *unitsPerInch = std::max(1, GetDeviceDpi(screen));
        ReleaseDC(nullptr, screen);
        *down = 1;
        return true;
    }
    // MM_ISOTROPIC and MM_ANISOTROPIC also end here, their scale being set by other means, and the
    // caller's values stay untouched.
    if (mode < MM_LOMETRIC || mode > MM_TWIPS) return false;
    *unitsPerInch = units[mode];
    *down = 0;
    return true;
}

// One record: its function and its parameter words, all within the record.
struct Record {
    std::uint16_t function;
    const std::uint8_t* params;
    std::size_t words;
    // Does not check n: whoever reads a word must first compare with words.
    std::int16_t Word(std::size_t n) const { return I16(params + 2 * n); }
};

// Holds the playback state between records. The point buffer is borrowed from ConvertMetafile,
// which frees it after the last Run.
class MetafileConverter {
public:
    MetafileConverter(POINT* points, int unitsPerInch, int down, int mapMode, int height)
        : points_(points), u_(unitsPerInch), down_(down), mapMode_(mapMode), h_(height) {
        std::memset(&table_, 0, sizeof table_);
        shape_.penColor = shape_.fillColor = GetPaletteColor(255);
        shape_.fill2Color = GetPaletteColor(0);
        shape_.bezier = 2;
        text_.kind = FontKindTrueType;
        CopyString(text_.faceName, "Arial", sizeof text_.faceName - 1);
        text_.size = 16.0f;
        text_.penColor = text_.fillColor = GetPaletteColor(255);
        text_.fill2Color = GetPaletteColor(0);
    }

    // Acts on one record.
    void Run(const Record& r) {
        // Each case asks this before it reads parameters, so a record too short for its function
        // is skipped and the following ones still run.
        auto has = [&](std::size_t words) { return r.words >= words; };
        switch (r.function) {
        case kSetMapMode:
            if (has(1)) {
                mapMode_ = r.Word(0);
                MapModeUnits(mapMode_, &u_, &down_);
            }
            break;
        case kSetPolyFillMode:
            if (has(1)) shape_.fillMode = r.Word(0) == WINDING ? 1 : 0;
            break;
        case kSelectObject:
            if (has(1)) Select(r.Word(0));
            break;
        case kDeleteObject:
            // Kind 0 marks the slot free, and the next created object may take it, as the handle
            // numbering of the metafile expects.
            if (has(1) && r.Word(0) >= 0 && r.Word(0) < kMetafileObjectSlots)
                table_.slots[r.Word(0)].kind = 0;
            break;
        case kSetTextColor:
            if (has(2)) text_.fillColor = NearestPaletteColor(U32(r.params));
            break;
        case kSetWindowOrg:
            // Metafile records hold their arguments in reverse order, so y comes before x here and
            // in the cases below.
            if (has(2)) {
                orgY_ = r.Word(0);
                orgX_ = r.Word(1);
            }
            break;
        case kSetWindowExt:
            // Only the height is used, since Convert needs it to place y. Its sign decides the
            // direction only in the modes without a fixed one; in MM_TWIPS, for instance, y keeps
            // pointing up.
            if (has(1)) {
                h_ = r.Word(0);
                if (mapMode_ == 0 || mapMode_ == MM_ISOTROPIC || mapMode_ == MM_ANISOTROPIC)
                    down_ = h_ >= 0 ? 1 : 0;
            }
            break;
        case kLineTo:
            if (has(2)) {
                const POINT line[2] = {Convert(curX_, curY_), Convert(r.Word(1), r.Word(0))};
                // The current point moves on only if the line was accepted; after a refusal the
                // next line starts from the old point.
                if (Append(kNewLine, line, 2)) {
                    curX_ = r.Word(1);
                    curY_ = r.Word(0);
                }
            }
            break;
        case kMoveTo:
            if (has(2)) {
                curX_ = r.Word(1);
                curY_ = r.Word(0);
            }
            break;
        case kMetaCreatePen:
        case kMetaCreateBrush:
        case kMetaCreateFont:
        case kCreatePalette:
        case kDibCreatePatternBrush:
        case kCreatePatternBrush:
        case kCreateRegion:
            MapMetafileObject(&table_, r.function, r.params, r.words * 2, u_);
            // The font takes effect when it is created; Select passes over font slots, so the slot
            // only keeps the numbering right.
            if (r.function == kMetaCreateFont) Font(r);
            break;
        case kPolygon:
        case kPolyline:
            // The count is read unsigned, so one above 32767 does not turn negative and fails the
            // length check in Poly instead.
            if (has(1)) Poly(r, 1, static_cast<std::uint16_t>(r.Word(0)));
            break;
        case kPolyPolygon:
            if (has(1)) PolyPolygon(r);
            break;
        case kEllipse:
            if (has(4)) Ellipse(r.Word(3), r.Word(2), r.Word(1), r.Word(0));
            break;
        case kRectangle:
            if (has(4)) Rectangle(r.Word(3), r.Word(2), r.Word(1), r.Word(0));
            break;
        case kRoundRect:
            // The first two words are the height and width of the corner ellipse; they are passed
            // over and the shape becomes a plain rectangle.
            if (has(6)) Rectangle(r.Word(5), r.Word(4), r.Word(3), r.Word(2));
            break;
        case kTextOut:
            if (has(1)) TextOut(r);
            break;
        default:
            break;
        }
    }

private:
    // A logical point as the object writer takes it in per-inch units, y mirrored by it.
    POINT Convert(std::int32_t x, std::int32_t y) const {
        // The two directions give opposite signs. With h_ 1000, orgY_ 200 and y 300, a downward
        // axis gives 300 - 1000 - 200 = -900 and an upward one 1000 + 200 - 300 = 900.
        return POINT{x - orgX_, down_ ? y - h_ - orgY_ : h_ + orgY_ - y};
    }

    bool Append(int kind, const POINT* points, int count, const char* text = nullptr) {
        EditorHooks* hooks = GetEditorHooks();
        // Without the hook every append counts as refused.
        if (!hooks->appendNewObject) return false;
        return hooks->appendNewObject(kind, points, count, text, &shape_, text ? &text_ : nullptr,
                                      kPerInch, u_, 1) != -1;
    }

    // The render type follows both the brush and the pen in use: a null pen leaves the fill
    // alone, a null brush the outline alone, whichever of the two was selected last.
    void Select(int index) {
        if (index < 0 || index >= kMetafileObjectSlots) return;
        const MetafileObject& slot = table_.slots[index];
        // Free slots, fonts, palettes and regions change nothing here.
        if (slot.kind != kMetaCreateBrush && slot.kind != kMetaCreatePen) return;
        const bool brush = slot.kind == kMetaCreateBrush;
        if (brush) {
            shape_.fillColor = slot.color;
            nullBrush_ = slot.rawStyle == kBrushNull;
        } else {
            shape_.penColor = slot.color;
            shape_.lineStyle = static_cast<std::uint16_t>(slot.lineStyle);
            shape_.lineWidth = slot.lineWidth;
            nullPen_ = slot.rawStyle == kPenNull;
        }
        // With both null, the part just selected is the one left out: a null brush chosen last
        // gives RenderOutline, a null pen chosen last RenderFill.
        if (nullBrush_ && nullPen_)
            shape_.renderType = brush ? RenderOutline : RenderFill;
        else
            shape_.renderType = nullBrush_ ? RenderOutline
                                : nullPen_ ? RenderFill
                                           : RenderOutlineFill;
    }

    void Font(const Record& r) {
        const std::size_t bytes = r.words * 2;
        // A record that ends before the face name leaves the font as it was. Passing this check
        // also guarantees the height, weight and italic bytes read below.
        if (bytes <= kFaceOffset) return;
        const char* face = reinterpret_cast<const char*>(r.params + kFaceOffset);
        // The name may fill the record without a terminating zero, so the search stops at the
        // record's end.
        const std::size_t length = std::min({strnlen(face, bytes - kFaceOffset), kFaceLength});
        if (length == 0) return;
        std::memcpy(text_.faceName, face, length);
        text_.faceName[length] = '\0';
        text_.kind = FontKindTrueType;
        // The height may be negative, which in GDI selects character height over cell height; only
        // its size counts. At 1440 units per inch, -240 gives 240 * 72 / 1440 = 12 points.
        const float size = static_cast<float>(std::abs(static_cast<int>(r.Word(0)))) * 72.0f /
                           static_cast<float>(u_);
        text_.size = std::clamp(size, 4.0f, 1000.0f);
        const std::uint8_t italic = r.params[10];
        const int weight = r.Word(4);
        text_.style = static_cast<std::int16_t>(
            (italic ? text_.style | FontStyleItalic : text_.style & ~FontStyleItalic));
        text_.style = static_cast<std::int16_t>(
            (weight > 400 ? text_.style | FontStyleBold : text_.style & ~FontStyleBold));
    }

    // count points as x, y word pairs from word `first`, within the record and the buffer.
    bool Poly(const Record& r, std::size_t first, std::size_t count) {
        // An empty or overlong list returns true: it is skipped, not refused, so PolyPolygon goes
        // on to its next polygon. False is kept for a refused object.
        if (count == 0 || first + 2 * count > r.words) return true;
        const int n = static_cast<int>(std::min<std::size_t>(count, kBufferPoints));
        for (int i = 0; i < n; ++i)
            points_[i] =
                Convert(r.Word(first + 2 * std::size_t(i)), r.Word(first + 2 * std::size_t(i) + 1));
        return Append(kNewPolyLine, points_, n);
    }

    void PolyPolygon(const Record& r) {
        const std::size_t polygons = static_cast<std::uint16_t>(r.Word(0));
        if (1 + polygons > r.words) return;
        // The point counts of all polygons come first, then the points. Two polygons of 3 and 4
        // points have counts in words 1 and 2 and points from word 3 and from word 9, ending
        // before word 17. Each becomes an object of its own.
        std::size_t at = 1 + polygons;
        for (std::size_t i = 0; i < polygons; ++i) {
            const std::size_t count = static_cast<std::uint16_t>(r.Word(1 + i));
            if (at + 2 * count > r.words) return;
            if (!Poly(r, at, count)) return;
            at += 2 * count;
        }
    }

    // The writer takes an ellipse as its centre and its radii.
    void Ellipse(int left, int top, int right, int bottom) {
        // Only the centre goes through Convert; the radii are lengths and must not be shifted by
        // the origin. The box 10, 20, 110, 80 gives centre 60, 50 and radii 50, 30.
        const POINT p[2] = {Convert((left + right) / 2, (top + bottom) / 2),
                            POINT{std::abs(right - left) / 2, std::abs(bottom - top) / 2}};
        Append(kNewEllipse, p, 2);
    }

    // Right and bottom are outside the rectangle.
    void Rectangle(int left, int top, int right, int bottom) {
        const POINT a = Convert(left, top), b = Convert(right - 1, bottom - 1);
        // The corners are put in order after conversion, smallest x with largest y first, so the
        // result does not depend on the y direction.
        const POINT p[2] = {POINT{std::min(a.x, b.x), std::max(a.y, b.y)},
                            POINT{std::max(a.x, b.x), std::min(a.y, b.y)}};
        Append(kNewRectangle, p, 2);
    }

    // The string (padded to whole words) is followed by the point of the text cell's top.
    void TextOut(const Record& r) {
        const std::size_t length = static_cast<std::uint16_t>(r.Word(0));
        // Five characters take three words, so y is word 4 and x is word 5.
        const std::size_t stringWords = (length + 1) / 2;
        if (1 + stringWords + 2 > r.words) return;
        const char* s = reinterpret_cast<const char*>(r.params + 2);
        // Cut at kTextLength or at the first zero byte, but the position above still follows from
        // the full stored length.
        std::string text(s, strnlen(s, std::min(length, kTextLength)));
        const int y = r.Word(1 + stringWords), x = r.Word(2 + stringWords);
        POINT at = Convert(x, y);
        // The whole font size in logical units, not a measured ascent: 12 points at 1440 per inch
        // are 240. It moves the point down from the top of the cell, which is plus or minus
        // depending on the sign Convert gave y.
        const LONG ascent = RoundToLong(static_cast<float>(u_) * text_.size / 72.0f);
        at.y += down_ ? ascent : -ascent;
        Append(kNewText, &at, 1, text.c_str());
    }

    POINT* points_;
    MetafileObjectTable table_;
    GxAttributes shape_{};
    FontSpec text_{};
    int u_;
    int down_;
    int mapMode_;
    std::int32_t h_;
    std::int32_t orgX_ = 0, orgY_ = 0;
    // Kept in logical units and converted only when a line is drawn, so a change of window origin
    // in between applies to both ends.
    std::int32_t curX_ = 0, curY_ = 0;
    // Both are remembered because selecting one tool must not forget that the other is null.
    bool nullPen_ = false, nullBrush_ = false;
};

} // namespace

int MapMetafileObject(MetafileObjectTable* table, std::uint16_t kind,
                      const std::uint8_t* parameters, std::size_t size, int unitsPerInch) {
    if (!table) return -1;
    // A pen needs its style, a width point and a colour (2 + 4 + 4 bytes), a brush at least its
    // style and colour (2 + 4). A shorter record takes no slot.
    if ((kind == kMetaCreatePen && size < 10) || (kind == kMetaCreateBrush && size < 6)) return -1;
    MetafileObject* slot = nullptr;
    // The lowest free slot is taken, as GDI does: after three creations fill slots 0 to 2 and slot
    // 1 is deleted, the next object gets index 1. Any other order would make later select records
    // pick the wrong object.
    for (MetafileObject& s : table->slots)
        if (s.kind == 0) {
            slot = &s;
            break;
        }
    if (!slot) return -1;
    *slot = MetafileObject{};
    // The kinds without a branch below keep only this mark, which is enough to hold their index.
    slot->kind = kind;
    if (kind == kMetaCreateBrush) {
        slot->rawStyle = U16(parameters);
        slot->color = slot->rawStyle == kBrushNull ? GetPaletteColor(0)
                                                   : NearestPaletteColor(U32(parameters + 2));
    } else if (kind == kMetaCreatePen) {
        slot->rawStyle = U16(parameters);
        if (slot->rawStyle == kPenNull) {
            slot->color = GetPaletteColor(0);
            return 0;
        }
        slot->color = NearestPaletteColor(U32(parameters + 6));
        // Indexed by the GDI pen style, PS_SOLID (0) to PS_DASHDOTDOT (4); any other style falls
        // back to 0.
        static const std::int16_t styles[5] = {0, 8, 2, 1, 5};
        slot->lineStyle = slot->rawStyle < 5 ? styles[slot->rawStyle] : 0;
        // Logical units to points, then held within 0 to 12: at 1440 units per inch a width of 40
        // becomes 2, and a negative width becomes 0.
        const float width = static_cast<float>(I16(parameters + 2)) * 72.0f /
                            static_cast<float>(std::max(1, unitsPerInch));
        slot->lineWidth = static_cast<std::int16_t>(std::clamp(RoundToLong(width), 0, 12));
    }
    return 0;
}

int ConvertMetafile(DrawingContext* context, const std::uint8_t* bytes, std::size_t size,
                    int mapMode, int xExtent, int yExtent) {
    (void)xExtent;
    if (!context || !bytes) return -1;
    std::size_t header = 0;
    int u = 1000, down = 1, height = yExtent;
    const bool placeable = size >= 4 && U32(bytes) == kPlaceableWmfKey;
    if (placeable) {
        // The placeable header is 22 bytes long, with the top of the bounding box at 8, its bottom
        // at 12 and the units per inch at 14. What it says replaces the caller's mode and extent.
        header = 22;
        if (size < header) return -1;
        const int top = I16(bytes + 8), bottom = I16(bytes + 12);
        height = std::abs(top - bottom);
        u = std::max(60, static_cast<int>(U16(bytes + 14)));
        down = bottom > top ? 1 : 0;
        // Mode 0 lets a later SetWindowExt decide the y direction by its sign.
        mapMode = 0;
    } else {
        if (mapMode == 0) mapMode = MM_TEXT;
        if (!MapModeUnits(mapMode, &u, &down)) {
            u = 1000;
            down = 1;
        }
    }
    // The metafile header: its own size and the whole metafile's, both in words.
    if (size < header + kMetaHeaderBytes) return -1;
    const std::uint8_t* meta = bytes + header;
    const std::size_t headerBytes = 2 * std::size_t(U16(meta + 2));
    if (headerBytes < kMetaHeaderBytes) return -1;
    // The smaller of the stated and the real size counts, so a truncated file still gives the
    // records that are complete.
    const std::size_t end = std::min<std::size_t>(size - header, 2 * std::size_t(U32(meta + 6)));

    auto* points = static_cast<POINT*>(AllocZeroed(kBufferPoints * sizeof(POINT)));
    if (!points) return -1;
    DetachedDrawing detached{};
    // Detached only after the last check that can fail, so the early returns have nothing to
    // restore.
    DetachDrawingForImport(context, &detached);
    MetafileConverter converter(points, u, down, mapMode, height);
    // Six bytes are the four of the size and the two of the function. As recordBytes is at least 6
    // whenever the loop goes on, it always advances.
    for (std::size_t at = headerBytes; at + 6 <= end;) {
        const std::size_t recordBytes = 2 * std::size_t(U32(meta + at));
        // A record is at least its size and function; one that is shorter or runs past the
        // end stops the conversion.
        if (recordBytes < 6 || recordBytes > end - at) break;
        const Record record{U16(meta + at + 4), meta + at + 6, (recordBytes - 6) / 2};
        converter.Run(record);
        at += recordBytes;
    }
    FreeMemory(&points);
    // If attaching fails, the detached drawing has to be put back before returning.
    if (!AttachImportedObjects(context, &detached)) {
        RestoreDetachedDrawing(context, &detached);
        return -1;
    }
    return 0;
}

int ImportMetafileFile(DrawingContext* context, char* folder, char* name) {
    if (!context || !folder || !name) return -1;
    FILE* file = OpenPathFile(folder, name, nullptr, "rb");
    if (!file) return -1;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    std::string bytes;
    // An empty file, one whose length could not be found and one above the limit are all refused
    // before memory is taken.
    bool read = length > 0 && length <= kLargestFile && std::fseek(file, 0, SEEK_SET) == 0;
    if (read) {
        bytes.resize(static_cast<std::size_t>(length));
        read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!read) return -1;
    // With mode 0 and no extent, a file without the placeable header starts in MM_TEXT with height
    // 0 until its own records set them.
    return ConvertMetafile(context, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                           bytes.size(), 0, 0, 0);
}
