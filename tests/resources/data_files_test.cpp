// The files of the program folder: label stocks, companion texts, default folders, and their
// staging next to the program.
#include "base/csv_fields.h"
#include "base/line_list.h"
#include "base/text_files.h"
#include "resources/text_width.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(TESSALYNE_SOURCE_DIR) / "data";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines without their CR LF; false when a line ends in a bare LF.
bool SplitCrLfLines(const std::string& text, std::vector<std::string>& lines) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos || end == start || text[end - 1] != '\r') return false;
        lines.push_back(text.substr(start, end - 1 - start));
        start = end + 1;
    }
    return true;
}

// A number as the C conversions read it, with '.' decimals; false unless the whole field is one.
bool Number(const std::string& field, double& value) {
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

// The label stocks as the dimensions page reads them: LoadLineList with the 255-character limit
// and the plain-text test, then SplitCsvFields into at most 15 fields per line.
std::vector<std::vector<std::string>> ReadLabelStocks() {
    std::string folder = kData.string(), name = "LABELS.CSV";
    LineList list = nullptr;
    EXPECT_EQ(LoadLineList(folder.data(), name.data(), &list, 255, 1), 0);
    std::vector<std::vector<std::string>> rows;
    for (TextLine* line = list; line; line = line->next) {
        const char* text = GetLineText(line);
        CsvField fields[15];
        const std::int16_t count = SplitCsvFields(text, fields, 15);
        std::vector<std::string> row;
        for (std::int16_t n = 0; n < count; ++n) {
            char field[256];
            EXPECT_EQ(GetCsvField(text, fields, count, n, field, sizeof field), 0) << text;
            row.push_back(field);
        }
        rows.push_back(row);
    }
    FreeLineList(&list);
    return rows;
}

TEST(LabelStocks, EveryRowIsACompleteSheetThatFitsItsPage) {
    std::vector<std::string> lines;
    ASSERT_TRUE(SplitCrLfLines(ReadFile(kData / "LABELS.CSV"), lines));
    const std::vector<std::vector<std::string>> rows = ReadLabelStocks();
    ASSERT_EQ(rows.size(), lines.size()) << "the loader stopped early";
    ASSERT_GE(rows.size(), 10u);
    EXPECT_EQ(rows[0].size(), 15u) << "the heading names the 15 fields";
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::string where = "LABELS.CSV line " + std::to_string(i + 1);
        // No quotes: a quoted field cannot hold a quote, and the splitter reads them.
        EXPECT_EQ(lines[i].find('"'), std::string::npos) << where;
        const std::vector<std::string>& fields = rows[i];
        ASSERT_EQ(fields.size(), 15u) << where;
        double v[15] = {};
        for (int f : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
            ASSERT_TRUE(Number(fields[static_cast<std::size_t>(f)], v[f]))
                << where << " field " << f << " \"" << fields[static_cast<std::size_t>(f)] << "\"";
        const double pageW = v[3], pageH = v[4], left = v[5], top = v[6], labelW = v[7],
                     labelH = v[8], gapX = v[11], gapY = v[12];
        const int across = static_cast<int>(v[13]), down = static_cast<int>(v[14]);
        EXPECT_EQ(across, v[13]) << where;
        EXPECT_EQ(down, v[14]) << where;
        EXPECT_TRUE(across >= 1 && across <= 30 && down >= 1 && down <= 30) << where;
        EXPECT_GE(std::min(pageW, pageH), 0.5) << where;
        EXPECT_GE(std::min(labelW, labelH), 0.1) << where;
        EXPECT_GE(std::min({left, top, gapX, gapY}), 0.0) << where;
        // Our fields 9 and 10 hold the pitch, so that each row can be checked.
        EXPECT_NEAR(v[9], labelW + gapX, 1e-4) << where;
        EXPECT_NEAR(v[10], labelH + gapY, 1e-4) << where;
        EXPECT_LE(left + across * labelW + (across - 1) * gapX, pageW + 0.01) << where;
        EXPECT_LE(top + down * labelH + (down - 1) * gapY, pageH + 0.01) << where;
        // The stock's combo entry "%s ...%dx%d %s" in the 220-pixel drop-down list.
        const std::string entry =
            fields[0] + " ..." + fields[13] + "x" + fields[14] + " " + fields[2];
        EXPECT_LE(text_width::TextWidth(entry, 12, false), 196) << where << ": " << entry;
    }
}

TEST(LabelStocks, OffersTheCommonLetterAndA4SheetsAndTheStandardSheet) {
    const std::vector<std::vector<std::string>> rows = ReadLabelStocks();
    int letter = 0, a4 = 0, standard = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string>& f = rows[i];
        ASSERT_EQ(f.size(), 15u);
        if (f[3] == "8.5" && f[4] == "11") ++letter;
        if (f[3] == "8.27" && f[4] == "11.69") ++a4;
        // The sheet a new label style starts with: 3 x 2 inch labels, 2 across, 3 down.
        if (f[5] == "0.5" && f[6] == "0.5" && f[7] == "3" && f[8] == "2" && f[11] == "0.25" &&
            f[12] == "0.25" && f[13] == "2" && f[14] == "3")
            ++standard;
    }
    EXPECT_GE(letter, 5);
    EXPECT_GE(a4, 5);
    EXPECT_EQ(standard, 1);
}

TEST(CompanionFiles, ArePlainTextTheViewerShowsWhole) {
    for (const char* name : {"LICENSE.TXT", "PRODUCTS.TXT", "README.TXT", "ORDER.TXT"}) {
        const std::string text = ReadFile(kData / name);
        ASSERT_FALSE(text.empty()) << name;
        // The viewer reads at most 32750 bytes into an edit control that breaks lines at CR LF.
        EXPECT_LE(text.size(), 32750u) << name;
        std::vector<std::string> lines;
        EXPECT_TRUE(SplitCrLfLines(text, lines)) << name << " has a line without CR LF";
        for (unsigned char c : text)
            ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) << name;
    }
    EXPECT_NE(ReadFile(kData / "LICENSE.TXT").find("Permission is hereby granted"),
              std::string::npos);
}

TEST(ProgramFolder, HoldsTheDefaultFolders) {
    for (const char* folder : {"DRAWINGS", "FONTS", "PALETTES", "STYLES", "MOVIES"}) {
        EXPECT_TRUE(fs::is_directory(kData / folder)) << folder;
        EXPECT_FALSE(fs::is_empty(kData / folder)) << folder << " would not survive a checkout";
    }
}

TEST(ProgramFolder, IsStagedNextToTheProgram) {
    const fs::path bin = TESSALYNE_BIN_DIR;
    std::size_t files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kData)) {
        if (!entry.is_regular_file() || entry.path().filename() == "CMakeLists.txt") continue;
        const fs::path staged = bin / fs::relative(entry.path(), kData);
        ASSERT_TRUE(fs::exists(staged)) << staged;
        EXPECT_EQ(ReadFile(staged), ReadFile(entry.path())) << staged;
        ++files;
    }
    EXPECT_GE(files, 12u);
    EXPECT_FALSE(fs::exists(bin / "CMakeLists.txt"));
}

} // namespace
