/*
 * Works out a chart's value ranges and geometry before it is drawn. LayoutChart counts the series
 * types, checks their mix, picks the rows, finds the axis ranges and reserves margins; from the
 * plot that remains it derives scales, origins, category spacing and ticks. Each stage builds on
 * earlier results, so their order matters. The caller supplies a layout with the frame edges set
 * and the counters at zero. The small functions answer questions about the layout or turn values
 * into distances from an axis origin.
 */
#include "charts/chart_layout.h"

#include "base/line_list.h"
#include "base/numbers.h"
#include "charts/chart_text.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"

#include <cmath>
#include <cstring>

namespace {

// Charts made up of these types alone have their first and last rows on the plot's edges instead
// of in the middle of a category.
constexpr std::int16_t kEdgeTypes[] = {ChartSeriesLine, ChartSeriesStackedArea, ChartSeriesXYLine,
                                       ChartSeriesXYScatter};
constexpr std::int16_t kXYTypes[] = {ChartSeriesXYLine, ChartSeriesXYScatter};
constexpr std::int16_t kPolarTypes[] = {ChartSeriesPolar};
constexpr std::int16_t kPercentTypes[] = {ChartSeriesPercentBars};
constexpr std::int16_t kPieTypes[] = {ChartSeriesRowPie, ChartSeriesColumnPie};
constexpr std::int16_t kHighLowTypes[] = {ChartSeriesHigh, ChartSeriesLow, ChartSeriesOpen,
                                          ChartSeriesClose};
constexpr std::int16_t kFloatingTypes[] = {ChartSeriesFloatStart, ChartSeriesFloatLength};

template <int N> bool AllOf(const ChartLayout* layout, const std::int16_t (&types)[N]) {
    return AllSeriesOfTypes(layout, types, N);
}

int CountTypes(const ChartLayout* layout, int from, int to) {
    int n = 0;
    for (int t = from; t <= to; ++t) n += layout->typeCount[t];
    return n;
}

bool IsStackedType(std::int16_t type) {
    return type == ChartSeriesStackedBars || type == ChartSeriesPercentBars ||
           type == ChartSeriesStackedArea;
}

// The mix of series types: pies, XY, polar, high/low and floating bars each stand alone, the
// last two in their fixed groups; the types 1-6 mix freely.
bool IsAllowedMix(const ChartStyle* style, const ChartData* data, const ChartLayout* layout) {
    auto type = [&](int i) { return ChartSeriesTypeAt(style, data, i); };
    // Once a type of a closed family occurs, the whole chart has to consist of that family, so one
    // pie beside a line is refused.
    if (CountTypes(layout, 7, 8) && !AllOf(layout, kPieTypes)) return false;
    if (CountTypes(layout, 9, 10) && !AllOf(layout, kXYTypes)) return false;
    if (CountTypes(layout, 11, 11) && !AllOf(layout, kPolarTypes)) return false;
    if (CountTypes(layout, 12, 15)) {
        if (!AllOf(layout, kHighLowTypes)) return false;
        // Series are taken in fours: where the first of a group is used, it must be High and the
        // second Low. The order of the other two is not tested.
        for (int g = 0; g < kChartSeries; g += 4)
            if (type(g) != 0 && (type(g) != ChartSeriesHigh || type(g + 1) != ChartSeriesLow))
                return false;
    }
    if (CountTypes(layout, 16, 17)) {
        if (!AllOf(layout, kFloatingTypes)) return false;
        // Pairs start at even indexes, so series 2 and 3 can form a floating bar, but 1 and 2
        // cannot.
        for (int p = 0; p < kChartSeries; p += 2)
            if (type(p) != 0 &&
                (type(p) != ChartSeriesFloatStart || type(p + 1) != ChartSeriesFloatLength))
                return false;
    }
    return true;
}

// Characters of the longer of the side's two ends as its axis labels write them.
int AxisLabelLength(float min, float max, int decimals, bool log) {
    char a[kChartLabelBytes], b[kChartLabelBytes];
    if (log) {
        // A log axis keeps its ends as exponents, so 3 is turned back into 1000 before its label
        // is measured.
        FormatLogAxisLabel(a, std::pow(10.0, static_cast<double>(min)));
        FormatLogAxisLabel(b, std::pow(10.0, static_cast<double>(max)));
    } else {
        FormatAxisLabel(a, min, decimals);
        FormatAxisLabel(b, max, decimals);
    }
    const int la = static_cast<int>(std::strlen(a)), lb = static_cast<int>(std::strlen(b));
    return la > lb ? la : lb;
}

// Moves both ends of [*low, *high] inwards one unit at a time while the extent exceeds limit.
void ShrinkTo(std::int32_t* low, std::int32_t* high, std::int32_t limit) {
    // The 64-bit difference can't overflow. An extent of 105 with a limit of 100 is 5 over, so
    // both ends move 3 and 99 remains: an odd excess ends one below the limit to keep the centre.
    const std::int64_t over = std::int64_t{*high} - *low - limit;
    if (over <= 0) return;
    const std::int32_t steps = static_cast<std::int32_t>((over + 1) / 2);
    *low += steps;
    *high -= steps;
}

// Moves both ends outwards one unit at a time until the extent reaches 8.
void WidenToMinimum(std::int32_t* low, std::int32_t* high) {
    // An extent of 3 lacks 5, so both ends move 3 and it becomes 9. Ends that have crossed are put
    // back in order the same way.
    const std::int64_t lack = 8 - (std::int64_t{*high} - *low);
    if (lack <= 0) return;
    const std::int32_t steps = static_cast<std::int32_t>((lack + 1) / 2);
    *low -= steps;
    *high += steps;
}

// Ticks of a linear axis: the style's step when it gives 1 ... 50 whole intervals, else ten.
void SetTicks(float range, float styleStep, bool forceTen, bool polar, float extent,
              std::int16_t* ticks, float* step, float* start, float* pitch) {
    std::int32_t n = 0;
    float s = styleStep;
    // Taking off a half before rounding drops a partial interval: range 10 with step 3 gives 2.83,
    // which rounds to 3.
    if (s > 0.01f && !forceTen) n = RoundToLong(range / s - 0.5f);
    // The negated comparison also sends a NaN step to the default. Range 10 with step 0.1 would
    // need about 100 intervals, so it gets ten of 1.
    if (!(s > 0.01f) || forceTen || n > 50 || n < 1) {
        n = 10;
        s = range / 10.0f;
    }
    // Polar intervals have to fill the range, so 3 steps of 3 over a range of 10 are stretched to
    // 3.33. Other axes keep the step and leave a rest without a tick.
    if (polar && static_cast<float>(n) * s != range) s = range / static_cast<float>(n);
    *ticks = static_cast<std::int16_t>(n);
    *step = s;
    *start = 0.0f;
    *pitch = s / range * extent;
}

// The origin of a value axis from its start edge towards its end edge.
float AxisOrigin(float min, float max, float scale, float startEdge, float endEdge,
                 float direction) {
    if (min > 0.0f) return startEdge;
    if (max < 0.0f) return endEdge;
    // With minimum -20, scale 2, start edge 300 and direction -1, zero falls at 300 - 40 = 260.
    return startEdge + direction * std::fabs(min) * scale;
}

} // namespace

