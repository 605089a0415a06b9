/*
 * Draws value axes, the category axis and the plot frame straight into a drawing context, at
 * device positions taken from the chart layout. An axis is drawn in passes over the same marks or
 * rows: solid ticks, then dotted grid lines if asked for, then labels. ForEachAxisMark turns a
 * linear or logarithmic scale into distances along the axis, and the drawing lambdas map these to
 * x or y, so ticks, grid and labels stay aligned. Line attributes are set without naming a context
 * and stay in force, so each line pass sets its own first.
 */
#include "charts/chart_axes.h"

#include "base/numbers.h"
#include "charts/chart_primitives.h"
#include "charts/chart_text.h"
#include "engine/drawing_context.h"
#include "engine/graphics_kernel.h"
#include "engine/palette.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kDottedLine = 2;
// Bounds the logarithmic loop to 4000 steps, whatever range the caller passes.
constexpr int kMaxLogDecades = 400;

void SetAxisAttributes(const ChartStyle* style, int lineStyle) {
    SetChartAttributes(RenderOutline, style->axisColor, GetPaletteColor(0), lineStyle);
}

// One place along a value axis: its distance p from the axis start, and its label (empty for
// none) with the label's index for the staggered lines.
struct AxisMark {
    float p;
    int labelIndex;
    char label[kChartLabelBytes];
};

// The scale of one axis. Linear axes use start, pitch, stepValue, ticks, decimals and percent;
// logarithmic ones use maxValue, a number of decades that may be fractional, and extent, the axis
// length in pixels. firstValue serves both: a value on a linear axis, a power of ten on a
// logarithmic one.
struct AxisSpec {
    float start;
    float pitch;
    float stepValue;
    int ticks;
    bool log;
    float firstValue;
    float maxValue;
    int decimals;
    bool percent;
    float extent;
};

// Calls mark for every tick of the axis, labelled where the axis has a label.
template <typename F> void ForEachAxisMark(const AxisSpec& a, F&& mark) {
    AxisMark m{};
    if (!a.log) {
        // Both ends count, so 5 ticks give 6 marks.
        for (int i = 0; i <= a.ticks; ++i) {
            m.p = a.start + static_cast<float>(i) * a.pitch;
            m.labelIndex = i;
            // Percent labels come from the tick index alone and ignore firstValue and stepValue:
            // with ticks at 10 they read 0%, 10% and so on to 100%.
            if (a.percent)
                std::snprintf(m.label, sizeof m.label, "%d%c", i * a.ticks, '%');
            else
                FormatAxisLabel(m.label, a.firstValue + static_cast<float>(i) * a.stepValue,
                                a.decimals);
            mark(m);
        }
        return;
    }
    // Written as a negation so that NaN leaves here too, before the division by maxValue.
    if (!(a.maxValue > 0.0f)) return;
    int decades = RoundToLong(a.maxValue);
    if (decades > kMaxLogDecades) decades = kMaxLogDecades;
    // The labels start at the value of the axis start, so a range from 100 reads 100, 1000 ...
    double value = std::pow(10.0, static_cast<double>(a.firstValue));
    int labels = 0;
    for (int d = 1; d <= decades; ++d) {
        // k = 10 falls on the same place as k = 1 of the next decade. The label goes with k = 10,
        // so that place is labelled once; only the axis start is labelled at k = 1.
        for (int k = 1; k <= 10; ++k) {
            // With extent 260 and maxValue 2.6 a decade is 100 pixels. In the third decade k = 4
            // lies at 260.2 and is kept by the half-pixel allowance, while k = 5 at 269.9 is
            // skipped.
            m.p = a.extent / a.maxValue *
                  (static_cast<float>(d - 1) + std::log10(static_cast<float>(k)));
            // A last decade that the axis holds only in part ends at the axis end.
            if (m.p > a.extent + 0.5f) continue;
            // The mark is reused, so without this the last label would repeat on each minor tick.
            m.label[0] = '\0';
            if ((d == 1 && k == 1) || k == 10) {
                FormatLogAxisLabel(m.label, value);
                value *= 10.0;
                // Counts labels, not ticks, so neighbouring labels fall on different staggered
                // lines.
                m.labelIndex = labels++;
            }
            mark(m);
        }
    }
}

} // namespace

