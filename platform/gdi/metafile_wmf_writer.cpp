/*
 * Turns a display list into the bytes of a Windows metafile. Write puts down a header, passes each
 * record to Op and then fills in the header fields that are known only at the end. Op first offers
 * a record to PathOp, which gathers path figures and turns finished paths into plain polygons and
 * polylines; what PathOp declines is written as a record of its own. WriterState follows what a
 * player's device context would hold at that point, so that pens, fill modes and clip paths can be
 * changed for one shape and put back. Fills under a clip path are cut to it geometrically before
 * they are written.
 */
#include "platform/gdi/metafile_wmf_writer.h"

#include "platform/gdi/metafile_bytes.h"
#include "platform/gdi/metafile_geometry.h"
#include "platform/include/win32_metafile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>

namespace platform {
namespace {

using Contours = std::vector<std::vector<POINT>>;

// What a list slot holds, kept because the list names only the slot when it selects an object,
// while SelectIndex needs the kind and the pen or brush style.
struct Described {
    DWORD kind = 0;
    MetaRecord record;
};

// The part of the device context that later output depends on. SaveDC copies it whole and
// RestoreDC puts it back, so a field added here is saved and restored too.
struct WriterState {
    // -2 means the selected pen was deleted from the table while still selected, so it can no
    // longer be selected again by index.
    int penIndex = -1;                 // file index of the selected pen; -1 the DC's default
    MetaRecord pen{MetaOp::CreatePen}; // its description
    bool penNull = false;
    bool brushNull = false;
    int fillMode = ALTERNATE;
    bool xFlip = false, yFlip = false; // window or viewport extents of opposite signs
    SIZE windowExt{1, 1}, viewportExt{1, 1};
    bool clipping = false; // a clip path is in force
    Contours clip;
    int clipFill = ALTERNATE;
};

class WmfWriter {
public:
    std::vector<std::uint8_t> Write(const MetaList& list);

private:
    std::size_t Begin(std::uint16_t function);
    void End(std::size_t start);
    void Record(std::uint16_t function, std::initializer_list<int> words);
    // Coordinates are 16 bits in the file. Clamping keeps 40000 at 32767, where a plain cast would
    // wrap it to -25536.
    void Coord(std::int64_t v) { out_.I16(ClampToWmf(v)); }

    int NewIndex();
    void WriteCreate(const MetaRecord& description, DWORD kind, int index);
    void SelectIndex(int index, DWORD kind, const MetaRecord& description);
    void CreateSlot(const MetaRecord& r);
    void SelectSlot(int slot);
    void SelectStock(int stock);
    void DeleteSlot(int slot);
    void UpdateFlips();

    void Op(const MetaRecord& r);
    void PointsRecord(std::uint16_t function, const std::vector<POINT>& points);
    void PolyPolygon(const Contours& contours);
    void Box(std::uint16_t function, const std::int32_t* a, int extra);
    void Text(const MetaRecord& r);
    void StretchDib(const MetaRecord& r);

    // Paths.
    bool PathOp(const MetaRecord& r);
    void AddFigure(std::vector<POINT> points, bool closed);
    Contours PathContours(bool closeAll) const;
    void FillWithoutPen(const Contours& contours, int fillMode);
    // A filled shape under a clip path: the pieces of it inside the path.
    bool ClippedFill(const Contours& shape);

