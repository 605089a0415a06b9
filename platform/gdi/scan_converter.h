// Polygon scan conversion with GDI's pixel rule: a pixel belongs to the polygon when its centre
// (x + 0.5, y + 0.5) is inside under the fill rule (ALTERNATE even-odd, WINDING nonzero); a
// centre exactly on an edge counts as inside on left and top edges and outside on right and
// bottom edges. Each contour is closed implicitly and all contours of one call form one area.
//
// Edge crossings are stepped with exact integer arithmetic (64-bit), and only the rows and
// columns inside a limit rectangle are produced, so vertices far outside the surface (up to the
// coordinate limit) cost nothing and nothing wraps.
#pragma once

#include "platform/gdi/region.h"

namespace platform {

// The contours are counts[0] points, then counts[1] points, and so on.
Region ScanPolygons(const POINT* points, const int* counts, int contours, int fillMode,
                    const RECT& limit);

// No limit beyond the coordinate range.
RECT UnlimitedRect();

} // namespace platform