void DrawValueAxis(DrawingContext* context, LoadedFont* font, const ChartStyle* style,
                   const ChartLayout* layout, float start, float pitch, float stepValue, int ticks,
                   bool log, bool horizontalAxis, bool grid, float firstValue, float maxValue,
                   int decimals, int side, float position) {
    const ChartLayout& L = *layout;
    static constexpr std::int16_t kPercent[] = {ChartSeriesPercentBars};
    const AxisSpec a{
        start,
        pitch,
        stepValue,
        ticks,
        log,
        firstValue,
        maxValue,
        decimals,
        AllSeriesOfTypes(layout, kPercent, 1),
        static_cast<float>(horizontalAxis ? L.plotRight - L.plotLeft : L.plotBottom - L.plotTop)};
    // Side 1 stands on the back plane of a 3-D box, moved up and right by depth. With plotBottom
    // 400, depth 12 and p = 100, the mark is at y = 288.
    const int sideDepth = side == 1 ? L.depth : 0;
    const int pos = RoundToLong(position);
    const int tick = L.tickLength;
    auto markX = [&](const AxisMark& m) { return L.plotLeft + RoundToLong(m.p); };
    // Device y grows downwards, so distances along a vertical axis are subtracted from the bottom
    // edge.
    auto markY = [&](const AxisMark& m) { return L.plotBottom - RoundToLong(m.p) - sideDepth; };

    SetAxisAttributes(style, 0);
    // Ticks point away from the plot: down from a horizontal axis, right on side 1, left
    // otherwise.
    ForEachAxisMark(a, [&](const AxisMark& m) {
        if (horizontalAxis)
            DrawLine(context, markX(m), pos, markX(m), pos + tick);
        else
            DrawLine(context, pos, markY(m), side == 1 ? pos + tick : pos - tick, markY(m));
    });
    if (grid) {
        SetAxisAttributes(style, kDottedLine);
        ForEachAxisMark(a, [&](const AxisMark& m) {
            if (horizontalAxis)
                DrawLine(context, markX(m), L.plotTop, markX(m), L.plotBottom);
            else
                DrawLine(context, L.plotLeft + sideDepth, markY(m), L.plotRight + sideDepth,
                         markY(m));
        });
    }
    // The added 1 keeps the divisor of the % below from being zero when labelLines is 0. With
    // labelLines 1, even labels take the first line and odd ones the second.
    const int lines = L.labelLines + 1;
    ForEachAxisMark(a, [&](const AxisMark& m) {
        if (!m.label[0]) return;
        if (horizontalAxis) {
            // With pos 400, label height 12 and tick 5, the first line has its baseline at 419 and
            // the second at 431.
            const float baseline = static_cast<float>(
                pos + RoundToLong(L.labelHeight) + tick + 2 +
                RoundToLong(static_cast<float>(m.labelIndex % lines) * L.labelHeight));
            DrawCentredChartText(context, font, static_cast<float>(markX(m)), baseline, m.label);
        } else {
            // The baseline sits a quarter of the label height below the mark, so that the text
            // looks centred on it.
            const float baseline = static_cast<float>(markY(m)) + L.labelQuarter;
            if (side == 1)
                DrawChartText(context, font, static_cast<float>(pos + tick + 2), baseline, m.label);
            else
                DrawRightAlignedChartText(context, font, static_cast<float>(pos - 2 - tick),
                                          baseline, m.label);
        }
    });
}

