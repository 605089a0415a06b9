/*
 * Decodes the bytes of a Windows metafile into a MetaList. ReadWmf checks the header, then steps
 * from record to record by each one's own size and lets ParseWmfRecord turn it into a MetaRecord.
 * The vector of used slots links the records: creates fill it, deletes clear it and selects
 * consult it, so records have to be parsed in file order. A record that is not supported is passed
 * over, while a broken one ends the reading and keeps what came before.
 */
#include "platform/gdi/metafile_wmf_reader.h"

#include "platform/gdi/metafile_bytes.h"
#include "platform/include/win32_metafile.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The parameters of one record, counted in words from the record's sixth byte.
class Params {
public:
    // Needs at least 6 bytes, the record's size and function fields; with fewer the subtraction
    // would wrap. ParseWmfRecord checks this before it builds one.
    Params(const std::uint8_t* record, std::size_t bytes)
        : reader_(record + 6, bytes - 6), words_((bytes - 6) / 2) {}
    std::size_t Words() const { return words_; }
    // Coordinates are signed 16-bit words: 0xFFFF gives -1 here and 65535 from U.
    std::int32_t S(std::size_t i) const { return reader_.I16At(2 * i); }
    std::uint32_t U(std::size_t i) const { return reader_.U16At(2 * i); }
    // The index still counts words: U32(3) is made of words 3 and 4.
    std::uint32_t U32(std::size_t i) const { return reader_.U32At(2 * i); }
    const std::uint8_t* Bytes(std::size_t word) const { return reader_.Data() + 2 * word; }
    // The word must lie within the record, or the unsigned subtraction wraps; callers check first.
    std::size_t BytesFrom(std::size_t word) const { return reader_.Size() - 2 * word; }

private:
    ByteReader reader_;
    std::size_t words_;
};

// Create records carry no slot number: an object goes into the lowest free slot, and later records
// rely on that. The table keeps the size the header gave, so a full one yields -1.
int TakeSlot(std::vector<bool>& used) {
    auto it = std::find(used.begin(), used.end(), false);
    if (it == used.end()) return -1;
    *it = true;
    return int(it - used.begin());
}

WmfParse Create(MetaOp op, std::vector<bool>& used, MetaRecord& out) {
    int slot = TakeSlot(used);
    if (slot < 0) return WmfParse::Broken;
    out.op = op;
    out.a[0] = slot;
    return WmfParse::Record;
}

// The words 50, 100, 10, 20 become left 20, top 10, right 100, bottom 50.
void Box(const Params& p, std::size_t first, MetaRecord& out) {
    // bottom, right, top, left
    out.a[0] = p.S(first + 3);
    out.a[1] = p.S(first + 2);
    out.a[2] = p.S(first + 1);
    out.a[3] = p.S(first);
}

bool ReadPoints(const Params& p, std::size_t first, std::size_t count, std::vector<POINT>& out) {
    // Checked before the resize, so a large count in a short record allocates nothing. Within a
    // point x comes first, unlike the reversed order of most other parameters.
    if (first + 2 * count > p.Words()) return false;
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = {p.S(first + 2 * i), p.S(first + 2 * i + 1)};
    return true;
}

// A DIB inside the record from a word on: header, colour table and bits must all be there.
bool ReadDib(const Params& p, std::size_t word, MetaRecord& out) {
    if (word > p.Words()) return false;
    std::size_t available = p.BytesFrom(word);
    if (available < sizeof(BITMAPINFOHEADER)) return false;
    // Copied first, so the header is read from aligned memory.
    std::vector<std::uint8_t> copy(p.Bytes(word), p.Bytes(word) + available);
    std::size_t headerBytes = 0, bitsBytes = 0;
    if (!PackedDibSizes(reinterpret_cast<const BITMAPINFO*>(copy.data()), available, headerBytes,
                        bitsBytes))
        return false;
    // PackedDibSizes has made sure that headerBytes is at most available, so the subtraction
    // cannot wrap.
    if (bitsBytes > available - headerBytes) return false;
    // Bytes after the bits are dropped, and a[9] tells where the bits begin.
    copy.resize(headerBytes + bitsBytes);
    out.data = std::move(copy);
    out.a[9] = std::int32_t(headerBytes);
    return true;
}

