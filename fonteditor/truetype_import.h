// A new outline font from a TrueType face: for a range of character codes the system's native
// outline at a height of 2048 units becomes the program's glyph records, straight segments kept
// and quadratic splines turned into cubic segments through the spline's intermediate points.
#pragma once

#include "fonteditor/font_editor_state.h"
#include "platform/win32.h"

#include <cstdint>
#include <vector>

struct LoadedFont;

struct SplinePoint {
    int x, y;
    bool operator==(const SplinePoint&) const = default;
};
// The cubic triples (first control, second control, end point) of a quadratic spline record of
// n points (the last one on the curve), appended to out; whole font units.
void ConvertQuadraticSpline(const SplinePoint* q, int n, std::vector<SplinePoint>* out);

// A font of kind QOF holding each glyph in its own block, with the face name (47 characters)
// and the face's metrics; the codes first ... last (cut to 0 ... 255) converted through work.
// Null when the face's outline metrics are refused or no memory is left.
LoadedFont* ImportTrueTypeFont(HWND window, GlyphBuffer& work, const char* faceName, int first,
                               int last);
