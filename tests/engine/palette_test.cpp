/*
 * Checks a 256-entry CMYK palette from its built-in table through lookup by index and by colour to
 * the text file it is saved in and loaded from. Three tests work on the one palette that
 * GetPalette returns, so they call SetDefaultPalette first and don't depend on what ran before.
 * The file tests use local Palette objects and mostly a temporary folder, and compare loaded
 * entries with kBuiltInPalette where the file gives no value. The last test reads the two
 * description lines out of other kinds of files.
 */
#include "engine/palette.h"

#include "engine/app_settings.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using enginetest::ReadFile;
using enginetest::TempFolder;
using enginetest::WriteFile;

// An entry packs percentages into bytes, cyan lowest and black highest: 0x00646432 is cyan 50,
// magenta 100, yellow 100, and 0x64000000 is black 100.
TEST(Palette, BuiltInEntries) {
    Palette* palette = GetPalette();
    SetDefaultPalette(palette);
    EXPECT_EQ(palette->entries[0], 0x00000000u);
    EXPECT_EQ(palette->entries[1], 0x00646432u);
    EXPECT_EQ(palette->entries[15], 0x32000000u);
    EXPECT_EQ(palette->entries[17], 0x00646430u);
    EXPECT_EQ(palette->entries[128], 0x19000000u);
    EXPECT_EQ(palette->entries[217], 0x00002264u);
    EXPECT_EQ(palette->entries[254], 0x4A006400u);
    EXPECT_EQ(palette->entries[255], 0x64000000u);
    EXPECT_STREQ(palette->fileName, "");
    EXPECT_EQ(std::string(palette->folder),
              std::string(GetSettings()->programFolder) + "\\PALETTES");
    // Column 0 is a grey ramp: no ink but black, growing row by row.
    for (int row = 1; row < 16; ++row) {
        // The table is read as rows of 16, so this visits entries 16, 32 and so on to 240. Entry
        // 128, row 8, holds 0x19, black 25.
        CmykColor entry = palette->entries[row * 16];
        EXPECT_EQ(entry & 0x00FFFFFFu, 0u);
        EXPECT_GT(GetCmykBlack(entry), GetCmykBlack(palette->entries[(row - 1) * 16]));
    }
}

// FNV-1a over the little-endian bytes of 32-bit words.
std::uint32_t Fnv(const std::uint32_t* words, int count) {
    std::uint32_t hash = 2166136261u;
    for (int i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b) {
            // Shifting takes the low byte first on any host, so the hash doesn't depend on the
            // machine's byte order.
            hash ^= (words[i] >> (8 * b)) & 0xFF;
            hash *= 16777619u;
        }
    return hash;
}

TEST(Palette, WholeBuiltInTableAndItsRgbColours) {
    // Hashes of the built-in table and of its RGB colours, worked out apart from this code.
    EXPECT_EQ(Fnv(kBuiltInPalette, 256), 0x84d538e1u);
    std::uint32_t rgb[256];
    for (int i = 0; i < 256; ++i) rgb[i] = CmykToColorRef(kBuiltInPalette[i]);
    EXPECT_EQ(Fnv(rgb, 256), 0xe96c9e15u);
    // COLORREF keeps red in the low byte. No ink gives white, and entry 1, with magenta and yellow
    // at 100, has only red left, 0x3F.
    EXPECT_EQ(rgb[0], 0xFFFFFFu);
    EXPECT_EQ(rgb[1], 0x00003Fu);
    EXPECT_EQ(rgb[100], 0x00A5FFu);
    EXPECT_EQ(rgb[255], 0u);
}

TEST(Palette, IndexIsClamped) {
    SetDefaultPalette(GetPalette());
    // 300 is past the end and gives entry 255; -4 gives entry 0.
    EXPECT_EQ(GetPaletteColor(300), 0x64000000u);
    EXPECT_EQ(GetPaletteColor(-4), 0u);
    EXPECT_EQ(GetPaletteColor(1), 0x00646432u);
}

