/*
 * Edits glyph outlines stored as records, a header word with kind and count followed by that many
 * x, y pairs. Changes are made in a GlyphBuffer, and StoreGlyph checks, normalises and copies the
 * result into the font. Point editing spans several calls: the buffer must be in the editing
 * state, EditPoints changes its records and fills the neighbourhood, and MovePoint writes that
 * neighbourhood back to the buffer, not to the font. SetHint and the sub-path commands load,
 * change and store in one call and overwrite the same edit buffer. ScaleFont works directly on the
 * font.
 */
#include "fonteditor/glyph_editing.h"

#include "base/numbers.h"
#include "base/zeroed_memory.h"
#include "editor/pointer_events.h"
#include "engine/error_messages.h"
#include "engine/loaded_font.h"
#include "engine/qof_font_file.h"
#include "fonteditor/em_square_view.h"
#include "fonteditor/glyph_points.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::uint16_t Header(const std::int16_t* words, int i) {
    return static_cast<std::uint16_t>(words[i]);
}

void SetHeader(std::int16_t* words, int i, int kind, int count) {
    words[i] =
        static_cast<std::int16_t>(MakeGlyphRecordHeader(static_cast<GlyphRecordKind>(kind), count));
}

// The n words must lie within the length. The freed tail is zeroed, and word indexes beyond the
// cut are stale afterwards.
void RemoveWords(std::int16_t* words, int* lengthBytes, int at, int n) {
    const int total = *lengthBytes / 2;
    std::memmove(words + at, words + at + n, sizeof(std::int16_t) * (total - at - n));
    std::memset(words + total - n, 0, sizeof(std::int16_t) * n);
    *lengthBytes -= 2 * n;
}

// The caller keeps the new length within the buffer.
void InsertWords(std::int16_t* words, int* lengthBytes, int at, const std::int16_t* values, int n) {
    const int total = *lengthBytes / 2;
    std::memmove(words + at + n, words + at, sizeof(std::int16_t) * (total - at));
    std::memcpy(words + at, values, sizeof(std::int16_t) * n);
    *lengthBytes += 2 * n;
}

// Empty records go and adjacent records of one kind become one, keeping
// *tracked on the word it marks.
void CompactRecords(GlyphBuffer& b, int* tracked) {
    // A change restarts the scan, since removing a header can bring two records of one kind
    // together: Lines, empty Curves, Lines first loses the Curves header and then becomes one
    // Lines record.
    for (bool changed = true; changed;) {
        changed = false;
        int i = 0;
        while (!changed && i < b.length / 2) {
            const int count = GlyphRecordCountOf(Header(b.words, i));
            if (i + 1 + 2 * count > b.length / 2) return;
            const int next = i + 1 + 2 * count;
            if (count == 0) {
                RemoveWords(b.words, &b.length, i, 1);
                if (tracked && *tracked > i) --*tracked;
                changed = true;
            } else if (next < b.length / 2 && GlyphRecordKindOf(Header(b.words, i)) ==
                                                  GlyphRecordKindOf(Header(b.words, next))) {
                SetHeader(b.words, i, GlyphRecordKindOf(Header(b.words, i)),
                          count + GlyphRecordCountOf(Header(b.words, next)));
                RemoveWords(b.words, &b.length, next, 1);
                // Lines of 1 and Lines of 2 have headers at 0 and 3; dropping word 3 turns a
                // tracked 6 into 5.
                if (tracked && *tracked > next) --*tracked;
                changed = true;
            }
            i = next;
        }
    }
}

void ClearGlyph(LoadedFont* font, int c) {
    FreeMemory(&font->glyph[c]);
    font->glyphLength[c] = 0;
    font->boxWidth[c] = font->boxHeight[c] = 0;
    font->xOffset[c] = font->yOffset[c] = 0;
}

// Calls f(x, y) for every pair of every record but a hint record, within the length.
template <typename F> void ForEachPair(std::int16_t* words, int lengthBytes, bool hintsToo, F f) {
    // f can take references and change the words in place. hintsToo brings in the hint pairs:
    // shifting and scaling include them, the bounding box does not. A record that overruns the
    // length ends the walk.
    const int total = lengthBytes / 2;
    int i = 0;
    while (i < total) {
        const std::uint16_t h = Header(words, i);
        const int count = GlyphRecordCountOf(h);
        if (i + 1 + 2 * count > total) return;
        if (hintsToo || GlyphRecordKindOf(h) != GlyphRecordHint)
            for (int p = 0; p < count; ++p) f(words[i + 1 + 2 * p], words[i + 2 + 2 * p]);
        i += 1 + 2 * count;
    }
}

bool HasGlyph(const LoadedFont* font, int c) {
    return font->glyph[c] && font->glyphLength[c] > 0;
}

