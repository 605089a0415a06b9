/*
 * Checks a chart style record and its text form, from the reset defaults through single lines to
 * whole .QCS sheets on disk. Each test owns its ChartStyle, filled by ResetChartStyle or by the
 * sheet reader, then changed or compared field by field. The line tests fix how a key maps to
 * fields and what short or bad input leaves alone. The round trip then joins writer and reader
 * through a temporary folder, and the last test fixes the status codes.
 */
#include "charts/chart_style.h"

#include "engine/app_settings.h"
#include "engine/palette.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::TempFolder;

const std::string kFixtures = std::string(TESSALYNE_FIXTURES_DIR) + "/charts";

// Expects an absolute path with forward slashes, since the drive is simply put in front:
// "/a/charts" becomes "C:\a\charts".
std::string Dos(const std::string& path) {
    std::string dos = "C:" + path;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

// The buffer starts unset, so the formatter has to terminate it even when it has nothing to write;
// the empty results expected below for an unknown key and a font index past the end depend on
// that. The font index matters for CFont= alone.
std::string Line(const ChartStyle& style, const char* key, int font = 0) {
    char out[400];
    FormatChartStyleLine(&style, out, sizeof out, static_cast<std::int16_t>(font), key);
    return out;
}

ChartStyle Defaults() {
    ChartStyle style;
    ResetChartStyle(&style);
    return style;
}

TEST(ChartStyle, Defaults) {
    const ChartStyle s = Defaults();
    EXPECT_EQ(std::string(s.folder), std::string(GetSettings()->programFolder) + "\\STYLES");
    EXPECT_STREQ(s.fileName, "");
    EXPECT_EQ(s.flags, 0x8112u);
    EXPECT_STREQ(s.fonts[0].faceName, "Times New Roman");
    EXPECT_FLOAT_EQ(s.fonts[0].size, 30.0f);
    EXPECT_EQ(s.fonts[0].style, 5);
    EXPECT_FLOAT_EQ(s.fonts[2].size, 24.0f);
    EXPECT_EQ(s.fonts[2].style, 21);
    EXPECT_STREQ(s.fonts[3].faceName, "Arial");
    EXPECT_FLOAT_EQ(s.fonts[3].size, 18.0f);
    for (const FontSpec& font : s.fonts) {
        EXPECT_EQ(font.kind, FontKindTrueType);
        EXPECT_EQ(font.penColor, GetPaletteColor(255));
        EXPECT_EQ(font.fill2Color, GetPaletteColor(0));
    }
    EXPECT_EQ(s.axisColor, GetPaletteColor(255));
    EXPECT_FLOAT_EQ(s.axis0Step, 10.0f);
    EXPECT_FLOAT_EQ(s.axis1Step, 10.0f);
    EXPECT_EQ(s.axis0Decimals, 2);
    const int colors[12] = {2, 9, 5, 8, 11, 3, 6, 1, 14, 4, 7, 12};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(s.seriesType[i], 3);
        EXPECT_EQ(s.seriesColor[i], GetPaletteColor(colors[i])) << i;
        EXPECT_EQ(s.seriesMarker[i], i);
        EXPECT_EQ(s.seriesOptions[i], 0);
    }
    EXPECT_EQ(s.barWidthPercent, 90);
    EXPECT_EQ(s.depthPercent, 20);
    EXPECT_EQ(s.lineWidth, 1);
    EXPECT_EQ(s.shapeRender, 1);
}

