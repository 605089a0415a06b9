/*
 * Draws the legend in two passes: the first collects and measures the names of the drawn series,
 * the second draws a key and a name for each at one running position. In between, the flags choose
 * a row below the plot or a column at its right, which settles the start point, the key width and
 * the step. The layout must be complete by then, as its plot, frame, label and character measures
 * supply the geometry.
 */
#include "charts/chart_legend.h"

#include "base/numbers.h"
#include "charts/chart_primitives.h"
#include "charts/chart_text.h"
#include "engine/font_metrics.h"
#include "engine/graphics_kernel.h"

#include <cmath>
#include <cstdio>

namespace {

// Units an extent of room moves inwards, one at a time, while that centres it better.
float CentringMoves(float room) {
    // A room of 10 gives 5, one of 9 gives 4. At 1 or less, also when the row is wider than the
    // frame, the row stays at the frame's left edge.
    return room > 1.0f ? std::ceil((room - 1.0f) / 2.0f) : 0.0f;
}

// yb is the baseline of the entry's name. With y growing downwards, the subtractions lift markers
// and lines by labelQuarter and let the box rise 0.7 of a label height.
void DrawLegendKey(DrawingContext* context, const ChartStyle* style, const ChartLayout* layout,
                   int series, std::int16_t type, float x, float yb, float keyWidth) {
    const ChartLayout& L = *layout;
    const CmykColor color = style->seriesColor[series];
    if (type == ChartSeriesMarkers || type == ChartSeriesXYScatter) {
        DrawChartMarker(context, style, x + keyWidth / 2.0f, yb - L.labelQuarter, series);
    } else if (type == ChartSeriesLine || type == ChartSeriesXYLine) {
        const int y = RoundToLong(yb) - RoundToLong(L.labelQuarter);
        SetChartAttributes(RenderOutline, color, color, style->seriesLineStyle[series],
                           style->lineWidth);
        DrawLine(context, RoundToLong(x), y, RoundToLong(x + keyWidth), y);
        if (style->seriesOptions[series] & 1)
            DrawChartMarker(context, style, x + keyWidth / 2.0f, static_cast<float>(y), series);
    } else {
        SetChartShapeAttributes(style, color);
        DrawRect(context, RoundToLong(x), RoundToLong(yb), RoundToLong(x + keyWidth),
                 RoundToLong(yb) - RoundToLong(0.7f * L.labelHeight));
    }
}

} // namespace

void DrawChartLegend(DrawingContext* context, LoadedFont* font, const ChartStyle* style,
                     const ChartData* data, const ChartLayout* layout) {
    const ChartLayout& L = *layout;
    const std::uint32_t flags = style->flags;
    if ((flags & ChartNoLegend) || !(flags & (ChartLegendBelow | ChartLegendRight))) return;
    if (L.usedSeries < 1) return;
    // In an XY chart the series of the X values has no entry.
    const int xSeries = IsXYChart(layout) ? FindSecondarySeries(style, data, layout) : -1;
    // Both lists are packed and need seriesCount to be at most kChartSeries. Names are cut to 31
    // bytes before they are measured.
    char names[kChartSeries][32];
    int entries[kChartSeries];
    int count = 0;
    float widest = 0.0f;
    for (int i = 0; i < data->seriesCount; ++i) {
        if (!ChartSeriesTypeAt(style, data, i) || i == xSeries) continue;
        std::snprintf(names[count], sizeof names[count], "%.31s", data->seriesName[i]);
        const float w = GetStringWidth(context, font, names[count]);
        if (w > widest) widest = w;
        // Keeps the original index, because skipped series would otherwise shift the colours and
        // types looked up when drawing.
        entries[count++] = i;
    }
    if (count == 0) return;

    const float margin = L.margin;
    const float keyWidth = static_cast<float>(RoundToLong(3.0f * L.charWidth));
    const float used = static_cast<float>(L.usedSeries);
    float x, yb, key, columnStep = 0.0f, rowStep = 0.0f;
    if (flags & ChartLegendBelow) {
        // With plotBottom 500, labelHeight 10, axes shown and labelLines 1, start is 510 + 20 =
        // 530 and the baseline 540, clear of the staggered labels.
        float start = static_cast<float>(L.plotBottom + RoundToLong(L.labelHeight));
        if (L.axesShown)
            start += static_cast<float>(
                RoundToLong(static_cast<float>(L.labelLines + 1) * L.labelHeight));
        yb = start + static_cast<float>(RoundToLong(L.labelHeight));
        const float frameWidth = static_cast<float>(L.frameRight - L.frameLeft);
        columnStep = (frameWidth - static_cast<float>(RoundToLong(4.0f * L.charWidth))) / used;
        const float widestStep = static_cast<float>(RoundToLong(20.0f * L.charWidth));
        if (columnStep > widestStep) columnStep = widestStep;
        key = columnStep / 4.0f < keyWidth ? columnStep / 4.0f : keyWidth;
        const float lastWidth = GetStringWidth(context, font, names[count - 1]);
        // Columns have a fixed step, so only the last name's width counts towards the row's
        // extent.
        const float row = static_cast<float>(count - 1) * columnStep + key + margin + lastWidth;
        x = static_cast<float>(L.frameLeft) + CentringMoves(frameWidth - row);
    } else {
        key = keyWidth;
        // Leaves one margin between key and name and one between the widest name and the frame
        // edge.
        x = static_cast<float>(L.frameRight) - 2.0f * margin - keyWidth - widest;
        rowStep = static_cast<float>(L.plotBottom - L.plotTop + L.depth) / used;
        const float widestStep = static_cast<float>(RoundToLong(2.0f * L.labelHeight));
        if (rowStep > widestStep) rowStep = widestStep;
        const float top = static_cast<float>(L.plotTop - L.depth);
        const float column = static_cast<float>(RoundToLong(L.labelHeight)) +
                             static_cast<float>(count - 1) * rowStep;
        // Moved down while that keeps it closer to the plot top than its last entry to the
        // bottom, so it ends up centred on the plot.
        const float room = static_cast<float>(L.plotBottom) - top - column;
        // A room of 10 gives 4 moves, as a fifth would only make both gaps equal. Without room the
        // column starts at the top.
        const float moves = room > 0.0f ? std::ceil(room / 2.0f) - 1.0f : 0.0f;
        yb = top + (moves > 0.0f ? moves : 0.0f) + static_cast<float>(RoundToLong(L.labelHeight));
    }
    for (int j = 0; j < count; ++j) {
        const int i = entries[j];
        DrawLegendKey(context, style, layout, i, ChartSeriesTypeAt(style, data, i), x, yb, key);
        DrawChartText(context, font, x + key + margin, yb, names[j]);
        if (flags & ChartLegendBelow)
            x += columnStep;
        else
            yb += rowStep;
    }
}