    ByteWriter out_;
    // One flag for each file object index, shared by list objects and stock objects. It must match
    // the table a player builds, because create records do not carry an index.
    std::vector<bool> used_;
    // Highest file index ever handed out. It does not fall on deletion, since the header's table
    // must have room for the peak.
    int highest_ = -1;
    // In words. It starts at 3, the size of a record without parameters, such as the one that ends
    // the file.
    std::uint32_t largest_ = 3;
    std::map<int, int> fileOf_; // list slot -> file index
    // Has the same keys as fileOf_; CreateSlot and DeleteSlot change both together.
    std::map<int, Described> slotDesc_;
    std::map<int, int> stockFile_; // stock index -> file index
    WriterState state_;
    std::vector<WriterState> saved_;
    // The position that PolylineTo and PolyBezierTo start from, which the file's own polyline
    // record needs as an explicit first point.
    POINT current_{0, 0};
    bool building_ = false;
    Contours figures_;
    // Runs parallel to figures_, one flag for each figure, so the two must be filled and cleared
    // together.
    std::vector<bool> figureClosed_;
    bool figureOpen_ = false;
};

// Leaves room for the 32-bit size and returns the record's byte offset, which must be handed to
// End once the parameters are written.
std::size_t WmfWriter::Begin(std::uint16_t function) {
    std::size_t start = out_.Size();
    out_.U32(0);
    out_.U16(function);
    return start;
}

// Pads the record to whole words and puts its size, counted from its own start, into the space
// Begin left. A select record has 4 + 2 + 2 = 8 bytes and so gets size 4.
void WmfWriter::End(std::size_t start) {
    if ((out_.Size() - start) % 2) out_.U8(0);
    auto words = std::uint32_t((out_.Size() - start) / 2);
    out_.PutU32(start, words);
    largest_ = std::max(largest_, words);
}

// For parameters that are modes, indexes or counts: each is cut to its low 16 bits, not clamped,
// so -1 is written as 0xFFFF. Coordinates go through Coord instead.
void WmfWriter::Record(std::uint16_t function, std::initializer_list<int> words) {
    std::size_t start = Begin(function);
    for (int w : words) out_.U16(std::uint16_t(w));
    End(start);
}

// Takes the lowest free index, as a player does when it meets a create record. With indexes 0 and
// 2 occupied it returns 1; with none free the table grows by one.
int WmfWriter::NewIndex() {
    auto it = std::find(used_.begin(), used_.end(), false);
    int index = int(it - used_.begin());
    if (it == used_.end())
        used_.push_back(true);
    else
        *it = true;
    highest_ = std::max(highest_, index);
    return index;
}

// The index is not written: the player derives it from the order of creations and deletions.
// NewIndex must therefore be called once for each create record, in the same order as the records.
void WmfWriter::WriteCreate(const MetaRecord& d, DWORD kind, int /*index*/) {
    if (kind == OBJ_PEN) {
        std::size_t s = Begin(META_CREATEPENINDIRECT);
        out_.U16(std::uint16_t(d.pen.lopnStyle));
        Coord(d.pen.lopnWidth.x);
        Coord(d.pen.lopnWidth.y);
        out_.U32(d.pen.lopnColor);
        End(s);
    } else if (kind == OBJ_BRUSH) {
        std::size_t s = Begin(META_CREATEBRUSHINDIRECT);
        out_.U16(std::uint16_t(d.brush.lbStyle));
        out_.U32(d.brush.lbColor);
        out_.U16(std::uint16_t(d.brush.lbHatch));
        End(s);
    } else {
        const LOGFONTA& f = d.font;
        std::size_t s = Begin(META_CREATEFONTINDIRECT);
        Coord(f.lfHeight);
        Coord(f.lfWidth);
        Coord(f.lfEscapement);
        Coord(f.lfOrientation);
        Coord(f.lfWeight);
        for (BYTE b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                       f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily})
            out_.U8(b);
        // At most 31 characters are copied into a zeroed buffer, so the name in the file ends in a
        // zero even when the source fills all its 32 bytes.
        char face[LF_FACESIZE] = {};
        std::memcpy(face, f.lfFaceName, LF_FACESIZE - 1);
        out_.Append(face, sizeof face);
        End(s);
    }
}

// Writes the selection and mirrors it in state_. The pen's whole description is kept so that
// FillWithoutPen can bring it back; for a brush it is enough to know whether it paints, and a font
// leaves no trace.
void WmfWriter::SelectIndex(int index, DWORD kind, const MetaRecord& d) {
    Record(META_SELECTOBJECT, {index});
    if (kind == OBJ_PEN) {
        state_.penIndex = index;
        state_.pen = d;
        state_.penNull = (d.pen.lopnStyle & PS_STYLE_MASK) == PS_NULL;
    } else if (kind == OBJ_BRUSH) {
        state_.brushNull = d.brush.lbStyle == BS_NULL;
    }
}

void WmfWriter::CreateSlot(const MetaRecord& r) {
    int slot = r.a[0];
    // A slot that is created again gives up its old object first, which frees that file index for
    // NewIndex below and keeps the table from growing.
    if (fileOf_.count(slot)) DeleteSlot(slot);
    DWORD kind = r.op == MetaOp::CreatePen     ? OBJ_PEN
                 : r.op == MetaOp::CreateBrush ? OBJ_BRUSH
                 : r.op == MetaOp::CreateFont  ? OBJ_FONT
                                               : 0;
    // An object of another kind has no create record here. Its slot stays unmapped, so later
    // selections and deletions of it are passed over.
    if (!kind) return;
    int index = NewIndex();
    WriteCreate(r, kind, index);
    fileOf_[slot] = index;
    slotDesc_[slot] = {kind, r};
}

void WmfWriter::SelectSlot(int slot) {
    auto found = fileOf_.find(slot);
    if (found == fileOf_.end()) return;
    const Described& d = slotDesc_[slot];
    SelectIndex(found->second, d.kind, d.record);
}

// Select records name objects in the file's table, so a stock object is written as an ordinary one
// at its first use and shared by later selections. No list slot refers to it, so DeleteSlot never
// frees its index.
void WmfWriter::SelectStock(int stock) {
    MetaRecord d;
    DWORD kind = StockDescription(stock, d);
    if (!kind) return;
    auto found = stockFile_.find(stock);
    int index;
    if (found != stockFile_.end()) {
        index = found->second;
    } else {
        index = NewIndex();
        WriteCreate(d, kind, index);
        stockFile_[stock] = index;
    }
    SelectIndex(index, kind, d);
}

void WmfWriter::DeleteSlot(int slot) {
    auto found = fileOf_.find(slot);
    if (found == fileOf_.end()) return;
    Record(META_DELETEOBJECT, {found->second});
    used_[std::size_t(found->second)] = false;
    if (state_.penIndex == found->second) state_.penIndex = -2; // selected, but gone from the table
    fileOf_.erase(found);
    slotDesc_.erase(slot);
}

// An axis is flipped when its window and viewport extents differ in sign: a window height of -100
// with a viewport height of 100 sets yFlip. Zero counts as positive.
void WmfWriter::UpdateFlips() {
    auto flip = [](LONG w, LONG v) { return (w < 0) != (v < 0); };
    state_.xFlip = flip(state_.windowExt.cx, state_.viewportExt.cx);
    state_.yFlip = flip(state_.windowExt.cy, state_.viewportExt.cy);
}

// Writes a count and then x before y for each point, while the records with a single position put
// y first. Points past 65535 are dropped, because the count is one word.
void WmfWriter::PointsRecord(std::uint16_t function, const std::vector<POINT>& points) {
    std::size_t n = std::min<std::size_t>(points.size(), 0xFFFF);
    std::size_t s = Begin(function);
    out_.U16(std::uint16_t(n));
    for (std::size_t i = 0; i < n; ++i) {
        Coord(points[i].x);
        Coord(points[i].y);
    }
    End(s);
}

// The layout is the number of contours, then all their point counts, then all the points. Both
// loops must cap a contour at the same length, or the counts would no longer match the points
// after them.
void WmfWriter::PolyPolygon(const Contours& contours) {
    std::size_t s = Begin(META_POLYPOLYGON);
    std::size_t n = std::min<std::size_t>(contours.size(), 0xFFFF);
    out_.U16(std::uint16_t(n));
    for (std::size_t i = 0; i < n; ++i)
        out_.U16(std::uint16_t(std::min<std::size_t>(contours[i].size(), 0xFFFF)));
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t count = std::min<std::size_t>(contours[i].size(), 0xFFFF);
        for (std::size_t k = 0; k < count; ++k) {
            Coord(contours[i][k].x);
            Coord(contours[i][k].y);
        }
    }
    End(s);
}