bool StartsWithHint(const LoadedFont* font, int c) {
    if (!HasGlyph(font, c) || font->glyphLength[c] < 2) return false;
    return GlyphRecordKindOf(static_cast<std::uint16_t>(GlyphWord(font->glyph[c], 0))) ==
           GlyphRecordHint;
}

// Rounds down where plain division would round towards zero: 3 gives 1, and -3 gives -((3 + 1) /
// 2) = -2, not -1.
int FloorHalf(int v) {
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

// The point of the edit buffer that the click finds, or -1 after a beep (also for the anchor).
int HitOf(FontEditorState& state, const std::vector<GlyphPoint>& points, int X, int Y) {
    int hx = X, hy = Y;
    const int i = FindPointAt(state, points, &hx, &hy);
    if (i >= 0 && points[i].role == PointRoleHint) {
        MessageBeep(0);
        return -1;
    }
    return i;
}

// Lists the buffer's points anew to find the one at selectedWord, so it has to run after the
// records have changed. The early returns, for no such point or an incomplete curve, leave the
// edit state as it was.
void FillNeighbourhood(FontEditorState& state, int selectedWord) {
    PointNeighbourhood& nb = state.neighbourhood;
    nb = PointNeighbourhood{};
    for (int k = 0; k < 8; ++k) {
        nb.x[k] = nb.y[k] = kEmptySlot;
        nb.word[k] = -1;
    }
    int hx = 0, hy = 0;
    GetGlyphAnchor(state.edit.words, state.edit.length, &hx, &hy);
    nb.hx = static_cast<std::int16_t>(hx);
    nb.hy = static_cast<std::int16_t>(hy);
    const std::vector<GlyphPoint> pts =
        ListGlyphPoints(state.edit.words, state.edit.length, state.font, state.view.character);
    const int n = static_cast<int>(pts.size());
    int s = -1;
    for (int i = 0; i < n; ++i)
        if (pts[i].word == selectedWord) s = i;
    if (s < 0 || pts[s].role == PointRoleHint || pts[s].role == PointRoleOther) return;
    auto put = [&](int slot, int i) {
        if (i < 0 || i >= n) return;
        nb.x[slot] = static_cast<std::int16_t>(pts[i].X);
        nb.y[slot] = static_cast<std::int16_t>(pts[i].Y);
        nb.word[slot] = pts[i].word;
    };
    int end = s;
    if (pts[s].role == PointRoleControl) {
        // Curve pairs come in threes: two control points, then the end. Pair 4 has remainder 1, so
        // it is slot 3, its curve starts one entry back and ends one entry on.
        const int first = s - pts[s].pair % 3;
        nb.selected = static_cast<std::int16_t>(pts[s].pair % 3 == 0 ? 2 : 3);
        end = first + 2;
        if (end >= n || pts[end].role != PointRoleCurveEnd) return;
        put(2, first);
        put(3, first + 1);
        put(1, PreviousPoint(pts, first));
        nb.kindIn = GlyphRecordCurves;
    } else {
        nb.selected = 4;
        if (pts[s].role == PointRoleLine) {
            put(1, PreviousPoint(pts, s));
            nb.kindIn = GlyphRecordLines;
        } else if (pts[s].role == PointRoleCurveEnd) {
            put(2, s - 2);
            put(3, s - 1);
            put(1, PreviousPoint(pts, s - 2));
            nb.kindIn = GlyphRecordCurves;
        }
    }
    put(4, end);
    const int next = end + 1;
    if (next < n && pts[next].contour == pts[end].contour) {
        if (pts[next].role == PointRoleLine) {
            put(7, next);
            nb.kindOut = GlyphRecordLines;
        } else if (pts[next].role == PointRoleControl && pts[next].pair % 3 == 0 && next + 2 < n &&
                   pts[next + 2].role == PointRoleCurveEnd) {
            put(5, next);
            put(6, next + 1);
            put(7, next + 2);
            nb.kindOut = GlyphRecordCurves;
        }
    }
    state.editState = EditStateDragging;
}

// Removes the pairs [word, word + 2 * pairs) from the record at header.
void RemovePairs(GlyphBuffer& b, int header, int word, int pairs) {
    const std::uint16_t h = Header(b.words, header);
    SetHeader(b.words, header, GlyphRecordKindOf(h), GlyphRecordCountOf(h) - pairs);
    RemoveWords(b.words, &b.length, word, 2 * pairs);
}

// Inserts pairs at word into the record at header (a 12288-byte glyph never fills a count).
void InsertPairs(GlyphBuffer& b, int header, int word, const std::int16_t* values, int pairs) {
    const std::uint16_t h = Header(b.words, header);
    SetHeader(b.words, header, GlyphRecordKindOf(h), GlyphRecordCountOf(h) + pairs);
    InsertWords(b.words, &b.length, word, values, 2 * pairs);
}

// Ctrl-click: the point (and the contour's Move when nothing else is left) removed.
bool DeleteAt(GlyphBuffer& b, const std::vector<GlyphPoint>& pts, int h) {
    const GlyphPoint& q = pts[h];
    const int n = static_cast<int>(pts.size());
    auto recordAfter = [&](const GlyphPoint& p) {
        const int next = p.record + 1 + 2 * p.count;
        return next < b.length / 2 ? GlyphRecordKindOf(Header(b.words, next)) : 0;
    };
    // The Move of the contour when the record of q directly follows it.
    auto moveBefore = [&](int first) -> int {
        if (first <= 0) return -1;
        const GlyphPoint& m = pts[first - 1];
        if (m.role != PointRoleMove || m.contour != q.contour) return -1;
        return m.record + 1 + 2 * m.count == q.record ? first - 1 : -1;
    };
    if (q.role == PointRoleLine || q.role == PointRoleCurveEnd) {
        const int pairs = q.role == PointRoleLine ? 1 : 3;
        const int first = h - (pairs - 1);
        if (first < 0) return false;
        int move = -1;
        // When the segment is all its record holds and no record of the other drawing kind
        // follows, a Move directly before it would be left with nothing to draw, so it goes too.
        // CompactRecords merges neighbours of one kind, hence the test for the other kind alone.
        if (q.count == pairs && pts[first].pair == 0) {
            const int other = q.role == PointRoleLine ? GlyphRecordCurves : GlyphRecordLines;
            if (recordAfter(q) != other) move = moveBefore(first);
        }
        // The segment goes first: the Move lies earlier in the buffer, so its word index still
        // holds.
        RemovePairs(b, q.record, pts[first].word, pairs);
        if (move >= 0) RemovePairs(b, pts[move].record, pts[move].word, 1);
        CompactRecords(b, nullptr);
        return true;
    }
    // A Move can be deleted only together with a contour of a single segment: one line (1 point
    // after the Move) or one curve (3 points). Anything else beeps and changes nothing.
    if (q.role == PointRoleMove) {
        int last = h;
        while (last + 1 < n && pts[last + 1].contour == q.contour) ++last;
        const int after = last - h;
        const bool oneLine = after == 1 && pts[h + 1].role == PointRoleLine;
        const bool oneCurve = after == 3 && pts[h + 1].role == PointRoleControl &&
                              pts[h + 1].pair % 3 == 0 && pts[h + 3].role == PointRoleCurveEnd;
        if (!oneLine && !oneCurve) {
            MessageBeep(0);
            return false;
        }
        RemovePairs(b, pts[h + 1].record, pts[h + 1].word, after);
        RemovePairs(b, q.record, q.word, 1);
        CompactRecords(b, nullptr);
        return true;
    }
    return false;
}

} // namespace

