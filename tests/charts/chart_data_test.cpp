/*
 * Feeds chart text through the parser, line by line or from a file, and checks the titles, series
 * names and rows that come out, then writes them back and compares the bytes. The fixture keeps
 * one data block and one table line counter, so lines fed in several calls continue the same
 * table. Parsing only collects rows; the row and series counts stay at zero until trimming, which
 * reading and writing a file include. File tests work in a temporary folder and check the numeric
 * result codes as well as what is left in the data after a failure.
 */
#include "charts/chart_data.h"

#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::TempFolder;

const std::string kFixtures = std::string(TESSALYNE_FIXTURES_DIR) + "/charts";

// Expects an absolute path with forward slashes: "/a/b" becomes "C:\a\b".
std::string Dos(const std::string& path) {
    std::string dos = "C:" + path;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

class ChartDataTest : public ::testing::Test {
protected:
    ChartData data{};
    // Counts the table's lines, header included. Title lines and blank lines leave it alone, and
    // the line parsed while it is 0 supplies the series names.
    std::int16_t tableLine = 0;
    void TearDown() override { ClearChartData(&data); }
    void Feed(std::initializer_list<const char*> lines) {
        for (const char* line : lines) ParseChartDataLine(&data, line, &tableLine);
    }
    // The pointers lead into the list itself, so they hold only until the rows are trimmed or
    // cleared.
    std::vector<const ChartDataRow*> Rows() const {
        std::vector<const ChartDataRow*> rows;
        for (const TextLine* line = data.rows; line; line = line->next)
            rows.push_back(reinterpret_cast<const ChartDataRow*>(GetLineText(line)));
        return rows;
    }
};

TEST_F(ChartDataTest, TitleLinesStandAnywhere) {
    const std::string longTitle = "Title=" + std::string(100, 'T');
    // The keywords match in any case, and a title longer than 63 characters is cut. Quotes go only
    // as a pair, so the footnote with just an opening quote keeps it.
    Feed({"\"\",\"A\"", "subtitle=\"Quoted\"", "FOOTNOTE=\"half quoted", longTitle.c_str()});
    EXPECT_EQ(std::string(data.title), std::string(63, 'T'));
    EXPECT_STREQ(data.subTitle, "Quoted");
    EXPECT_STREQ(data.footNote, "\"half quoted");
    EXPECT_EQ(tableLine, 1);
    // An empty value replaces the earlier text; it does not leave the old subtitle or footnote
    // standing.
    Feed({"Title=\"", "SubTitle=\"\"", "FootNote="});
    EXPECT_STREQ(data.title, "\""); // one quote is not a pair
    EXPECT_STREQ(data.subTitle, "");
    EXPECT_STREQ(data.footNote, "");
}

TEST_F(ChartDataTest, HeaderNamesSeriesAndRowsFollow) {
    const std::string longName = "\"\"," + std::string(40, 'N');
    // The quoted -2 still reads as a number, while the empty field and the x both give 0. The two
    // blank lines make no row and are not counted, so header, Jan and Feb bring the counter to 3.
    Feed({longName.c_str(), "\"Jan\",1.5,\"-2\",,x", "   ", "",
          "Feb, 3 ,4,5,6,7,8,9,10,11,12,13,14"});
    EXPECT_EQ(std::string(data.seriesName[0]), std::string(31, 'N'));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[0]->label, "Jan");
    EXPECT_FLOAT_EQ(rows[0]->value[0], 1.5f);
    EXPECT_FLOAT_EQ(rows[0]->value[1], -2.0f);
    EXPECT_FLOAT_EQ(rows[0]->value[2], 0.0f);
    EXPECT_FLOAT_EQ(rows[0]->value[3], 0.0f);
    EXPECT_FLOAT_EQ(rows[1]->value[0], 3.0f);
    EXPECT_FLOAT_EQ(rows[1]->value[11], 14.0f); // a 14th field is not read
    EXPECT_FLOAT_EQ(rows[1]->copy, 0.0f);
    EXPECT_EQ(data.rowCount, 0); // counts come from trimming
    EXPECT_EQ(tableLine, 3);
}

