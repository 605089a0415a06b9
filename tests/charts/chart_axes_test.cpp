// Axes, tick labels, grid lines, frame and legend of charts drawn through the interpreter, at the
// places the layout gives. Labels are recognised by the width of their ink against the width
// the labels font gives their expected text.
#include "chart_test_support.h"
#include "engine/font_metrics.h"
#include "engine/loaded_font.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using charttest::ChartTest;
using charttest::PlainStyle;
using charttest::Rgb;

const COLORREF kBlack = Rgb(charttest::kBlack);
const COLORREF kCyan = Rgb(charttest::kCyan);
const COLORREF kMagenta = Rgb(charttest::kMagenta);
const COLORREF kYellow = Rgb(charttest::kYellow);
constexpr COLORREF kWhite = 0xFFFFFF;

// Adds label measuring to the chart fixture. A test asks Layout where things belong, draws with
// Render from the same style and data, and then samples pixels at those places, so both calls must
// get identical input.
class ChartAxes : public ChartTest {
protected:
    void TearDown() override {
        // The font goes before the base fixture is torn down. Tests that measure no text leave the
        // pointer null, and it is passed here all the same.
        ReleaseFont(&labels_);
        ChartTest::TearDown();
    }
    // The advance width of a text in the 12-point labels font.
    float TextWidth(const char* text) {
        if (!labels_) {
            labels_ = GetFont(nullptr, "Arial", 1);
            labels_->spec.size = 12.0f;
        }
        return GetStringWidth(surface_.Context(), labels_, text);
    }
    // The ink of a label that ends 2 + tick left of the axis at x, centred on the tick at y.
    enginetest::InkBox LabelLeftOf(int x, int y) {
        // The window is 14 rows high, from 8 above the tick to 5 below, so labels of neighbouring
        // ticks must be farther apart than that.
        return enginetest::FindInk(Surface(), charttest::kFrameLeft, y - 8, x - 3, y + 5);
    }
    LoadedFont* labels_ = nullptr;
};

TEST_F(ChartAxes, ValueAndCategoryTicksAndLabels) {
    ChartStyle style = PlainStyle();
    style.seriesType[0] = ChartSeriesBars;
    style.axis0Step = 2;
    // The first row holds the series names after an empty corner cell; the rows after it hold a
    // category name and its values.
    const std::vector<std::string> data = {"\"\",\"A\"", "\"a\",4", "\"bb\",8", "\"ccc\",10"};
    ChartLayout L;
    ASSERT_EQ(Layout(style, data, &L), 0);
    // axis0Ticks counts steps, not marks: 0 to 10 in steps of 2 is 5 steps and therefore 6 labels.
    ASSERT_EQ(L.axis0Ticks, 5);
    ASSERT_EQ(Render(style, data), 0);
    const char* labels[6] = {"0.00", "2.00", "4.00", "6.00", "8.00", "10.00"};
    for (int i = 0; i <= 5; ++i) {
        // Pixel rows grow downwards, so higher values are subtracted from the bottom of the plot.
        const int y = L.plotBottom - static_cast<int>(std::lround(i * L.axis0Pitch));
        EXPECT_EQ(Pixel(L.plotLeft - 4, y), kBlack) << i;
        EXPECT_EQ(Pixel(L.plotLeft - 4, y + 4), kWhite) << i;
        // Passing plotLeft - 8 ends the search at plotLeft - 11, which keeps it clear of the tick
        // sampled at plotLeft - 4. The ink must end within the last few columns, so the label is
        // aligned to the right.
        const enginetest::InkBox ink = LabelLeftOf(L.plotLeft - 8, y);
        ASSERT_FALSE(ink.Empty()) << i;
        EXPECT_LE(ink.right, L.plotLeft - 10) << i;
        EXPECT_GE(ink.right, L.plotLeft - 13) << i;
        EXPECT_NEAR(ink.right - ink.left + 1, TextWidth(labels[i]), 3.0) << labels[i];
    }
    const char* names[3] = {"a", "bb", "ccc"};
    for (int r = 0; r < 3; ++r) {
        // categoryOffset leads to the first category's tick and categoryPitch from one to the
        // next; each name has to be centred on its tick.
        const int x =
            L.plotLeft + static_cast<int>(std::lround(L.categoryOffset + r * L.categoryPitch));
        EXPECT_EQ(Pixel(x, L.plotBottom + 4), kBlack) << r;
        const enginetest::InkBox ink =
            enginetest::FindInk(Surface(), x - 40, L.plotBottom + 10, x + 40, L.plotBottom + 40);
        ASSERT_FALSE(ink.Empty()) << r;
        EXPECT_NEAR((ink.left + ink.right) / 2.0, x, 2.5) << r;
        EXPECT_NEAR(ink.right - ink.left + 1, TextWidth(names[r]), 3.0) << names[r];
    }
}

