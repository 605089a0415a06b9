/*
 * Unrolls the packed glyph words (a header word, then its x, y pairs, record after record) into a
 * list with one entry per pair, and searches that list. An entry keeps the stored pair with its
 * word index beside its editor position, so a hit found in editor units leads back to the word to
 * change. The word indexes hold only until records are inserted or removed; after that the list
 * has to be built again.
 */
#include "fonteditor/glyph_points.h"

#include "engine/loaded_font.h"
#include "engine/qof_font_file.h"

void GetGlyphAnchor(const std::int16_t* words, int lengthBytes, int* hx, int* hy) {
    *hx = *hy = 0;
    // Six bytes are the smallest usable hint: a header and one pair.
    if (!words || lengthBytes < 6) return;
    const auto header = static_cast<std::uint16_t>(words[0]);
    if (GlyphRecordKindOf(header) != GlyphRecordHint || GlyphRecordCountOf(header) < 1) return;
    *hx = words[1];
    *hy = words[2];
}

// Only y takes the descent, as editor y counts from the bottom of the em square: y 50 with offset
// 10, descent 400 and anchor 5 gives Y 465.
void StoredToEditor(const LoadedFont* font, int c, int hx, int hy, int x, int y, int* X, int* Y) {
    *X = x + font->xOffset[c] + hx;
    *Y = y + font->yOffset[c] + font->descent + hy;
}

void EditorToStored(const LoadedFont* font, int c, int hx, int hy, int X, int Y, int* x, int* y) {
    *x = X - font->xOffset[c] - hx;
    *y = Y - font->yOffset[c] - hy - font->descent;
}

std::vector<GlyphPoint> ListGlyphPoints(const std::int16_t* words, int lengthBytes,
                                        const LoadedFont* font, int c) {
    std::vector<GlyphPoint> points;
    if (!words || !font || c < 0 || c >= kFontCharacters || lengthBytes < 2) return points;
    const int total = lengthBytes / 2;
    int hx = 0, hy = 0;
    int contour = -1;
    int i = 0;
    while (i < total) {
        const auto header = static_cast<std::uint16_t>(words[i]);
        const int kind = GlyphRecordKindOf(header);
        const int count = GlyphRecordCountOf(header);
        // A record takes 1 + 2 * count words: with 6 words in all, a header at word 3 claiming 2
        // pairs would need 8. A count of 0 passes and moves on by the header alone.
        if (i + 1 + 2 * count > total) break;
        for (int p = 0; p < count; ++p) {
            GlyphPoint point{};
            point.kind = kind;
            point.record = i;
            point.count = count;
            point.pair = p;
            point.word = i + 1 + 2 * p;
            point.x = words[point.word];
            point.y = words[point.word + 1];
            switch (kind) {
            case GlyphRecordMove:
                point.role = PointRoleMove;
                ++contour;
                break;
            case GlyphRecordLines:
                point.role = PointRoleLine;
                break;
            case GlyphRecordCurves:
                // Curve pairs come in threes: pairs 0 and 1 are the handles, pair 2 is the end
                // point.
                point.role = p % 3 == 2 ? PointRoleCurveEnd : PointRoleControl;
                break;
            case GlyphRecordHint:
                point.role = PointRoleHint;
                break;
            default:
                point.role = PointRoleOther;
                break;
            }
            point.contour = contour;
            if (point.role == PointRoleHint) {
                // The anchor itself is shown where it lies; the pairs behind it are relative to it.
                StoredToEditor(font, c, 0, 0, point.x, point.y, &point.X, &point.Y);
                hx = point.x;
                hy = point.y;
            } else {
                StoredToEditor(font, c, hx, hy, point.x, point.y, &point.X, &point.Y);
            }
            points.push_back(point);
        }
        i += 1 + 2 * count;
    }
    return points;
}

int FindPointIndex(const std::vector<GlyphPoint>& points, int X, int Y, int units) {
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const GlyphPoint& p = points[i];
        if (X <= p.X && p.X < X + units && Y <= p.Y && p.Y < Y + units) return i;
    }
    return -1;
}

int PreviousPoint(const std::vector<GlyphPoint>& points, int i) {
    if (i <= 0 || i >= static_cast<int>(points.size())) return -1;
    const GlyphPoint& from = points[i];
    if (from.role == PointRoleMove) return -1;
    for (int k = i - 1; k >= 0; --k) {
        // Handles are passed over, so from a curve's end point the search reaches the start of
        // that same segment.
        if (points[k].contour != from.contour || points[k].role == PointRoleHint) return -1;
        if (IsOnCurve(points[k])) return k;
    }
    return -1;
}

int NextPoint(const std::vector<GlyphPoint>& points, int i) {
    const int n = static_cast<int>(points.size());
    if (i < 0 || i >= n || points[i].role == PointRoleHint) return -1;
    for (int k = i + 1; k < n; ++k) {
        // The search does not wrap round: the last on-curve point of a contour has no next one.
        if (points[k].contour != points[i].contour || points[k].role == PointRoleMove) return -1;
        if (IsOnCurve(points[k])) return k;
    }
    return -1;
}