// Returns the length in bytes, or 0 with an empty buffer when there is no font, the code is out of
// range, or the glyph is missing or too large. The snapshot is replaced only after a successful
// load, so a failure keeps the previous one.
int LoadGlyphToBuffer(FontEditorState& state, GlyphBuffer& buffer, int c, bool withSnapshot) {
    std::memset(buffer.words, 0, sizeof buffer.words);
    buffer.length = 0;
    const LoadedFont* font = state.font;
    if (!font || c < 0 || c >= kFontCharacters || !font->glyph[c]) return 0;
    const int length = font->glyphLength[c];
    if (length < 1 || length > kGlyphBufferBytes) return 0;
    std::memcpy(buffer.words, font->glyph[c], static_cast<std::size_t>(length));
    buffer.length = length;
    if (withSnapshot) {
        UndoSnapshot& u = state.undo;
        std::memcpy(u.glyph.words, buffer.words, sizeof u.glyph.words);
        u.glyph.length = length;
        u.advance = font->advance[c];
        u.boxWidth = font->boxWidth[c];
        u.boxHeight = font->boxHeight[c];
        u.xOffset = font->xOffset[c];
        u.yOffset = font->yOffset[c];
    }
    return length;
}

// Checks the records, drops empty ones, merges neighbours of one kind, works out the box and
// replaces the character's glyph. On success words and *lengthBytes come back normalised and
// possibly shorter. A length outside 1 to 12288 bytes empties the character and returns 0.
int StoreGlyphInFont(LoadedFont* font, std::int16_t* words, int* lengthBytes, int c) {
    if (!font || !(font->flags & LoadedFontSeparateGlyphs) || c < 0 || c >= kFontCharacters)
        return kStoreNoFont;
    int length = *lengthBytes;
    if (!words || length <= 0 || length > kGlyphBufferBytes) {
        ClearGlyph(font, c);
        *lengthBytes = 0;
        return 0;
    }
    // Check and merge in a copy, so that an error leaves the caller's words as they were.
    std::vector<std::int16_t> w(words, words + length / 2);
    char text[80];
    int i = 0;
    while (i < length / 2 || (length & 1)) {
        const std::uint16_t h = i < length / 2 ? static_cast<std::uint16_t>(w[i]) : 0;
        const int count = GlyphRecordCountOf(h);
        // An odd length is refused on the first pass; the loop condition lets it in for that.
        // Otherwise the record must end within the length: a header at word 4 with count 3 needs 2
        // * (4 + 6) + 2 = 22 bytes.
        if ((length & 1) || 2 * (i + 2 * count) + 2 > length) {
            std::snprintf(text, sizeof text, "vtype = %4x  lim = %d  len = %d", h & 0xF000u, count,
                          length);
            ShowError(text, ErrorOutlineCorrupted);
            return kStoreInvalid;
        }
        if (count == 0) {
            w.erase(w.begin() + i);
            length -= 2;
            continue;
        }
        if (static_cast<std::int16_t>(h) < 0x1000) {
            std::snprintf(text, sizeof text, "vtype = %4x", h & 0xF000u);
            ShowError(text, ErrorOutlineCorrupted);
            return kStoreInvalid;
        }
        const int next = i + 1 + 2 * count;
        if (next < length / 2) {
            const auto n = static_cast<std::uint16_t>(w[next]);
            if (GlyphRecordKindOf(n) == GlyphRecordKindOf(h)) {
                // The count sits below the kind bits, so adding the neighbour's count turns Lines
                // of 2 and Lines of 3 into Lines of 5. i stays put because the next record may be
                // of the same kind too.
                w[i] = static_cast<std::int16_t>(h + GlyphRecordCountOf(n));
                w.erase(w.begin() + next);
                length -= 2;
                continue;
            }
        }
        i = next;
    }
    // The inverted start values reveal whether a drawing pair was seen: with nothing but a hint,
    // max stays below min and the character is emptied.
    int minX = 2047, minY = 2047, maxX = -2047, maxY = -2047;
    ForEachPair(w.data(), length, false, [&](std::int16_t x, std::int16_t y) {
        minX = std::min<int>(minX, x);
        maxX = std::max<int>(maxX, x);
        minY = std::min<int>(minY, y);
        maxY = std::max<int>(maxY, y);
    });
    std::copy(w.begin(), w.end(), words);
    std::memset(words + length / 2, 0, sizeof(std::int16_t) * (*lengthBytes / 2 - length / 2));
    *lengthBytes = length;
    if (maxX < minX || maxY < minY) {
        ClearGlyph(font, c);
        *lengthBytes = 0;
        return 0;
    }
    int hx = 0, hy = 0;
    GetGlyphAnchor(words, length, &hx, &hy);
    const bool anchored = hx != 0 || hy != 0;
    // Without an anchor the lowest x and y become 0 and the offsets take up the difference: x from
    // 10 to 50 with xOffset 5 becomes 0 to 40 with xOffset 15. Pairs relative to an anchor must
    // keep their values.
    if (!anchored && (minX != 0 || minY != 0)) {
        ForEachPair(words, length, true, [&](std::int16_t& x, std::int16_t& y) {
            x = static_cast<std::int16_t>(x - minX);
            y = static_cast<std::int16_t>(y - minY);
        });
        font->xOffset[c] = static_cast<std::int16_t>(font->xOffset[c] + minX);
        font->yOffset[c] = static_cast<std::int16_t>(font->yOffset[c] + minY);
        maxX -= minX;
        maxY -= minY;
        minX = minY = 0;
    }
    // Memory of the same length is reused. Otherwise the old glyph is freed first, so a failed
    // allocation leaves the character empty, not unchanged.
    if (!font->glyph[c] || font->glyphLength[c] != length) {
        FreeMemory(&font->glyph[c]);
        font->glyphLength[c] = 0;
        font->glyph[c] = static_cast<std::uint8_t*>(AllocZeroed(length));
        if (!font->glyph[c]) {
            ClearGlyph(font, c);
            return kStoreNoMemory;
        }
    }
    font->boxWidth[c] = static_cast<std::int16_t>(maxX - minX + 1);
    font->boxHeight[c] = static_cast<std::int16_t>(maxY - minY + 1);
    font->glyphLength[c] = static_cast<std::uint16_t>(length);
    std::memcpy(font->glyph[c], words, static_cast<std::size_t>(length));
    return 0;
}