WmfParse Text(const Params& p, bool extended, MetaRecord& out) {
    out.op = MetaOp::Text;
    if (!extended) {
        if (p.Words() < 1) return WmfParse::Broken;
        std::int32_t n = p.S(0);
        if (n < 0) return WmfParse::Broken;
        // The string is padded to whole words and followed by y and x. Five characters take 3
        // words, so the record needs 6: the count, the text in words 1 to 3, y in word 4 and x in
        // word 5.
        std::size_t textWords = (std::size_t(n) + 1) / 2;
        if (1 + textWords + 2 > p.Words()) return WmfParse::Broken;
        out.text.assign(reinterpret_cast<const char*>(p.Bytes(1)), std::size_t(n));
        out.a[1] = p.S(1 + textWords);
        out.a[0] = p.S(2 + textWords);
        return WmfParse::Record;
    }
    if (p.Words() < 4) return WmfParse::Broken;
    // The extended form puts y, x, the count and the options first, then an optional rectangle,
    // the text and optional advances.
    out.a[1] = p.S(0);
    out.a[0] = p.S(1);
    std::int32_t n = p.S(2);
    if (n < 0) return WmfParse::Broken;
    UINT options = p.U(3);
    std::size_t textWords = (std::size_t(n) + 1) / 2;
    std::size_t rest = p.Words() - 4;
    // Some writers keep the rectangle without either flag; its room in the record tells.
    bool withRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) || rest == textWords + 4 ||
                    rest == textWords + 4 + std::size_t(n);
    std::size_t at = 4;
    if (withRect) {
        if (rest < 4) return WmfParse::Broken;
        out.rect = {p.S(4), p.S(5), p.S(6), p.S(7)};
        // A rectangle without a flag is stepped over so that the text is found at word 8, but it
        // has no effect on the drawing.
        out.hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        at = 8;
    }
    if (at + textWords > p.Words()) return WmfParse::Broken;
    out.a[2] = std::int32_t(options & (ETO_OPAQUE | ETO_CLIPPED));
    out.text.assign(reinterpret_cast<const char*>(p.Bytes(at)), std::size_t(n));
    at += textWords;
    // Advances are taken only when there is one for every character; otherwise dx stays empty and
    // the font's own are used.
    if (p.Words() - at >= std::size_t(n) && n > 0) {
        out.dx.resize(std::size_t(n));
        for (std::size_t i = 0; i < std::size_t(n); ++i) out.dx[i] = p.S(at + i);
    }
    return WmfParse::Record;
}

} // namespace

// Accepts only the plain 18-byte header. A file that starts with a placeable header fails the type
// test, so the caller has to pass the data after it.
bool ReadWmfHeader(const std::uint8_t* data, std::size_t size, WmfHeaderInfo& info) {
    ByteReader r(data, size);
    if (!data || !r.Has(0, 18)) return false;
    std::uint16_t type = r.U16At(0), headerWords = r.U16At(2), version = r.U16At(4);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return false;
    // The size is given in words and doubled in 64 bits, so a large value cannot wrap to a small
    // one. Bytes past the declared end are ignored.
    std::uint64_t bytes = std::uint64_t(r.U32At(6)) * 2;
    if (bytes < 18 || bytes > size) return false;
    info.bytes = std::size_t(bytes);
    info.firstRecord = 18;
    info.objects = r.U16At(10);
    return true;
}