// Treats a series beyond seriesCount, or one with a type outside 1 to 17, as unused and gives 0.
// Callers can therefore ask for a neighbour such as g + 1 without a bounds check of their own.
std::int16_t ChartSeriesTypeAt(const ChartStyle* style, const ChartData* data, int series) {
    if (series < 0 || series >= kChartSeries || series >= data->seriesCount) return 0;
    const std::int16_t type = style->seriesType[series];
    return type >= 1 && type <= 17 ? type : 0;
}

// Adds up the series of the listed types and compares the sum with usedSeries, so a type listed
// twice would count twice. With no used series the answer is true for any list, which is why
// IsPolarChart and IsXYChart test usedSeries as well.
bool AllSeriesOfTypes(const ChartLayout* layout, const std::int16_t* types, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += layout->typeCount[types[i]];
    return n == layout->usedSeries;
}

bool IsPolarChart(const ChartLayout* layout) {
    return layout->usedSeries > 0 && AllOf(layout, kPolarTypes);
}

bool IsXYChart(const ChartLayout* layout) {
    return layout->usedSeries > 0 && AllOf(layout, kXYTypes);
}

// Bundles one side's fields so that the mapping functions needn't know which axis they serve. The
// values go in by position and must follow the member order of ChartAxis. A side other than 1
// gives axis 0.
ChartAxis GetChartAxis(const ChartLayout* layout, int side) {
    if (side == 1)
        return {layout->axis1Origin, layout->axis1Min, layout->axis1Max,  layout->axis1Range,
                layout->axis1Scale,  ChartAxis1Log,    ChartAxis1SkipZero};
    return {layout->axis0Origin, layout->axis0Min, layout->axis0Max,  layout->axis0Range,
            layout->axis0Scale,  ChartAxis0Log,    ChartAxis0SkipZero};
}