int StoreGlyph(FontEditorState& state, GlyphBuffer& buffer, int lengthBytes, int c) {
    int length = std::clamp(lengthBytes, -1, kGlyphBufferBytes + 1);
    const int result = StoreGlyphInFont(state.font, buffer.words, &length, c);
    // With these two results the words may already be rewritten, so the length has to follow; the
    // other errors leave the buffer as it was.
    if (result == 0 || result == kStoreNoMemory) buffer.length = std::max(0, length);
    return result;
}

// Finds the clicked point, changes the records as the modifier asks and passes the word of the
// point to drag to FillNeighbourhood. The font keeps its old glyph until the buffer is stored.
// Returns false when the click is refused.
bool EditPoints(FontEditorState& state, int modifiers, int X, int Y) {
    if (state.editState != EditStateEditing || !state.font) return false;
    GlyphBuffer& b = state.edit;
    const int c = state.view.character;
    std::vector<GlyphPoint> pts = ListGlyphPoints(b.words, b.length, state.font, c);
    enum { None, Shift, Ctrl, Alt } op = None;
    if (modifiers && (modifiers & ~kModifierShift) == 0)
        op = Shift;
    else if (modifiers == kModifierCtrl)
        op = Ctrl;
    else if (modifiers == kModifierAlt)
        op = Alt;
    const int h = FindPointIndex(pts, X, Y, UnitsPerCell(state.view));
    if (h < 0) MessageBeep(0);
    if (h < 0 && op != Alt) return false;
    if (h >= 0 && pts[h].role == PointRoleHint) {
        MessageBeep(0);
        return false;
    }
    // The largest even length that passes is 12272; an insertion below adds at most 6 words,
    // giving 12284 of 12288 bytes.
    if ((op == Shift || op == Alt) && b.length > kGlyphGrowthLimit) {
        MessageBeep(0);
        return false;
    }
    int hx = 0, hy = 0;
    GetGlyphAnchor(b.words, b.length, &hx, &hy);
    int selected = h >= 0 ? pts[h].word : -1;
    switch (op) {
    case None:
        break;
    case Shift: {
        const GlyphPoint& q = pts[h];
        const int n = static_cast<int>(pts.size());
        // When the following curve's first control point lies exactly on the clicked point, Shift
        // selects it so that it can be pulled out, and the records stay as they are.
        if (h + 1 < n && pts[h + 1].contour == q.contour && pts[h + 1].role == PointRoleControl &&
            pts[h + 1].pair % 3 == 0 && pts[h + 1].X == q.X && pts[h + 1].Y == q.Y) {
            selected = pts[h + 1].word;
            break;
        }
        if (q.role != PointRoleLine) break;
        // The line's start becomes the first control point and its end the second, so the curve
        // stays straight until one is dragged.
        const int from = PreviousPoint(pts, h);
        if (from < 0) break;
        const GlyphPoint& p = pts[from];
        // Lines [.. before Q] | Curves P, Q, Q | Lines [after Q ..]
        SetHeader(b.words, q.record, GlyphRecordLines, q.pair);
        const std::int16_t curve[5] = {
            static_cast<std::int16_t>(MakeGlyphRecordHeader(GlyphRecordCurves, 3)),
            static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y),
            static_cast<std::int16_t>(q.x), static_cast<std::int16_t>(q.y)};
        // The clicked pair stays behind the inserted words as the curve's end. In Lines of 3 with
        // its header at 0 and the middle pair clicked, q.word is 3: the Curves header lands at 3,
        // P at 4, Q at 6, the old pair at 8 and the last Lines header at 10.
        InsertWords(b.words, &b.length, q.word, curve, 5);
        const std::int16_t rest = static_cast<std::int16_t>(
            MakeGlyphRecordHeader(GlyphRecordLines, q.count - q.pair - 1));
        InsertWords(b.words, &b.length, q.word + 7, &rest, 1);
        // The second control point, word 6 in that example; compaction can still shift it, hence
        // the tracking.
        selected = q.word + 3;
        CompactRecords(b, &selected);
        break;
    }
    case Ctrl:
        if (!DeleteAt(b, pts, h)) {
            if (pts[h].role == PointRoleMove) return false;
        }
        // -1 stands for no point: the neighbourhood is emptied and the edit state left alone, so
        // dragging is set here. MovePoint does nothing while selected is 0.
        FillNeighbourhood(state, -1);
        state.editState = EditStateDragging;
        return true;
    case Alt: {
        if (h < 0) {
            int x = 0, y = 0;
            EditorToStored(state.font, c, hx, hy, X, Y, &x, &y);
            const std::int16_t contour[6] = {
                static_cast<std::int16_t>(MakeGlyphRecordHeader(GlyphRecordMove, 1)),
                static_cast<std::int16_t>(x),
                static_cast<std::int16_t>(y),
                static_cast<std::int16_t>(MakeGlyphRecordHeader(GlyphRecordLines, 1)),
                static_cast<std::int16_t>(x),
                static_cast<std::int16_t>(y)};
            const int end = b.length / 2;
            // A Move and a line to the same place. end + 4 is the line's pair, so the drag draws
            // the line out while the Move stays.
            InsertWords(b.words, &b.length, end, contour, 6);
            selected = end + 4;
            break;
        }
        const GlyphPoint& q = pts[h];
        const int n = static_cast<int>(pts.size());
        const std::int16_t qx = static_cast<std::int16_t>(q.x), qy = static_cast<std::int16_t>(q.y);
        const std::int16_t three[6] = {qx, qy, qx, qy, qx, qy};
        if (q.role == PointRoleLine) {
            InsertPairs(b, q.record, q.word + 2, three, 1);
            selected = q.word + 2;
        } else if (q.role == PointRoleCurveEnd) {
            // Three copies make a curve of no size; q.word + 6 is its end, behind the control
            // points at + 2 and + 4.
            InsertPairs(b, q.record, q.word + 2, three, 3);
            selected = q.word + 6;
        } else if (q.role == PointRoleMove && h + 1 < n && pts[h + 1].contour == q.contour) {
            const GlyphPoint& next = pts[h + 1];
            if (next.role == PointRoleLine && next.pair == 0) {
                const std::int16_t copy[2] = {static_cast<std::int16_t>(next.x),
                                              static_cast<std::int16_t>(next.y)};
                // After a Move the new point goes in front of the first line's end, as a copy of
                // it. The copy takes over that pair's word index and is the one dragged.
                InsertPairs(b, next.record, next.word, copy, 1);
                selected = next.word;
            } else if (next.role == PointRoleControl && next.pair == 0) {
                InsertPairs(b, next.record, next.word, three, 3);
                selected = next.word + 4;
            }
        }
        break;
    }
    }
    FillNeighbourhood(state, selected);
    return true;
}

