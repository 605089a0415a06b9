// Every series type drawn through the interpreter, checked pixel by pixel. Without axes, legend
// and titles the plot is the frame less the 11-unit margin: 23 ... 601 by 59 ... 457 (578 x
// 398). Shapes are filled without outline (render type 2) in the series colours.
#include "chart_test_support.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using charttest::ChartTest;
using charttest::PlainStyle;
using charttest::Rgb;

constexpr int kLeft = 23, kTop = 59, kRight = 601, kBottom = 457;

ChartStyle BareStyle() {
    ChartStyle style = PlainStyle();
    style.flags = ChartNoLegend | ChartNoAxes;
    return style;
}

// Within one unit of the expected position, for edges that fall on a half unit.
MATCHER_P(Near, expected, "") {
    return arg >= expected - 1 && arg <= expected + 1;
}

const COLORREF kCyan = Rgb(charttest::kCyan);
const COLORREF kMagenta = Rgb(charttest::kMagenta);
const COLORREF kYellow = Rgb(charttest::kYellow);
const COLORREF kRed = Rgb(charttest::kRed);
const COLORREF kGreen = Rgb(charttest::kGreen);
const COLORREF kBlack = Rgb(charttest::kBlack);

TEST_F(ChartTest, BarsStandSideBySideAndADroppedValueLeavesItsSlot) {
    ChartStyle style = BareStyle();
    style.flags |= ChartAxis0SkipZero;
    style.seriesType[0] = style.seriesType[1] = ChartSeriesBars;
    ASSERT_EQ(Render(style, {"\"\",\"A\",\"B\"", "\"x\",10,20", "\"y\",5,0"}), 0);
    // Two rows of pitch 289: group 260.1 (bars of 130.05), gap 28.9; the first group starts at
    // 23 + 144.5 - 130.05 = 37.45. Value scale 398 / 20.
    const auto cyan = SegmentsOf(kCyan, 420);
    ASSERT_EQ(cyan.size(), 2u);
    EXPECT_THAT(cyan[0].first, Near(37));
    EXPECT_THAT(cyan[0].second, Near(167));
    EXPECT_THAT(cyan[1].first, Near(326));
    EXPECT_THAT(cyan[1].second, Near(456));
    const auto magenta = SegmentsOf(kMagenta, 420);
    ASSERT_EQ(magenta.size(), 1u); // the zero of row y is not plotted, its slot stays empty
    EXPECT_THAT(magenta[0].first, Near(168));
    EXPECT_THAT(magenta[0].second, Near(298));
    EXPECT_EQ(ColumnRunOf(kCyan, 100).first, 258);   // 457 - 10 x 19.9
    EXPECT_EQ(ColumnRunOf(kMagenta, 230).first, 59); // 20 reaches the top
    EXPECT_EQ(ColumnRunOf(kCyan, 400).first, 358);   // 457 - 99.5
    EXPECT_EQ(ColumnRunOf(kCyan, 100).second, 457);
}

TEST_F(ChartTest, HorizontalBarsRunFromTheTopRowDown) {
    ChartStyle style = BareStyle();
    style.flags |= ChartHorizontalBars | ChartAxis0SkipZero;
    style.seriesType[0] = style.seriesType[1] = ChartSeriesBars;
    ASSERT_EQ(Render(style, {"\"\",\"A\",\"B\"", "\"x\",10,20", "\"y\",5,0"}), 0);
    // Rows 199 high: group 179.1 (bars 89.55), gap 19.9. Row y is at the bottom: band of B
    // 357.5 ... 447.05 (dropped, left empty), of A 267.95 ... 357.5; row x: B 158.5 ... 248.05,
    // A 68.95 ... 158.5. Value scale 578 / 20 from x = 23.
    const auto cyan = ColumnRunOf(kCyan, 100, 0, 479);
    EXPECT_THAT(cyan.first, Near(69));
    EXPECT_THAT(ColumnRunOf(kCyan, 100, 200, 479).first, Near(268));
    EXPECT_THAT(ColumnRunOf(kCyan, 100, 200, 479).second, Near(357));
    EXPECT_EQ(ColumnRunOf(kCyan, 100, 360, 479).first, -1);
    EXPECT_THAT(ColumnRunOf(kMagenta, 500).first, Near(159));
    EXPECT_THAT(ColumnRunOf(kMagenta, 500).second, Near(248));
    EXPECT_THAT(RunOf(kCyan, 100).second, Near(312)); // 23 + 10 x 28.9
    EXPECT_THAT(RunOf(kCyan, 300).second, Near(168)); // 23 + 5 x 28.9
    EXPECT_EQ(RunOf(kMagenta, 200).second, 601);
    EXPECT_EQ(RunOf(kCyan, 100).first, 23);
}

