/*
 * Plots the series that are made of points: markers, lines, stacked areas, XY and polar curves,
 * and high-low-open-close ticks. Each public series function walks the layout's rows, turns values
 * into device coordinates through the axis helpers, and passes them on to the drawing primitives.
 * Lines, areas, XY and polar curves are first gathered as (x, y) pairs in the layout's shared
 * point buffers, so one series has to be drawn before the next overwrites them. Counts passed
 * along with points are numbers of floats, two per point.
 */
#include "charts/chart_lines.h"

#include "base/numbers.h"
#include "charts/chart_primitives.h"
#include "engine/app_settings.h"
#include "engine/graphics_kernel.h"

#include <cmath>

namespace {

float CategoryPosition(const ChartLayout& L, int r) {
    const float start = static_cast<float>(L.horizontal ? L.plotTop : L.plotLeft);
    // Measured from firstRow, so the first drawn row sits at the offset whatever its index. With
    // plotLeft 100, offset 10, pitch 20 and firstRow 3, row 5 lands at 150.
    return start + L.categoryOffset + static_cast<float>(r - L.firstRow) * L.categoryPitch;
}

// The device point of a series value in row r; false when the value is not plotted.
bool SeriesPoint(const ChartStyle* style, const ChartLayout& L, int r, int series, float v,
                 float* x, float* y) {
    const ChartAxis axis = GetChartAxis(&L, L.seriesSide[series]);
    // On false, x and y are left unset, so callers must test the result before using them.
    if (IsDroppedValue(style, axis, v)) return false;
    const float c = CategoryPosition(L, r);
    if (L.horizontal) {
        *x = axis.origin + MapAxisValue(style, axis, v);
        *y = c;
    } else {
        *x = c;
        *y = axis.origin - MapAxisValue(style, axis, v);
    }
    return true;
}

// A line through count / 2 points: a ribbon with 3-D, else a polyline.
void DrawSeriesLine(DrawingContext* context, const ChartStyle* style, const ChartLayout* layout,
                    const float* points, int count, int series) {
    // count may be 0 or 2 here, when dropped values leave a run with no point or a single one.
    if (style->flags & Chart3D)
        DrawSeriesRibbon(context, style, layout, points, count, series, style->seriesColor[series]);
    else
        DrawSeriesPolyline(context, style, points, count, series);
}

void DrawMarkersAt(DrawingContext* context, const ChartStyle* style, const float* points, int count,
                   int series) {
    for (int i = 0; i + 1 < count; i += 2)
        DrawChartMarker(context, style, points[i], points[i + 1], series);
}

// The device coordinate of a cumulative area sum on the primary axis.
float AreaCoordinate(const ChartStyle* style, const ChartLayout& L, float sum) {
    // Places the sum by its share of the axis range between the origin and the far plot edge. With
    // origin 500, plotTop 100 and range 50, a scaled sum of 25 gives 500 - 0.5 * 400 = 300. The
    // range must not be 0; LayoutChart reports 15 for a used axis without one.
    const float s = ScaleAxisValue(style, ChartAxis0Log, L.axis0Min, L.axis0Max, sum);
    if (L.horizontal)
        return L.axis0Origin + s / L.axis0Range * (static_cast<float>(L.plotRight) - L.axis0Origin);
    return L.axis0Origin - s / L.axis0Range * (L.axis0Origin - static_cast<float>(L.plotTop));
}

} // namespace

void DrawMarkerSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                      const ChartLayout* layout, int series) {
    // A single row is enough here, unlike for the line plotters, which need two.
    ForEachChartRow(data, layout, [&](int r, const ChartDataRow* row) {
        float x, y;
        if (SeriesPoint(style, *layout, r, series, row->value[series], &x, &y))
            DrawChartMarker(context, style, x, y, series);
    });
}

void DrawLineSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                    const ChartLayout* layout, int series) {
    if (CountChartRows(layout) < 2) return;
    // Borrows the layout's buffer, which has room for one pair per row; the runs below reuse it
    // from the start.
    float* points = layout->lowerPoints;
    int count = 0;
    ForEachChartRow(data, layout, [&](int r, const ChartDataRow* row) {
        float x, y;
        if (SeriesPoint(style, *layout, r, series, row->value[series], &x, &y)) {
            points[count++] = x;
            points[count++] = y;
            return;
        }
        // A dropped value ends the current run, which leaves a gap instead of a line across it.
        // With five rows and the third one dropped, rows 1 and 2 are drawn here and rows 4 and 5
        // after the loop.
        DrawSeriesLine(context, style, layout, points, count, series);
        count = 0;
    });
    // The last run has no dropped value after it to trigger its drawing.
    DrawSeriesLine(context, style, layout, points, count, series);
}

