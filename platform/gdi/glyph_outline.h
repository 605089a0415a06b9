// Glyph outlines and glyph metrics as GetGlyphOutlineA hands them out: TrueType's quadratic
// splines as the font stores them, cubic (CFF) outlines converted to quadratic splines, all in
// 16.16 device units of the font's size, y up from the glyph origin.
#pragma once

#include "platform/gdi/font_instance.h"

#include <vector>

namespace platform {

// A 2x2 matrix applied as x' = m11 x + m21 y, y' = m12 x + m22 y.
struct GlyphTransform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1;
};

GlyphTransform FromMat2(const MAT2& mat);

// GLYPHMETRICS of a glyph (the black box of its unhinted outline, the advance as a whole number
// of pixels). code is a byte code, or a glyph index when byIndex is set. False when the glyph
// cannot be loaded.
bool GetGlyphMetrics(FontInstance& font, unsigned code, bool byIndex,
                     const GlyphTransform& transform, GLYPHMETRICS& gm);

// The glyph's outline as TTPOLYGONHEADER / TTPOLYCURVE records, appended to out. False when the
// glyph cannot be loaded.
bool GetGlyphNativeOutline(FontInstance& font, unsigned code, bool byIndex,
                           const GlyphTransform& transform, std::vector<unsigned char>& out);

// A cubic Bezier segment as a quadratic spline that follows it within tolerance: the off-curve
// points, whose midpoints are the implied on-curve points; the spline ends at p3.
struct OutlinePoint {
    double x, y;
};
std::vector<OutlinePoint> CubicToQuadratic(OutlinePoint p0, OutlinePoint p1, OutlinePoint p2,
                                           OutlinePoint p3, double tolerance);

// A device outline (26.6 units, y up, relative to the origin x, y) as closed polygons in device
// space (y down), curves flattened to within tolerance pixels: what vector devices fill.
std::vector<std::vector<OutlinePoint>> FlattenOutline(const FT_Outline& outline, double x, double y,
                                                      double tolerance);

} // namespace platform