TEST_F(ChartTest, StackedBarsPileTheSeries) {
    ChartStyle style = BareStyle();
    style.seriesType[0] = style.seriesType[1] = ChartSeriesStackedBars;
    ASSERT_EQ(Render(style, {"\"\",\"A\",\"B\"", "\"x\",10,10", "\"y\",5,15"}), 0);
    // Range 0 ... 20 (the row sums); one bar per row, 260.1 wide.
    EXPECT_EQ(ColumnRunOf(kCyan, 100), std::make_pair(259, 457));
    EXPECT_EQ(ColumnRunOf(kMagenta, 100), std::make_pair(59, 258));
    EXPECT_THAT(ColumnRunOf(kCyan, 400).first, Near(358));
    EXPECT_EQ(ColumnRunOf(kMagenta, 400).first, 59); // the absolute values are stacked
    EXPECT_THAT(RunOf(kCyan, 420).first, Near(37));
    EXPECT_THAT(SegmentsOf(kMagenta, 100)[0].second, Near(297));

    style.flags |= ChartHorizontalBars;
    surface_.Clear();
    ASSERT_EQ(Render(style, {"\"\",\"A\",\"B\"", "\"x\",10,10", "\"y\",5,15"}), 0);
    // Row x at the top (68.95 ... 248.05): A to 23 + 289, B on to 601.
    EXPECT_THAT(RunOf(kCyan, 150).second, Near(312));
    EXPECT_THAT(RunOf(kMagenta, 150).first, Near(312));
    EXPECT_EQ(RunOf(kMagenta, 150).second, 601);
    EXPECT_THAT(ColumnRunOf(kCyan, 30).first, Near(69));
    EXPECT_THAT(ColumnRunOf(kCyan, 30).second, Near(447));
}

TEST_F(ChartTest, PercentBarsFillTheHeightAndAZeroRowGivesItsFirstSegmentAll) {
    ChartStyle style = BareStyle();
    style.seriesType[0] = style.seriesType[1] = ChartSeriesPercentBars;
    ASSERT_EQ(Render(style, {"\"\",\"A\",\"B\"", "\"x\",1,3", "\"y\",0,0"}), 0);
    EXPECT_THAT(ColumnRunOf(kCyan, 100).first, Near(358)); // a quarter of 398
    EXPECT_EQ(ColumnRunOf(kCyan, 100).second, 457);
    EXPECT_EQ(ColumnRunOf(kMagenta, 100).first, 59);
    EXPECT_THAT(ColumnRunOf(kCyan, 400).first, Near(59)); // the zero row: A over all of it
    EXPECT_EQ(ColumnRunOf(kCyan, 400).second, 457);

    style.flags |= ChartHorizontalBars;
    surface_.Clear();
    ASSERT_EQ(Render(style, {"\"\",\"A\",\"B\"", "\"x\",1,3", "\"y\",0,0"}), 0);
    EXPECT_THAT(RunOf(kCyan, 150).second, Near(167)); // 23 + 578 / 4
    EXPECT_EQ(RunOf(kMagenta, 150).second, 601);
    EXPECT_THAT(RunOf(kCyan, 350).second, Near(600));
}