// Shapes: bottom, right, top, left after the extra parameters (written first, last one first).
void WmfWriter::Box(std::uint16_t function, const std::int32_t* a, int extra) {
    std::size_t s = Begin(function);
    // Walks the pairs backwards, y before x. With extra 0 it writes a[3], a[2], a[1], a[0]; with
    // extra 4 it starts at a[7], so the two radial points precede the rectangle. The extra count
    // must be even.
    for (int i = 3 + extra; i >= 0; i -= 2) {
        Coord(a[i]);
        Coord(a[i - 1]);
    }
    End(s);
}

void WmfWriter::Text(const MetaRecord& r) {
    std::size_t n = std::min<std::size_t>(r.text.size(), 0x7FFF);
    UINT options = UINT(r.a[2]) & (ETO_OPAQUE | ETO_CLIPPED);
    // In this record nonzero options mean that a rectangle follows, so the rectangle and the
    // options are written together or not at all.
    bool withRect = r.hasRect && options;
    // The short record has room for the string and the position only, and puts the string first.
    // Anything with a rectangle, spacing or options needs the extended one below.
    if (!withRect && r.dx.empty() && options == 0) {
        std::size_t s = Begin(META_TEXTOUT);
        out_.U16(std::uint16_t(n));
        out_.Append(r.text.data(), n);
        // An odd string gets a zero byte so that the words after it stay aligned; the count still
        // holds the true length.
        if (n % 2) out_.U8(0);
        Coord(r.a[1]);
        Coord(r.a[0]);
        End(s);
        return;
    }
    std::size_t s = Begin(META_EXTTEXTOUT);
    Coord(r.a[1]);
    Coord(r.a[0]);
    out_.U16(std::uint16_t(n));
    out_.U16(std::uint16_t(withRect ? options : 0));
    if (withRect) {
        Coord(r.rect.left);
        Coord(r.rect.top);
        Coord(r.rect.right);
        Coord(r.rect.bottom);
    }
    out_.Append(r.text.data(), n);
    if (n % 2) out_.U8(0);
    // The spacing array, when present, must have one entry for each character. For three
    // characters and the spacings 8 and 7 it becomes 8, 7, 0.
    if (!r.dx.empty())
        for (std::size_t i = 0; i < n; ++i) Coord(i < r.dx.size() ? r.dx[i] : 0);
    End(s);
}

