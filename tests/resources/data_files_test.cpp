// The files of the program folder: label stocks, companion texts, default folders, and their
// staging next to the program.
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

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) fields.push_back(field);
    return fields;
}

// A number as the C conversions read it, with '.' decimals; false unless the whole field is one.
bool Number(const std::string& field, double& value) {
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

TEST(LabelStocks, EveryRowIsACompleteSheetThatFitsItsPage) {
    std::vector<std::string> lines;
    ASSERT_TRUE(SplitCrLfLines(ReadFile(kData / "LABELS.CSV"), lines));
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(Fields(lines[0]).size(), 15u) << "the heading names the 15 fields";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = "LABELS.CSV line " + std::to_string(i + 1);
        // The loader stops at the first line that is too long or holds a control character, and
        // the field splitter drops leading blanks and reads quotes: keep the rows plain.
        EXPECT_LE(line.size(), 255u) << where;
        for (unsigned char c : line) ASSERT_TRUE(c >= 0x20 && c < 0x7F && c != '"') << where;
        EXPECT_EQ(line.find(", "), std::string::npos) << where;
        const std::vector<std::string> fields = Fields(line);
        ASSERT_EQ(fields.size(), 15u) << where;
        double v[15] = {};
        for (int f : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
            ASSERT_TRUE(Number(fields[static_cast<std::size_t>(f)], v[f]))
                << where << " field " << f;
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
    std::vector<std::string> lines;
    ASSERT_TRUE(SplitCrLfLines(ReadFile(kData / "LABELS.CSV"), lines));
    int letter = 0, a4 = 0, standard = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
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