TEST_F(ChartTest, StackedAreasLieBetweenTheSums) {
    ChartStyle style = BareStyle();
    style.seriesType[0] = style.seriesType[1] = ChartSeriesStackedArea;
    ASSERT_EQ(Render(style, {"\"\",\"A\",\"B\"", "\"a\",1,1", "\"b\",2,1", "\"c\",1,2"}), 0);
    // Range 0 ... 3, rows on the edges 289 apart: A from the bottom to 1, 2, 1; B from there to
    // 2, 3, 3.
    EXPECT_THAT(ColumnRunOf(kCyan, 312).first, Near(192)); // 457 - 2 x 132.67
    EXPECT_THAT(ColumnRunOf(kMagenta, 312).first, Near(59));
    EXPECT_THAT(ColumnRunOf(kMagenta, 312).second, Near(191));
    EXPECT_THAT(ColumnRunOf(kCyan, 26).first, Near(323)); // the edges slope 0.46 per unit
    EXPECT_THAT(ColumnRunOf(kMagenta, 26).first, Near(190));
    EXPECT_EQ(ColumnRunOf(kCyan, 312).second, 456);  // fills leave out their bottom edge
    EXPECT_EQ(CountColour(kCyan, 0, 0, 22, 479), 0); // nothing outside the plot
    EXPECT_EQ(CountColour(kMagenta, 602, 0, 639, 479), 0);
}

TEST_F(ChartTest, MarkersTakeTheirShapeAndTheSeriesDecidesTheFilling) {
    ChartStyle style = BareStyle();
    style.flags |= ChartAxis0Fixed;
    style.axis0Min = 0;
    style.axis0Max = 20;
    style.seriesType[2] = style.seriesType[7] = ChartSeriesMarkers;
    style.seriesMarker[2] = style.seriesMarker[7] = 6;
    style.seriesColor[7] = charttest::kGreen;
    ASSERT_EQ(Render(style, {"\"\",\"a\",\"b\",\"C\",\"d\",\"e\",\"f\",\"g\",\"H\"",
                             "\"x\",0,0,10,0,0,0,0,5", "\"y\",0,0,10,0,0,0,0,5"}),
              0);
    // Category centres 167.5 and 456.5; markers reach 0.1 inch = 10 units from their centre.
    EXPECT_EQ(Pixel(168, 258), 0xFFFFFFu); // series 2: an outlined square
    EXPECT_EQ(Pixel(158, 258), kYellow);
    EXPECT_EQ(Pixel(178, 258), kYellow);
    EXPECT_EQ(Pixel(168, 248), kYellow);
    EXPECT_EQ(Pixel(168, 358), kGreen); // series 7: the same shape filled
    EXPECT_EQ(Pixel(162, 352), kGreen);
    EXPECT_EQ(Pixel(457, 358), kGreen);
    EXPECT_EQ(Pixel(457, 258), 0xFFFFFFu);
    EXPECT_EQ(CountColour(kGreen, 140, 330, 200, 390), 21 * 21);
    // Other shapes: a circle, a triangle pointing up, and a value outside the shapes.
    for (int shape : {1, 4, 12}) {
        surface_.Clear();
        style.seriesMarker[7] = static_cast<std::int16_t>(shape);
        ASSERT_EQ(Render(style, {"\"\",\"a\",\"b\",\"C\",\"d\",\"e\",\"f\",\"g\",\"H\"",
                                 "\"x\",0,0,10,0,0,0,0,5", "\"y\",0,0,10,0,0,0,0,5"}),
                  0);
        const int green = CountColour(kGreen, 140, 330, 200, 390);
        if (shape == 1) {
            EXPECT_NEAR(green, 3.14159 * 100, 40);
        }
        if (shape == 4) {
            EXPECT_NEAR(green, 21 * 21 / 2, 40);
            EXPECT_EQ(Pixel(168, 350), kGreen);
            EXPECT_EQ(Pixel(160, 350), 0xFFFFFFu); // the upper corners stay empty
        }
        if (shape == 12) {
            EXPECT_EQ(green, 0);
        }
    }
}

