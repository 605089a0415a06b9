// The pixel sets of ellipses, elliptic sectors and segments and rounded rectangles, and their
// outlines as polylines for wide pens and vector devices.
//
// The ellipse inscribed in the box [l, r) x [t, b) holds the pixels whose centre lies inside it or
// on it; each row is computed from its squared distance to the centre with exact integer
// arithmetic, so the set is symmetric about the box centre. Angles run from the radial through
// (x1, y1) counter-clockwise, as seen on the device, to the radial through (x2, y2).
#pragma once

#include "platform/gdi/region.h"
#include "platform/gdi/wide_stroker.h"

#include <vector>

namespace platform {

enum class SectorCut {
    Pie,   // wedge closed by the two radials; nothing when the radials coincide
    Chord, // segment closed by the line between the arc's ends; whole ellipse when they coincide
    Arc,   // the angular sector alone (to cut an outline); everything when the radials coincide
};

// Only rows and columns inside limit are produced; callers needing the outline of a shape pass
// a limit one pixel wider than what they draw, so the cut edge is not taken for the shape's edge.
Region EllipseRegion(const RECT& box, const RECT& limit);
Region SectorRegion(const RECT& box, POINT p1, POINT p2, SectorCut cut, const RECT& limit);
Region RoundRectRegion(const RECT& box, int cornerWidth, int cornerHeight, const RECT& limit);

// True when the two radials of a pie coincide in direction (the pie is then empty).
bool RadialsCoincide(const RECT& box, POINT p1, POINT p2);

// The pixel where a radial meets the ellipse of the box (inside the box).
POINT RadialEndPixel(const RECT& box, POINT p);
// The pixel at the centre of the box (rounded up and left).
POINT BoxCentrePixel(const RECT& box);

// Points of the elliptic arc of an ellipse centred at (cx, cy) with radii rx, ry from radial p1
// counter-clockwise to radial p2 (the whole ellipse when full is set), both ends included.
std::vector<PointD> EllipseArcPoints(double cx, double cy, double rx, double ry, PointD p1,
                                     PointD p2, bool full);
// The closed outline of a rounded rectangle with corner radii rx, ry around the corner points.
std::vector<PointD> RoundRectPoints(double left, double top, double right, double bottom, double rx,
                                    double ry);

} // namespace platform