TEST(ChartStyle, FormatsEveryKey) {
    ChartStyle s = Defaults();
    // Colours are written as signed decimals, so a value with all bits set must come out as -1 in
    // the Color= line.
    s.seriesColor[1] = 0xFFFFFFFF;
    std::strcpy(s.seriesFuncRange[2], "B2:B9");
    EXPECT_EQ(Line(s, "CFont=", 3), "CFont=\"Arial\",18.0,1,1677721600,1677721600,0");
    // The style has four fonts, so index 4 is one past the last and gives an empty line.
    EXPECT_EQ(Line(s, "CFont=", 4), "");
    EXPECT_EQ(Line(s, "Flags="), "Flags= 00008112");
    // The second axis comes first here: axis1Decimals, then axis0Decimals, bar width and depth.
    // The axis colour is last, 1677721600 being 0x64000000.
    EXPECT_EQ(Line(s, "Nums="), "Nums= 2 2 90 20 1 1 1677721600");
    EXPECT_EQ(Line(s, "Row="), "Row= 0 0");
    EXPECT_EQ(Line(s, "Y1="), "Y1= 0.0000 0.0000 10.0000");
    EXPECT_EQ(Line(s, "Y2="), "Y2= 0.0000 0.0000 10.0000");
    EXPECT_EQ(Line(s, "Vars="), "Vars= 3 3 3 3 3 3 3 3 3 3 3 3");
    EXPECT_EQ(Line(s, "Scttrstyle="), "Scttrstyle= 0 1 2 3 4 5 6 7 8 9 10 11");
    EXPECT_EQ(Line(s, "Color=").rfind("Color= " + std::to_string(s.seriesColor[0]) + " -1 ", 0),
              0u);
    // An empty range is written as the word NULL, because values are separated by blanks and a gap
    // would shift the later ranges to the wrong series.
    EXPECT_EQ(Line(s, "FuncRange="),
              "FuncRange= NULL NULL B2:B9 NULL NULL NULL NULL NULL NULL NULL NULL NULL");
    EXPECT_EQ(Line(s, "Other="), "");
}

TEST(ChartStyle, ParsesWhatEachLineHolds) {
    ChartStyle s = Defaults();
    std::int16_t font = 0;
    // Values fill the series from index 0, and a short list leaves the others untouched, so series
    // 2 to 11 keep the default 3.
    ParseChartStyleLine(&s, "Vars= 7 8", &font);
    EXPECT_EQ(s.seriesType[0], 7);
    EXPECT_EQ(s.seriesType[1], 8);
    EXPECT_EQ(s.seriesType[2], 3);
    EXPECT_EQ(s.seriesType[11], 3);
    ParseChartStyleLine(&s, "Nums= 4 5 60", &font); // the rest keep their values
    EXPECT_EQ(s.axis1Decimals, 4);
    EXPECT_EQ(s.axis0Decimals, 5);
    EXPECT_EQ(s.barWidthPercent, 60);
    EXPECT_EQ(s.depthPercent, 20);
    EXPECT_EQ(s.axisColor, GetPaletteColor(255));
    // 16909060 is 0x01020304, which shows that the decimal number carries the packed colour
    // unchanged.
    ParseChartStyleLine(&s, "Color= -1 16909060", &font);
    EXPECT_EQ(s.seriesColor[0], 0xFFFFFFFFu);
    EXPECT_EQ(s.seriesColor[1], 0x01020304u);
    ParseChartStyleLine(&s, "Y1= 1.5 nan 3", &font); // no finite number: the list ends there
    EXPECT_FLOAT_EQ(s.axis0Min, 1.5f);
    EXPECT_FLOAT_EQ(s.axis0Max, 0.0f);
    EXPECT_FLOAT_EQ(s.axis0Step, 10.0f);
    // 1e39 is above the largest float, about 3.4e38, so it is refused like nan and the minimum
    // stays 0.
    ParseChartStyleLine(&s, "Y2= 1e39 5 5", &font);
    EXPECT_FLOAT_EQ(s.axis1Min, 0.0f);
    ParseChartStyleLine(&s, "Flags= zz", &font);
    EXPECT_EQ(s.flags, 0x8112u);
    ParseChartStyleLine(&s, "flags= 00000001", &font); // keys are case-sensitive
    EXPECT_EQ(s.flags, 0x8112u);
    // A range field holds 20 bytes with its terminator, so the 26 letters are cut to 19, ending at
    // S. NULL reads back as an empty range, and a tab separates values as a space does.
    ParseChartStyleLine(&s, "FuncRange= ABCDEFGHIJKLMNOPQRSTUVWXYZ NULL\tC3", &font);
    EXPECT_STREQ(s.seriesFuncRange[0], "ABCDEFGHIJKLMNOPQRS");
    EXPECT_STREQ(s.seriesFuncRange[1], "");
    EXPECT_STREQ(s.seriesFuncRange[2], "C3");
    ParseChartStyleLine(&s, "Row= 3", &font);
    EXPECT_EQ(s.firstRow, 3);
    EXPECT_EQ(s.lastRow, 0);
    // The parser keeps its place among the fonts in the caller's counter, still 0 here as no
    // earlier line was a CFont= line. Face0 to Face3 take it to 4, where it stops, and Face4 is
    // dropped.
    for (int i = 0; i < 5; ++i) {
        const std::string line = "CFont=\"Face" + std::to_string(i) + "\",12,1,0,0,0";
        ParseChartStyleLine(&s, line.c_str(), &font);
    }
    EXPECT_EQ(font, 4);
    EXPECT_STREQ(s.fonts[0].faceName, "Face0");
    EXPECT_STREQ(s.fonts[3].faceName, "Face3");
}

