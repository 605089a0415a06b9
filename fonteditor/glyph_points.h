// The points of a glyph in buffer order, with their place in the records and their position in
// editor coordinates (font units from the bottom-left of the em square, y upwards), and the
// searches the em-square view and the point editing share: the point in a cell, and the
// on-curve points before and after a point in its contour.
#pragma once

#include <cstdint>
#include <vector>

struct LoadedFont;

// What a point is to the user (its text in the point information).
enum GlyphPointRole : int {
    PointRoleMove = 0,
    PointRoleLine = 1,
    PointRoleCurveEnd = 2,
    PointRoleControl = 3,
    PointRoleHint = 4,
    PointRoleOther = 5, // a pair of a record kind the editor does not know
};

struct GlyphPoint {
    int kind;    // record kind (GlyphRecordKind)
    int role;    // GlyphPointRole
    int record;  // word index of the record's header
    int count;   // pairs in the record
    int pair;    // pair index within the record
    int word;    // word index of the pair's x
    int x, y;    // as stored
    int X, Y;    // editor position
    int contour; // counts the Move pairs before it; -1 before the first
};

// The anchor of a glyph that starts with a hint record, else (0, 0).
void GetGlyphAnchor(const std::int16_t* words, int lengthBytes, int* hx, int* hy);

// Every pair of the glyph words of character c. A record that runs past the length ends the
// list there, so a damaged glyph is never read beyond its data.
std::vector<GlyphPoint> ListGlyphPoints(const std::int16_t* words, int lengthBytes,
                                        const LoadedFont* font, int c);

// Editor position of a stored pair of character c, and back (hx, hy: the glyph's anchor).
void StoredToEditor(const LoadedFont* font, int c, int hx, int hy, int x, int y, int* X, int* Y);
void EditorToStored(const LoadedFont* font, int c, int hx, int hy, int X, int Y, int* x, int* y);

inline bool IsOnCurve(const GlyphPoint& p) {
    return p.role == PointRoleMove || p.role == PointRoleLine || p.role == PointRoleCurveEnd;
}

// Index of the first point with X <= x < X + units and Y <= y < Y + units, or -1.
int FindPointIndex(const std::vector<GlyphPoint>& points, int X, int Y, int units);
// The on-curve point before or after point i in its contour, or -1 at the contour's start or
// end.
int PreviousPoint(const std::vector<GlyphPoint>& points, int i);
int NextPoint(const std::vector<GlyphPoint>& points, int i);
