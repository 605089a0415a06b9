// The PolyObject tool's shapes: stars, gears, polygons, circles and squares dragged out from
// their centre, as closed PolyLine or PolyCurve outlines.
#pragma once

#include "platform/win32.h"

#include <vector>

struct DrawingContext;
struct PolyObjectParams;

// Circles and squares force their values into the parameters.
void ApplyForcedPolyObjectValues(PolyObjectParams* params);
// Points on the outline: vertices x 4 for the gear, x 2 for the star, else the vertices.
int PolyObjectPointCount(const PolyObjectParams& params);
// The outline for the centre m and the drag point p: m + 1 points (the last closes it), or
// 3m + 1 (node, control, control, node ...) for a curved outline.
std::vector<POINT> ComputePolyObjectPoints(POINT centre, POINT drag,
                                           const PolyObjectParams& params);
// The outline stroked in XOR with the rubber-band pen.
void DrawPolyObjectOutline(DrawingContext* context, const std::vector<POINT>& points, bool curved);