TEST(Palette, FindsTheBestIndex) {
    SetDefaultPalette(GetPalette());
    EXPECT_EQ(FindPaletteIndex(0x00646432u), 1);
    EXPECT_EQ(FindPaletteIndex(0x4A006400u), 254);
    // Black 1 has no exact entry; entry 0 differs by just 1.
    EXPECT_EQ(FindPaletteIndex(MakeCmyk(0, 0, 0, 1)), 0);
    // Nearest in the largest component difference: black 98 is within 2 of entry 255 only.
    EXPECT_EQ(FindPaletteIndex(MakeCmyk(0, 0, 0, 98)), 255);
    EXPECT_EQ(FindPaletteIndex(0xFFFFFFFFu), 255);
}

TEST(Palette, SavedPaletteLoadsBackIdentical) {
    TempFolder folder;
    Palette saved;
    SetDefaultPalette(&saved);
    // The remainders keep each component within 0 to 100 while neighbouring entries differ, so a
    // swapped component or shifted entry would show.
    for (int i = 0; i < 256; ++i) saved.entries[i] = MakeCmyk(i % 101, (i * 7) % 101, 3, i % 50);
    std::string desc1(63, 'a'), desc2 = "Second line";
    std::strcpy(saved.desc1, desc1.c_str());
    std::strcpy(saved.desc2, desc2.c_str());
    ASSERT_EQ(SavePalette(&saved, folder.Dos().c_str(), "TEST.QDP"), 0);
    EXPECT_EQ(std::string(saved.fileName), "TEST.QDP");

    std::string bytes = ReadFile(folder.File("TEST.QDP"));
    EXPECT_EQ(bytes.substr(0, 45), "[QEK Device Independent Palette]\r\n\r\n;Desc1=aa");
    // Entry 1 is cyan 1, magenta 7, yellow 3, black 1, written with black first as 01030701.
    EXPECT_NE(bytes.find("\r\n\r\nPAL=00030000,01030701,"), std::string::npos);

    Palette loaded;
    // The name is given in lower case although the file was saved in upper case, so the load has
    // to find it regardless of case.
    ASSERT_EQ(LoadPalette(&loaded, folder.Dos().c_str(), "test.qdp"), 0);
    EXPECT_EQ(std::memcmp(loaded.entries, saved.entries, sizeof saved.entries), 0);
    EXPECT_EQ(std::string(loaded.desc1), desc1);
    EXPECT_EQ(std::string(loaded.desc2), desc2);
}

// A PAL line stands for eight entries. Two values here fill entries 0 and 1, entries 2 to 7 become
// zero, and from entry 8 on the built-in colours remain.
TEST(Palette, ShortLineSetsItsEntriesAndZerosTheRestOfTheRow) {
    TempFolder folder;
    WriteFile(folder.File("ONE.QDP"), "PAL=00000000,00640000");
    Palette palette;
    ASSERT_EQ(LoadPalette(&palette, folder.Dos().c_str(), "ONE.QDP"), 0);
    EXPECT_EQ(palette.entries[0], 0u);
    EXPECT_EQ(palette.entries[1], 0x00640000u);
    for (int i = 2; i < 8; ++i) EXPECT_EQ(palette.entries[i], 0u) << i;
    for (int i = 8; i < 256; ++i) EXPECT_EQ(palette.entries[i], kBuiltInPalette[i]) << i;
}

TEST(Palette, ReadsLfAndCrLfLinesWhole) {
    TempFolder folder;
    // The last line has no line end; no character of any line may be lost.
    WriteFile(folder.File("ENDS.QDP"),
              "[QEK Device Independent Palette]\n;Desc1=Lf line\r\n;desc2=Cr Lf\r\n"
              "PAL=00000001,00000002,00000003,00000004,00000005,00000006,00000007,00000008\n"
              "* comment\n;PAL=00000099\nPAL=0000000a,0000000b");
    Palette palette;
    ASSERT_EQ(LoadPalette(&palette, folder.Dos().c_str(), "ENDS.QDP"), 0);
    EXPECT_STREQ(palette.desc1, "Lf line");
    EXPECT_STREQ(palette.desc2, "Cr Lf");
    EXPECT_EQ(palette.entries[7], 8u);
    // The values are hexadecimal. The commented-out PAL line must not use up a row, or entry 8
    // would be 0x99 instead of 0xA.
    EXPECT_EQ(palette.entries[8], 0xAu);
    EXPECT_EQ(palette.entries[9], 0xBu);
    EXPECT_EQ(palette.entries[10], 0u);
}