// Expects a fresh record in out, since contours are appended and unset fields keep their defaults.
// After Skip or Broken, out may be partly filled and must be dropped. Each case checks the number
// of words before it reads them.
WmfParse ParseWmfRecord(const std::uint8_t* record, std::size_t bytes, std::vector<bool>& used,
                        MetaRecord& out) {
    if (bytes < 6) return WmfParse::Broken;
    std::uint16_t function = ByteReader(record, bytes).U16At(4);
    Params p(record, bytes);
    const std::size_t n = p.Words();
    auto need = [&](std::size_t words) { return n >= words; };
    auto value = [&](MetaOp op) {
        if (!need(1)) return WmfParse::Broken;
        out.op = op;
        // RestoreDC is the signed one, because negative levels count back from the current state:
        // -1 is the latest save.
        out.a[0] = op == MetaOp::RestoreDC ? p.S(0) : std::int32_t(p.U(0));
        return WmfParse::Record;
    };
    auto pair = [&](MetaOp op) {
        if (!need(2)) return WmfParse::Broken;
        out.op = op;
        // The file stores y before x.
        out.a[0] = p.S(1);
        out.a[1] = p.S(0);
        return WmfParse::Record;
    };
    auto shape = [&](MetaOp op, std::size_t extra) {
        if (!need(4 + extra)) return WmfParse::Broken;
        out.op = op;
        // The box follows the extra words. A RoundRect holds corner height, corner width, then the
        // box, so a[4] gets the width from word 1 and a[5] the height from word 0. An arc's four
        // words are y2, x2, y1, x1 and come out as x1, y1, x2, y2.
        Box(p, extra, out);
        // The extra parameters come first, last one first: corner size or radial points.
        for (std::size_t i = 0; i < extra; ++i) out.a[4 + i] = p.S(extra - 1 - i);
        return WmfParse::Record;
    };
    switch (function) {
    case 0:
        // Function 0 is the record that closes a metafile.
        return WmfParse::End;
    case META_SAVEDC:
        out.op = MetaOp::SaveDC;
        return WmfParse::Record;
    case META_RESTOREDC:
        return value(MetaOp::RestoreDC);
    case META_SETBKMODE:
        return value(MetaOp::SetBkMode);
    case META_SETMAPMODE:
        return value(MetaOp::SetMapMode);
    case META_SETROP2:
        return value(MetaOp::SetROP2);
    case META_SETPOLYFILLMODE:
        return value(MetaOp::SetPolyFillMode);
    case META_SETSTRETCHBLTMODE:
        return value(MetaOp::SetStretchBltMode);
    case META_SETTEXTALIGN:
        return value(MetaOp::SetTextAlign);
    case META_SETBKCOLOR:
    case META_SETTEXTCOLOR:
        if (!need(2)) return WmfParse::Broken;
        out.op = function == META_SETBKCOLOR ? MetaOp::SetBkColor : MetaOp::SetTextColor;
        // A colour takes two words; its top byte is cleared, leaving plain RGB.
        out.a[0] = std::int32_t(p.U32(0) & 0x00FFFFFF);
        return WmfParse::Record;
    case META_SETWINDOWORG:
        return pair(MetaOp::SetWindowOrg);
    case META_SETWINDOWEXT:
        return pair(MetaOp::SetWindowExt);
    case META_SETVIEWPORTORG:
        return pair(MetaOp::SetViewportOrg);
    case META_SETVIEWPORTEXT:
        return pair(MetaOp::SetViewportExt);
    case META_MOVETO:
        return pair(MetaOp::MoveTo);
    case META_LINETO:
        return pair(MetaOp::LineTo);
    case META_RECTANGLE:
        return shape(MetaOp::Rectangle, 0);
    case META_ELLIPSE:
        return shape(MetaOp::Ellipse, 0);
    case META_INTERSECTCLIPRECT:
        return shape(MetaOp::IntersectClipRect, 0);
    case META_EXCLUDECLIPRECT:
        return shape(MetaOp::ExcludeClipRect, 0);
    case META_ROUNDRECT:
        return shape(MetaOp::RoundRect, 2);
    case META_ARC:
        return shape(MetaOp::Arc, 4);
    case META_PIE:
        return shape(MetaOp::Pie, 4);
    case META_CHORD:
        return shape(MetaOp::Chord, 4);
    case META_POLYGON:
    case META_POLYLINE:
        if (!need(1)) return WmfParse::Broken;
        out.op = function == META_POLYGON ? MetaOp::Polygon : MetaOp::Polyline;
        if (!ReadPoints(p, 1, p.U(0), out.points)) return WmfParse::Broken;
        // A single point draws nothing but is not damage, so reading goes on.
        return out.points.size() >= 2 ? WmfParse::Record : WmfParse::Skip;
    case META_POLYPOLYGON: {
        if (!need(1)) return WmfParse::Broken;
        std::size_t polygons = p.U(0);
        if (!need(1 + polygons)) return WmfParse::Broken;
        std::vector<POINT> all;
        std::size_t total = 0;
        // All counts come first, then all points. The sum is checked once against the record,
        // which covers every slice taken below.
        for (std::size_t i = 0; i < polygons; ++i) total += p.U(1 + i);
        if (!ReadPoints(p, 1 + polygons, total, all)) return WmfParse::Broken;
        out.op = MetaOp::PolyPolygon;
        std::size_t base = 0;
        for (std::size_t i = 0; i < polygons; ++i) {
            std::size_t count = p.U(1 + i);
            // Contours of fewer than two points draw nothing.
            if (count >= 2) {
                out.points.insert(out.points.end(), all.begin() + std::ptrdiff_t(base),
                                  all.begin() + std::ptrdiff_t(base + count));
                out.counts.push_back(std::int32_t(count));
            }
            // Advances past dropped contours too. With counts 1 and 3, the first is left out and
            // the second still takes points 1 to 3.
            base += count;
        }
        return out.counts.empty() ? WmfParse::Skip : WmfParse::Record;
    }
    case META_TEXTOUT:
        return Text(p, false, out);
    case META_EXTTEXTOUT:
        return Text(p, true, out);
    case META_PATBLT:
        if (!need(6)) return WmfParse::Broken;
        out.op = MetaOp::PatBlt;
        // Words 0 and 1 are the raster operation, followed by height, width, y and x.
        out.a[0] = p.S(5);
        out.a[1] = p.S(4);
        out.a[2] = p.S(3);
        out.a[3] = p.S(2);
        out.a[4] = std::int32_t(p.U32(0));
        return WmfParse::Record;
    case META_SETPIXEL:
        if (!need(4)) return WmfParse::Broken;
        out.op = MetaOp::SetPixel;
        out.a[0] = p.S(3);
        out.a[1] = p.S(2);
        out.a[2] = std::int32_t(p.U32(0) & 0x00FFFFFF);
        return WmfParse::Record;
    case META_STRETCHDIB:
        if (!need(11)) return WmfParse::Broken;
        // With palette colours the table holds palette indices instead of RGB values, so the
        // record is passed over and not treated as broken.
        if (p.U(2) != DIB_RGB_COLORS) return WmfParse::Skip;
        out.op = MetaOp::StretchDIB;
        out.a[0] = p.S(10), out.a[1] = p.S(9), out.a[2] = p.S(8), out.a[3] = p.S(7);
        out.a[4] = p.S(6), out.a[5] = p.S(5), out.a[6] = p.S(4), out.a[7] = p.S(3);
        out.a[8] = std::int32_t(p.U32(0));
        return ReadDib(p, 11, out) ? WmfParse::Record : WmfParse::Broken;
    case META_DIBSTRETCHBLT:
        // The form without a bitmap has one unused word before the destination, so the size tells
        // the forms apart. A record with a DIB cannot be this short, since one word after the ten
        // parameters holds no header.
        if (n == 11) { // no bitmap: a pattern blit
            out.op = MetaOp::PatBlt;
            out.a[0] = p.S(10), out.a[1] = p.S(9), out.a[2] = p.S(8), out.a[3] = p.S(7);
            out.a[4] = std::int32_t(p.U32(0));
            return WmfParse::Record;
        }
        if (!need(10)) return WmfParse::Broken;
        out.op = MetaOp::StretchDIB;
        out.a[0] = p.S(9), out.a[1] = p.S(8), out.a[2] = p.S(7), out.a[3] = p.S(6);
        out.a[4] = p.S(5), out.a[5] = p.S(4), out.a[6] = p.S(3), out.a[7] = p.S(2);
        out.a[8] = std::int32_t(p.U32(0));
        return ReadDib(p, 10, out) ? WmfParse::Record : WmfParse::Broken;
    case META_DIBBITBLT:
        // The same distinction for the unscaled blit, which has no source size: 9 words without a
        // bitmap, 8 and a DIB with one.
        if (n == 9) {
            out.op = MetaOp::PatBlt;
            out.a[0] = p.S(8), out.a[1] = p.S(7), out.a[2] = p.S(6), out.a[3] = p.S(5);
            out.a[4] = std::int32_t(p.U32(0));
            return WmfParse::Record;
        }
        if (!need(8)) return WmfParse::Broken;
        out.op = MetaOp::StretchDIB;
        out.a[0] = p.S(7), out.a[1] = p.S(6), out.a[2] = p.S(5), out.a[3] = p.S(4);
        // This record does not scale, so the source takes the destination's width and height.
        out.a[4] = p.S(3), out.a[5] = p.S(2), out.a[6] = p.S(5), out.a[7] = p.S(4);
        out.a[8] = std::int32_t(p.U32(0));
        return ReadDib(p, 8, out) ? WmfParse::Record : WmfParse::Broken;
    case META_SELECTOBJECT:
    case META_DELETEOBJECT: {
        if (!need(1)) return WmfParse::Broken;
        std::size_t index = p.U(0);
        // An index outside the table means damage, while an empty slot inside it only makes this
        // record pointless.
        if (index >= used.size()) return WmfParse::Broken;
        if (!used[index]) return WmfParse::Skip;
        out.op = function == META_SELECTOBJECT ? MetaOp::SelectObject : MetaOp::DeleteObject;
        out.a[0] = std::int32_t(index);
        // Freed at once, so the next Create in the file gets this slot.
        if (function == META_DELETEOBJECT) used[index] = false;
        return WmfParse::Record;
    }
    case META_CREATEPENINDIRECT:
        if (!need(5)) return WmfParse::Broken;
        out.pen.lopnStyle = p.U(0);
        // The width is stored as a point in words 1 and 2, and the colour follows in words 3 and
        // 4.
        out.pen.lopnWidth = {p.S(1), p.S(2)};
        out.pen.lopnColor = p.U32(3) & 0x00FFFFFF;
        return Create(MetaOp::CreatePen, used, out);
    case META_CREATEBRUSHINDIRECT:
        if (!need(3)) return WmfParse::Broken;
        out.brush.lbStyle = p.U(0);
        out.brush.lbColor = p.U32(1) & 0x00FFFFFF;
        // A record of only three words has no hatch and gets 0.
        out.brush.lbHatch = need(4) ? p.U(3) : 0;
        return Create(MetaOp::CreateBrush, used, out);
    case META_CREATEFONTINDIRECT: {
        if (!need(9)) return WmfParse::Broken;
        LOGFONTA& f = out.font;
        f.lfHeight = p.S(0);
        f.lfWidth = p.S(1);
        f.lfEscapement = p.S(2);
        f.lfOrientation = p.S(3);
        f.lfWeight = p.S(4);
        // Words 5 to 8 hold eight single-byte fields, and the face name starts at word 9.
        const std::uint8_t* b = p.Bytes(5);
        f.lfItalic = b[0], f.lfUnderline = b[1], f.lfStrikeOut = b[2], f.lfCharSet = b[3];
        f.lfOutPrecision = b[4], f.lfClipPrecision = b[5], f.lfQuality = b[6];
        f.lfPitchAndFamily = b[7];
        // At most 31 bytes are copied and a terminator is added, because the name in the file may
        // fill its space without one. A record of exactly nine words gives an empty name.
        std::size_t faceBytes = std::min<std::size_t>(p.BytesFrom(9), LF_FACESIZE - 1);
        std::memcpy(f.lfFaceName, p.Bytes(9), faceBytes);
        f.lfFaceName[faceBytes] = 0;
        return Create(MetaOp::CreateFont, used, out);
    }
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEREGION:
        // These objects are not decoded but must occupy their slot. If a palette in slot 0 were
        // ignored, the pen created next would land there instead of in 1, and every later index
        // would be off.
        return Create(MetaOp::CreateOther, used, out);
    default:
        return WmfParse::Skip;
    }
}