bool IsDroppedValue(const ChartStyle* style, const ChartAxis& axis, float v) {
    return v == 0.0f && (style->flags & axis.skipZeroFlag) != 0;
}

// Gives the signed distance from the axis origin in device units; the direction in which the axis
// runs is left to the caller. On a linear axis from -20 to 80 with scale 2, the value 30 gives 60
// and -20 gives -40.
float MapAxisValue(const ChartStyle* style, const ChartAxis& axis, float v) {
    return ScaleAxisValue(style, axis.logFlag, axis.min, axis.max, v) * axis.scale;
}

float ScaleAxisValue(const ChartStyle* style, std::uint32_t logFlag, float min, float max,
                     float v) {
    // The ends of a log axis are exponents already, so the value is converted before it is
    // clamped. Values below 1, zero and negatives included, become exponent 0 because log10 has no
    // use for them here.
    if (style->flags & logFlag) v = v < 1.0f ? 0.0f : std::log10(v);
    if (v < min) v = min;
    if (v > max) v = max;
    // Uses the same rule as AxisOrigin: an axis from 10 to 50 has its origin at 10, so 30 becomes
    // 20, and one from -50 to -10 has it at -10, so -30 becomes -20.
    if (min > 0.0f) return v - min;
    if (max < 0.0f) return v - max;
    return v;
}

float SumRowByType(const ChartStyle* style, const ChartDataRow* row, std::int16_t from,
                   std::int16_t to, std::int16_t type) {
    // Magnitudes are added, as for the stacks in LayoutChart, so -3 and 4 give 7. Both ends are
    // inclusive, and an empty range gives 0.
    float sum = 0.0f;
    if (from < 0) from = 0;
    if (to >= kChartSeries) to = kChartSeries - 1;
    for (int i = from; i <= to; ++i)
        if (style->seriesType[i] == type) sum += std::fabs(row->value[i]);
    return sum;
}

// Finds the lowest numbered drawn series on side 1, or -1. The type is tested too because
// seriesSide is also filled in for unused series.
int FindSecondarySeries(const ChartStyle* style, const ChartData* data, const ChartLayout* layout) {
    for (int i = 0; i < kChartSeries; ++i)
        if (layout->seriesSide[i] == 1 && ChartSeriesTypeAt(style, data, i) != 0) return i;
    return -1;
}

const ChartDataRow* GetChartRow(const TextLine* line) {
    // The list keeps a whole row record where a text line has its characters, so the pointer lasts
    // as long as the line.
    return reinterpret_cast<const ChartDataRow*>(GetLineText(line));
}

const TextLine* FindChartRowLine(const ChartData* data, int index) {
    if (index < 0) return nullptr;
    const TextLine* line = data->rows;
    for (int i = 0; line && i < index; ++i) line = line->next;
    return line;
}

int CountChartRows(const ChartLayout* layout) {
    return layout->lastRow >= layout->firstRow ? layout->lastRow - layout->firstRow + 1 : 0;
}

