// Geometry the metafile writers and the player need beyond the GDI calls: Bézier and conic
// outlines as polygons, convexity, and clipping a polygon against a convex one
// (Sutherland-Hodgman), which the WMF writer uses to record fills under a clip path.
#pragma once

#include "platform/include/win32_types.h"

#include <vector>

namespace platform {

// The points of a cubic Bézier run: start, then (control, control, end) triples. The start
// point is not repeated in the result; steps are chosen from the size of the control polygon.
std::vector<POINT> FlattenBeziers(POINT start, const POINT* points, std::size_t count);

// The outline of an ellipse, pie, chord or round rectangle inscribed in l, t, r, b (logical
// units) as a closed polygon. kind: 0 ellipse, 1 chord, 2 pie, 3 round rectangle (a, b the
// corner width and height). For chords and pies a and b are unused and (x1, y1), (x2, y2) are
// the radial points, followed counter-clockwise on the device; yUp says the logical y axis
// points up on the device (the mapping flips it), which turns that direction around.
std::vector<POINT> ConicPolygon(int kind, int l, int t, int r, int b, int a, int bb, int x1, int y1,
                                int x2, int y2, bool yUp);

bool IsConvex(const std::vector<POINT>& polygon);

// The part of subject inside the convex polygon clip; fewer than 3 points when nothing is left.
std::vector<POINT> ClipToConvex(const std::vector<POINT>& subject, const std::vector<POINT>& clip);

} // namespace platform
