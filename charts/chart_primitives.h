// The figures the chart plotters and the legend draw with: attribute set-up, bars (flat or with a
// 3-D side), series lines and ribbons, and markers.
#pragma once

#include "charts/chart_layout.h"
#include "charts/chart_style.h"
#include "engine/cmyk_color.h"

struct DrawingContext;

// Render type, pen and fill colours, line style and width; the second fill is palette entry 0
// and every other attribute 0.
void SetChartAttributes(int renderType, CmykColor pen, CmykColor fill, int lineStyle = 0,
                        int lineWidth = 0);
// The attributes of a filled shape of that colour: the style's render type with the axis colour
// as pen, or, with render type 0, the colour as pen and fill.
void SetChartShapeAttributes(const ChartStyle* style, CmykColor color);
// Starts (first) or continues the kernel's path at the point rounded to whole units.
void AddChartPathPoint(bool first, float x, float y);
// A bar between two corners (rounded to whole units) in the series colour.
void DrawChartBar(DrawingContext* context, const ChartStyle* style, const ChartLayout* layout,
                  float x0, float y0, float x1, float y1, int series);
// An open line through count / 2 points in the series colour, line style and the style's width.
void DrawSeriesPolyline(DrawingContext* context, const ChartStyle* style, const float* points,
                        int count, int series);
// A closed band through the points and back through them moved by (+depth, -depth).
void DrawSeriesRibbon(DrawingContext* context, const ChartStyle* style, const ChartLayout* layout,
                      const float* points, int count, int series, CmykColor penColor);
// The series' marker shape centred on (x, y), 0.1 inch from its centre to its edges.
void DrawChartMarker(DrawingContext* context, const ChartStyle* style, float x, float y,
                     int series);