// X and Y are the point's new place in editor coordinates. The slots keep the last place, from
// which the next call takes its difference. The word indexes hold only while the records are
// unchanged since FillNeighbourhood.
void MovePoint(FontEditorState& state, int X, int Y) {
    PointNeighbourhood& nb = state.neighbourhood;
    if (state.editState != EditStateDragging || nb.selected == 0 || !state.font) return;
    const int s = nb.selected;
    const int dx = X - nb.x[s], dy = Y - nb.y[s];
    nb.x[s] = static_cast<std::int16_t>(X);
    nb.y[s] = static_cast<std::int16_t>(Y);
    // An on-curve point takes the adjoining control points along, which keeps the tangents: moving
    // from (100, 100) to (110, 95) shifts a slot 3 at (80, 100) to (90, 95). A control point moves
    // alone.
    if (s == 4) {
        for (int slot : {3, 5}) {
            const int kind = slot == 3 ? nb.kindIn : nb.kindOut;
            if (kind != GlyphRecordCurves || nb.word[slot] < 0) continue;
            nb.x[slot] = static_cast<std::int16_t>(nb.x[slot] + dx);
            nb.y[slot] = static_cast<std::int16_t>(nb.y[slot] + dy);
        }
    }
    const int c = state.view.character;
    for (int k = 1; k <= 7; ++k) {
        const int w = nb.word[k];
        if (w < 0 || w + 1 >= state.edit.length / 2) continue;
        int x = 0, y = 0;
        EditorToStored(state.font, c, nb.hx, nb.hy, nb.x[k], nb.y[k], &x, &y);
        state.edit.words[w] = static_cast<std::int16_t>(x);
        state.edit.words[w + 1] = static_cast<std::int16_t>(y);
    }
    state.view.modified = 1;
}