TEST_F(ChartAxes, GridLinesAreDotted) {
    ChartStyle style = PlainStyle();
    style.flags |= ChartAxis0Grid | ChartCategoryGrid;
    style.seriesType[0] = ChartSeriesMarkers;
    style.seriesMarker[0] = 12; // no marker shape: only the grid inside the plot
    style.axis0Step = 5;
    const std::vector<std::string> data = {"\"\",\"A\"", "\"a\",4", "\"b\",10"};
    ChartLayout L;
    ASSERT_EQ(Layout(style, data, &L), 0);
    ASSERT_EQ(Render(style, data), 0);
    // One pitch above the bottom is the line for value 5, halfway up an axis that ends at 10.
    const int y = L.plotBottom - static_cast<int>(std::lround(L.axis0Pitch));
    // RunOf gives the first and last black pixel with the gaps between them included, so this
    // proves only that the line spans the plot. The count below proves that it is dotted.
    const auto [first, last] = RunOf(kBlack, y, L.plotLeft + 1, L.plotRight - 1);
    EXPECT_LE(first, L.plotLeft + 4);
    EXPECT_GE(last, L.plotRight - 4);
    const int width = L.plotRight - L.plotLeft - 1;
    const int dots = CountColour(kBlack, L.plotLeft + 1, y, L.plotRight - 1, y);
    // A solid line would fill the whole width and a missing one none of it. For a width of 400,
    // between 51 and 299 black pixels pass.
    EXPECT_GT(dots, width / 8);
    EXPECT_LT(dots, width * 3 / 4);
    const int x = L.plotLeft + static_cast<int>(std::lround(L.categoryOffset));
    const int down = CountColour(kBlack, x, L.plotTop + 1, x, L.plotBottom - 1);
    EXPECT_GT(down, (L.plotBottom - L.plotTop) / 8);
    EXPECT_LT(down, (L.plotBottom - L.plotTop) * 3 / 4);
}

TEST_F(ChartAxes, PercentAxisReadsPercentSteps) {
    ChartStyle style = PlainStyle();
    style.seriesType[0] = style.seriesType[1] = ChartSeriesPercentBars;
    const std::vector<std::string> data = {"\"\",\"A\",\"B\"", "\"a\",1,2", "\"b\",5,1"};
    ChartLayout L;
    ASSERT_EQ(Layout(style, data, &L), 0);
    ASSERT_EQ(Render(style, data), 0);
    // The axis runs from 0% to 100% whatever the data, with one pitch for every 10%, so there are
    // 11 labels.
    for (int i = 0; i <= 10; ++i) {
        const int y = L.plotBottom - static_cast<int>(std::lround(i * L.axis0Pitch));
        char text[8];
        std::snprintf(text, sizeof text, "%d%%", i * 10);
        const enginetest::InkBox ink = LabelLeftOf(L.plotLeft - 8, y);
        ASSERT_FALSE(ink.Empty()) << text;
        EXPECT_NEAR(ink.right - ink.left + 1, TextWidth(text), 5.0) << text;
    }
}

