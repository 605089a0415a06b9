// The drawing primitives behind MoveToEx/LineTo, Polyline, Polygon/PolyPolygon, Rectangle,
// Ellipse, Pie, Arc, Chord, RoundRect, FillRect, FrameRect, InvertRect, DrawFocusRect and
// SetPixel/GetPixel. A primitive is mapped to device units, fills first with the brush, then
// strokes with the pen, and combines its pixels through ROP2 (FillRect, FrameRect and SetPixel
// copy). Pixel rules:
//   lines      Bresenham without the last pixel (line_rasterizer.h); cosmetic pens styled;
//   polygons   pixel centres inside, left and top edges in (scan_converter.h), then the pen
//              strokes each contour closed; pixels hit by both are combined twice;
//   rectangle  a one-pixel pen draws the border of [l, r) x [t, b) and the brush fills the inside;
//              without a pen the brush fills [l, r - 1) x [t, b - 1); never a pixel twice;
//   conics     the pixels of the inscribed ellipse (conic_shapes.h); a one-pixel pen draws its
//              boundary pixels, the brush the rest; without a pen one pixel less right and bottom.
// Wide (geometric) pens are solid with round caps and joins (wide_stroker.h); the brush fills
// what the stroke leaves of the shape. Styles of cosmetic pens on conics are drawn solid.
#pragma once

#include "platform/gdi/device_context.h"
#include "platform/gdi/raster_painter.h"

#include <vector>

namespace platform {

struct PenSpec {
    bool none = true;
    bool cosmetic = true;
    int style = PS_SOLID; // cosmetic pens only
    int width = 1;        // device units
    COLORREF colour = 0;
};

struct BrushSpec {
    bool none = true;
    COLORREF colour = 0;
    const unsigned char* hatch = nullptr;
};

PenSpec CurrentPen(const DeviceContext& dc);
BrushSpec BrushOf(const BrushObject* brush);
// A brush's paint in the DC's surface form (mono or colour), hatch gaps by the background mode.
Paint PaintOf(const DeviceContext& dc, const BrushSpec& brush);
Pixel SurfacePixel(const DeviceContext& dc, COLORREF colour);

// Fills the contours (device units) with the current brush under the fill mode, then strokes
// each contour with the current pen, closed or open by closed[i]. Any device kind.
void DrawContours(DeviceContext& dc, const std::vector<std::vector<POINT>>& contours,
                  const std::vector<bool>& closed, bool fill, bool stroke);
// The pixels of the contours under the DC's fill mode, cut to limit.
Region ContoursRegion(const std::vector<std::vector<POINT>>& contours, int fillMode,
                      const RECT& limit);

} // namespace platform
