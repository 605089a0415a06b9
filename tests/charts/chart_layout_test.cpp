// The layout of a chart: titles, margins, plot rectangle, 3-D depth, squared pies, category
// spacing, the value axes' ranges and ticks, the row range, and the refusals. At 96 dpi one point
// is 4/3 unit: margin nearest(8 pt) = 11, tick nearest(6 pt) = 8; 12 pt labels are 16 high
// (quarter 4, character 8.8); 24 pt titles 32.
#include "chart_test_support.h"
#include "charts/chart_renderer.h"
#include "engine/error_messages.h"

#include <cmath>
#include <limits>

namespace {

using charttest::ChartTest;
using charttest::PlainStyle;

// Checks the numbers a chart is laid out with before anything is drawn. Each test sets up a style
// and data lines, has them laid out in the frame 12 ... 612 by 48 ... 468, and compares the result
// with values worked out by hand. Titles, legend, labels and depth each take their share of the
// frame, and what remains is the plot to which categories and value axes are scaled. Several tests
// then render the same input, to show that the layout can also be drawn or that a refusal leaves
// the surface empty.
const std::vector<std::string> kTwoSeries = {"\"\",\"Alpha\",\"Beta\"", "\"Q1\",10,100",
                                             "\"Q2\",20,250", "\"Q3\",5,50"};

TEST_F(ChartTest, TitlesMarginsAndPlotFollowTheFonts) {
    ChartStyle style = PlainStyle();
    style.flags = ChartLegendRight | ChartAxesBox | ChartLabelLines1;
    style.seriesType[0] = ChartSeriesBars;
    style.seriesType[1] = ChartSeriesLine;
    // Moves Beta to the secondary axis. The right side then needs room for its own numbers, the
    // widest being "250.00", while the left side is measured with "20.00" from Alpha.
    style.seriesAxis[1] = 1;
    std::vector<std::string> data = {"Title=Sales", "SubTitle=By quarter", "FootNote=Thousands"};
    data.insert(data.end(), kTwoSeries.begin(), kTwoSeries.end());
    ChartLayout L;
    ASSERT_EQ(Layout(style, data, &L), 0);
    EXPECT_EQ(L.margin, 11);
    EXPECT_EQ(L.tickLength, 8);
    EXPECT_FLOAT_EQ(L.labelHeight, 16.0f);
    EXPECT_FLOAT_EQ(L.charWidth, 8.8f);
    EXPECT_EQ(L.titleY, 48 + 11 + 24);    // top + margin + 3/4 of the title
    EXPECT_EQ(L.subTitleY, 83 + 32 + 11); // title baseline + subtitle + margin
    EXPECT_EQ(L.footNoteY, 468 - 11 - 8); // bottom - margin - a quarter of the footnote
    // top: margin, title + margin, subtitle + margin
    EXPECT_EQ(L.plotTop, 48 + 11 + 43 + 43);
    // bottom: margin, footnote + 2 margins, 1.5 label lines
    EXPECT_EQ(L.plotBottom, 468 - (11 + 54 + 24));
    // left: margin + ("20.00" + 2) characters + tick + 2 = 82.6
    EXPECT_EQ(L.plotLeft, 12 + 83);
    // right: margin + ("250.00" + 2) characters + tick + 2 + ("Alpha" + 3) characters + 2
    // margins = 183.8
    EXPECT_EQ(L.plotRight, 612 - 184);
    EXPECT_EQ(L.usedSeries, 2);
    EXPECT_EQ(L.side0Count, 1);
    EXPECT_EQ(L.side1Count, 1);
    EXPECT_EQ(L.typeCount[ChartSeriesBars], 1);
    EXPECT_EQ(L.typeCount[ChartSeriesLine], 1);

    // The interpreter hands over the frame's device box; the frame lines stand on the plot.
    ASSERT_EQ(Render(style, data), 0);
    // The layout above was computed apart from this run; the pixel checks below hold only if both
    // used the same frame.
    const charttest::HandedFrame& f = charttest::LastFrame();
    EXPECT_EQ(f.calls, 1);
    EXPECT_EQ(f.left, charttest::kFrameLeft);
    EXPECT_EQ(f.top, charttest::kFrameTop);
    EXPECT_EQ(f.right, charttest::kFrameRight);
    EXPECT_EQ(f.bottom, charttest::kFrameBottom);
    const COLORREF black = charttest::Rgb(charttest::kBlack);
    // Sampled just below the top corner and halfway down, so a side that was only partly drawn
    // would show.
    for (int y : {L.plotTop + 1, (L.plotTop + L.plotBottom) / 2}) {
        EXPECT_EQ(Pixel(L.plotLeft, y), black) << y;
        EXPECT_EQ(Pixel(L.plotRight, y), black) << y;
    }
    EXPECT_EQ(Pixel(L.plotLeft + 3, L.plotTop), black);
    EXPECT_EQ(Pixel(L.plotRight - 3, L.plotBottom), black);
    // Titles: ink in the title band and the footnote band, none left of the frame.
    EXPECT_FALSE(enginetest::FindInk(Surface(), 12, 48, 612, L.titleY).Empty());
    // The footnote baseline is 449, so the band starts at 429. That is 50 units below the plot and
    // clear of the 24 units reserved for category labels.
    EXPECT_FALSE(enginetest::FindInk(Surface(), 12, L.footNoteY - 20, 612, L.footNoteY).Empty());
    EXPECT_TRUE(enginetest::FindInk(Surface(), 0, 0, 11, 479).Empty());
}

TEST_F(ChartTest, LegendBelowStaggeredLabelsAndHorizontalBars) {
    ChartStyle style = PlainStyle();
    // Horizontal bars swap the roles of the sides: the category names now need room at the left
    // and the value axis runs along the bottom.
    style.flags = ChartLegendBelow | ChartAxesLeftBottom | ChartLabelLines4 | ChartHorizontalBars;
    style.seriesType[0] = ChartSeriesBars;
    style.seriesType[1] = ChartSeriesBars;
    ChartLayout L;
    ASSERT_EQ(Layout(style, {"\"\",\"A\",\"B\"", "\"North\",1,2", "\"South-west\",3,4"}, &L), 0);
    EXPECT_EQ(L.horizontal, 1);
    // The space below the plot counts one and a half lines for each of these three: 11 + 4.5 x 16
    // + 2 x 16 = 115.
    EXPECT_EQ(L.labelLines, 3);
    EXPECT_EQ(L.plotBottom, 468 - 115);  // margin + 4.5 label lines + legend 2 lines
    EXPECT_EQ(L.plotLeft, 12 + 11 + 88); // margin + "South-west" x 8.8
    EXPECT_EQ(L.plotRight, 612 - 11);    // no secondary axis, no legend at the right
    EXPECT_EQ(L.plotTop, 48 + 11);
    // Categories run down the plot: two rows of height 177 each.
    EXPECT_FLOAT_EQ(L.categoryPitch, (353.0f - 59.0f) / 2.0f);
    // With a plot of 59 ... 353 the pitch is 147. Nine tenths of it, 132.3, go to the bars of a
    // category, and the two series share that as 66.15 each.
    EXPECT_FLOAT_EQ(L.barGroup, 0.9f * L.categoryPitch);
    EXPECT_FLOAT_EQ(L.barWidth, L.barGroup / 2.0f);
    // On a horizontal chart the origin is an x position, and value 0 lies on the left edge of the
    // plot.
    EXPECT_FLOAT_EQ(L.axis0Origin, static_cast<float>(L.plotLeft));
    ASSERT_EQ(Render(style, {"\"\",\"A\",\"B\"", "\"North\",1,2", "\"South-west\",3,4"}), 0);
}

TEST_F(ChartTest, HorizontalFlagFollowsTheSeriesTypes) {
    ChartStyle style = PlainStyle();
    style.flags |= ChartHorizontalBars;
    const std::vector<std::string> data = {"\"\",\"A\",\"B\"", "\"x\",1,2", "\"y\",3,4"};
    // The same structure is filled again by each call below, so horizontal going from 1 to 0 and
    // back to 1 shows that every layout sets it afresh.
    ChartLayout L;
    style.seriesType[0] = ChartSeriesLine; // still laid out horizontally
    ASSERT_EQ(Layout(style, data, &L), 0);
    EXPECT_EQ(L.horizontal, 1);
    style.seriesType[0] = ChartSeriesColumnPie; // ignored for pies
    ASSERT_EQ(Layout(style, data, &L), 0);
    EXPECT_EQ(L.horizontal, 0);
    style.flags &= ~ChartHorizontalBars; // floating bars always lie
    style.seriesType[0] = ChartSeriesFloatStart;
    style.seriesType[1] = ChartSeriesFloatLength;
    ASSERT_EQ(Layout(style, data, &L), 0);
    EXPECT_EQ(L.horizontal, 1);
    // Horizontal charts put every series on the primary side.
    style.seriesAxis[1] = 1;
    ASSERT_EQ(Layout(style, data, &L), 0);
    // The style still asks for the secondary axis; the layout overrides it, so code that draws
    // must go by seriesSide and not by seriesAxis.
    EXPECT_EQ(L.seriesSide[1], 0);
    EXPECT_EQ(L.side1Count, 0);
}

TEST_F(ChartTest, DepthAndSquarePies) {
    ChartStyle style = PlainStyle();
    style.flags = ChartNoLegend | ChartAxesBox | Chart3D;
    style.depthPercent = 20;
    style.seriesType[0] = ChartSeriesBars;
    ChartLayout L;
    ASSERT_EQ(Layout(style, {"\"\",\"A\"", "\"x\",1"}, &L), 0);
    // plot height before the depth: 468 - 35 - 59 = 374; depth nearest(374 x 20 / 400) = 19
    EXPECT_EQ(L.depth, 19);
    // The depth comes off the top of the plot alone. The bottom stays at 468 - 35, where 35 is the
    // margin of 11 plus 24 for the labels.
    EXPECT_EQ(L.plotTop, 59 + 19);
    EXPECT_EQ(L.plotBottom, 468 - 35);

    // The axes are requested on purpose, to show that a pie ignores them: the bottom moves from
    // 433 to 457 because no label space is reserved.
    style.flags = ChartNoLegend | ChartAxesBox;
    style.seriesType[0] = ChartSeriesColumnPie;
    ASSERT_EQ(Layout(style, {"\"\",\"A\"", "\"x\",1", "\"y\",2"}, &L), 0);
    EXPECT_EQ(L.axesShown, 0); // pies have no axes: plot 23 ... 601 x 59 ... 457 made square
    EXPECT_EQ(L.plotTop, 59);
    EXPECT_EQ(L.plotBottom, 457);
    // The area is 578 wide and 398 high. The surplus of 180 is split evenly, which keeps the
    // centre at (312, 258).
    EXPECT_EQ(L.plotLeft, 23 + 90);
    EXPECT_EQ(L.plotRight, 601 - 90);
    EXPECT_FLOAT_EQ(L.axis1Origin, 312.0f); // the centre
    EXPECT_FLOAT_EQ(L.axis0Origin, 258.0f);
}

TEST_F(ChartTest, CategoriesOnEdgesForLinesAndCentredForBars) {
    ChartStyle style = PlainStyle();
    style.flags = ChartNoLegend | ChartNoAxes; // plot 23 ... 601
    style.seriesType[0] = ChartSeriesLine;
    const std::vector<std::string> data = {"\"\",\"A\"", "\"a\",1", "\"b\",2",
                                           "\"c\",3",    "\"d\",4", "\"e\",5"};
    // Five points on the edges leave four intervals of 144.5, while five bar groups need five
    // slots of 115.6. The pitch therefore depends on the series type as well as on the number of
    // rows.
    ChartLayout L;
    ASSERT_EQ(Layout(style, data, &L), 0);
    EXPECT_FLOAT_EQ(L.categoryOffset, 0.0f);
    EXPECT_FLOAT_EQ(L.categoryPitch, 578.0f / 4.0f); // first point left edge, last right edge
    style.seriesType[0] = ChartSeriesBars;
    ASSERT_EQ(Layout(style, data, &L), 0);
    EXPECT_FLOAT_EQ(L.categoryPitch, 578.0f / 5.0f);
    EXPECT_FLOAT_EQ(L.categoryOffset, 578.0f / 10.0f); // each group centred in its fifth
    // The gap is the tenth of the pitch that the bar group leaves free: 115.6 - 0.9 x 115.6 =
    // 11.56.
    EXPECT_FLOAT_EQ(L.barGap, 57.8f / 5.0f);
}

struct AxisCase {
    // Becomes the suffix of the test name, so it must be unique in the table and use only
    // characters GoogleTest accepts in names.
    const char* name;
    std::vector<std::string> rows; // label and value of series 0
    std::int16_t type;
    std::uint32_t flags;
    // What goes into the style. The two limits matter only together with ChartAxis0Fixed; the
    // other cases pass 0 for both and take their range from the data.
    float fixedMin, fixedMax, step;
    // What the layout must answer, down to the origin. On a logarithmic axis these are decades,
    // not data values.
    float min, max, range;
    int ticks;
    float tickStep;
    float origin; // device y of value 0 (plot 59 ... 457)
};

class AxisScaling : public ChartTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisScaling, RangeTicksAndOrigin) {
    const AxisCase& c = GetParam();
    ChartStyle style = PlainStyle();
    // Leaving out legend and axes fixes the plot at 59 ... 457 whatever the labels are, so pitch
    // and scale can be checked against a constant height of 398.
    style.flags = ChartNoLegend | ChartNoAxes | c.flags;
    style.seriesType[0] = c.type;
    style.axis0Min = c.fixedMin;
    style.axis0Max = c.fixedMax;
    style.axis0Step = c.step;
    std::vector<std::string> data = {"\"\",\"A\""};
    data.insert(data.end(), c.rows.begin(), c.rows.end());
    ChartLayout L;
    ASSERT_EQ(Layout(style, data, &L), 0);
    EXPECT_FLOAT_EQ(L.axis0Min, c.min);
    EXPECT_FLOAT_EQ(L.axis0Max, c.max);
    EXPECT_FLOAT_EQ(L.axis0Range, c.range);
    EXPECT_EQ(L.axis0Ticks, c.ticks);
    EXPECT_FLOAT_EQ(L.axis0Step, c.tickStep);
    EXPECT_FLOAT_EQ(L.axis0Pitch, 398.0f / static_cast<float>(c.ticks));
    // Value 0 lies at the bottom less its distance from the minimum: for -5 ... 15 the scale is
    // 19.9, giving 457 - 5 x 19.9 = 357.5. If the range leaves out 0, the origin stays on the
    // nearer edge, 457 for 100 ... 200 and 59 for -200 ... -100.
    EXPECT_NEAR(L.axis0Origin, c.origin, 0.01f);
    EXPECT_FLOAT_EQ(L.axis0Scale, 398.0f / c.range);
    // The chart draws, with the axes too.
    style.flags = (style.flags & ~ChartNoAxes) | ChartAxesBox;
    // Only the status counts here: ranges as large as 3e30 or as small as 4e-6 must get through
    // axis drawing too.
    EXPECT_EQ(Render(style, data), 0);
}

