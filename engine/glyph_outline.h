// The glyphs of QOF fonts: their records scaled, slanted, mirrored and rotated in 2^17 fixed
// point onto the device, their cubic curves flattened on the shared 80-step parameter grid, and
// the contours filled and/or stroked by the graphics kernel, or handed to the editor as
// PolyCurve objects.
#pragma once

#include "platform/win32.h"

struct DrawingContext;
struct LoadedFont;
struct TextRun;

// Draws the glyph of run.code at (run.x, run.y) with the font's style; a character without
// a glyph draws nothing. TrueType fonts go to DrawTrueTypeChar.
void RenderGlyph(DrawingContext* context, LoadedFont* font, TextRun* run);
// Appends each contour of the glyph of run.code as a PolyCurve object (device points of the
// context) through the editor's object writer. TrueType fonts are not handled.
void GlyphToCurves(DrawingContext* context, LoadedFont* font, TextRun* run);
// Adds the flattened cubic from s through c1, c2 to e to the kernel's path (e included, s not)
// with flattening class 0-3 as the starting step.
void FlattenGlyphCurve(POINT s, POINT c1, POINT c2, POINT e, int flatness);