// Puts an anchor in front of a glyph and makes its pairs relative to it. Mode 519 goes through the
// whole font, 521 takes the given place, and other modes use the middle of the box width and half
// of capHeight less descent. Characters without a glyph or already starting with a hint are passed
// over.
void SetHint(FontEditorState& state, int mode, int X, int Y) {
    LoadedFont* font = state.font;
    if (!font) return;
    const int first = mode == 519 ? 0 : state.view.character;
    const int last = mode == 519 ? kFontCharacters - 1 : state.view.character;
    GlyphBuffer& b = state.edit;
    for (int c = first; c <= last; ++c) {
        if (!HasGlyph(font, c) || StartsWithHint(font, c)) continue;
        const int length = LoadGlyphToBuffer(state, b, c, false);
        if (length == 0 || length + 6 > kGlyphBufferBytes) continue;
        int hx, hy;
        if (mode == 521) {
            hx = X;
            hy = Y - font->descent;
        } else {
            hx = font->xOffset[c] + FloorHalf(font->boxWidth[c]);
            hy = FloorHalf(font->capHeight - font->descent);
        }
        // With xOffset 10 and boxWidth 21 the middle is 10 + 10 = 20, so dx is -10 and x from 0 to
        // 20 becomes -10 to 10.
        const int dx = font->xOffset[c] - hx, dy = font->yOffset[c] - hy;
        ForEachPair(b.words, length, true, [&](std::int16_t& x, std::int16_t& y) {
            x = static_cast<std::int16_t>(x + dx);
            y = static_cast<std::int16_t>(y + dy);
        });
        const std::int16_t hint[3] = {
            static_cast<std::int16_t>(MakeGlyphRecordHeader(GlyphRecordHint, 1)),
            static_cast<std::int16_t>(hx), static_cast<std::int16_t>(hy)};
        b.length = length;
        InsertWords(b.words, &b.length, 0, hint, 3);
        const std::int16_t oldX = font->xOffset[c], oldY = font->yOffset[c];
        // The offsets are now part of the pairs, so they are zeroed before the store.
        // kStoreInvalid leaves the old glyph in the font, which then needs its old offsets back.
        font->xOffset[c] = font->yOffset[c] = 0;
        if (StoreGlyph(state, b, b.length, c) == kStoreInvalid) {
            font->xOffset[c] = oldX;
            font->yOffset[c] = oldY;
        }
    }
    // The snapshot holds one character and can't stand for a change to the whole font, so it is
    // emptied.
    if (mode == 519) state.undo.glyph.length = 0;
    state.view.modified = 1;
}