TEST_F(ChartAxes, LogarithmicAxisLabelsTheDecades) {
    ChartStyle style = PlainStyle();
    style.flags |= ChartAxis0Log;
    style.seriesType[0] = ChartSeriesLine;
    const std::vector<std::string> data = {"\"\",\"A\"", "\"a\",0.5", "\"b\",3000"};
    ChartLayout L;
    ASSERT_EQ(Layout(style, data, &L), 0);
    ASSERT_EQ(Render(style, data), 0);
    const float extent = static_cast<float>(L.plotBottom - L.plotTop);
    const char* labels[5] = {"1", "10", "100", "1000", "10000"};
    // The axis covers four decades, from 1 to 10000: 3000 is rounded up to the next power of ten,
    // while the 0.5 in the data does not add a decade below 1. The decades share the height
    // equally.
    for (int d = 0; d <= 4; ++d) {
        const int y = L.plotBottom - static_cast<int>(std::lround(extent / 4.0f * d));
        EXPECT_EQ(Pixel(L.plotLeft - 4, y), kBlack) << d;
        const enginetest::InkBox ink = LabelLeftOf(L.plotLeft - 8, y);
        ASSERT_FALSE(ink.Empty()) << labels[d];
        EXPECT_NEAR(ink.right - ink.left + 1, TextWidth(labels[d]), 3.0) << labels[d];
    }
    // Ticks at 2 ... 9 of the first decade, labelled nowhere.
    for (int k = 2; k <= 9; ++k) {
        // Within a decade the ticks follow the logarithm: 2 lies at 0.301 of its height and 5 at
        // 0.699, so they crowd towards the top.
        const int y = L.plotBottom - static_cast<int>(std::lround(extent / 4.0f * std::log10(k)));
        EXPECT_EQ(Pixel(L.plotLeft - 4, y), kBlack) << k;
    }
    const int y5 = L.plotBottom - static_cast<int>(std::lround(extent / 4.0f * std::log10(5.0f)));
    // The search is at the height of the tick for 5, left of the tick itself, where a label would
    // stand.
    EXPECT_TRUE(
        enginetest::FindInk(Surface(), charttest::kFrameLeft, y5 - 3, L.plotLeft - 11, y5 + 3)
            .Empty());

    // A fixed range from 100 labels its decades from 100 on.
    style.flags |= ChartAxis0Fixed;
    style.axis0Min = 100;
    style.axis0Max = 100000;
    // Render draws over what is there, so the first chart has to be wiped or its ink would be
    // measured too.
    surface_.Clear();
    // The layout is computed again because the range has changed and the longer labels need a
    // wider margin.
    ASSERT_EQ(Layout(style, data, &L), 0);
    // The range is held in decades: 100 to 100000 is 5 - 2 = 3.
    ASSERT_FLOAT_EQ(L.axis0Range, 3.0f);
    ASSERT_EQ(Render(style, data), 0);
    const char* fixed[4] = {"100", "1000", "10000", "100000"};
    const float extent3 = static_cast<float>(L.plotBottom - L.plotTop);
    for (int d = 0; d <= 3; ++d) {
        const int y = L.plotBottom - static_cast<int>(std::lround(extent3 / 3.0f * d));
        const enginetest::InkBox ink = LabelLeftOf(L.plotLeft - 8, y);
        ASSERT_FALSE(ink.Empty()) << fixed[d];
        EXPECT_NEAR(ink.right - ink.left + 1, TextWidth(fixed[d]), 3.0) << fixed[d];
        EXPECT_GE(ink.left, charttest::kFrameLeft) << fixed[d]; // the margin holds the label
    }
}

