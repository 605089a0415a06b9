// Geometric (wide) pens: the stroke of a polyline with width w is every pixel whose centre lies
// closer than w / 2 to the line, which gives round end caps and round joins. A point (x, y) of
// the line is the centre of pixel (x, y), as for a one-pixel line. Centres exactly on the border
// count as inside on its left and top sides, as the polygon rule does, so a horizontal pen of
// width w covers exactly w rows.
//
// Each segment's capsule is cut row by row (a convex shape gives one span per row) and the spans
// of all segments are merged, so no pixel is drawn twice. Only rows and columns inside the limit
// are produced.
#pragma once

#include "platform/gdi/region.h"

#include <cstddef>

namespace platform {

struct PointD {
    double x;
    double y;
};

Region StrokeWide(const PointD* points, std::size_t count, bool closed, double width,
                  const RECT& limit);

} // namespace platform