TEST_F(ChartTest, LinesRunEdgeToEdgeAndBreakAtDroppedValues) {
    ChartStyle style = BareStyle();
    style.flags |= ChartAxis0SkipZero | ChartAxis0Fixed;
    style.axis0Min = 0;
    style.axis0Max = 20;
    for (int i = 0; i < 3; ++i) style.seriesType[i] = ChartSeriesLine;
    ASSERT_EQ(Render(style, {"\"\",\"A\",\"B\",\"C\"", "\"a\",5,10,10", "\"b\",10,10,0",
                             "\"c\",15,0,10", "\"d\",10,10,0", "\"e\",5,10,10"}),
              0);
    // Five rows on the edges, 144.5 apart; value y = 457 - 19.9 v.
    EXPECT_THAT(ColumnRunOf(kCyan, 23).first, Near(358));
    EXPECT_THAT(ColumnRunOf(kCyan, 312).first, Near(159)); // the peak of 15
    EXPECT_THAT(ColumnRunOf(kCyan, 599).first, Near(358));
    EXPECT_NE(ColumnRunOf(kCyan, 90).first, -1);
    // B is broken at row c: two pieces, nothing between them.
    EXPECT_NE(ColumnRunOf(kMagenta, 100).first, -1);
    EXPECT_NE(ColumnRunOf(kMagenta, 520).first, -1);
    EXPECT_EQ(ColumnRunOf(kMagenta, 312).first, -1);
    EXPECT_EQ(CountColour(kMagenta, 170, 0, 454, 479), 0);
    // C has only isolated points: no line at all.
    EXPECT_EQ(CountColour(kYellow), 0);
    // A single row draws no line.
    surface_.Clear();
    ASSERT_EQ(Render(style, {"\"\",\"A\"", "\"a\",5"}), 0);
    EXPECT_EQ(CountColour(kCyan), 0);
}

TEST_F(ChartTest, OptionsAddLinesAndMarkersToOtherTypes) {
    ChartStyle style = BareStyle();
    style.seriesType[0] = ChartSeriesBars;
    style.seriesType[1] = ChartSeriesBars;
    style.seriesOptions[1] = 3; // line and markers
    style.seriesColor[1] = charttest::kRed;
    style.seriesMarker[1] = 0;
    style.shapeRender = 0; // outlined bars: the line shows across the bars
    ASSERT_EQ(Render(style, {"\"\",\"A\",\"B\"", "\"a\",10,10", "\"b\",10,10"}), 0);
    // The markers of B at the category centres 167.5 and 456.5, value 10 = the top, joined.
    EXPECT_EQ(Pixel(168 + 10, 59), kRed);
    EXPECT_EQ(Pixel(312, 59), kRed);
    EXPECT_EQ(Pixel(457, 59 + 10), kRed);
}

TEST_F(ChartTest, RowPieSlicesAreTheSeriesOfTheFirstRow) {
    ChartStyle style = BareStyle();
    for (int i = 0; i < 3; ++i) style.seriesType[i] = ChartSeriesRowPie;
    ASSERT_EQ(Render(style, {"\"\",\"North\",\"East\",\"South\"", "\"a\",1,1,2", "\"b\",9,9,9"}),
              0);
    // Square plot 113 ... 511 x 59 ... 457, centre (312, 258), radius 148; slices 90, 90, 180.
    auto at = [&](int degrees, int radius) {
        const double a = degrees * 3.14159265358979 / 180.0;
        return Pixel(312 + static_cast<int>(std::lround(radius * std::cos(a))),
                     258 - static_cast<int>(std::lround(radius * std::sin(a))));
    };
    EXPECT_EQ(at(45, 80), kCyan);
    EXPECT_EQ(at(135, 80), kMagenta);
    EXPECT_EQ(at(200, 80), kYellow);
    EXPECT_EQ(at(300, 80), kYellow);
    EXPECT_EQ(at(300, 145), kYellow);
    EXPECT_EQ(at(300, 165), 0xFFFFFFu); // outside the pie
    // Each slice is pushed out by 148 / 20 = 7 along its middle: a gap at the centre.
    EXPECT_EQ(Pixel(312, 258 - 3), 0xFFFFFFu);
    // Labels outside: right of the anchor in the right half, ending at it in the left half.
    EXPECT_FALSE(enginetest::FindInk(Surface(), 437, 59, 639, 130).Empty());
    const enginetest::InkBox left = enginetest::FindInk(Surface(), 0, 59, 186, 130);
    ASSERT_FALSE(left.Empty());
    EXPECT_NEAR(left.right, 312 - 126, 3);
}