// The list keeps destination x, y, width and height and then the same four for the source; the
// record wants them in reverse, after the raster operation and the colour usage. The bitmap bytes
// follow unchanged.
void WmfWriter::StretchDib(const MetaRecord& r) {
    std::size_t s = Begin(META_STRETCHDIB);
    out_.U32(std::uint32_t(r.a[8]));
    out_.U16(DIB_RGB_COLORS);
    Coord(r.a[7]);
    Coord(r.a[6]);
    Coord(r.a[5]);
    Coord(r.a[4]);
    Coord(r.a[3]);
    Coord(r.a[2]);
    Coord(r.a[1]);
    Coord(r.a[0]);
    out_.Append(r.data.data(), r.data.size());
    End(s);
}

// An open figure is left for later line records to extend; after a closed one the next line starts
// a new figure at current_.
void WmfWriter::AddFigure(std::vector<POINT> points, bool closed) {
    figures_.push_back(std::move(points));
    figureClosed_.push_back(closed);
    figureOpen_ = !closed;
}

// Figures of fewer than two points, such as a lone MoveTo, are dropped. Polygon records close
// themselves, so closeAll adds no point. For polylines a closed figure gets its first point again:
// a triangle gives three points to fill but four to stroke.
Contours WmfWriter::PathContours(bool closeAll) const {
    Contours out;
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        if (figures_[i].size() < 2) continue;
        out.push_back(figures_[i]);
        if (!closeAll && figureClosed_[i]) out.back().push_back(figures_[i].front());
    }
    return out;
}

// Draws contours with the brush alone: the pen is swapped for a null one around the fill.
void WmfWriter::FillWithoutPen(const Contours& contours, int fillMode) {
    // Returning here keeps an empty fill from writing any pen or mode changes.
    if (contours.empty()) return;
    int oldFill = state_.fillMode;
    if (fillMode != oldFill) Record(META_SETPOLYFILLMODE, {fillMode});
    bool swapPen = !state_.penNull;
    // Copied before SelectStock overwrites the pen fields of state_. The temporary fill mode is
    // written to the file only, so state_.fillMode needs no restoring.
    WriterState keep = state_;
    if (swapPen) SelectStock(NULL_PEN);
    PolyPolygon(contours);
    if (swapPen) {
        // A pen still in the table is selected by its index. Index -1 means none was ever
        // selected, so the device context's default, the black pen, is created if need be and
        // selected.
        if (keep.penIndex >= 0 && used_[std::size_t(keep.penIndex)]) {
            SelectIndex(keep.penIndex, OBJ_PEN, keep.pen);
        } else if (keep.penIndex == -1) {
            SelectStock(BLACK_PEN);
        } else {
            // The pen was deleted while selected: select a copy of it.
            int index = NewIndex();
            WriteCreate(keep.pen, OBJ_PEN, index);
            SelectIndex(index, OBJ_PEN, keep.pen);
        }
    }
    if (fillMode != oldFill) Record(META_SETPOLYFILLMODE, {oldFill});
}

