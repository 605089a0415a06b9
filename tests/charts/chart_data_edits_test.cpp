// The data grid's column operations and the transposition, on the chart's rows.
#include "charts/chart_data_edits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Every column carries its own mark before each test, so a shift by one shows in the values, the
// names, the functions and the ranges alike.
class ChartDataEdits : public ::testing::Test {
protected:
    void SetUp() override {
        ResetChartStyle(&style);
        std::int16_t line = 0;
        for (const char* text : {",A,B,C", "North,1,2,3", "South,4,5,6", "West,7,8,9"})
            ParseChartDataLine(&data, text, &line);
        // Twelve series exist but the header names three: function i+1 and range "R<i>" mark them
        // all, and S3 to S11 fill the names the header left empty.
        for (int i = 0; i < kChartSeries; ++i) {
            style.seriesFunction[i] = static_cast<std::int16_t>(i + 1);
            std::snprintf(style.seriesFuncRange[i], sizeof style.seriesFuncRange[i], "R%d", i);
            if (i >= 3) std::snprintf(data.seriesName[i], 32, "S%d", i);
        }
    }
    void TearDown() override { ClearChartData(&data); }
    // Walks the list without a null check, so index must be below the number of rows. The values
    // are copied out, without the label.
    std::vector<float> Row(int index) const {
        const TextLine* line = data.rows;
        for (int i = 0; i < index; ++i) line = line->next;
        const auto* row = reinterpret_cast<const ChartDataRow*>(GetLineText(line));
        return std::vector<float>(row->value, row->value + kChartSeries);
    }
    ChartStyle style;
    ChartData data{};
};

TEST_F(ChartDataEdits, InsertingAtColumnThreeMovesTheRestRightAndLosesTheLast) {
    // Columns count from 1 for the first series, so column 3 is index 2. The old value 3 moves to
    // index 3, S10 lands in the last place and S11 drops out.
    InsertChartColumn(&style, &data, 3);
    EXPECT_EQ(Row(0), (std::vector<float>{1, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_STREQ(data.seriesName[2], "");
    EXPECT_STREQ(data.seriesName[3], "C");
    EXPECT_STREQ(data.seriesName[11], "S10");
    EXPECT_EQ(style.seriesFunction[2], 0);
    EXPECT_STREQ(style.seriesFuncRange[2], "");
    EXPECT_EQ(style.seriesFunction[3], 3);
    EXPECT_STREQ(style.seriesFuncRange[11], "R10");
}

TEST_F(ChartDataEdits, DeletingMovesTheRestLeftAndClearsTheLast) {
    DeleteChartColumn(&style, &data, 1);
    EXPECT_EQ(Row(2), (std::vector<float>{8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_STREQ(data.seriesName[0], "B");
    EXPECT_STREQ(data.seriesName[11], "");
    EXPECT_EQ(style.seriesFunction[0], 2);
    EXPECT_EQ(style.seriesFunction[11], 0);
    // Column 0 (the labels) and columns past the series change nothing.
    DeleteChartColumn(&style, &data, 0);
    InsertChartColumn(&style, &data, 13);
    EXPECT_EQ(Row(2), (std::vector<float>{8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ChartDataEdits, CopyAndPasteGoThroughTheCopyColumn) {
    char copyName[32] = {};
    CopyChartColumn(&data, 2, copyName);
    // Column 12 is index 11, the last series. South's B, 5, must arrive there and also stay at
    // index 1.
    PasteChartColumn(&data, 12, copyName);
    EXPECT_STREQ(copyName, "B");
    EXPECT_STREQ(data.seriesName[11], "B");
    EXPECT_FLOAT_EQ(Row(1)[11], 5.0f);
    EXPECT_FLOAT_EQ(Row(1)[1], 5.0f);
}

TEST_F(ChartDataEdits, TransposingFillsThirteenRowsAndMirrors) {
    // The names lie back to back, 32 bytes each, so this empties S3 to S11. The rows made from
    // those nine series then have neither label nor value.
    std::memset(data.seriesName[3], 0, 32 * 9);
    ASSERT_TRUE(TransposeChartData(&data));
    EXPECT_EQ(CountLines(data.rows), 13);
    const auto* first = reinterpret_cast<const ChartDataRow*>(GetLineText(data.rows));
    EXPECT_STREQ(first->label, "A");
    EXPECT_STREQ(data.seriesName[0], "North");
    EXPECT_STREQ(data.seriesName[2], "West");
    // The old column A read downwards: 1 from North, 4 from South, 7 from West.
    EXPECT_EQ(Row(0), (std::vector<float>{1, 4, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Row(2), (std::vector<float>{3, 6, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    TrimChartData(&data);
    EXPECT_EQ(data.rowCount, 3);
    EXPECT_EQ(data.seriesCount, 3);
}

} // namespace