TEST_F(ChartTest, ColumnPieSlicesAreTheRows) {
    ChartStyle style = BareStyle();
    style.seriesType[0] = ChartSeriesColumnPie;
    ASSERT_EQ(Render(style, {"\"\",\"A\"", "\"a\",1", "\"b\",1", "\"c\",1"}), 0);
    auto at = [&](int degrees) {
        const double a = degrees * 3.14159265358979 / 180.0;
        return Pixel(312 + static_cast<int>(std::lround(80 * std::cos(a))),
                     258 - static_cast<int>(std::lround(80 * std::sin(a))));
    };
    EXPECT_EQ(at(60), kCyan);
    EXPECT_EQ(at(180), kMagenta);
    EXPECT_EQ(at(300), kYellow);
    // A zero row gives no slice but uses up its colour: 120 cyan, then 240 yellow.
    surface_.Clear();
    ASSERT_EQ(Render(style, {"\"\",\"A\"", "\"a\",1", "\"b\",0", "\"c\",2"}), 0);
    EXPECT_EQ(at(60), kCyan);
    EXPECT_EQ(at(180), kYellow);
    EXPECT_EQ(at(300), kYellow);
    EXPECT_EQ(CountColour(kMagenta), 0);
}

TEST_F(ChartTest, XYLineAndScatterPlotAgainstTheXSeries) {
    ChartStyle style = BareStyle();
    style.seriesType[0] = style.seriesType[1] = ChartSeriesXYLine;
    style.seriesAxis[0] = 1;
    const std::vector<std::string> data = {"\"\",\"X\",\"Y\"", "\"a\",0,0", "\"b\",10,10",
                                           "\"c\",20,5"};
    ASSERT_EQ(Render(style, data), 0);
    // X 0 ... 20 along the width from 23, Y 0 ... 10: (23, 457), (312, 59), (601, 258).
    EXPECT_THAT(ColumnRunOf(kMagenta, 167).first, Near(258));
    EXPECT_THAT(ColumnRunOf(kMagenta, 456).first, Near(159));
    EXPECT_EQ(CountColour(kCyan), 0); // the X values are not drawn
    // As a scatter: markers at the points, no line between them.
    style.seriesType[0] = style.seriesType[1] = ChartSeriesXYScatter;
    style.seriesMarker[1] = 0;
    surface_.Clear();
    ASSERT_EQ(Render(style, data), 0);
    EXPECT_EQ(Pixel(312 - 10, 59), kMagenta);
    EXPECT_EQ(Pixel(601, 258 - 10), kMagenta);
    EXPECT_EQ(ColumnRunOf(kMagenta, 167).first, -1);
    // Without a series on the secondary side nothing is drawn.
    style.seriesAxis[0] = 0;
    surface_.Clear();
    ASSERT_EQ(Render(style, data), 0);
    EXPECT_EQ(CountColour(kMagenta) + CountColour(kCyan), 0);
}

TEST_F(ChartTest, PolarLinesFollowTheAngles) {
    ChartStyle style = BareStyle();
    style.seriesType[0] = style.seriesType[1] = ChartSeriesPolar;
    style.seriesAxis[0] = 1;
    ASSERT_EQ(Render(style, {"\"\",\"Angle\",\"R\"", "\"a\",0,10", "\"b\",90,10", "\"c\",180,10",
                             "\"d\",-90,10", "\"e\",720,10"}),
              0);
    // Centre (312, 258), radius 10 of a range -10 ... 10 over 398: 199 units; a diamond.
    EXPECT_THAT(ColumnRunOf(kMagenta, 412).first, Near(159));
    EXPECT_THAT(ColumnRunOf(kMagenta, 412).second, Near(357));
    EXPECT_THAT(RunOf(kMagenta, 258).first, Near(113));
    EXPECT_THAT(RunOf(kMagenta, 258).second, Near(510));
    EXPECT_EQ(Pixel(312, 258), 0xFFFFFFu);
    // A single row draws nothing.
    surface_.Clear();
    ASSERT_EQ(Render(style, {"\"\",\"Angle\",\"R\"", "\"a\",45,10"}), 0);
    EXPECT_EQ(CountColour(kMagenta), 0);
}

