/*
 * Turns the values of one data row or one series into slices, giving each a whole-degree sweep in
 * proportion to its magnitude. The chart function finds the total first, then walks the values
 * with a running start angle, and the slice function draws the wedge and its label. The start
 * angle lives in a lambda shared by both kinds of pie, so slices have to be handed over in drawing
 * order.
 */
#include "charts/chart_pie.h"

#include "base/numbers.h"
#include "charts/chart_primitives.h"
#include "charts/chart_text.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/font_metrics.h"
#include "engine/graphics_kernel.h"

#include <cmath>
#include <cstdio>

namespace {

// The sweep of a slice: its share of 360 degrees, or for the last slice what is left.
int SliceSweep(float value, float total, bool last, int start) {
    // Whole-degree rounding rarely adds up to 360, so the last slice closes the circle. Seven
    // equal values give 51 degrees each; six take 306 and the last gets 54. If rounding has
    // already used up the circle, the result is 0.
    if (last) return start < 360 ? 360 - start : 0;
    return RoundToLong(std::fabs(value) / total * 360.0f);
}

} // namespace

void DrawPieSlice(DrawingContext* context, LoadedFont* font, const ChartStyle* style, int cx,
                  int cy, int rx, int ry, int startDegrees, int sweepDegrees, int colorIndex,
                  float percent, const char* label) {
    const float* sine = GetSettings()->sinTable;
    const float* cosine = GetSettings()->cosTable;
    // The middle angle steers both the outward push and the label, and is normalized because it
    // indexes the sine and cosine tables.
    const int mid = NormalizeAngle(startDegrees + sweepDegrees / 2);
    // Integer division: a radius of 300 pushes the slice out by 15 units, a radius below 20 by
    // none.
    const float explode = static_cast<float>(rx / 20);
    SetChartShapeAttributes(style, style->seriesColor[colorIndex % kChartSeries]);
    DrawPie(context, cx + RoundToLong(explode * cosine[mid]), cy - RoundToLong(explode * sine[mid]),
            rx, ry, startDegrees, sweepDegrees);

    char share[32], text[kChartLabelBytes];
    std::snprintf(share, sizeof share, "%-3.2f %c", static_cast<double>(percent), '%');
    if (percent == 0.0f)
        std::snprintf(text, sizeof text, "%.31s", label);
    else if (!label[0])
        std::snprintf(text, sizeof text, "%s", share);
    else
        std::snprintf(text, sizeof text, "%.31s  %s", label, share);
    const float anchorX = static_cast<float>(cx) + 1.2f * static_cast<float>(rx) * cosine[mid];
    float anchorY = static_cast<float>(cy) - 1.2f * static_cast<float>(ry) * sine[mid];
    // Text stands on its baseline, so a label below the centre moves down by a further 0.6 of the
    // font height to keep off the pie.
    if (anchorY > static_cast<float>(cy)) anchorY += 0.6f * GetFontHeight(context, font);
    if (anchorX < static_cast<float>(cx))
        DrawRightAlignedChartText(context, font, anchorX, anchorY, text);
    else
        DrawChartText(context, font, anchorX, anchorY, text);
}

void DrawPieChart(DrawingContext* context, LoadedFont* font, const ChartStyle* style,
                  const ChartData* data, const ChartLayout* layout, std::int16_t type) {
    const ChartLayout& L = *layout;
    const int w = L.plotRight - L.plotLeft, h = L.plotBottom - L.plotTop;
    const int m = w < h ? w : h;
    // Three eighths of the shorter side, leaving room for labels at 1.2 times the radius; a side
    // of 800 gives 300.
    const int radius = m / 4 + m / 8;
    const int ry = RoundToLong(static_cast<float>(radius) * context->state.aspect);
    const int cx = (L.plotLeft + L.plotRight) / 2, cy = (L.plotTop + L.plotBottom) / 2;
    int start = 0;
    auto slice = [&](float value, float total, bool last, int colorIndex, const char* label) {
        const int sweep = SliceSweep(value, total, last, start);
        // A share that rounds to 0 degrees gets neither wedge nor label, yet its row still uses up
        // a colour.
        if (sweep > 0)
            DrawPieSlice(context, font, style, cx, cy, radius, ry, start, sweep, colorIndex,
                         std::fabs(value) / total * 100.0f, label);
        start += sweep;
    };

    if (type == ChartSeriesColumnPie) {
        int series = -1;
        for (int i = 0; i < data->seriesCount && series < 0; ++i)
            if (ChartSeriesTypeAt(style, data, i) == type) series = i;
        if (series < 0) return;
        float total = 0.0f;
        ForEachChartRow(data, layout, [&](int, const ChartDataRow* row) {
            total += std::fabs(row->value[series]);
        });
        // Keeps the divisions by the total from meeting zero, and also turns away a NaN total.
        if (!(total > 0.0f)) return;
        int colour = 0;
        ForEachChartRow(data, layout, [&](int r, const ChartDataRow* row) {
            char label[32];
            std::snprintf(label, sizeof label, "%.31s", row->label);
            slice(row->value[series], total, r == L.lastRow, colour++, label);
        });
        return;
    }
    const TextLine* line = FindChartRowLine(data, L.firstRow);
    if (!line || CountChartRows(layout) < 1) return;
    const ChartDataRow* row = GetChartRow(line);
    const float total =
        SumRowByType(style, row, 0, static_cast<std::int16_t>(data->seriesCount - 1), type);
    if (!(total > 0.0f)) return;
    for (int i = 0; i < data->seriesCount; ++i) {
        if (ChartSeriesTypeAt(style, data, i) != type) continue;
        char label[32];
        std::snprintf(label, sizeof label, "%.31s", data->seriesName[i]);
        slice(row->value[i], total, i == data->seriesCount - 1, i, label);
    }
}