TEST_F(ChartAxes, SecondaryAxisAtTheRightAndXYAxisAlongTheBottom) {
    ChartStyle style = PlainStyle();
    style.flags |= Chart3D;
    style.seriesType[0] = ChartSeriesBars;
    style.seriesType[1] = ChartSeriesLine;
    // Moves the second series to the secondary axis; its maximum of 200 in steps of 50 gives the 4
    // ticks checked below.
    style.seriesAxis[1] = 1;
    style.axis1Step = 50;
    const std::vector<std::string> data = {"\"\",\"A\",\"B\"", "\"a\",4,100", "\"b\",8,200"};
    ChartLayout L;
    ASSERT_EQ(Layout(style, data, &L), 0);
    ASSERT_GT(L.depth, 0);
    ASSERT_EQ(L.axis1Ticks, 4);
    ASSERT_EQ(Render(style, data), 0);
    // In a 3-D chart the secondary axis stands at the back of the box, so it is shifted by the
    // depth both to the right and upwards.
    const int x = L.plotRight + L.depth;
    for (int i = 0; i <= 4; ++i) {
        const int y = L.plotBottom - static_cast<int>(std::lround(i * L.axis1Pitch)) - L.depth;
        EXPECT_EQ(Pixel(x + 4, y), kBlack) << i;
        EXPECT_FALSE(
            enginetest::FindInk(Surface(), x + 9, y - 8, charttest::kFrameRight, y + 5).Empty())
            << i;
    }

    // XY: the X values along the bottom, the value-0 lines through both origins.
    style = PlainStyle();
    style.seriesType[0] = style.seriesType[1] = ChartSeriesXYScatter;
    // For XY charts the series on axis 1 supplies the X values, so axis 1 runs along the bottom
    // here instead of standing at the right.
    style.seriesAxis[0] = 1;
    style.seriesMarker[1] = 12;
    style.axis0Step = 5;
    style.axis1Step = 5;
    const std::vector<std::string> xy = {"\"\",\"X\",\"Y\"", "\"a\",-10,-5", "\"b\",10,5"};
    ASSERT_EQ(Layout(style, xy, &L), 0);
    surface_.Clear();
    ASSERT_EQ(Render(style, xy), 0);
    // X runs from -10 to 10 in steps of 5, which is 4 steps and 5 tick marks.
    ASSERT_EQ(L.axis1Ticks, 4);
    for (int i = 0; i <= 4; ++i) {
        const int tx = L.plotLeft + static_cast<int>(std::lround(i * L.axis1Pitch));
        EXPECT_EQ(Pixel(tx, L.plotBottom + 4), kBlack) << i;
    }
    const int originX = static_cast<int>(std::lround(L.axis1Origin));
    const int originY = static_cast<int>(std::lround(L.axis0Origin));
    // Because -10 to 10 is symmetric, X = 0 must fall in the middle of the plot; one pixel is
    // allowed for rounding.
    EXPECT_NEAR(originX, (L.plotLeft + L.plotRight) / 2, 1);
    // Sampled halfway between the edge of the plot and the crossing, so that neither the frame nor
    // the other line can supply the black pixel.
    EXPECT_EQ(Pixel(originX, (L.plotTop + originY) / 2), kBlack);
    EXPECT_EQ(Pixel((L.plotLeft + originX) / 2, originY), kBlack);
    EXPECT_TRUE(enginetest::FindInk(Surface(), L.plotRight + 2, L.plotTop + 2,
                                    charttest::kFrameRight, L.plotBottom - 2)
                    .Empty()); // nothing at the right
}