TEST_F(ChartTest, HighLowOpenCloseTicks) {
    ChartStyle style = BareStyle();
    for (int i = 0; i < 4; ++i) style.seriesType[i] = static_cast<std::int16_t>(12 + i);
    style.seriesColor[3] = charttest::kRed;
    ASSERT_EQ(
        Render(style, {"\"\",\"H\",\"L\",\"O\",\"C\"", "\"a\",20,5,10,15", "\"b\",18,2,4,16"}), 0);
    // Row a at x 167.5, ticks 130.05 to either side; value y = 457 - 19.9 v.
    EXPECT_THAT(RunOf(kCyan, 59).first, Near(37));
    EXPECT_THAT(RunOf(kCyan, 59).second, Near(297));
    EXPECT_THAT(RunOf(kMagenta, 358).first, Near(37));
    EXPECT_THAT(RunOf(kMagenta, 358).second, Near(297));
    EXPECT_THAT(RunOf(kYellow, 258).first, Near(37)); // open: the left half
    EXPECT_THAT(RunOf(kYellow, 258).second, Near(167));
    EXPECT_THAT(RunOf(kRed, 159).first, Near(168)); // close: the right half
    EXPECT_THAT(RunOf(kRed, 159).second, Near(297));
    EXPECT_EQ(Pixel(168, 200), kBlack); // the line from high to low
    EXPECT_EQ(Pixel(168, 320), kBlack);
    EXPECT_EQ(Pixel(168, 40), 0xFFFFFFu);
}

TEST_F(ChartTest, FloatingBarsSpanFromStartOverLength) {
    ChartStyle style = BareStyle();
    style.seriesType[0] = ChartSeriesFloatStart;
    style.seriesType[1] = ChartSeriesFloatLength;
    style.seriesType[2] = ChartSeriesFloatStart;
    style.seriesType[3] = ChartSeriesFloatLength;
    ASSERT_EQ(Render(style, {"\"\",\"S\",\"L\",\"S2\",\"L2\"", "\"a\",2,6,0,1", "\"b\",10,5,0,1"}),
              0);
    // Range 0 ... 15 over 578 from 23; row a at the top (68.95 ... 248.05), row b below.
    EXPECT_THAT(RunOf(kCyan, 150).first, Near(100));
    EXPECT_THAT(RunOf(kCyan, 150).second, Near(331));
    EXPECT_THAT(RunOf(kCyan, 350).first, Near(408));
    EXPECT_EQ(RunOf(kCyan, 350).second, 601);
    EXPECT_THAT(ColumnRunOf(kCyan, 200).first, Near(69));
    EXPECT_THAT(ColumnRunOf(kCyan, 200).second, Near(248));
    // Only the first pair is drawn.
    EXPECT_EQ(CountColour(kYellow) + CountColour(kMagenta), 0);
}

TEST_F(ChartTest, ThreeDimensionalBarsHaveASideAndATop) {
    ChartStyle style = BareStyle();
    style.flags |= Chart3D;
    style.shapeRender = 1;
    style.seriesType[0] = ChartSeriesBars;
    ASSERT_EQ(Render(style, {"\"\",\"A\"", "\"a\",10"}), 0);
    // Depth nearest(398 x 20 / 400) = 20: plot 23 ... 581 by 79 ... 457. The bar (bar group
    // 502.2 from 50.9) runs to the top; its side and top reach 20 units right and up.
    EXPECT_EQ(Pixel(300, 70), kCyan);  // the top face
    EXPECT_EQ(Pixel(560, 300), kCyan); // the side face
    EXPECT_EQ(Pixel(300, 79), kBlack); // the front's top edge
    EXPECT_EQ(Pixel(300, 300), kCyan);
    EXPECT_EQ(Pixel(600, 300), 0xFFFFFFu);
}

} // namespace