// Returns false when the caller should write the shape as usual: no clip path, no brush to fill
// with, or no contours. True means the shape is dealt with, even if no piece of it lies inside the
// path.
bool WmfWriter::ClippedFill(const Contours& shape) {
    if (!state_.clipping || state_.brushNull || shape.empty()) return false;
    Contours pieces;
    int fillMode = state_.fillMode;
    // Clipping needs a convex window. The intersection is the same either way round, so a convex
    // shape serves as the window and the path's contours are cut to it. Those contours then decide
    // what is inside, hence the fill mode stored with the path.
    if (shape.size() == 1 && IsConvex(shape[0])) {
        for (const auto& c : state_.clip) pieces.push_back(ClipToConvex(c, shape[0]));
        fillMode = state_.clipFill;
    } else {
        std::vector<POINT> clip;
        // Here the path is the window and the shape's contours are cut, so the shape's own fill
        // mode stays in force.
        if (state_.clip.size() == 1 && IsConvex(state_.clip[0])) {
            clip = state_.clip[0];
        } else {
            // Neither is convex: the path's bounding box stands in for it.
            LONG l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
            for (const auto& c : state_.clip)
                for (const POINT& p : c) {
                    l = std::min(l, p.x), t = std::min(t, p.y);
                    r = std::max(r, p.x), b = std::max(b, p.y);
                }
            // Without any point in the clip, l is still INT32_MAX and r INT32_MIN. Nothing can
            // show, and true keeps the caller from writing the shape whole.
            if (l > r) return true;
            clip = {{l, t}, {r, t}, {r, b}, {l, b}};
        }
        for (const auto& c : shape) pieces.push_back(ClipToConvex(c, clip));
    }
    // Pieces of fewer than three points enclose no area.
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const std::vector<POINT>& p) { return p.size() < 3; }),
                 pieces.end());
    FillWithoutPen(pieces, fillMode);
    // The outline, if any, is drawn over the pieces unclipped.
    if (!state_.penNull)
        for (auto c : shape) {
            // A polyline does not close itself, so the first point is repeated at the end.
            c.push_back(c.front());
            PointsRecord(META_POLYLINE, c);
        }
    return true;
}