TEST_F(ChartAxes, FrameKinds) {
    ChartStyle style = PlainStyle();
    style.seriesType[0] = ChartSeriesMarkers;
    style.seriesMarker[0] = 12;
    // The values go below zero so that the value-0 line lies inside the plot, apart from the
    // bottom edge.
    const std::vector<std::string> data = {"\"\",\"A\"", "\"a\",-4", "\"b\",12"};
    ChartLayout L;
    ASSERT_EQ(Layout(style, data, &L), 0);
    const int midX = (L.plotLeft + L.plotRight) / 2, midY = (L.plotTop + L.plotBottom) / 2;
    const int zero = static_cast<int>(std::lround(L.axis0Origin));
    ASSERT_EQ(Render(style, data), 0);
    EXPECT_EQ(Pixel(midX, L.plotTop), kBlack);
    EXPECT_EQ(Pixel(L.plotRight, midY), kBlack);
    EXPECT_EQ(Pixel(midX, zero), kBlack); // the value-0 line
    EXPECT_EQ(Pixel(midX, zero - 3), kWhite);

    // The flags are replaced, not added to. L is kept from the first layout, so the checks count
    // on the plot rectangle being the same for these flags.
    style.flags = ChartNoLegend | ChartAxesLeftBottom;
    surface_.Clear();
    ASSERT_EQ(Render(style, data), 0);
    EXPECT_EQ(Pixel(midX, L.plotTop), kWhite);
    EXPECT_EQ(Pixel(L.plotRight, midY), kWhite);
    EXPECT_EQ(Pixel(L.plotLeft, midY), kBlack);
    EXPECT_EQ(Pixel(midX, L.plotBottom), kBlack);

    style.flags = ChartNoLegend | ChartNoAxes;
    surface_.Clear();
    ASSERT_EQ(Render(style, data), 0);
    // The series has no marker shape, so with the axes off the whole surface must be blank, ticks
    // and labels included.
    EXPECT_TRUE(enginetest::FindInk(Surface()).Empty());

    // The back of a 3-D box.
    style.flags = ChartNoLegend | ChartAxesBox | Chart3D;
    ASSERT_EQ(Layout(style, data, &L), 0);
    surface_.Clear();
    ASSERT_EQ(Render(style, data), 0);
    const int d = L.depth;
    // With a depth of at least 7, half of it is 3 or more pixels, which keeps the samples on the
    // slanting edges away from the corners.
    ASSERT_GT(d, 6);
    // The slanting edges rise at 45 degrees, one pixel up for each pixel to the right, so d / 2 in
    // both directions is the middle of this one. The next two checks are on the back's top and
    // right edges, the last on the slanting edge at the lower right.
    EXPECT_EQ(Pixel(L.plotLeft + d / 2, L.plotTop - d / 2), kBlack);
    EXPECT_EQ(Pixel(midX, L.plotTop - d), kBlack);
    EXPECT_EQ(Pixel(L.plotRight + d, midY - d), kBlack);
    EXPECT_EQ(Pixel(L.plotRight + d / 2, L.plotBottom - d / 2), kBlack);

    // Polar charts: a cross through the centre with an axis on each line.
    style = PlainStyle();
    style.seriesType[0] = style.seriesType[1] = ChartSeriesPolar;
    style.seriesAxis[0] = 1;
    const std::vector<std::string> polar = {"\"\",\"Angle\",\"R\"", "\"a\",0,5", "\"b\",90,10"};
    ASSERT_EQ(Layout(style, polar, &L), 0);
    surface_.Clear();
    ASSERT_EQ(Render(style, polar), 0);
    // The centre is cut to whole pixels here, not rounded as the origins above are.
    const int cx = static_cast<int>(L.axis1Origin), cy = static_cast<int>(L.axis0Origin);
    EXPECT_EQ(Pixel(L.plotLeft + 2, cy), kBlack);
    EXPECT_EQ(Pixel(cx, L.plotBottom - 2), kBlack);
    EXPECT_EQ(Pixel(L.plotLeft, L.plotTop + 20), kWhite); // no box
    EXPECT_EQ(Pixel(cx - 4, L.plotBottom), kBlack);       // ticks across the vertical axis
    EXPECT_EQ(Pixel(L.plotLeft, cy + 4), kBlack);         // and down from the horizontal one
}

TEST_F(ChartAxes, LegendAtTheRightIsCentredOnThePlot) {
    ChartStyle style = PlainStyle();
    style.flags = ChartLegendRight | ChartAxesBox | ChartLabelLines1;
    style.seriesType[0] = style.seriesType[1] = ChartSeriesBars;
    const std::vector<std::string> data = {"\"\",\"Alpha\",\"Beta\"", "\"a\",4,5"};
    ChartLayout L;
    ASSERT_EQ(Layout(style, data, &L), 0);
    ASSERT_EQ(Render(style, data), 0);
    // Key width nearest(3 x 8.8) = 26; the column ends a margin inside the frame.
    const float widest = std::max(TextWidth("Alpha"), TextWidth("Beta"));
    const int x = static_cast<int>(std::lround(612 - 22 - 26 - widest));
    // Two rows share the plot's height but are never more than 32 apart.
    const float rowStep = std::min((L.plotBottom - L.plotTop) / 2.0f, 32.0f);
    // What is left of the height after the two rows is halved above and below. With a plot 300
    // high, rowStep is 32 and room is 300 - 48 = 252, so the first baseline is 125 + 16 = 141
    // below the top of the plot.
    const float room = L.plotBottom - L.plotTop - (16 + rowStep);
    const int yb = L.plotTop + static_cast<int>(std::ceil(room / 2) - 1) + 16;
    const enginetest::InkBox keys = enginetest::FindInk(Surface(), L.plotRight + 1, 0, 639, 479);
    ASSERT_FALSE(keys.Empty());
    // The row 5 above the baseline cuts through the key, which spans yb - 11 to yb. The search
    // starts right of the plot because the bars have the same colour.
    EXPECT_EQ(RunOf(kCyan, yb - 5, L.plotRight + 1).first, x);
    EXPECT_EQ(RunOf(kCyan, yb - 5, L.plotRight + 1).second, x + 26);
    // Column x + 13 is the middle of the 26 wide key, so the run gives its top and bottom.
    EXPECT_EQ(ColumnRunOf(kCyan, x + 13, L.plotTop).first, yb - 11);
    EXPECT_EQ(ColumnRunOf(kCyan, x + 13, L.plotTop).second, yb);
    EXPECT_EQ(ColumnRunOf(kMagenta, x + 13).second, static_cast<int>(std::lround(yb + rowStep)));
    // The names beside the keys, a margin to the right.
    const enginetest::InkBox name = enginetest::FindInk(Surface(), x + 27, yb - 14, 639, yb + 3);
    ASSERT_FALSE(name.Empty());
    EXPECT_NEAR(name.left, x + 26 + 11, 2);
    EXPECT_LE(name.right, 612 - 11);
}