// Reverses SetHint: the hint record goes, its anchor is added back to the pairs, and StoreGlyph
// then moves the lowest coordinates into the offsets. With anchor 20, x from -10 to 10 becomes 10
// to 30 and is stored as 0 to 20 with xOffset 10.
void DeleteHint(FontEditorState& state, GlyphBuffer& b, int c, int mode) {
    LoadedFont* font = state.font;
    if (!font) return;
    const int first = mode == 523 ? 0 : c;
    const int last = mode == 523 ? kFontCharacters - 1 : c;
    for (int k = std::max(first, 0); k <= std::min(last, kFontCharacters - 1); ++k) {
        if (!StartsWithHint(font, k)) continue;
        int length = LoadGlyphToBuffer(state, b, k, true);
        const int count = GlyphRecordCountOf(static_cast<std::uint16_t>(b.words[0]));
        if (length == 0 || count < 1 || 2 * (1 + 2 * count) > length) continue;
        const int hx = b.words[1], hy = b.words[2];
        RemoveWords(b.words, &length, 0, 1 + 2 * count);
        ForEachPair(b.words, length, true, [&](std::int16_t& x, std::int16_t& y) {
            x = static_cast<std::int16_t>(x + hx);
            y = static_cast<std::int16_t>(y + hy);
        });
        b.length = length;
        StoreGlyph(state, b, length, k);
    }
    if (mode == 523) state.undo.glyph.length = 0;
    state.view.modified = 1;
}

// Cuts whole records, from the last Move record at or before the clicked point to the next Move
// record or the glyph's end. It reloads the font's glyph, so edits held only in the buffer are
// lost. Removing the last contour empties the character, even if a hint remains.
bool DeleteSubPath(FontEditorState& state, int X, int Y) {
    if (!state.font) return false;
    const int c = state.view.character;
    GlyphBuffer& b = state.edit;
    const int length = LoadGlyphToBuffer(state, b, c, false);
    if (length >= kGlyphBufferBytes) {
        MessageBeep(0);
        return false;
    }
    const std::vector<GlyphPoint> pts = ListGlyphPoints(b.words, length, state.font, c);
    const int h = HitOf(state, pts, X, Y);
    if (h < 0) return false;
    int start = -1, end = length / 2;
    for (const GlyphPoint& p : pts)
        if (p.kind == GlyphRecordMove && p.record <= pts[h].record) start = p.record;
    if (start < 0) {
        MessageBeep(0);
        return false;
    }
    for (const GlyphPoint& p : pts)
        if (p.kind == GlyphRecordMove && p.record > start) {
            end = p.record;
            break;
        }
    RemoveWords(b.words, &b.length, start, end - start);
    StoreGlyph(state, b, b.length, c);
    state.view.modified = 1;
    return true;
}