// Returns true when the record has been used up and Op must write nothing for it. Path commands
// are handled at any time, drawing records only between BeginPath and EndPath; state changes in
// between return false and reach the file as usual.
bool WmfWriter::PathOp(const MetaRecord& r) {
    switch (r.op) {
    case MetaOp::BeginPath:
        building_ = true;
        figures_.clear();
        figureClosed_.clear();
        figureOpen_ = false;
        return true;
    // The figures stay, for the fill, stroke or clip command that follows and clears them.
    case MetaOp::EndPath:
        building_ = false;
        figureOpen_ = false;
        return true;
    case MetaOp::AbortPath:
        building_ = false;
        figures_.clear();
        figureClosed_.clear();
        return true;
    case MetaOp::CloseFigure:
        if (!figureClosed_.empty()) figureClosed_.back() = true;
        figureOpen_ = false;
        return true;
    case MetaOp::FillPath:
        // The pen must not draw here, since filling a path leaves no outline.
        FillWithoutPen(PathContours(true), state_.fillMode);
        figures_.clear();
        figureClosed_.clear();
        return true;
    case MetaOp::StrokePath:
        for (const auto& c : PathContours(false)) PointsRecord(META_POLYLINE, c);
        figures_.clear();
        figureClosed_.clear();
        return true;
    case MetaOp::StrokeAndFillPath:
        PolyPolygon(PathContours(true));
        figures_.clear();
        figureClosed_.clear();
        return true;
    case MetaOp::SelectClipPath:
        // The clip lives in state_, so SaveDC and RestoreDC carry it along. The fill mode is
        // stored with it because later changes of mode must not alter which points the path
        // contains.
        state_.clip = PathContours(true);
        state_.clipFill = state_.fillMode;
        state_.clipping = true;
        figures_.clear();
        figureClosed_.clear();
        return true;
    default:
        break;
    }
    if (!building_) return false;
    // Figures of the path being built.
    switch (r.op) {
    case MetaOp::MoveTo:
        current_ = {r.a[0], r.a[1]};
        AddFigure({current_}, false);
        break;
    case MetaOp::LineTo:
    case MetaOp::PolylineTo:
    case MetaOp::PolyBezierTo: {
        // With no open figure, as after CloseFigure or at the start of a path, the line begins at
        // the current position.
        if (!figureOpen_) AddFigure({current_}, false);
        std::vector<POINT> more;
        if (r.op == MetaOp::LineTo)
            more = {{r.a[0], r.a[1]}};
        else if (r.op == MetaOp::PolylineTo)
            more = r.points;
        else
            more = FlattenBeziers(current_, r.points.data(), r.points.size());
        figures_.back().insert(figures_.back().end(), more.begin(), more.end());
        // Must follow the insertion, so that the next line or curve starts where this one ended.
        if (!figures_.back().empty()) current_ = figures_.back().back();
        break;
    }
    case MetaOp::Polyline:
        AddFigure(r.points, false);
        break;
    case MetaOp::PolyBezier:
        if (!r.points.empty()) {
            // The first point is the start of the curve and not a control point, so it is added by
            // itself and the rest is flattened from it.
            std::vector<POINT> f = {r.points[0]};
            std::vector<POINT> more =
                FlattenBeziers(r.points[0], r.points.data() + 1, r.points.size() - 1);
            f.insert(f.end(), more.begin(), more.end());
            AddFigure(std::move(f), false);
        }
        break;
    case MetaOp::Polygon:
        AddFigure(r.points, true);
        break;
    case MetaOp::PolyPolygon:
    case MetaOp::PolyPolyline: {
        std::size_t base = 0;
        // Counts of 3 and 4 take points 0 to 2 and then 3 to 6. The counts must not be negative or
        // add up to more than the points there are, or the iterators leave the vector.
        for (std::int32_t n : r.counts) {
            AddFigure({r.points.begin() + std::ptrdiff_t(base),
                       r.points.begin() + std::ptrdiff_t(base + std::size_t(n))},
                      r.op == MetaOp::PolyPolygon);
            base += std::size_t(n);
        }
        break;
    }
    case MetaOp::Rectangle:
        // The right and bottom edges are exclusive: a rectangle from 0, 0 to 10, 10 gives corners
        // up to 9, 9.
        AddFigure({{r.a[0], r.a[1]},
                   {r.a[2] - 1, r.a[1]},
                   {r.a[2] - 1, r.a[3] - 1},
                   {r.a[0], r.a[3] - 1}},
                  true);
        break;
    default:
        return false; // drawn as usual
    }
    return true;
}

