/*
 * Draws a chart's rows as bars by moving a running position from group to group and handing two
 * corners of each bar to DrawChartBar. Upright plotters step x to the right; horizontal ones take
 * the rows backward and step y up from the bottom, so the first row ends on top. Side-by-side bars
 * are measured from the axis origin, stacked bars scale a running sum, and percent bars divide the
 * room above or beside the origin by the row's total. Series of another type are skipped and take
 * no room.
 */
#include "charts/chart_bars.h"

#include "charts/chart_primitives.h"

#include <cmath>

namespace {

// The device x of a value on the primary axis of a horizontal chart, as a share of the room
// from the origin to the plot's right edge.
float ShareX(const ChartStyle* style, const ChartLayout& L, float v) {
    // The value is scaled before the share is taken, so a logarithmic axis changes only s. With s
    // 25, a range of 100, the origin at 100 and the right edge at 500, the result is 100 + 0.25 *
    // 400 = 200.
    const float s = ScaleAxisValue(style, ChartAxis0Log, L.axis0Min, L.axis0Max, v);
    return L.axis0Origin + s / L.axis0Range * (static_cast<float>(L.plotRight) - L.axis0Origin);
}

// The device y of a value on an upright axis, as a share of the room from the origin to the
// plot's top edge.
float ShareY(const ChartStyle* style, const ChartLayout& L, const ChartAxis& axis, float v) {
    const float s = ScaleAxisValue(style, axis.logFlag, axis.min, axis.max, v);
    // Device y grows downward, so the share is subtracted: origin 300, plot top 100 and a share of
    // 0.25 give 300 - 0.25 * 200 = 250.
    return axis.origin - s / axis.range * (axis.origin - static_cast<float>(L.plotTop));
}

// Where the bars of the first row start: the left edge of its group, or, for horizontal charts
// whose first drawn row is the last one, the lower edge of that row's group.
float GroupStartX(const ChartLayout& L) {
    // categoryOffset reaches to the middle of the first group, hence the half group back: plotLeft
    // 100, an offset of 40 and a group 60 wide give 110.
    return static_cast<float>(L.plotLeft) + L.categoryOffset - L.barGroup / 2.0f;
}
float GroupStartY(const ChartLayout& L) {
    // The same distance measured up from the bottom: plotBottom 400, offset 40 and group 60 give
    // 390, and the bars lie above that.
    return static_cast<float>(L.plotBottom) - (L.categoryOffset - L.barGroup / 2.0f);
}

} // namespace

void DrawBarSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                   const ChartLayout* layout, std::int16_t type) {
    const ChartLayout& L = *layout;
    // x is the left edge of the next slot and runs on across the rows. With barWidth 10, barGap 20
    // and three matching series, a group starting at 110 fills 110 to 140 and the next begins at
    // 160. The group is centred on its category only if barGroup equals those slots together.
    float x = GroupStartX(L);
    ForEachChartRow(data, layout, [&](int, const ChartDataRow* row) {
        for (int i = 0; i < data->seriesCount; ++i) {
            if (ChartSeriesTypeAt(style, data, i) != type) continue;
            const float left = x;
            x += L.barWidth; // a dropped value leaves its slot empty
            // Looked up per series, since seriesSide can put neighbours in one group on different
            // axes, each with its own origin and scale.
            const ChartAxis axis = GetChartAxis(layout, L.seriesSide[i]);
            if (IsDroppedValue(style, axis, row->value[i])) continue;
            const float y = axis.origin - MapAxisValue(style, axis, row->value[i]);
            DrawChartBar(context, style, layout, left, axis.origin, x, y, i);
        }
        x += L.barGap;
    });
}

void DrawHorizontalBarSeries(DrawingContext* context, const ChartStyle* style,
                             const ChartData* data, const ChartLayout* layout, std::int16_t type) {
    const ChartLayout& L = *layout;
    const ChartAxis axis = GetChartAxis(layout, 0);
    float y = GroupStartY(L);
    ForEachChartRowBackward(data, layout, [&](int, const ChartDataRow* row) {
        // Backward as well, because y climbs: series 0 is placed last and so lies on top of its
        // group, which keeps the series in order when read downward.
        for (int i = data->seriesCount - 1; i >= 0; --i) {
            if (ChartSeriesTypeAt(style, data, i) != type) continue;
            const float bottom = y;
            y -= L.barWidth; // a dropped value leaves its slot empty, as upright bars do
            if (IsDroppedValue(style, axis, row->value[i])) continue;
            const float x = axis.origin + MapAxisValue(style, axis, row->value[i]);
            DrawChartBar(context, style, layout, axis.origin, y, x, bottom, i);
        }
        y -= L.barGap;
    });
}

void DrawStackedBarSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                          const ChartLayout* layout, std::int16_t type) {
    const ChartLayout& L = *layout;
    float x = GroupStartX(L);
    ForEachChartRow(data, layout, [&](int, const ChartDataRow* row) {
        // The running sum is scaled as a whole, because scaled parts do not add up on a
        // logarithmic axis: log 10 + log 10 is 2, but log 20 is about 1.3. Absolute values keep
        // the stack growing one way, so on a linear axis 20 and -5 end at 25.
        float sum = 0.0f, previous = 0.0f;
        bool first = true;
        for (int i = 0; i < data->seriesCount; ++i) {
            if (ChartSeriesTypeAt(style, data, i) != type) continue;
            const ChartAxis axis = GetChartAxis(layout, L.seriesSide[i]);
            // The foot of the stack is the origin of the first matching series' axis, which is
            // known only once that series is found.
            if (first) previous = axis.origin;
            first = false;
            const float v = row->value[i];
            sum += std::fabs(v);
            if (IsDroppedValue(style, axis, v)) continue;
            const float y = ShareY(style, L, axis, sum);
            DrawChartBar(context, style, layout, x, previous, x + L.barGroup, y, i);
            previous = y;
        }
        // All bars of a stack share one width of barGroup, so x moves once per row, not once per
        // series.
        x += L.barGroup + L.barGap;
    });
}