TEST_F(ChartDataTest, ValuesNoFloatHoldsReadAsZero) {
    // 1e39 is above the largest float, about 3.4e38, and nan and -inf are spellings the C library
    // accepts as numbers. All three must end as 0 so that no infinity or NaN gets into a row.
    Feed({"\"\",\"A\",\"B\",\"C\"", "r,1e39,nan,-inf"});
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(rows[0]->value[i], 0.0f);
}

TEST_F(ChartDataTest, TrimDropsTrailingEmptyRowsAndSeries) {
    // The last two rows are all zero and go, leaving a, the zero row and b. The third series has
    // no name but holds 2 in row a, so it counts and keeps the empty second one before it; the
    // fourth has neither name nor value and goes.
    Feed({"\"\",\"A\",\"\",\"\",\"\"", "a,1,0,2", "\"\",0,0", "b,3", "\"\",0", "\"\",0,0,0"});
    TrimChartData(&data);
    EXPECT_EQ(data.rowCount, 3); // the zero row in the middle stays
    EXPECT_EQ(data.seriesCount, 3);
    ChartData named{};
    std::int16_t line = 0;
    for (const char* text : {"\"\",\"A\",\"B\",\"C\",\"D\"", "a,1", "b,2"})
        ParseChartDataLine(&named, text, &line);
    TrimChartData(&named);
    EXPECT_EQ(named.seriesCount, 4); // a named column counts, even without values
    EXPECT_EQ(named.rowCount, 2);
    ClearChartData(&named);
    ChartData empty{};
    TrimChartData(&empty);
    EXPECT_EQ(empty.rowCount, 0);
    EXPECT_EQ(empty.seriesCount, 0);
}

TEST_F(ChartDataTest, ReadsTheDataFileWithLfAndALastLineWithoutEnd) {
    // The number of decimals is set before reading because a read leaves it as it was, even though
    // it replaces titles and rows.
    data.decimals = 3;
    const std::string folder = Dos(kFixtures);
    ASSERT_EQ(ReadChartData(&data, folder.c_str(), "SALES.CSV"), 0);
    EXPECT_EQ(data.decimals, 3);
    EXPECT_EQ(std::string(data.folder), folder);
    EXPECT_STREQ(data.fileName, "SALES.CSV");
    EXPECT_STREQ(data.title, "Sales 1998");
    EXPECT_STREQ(data.subTitle, "by quarter");
    EXPECT_STREQ(data.footNote, "Figures in thousands");
    EXPECT_STREQ(data.seriesName[1], "South");
    EXPECT_EQ(data.rowCount, 3);
    EXPECT_EQ(data.seriesCount, 2);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_STREQ(rows[1]->label, "Q2");
    EXPECT_FLOAT_EQ(rows[2]->value[1], 40.25f);
}

TEST_F(ChartDataTest, CrLfAndLongLinesReadWhole) {
    TempFolder folder;
    // The label alone is 300 characters long. It is cut to 31, yet the values after it must still
    // be found, and the last line has no line end.
    std::string text = "\"\",\"A\",\"B\"\r\n\"" + std::string(300, 'L') + "\",1,2\r\nshort,3,4";
    folder.write("LONG.CSV", text);
    ASSERT_EQ(ReadChartData(&data, folder.dos().c_str(), "LONG.CSV"), 0);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::string(rows[0]->label), std::string(31, 'L'));
    EXPECT_FLOAT_EQ(rows[0]->value[1], 2.0f);
    EXPECT_STREQ(rows[1]->label, "short");
    EXPECT_FLOAT_EQ(rows[1]->value[1], 4.0f);
}

TEST_F(ChartDataTest, ReadFailures) {
    TempFolder folder;
    // A file that cannot be opened still clears the old title and records the name asked for; only
    // the decimals survive.
    std::strcpy(data.title, "old");
    data.decimals = 2;
    EXPECT_EQ(ReadChartData(&data, folder.dos().c_str(), "NONE.CSV"), 4);
    EXPECT_STREQ(data.title, "");
    EXPECT_EQ(data.decimals, 2);
    EXPECT_STREQ(data.fileName, "NONE.CSV");
    EXPECT_EQ(ReadChartData(nullptr, folder.dos().c_str(), "NONE.CSV"), -1);

    platform::testing::UseHeadless();
    folder.write("BIN.CSV", std::string("\"\",\"A\"\nrow,1\nbad\x01line\nrow,2\n"));
    // The answer has to be queued before the read, since the message box opens and waits inside
    // ReadChartData.
    platform::testing::QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(ReadChartData(&data, folder.dos().c_str(), "BIN.CSV"), 8);
    const auto& boxes = platform::testing::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("BIN.CSV"), std::string::npos);
    // Searching backwards from position 0 can match only there, so this checks that the text
    // begins with the code.
    EXPECT_EQ(boxes[0].text.rfind("[8] : ", 0), 0u);
    EXPECT_EQ(Rows().size(), 1u); // the rows before the bad line
}