// Ranges taken from data are stretched to include 0, so 2 and 10 give 0 ... 10, and -20 and -5
// give -20 ... 0. The tick count is range over step: 10 / 0.5 = 20. Steps of 0.1 and 0.01 would
// give 100 and 1000 ticks and fall back to ten. In the logarithmic case 3000 is rounded up to
// decade 4, and 0.5, whose logarithm is negative, still starts the axis at 0. The percent case has
// ten ticks of 4, although a step of 5 would give eight.
INSTANTIATE_TEST_SUITE_P(
    Ranges, AxisScaling,
    ::testing::Values(
        AxisCase{"HalfSteps", {"\"a\",2", "\"b\",10"}, 3, 0, 0, 0, 0.5f, 0, 10, 10, 20, 0.5f, 457},
        AxisCase{"StepTooFine", {"\"a\",2", "\"b\",10"}, 3, 0, 0, 0, 0.1f, 0, 10, 10, 10, 1, 457},
        AxisCase{"StepAtLimit", {"\"a\",2", "\"b\",10"}, 3, 0, 0, 0, 0.01f, 0, 10, 10, 10, 1, 457},
        AxisCase{"Negative", {"\"a\",-20", "\"b\",-5"}, 3, 0, 0, 0, 10, -20, 0, 20, 2, 10, 59},
        AxisCase{"AcrossZero", {"\"a\",-5", "\"b\",15"}, 3, 0, 0, 0, 10, -5, 15, 20, 2, 10, 357.5f},
        // A step wider than the range falls back to ten ticks.
        AxisCase{
            "Constant", {"\"a\",7", "\"b\",7", "\"c\",7"}, 3, 0, 0, 0, 10, 0, 7, 7, 10, 0.7f, 457},
        AxisCase{
            "Huge", {"\"a\",1e30", "\"b\",3e30"}, 3, 0, 0, 0, 10, 0, 3e30f, 3e30f, 10, 3e29f, 457},
        AxisCase{"Tiny",
                 {"\"a\",0.000001", "\"b\",0.000004"},
                 3,
                 0,
                 0,
                 0,
                 10,
                 0,
                 4e-6f,
                 4e-6f,
                 10,
                 4e-7f,
                 457},
        AxisCase{"FixedAboveZero",
                 {"\"a\",150"},
                 3,
                 ChartAxis0Fixed,
                 100,
                 200,
                 25,
                 100,
                 200,
                 100,
                 4,
                 25,
                 457},
        AxisCase{"FixedBelowZero",
                 {"\"a\",-150"},
                 3,
                 ChartAxis0Fixed,
                 -200,
                 -100,
                 25,
                 -200,
                 -100,
                 100,
                 4,
                 25,
                 59},
        AxisCase{"Logarithmic",
                 {"\"a\",0.5", "\"b\",3000"},
                 2,
                 ChartAxis0Log,
                 0,
                 0,
                 1,
                 0,
                 4,
                 4,
                 4,
                 1,
                 457},
        AxisCase{"Percent", {"\"a\",3", "\"b\",40"}, 5, 0, 0, 0, 5, 0, 40, 40, 10, 4, 457}),
    [](const ::testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

TEST_F(ChartTest, StackedTypesRaiseTheRangeToTheRowSums) {
    ChartStyle style = PlainStyle();
    style.seriesType[0] = ChartSeriesStackedBars;
    style.seriesType[1] = ChartSeriesStackedBars;
    // C is not stacked, so its -30 sets the lowest value but stays out of the row sums. Those add
    // absolute values: 10 + 15 = 25 in row a, 5 + 5 = 10 in row b. The range is then 25 + 30 = 55.
    style.seriesType[2] = ChartSeriesLine;
    ChartLayout L;
    ASSERT_EQ(Layout(style, {"\"\",\"A\",\"B\",\"C\"", "\"a\",10,-15,-30", "\"b\",5,5,2"}, &L), 0);
    // values -30 ... 10; the largest row sum of the stacked series is 25; the range of 55 then
    // starts at 0
    EXPECT_FLOAT_EQ(L.axis0Min, 0.0f);
    EXPECT_FLOAT_EQ(L.axis0Max, 55.0f);
    EXPECT_FLOAT_EQ(L.axis0Range, 55.0f);
}

TEST_F(ChartTest, FloatingBarsRangeHoldsTheBarEnds) {
    ChartStyle style = PlainStyle();
    style.seriesType[0] = ChartSeriesFloatStart;
    style.seriesType[1] = ChartSeriesFloatLength;
    ChartLayout L;
    // The upper end is start plus length, 10 + 10 = 20, and not the largest single value, 10. Row
    // b runs from -4 to -2, so its start gives the minimum.
    ASSERT_EQ(Layout(style, {"\"\",\"Start\",\"Length\"", "\"a\",10,10", "\"b\",-4,2"}, &L), 0);
    EXPECT_FLOAT_EQ(L.axis0Min, -4.0f);
    EXPECT_FLOAT_EQ(L.axis0Max, 20.0f);
}

TEST_F(ChartTest, PolarRangeIsSymmetric) {
    ChartStyle style = PlainStyle();
    style.seriesType[0] = ChartSeriesPolar;
    style.seriesType[1] = ChartSeriesPolar;
    // Puts the angles on the secondary side. The primary range then follows the radii alone, and
    // the angle of 90 does not widen it.
    style.seriesAxis[0] = 1;
    style.axis0Step = 3;
    ChartLayout L;
    ASSERT_EQ(Layout(style, {"\"\",\"Angle\",\"R\"", "\"a\",0,4", "\"b\",90,10"}, &L), 0);
    EXPECT_FLOAT_EQ(L.axis0Min, -10.0f);
    EXPECT_FLOAT_EQ(L.axis0Max, 10.0f);
    // 20 / 3 gives 6 ticks, whose step then divides the range evenly
    EXPECT_EQ(L.axis0Ticks, 6);
    EXPECT_FLOAT_EQ(L.axis0Step, 20.0f / 6.0f);
    style.flags |= ChartAxis0Fixed;
    // Setting the maximum is enough on a polar chart: the minimum expected below is its mirror
    // image, -25.
    style.axis0Max = 25;
    ASSERT_EQ(Layout(style, {"\"\",\"Angle\",\"R\"", "\"a\",0,4", "\"b\",90,10"}, &L), 0);
    EXPECT_FLOAT_EQ(L.axis0Min, -25.0f);
}

TEST_F(ChartTest, RowRangeStaysInsideTheRows) {
    ChartStyle style = PlainStyle();
    style.flags |= ChartRowRange;
    style.seriesType[0] = ChartSeriesBars;
    const std::vector<std::string> data = {"\"\",\"A\"", "\"a\",100", "\"b\",2", "\"c\",3"};
    // Rows count from 1 in the style and from 0 in the layout, so 2 ... 3 becomes 1 ... 2. Limits
    // outside the data are pulled in: 0 ... 99 covers all three rows, and -5 ... -1 shrinks to the
    // first. A last row before the first is raised to it, so 3 ... 2 leaves row 3 alone.
    struct {
        std::int16_t first, last, wantFirst, wantLast;
        float max;
    } cases[] = {{2, 3, 1, 2, 3}, {0, 99, 0, 2, 100}, {3, 2, 2, 2, 3}, {-5, -1, 0, 0, 100}};
    for (const auto& c : cases) {
        style.firstRow = c.first;
        style.lastRow = c.last;
        ChartLayout L;
        ASSERT_EQ(Layout(style, data, &L), 0);
        EXPECT_EQ(L.firstRow, c.wantFirst) << c.first << " " << c.last;
        EXPECT_EQ(L.lastRow, c.wantLast) << c.first << " " << c.last;
        // The axis is scaled to the selected rows only: with row a left out, its 100 no longer
        // counts and the maximum drops to 3.
        EXPECT_FLOAT_EQ(L.axis0Max, c.max) << c.first << " " << c.last;
        EXPECT_EQ(Render(style, data), 0);
    }
}

TEST_F(ChartTest, RefusedCharts) {
    // Four columns, one for each type slot in the table, so a refusal comes from the types and not
    // from absent data.
    const std::vector<std::string> data = {"\"\",\"A\",\"B\",\"C\",\"D\"", "\"a\",1,2,3,4"};
    // Types outside the known numbers count as unused, so 18 and -3 alone end like an empty style.
    // Types 1 to 6 may be mixed. Pies, XY, polar, high-low and floating series refuse the other
    // kinds tried here, and the last two also depend on order: 12, 13, 14, 15 is accepted while 12
    // followed by 14 is not, and 16 must come before 17.
    struct {
        const char* name;
        std::vector<std::int16_t> types;
        int result;
    } cases[] = {
        {"no series", {0, 0, 0, 0}, ErrorNoChartVariables},
        {"out-of-range types only", {18, -3, 0, 0}, ErrorNoChartVariables},
        {"pie with bars", {7, 3, 0, 0}, ErrorChartCombination},
        {"xy with a line", {9, 2, 0, 0}, ErrorChartCombination},
        {"polar with xy", {11, 9, 0, 0}, ErrorChartCombination},
        {"high then open", {12, 14, 0, 0}, ErrorChartCombination},
        {"high low open close", {12, 13, 14, 15}, 0},
        {"floating with bars", {16, 17, 3, 0}, ErrorChartCombination},
        {"floating pair reversed", {17, 16, 0, 0}, ErrorChartCombination},
        {"types 1 to 6 mix", {1, 2, 3, 4}, 0},
    };
    for (const auto& c : cases) {
        ChartStyle style = PlainStyle();
        for (std::size_t i = 0; i < c.types.size(); ++i) style.seriesType[i] = c.types[i];
        EXPECT_EQ(Render(style, data), c.result) << c.name;
    }
}

TEST_F(ChartTest, EmptyAndZeroDataAreRefused) {
    ChartStyle style = PlainStyle();
    style.seriesType[0] = ChartSeriesBars;
    // Having no data and having no range are told apart: without any line there are no variables,
    // while a header alone or nothing but zeros leaves an axis of length 0.
    EXPECT_EQ(Render(style, {}), ErrorNoChartVariables);           // no data at all
    EXPECT_EQ(Render(style, {"\"\",\"A\""}), ErrorChartAxisRange); // header only
    EXPECT_EQ(Render(style, {"\"\",\"A\"", "\"a\",0", "\"b\",0"}), ErrorChartAxisRange); // zeros
    // A fixed range that is no number, or runs backwards.
    style.flags |= ChartAxis0Fixed;
    style.axis0Min = 0;
    style.axis0Max = std::numeric_limits<float>::quiet_NaN();
    ChartLayout L;
    EXPECT_EQ(Layout(style, {"\"\",\"A\"", "\"a\",1"}, &L), ErrorChartAxisRange);
    style.axis0Min = 10;
    style.axis0Max = 5;
    EXPECT_EQ(Layout(style, {"\"\",\"A\"", "\"a\",1"}, &L), ErrorChartAxisRange);
    // Logarithmic range running backwards once both ends are taken to decades.
    style.flags = ChartNoLegend | ChartAxesBox | ChartAxis0Fixed | ChartAxis0Log;
    // In decades the minimum is 3 and the maximum at most 2, so the order is still wrong after
    // rounding.
    style.axis0Min = 1000;
    style.axis0Max = 20;
    EXPECT_EQ(Layout(style, {"\"\",\"A\"", "\"a\",1"}, &L), ErrorChartAxisRange);
    // Nothing is drawn for a refused chart.
    EXPECT_TRUE(enginetest::FindInk(Surface()).Empty());
}

TEST_F(ChartTest, DrawChartChecksItsArguments) {
    ChartStyle style = PlainStyle();
    style.seriesType[0] = ChartSeriesBars;
    ChartData data{};
    // Shared by both parser calls, which need it to tell the header line from the rows that
    // follow.
    std::int16_t line = 0;
    ParseChartDataLine(&data, "\"\",\"A\"", &line);
    ParseChartDataLine(&data, "\"a\",1", &line);
    DrawingContext* context = surface_.Context();
    EXPECT_EQ(DrawChart(nullptr, &style, &data, 0, 0, 100, 100), -1);
    EXPECT_EQ(DrawChart(context, nullptr, &data, 0, 0, 100, 100), -1);
    EXPECT_EQ(DrawChart(context, &style, nullptr, 0, 0, 100, 100), -1);
    // The frame is 7 units wide here and 7 high in the next call. The accepted one below is 8 by
    // 8, so 8 is the smallest size allowed in either direction.
    EXPECT_EQ(DrawChart(context, &style, &data, 10, 10, 17, 110), ErrorFrameTooSmall);
    EXPECT_EQ(DrawChart(context, &style, &data, 10, 10, 110, 17), ErrorFrameTooSmall);
    EXPECT_EQ(DrawChart(context, &style, &data, 10, 10, 18, 18), 0);
    // A labels font that cannot be loaded.
    ParseFontSpec(&style.fonts[3], "\"NONE.QOF\",12,1,0,0,0");
    // The frame is ample and the data unchanged, so the font is the one thing left that can fail.
    EXPECT_EQ(DrawChart(context, &style, &data, 0, 0, 300, 300), ErrorStyleSheetFont);
    ClearChartData(&data);
}

} // namespace