// Returns false only for a bad header, with list left as it was. Damage further on still returns
// true, with the records read so far and complete set to false.
bool ReadWmf(const std::uint8_t* data, std::size_t size, MetaList& list) {
    WmfHeaderInfo info;
    if (!ReadWmfHeader(data, size, info)) return false;
    list = MetaList{};
    list.slots = info.objects;
    std::vector<bool> used(std::size_t(info.objects), false);
    ByteReader r(data, info.bytes);
    std::size_t at = info.firstRecord;
    while (at < info.bytes) {
        std::uint32_t words = 0;
        // Three words are the smallest record, and a size of 0 would keep the loop at the same
        // place for ever. The size is doubled in 64 bits before it is compared with what remains.
        if (!r.U32(at, words) || words < 3 || std::uint64_t(words) * 2 > info.bytes - at) {
            list.complete = false;
            return true;
        }
        MetaRecord record;
        WmfParse result = ParseWmfRecord(data + at, std::size_t(words) * 2, used, record);
        if (result == WmfParse::Broken) {
            list.complete = false;
            return true;
        }
        if (result == WmfParse::End) return true;
        if (result == WmfParse::Record) list.records.push_back(std::move(record));
        // Skipped records are stepped over here as well, since their size is known even if their
        // content is not.
        at += std::size_t(words) * 2;
    }
    // Running out exactly at the declared end without a closing record still counts as complete.
    return true;
}

} // namespace platform