void WmfWriter::Op(const MetaRecord& r) {
    if (PathOp(r)) return;
    const std::int32_t* a = r.a;
    switch (r.op) {
    case MetaOp::SaveDC:
        Record(META_SAVEDC, {});
        saved_.push_back(state_);
        break;
    case MetaOp::RestoreDC: {
        int count = int(saved_.size());
        // A negative number counts back from the latest save, a positive one names a level from 1.
        // With three levels saved, -1 gives target 3 and leaves two, while 2 restores the second
        // and leaves one.
        int target = a[0] < 0 ? count + a[0] + 1 : a[0];
        // A restore without a matching save, or one to level 0, is left out of the file as well,
        // so the file and state_ stay in step.
        if (target < 1 || target > count) break;
        Record(META_RESTOREDC, {a[0]});
        state_ = saved_[std::size_t(target - 1)];
        saved_.resize(std::size_t(target - 1));
        break;
    }
    case MetaOp::SetBkMode:
        Record(META_SETBKMODE, {a[0]});
        break;
    case MetaOp::SetBkColor:
    case MetaOp::SetTextColor: {
        std::size_t s = Begin(r.op == MetaOp::SetBkColor ? META_SETBKCOLOR : META_SETTEXTCOLOR);
        out_.U32(std::uint32_t(a[0]));
        End(s);
        break;
    }
    case MetaOp::SetROP2:
        Record(META_SETROP2, {a[0]});
        break;
    case MetaOp::SetPolyFillMode:
        Record(META_SETPOLYFILLMODE, {a[0]});
        // FillWithoutPen returns to this mode after a temporary change, and SelectClipPath stores
        // it with the clip.
        state_.fillMode = a[0];
        break;
    case MetaOp::SetTextAlign:
        Record(META_SETTEXTALIGN, {a[0]});
        break;
    case MetaOp::SetStretchBltMode:
        Record(META_SETSTRETCHBLTMODE, {a[0]});
        break;
    case MetaOp::SetMapMode:
        Record(META_SETMAPMODE, {a[0]});
        break;
    case MetaOp::SetWindowOrg:
    case MetaOp::SetWindowExt:
    case MetaOp::SetViewportOrg:
    case MetaOp::SetViewportExt: {
        static const std::uint16_t functions[] = {META_SETWINDOWORG, META_SETWINDOWEXT,
                                                  META_SETVIEWPORTORG, META_SETVIEWPORTEXT};
        // The table is indexed by the distance from SetWindowOrg, so these four operations must
        // stay adjacent and in this order in MetaOp.
        std::size_t s = Begin(functions[int(r.op) - int(MetaOp::SetWindowOrg)]);
        Coord(a[1]);
        Coord(a[0]);
        End(s);
        if (r.op == MetaOp::SetWindowExt) state_.windowExt = {a[0], a[1]};
        if (r.op == MetaOp::SetViewportExt) state_.viewportExt = {a[0], a[1]};
        UpdateFlips();
        break;
    }
    case MetaOp::CreatePen:
    case MetaOp::CreateBrush:
    case MetaOp::CreateFont:
    case MetaOp::CreateOther:
        CreateSlot(r);
        break;
    case MetaOp::SelectObject:
        SelectSlot(a[0]);
        break;
    case MetaOp::SelectStock:
        SelectStock(a[0]);
        break;
    case MetaOp::DeleteObject:
        DeleteSlot(a[0]);
        break;
    case MetaOp::MoveTo:
    case MetaOp::LineTo: {
        std::size_t s = Begin(r.op == MetaOp::MoveTo ? META_MOVETO : META_LINETO);
        Coord(a[1]);
        Coord(a[0]);
        End(s);
        current_ = {a[0], a[1]};
        break;
    }
    case MetaOp::Polyline:
        PointsRecord(META_POLYLINE, r.points);
        break;
    case MetaOp::PolylineTo:
    case MetaOp::PolyBezierTo: {
        std::vector<POINT> more = r.op == MetaOp::PolylineTo
                                      ? r.points
                                      : FlattenBeziers(current_, r.points.data(), r.points.size());
        if (more.empty()) break;
        // The file's polyline knows nothing of the current position, so that point is put in
        // front. From 0, 0 the points 5, 0 and 5, 5 become a polyline of three.
        more.insert(more.begin(), current_);
        PointsRecord(META_POLYLINE, more);
        current_ = more.back();
        // A polyline does not move the player's position either. Without this move a following
        // LineTo would start from the old point.
        std::size_t s = Begin(META_MOVETO);
        Coord(current_.y);
        Coord(current_.x);
        End(s);
        break;
    }
    case MetaOp::PolyBezier:
        if (!r.points.empty()) {
            std::vector<POINT> f = {r.points[0]};
            std::vector<POINT> more =
                FlattenBeziers(r.points[0], r.points.data() + 1, r.points.size() - 1);
            f.insert(f.end(), more.begin(), more.end());
            PointsRecord(META_POLYLINE, f);
        }
        break;
    case MetaOp::Polygon:
        // The shape is written whole only if it was not cut to a clip path.
        if (!ClippedFill({r.points})) PointsRecord(META_POLYGON, r.points);
        break;
    case MetaOp::PolyPolygon: {
        Contours contours;
        std::size_t base = 0;
        for (std::int32_t n : r.counts) {
            contours.emplace_back(r.points.begin() + std::ptrdiff_t(base),
                                  r.points.begin() + std::ptrdiff_t(base + std::size_t(n)));
            base += std::size_t(n);
        }
        if (!ClippedFill(contours)) PolyPolygon(contours);
        break;
    }
    case MetaOp::PolyPolyline: {
        std::size_t base = 0;
        for (std::int32_t n : r.counts) {
            PointsRecord(META_POLYLINE, {r.points.begin() + std::ptrdiff_t(base),
                                         r.points.begin() + std::ptrdiff_t(base + std::size_t(n))});
            base += std::size_t(n);
        }
        break;
    }
    case MetaOp::Rectangle: {
        // Under a clip path the rectangle covers what it would fill: one unit less right and
        // bottom without a pen.
        int shrink = state_.penNull ? 1 : 0;
        std::vector<POINT> box = {{a[0], a[1]},
                                  {ClampedSum(a[2], -shrink), a[1]},
                                  {ClampedSum(a[2], -shrink), ClampedSum(a[3], -shrink)},
                                  {a[0], ClampedSum(a[3], -shrink)}};
        if (!ClippedFill({box})) Box(META_RECTANGLE, a, 0);
        break;
    }
    case MetaOp::Ellipse:
    case MetaOp::RoundRect:
    case MetaOp::Chord:
    case MetaOp::Pie: {
        int kind = r.op == MetaOp::Ellipse ? 0
                   : r.op == MetaOp::Chord ? 1
                   : r.op == MetaOp::Pie   ? 2
                                           : 3;
        // The first two tests repeat those in ClippedFill, so the curve is turned into a polygon
        // only when it can be used. A round rectangle's corner size and a chord's or pie's first
        // radial point both start at a[4], hence the pair passed twice. Flips on both axes cancel
        // out, so only their difference matters.
        if (state_.clipping && !state_.brushNull &&
            ClippedFill({ConicPolygon(kind, a[0], a[1], a[2], a[3], a[4], a[5], a[4], a[5], a[6],
                                      a[7], state_.xFlip != state_.yFlip)}))
            break;
        if (r.op == MetaOp::Ellipse)
            Box(META_ELLIPSE, a, 0);
        else if (r.op == MetaOp::RoundRect)
            Box(META_ROUNDRECT, a, 2);
        else
            Box(r.op == MetaOp::Chord ? META_CHORD : META_PIE, a, 4);
        break;
    }
    case MetaOp::Arc:
        // An arc has no interior, so it needs no clipped fill.
        Box(META_ARC, a, 4);
        break;
    case MetaOp::Text:
        Text(r);
        break;
    case MetaOp::StretchDIB:
        StretchDib(r);
        break;
    case MetaOp::PatBlt: {
        std::size_t s = Begin(META_PATBLT);
        out_.U32(std::uint32_t(a[4]));
        Coord(a[3]);
        Coord(a[2]);
        Coord(a[1]);
        Coord(a[0]);
        End(s);
        break;
    }
    case MetaOp::SetPixel: {
        std::size_t s = Begin(META_SETPIXEL);
        out_.U32(std::uint32_t(a[2]));
        Coord(a[1]);
        Coord(a[0]);
        End(s);
        break;
    }
    case MetaOp::IntersectClipRect:
        Box(META_INTERSECTCLIPRECT, a, 0);
        break;
    case MetaOp::ExcludeClipRect:
        Box(META_EXCLUDECLIPRECT, a, 0);
        break;
    case MetaOp::SelectClipRegion:
        // Drops the clip path, so later shapes are written whole again.
        state_.clipping = false;
        state_.clip.clear();
        break;
    default:
        break;
    }
}