TEST_F(ChartDataTest, HeaderOnlyWritesNothing) {
    TempFolder folder;
    folder.write("HEAD.CSV", "\"\",\"A\",\"B\"\n");
    ASSERT_EQ(ReadChartData(&data, folder.dos().c_str(), "HEAD.CSV"), 0);
    EXPECT_EQ(data.rowCount, 0);
    // Without rows the writer gives up before creating the file, so no empty file is left behind.
    EXPECT_EQ(WriteChartData(&data, folder.dos().c_str(), "OUT.CSV"), -1);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "OUT.CSV"));
    EXPECT_EQ(WriteChartData(nullptr, folder.dos().c_str(), "OUT.CSV"), -1);
}

TEST_F(ChartDataTest, WritesTheDataFileAndReadsItBack) {
    // Nothing trims this data before the write, yet the zero row and the unnamed third series must
    // be missing from the file.
    Feed({"Title=Prices \"now\"", "\"\",\"Apples, red\",\"Pears\",\"\"", "\"Mon\",1.25,2",
          "\"Tue\",-3.5,0.004", "\"\",0,0"});
    data.decimals = 2;
    TempFolder folder;
    const std::string dos = folder.dos();
    ASSERT_EQ(WriteChartData(&data, dos.c_str(), "PRICES.CSV"), 0);
    EXPECT_EQ(std::string(data.folder), dos);
    // Values are rounded to two decimals, so 0.004 is stored as "0.00". Quotes inside a title are
    // not doubled; reading back works because only the outer pair is removed.
    EXPECT_EQ(folder.read("PRICES.CSV"),
              "Title=\"Prices \"now\"\"\r\nSubTitle=\"\"\r\nFootNote=\"\"\r\n"
              "\"\",\"Apples, red\",\"Pears\"\r\n\"Mon\",\"1.25\",\"2.00\"\r\n"
              "\"Tue\",\"-3.50\",\"0.00\"\r\n");
    ChartData back{};
    back.decimals = 2;
    ASSERT_EQ(ReadChartData(&back, dos.c_str(), "PRICES.CSV"), 0);
    EXPECT_STREQ(back.title, "Prices \"now\"");
    EXPECT_STREQ(back.seriesName[0], "Apples, red");
    EXPECT_EQ(back.rowCount, 2);
    EXPECT_EQ(back.seriesCount, 2);
    ClearChartData(&back);
    EXPECT_EQ(WriteChartData(&data, (dos + "\\nowhere").c_str(), "PRICES.CSV"), 3);
}

TEST_F(ChartDataTest, BlockLinesHaveTheFileForm) {
    Feed({"\"\",\"A\"", "x,1"});
    LineList list = nullptr;
    ASSERT_EQ(FormatChartDataLines(&data, &list), 0); // not trimmed: no series counted yet
    std::vector<std::string> lines;
    for (const TextLine* line = list; line; line = line->next) lines.push_back(GetLineText(line));
    // With a series count of 0 the name A and the value 1 are left out, and the header keeps just
    // its empty first field and the comma.
    EXPECT_EQ(lines, (std::vector<std::string>{"Title=\"\"", "SubTitle=\"\"", "FootNote=\"\"",
                                               "\"\",", "\"x\""}));
    // The list belongs to the caller, and the strings compared above are copies of it.
    FreeLineList(&list);
}

TEST_F(ChartDataTest, RowsBeyondTheCountLimitAreDropped) {
    Feed({"\"\",\"A\""});
    for (int i = 0; i < 32770; ++i) ParseChartDataLine(&data, "r,1", &tableLine);
    TrimChartData(&data);
    EXPECT_EQ(data.rowCount, 32767);
    // The three surplus rows must be gone from the list too, or the count and the list would
    // disagree.
    EXPECT_EQ(CountLines(data.rows), 32767);
}

} // namespace