TEST(ChartStyle, ReadsASheetWithCrLfAndALastLineWithoutEnd) {
    // No reset is needed before reading, because the reader puts the defaults in place itself,
    // even when the file cannot be opened.
    ChartStyle s;
    const std::string folder = Dos(kFixtures);
    ASSERT_EQ(ReadChartStyleSheet(&s, folder.c_str(), "SALES.QCS"), 0);
    EXPECT_EQ(std::string(s.folder), folder);
    EXPECT_STREQ(s.fileName, "SALES.QCS");
    EXPECT_STREQ(s.desc1, "Quarterly sales");
    EXPECT_STREQ(s.desc2, "Bars on the left axis");
    EXPECT_STREQ(s.fonts[0].faceName, "Arial");
    EXPECT_FLOAT_EQ(s.fonts[0].size, 36.0f);
    EXPECT_FLOAT_EQ(s.fonts[3].size, 14.0f); // the fifth CFont= line is not used
    EXPECT_EQ(s.flags, 0x8221u);
    EXPECT_EQ(s.barWidthPercent, 75);
    EXPECT_EQ(s.lastRow, 5);
    EXPECT_FLOAT_EQ(s.axis0Min, -10.0f);
    EXPECT_FLOAT_EQ(s.axis1Step, 0.25f);
    EXPECT_EQ(s.seriesType[2], 2);
    EXPECT_EQ(s.seriesAxis[2], 1);
    EXPECT_EQ(s.seriesColor[11], 1200u);
    EXPECT_EQ(s.seriesMarker[0], 11);
    EXPECT_EQ(s.seriesOptions[2], 3);
    EXPECT_EQ(s.seriesFunction[3], 7);
    EXPECT_STREQ(s.seriesFuncRange[3], "A1:B7");
    EXPECT_STREQ(s.seriesFuncRange[11], "LAST"); // the last line has no line end
}

