/*
 * Asks GDI for the native outline of each character, rewrites its polygons as Move, Lines and
 * Curves records in the caller's work buffer and hands them to StoreGlyphInFont, which brings them
 * into normal form. The writer keeps one run open at a time: its header word is reserved first and
 * filled in when the run ends, because the pair count is known only then. The work buffer is
 * cleared for every converted character, so nothing in it survives an import. A character that
 * cannot be read is skipped, while a lack of memory ends the loop and keeps what was converted so
 * far.
 */
#include "fonteditor/truetype_import.h"

#include "base/numbers.h"
#include "base/zeroed_memory.h"
#include "editor/cursors.h"
#include "engine/loaded_font.h"
#include "engine/qof_font_file.h"
#include "fonteditor/glyph_editing.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kMaxOutlineBytes = 32767;
// Words a step may start with: a run header, a line pair, a cubic triple, a new polygon.
constexpr int kRunHeaderLimit = 6143;
constexpr int kLinePairLimit = 6142;
constexpr int kTripleLimit = 6138;
constexpr int kPolygonLimit = 6140;

// The glyph records of one outline, built in the work buffer.
class RecordWriter {
public:
    explicit RecordWriter(GlyphBuffer& work) : w_(work.words) {
        std::memset(work.words, 0, sizeof work.words);
    }
    int Used() const { return used_; }
    bool StartPolygon(int x, int y) {
        if (used_ >= kPolygonLimit) return false;
        // For a first polygon the Move record fills words 0 to 2 and the empty header word 3; a
        // Lines run begun next has its header at word 4.
        Put(MakeGlyphRecordHeader(GlyphRecordMove, 1));
        Put(x);
        Put(y);
        // An empty run header: a zero record, dropped when the glyph is stored.
        kind_ = 0;
        count_ = 0;
        header_ = used_;
        Put(0);
        return true;
    }
    bool Begin(int kind) {
        // Neighbouring outline records of one kind go on in the same run. For a new kind the old
        // header must be completed before header_ moves on.
        if (kind == kind_) return true;
        if (used_ >= kRunHeaderLimit) return false;
        Complete();
        kind_ = kind;
        count_ = 0;
        header_ = used_;
        Put(0);
        return true;
    }
    bool Line(int x, int y) {
        if (used_ >= kLinePairLimit) return false;
        Put(x);
        Put(y);
        ++count_;
        return true;
    }
    bool Triple(const SplinePoint* p) {
        if (used_ >= kTripleLimit) return false;
        for (int k = 0; k < 3; ++k) {
            Put(p[k].x);
            Put(p[k].y);
        }
        // The header counts pairs, not segments, so a triple adds 3.
        count_ += 3;
        return true;
    }
    // Closes the contour with a straight segment back to its start.
    bool EndPolygon(int x, int y) {
        // A closing line after curves needs a run of its own. If the polygon had no segments at
        // all, the empty header reserved by StartPolygon becomes the header of this one-pair run.
        if (kind_ == GlyphRecordCurves && !Begin(GlyphRecordLines)) return false;
        kind_ = GlyphRecordLines;
        const bool ok = Line(x, y);
        Complete();
        return ok;
    }
    void Complete() {
        if (header_ >= 0 && kind_ != 0)
            w_[header_] = static_cast<std::int16_t>(
                MakeGlyphRecordHeader(static_cast<GlyphRecordKind>(kind_), count_));
    }

private:
    void Put(int v) { w_[used_++] = static_cast<std::int16_t>(v); }
    std::int16_t* w_;
    int used_ = 0;
    int kind_ = 0;
    int count_ = 0;
    int header_ = -1;
};

// Copied bytewise, since the outline is a plain byte array and a record need not lie aligned in
// it.
template <typename T> T ReadAt(const std::uint8_t* data, std::size_t at) {
    T value;
    std::memcpy(&value, data + at, sizeof value);
    return value;
}

SplinePoint PointAt(const std::uint8_t* data, std::size_t at) {
    // Only the whole part of the fixed-point numbers is kept: 10.75 becomes 10.
    const POINTFX p = ReadAt<POINTFX>(data, at);
    return SplinePoint{p.x.value, p.y.value};
}