TEST_F(ChartAxes, LegendBelowIsCentredInTheFrame) {
    ChartStyle style = PlainStyle();
    style.flags = ChartLegendBelow | ChartAxesBox | ChartLabelLines1;
    style.seriesType[0] = ChartSeriesBars;
    style.seriesType[1] = ChartSeriesLine;
    style.seriesLineStyle[1] = 0;
    const std::vector<std::string> data = {"\"\",\"Alpha\",\"Beta\"", "\"a\",4,5", "\"b\",4,5"};
    ChartLayout L;
    ASSERT_EQ(Layout(style, data, &L), 0);
    ASSERT_EQ(Render(style, data), 0);
    // Baseline: plot bottom + label height + one label line + label height; columns of
    // nearest(20 x 8.8) = 176, key min(176 / 4, 26).
    const int yb = L.plotBottom + 16 + 16 + 16;
    // The first entry takes its full column of 176, the last only its key, gap and name, so the
    // row is centred on what is seen and not on whole columns.
    const float row = 176 + 26 + 11 + TextWidth("Beta");
    // If "Beta" were 27 wide, row would be 240, (600 - 240 - 1) / 2 = 179.5 would round up to 180,
    // and the first key would start at 192.
    const int x = 12 + static_cast<int>(std::ceil((600 - row - 1) / 2));
    EXPECT_EQ(RunOf(kCyan, yb - 5, 0, 639).first, x);
    EXPECT_EQ(RunOf(kCyan, yb - 5, 0, 639).second, x + 26);
    // A line series has a line for its key, a quarter label height above the baseline.
    EXPECT_EQ(RunOf(kMagenta, yb - 4, x + 100).first, x + 176);
    EXPECT_EQ(RunOf(kMagenta, yb - 4, x + 100).second, x + 176 + 25);
}

TEST_F(ChartAxes, XYLegendLeavesOutTheXSeries) {
    ChartStyle style = PlainStyle();
    style.flags = ChartLegendRight | ChartAxesBox | ChartLabelLines1;
    for (int i = 0; i < 3; ++i) style.seriesType[i] = ChartSeriesXYScatter;
    // The X series sits between the two Y series, so a legend that simply skipped the first series
    // would fail.
    style.seriesAxis[1] = 1; // the X values are series 1
    style.seriesMarker[0] = style.seriesMarker[2] = 6;
    const std::vector<std::string> data = {"\"\",\"Y1\",\"X\",\"Y2\"", "\"a\",1,2,3",
                                           "\"b\",2,4,1"};
    ChartLayout L;
    ASSERT_EQ(Layout(style, data, &L), 0);
    ASSERT_EQ(Render(style, data), 0);
    // The colours follow the series' positions: cyan is Y1, magenta X and yellow Y2. Leaving out X
    // does not move Y2 to the second colour.
    EXPECT_GT(CountColour(kCyan, L.plotRight + 1, 0, 639, 479), 0);
    EXPECT_GT(CountColour(kYellow, L.plotRight + 1, 0, 639, 479), 0);
    EXPECT_EQ(CountColour(kMagenta, L.plotRight + 1, 0, 639, 479), 0);
    // On the whole surface, not just in the legend: the X series draws no markers either.
    EXPECT_EQ(CountColour(kMagenta), 0);
}

} // namespace