// Makes the clicked contour run the other way with the same shape: Move A, line to B, curve C1 C2
// D becomes Move D, curve C2 C1 B, line to A. Like DeleteSubPath it starts from the font's glyph.
bool ReverseSubPath(FontEditorState& state, int X, int Y) {
    if (!state.font) return false;
    const int c = state.view.character;
    GlyphBuffer& b = state.edit;
    const int length = LoadGlyphToBuffer(state, b, c, false);
    if (length >= kGlyphBufferBytes) {
        MessageBeep(0);
        return false;
    }
    const std::vector<GlyphPoint> pts = ListGlyphPoints(b.words, length, state.font, c);
    const int h = HitOf(state, pts, X, Y);
    if (h < 0) return false;
    int move = h;
    while (move >= 0 && pts[move].role != PointRoleMove) --move;
    if (move < 0 || pts[move].contour != pts[h].contour) {
        MessageBeep(0);
        return false;
    }
    int last = move;
    for (int next = NextPoint(pts, last); next >= 0; next = NextPoint(pts, last)) last = next;
    const GlyphPoint& end = pts[last];
    const bool lastOfRecord = end.pair == end.count - 1;
    const int after = last + 1 < static_cast<int>(pts.size()) ? last + 1 : -1;
    // The contour needs a segment and must end together with its record, because its words are
    // replaced as one block; a record cut in two would keep a count that no longer fits.
    if (last == move || !lastOfRecord || (after >= 0 && pts[after].contour == pts[move].contour)) {
        MessageBeep(0);
        return false;
    }
    // The reversed contour: the Move (its own record unless it shares one), then the segments
    // backwards, one record per run of one kind.
    std::vector<std::int16_t> out;
    const bool ownMoveRecord = pts[move].count == 1;
    if (ownMoveRecord)
        out.push_back(static_cast<std::int16_t>(MakeGlyphRecordHeader(GlyphRecordMove, 1)));
    out.push_back(static_cast<std::int16_t>(end.x));
    out.push_back(static_cast<std::int16_t>(end.y));
    // A run's header is pushed as 0 and filled in by closeRun once its count is known. runHeader
    // is an index, as out may reallocate while it grows.
    int runKind = 0, runHeader = -1, runCount = 0;
    auto closeRun = [&] {
        if (runHeader >= 0)
            out[runHeader] = static_cast<std::int16_t>(
                MakeGlyphRecordHeader(static_cast<GlyphRecordKind>(runKind), runCount));
    };
    auto emit = [&](int kind, const GlyphPoint& p) {
        if (kind != runKind) {
            closeRun();
            runKind = kind;
            runHeader = static_cast<int>(out.size());
            runCount = 0;
            out.push_back(0);
        }
        out.push_back(static_cast<std::int16_t>(p.x));
        out.push_back(static_cast<std::int16_t>(p.y));
        ++runCount;
    };
    for (int q = last; q != move;) {
        if (pts[q].role == PointRoleLine) {
            const int p = PreviousPoint(pts, q);
            if (p < 0) break;
            emit(GlyphRecordLines, pts[p]);
            q = p;
        } else {
            // q is the curve's end and q - 2 its first control point; the point before that is
            // where the curve began and where the reversed one ends.
            const int p = PreviousPoint(pts, q - 2);
            if (p < 0) break;
            emit(GlyphRecordCurves, pts[q - 1]);
            emit(GlyphRecordCurves, pts[q - 2]);
            emit(GlyphRecordCurves, pts[p]);
            q = p;
        }
    }
    closeRun();
    const int from = ownMoveRecord ? pts[move].record : pts[move].word;
    const int to = end.word + 2;
    const int newLength = length - 2 * (to - from) + 2 * static_cast<int>(out.size());
    if (newLength > kGlyphBufferBytes) {
        MessageBeep(0);
        return false;
    }
    RemoveWords(b.words, &b.length, from, to - from);
    InsertWords(b.words, &b.length, from, out.data(), static_cast<int>(out.size()));
    StoreGlyph(state, b, b.length, c);
    state.view.modified = 1;
    return true;
}

// Scales metrics and glyphs by the answer, limited to 16 to 2048, over unitsPerEm: 1024 in a font
// of 2048 gives 0.5, and an advance of 1000 becomes 500. Values are rounded one by one, and record
// headers and lengths stay as they are.
bool ScaleFont(FontEditorState& state, int answer) {
    LoadedFont* font = state.font;
    if (!font) return false;
    if (font->unitsPerEm <= 0) {
        MessageBeep(0);
        return false;
    }
    const float f =
        static_cast<float>(std::clamp(answer, 16, 2048)) / static_cast<float>(font->unitsPerEm);
    auto scale = [f](std::int16_t& v) { v = RoundToShort(static_cast<float>(v) * f); };
    for (std::int16_t* v :
         {&font->cellHeight, &font->capHeight, &font->xHeight, &font->descent, &font->extraGuide})
        scale(*v);
    for (int c = 0; c < kFontCharacters; ++c) {
        scale(font->advance[c]);
        scale(font->boxWidth[c]);
        scale(font->boxHeight[c]);
        scale(font->xOffset[c]);
        scale(font->yOffset[c]);
        if (!HasGlyph(font, c)) continue;
        // An odd last byte is left out so that the copy holds whole words. Scaling keeps the
        // length, so the result goes back into the same memory.
        const int length = font->glyphLength[c] & ~1;
        std::vector<std::int16_t> words(static_cast<std::size_t>(length / 2));
        std::memcpy(words.data(), font->glyph[c], static_cast<std::size_t>(length));
        ForEachPair(words.data(), length, true, [&](std::int16_t& x, std::int16_t& y) {
            scale(x);
            scale(y);
        });
        std::memcpy(font->glyph[c], words.data(), static_cast<std::size_t>(length));
    }
    state.view.modified = 1;
    return true;
}