// Walks the outline's polygons into the writer; stops at a limit or at data that does not fit.
void ConvertOutline(const std::uint8_t* data, std::size_t size, RecordWriter& out) {
    std::size_t at = 0;
    std::vector<SplinePoint> points, cubic;
    while (at + sizeof(TTPOLYGONHEADER) <= size) {
        const TTPOLYGONHEADER polygon = ReadAt<TTPOLYGONHEADER>(data, at);
        // A length below the header size could leave the position where it is and loop for ever;
        // one above the rest would read past the data.
        if (polygon.cb < sizeof(TTPOLYGONHEADER) || polygon.cb > size - at) return;
        const std::size_t end = at + polygon.cb;
        const SplinePoint start{polygon.pfxStart.x.value, polygon.pfxStart.y.value};
        if (!out.StartPolygon(start.x, start.y)) return;
        std::size_t c = at + sizeof(TTPOLYGONHEADER);
        constexpr std::size_t kCurveHead = 2 * sizeof(WORD);
        while (c + kCurveHead <= end) {
            const WORD type = ReadAt<WORD>(data, c);
            const WORD count = ReadAt<WORD>(data, c + sizeof(WORD));
            const std::size_t pointsAt = c + kCurveHead;
            // A record whose points run outside its polygon ends the polygon.
            if (count == 0 || pointsAt + count * sizeof(POINTFX) > end) break;
            points.clear();
            for (WORD k = 0; k < count; ++k)
                points.push_back(PointAt(data, pointsAt + k * sizeof(POINTFX)));
            if (type == TT_PRIM_LINE) {
                // Stopping at a limit still completes the open run, so its header matches the
                // pairs already written.
                if (!out.Begin(GlyphRecordLines)) return out.Complete();
                for (const SplinePoint& p : points)
                    if (!out.Line(p.x, p.y)) return out.Complete();
            } else if (type == TT_PRIM_QSPLINE || type == TT_PRIM_CSPLINE) {
                if (!out.Begin(GlyphRecordCurves)) return out.Complete();
                cubic.clear();
                // A cubic record is cut to whole triples: of 7 points the first 6 are used.
                if (type == TT_PRIM_QSPLINE)
                    ConvertQuadraticSpline(points.data(), count, &cubic);
                else
                    cubic.assign(points.begin(), points.begin() + count / 3 * 3);
                for (std::size_t k = 0; k + 3 <= cubic.size(); k += 3)
                    if (!out.Triple(&cubic[k])) return out.Complete();
            }
            c = pointsAt + count * sizeof(POINTFX);
        }
        if (!out.EndPolygon(start.x, start.y)) return;
        at = end;
    }
}

} // namespace

// The spline's start is not among the points; it is the end of the segment before. Up to 3 points
// give one triple, more give n - 2, which pass through q[1] ... q[n - 3].
void ConvertQuadraticSpline(const SplinePoint* q, int n, std::vector<SplinePoint>* out) {
    if (n <= 0) return;
    auto triple = [out](SplinePoint a, SplinePoint b, SplinePoint c) {
        out->push_back(a);
        out->push_back(b);
        out->push_back(c);
    };
    if (n == 1) return triple(q[0], q[0], q[0]);
    if (n == 2) return triple(q[0], q[1], q[1]);
    if (n == 3) return triple(q[0], q[1], q[2]);
    int dx = 0, dy = 0;
    for (int k = 0; k <= n - 4; ++k) {
        const SplinePoint u = q[k], v = q[k + 1], w = q[k + 2];
        // Gives the handle length at v as a share of the distance from u to w. For u (0, 0), v
        // (100, 50), w (200, 0) the x factor is 0.5 and the y factor 1, so f is 0.25, dx is 50 and
        // turns to -50, and the second control is (50, 50). Equal outer coordinates would divide
        // by zero and give 1 instead.
        auto factor = [](int uc, int vc, int wc) {
            if (wc == uc) return 1.0;
            return std::min<double>(std::abs(vc - uc),
                                    static_cast<double>(std::abs(vc - wc)) / std::abs(wc - uc));
        };
        const double f = 0.5 * std::min(factor(u.x, v.x, w.x), factor(u.y, v.y, w.y));
        dx = RoundToLong(static_cast<float>(std::abs(w.x - u.x) * f));
        dy = RoundToLong(static_cast<float>(std::abs(w.y - u.y) * f));
        if (v.x > u.x) dx = -dx;
        if (v.y > u.y) dy = -dy;
        triple(u, SplinePoint{v.x + dx, v.y + dy}, v);
    }
    // The last handle of the loop is mirrored at q[n - 3], so the curve passes that point without
    // a corner.
    triple(SplinePoint{q[n - 3].x - dx, q[n - 3].y - dy}, q[n - 2], q[n - 1]);
}