void DrawHorizontalStackedBarSeries(DrawingContext* context, const ChartStyle* style,
                                    const ChartData* data, const ChartLayout* layout,
                                    std::int16_t type) {
    const ChartLayout& L = *layout;
    const ChartAxis axis = GetChartAxis(layout, 0);
    float y = GroupStartY(L);
    ForEachChartRowBackward(data, layout, [&](int, const ChartDataRow* row) {
        float sum = 0.0f, previous = L.axis0Origin;
        // Forward, although the rows run backward: the stack grows to the right from the origin,
        // so series order sets left to right here, not the height.
        for (int i = 0; i < data->seriesCount; ++i) {
            if (ChartSeriesTypeAt(style, data, i) != type) continue;
            const float v = row->value[i];
            sum += std::fabs(v);
            if (IsDroppedValue(style, axis, v)) continue;
            const float x = ShareX(style, L, sum);
            DrawChartBar(context, style, layout, previous, y - L.barGroup, x, y, i);
            previous = x;
        }
        y -= L.barGroup + L.barGap;
    });
}

void DrawPercentBarSeries(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                          const ChartLayout* layout, std::int16_t type) {
    const ChartLayout& L = *layout;
    const ChartAxis axis = GetChartAxis(layout, 0);
    const float room = L.axis0Origin - static_cast<float>(L.plotTop);
    float x = GroupStartX(L);
    ForEachChartRow(data, layout, [&](int, const ChartDataRow* row) {
        // The total is needed before the first bar, as each bar takes its share of it. Values 1
        // and 3 with a room of 200 and the origin at 300 give a total of 4 and tops at 250 and
        // 100.
        const float total = SumRowByType(style, row, 0, kChartSeries - 1, type);
        float previous = L.axis0Origin;
        for (int i = 0; i < data->seriesCount; ++i) {
            if (ChartSeriesTypeAt(style, data, i) != type) continue;
            const float v = row->value[i];
            if (IsDroppedValue(style, axis, v)) continue;
            // Without a positive total there is nothing to divide by: the first bar drawn takes
            // the full height, and a later one starts and ends at the plot's top.
            const float top = total > 0.0f ? previous - std::fabs(v) / total * room
                                           : static_cast<float>(L.plotTop);
            DrawChartBar(context, style, layout, x, previous, x + L.barGroup, top, i);
            previous = top;
        }
        x += L.barGroup + L.barGap;
    });
}

void DrawHorizontalPercentBarSeries(DrawingContext* context, const ChartStyle* style,
                                    const ChartData* data, const ChartLayout* layout,
                                    std::int16_t type) {
    const ChartLayout& L = *layout;
    const ChartAxis axis = GetChartAxis(layout, 0);
    const float room = static_cast<float>(L.plotRight) - L.axis0Origin;
    float y = GroupStartY(L);
    ForEachChartRowBackward(data, layout, [&](int, const ChartDataRow* row) {
        const float total = SumRowByType(style, row, 0, kChartSeries - 1, type);
        float previous = L.axis0Origin;
        for (int i = 0; i < data->seriesCount; ++i) {
            if (ChartSeriesTypeAt(style, data, i) != type) continue;
            const float v = row->value[i];
            if (IsDroppedValue(style, axis, v)) continue;
            // As in the upright form, a row without a positive total gives its first drawn bar the
            // full room, here up to plotRight.
            const float right = total > 0.0f ? previous + std::fabs(v) / total * room
                                             : static_cast<float>(L.plotRight);
            DrawChartBar(context, style, layout, previous, y - L.barGroup, right, y, i);
            previous = right;
        }
        y -= L.barGroup + L.barGap;
    });
}

void DrawFloatingBars(DrawingContext* context, const ChartStyle* style, const ChartData* data,
                      const ChartLayout* layout) {
    const ChartLayout& L = *layout;
    // Series 0's type alone decides whether anything is drawn; the type of series 1 is not looked
    // at.
    if (ChartSeriesTypeAt(style, data, 0) != ChartSeriesFloatStart) return;
    const ChartAxis axis = GetChartAxis(layout, 0);
    float y = GroupStartY(L);
    ForEachChartRowBackward(data, layout, [&](int, const ChartDataRow* row) {
        const float start = row->value[0], length = row->value[1];
        // Both ends are scaled separately, since a length has no fixed width on a logarithmic
        // axis: start 10 and length 5 run from 10 to 15. Only the length is tested for dropping,
        // and y moves on either way, so later rows keep their places.
        if (!IsDroppedValue(style, axis, length))
            DrawChartBar(context, style, layout, ShareX(style, L, start), y - L.barGroup,
                         ShareX(style, L, start + length), y, 0);
        y -= L.barGroup + L.barGap;
    });
}
