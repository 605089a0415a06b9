// Paths: between BeginPath and EndPath, Polygon, PolyPolygon, Polyline, MoveToEx/LineTo and
// Rectangle add figures (in device units) instead of drawing; a Rectangle adds the figure
// (l, t) (r - 1, t) (r - 1, b - 1) (l, b - 1), so filling it covers what a pen-less Rectangle
// does. FillPath, StrokePath, StrokeAndFillPath, SelectClipPath and PathToRegion use the closed
// path and consume it; the interior follows the DC's fill mode with the polygon pixel rule.
#pragma once

#include "platform/gdi/device_context.h"

namespace platform {

// The interior of a DC's closed path, cut to limit.
Region PathInterior(DeviceContext& dc, const RECT& limit);

} // namespace platform