// Rows run down from the top of a horizontal chart and rightwards from the left edge otherwise.
void DrawCategoryAxis(DrawingContext* context, LoadedFont* font, const ChartStyle* style,
                      const ChartData* data, const ChartLayout* layout) {
    const ChartLayout& L = *layout;
    const int tick = L.tickLength;
    // Distance of row r from the plot edge. Row numbers are absolute: with firstRow 3, pitch 40
    // and offset 20, row 5 lies at 100.
    auto place = [&](int r) {
        return RoundToLong(static_cast<float>(r - L.firstRow) * L.categoryPitch + L.categoryOffset);
    };
    auto forEachRow = [&](auto&& f) { ForEachChartRow(data, layout, f); };
    SetAxisAttributes(style, 0);
    forEachRow([&](int r, const ChartDataRow*) {
        if (L.horizontal)
            DrawLine(context, L.plotLeft - tick, L.plotTop + place(r), L.plotLeft,
                     L.plotTop + place(r));
        else
            DrawLine(context, L.plotLeft + place(r), L.plotBottom, L.plotLeft + place(r),
                     L.plotBottom + tick);
    });
    if (style->flags & ChartCategoryGrid) {
        SetAxisAttributes(style, kDottedLine);
        forEachRow([&](int r, const ChartDataRow*) {
            if (L.horizontal)
                DrawLine(context, L.plotLeft, L.plotTop + place(r), L.plotRight,
                         L.plotTop + place(r));
            else
                DrawLine(context, L.plotLeft + place(r), L.plotTop, L.plotLeft + place(r),
                         L.plotBottom);
        });
    }
    const int lines = L.labelLines + 1;
    forEachRow([&](int r, const ChartDataRow* row) {
        char label[32];
        // The precision stops reading after 31 bytes, so a longer label is cut to fit the buffer.
        std::snprintf(label, sizeof label, "%.31s", row->label);
        // An unlabelled row keeps its tick and its turn in the staggering, which goes by row
        // number.
        if (!label[0]) return;
        // Kept unrounded, unlike place, so that the quarter height is added before the one
        // rounding.
        const float p = static_cast<float>(r - L.firstRow) * L.categoryPitch + L.categoryOffset;
        if (L.horizontal) {
            const float baseline = static_cast<float>(L.plotTop + RoundToLong(L.labelQuarter + p));
            DrawRightAlignedChartText(context, font, static_cast<float>(L.plotLeft - 2 - tick),
                                      baseline, label);
        } else {
            const float baseline = static_cast<float>(
                L.plotBottom + RoundToLong(L.labelHeight) + tick + 2 +
                RoundToLong(static_cast<float>((r - L.firstRow) % lines) * L.labelHeight));
            DrawCentredChartText(context, font, static_cast<float>(L.plotLeft + place(r)), baseline,
                                 label);
        }
    });
}

void DrawChartFrame(DrawingContext* context, const ChartStyle* style, const ChartLayout* layout) {
    const ChartLayout& L = *layout;
    SetChartAttributes(RenderOutline, style->axisColor, style->axisColor);
    const int left = L.plotLeft, top = L.plotTop, right = L.plotRight, bottom = L.plotBottom;
    // Pies and polar charts: the centre; other charts: the device positions of value 0.
    const int origin1 = RoundToLong(L.axis1Origin), origin0 = RoundToLong(L.axis0Origin);
    // Only the cross through the centre is drawn here. On these charts origin1 is an x and origin0
    // a y.
    if (IsPolarChart(layout)) {
        DrawLine(context, left, origin0, right, origin0);
        DrawLine(context, origin1, top, origin1, bottom);
        return;
    }
    DrawLine(context, left, top, left, bottom);
    DrawLine(context, left, bottom, right, bottom);
    if (style->flags & ChartAxesBox) {
        DrawLine(context, left, top, right, top);
        DrawLine(context, right, top, right, bottom);
    }
    // The primary value axis runs along x in a horizontal chart, so its zero line is vertical
    // there.
    if (L.horizontal) {
        DrawLine(context, origin0, top, origin0, bottom);
    } else {
        DrawLine(context, left, origin0, right, origin0);
        if (IsXYChart(layout)) DrawLine(context, origin1, top, origin1, bottom);
    }
    // The lines join the front edges that the box branch above draws, hence both flags. Each back
    // corner is its front corner moved by (d, -d): front (500, 50) with depth 12 gives (512, 38).
    if ((style->flags & Chart3D) && (style->flags & ChartAxesBox)) {
        const int d = L.depth;
        DrawLine(context, left, top, left + d, top - d);
        DrawLine(context, left + d, top - d, right + d, top - d);
        DrawLine(context, right + d, top - d, right + d, bottom - d);
        DrawLine(context, right + d, bottom - d, right, bottom);
        DrawLine(context, right, top, right + d, top - d);
    }
}