TEST(ChartStyle, WritesAndReadsBackEveryField) {
    TempFolder folder;
    ChartStyle s = Defaults();
    std::strcpy(s.desc1, "First line");
    std::strcpy(s.desc2, "Second line");
    s.flags = 0x0FFF3FFF;
    ParseFontSpec(&s.fonts[1], "\"SERIF.QOF\",48.5,2,1,2,3");
    s.axisColor = 0x64000000;
    s.firstRow = 2;
    s.lastRow = 9;
    // The limits are written with four decimals, so the values here are ones that survive this
    // exactly, such as 0.125 as 0.1250.
    s.axis1Min = -2.5f;
    s.axis1Max = 7.25f;
    s.axis1Step = 0.125f;
    s.axis1Decimals = 3;
    s.axis0Min = 1.0f;
    s.axis0Max = 1000.0f;
    s.axis0Step = 100.0f;
    s.axis0Decimals = 0;
    for (int i = 0; i < 12; ++i) {
        s.seriesType[i] = static_cast<std::int16_t>(i + 1);
        s.seriesAxis[i] = static_cast<std::int16_t>(i % 2);
        s.seriesColor[i] = static_cast<CmykColor>(0x01010101u * static_cast<unsigned>(i));
        s.seriesLineStyle[i] = static_cast<std::int16_t>(11 - i);
        s.seriesMarker[i] = static_cast<std::int16_t>(i / 2);
        s.seriesOptions[i] = static_cast<std::int16_t>(i % 4);
        s.seriesFunction[i] = static_cast<std::int16_t>(i * 3);
        // Series 0, 3, 6 and 9 get a range; the others stay empty and must come back so from NULL.
        if (i % 3 == 0) std::snprintf(s.seriesFuncRange[i], 20, "R%dC%d:R9C9", i, i);
    }
    s.barWidthPercent = 55;
    s.depthPercent = 40;
    s.lineWidth = 12;
    s.shapeRender = 2;
    const std::string dos = folder.dos();
    ASSERT_EQ(WriteChartStyleSheet(&s, dos.c_str(), "ALL.QCS"), 0);
    // The writer stores folder and name in the record it saves. The reader does the same, so the
    // comparison of whole records below can match.
    EXPECT_EQ(std::string(s.folder), dos);
    EXPECT_STREQ(s.fileName, "ALL.QCS");
    const std::string text = folder.read("ALL.QCS");
    EXPECT_EQ(text.rfind("[QEK Chart StyleSheet]\r\n\r\n;Desc1=First line\r\n;Desc2=Second "
                         "line\r\n\r\nCFont=",
                         0),
              0u);
    EXPECT_NE(text.find("\r\nFuncRange= R0C0:R9C9 NULL NULL R3C3:R9C9"), std::string::npos);
    ChartStyle back;
    ASSERT_EQ(ReadChartStyleSheet(&back, dos.c_str(), "ALL.QCS"), 0);
    // This compares raw bytes, so what lies behind the end of a string counts too. A field added
    // to the record but not to the sheet fails here once it is given a value other than its
    // default.
    EXPECT_EQ(std::memcmp(&back, &s, sizeof s), 0);
}

TEST(ChartStyle, BodyHoldsTheKeysInFileOrder) {
    std::vector<std::string> lines;
    const ChartStyle s = Defaults();
    FormatChartStyleBody(
        &s,
        [](void* user, const char* line) {
            // The line is copied into a string at once, so nothing depends on how long the
            // formatter's buffer lives.
            static_cast<std::vector<std::string>*>(user)->push_back(line);
        },
        &lines);
    const char* keys[] = {
        "CFont=",     "CFont=",      "CFont=",       "CFont=",    "Flags=",    "Nums=",
        "Row=",       "Y1=",         "Y2=",          "Vars=",     "Axis=",     "Color=",
        "Linestyle=", "Scttrstyle=", "Columnflags=", "Function=", "FuncRange="};
    // Has to stop the test on a mismatch, since the loop indexes keys by the number of lines
    // received.
    ASSERT_EQ(lines.size(), std::size(keys));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind(keys[i], 0), 0u) << lines[i];
}

TEST(ChartStyle, FailuresReturnOpenError) {
    TempFolder folder;
    const std::string dos = folder.dos();
    ChartStyle s = Defaults();
    // Differs from the default, so that the reset done by the failed read can be seen.
    s.flags = 1;
    EXPECT_EQ(ReadChartStyleSheet(&s, dos.c_str(), "NONE.QCS"), 3);
    EXPECT_EQ(s.flags, 0x8112u); // reset
    EXPECT_STREQ(s.fileName, "NONE.QCS");
    // The writer does not create a folder that is not there; it returns the same 3 as a failed
    // read, while a null style gives -1.
    const std::string missing = dos + "\\nowhere";
    EXPECT_EQ(WriteChartStyleSheet(&s, missing.c_str(), "X.QCS"), 3);
    EXPECT_EQ(ReadChartStyleSheet(nullptr, dos.c_str(), "X.QCS"), -1);
    EXPECT_EQ(WriteChartStyleSheet(nullptr, dos.c_str(), "X.QCS"), -1);
    // A name that is taken by a folder cannot be replaced: the save fails, the folder stays.
    std::filesystem::create_directory(folder.path() / "TAKEN.QCS");
    EXPECT_EQ(WriteChartStyleSheet(&s, dos.c_str(), "TAKEN.QCS"), 3);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "TAKEN.QCS"));
    // The one entry is the TAKEN.QCS folder itself, so the failed save left no partial or
    // temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

} // namespace