void DrawAreaBand(DrawingContext* context, const ChartStyle* style, const ChartLayout* layout,
                  const float* lower, const float* upper, int count, int series,
                  CmykColor penColor) {
    // Four floats are two points, the least that span a band.
    if (count < 4) return;
    SetChartAttributes(style->shapeRender, penColor, style->seriesColor[series]);
    for (int i = 0; i + 1 < count; i += 2) AddChartPathPoint(i == 0, lower[i], lower[i + 1]);
    // Goes back along the upper edge so that the outline runs round the band without crossing
    // itself. For count 6 the upper pairs are taken at 4, 2 and 0.
    for (int i = (count & ~1) - 2; i >= 0; i -= 2) AddChartPathPoint(false, upper[i], upper[i + 1]);
    RenderPath(context, style->shapeRender, true);
    if (!(style->flags & Chart3D)) return;
    // The end face: at the last points, or at the first ones on horizontal charts.
    const int e = layout->horizontal ? 0 : (count & ~1) - 2;
    // The depth runs to the right and upwards, hence plus in x and minus in y. The face keeps the
    // attributes set for the band.
    const float d = static_cast<float>(layout->depth);
    AddChartPathPoint(true, lower[e], lower[e + 1]);
    AddChartPathPoint(false, upper[e], upper[e + 1]);
    AddChartPathPoint(false, upper[e] + d, upper[e + 1] - d);
    AddChartPathPoint(false, lower[e] + d, lower[e + 1] - d);
    RenderPath(context, style->shapeRender, true);
}

void DrawAreaSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                    const ChartLayout* layout) {
    const ChartLayout& L = *layout;
    if (CountChartRows(layout) < 2) return;
    int last = -1;
    CmykColor pen = 0;
    for (int i = 0; i < data->seriesCount; ++i) {
        if (ChartSeriesTypeAt(style, data, i) != ChartSeriesStackedArea) continue;
        int count = 0;
        ForEachChartRow(data, layout, [&](int r, const ChartDataRow* row) {
            const float c = CategoryPosition(L, r);
            const float base = static_cast<float>(L.horizontal ? L.plotLeft : L.plotBottom);
            // Each band lies between two running sums. Area values 3, 4 and 5 put the third band
            // between 7 and 12, so its lower edge is the second band's upper edge. Series 0 starts
            // at the plot edge itself; if the first area series has a later index, it starts at
            // the mapped sum of 0. Sums beyond the axis range are clamped, which flattens the band
            // at the limit.
            const float low =
                i == 0
                    ? base
                    : AreaCoordinate(style, L,
                                     SumRowByType(style, row, 0, static_cast<std::int16_t>(i - 1),
                                                  ChartSeriesStackedArea));
            const float high = AreaCoordinate(
                style, L,
                SumRowByType(style, row, 0, static_cast<std::int16_t>(i), ChartSeriesStackedArea));
            L.lowerPoints[count] = L.horizontal ? low : c;
            L.lowerPoints[count + 1] = L.horizontal ? c : low;
            L.upperPoints[count] = L.horizontal ? high : c;
            L.upperPoints[count + 1] = L.horizontal ? c : high;
            count += 2;
        });
        // Declared outside the loop because the closing ribbon reuses the pen of the last band.
        pen = style->shapeRender == 1 ? style->axisColor : style->seriesColor[i];
        DrawAreaBand(context, style, layout, L.lowerPoints, L.upperPoints, count, i, pen);
        last = i;
    }
    // upperPoints still holds the upper edge of the last band drawn, which is the top of the
    // stack, so the ribbon has to follow the loop directly. Lower bands get no ribbon, as the next
    // band lies on them.
    if (last >= 0 && (style->flags & Chart3D))
        DrawSeriesRibbon(context, style, layout, L.upperPoints, 2 * CountChartRows(layout), last,
                         pen);
}

void DrawXYSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                  const ChartLayout* layout, std::int16_t type) {
    if (CountChartRows(layout) < 2) return;
    const int xSeries = FindSecondarySeries(style, data, layout);
    if (xSeries < 0) return;
    const ChartAxis xAxis = GetChartAxis(layout, 1), yAxis = GetChartAxis(layout, 0);
    float* points = layout->lowerPoints;
    for (int i = 0; i < data->seriesCount; ++i) {
        const std::int16_t t = ChartSeriesTypeAt(style, data, i);
        // Series of both XY types pass; the type argument only decides how they are drawn.
        if (i == xSeries || (t != ChartSeriesXYLine && t != ChartSeriesXYScatter)) continue;
        int count = 0;
        ForEachChartRow(data, layout, [&](int, const ChartDataRow* row) {
            // Values are not tested with IsDroppedValue, so a zero under a skip-zero flag still
            // gives a point and the line has no gaps.
            points[count++] = xAxis.origin + MapAxisValue(style, xAxis, row->value[xSeries]);
            points[count++] = yAxis.origin - MapAxisValue(style, yAxis, row->value[i]);
        });
        if (type == ChartSeriesXYLine) DrawSeriesLine(context, style, layout, points, count, i);
        if (type == ChartSeriesXYScatter || (style->seriesOptions[i] & 1))
            DrawMarkersAt(context, style, points, count, i);
    }
}

void DrawPolarSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                     const ChartLayout* layout, std::int16_t type) {
    if (CountChartRows(layout) < 2) return;
    const int angleSeries = FindSecondarySeries(style, data, layout);
    if (angleSeries < 0) return;
    const ChartLayout& L = *layout;
    // Both tables are indexed by whole degrees, which is why the angle is reduced and rounded
    // first: 725.4 becomes 5.4 and then 5.
    const float* sine = GetSettings()->sinTable;
    const float* cosine = GetSettings()->cosTable;
    float* points = L.lowerPoints;
    for (int i = 0; i < data->seriesCount; ++i) {
        if (i == angleSeries || ChartSeriesTypeAt(style, data, i) != type) continue;
        int count = 0;
        ForEachChartRow(data, layout, [&](int, const ChartDataRow* row) {
            // Reduced before rounding, so that any float value gives a whole degree 0 ... 359.
            const int angle = NormalizeAngle(
                RoundToLong(static_cast<float>(std::fmod(row->value[angleSeries], 360.0f))));
            // The radius follows the primary axis, with its log flag and clamping, so a value at
            // or beyond the upper limit stays on the outer circle when that limit is positive.
            const float radius =
                ScaleAxisValue(style, ChartAxis0Log, L.axis0Min, L.axis0Max, row->value[i]) *
                L.axis0Scale;
            points[count++] = L.axis1Origin + cosine[angle] * radius;
            // Subtracting the sine turns angles counter-clockwise on a y axis that grows
            // downwards: 0 degrees points right, 90 degrees up.
            points[count++] = L.axis0Origin - sine[angle] * radius;
        });
        DrawSeriesLine(context, style, layout, points, count, i);
        if (style->seriesOptions[i] & 1) DrawMarkersAt(context, style, points, count, i);
    }
}

void DrawHighLowOpenClose(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                          const ChartLayout* layout) {
    const ChartLayout& L = *layout;
    // Half the group width, the reach of a tick to either side of the category's centre.
    const float h = L.barGroup / 2.0f;
    float x = static_cast<float>(L.plotLeft) + L.categoryOffset;
    ForEachChartRow(data, layout, [&](int, const ChartDataRow* row) {
        bool hasHigh = false;
        float highY = 0.0f;
        for (int i = 0; i < data->seriesCount; ++i) {
            // Series are taken in fours by index: high, low, open, close. Series 4 to 7 form a
            // second group at the same x. Undrawn series still count, so the roles of the later
            // ones do not move.
            const int k = i % 4;
            if (k == 0) hasHigh = false; // each group joins its own high and low
            if (!ChartSeriesTypeAt(style, data, i)) continue;
            const ChartAxis axis = GetChartAxis(layout, L.seriesSide[i]);
            const float v = row->value[i];
            if (IsDroppedValue(style, axis, v)) continue;
            const float y = axis.origin - MapAxisValue(style, axis, v);
            // High and low ticks span x - h to x + h, the open tick only the left half and the
            // close tick only the right half. With x 100 and h 6, open runs from 94 to 100 and
            // close from 100 to 106.
            const float from = k == 3 ? x : x - h;
            const float to = k == 2 ? x : x + h;
            const float tick[4] = {from, y, to, y};
            DrawSeriesLine(context, style, layout, tick, 4, i);
            if (k == 0) {
                hasHigh = true;
                highY = y;
            } else if (k == 1 && hasHigh) {
                // The stem needs both ends, so it is drawn at the low value and only if this
                // group's high was plotted. It takes the axis colour but the low series' line
                // style.
                SetChartAttributes(RenderOutline, style->axisColor, style->axisColor,
                                   style->seriesLineStyle[i], style->lineWidth);
                DrawLine(context, RoundToLong(x), RoundToLong(highY), RoundToLong(x),
                         RoundToLong(y));
            }
        }
        // Advances even when the row's values were dropped, which keeps later rows on their
        // categories.
        x += L.categoryPitch;
    });
}
