/*
 * Draws chart shapes through the graphics kernel, which holds the current attributes and the path
 * under construction. A figure therefore sets its attributes first, then starts and extends a path
 * and finally renders it, or calls a ready-made rectangle, ellipse or line. Coordinates arrive as
 * floats and are rounded to whole units on the way in.
 */
#include "charts/chart_primitives.h"

#include "base/numbers.h"
#include "engine/drawing_context.h"
#include "engine/graphics_kernel.h"
#include "engine/palette.h"

#include <utility>

void SetChartAttributes(int renderType, CmykColor pen, CmykColor fill, int lineStyle,
                        int lineWidth) {
    GxAttributes a{};
    a.renderType = static_cast<std::int16_t>(renderType);
    a.penColor = pen;
    a.fillColor = fill;
    a.fill2Color = GetPaletteColor(0);
    // Just the low byte of the line style is passed on, so 0x105 becomes 5.
    a.lineStyle = static_cast<std::uint16_t>(lineStyle & 0xFF);
    a.lineWidth = static_cast<std::int16_t>(lineWidth);
    SetGxAttributes(&a);
}

void AddChartPathPoint(bool first, float x, float y) {
    if (first)
        MoveTo(RoundToLong(x), RoundToLong(y));
    else
        LineTo(RoundToLong(x), RoundToLong(y));
}

void SetChartShapeAttributes(const ChartStyle* style, CmykColor color) {
    // With render type 0 the shape is an outline, so the series colour has to go into the pen; the
    // axis colour would make the series look alike.
    if (style->shapeRender != 0)
        SetChartAttributes(style->shapeRender, style->axisColor, color);
    else
        SetChartAttributes(RenderOutline, color, color);
}

void DrawChartBar(DrawingContext* context, const ChartStyle* style, const ChartLayout* layout,
                  float x0, float y0, float x1, float y1, int series) {
    int left = RoundToLong(x0), top = RoundToLong(y0);
    int right = RoundToLong(x1), bottom = RoundToLong(y1);
    // Callers may give the corners in either order. The 3-D path below relies on left <= right and
    // top <= bottom.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    SetChartShapeAttributes(style, style->seriesColor[series]);
    if (!(style->flags & Chart3D)) {
        DrawRect(context, left, top, right, bottom);
        return;
    }
    const int d = layout->depth;
    // One outline runs round the front, right side and top together. A bar from (10, 20) to (30,
    // 60) with depth 5 goes (10, 60), (30, 60), (35, 55), (35, 15), (15, 15), (10, 20) and back.
    MoveTo(left, bottom);
    LineTo(right, bottom);
    LineTo(right + d, bottom - d);
    LineTo(right + d, top - d);
    LineTo(left + d, top - d);
    LineTo(left, top);
    LineTo(left, bottom);
    RenderPath(context, style->shapeRender, true);
    // The outline leaves out the inner edges, so these three lines, meeting at the front's top
    // right corner, separate the front from the top and the side.
    if (style->shapeRender == 0 || style->shapeRender == 1) {
        SetChartAttributes(RenderOutline, style->axisColor, style->axisColor);
        DrawLine(context, left, top, right, top);
        DrawLine(context, right, top, right, bottom);
        DrawLine(context, right, top, right + d, top - d);
    }
}

void DrawSeriesPolyline(DrawingContext* context, const ChartStyle* style, const float* points,
                        int count, int series) {
    // The count is in floats, two to a point, so fewer than 4 cannot make a line.
    if (count < 4) return;
    SetChartAttributes(RenderOutline, style->seriesColor[series], style->seriesColor[series],
                       style->seriesLineStyle[series], style->lineWidth);
    for (int i = 0; i + 1 < count; i += 2) AddChartPathPoint(i == 0, points[i], points[i + 1]);
    RenderPath(context, RenderOutline, false);
}

void DrawSeriesRibbon(DrawingContext* context, const ChartStyle* style, const ChartLayout* layout,
                      const float* points, int count, int series, CmykColor penColor) {
    if (count < 4) return;
    SetChartAttributes(style->shapeRender, penColor, style->seriesColor[series]);
    const float d = static_cast<float>(layout->depth);
    for (int i = 0; i + 1 < count; i += 2) AddChartPathPoint(i == 0, points[i], points[i + 1]);
    // Walking back from the last whole pair keeps the band from crossing itself: a count of 6 or 7
    // visits indexes 4, 2 and 0.
    for (int i = (count & ~1) - 2; i >= 0; i -= 2)
        AddChartPathPoint(false, points[i] + d, points[i + 1] - d);
    RenderPath(context, style->shapeRender, true);
}

void DrawChartMarker(DrawingContext* context, const ChartStyle* style, float x, float y,
                     int series) {
    const GraphicsState& gs = context->state;
    // A tenth of an inch in device units: 300 dpi at scale 1 gives 30.
    const int r = RoundToLong(static_cast<float>(gs.dpi) * gs.scaleX * 0.1f);
    const int cx = RoundToLong(x), cy = RoundToLong(y);
    const int left = cx - r, top = cy - r, right = cx + r, bottom = cy + r;
    const CmykColor color = style->seriesColor[series];
    const int boxRender = series < 6 ? RenderOutline : RenderFill;
    SetChartAttributes(boxRender, color, color, 0, style->lineWidth);
    // Marker numbers n and n + 6 share a shape. Rectangles and ellipses are drawn at once and
    // return, the polygons build a path that is closed and rendered after the switch, and an
    // unknown number draws nothing.
    switch (style->seriesMarker[series]) {
    case 0:
    case 6:
        DrawRect(context, left, top, right, bottom);
        return;
    case 1:
    case 7:
        DrawEllipse(context, cx, cy, r, r, 0);
        return;
    case 2:
    case 8:
        MoveTo(left, cy);
        LineTo(cx, top);
        LineTo(right, cy);
        LineTo(cx, bottom);
        break;
    case 3:
    case 9:
        MoveTo(left, top);
        LineTo(right, cy);
        LineTo(left, bottom);
        break;
    case 4:
    case 10:
        MoveTo(left, bottom);
        LineTo(cx, top);
        LineTo(right, bottom);
        break;
    case 5:
    case 11:
        MoveTo(left, top);
        LineTo(cx, bottom);
        LineTo(right, top);
        break;
    default:
        return;
    }
    RenderPath(context, style->shapeRender, true);
}