// A failed load still leaves a usable palette: the stale 12345 is replaced by the built-in colour,
// and the requested name and folder are kept despite the -1.
TEST(Palette, MissingFileGivesTheBuiltInPaletteWithTheNewName) {
    TempFolder folder;
    Palette palette;
    palette.entries[3] = 12345;
    EXPECT_EQ(LoadPalette(&palette, folder.Dos().c_str(), "NONE.QDP"), -1);
    EXPECT_EQ(palette.entries[3], kBuiltInPalette[3]);
    EXPECT_STREQ(palette.fileName, "NONE.QDP");
    EXPECT_EQ(std::string(palette.folder), folder.Dos());
}

TEST(Palette, FailedSaveKeepsTheOldFile) {
    TempFolder folder;
    Palette palette;
    SetDefaultPalette(&palette);
    std::string missing = folder.Dos() + "\\NO\\SUCH";
    EXPECT_EQ(SavePalette(&palette, missing.c_str(), "X.QDP"), -1);
    // The palette takes on a file name only when the save succeeds, so it stays empty here.
    EXPECT_STREQ(palette.fileName, "");
}

TEST(Palette, MonochromePaletteShipsWithTheProgram) {
    Palette palette;
    std::string folder = enginetest::ToDos(std::string(TESSALYNE_SOURCE_DIR) + "/data/PALETTES");
    ASSERT_EQ(LoadPalette(&palette, folder.c_str(), kMonochromePaletteName), 0);
    EXPECT_EQ(palette.entries[0], 0u);
    EXPECT_EQ(palette.entries[255], MakeCmyk(0, 0, 0, 100));
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(palette.entries[i] & 0x00FFFFFFu, 0u) << i;
        if (i > 0) {
            // Equal neighbours are allowed, because 256 entries can't all differ in whole
            // percentages from 0 to 100.
            EXPECT_GE(GetCmykBlack(palette.entries[i]), GetCmykBlack(palette.entries[i - 1]));
        }
    }
    EXPECT_STRNE(palette.desc1, "");
}

TEST(Palette, FileDescriptions) {
    TempFolder folder;
    WriteFile(folder.File("A.QTS"),
              "[QEK Text StyleSheet]\n\n;Desc1=Styles\n;Desc2=Two\nFlags= 0\n");
    WriteFile(folder.File("B.QEK"),
              ";BRect=0,0,100,100\r\n;Desc1=  My drawing\r\n;EOH\r\n;Desc2=late\r\n");
    WriteFile(folder.File("C.WMF"), "x");
    char d1[64], d2[64];
    EXPECT_EQ(ReadFileDescription(folder.Dos().c_str(), "A.QTS", d1, d2), 0);
    EXPECT_STREQ(d1, "Styles");
    EXPECT_STREQ(d2, "Two");
    EXPECT_EQ(ReadFileDescription(folder.Dos().c_str(), "B.QEK", d1, d2), 0);
    EXPECT_STREQ(d1, "My drawing");
    // Reading stops at ;EOH, so the later Desc2 is ignored. The result must be emptied too, since
    // d2 still holds "Two" from the call before.
    EXPECT_STREQ(d2, "");
    EXPECT_EQ(ReadFileDescription(folder.Dos().c_str(), "C.WMF", d1, d2), -1);
    EXPECT_EQ(ReadFileDescription(folder.Dos().c_str(), "NONE.QCS", d1, d2), -1);
}

} // namespace