LoadedFont* ImportTrueTypeFont(HWND window, GlyphBuffer& work, const char* faceName, int first,
                               int last) {
    const char* face = faceName ? faceName : "";
    HDC dc = GetDC(window);
    if (!dc) return nullptr;
    SetMapMode(dc, MM_ANISOTROPIC);
    LOGFONTA lf{};
    lf.lfHeight = 2048;
    lf.lfWeight = 400;
    std::string upper(face);
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    lf.lfCharSet =
        (upper.find("WINGDING") != std::string::npos || upper.find("DINGBAT") != std::string::npos)
            ? SYMBOL_CHARSET
            : ANSI_CHARSET;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    HFONT created = CreateFontIndirectA(&lf);
    HGDIOBJ previous = created ? SelectObject(dc, created) : nullptr;
    // The created font has to leave the DC before it is deleted, and the DC is released last.
    auto finish = [&](LoadedFont* result) {
        SelectObject(dc, previous ? previous : GetStockObject(SYSTEM_FONT));
        if (created) DeleteObject(created);
        ReleaseDC(window, dc);
        return result;
    };
    OUTLINETEXTMETRICA otm{};
    if (!created || GetOutlineTextMetricsA(dc, sizeof otm, &otm) == 0) return finish(nullptr);
    LoadedFont* font = AllocLoadedFont(0);
    if (!font) return finish(nullptr);
    std::strncpy(font->spec.faceName, face, sizeof font->spec.faceName - 1);
    font->spec.kind = 1;
    font->flags = LoadedFontInUse | LoadedFontSeparateGlyphs;
    const TEXTMETRICA& tm = otm.otmTextMetrics;
    // A default width for the space, replaced in the loop when code 32 is in the range.
    font->advance[32] = static_cast<std::int16_t>(tm.tmMaxCharWidth / 3);
    font->unitsPerEm = static_cast<std::int16_t>(tm.tmHeight);
    font->descent = static_cast<std::int16_t>(tm.tmDescent);
    font->cellHeight = static_cast<std::int16_t>(tm.tmAscent + tm.tmDescent);
    font->extraGuide = 0;
    SetCursorById(502);
    MAT2 identity{};
    identity.eM11.value = 1;
    identity.eM22.value = 1;
    for (int c = std::max(first, 0); c <= std::min(last, kFontCharacters - 1); ++c) {
        GLYPHMETRICS gm{};
        // The call without a buffer returns the size needed and already fills the metrics, so a
        // blank gets its advance.
        const DWORD size =
            GetGlyphOutlineA(dc, static_cast<UINT>(c), GGO_NATIVE, &gm, 0, nullptr, &identity);
        if (size == GDI_ERROR || size > kMaxOutlineBytes) continue;
        FreeMemory(&font->glyph[c]);
        font->glyphLength[c] = 0;
        font->advance[c] = gm.gmCellIncX;
        if (size == 0) continue; // a blank: its advance only
        auto outline = std::make_unique<std::uint8_t[]>(size);
        if (GetGlyphOutlineA(dc, static_cast<UINT>(c), GGO_NATIVE, &gm, size, outline.get(),
                             &identity) != size)
            break;
        RecordWriter writer(work);
        ConvertOutline(outline.get(), size, writer);
        int length = 2 * writer.Used();
        if (StoreGlyphInFont(font, work.words, &length, c) == kStoreNoMemory) break;
    }
    // Measured after the loop, when the boxes of X and x are stored: a box of 1400 with offset 0
    // and descent 430 gives 1830, counted from the bottom of the cell.
    font->capHeight =
        static_cast<std::int16_t>(font->boxHeight['X'] + font->yOffset['X'] + font->descent);
    font->xHeight =
        static_cast<std::int16_t>(font->boxHeight['x'] + font->yOffset['x'] + font->descent);
    SetCursorById(0);
    return finish(font);
}