// Can be called once for each writer, because the table, the state and the output buffer are not
// reset.
std::vector<std::uint8_t> WmfWriter::Write(const MetaList& list) {
    out_.U16(1);      // memory metafile
    out_.U16(9);      // header words
    out_.U16(0x0300); // version
    out_.U32(0);      // total size, filled in below
    out_.U16(0);      // objects
    out_.U32(0);      // largest record
    out_.U16(0);
    for (const MetaRecord& r : list.records) Op(r);
    // The closing record of three words. It must be written before the total size is taken,
    // because it counts towards it.
    Record(0, {});
    // The offsets follow from the fields above: three words put the total size at byte 6, the
    // object count at 10 and the largest record at 12. Sizes are in words, and a highest index of
    // 4 means a table of five.
    out_.PutU32(6, std::uint32_t(out_.Size() / 2));
    out_.PutU16(10, std::uint16_t(highest_ + 1));
    out_.PutU32(12, largest_);
    return std::move(out_.Bytes());
}

} // namespace

// The range is symmetric, so -32768 becomes -32767 and a result can be negated without leaving 16
// bits.
std::int16_t ClampToWmf(std::int64_t v) {
    return std::int16_t(std::clamp<std::int64_t>(v, -32767, 32767));
}

// A new writer for each call starts from an empty object table and the default state, as a player
// does.
std::vector<std::uint8_t> WriteWmf(const MetaList& list) {
    return WmfWriter().Write(list);
}

} // namespace platform
