/*
 * Checks the label sheet in memory against its text form on disk: the defaults, reading, writing,
 * and what a failed call leaves behind. A read first puts the sheet back to its defaults and then
 * applies the lines it finds, so the tests look for default values wherever a line is short or
 * absent. The measuring unit belongs to the global settings but travels in the file, so the
 * fixture sets it before each test and several tests change it to see which side wins.
 */
#include "labels/label_sheet.h"

#include "engine/app_settings.h"
#include "engine/palette.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using testing_support::TempFolder;

const std::string kFixtures = std::string(TESSALYNE_FIXTURES_DIR) + "/labels";

std::string Dos(const std::string& path) {
    std::string dos = "C:" + path;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

class Labels : public ::testing::Test {
protected:
    LabelSheet sheet{};
    TempFolder folder;
    // Declared after folder because its initialiser calls folder.dos(), and members are
    // initialised in order of declaration.
    std::string dos = folder.dos();
    void SetUp() override {
        GetSettings()->unit = 0;
        ResetLabels(&sheet);
    }
    // Overwrites T.QLS and reads it into the fixture's sheet. The unit carries over from one call
    // to the next within a test, while the sheet starts from defaults again.
    std::int16_t ReadText(const std::string& text) {
        folder.write("T.QLS", text);
        return ReadLabelsStyleSheet(&sheet, dos.c_str(), "T.QLS");
    }
};

TEST_F(Labels, Defaults) {
    EXPECT_EQ(std::string(sheet.folder), std::string(GetSettings()->programFolder) + "\\STYLES");
    // The page size is taken from the settings, unlike the margins and label sizes below, which
    // are fixed values.
    EXPECT_FLOAT_EQ(sheet.pageWidth, GetSettings()->pageWidth);
    EXPECT_FLOAT_EQ(sheet.pageHeight, GetSettings()->pageHeight);
    EXPECT_FLOAT_EQ(sheet.leftMargin, 0.5f);
    EXPECT_FLOAT_EQ(sheet.labelWidth, 3.0f);
    EXPECT_FLOAT_EQ(sheet.labelHeight, 2.0f);
    EXPECT_FLOAT_EQ(sheet.vGap, 0.25f);
    EXPECT_FLOAT_EQ(sheet.innerBottom, 0.25f);
    EXPECT_FLOAT_EQ(sheet.printerMargins[3], 0.25f);
    EXPECT_EQ(sheet.across, 2);
    EXPECT_EQ(sheet.down, 3);
    EXPECT_EQ(sheet.artworkMode, 0);
    EXPECT_EQ(sheet.outlineOnly, 1);
    EXPECT_EQ(sheet.keepProportions, 1);
    EXPECT_EQ(sheet.textLines, 2);
    EXPECT_EQ(sheet.textBelow, 1);
    EXPECT_FLOAT_EQ(sheet.captionTab, 0.35f);
    // The 10-point font expressed in inches: 10 / 72 = 0.13889.
    EXPECT_NEAR(sheet.fontHeight, 0.13889f, 1e-5f);
    EXPECT_EQ(sheet.font.kind, FontKindTrueType);
    EXPECT_STREQ(sheet.font.faceName, "Arial");
    EXPECT_FLOAT_EQ(sheet.font.size, 10.0f);
    EXPECT_EQ(sheet.font.style, 1);
    EXPECT_EQ(sheet.font.penColor, GetPaletteColor(255));
    EXPECT_EQ(sheet.font.fill2Color, GetPaletteColor(0));
    EXPECT_EQ(sheet.nextNumber, 1);
    EXPECT_EQ(sheet.step, 1);
    EXPECT_EQ(sheet.repeat, 0);
    EXPECT_STREQ(sheet.mask, "");
    EXPECT_EQ(ResetLabels(nullptr), -1);
}

TEST_F(Labels, ReadsAStyleSheetWithCrLfAndALastLineWithoutEnd) {
    const std::string fixtures = Dos(kFixtures);
    ASSERT_EQ(ReadLabelsStyleSheet(&sheet, fixtures.c_str(), "DISKS.QLS"), 0);
    EXPECT_EQ(std::string(sheet.folder), fixtures);
    EXPECT_STREQ(sheet.name, "DISKS.QLS");
    EXPECT_STREQ(sheet.desc1, "Disk labels");
    EXPECT_STREQ(sheet.desc2, "Three across");
    EXPECT_EQ(sheet.labelType, 1);
    EXPECT_FLOAT_EQ(sheet.pageWidth, 8.5f);
    EXPECT_FLOAT_EQ(sheet.topMargin, 0.75f);
    EXPECT_FLOAT_EQ(sheet.labelWidth, 2.625f);
    // A zero in the file counts as a value and replaces the default gap of 0.25.
    EXPECT_FLOAT_EQ(sheet.vGap, 0.0f);
    EXPECT_FLOAT_EQ(sheet.innerBottom, 0.1f);
    EXPECT_EQ(sheet.across, 3);
    EXPECT_EQ(sheet.down, 10);
    EXPECT_EQ(sheet.artworkMode, 1);
    EXPECT_EQ(sheet.outlineOnly, 0);
    EXPECT_EQ(sheet.textBelow, 0);
    // SetUp set unit 0, so the 2 can only have come from the file.
    EXPECT_EQ(GetSettings()->unit, 2);
    EXPECT_FLOAT_EQ(sheet.captionTab, 0.5f);
    EXPECT_FLOAT_EQ(sheet.fontHeight, 0.125f);
    EXPECT_STREQ(sheet.artworkFolder[1], "c:\\art\\more");
    EXPECT_STREQ(sheet.artworkName[1], "SUN.BMP");
    EXPECT_STREQ(sheet.font.faceName, "Times New Roman");
    EXPECT_EQ(sheet.numbering, 1);
    EXPECT_FLOAT_EQ(sheet.numberY, 0.125f);
    EXPECT_EQ(sheet.nextNumber, 100);
    EXPECT_EQ(sheet.step, 5);
    EXPECT_EQ(sheet.repeat, 2);
    EXPECT_STREQ(sheet.mask, "No. ####"); // the last line, without a line end
    EXPECT_EQ(sheet.modified, 0);
}

TEST_F(Labels, WritesTheFileAndReadsEveryFieldBack) {
    std::strcpy(sheet.desc1, "Address labels");
    sheet.labelType = 1;
    sheet.pageWidth = 8.5f;
    sheet.pageHeight = 11.0f;
    sheet.labelWidth = 2.625f;
    sheet.hGap = 0.125f;
    sheet.across = 3;
    sheet.down = 10;
    sheet.artworkMode = 2;
    sheet.textLines = 1;
    sheet.captionTab = 0.5f;
    sheet.fontHeight = 0.125f;
    std::strcpy(sheet.artworkFolder[0], "C:\\ART");
    std::strcpy(sheet.artworkName[0], "logo.qek");
    std::strcpy(sheet.artworkFolder[1], "C:\\My Art");
    std::strcpy(sheet.artworkName[1], "Sun Set.bmp");
    sheet.numbering = 1;
    sheet.numberX = 0.25f;
    // Needs more than 16 bits, and the step below is negative, so the pair checks the width and
    // the sign of the number fields.
    sheet.nextNumber = 2000000000;
    sheet.step = -3;
    sheet.repeat = 4;
    std::strcpy(sheet.mask, "#####");
    sheet.modified = 1;
    GetSettings()->unit = 3;
    ASSERT_EQ(WriteLabelsStyleSheet(&sheet, dos.c_str(), "OUT.QLS"), 0);
    // A successful write clears the modified mark and takes over the folder and name it was given.
    EXPECT_EQ(sheet.modified, 0);
    EXPECT_EQ(std::string(sheet.folder), dos);
    EXPECT_STREQ(sheet.name, "OUT.QLS");
    EXPECT_STREQ(sheet.artworkFolder[0], "c:\\art"); // the slots themselves change case
    EXPECT_STREQ(sheet.artworkName[0], "LOGO.QEK");
    // The exact text matters: lengths have three decimals, an empty description still gets its
    // line, and artwork names with spaces are quoted because spaces separate the values. The unit,
    // 3, is the eighth value of LSY3.
    EXPECT_EQ(folder.read("OUT.QLS"),
              "[QEK Labels StyleSheet]\r\n\r\n;Desc1=Address labels\r\n;Desc2=\r\n\r\n"
              "LabelType=1\r\n"
              "LSY1=8.500 11.000 0.500 0.500\r\n"
              "LSY2=2.625 2.000 0.125 0.250 0.250 0.250 0.250 0.250\r\n"
              "LSY3=3 10 2 1 1 1 1 3\r\n"
              "LSY4=0 0.500 0.125\r\n"
              "LSY5=c:\\art LOGO.QEK\r\n"
              "LSY5=\"c:\\my art\" \"SUN SET.BMP\"\r\n"
              "LFont=\"Arial\",10.0,1,1677721600,1677721600,0\r\n"
              "LabelAuto1=1 0.250 0.000 2000000000 -3 4\r\n"
              "LabelAuto2=#####\r\n");
    // Moved away from 3 so that the check after the read proves the unit came from the file.
    GetSettings()->unit = 0;
    LabelSheet back;
    ASSERT_EQ(ReadLabelsStyleSheet(&back, dos.c_str(), "OUT.QLS"), 0);
    EXPECT_EQ(GetSettings()->unit, 3);
    // Compares raw bytes, including those behind the string terminators. As back starts
    // uninitialised, this holds only if reading sets the whole struct.
    EXPECT_EQ(std::memcmp(&back, &sheet, sizeof sheet), 0);
}

TEST_F(Labels, ArtworkSlotsAreCompacted) {
    std::strcpy(sheet.artworkFolder[0], "c:\\a");
    std::strcpy(sheet.artworkName[0], "ONE.QEK");
    std::strcpy(sheet.artworkFolder[1], "c:\\a"); // no name: not written
    std::strcpy(sheet.artworkFolder[2], "c:\\b");
    std::strcpy(sheet.artworkName[2], "TWO.WMF");
    ASSERT_EQ(WriteLabelsStyleSheet(&sheet, dos.c_str(), "ART.QLS"), 0);
    LabelSheet back;
    ASSERT_EQ(ReadLabelsStyleSheet(&back, dos.c_str(), "ART.QLS"), 0);
    EXPECT_STREQ(back.artworkName[0], "ONE.QEK");
    // Slot 2 of the written sheet comes back as slot 1, because the slot without a name left no
    // line in the file.
    EXPECT_STREQ(back.artworkFolder[1], "c:\\b");
    EXPECT_STREQ(back.artworkName[1], "TWO.WMF");
    EXPECT_STREQ(back.artworkName[2], "");
    std::string many;
    // Twelve lines, F0 to F9 for slots 0 to 9 and two more that must not overwrite the last of
    // them.
    for (int i = 0; i < 12; ++i) many += "LSY5=c:\\x F" + std::to_string(i) + ".QEK\n";
    ASSERT_EQ(ReadText(many), 0);
    EXPECT_STREQ(sheet.artworkName[9], "F9.QEK"); // further lines are ignored
}

TEST_F(Labels, OldStyleDescriptionsAndShortComments) {
    // The bare ";" and ";x" are too short to hold text and use up no description. The next two
    // comments fill desc1 and desc2, and ";third" finds both taken.
    ASSERT_EQ(ReadText(";\n;x\n; Sheet for disks\n;Second one\n;third\n"), 0);
    EXPECT_STREQ(sheet.desc1, "Sheet for disks");
    EXPECT_STREQ(sheet.desc2, "econd one"); // the text from the line's third character
    // A plain comment goes to the description that is still empty, here desc1, even though Desc2
    // was set first.
    ASSERT_EQ(ReadText(";Desc2=kept\n; first\n"), 0);
    EXPECT_STREQ(sheet.desc1, "first");
    EXPECT_STREQ(sheet.desc2, "kept");
}

TEST_F(Labels, KeyLinesTakeWhatTheyHold) {
    GetSettings()->unit = 1;
    // Mixes a lower-case key, LabelAuto2 ahead of LabelAuto1, lists cut short and an unknown key;
    // none of these makes the read fail.
    ASSERT_EQ(ReadText("lsy3=4 5\nLSY1=9 x 7\nLabelAuto2=#####\nLabelAuto1=1 0.5\n"
                       "LSY2=1 2 nan 4\nLSY4=7\nUnknown=1\n"),
              0);
    EXPECT_EQ(sheet.across, 4);
    EXPECT_EQ(sheet.down, 5);
    EXPECT_EQ(sheet.artworkMode, 0);
    EXPECT_EQ(GetSettings()->unit, 1); // only an eighth value sets the unit
    EXPECT_FLOAT_EQ(sheet.pageWidth, 9.0f);
    // The "x" ends the list after 9, so the height keeps its default and the 7 is not used.
    EXPECT_FLOAT_EQ(sheet.pageHeight, GetSettings()->pageHeight);
    EXPECT_STREQ(sheet.mask, "#####");
    EXPECT_EQ(sheet.numbering, 1);
    EXPECT_FLOAT_EQ(sheet.numberX, 0.5f);
    EXPECT_EQ(sheet.nextNumber, 1);
    EXPECT_FLOAT_EQ(sheet.labelHeight, 2.0f);
    EXPECT_FLOAT_EQ(sheet.hGap, 0.25f); // "nan" ends the list
    EXPECT_FLOAT_EQ(sheet.captionTab, 0.35f);
    ASSERT_EQ(ReadText("LSY3=1 1 0 0 0 0 0 9\n"), 0);
    EXPECT_EQ(GetSettings()->unit, 1); // no unit 9
    ASSERT_EQ(ReadText("LSY3=1 1 0 0 0 0 0 4\n"), 0);
    EXPECT_EQ(GetSettings()->unit, 4);
}

TEST_F(Labels, Failures) {
    // A value other than the default 2, to show that the sheet is reset even when the file cannot
    // be opened.
    sheet.across = 9;
    EXPECT_EQ(ReadLabelsStyleSheet(&sheet, dos.c_str(), "NONE.QLS"), 3);
    EXPECT_EQ(sheet.across, 2);
    EXPECT_STREQ(sheet.name, "NONE.QLS");
    sheet.modified = 1;
    const std::string missing = dos + "\\nowhere";
    EXPECT_EQ(WriteLabelsStyleSheet(&sheet, missing.c_str(), "X.QLS"), 3);
    // A failed write leaves the modified mark and the old name, so the sheet still counts as
    // unsaved.
    EXPECT_EQ(sheet.modified, 1);
    EXPECT_STREQ(sheet.name, "NONE.QLS");
    // A directory holding the wanted name keeps the file from being created, which gives the same
    // result 3 as a missing folder.
    std::filesystem::create_directory(folder.path() / "TAKEN.QLS");
    EXPECT_EQ(WriteLabelsStyleSheet(&sheet, dos.c_str(), "TAKEN.QLS"), 3);
    EXPECT_EQ(ReadLabelsStyleSheet(nullptr, dos.c_str(), "X.QLS"), -1);
    EXPECT_EQ(WriteLabelsStyleSheet(nullptr, dos.c_str(), "X.QLS"), -1);
}

} // namespace