// Returns 0, or stops at the first problem with an error code and leaves the later fields unset.
// It also trims the caller's data.
std::int16_t LayoutChart(DrawingContext* context, const ChartStyle* style, ChartData* data,
                         ChartLayout* layout) {
    ChartLayout& L = *layout;
    const std::uint32_t flags = style->flags;
    // Trimming comes first because the row range and the value ranges are taken from the rows that
    // remain.
    TrimChartData(data);
    // Counts the lines beyond the first, so the flag for two lines gives 1. With several flags
    // set, the fewest lines win.
    L.labelLines = (flags & ChartLabelLines2)   ? 1
                   : (flags & ChartLabelLines3) ? 2
                   : (flags & ChartLabelLines4) ? 3
                                                : 0;

    int longestName = 0;
    for (int i = 0; i < data->seriesCount; ++i) {
        const std::int16_t type = ChartSeriesTypeAt(style, data, i);
        if (!type) continue;
        ++L.typeCount[type];
        ++L.usedSeries;
        const int length = static_cast<int>(strnlen(data->seriesName[i], 31));
        if (length > longestName) longestName = length;
    }
    if (L.usedSeries == 0) return ErrorNoChartVariables;

    const bool pies = CountTypes(layout, 7, 8) > 0;
    const bool polar = L.typeCount[ChartSeriesPolar] > 0;
    const bool xy = IsXYChart(layout);
    L.axesShown = (flags & (ChartAxesBox | ChartAxesLeftBottom)) && !pies ? 1 : 0;
    L.horizontal = (flags & ChartHorizontalBars) ? 1 : 0;
    // Types 7 to 15 are laid out upright and types 16 and 17 lying down, whatever the style's flag
    // says.
    if (CountTypes(layout, 7, 15)) L.horizontal = 0;
    if (CountTypes(layout, 16, 17)) L.horizontal = 1;
    for (int i = 0; i < kChartSeries; ++i) {
        // A horizontal chart puts its series on side 0, so the style's choice of axis matters for
        // upright charts. Unused series get a side as well but are not counted.
        L.seriesSide[i] = L.horizontal ? 0 : (style->seriesAxis[i] != 0 ? 1 : 0);
        if (ChartSeriesTypeAt(style, data, i)) ++(L.seriesSide[i] ? L.side1Count : L.side0Count);
    }
    if (!IsAllowedMix(style, data, layout)) return ErrorChartCombination;

    // Rows: the style's 1-based range kept inside the rows there are.
    L.firstRow = 0;
    L.lastRow = static_cast<std::int16_t>(data->rowCount - 1);
    // With 10 rows, a style range of 3 to 100 becomes indexes 2 to 9. A reversed range such as 5
    // to 2 shrinks to its first row, index 4.
    if ((flags & ChartRowRange) && data->rowCount > 0) {
        const int last = data->rowCount - 1;
        int a = style->firstRow - 1, b = style->lastRow - 1;
        a = a < 0 ? 0 : (a > last ? last : a);
        b = b < 0 ? 0 : (b > last ? last : b);
        if (b < a) b = a;
        L.firstRow = static_cast<std::int16_t>(a);
        L.lastRow = static_cast<std::int16_t>(b);
    }

    // Ranges from the values of the drawn series.
    float min[2] = {0.0f, 0.0f}, max[2] = {0.0f, 0.0f};
    const bool stacked = CountTypes(layout, 4, 6) > 0;
    const bool floating = ChartSeriesTypeAt(style, data, 0) == ChartSeriesFloatStart &&
                          ChartSeriesTypeAt(style, data, 1) == ChartSeriesFloatLength;
    int longestLabel = 0;
    ForEachChartRow(data, layout, [&](int, const ChartDataRow* row) {
        float sums[2] = {0.0f, 0.0f};
        for (int i = 0; i < data->seriesCount; ++i) {
            const std::int16_t type = ChartSeriesTypeAt(style, data, i);
            if (!type) continue;
            const int s = L.seriesSide[i];
            const float v = row->value[i];
            // Both ends started at zero, so values from 5 to 9 give an axis from 0 to 9.
            if (v < min[s]) min[s] = v;
            if (v > max[s]) max[s] = v;
            // Stacks on different axes don't build on each other, so each side has its own sum for
            // the row.
            if (IsStackedType(type)) sums[s] += std::fabs(v);
        }
        for (int s = 0; s < 2 && stacked; ++s)
            if (sums[s] > max[s]) max[s] = sums[s];
        if (floating) {
            // A floating bar ends at start + length, which the axis must hold too.
            const float end = row->value[0] + row->value[1];
            if (end < min[0]) min[0] = end;
            if (end > max[0]) max[0] = end;
        }
        const int length = static_cast<int>(strnlen(row->label, 31));
        if (length > longestLabel) longestLabel = length;
    });
    if (flags & ChartAxis0Fixed) {
        min[0] = style->axis0Min;
        max[0] = style->axis0Max;
    }
    if (flags & ChartAxis1Fixed) {
        min[1] = style->axis1Min;
        max[1] = style->axis1Max;
    }
    if (polar) {
        // A polar axis runs through the centre both ways: radius 25 gives -25 to 25 and a range of
        // 50. A fixed minimum has no effect.
        const float radius = (flags & ChartAxis0Fixed) ? style->axis0Max : max[0];
        min[0] = -radius;
        max[0] = radius;
    }
    float range[2] = {max[0] - min[0], max[1] - min[1]};
    if (stacked) {
        for (int s = 0; s < 2; ++s) {
            min[s] = 0.0f;
            max[s] = range[s];
        }
    }
    const std::uint32_t logFlags[2] = {ChartAxis0Log, ChartAxis1Log};
    const std::int16_t counts[2] = {L.side0Count, L.side1Count};
    bool log[2] = {false, false};
    for (int s = 0; s < 2; ++s) {
        // A side without series may have a zero range, which is no error.
        if (!counts[s]) continue;
        if (flags & logFlags[s]) {
            log[s] = true;
            // Turns the ends into exponents. Ends of 0 and 2500 become 0 and 4: the lower is first
            // raised to 1, and 3.4 is rounded up to a whole decade.
            min[s] = std::log10(min[s] < 1.0f ? 1.0f : min[s]);
            max[s] = std::log10(max[s] < 10.0f ? 10.0f : max[s]);
            max[s] = std::ceil(max[s]);
            range[s] = max[s] - min[s];
        }
        // The negated test catches NaN along with zero and reversed ranges, before the scales
        // divide by the range.
        if (!(range[s] > 0.0f) || !std::isfinite(range[s])) return ErrorChartAxisRange;
    }
    L.axis0Min = min[0];
    L.axis0Max = max[0];
    L.axis0Range = range[0];
    L.axis1Min = min[1];
    L.axis1Max = max[1];
    L.axis1Range = range[1];

    // Sizes in device units.
    const GraphicsState& gs = context->state;
    // Device units in one point, a 72nd of an inch, so the sizes below follow the drawing's
    // resolution and scale.
    const float pt = static_cast<float>(gs.dpi) * gs.aspect * gs.scaleY / 72.0f;
    L.margin = static_cast<std::int16_t>(RoundToLong(8.0f * pt));
    L.tickLength = RoundToLong(6.0f * pt);
    L.labelHeight = ChartFontSize(&style->fonts[3]) * pt;
    L.labelQuarter = L.labelHeight / 4.0f;
    // An estimated character width: the margins are worked out from character counts, not from
    // measured text.
    L.charWidth = 0.55f * L.labelHeight;
    const float titleH = data->title[0] ? ChartFontSize(&style->fonts[0]) * pt : 0.0f;
    const float subH = data->subTitle[0] ? ChartFontSize(&style->fonts[1]) * pt : 0.0f;
    const float footH = data->footNote[0] ? ChartFontSize(&style->fonts[2]) * pt : 0.0f;
    L.titleY = L.frameTop + L.margin + RoundToLong(0.75f * titleH);
    L.subTitleY = L.titleY + RoundToLong(subH) + L.margin;
    L.footNoteY = L.frameBottom - L.margin - RoundToLong(footH / 4.0f);

    // Margins around the plot.
    const float margin = L.margin;
    float left = margin, top = margin, right = margin, bottom = margin;
    if (data->title[0]) top += titleH + margin;
    if (data->subTitle[0]) top += subH + margin;
    if (data->footNote[0]) bottom += footH + 2.0f * margin;
    const float tickRoom = static_cast<float>(L.tickLength) + 2.0f;
    if (L.axesShown) {
        // Two-line labels have labelLines 1 and so reserve 2.5 label heights.
        bottom += (static_cast<float>(L.labelLines) + 1.5f) * L.labelHeight;
        if (L.horizontal)
            left += static_cast<float>(longestLabel) * L.charWidth;
        else if (L.side0Count)
            left += static_cast<float>(
                        AxisLabelLength(min[0], max[0], style->axis0Decimals, log[0]) + 2) *
                        L.charWidth +
                    tickRoom;
        // In an XY chart side 1 runs along the width, so it needs no label room at the right.
        if (L.side1Count && !xy)
            right += static_cast<float>(
                         AxisLabelLength(min[1], max[1], style->axis1Decimals, log[1]) + 2) *
                         L.charWidth +
                     tickRoom;
    }
    if (flags & ChartLegendBelow)
        bottom += 2.0f * L.labelHeight;
    else if (flags & ChartLegendRight)
        right += static_cast<float>(longestName + 3) * L.charWidth + 2.0f * margin;
    L.plotLeft = L.frameLeft + RoundToLong(left);
    L.plotTop = L.frameTop + RoundToLong(top);
    L.plotRight = L.frameRight - RoundToLong(right);
    L.plotBottom = L.frameBottom - RoundToLong(bottom);

    if (flags & Chart3D) {
        // Depth is taken from the plot height before the top moves: 50 percent of 400 gives 50.
        // Cutting it from the right and the top keeps the front and its depth within the former
        // plot.
        L.depth = RoundToLong(static_cast<float>(L.plotBottom - L.plotTop) *
                              static_cast<float>(style->depthPercent) / 400.0f);
        L.plotRight -= L.depth;
        L.plotTop += L.depth;
    }
    // Round charts need a square plot, so the longer side shrinks about its centre. Widening comes
    // last, so that even a tiny frame leaves at least 8 units each way.
    if (pies || polar) {
        if (L.plotRight - L.plotLeft > L.plotBottom - L.plotTop)
            ShrinkTo(&L.plotLeft, &L.plotRight, L.plotBottom - L.plotTop);
        else
            ShrinkTo(&L.plotTop, &L.plotBottom, L.plotRight - L.plotLeft);
        WidenToMinimum(&L.plotLeft, &L.plotRight);
        WidenToMinimum(&L.plotTop, &L.plotBottom);
    }

    // Scales and origins.
    const float width = static_cast<float>(L.plotRight - L.plotLeft);
    const float height = static_cast<float>(L.plotBottom - L.plotTop);
    const float pLeft = static_cast<float>(L.plotLeft), pRight = static_cast<float>(L.plotRight);
    const float pTop = static_cast<float>(L.plotTop), pBottom = static_cast<float>(L.plotBottom);
    const float extent0 = L.horizontal ? width : height;
    const float extent1 = xy ? (L.horizontal ? height : width) : height;
    // A side with no range gets scale 0 in place of a division by zero.
    L.axis0Scale = range[0] > 0.0f ? extent0 / range[0] : 0.0f;
    L.axis1Scale = range[1] > 0.0f ? extent1 / range[1] : 0.0f;
    // Device y grows downwards, so upright axes start at the bottom edge with direction -1.
    if (L.horizontal)
        L.axis0Origin = AxisOrigin(min[0], max[0], L.axis0Scale, pLeft, pRight, 1.0f);
    else
        L.axis0Origin = AxisOrigin(min[0], max[0], L.axis0Scale, pBottom, pTop, -1.0f);
    if (xy)
        L.axis1Origin = AxisOrigin(min[1], max[1], L.axis1Scale, pLeft, pRight, 1.0f);
    else
        L.axis1Origin = AxisOrigin(min[1], max[1], L.axis1Scale, pBottom, pTop, -1.0f);
    // Here the two origins are the centre of the circle, axis 1 for x and axis 0 for y, in place
    // of the values just computed.
    if (pies || polar) {
        L.axis1Origin = static_cast<float>((L.plotLeft + L.plotRight) / 2);
        L.axis0Origin = static_cast<float>((L.plotTop + L.plotBottom) / 2);
    }

    // Categories.
    const bool onEdges = AllOf(layout, kEdgeTypes);
    int n = CountChartRows(layout);
    // Points on the edges have one space fewer than rows: 5 rows make 4 categories. At least one
    // is kept, because the widths below are divided by n.
    if (onEdges && n > 1) --n;
    if (n < 1) n = 1;
    const float extent = L.horizontal ? height : width;
    // With a bar width of 60 percent, 500 units and 5 categories, each category is 100 wide, 60
    // for the group and 40 for the gap. Three plain bar series then get 20 each.
    const float g = static_cast<float>(100 - style->barWidthPercent) / 100.0f;
    L.barGap = extent * g / static_cast<float>(n);
    L.barGroup = extent * (1.0f - g) / static_cast<float>(n);
    L.barWidth = L.typeCount[ChartSeriesBars]
                     ? L.barGroup / static_cast<float>(L.typeCount[ChartSeriesBars])
                     : 0.0f;
    L.categoryPitch = L.barGroup + L.barGap;
    // Half a pitch leads to the middle of the first category; edge charts begin on the plot's edge
    // itself.
    L.categoryOffset = onEdges ? 0.0f : L.categoryPitch / 2.0f;

    // Ticks.
    if (L.side0Count)
        SetTicks(range[0], style->axis0Step, AllOf(layout, kPercentTypes), polar, extent0,
                 &L.axis0Ticks, &L.axis0Step, &L.axis0Start, &L.axis0Pitch);
    // Percent bars force ten intervals on side 0, whereas side 1 tries the style's step in any
    // case.
    if (L.side1Count)
        SetTicks(range[1], style->axis1Step, false, polar, extent1, &L.axis1Ticks, &L.axis1Step,
                 &L.axis1Start, &L.axis1Pitch);
    return 0;
}
