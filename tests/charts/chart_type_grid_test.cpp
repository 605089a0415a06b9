// The rules of the chart dialog's types grid: which series types a click gives, and how the
// X series of XY and polar charts is kept.
#include "charts/chart_type_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ChartStyle StyleWith(std::vector<int> types) {
    ChartStyle style;
    ResetChartStyle(&style);
    for (int i = 0; i < kChartSeries; ++i)
        style.seriesType[i] =
            static_cast<std::int16_t>(i < static_cast<int>(types.size()) ? types[i] : 0);
    return style;
}

std::vector<int> Types(const ChartStyle& style, int count = 6) {
    return std::vector<int>(style.seriesType, style.seriesType + count);
}

std::vector<int> Sides(const ChartStyle& style, int count = 6) {
    return std::vector<int>(style.seriesAxis, style.seriesAxis + count);
}

TEST(ChartTypeGrid, BarsOnAPieChartTurnEveryPieSeriesIntoBars) {
    ChartStyle style = StyleWith({7, 7, 7});
    EXPECT_EQ(ApplyTypeGridClick(&style, 1, 6), TypeGridClick::Done);
    EXPECT_EQ(Types(style), (std::vector<int>{3, 3, 3, 0, 0, 0}));
    // Bars and lines mix: a line on series 0 leaves the others bars; a second click toggles.
    ApplyTypeGridClick(&style, 0, 5);
    EXPECT_EQ(Types(style), (std::vector<int>{2, 3, 3, 0, 0, 0}));
    ApplyTypeGridClick(&style, 0, 5);
    EXPECT_EQ(Types(style), (std::vector<int>{0, 3, 3, 0, 0, 0}));
}

TEST(ChartTypeGrid, APieTurnsEveryDrawnSeriesIntoThatPie) {
    ChartStyle style = StyleWith({3, 2, 0, 1});
    ApplyTypeGridClick(&style, 2, 11); // pie of series, type 8
    EXPECT_EQ(Types(style), (std::vector<int>{8, 8, 8, 8, 0, 0}));
}

TEST(ChartTypeGrid, OnAnXYChartOneSeriesStaysOnTheSecondarySide) {
    ChartStyle style = StyleWith({9, 9, 9, 9, 9});
    style.seriesAxis[0] = 1;
    ApplyTypeGridClick(&style, 4, 1); // series 4 to the secondary side
    EXPECT_EQ(Sides(style), (std::vector<int>{0, 0, 0, 0, 1, 0}));
    ApplyTypeGridClick(&style, 4, 0); // back: the first other one takes its place
    EXPECT_EQ(Sides(style), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    ApplyTypeGridRowButton(&style, 4252); // every series secondary: the lowest one stays
    EXPECT_EQ(Sides(style), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    ApplyTypeGridRowButton(&style, 4251); // every series primary: series 0 is put back
    EXPECT_EQ(Sides(style), (std::vector<int>{1, 0, 0, 0, 0, 0}));
}

TEST(ChartTypeGrid, HighLowRowsFirstRegroupOtherTypesThenPairAndToggle) {
    ChartStyle style = StyleWith({0, 0, 0, 0, 0, 3});
    ApplyTypeGridClick(&style, 0, 15);
    EXPECT_EQ(Types(style, 8), (std::vector<int>{0, 0, 0, 0, 12, 13, 14, 15}));
    ApplyTypeGridClick(&style, 0, 17); // series 0 without a type: high and low
    EXPECT_EQ(Types(style, 4), (std::vector<int>{12, 13, 0, 0}));
    ApplyTypeGridClick(&style, 3, 16); // the close series toggles
    EXPECT_EQ(Types(style, 4), (std::vector<int>{12, 13, 0, 15}));
    ApplyTypeGridClick(&style, 1, 15); // a drawn low: the group is cleared
    EXPECT_EQ(Types(style, 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST(ChartTypeGrid, FloatingBarsTakeTheFirstTwoSeries) {
    ChartStyle style = StyleWith({3, 3, 3});
    ApplyTypeGridClick(&style, 2, 19);
    EXPECT_EQ(Types(style), (std::vector<int>{16, 17, 0, 0, 0, 0}));
    ApplyTypeGridClick(&style, 2, 19); // only columns 0 and 1 act
    EXPECT_EQ(Types(style), (std::vector<int>{16, 17, 0, 0, 0, 0}));
    ApplyTypeGridClick(&style, 1, 20);
    EXPECT_EQ(Types(style), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST(ChartTypeGrid, RowButtonsOptionsColourAndCellsOutsideTheGrid) {
    ChartStyle style = StyleWith({3, 0, 2});
    ApplyTypeGridRowButton(&style, 4258); // every drawn series stacked bars
    EXPECT_EQ(Types(style, 3), (std::vector<int>{4, 0, 4}));
    ApplyTypeGridRowButton(&style, 4266); // high/low/open/close on every series
    EXPECT_EQ(Types(style), (std::vector<int>{12, 13, 14, 15, 12, 13}));
    ApplyTypeGridClick(&style, 1, 2);
    ApplyTypeGridRowButton(&style, 4254);
    EXPECT_EQ(style.seriesOptions[1], 3);
    EXPECT_EQ(style.seriesOptions[0], 2);
    const ChartStyle before = style;
    EXPECT_EQ(ApplyTypeGridClick(&style, 5, kTypeGridColorRow), TypeGridClick::PickColor);
    EXPECT_EQ(ApplyTypeGridClick(&style, 12, 3), TypeGridClick::Outside);
    EXPECT_EQ(ApplyTypeGridClick(&style, 0, 22), TypeGridClick::Outside);
    EXPECT_FALSE(ApplyTypeGridRowButton(&style, 4273));
    EXPECT_EQ(Types(style), Types(before));
    EXPECT_EQ(TypeGridCellState(&style, 0, 15), 1);
    EXPECT_EQ(TypeGridCellState(&style, 0, 16), 0);
    EXPECT_EQ(TypeGridCellState(&style, 1, 2), 1);
}

} // namespace
