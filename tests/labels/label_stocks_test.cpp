/*
 * Checks the catalogue of ready-made label stocks, a comma-separated file in the program folder.
 * One stock line is turned into a list entry and into sheet dimensions, then a catalogue with only
 * a heading and a missing one are loaded, and at last each stock of the shipped catalogue is held
 * against the page it claims to fit. The tests choose the catalogue through the global
 * programFolder, which has to be set before loading.
 */
#include "labels/label_stocks.h"

#include "engine/app_settings.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using testing_support::TempFolder;

std::string Dos(const std::string& path) {
    std::string dos = "C:" + path;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

std::string Entry(const char* stock) {
    char out[300];
    FormatLabelStockEntry(stock, out, sizeof out);
    return out;
}

TEST(LabelStockLines, EntriesAndSheetsFromAStockLine) {
    // After the name, code and size text come page width and height, left and top margin, label
    // width and height. The 2.75 and 1 that follow equal label plus gap (2.625 + 0.125 and 1 + 0),
    // then come the gaps themselves, across and down.
    const char* stock =
        "Letter address,L30,1 x 2-5/8 in,8.5,11,0.1875,0.5,2.625,1,2.75,1,0.125,0,3,10";
    EXPECT_EQ(Entry(stock), "Letter address ...3x10 1 x 2-5/8 in");
    LabelSheet sheet;
    ResetLabels(&sheet);
    ApplyLabelStock(&sheet, stock);
    EXPECT_FLOAT_EQ(sheet.pageWidth, 8.5f);
    EXPECT_FLOAT_EQ(sheet.pageHeight, 11.0f);
    EXPECT_FLOAT_EQ(sheet.leftMargin, 0.1875f);
    EXPECT_FLOAT_EQ(sheet.topMargin, 0.5f);
    EXPECT_FLOAT_EQ(sheet.labelWidth, 2.625f);
    EXPECT_FLOAT_EQ(sheet.labelHeight, 1.0f);
    EXPECT_FLOAT_EQ(sheet.hGap, 0.125f);
    EXPECT_FLOAT_EQ(sheet.vGap, 0.0f);
    EXPECT_EQ(sheet.across, 3);
    EXPECT_EQ(sheet.down, 10);
    EXPECT_FLOAT_EQ(sheet.innerLeft, 0.25f); // not part of a stock
    // Applied over the sheet filled above, so the zeros below show that missing fields overwrite
    // old values instead of keeping them.
    ApplyLabelStock(&sheet, "Short,X,text,4,5");
    EXPECT_FLOAT_EQ(sheet.pageHeight, 5.0f);
    EXPECT_FLOAT_EQ(sheet.leftMargin, 0.0f); // missing fields read as 0
    EXPECT_EQ(sheet.across, 0);
    EXPECT_EQ(Entry("Short"), "Short ...0x0 ");
}

TEST(LabelStockLines, ACatalogueOfOnlyItsHeadingOffersNone) {
    TempFolder folder;
    folder.write("LABELS.CSV", "Name,Code,Label size\r\n");
    std::strcpy(GetSettings()->programFolder, folder.dos().c_str());
    LineList stocks = nullptr;
    EXPECT_EQ(LoadLabelStocks(&stocks), 0);
    // Index 0 is the first line after the heading, so a heading alone yields no stock.
    EXPECT_EQ(GetLabelStock(stocks, 0), nullptr);
    FreeLineList(&stocks);
    std::strcpy(GetSettings()->programFolder, (folder.dos() + "\\none").c_str());
    EXPECT_EQ(LoadLabelStocks(&stocks), -1);
    EXPECT_EQ(stocks, nullptr);
}

// The catalogue shipped in the program folder: every stock reads into a sheet that matches its
// line, and the standard sheet is the one a new label style starts with.
TEST(LabelStockLines, TheShippedCatalogueReadsIntoSheets) {
    std::strcpy(GetSettings()->programFolder,
                Dos(std::string(TESSALYNE_SOURCE_DIR) + "/data").c_str());
    LineList stocks = nullptr;
    ASSERT_EQ(LoadLabelStocks(&stocks), 0);
    LabelSheet fresh;
    ResetLabels(&fresh);
    int count = 0, standard = 0;
    for (std::int16_t i = 0; const char* stock = GetLabelStock(stocks, i); ++i, ++count) {
        // A fresh copy for each stock, so nothing carries over from the one before.
        LabelSheet sheet = fresh;
        ApplyLabelStock(&sheet, stock);
        EXPECT_TRUE(sheet.across >= 1 && sheet.across <= 30 && sheet.down >= 1 && sheet.down <= 30)
            << stock;
        EXPECT_GT(sheet.labelWidth, 0.0f) << stock;
        // Gaps lie only between labels, hence across - 1. For the letter address stock above:
        // 0.1875 + 3 * 2.625 + 2 * 0.125 = 8.3125, within 8.5. The 0.01 allows for rounded sizes.
        EXPECT_LE(sheet.leftMargin + sheet.across * sheet.labelWidth +
                      (sheet.across - 1) * sheet.hGap,
                  sheet.pageWidth + 0.01f)
            << stock;
        EXPECT_LE(sheet.topMargin + sheet.down * sheet.labelHeight + (sheet.down - 1) * sheet.vGap,
                  sheet.pageHeight + 0.01f)
            << stock;
        const std::string entry = Entry(stock);
        EXPECT_NE(entry.find(" ..." + std::to_string(sheet.across) + "x" +
                             std::to_string(sheet.down) + " "),
                  std::string::npos)
            << entry;
        // Page size and top margin are left out of the comparison.
        if (sheet.leftMargin == fresh.leftMargin && sheet.labelWidth == fresh.labelWidth &&
            sheet.labelHeight == fresh.labelHeight && sheet.hGap == fresh.hGap &&
            sheet.vGap == fresh.vGap && sheet.across == fresh.across && sheet.down == fresh.down)
            ++standard;
    }
    // Keeps the test from passing on an empty catalogue, where the loop would check nothing.
    EXPECT_GE(count, 10);
    EXPECT_EQ(standard, 1);
    EXPECT_EQ(GetLabelStock(stocks, -1), nullptr);
    FreeLineList(&stocks);
}

} // namespace
