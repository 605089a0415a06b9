/*
 * Checks how a text style sheet gets its defaults, is written as lines of key and values, and is
 * read back. InitTextStyleSheet fills ten tag slots, partly from the global settings.
 * FormatTextStyleLine and ParseTextStyleLine handle one line at a time, and saving and loading
 * apply the same line format to a whole file. While parsing, a tag index held by the caller links
 * the lines: a "Tag=" line moves it to the next slot, and the style lines after it change that
 * slot. The file tests work in temporary folders.
 */
#include "engine/text_style_sheet.h"

#include "engine/app_settings.h"
#include "engine/palette.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using enginetest::ReadFile;
using enginetest::TempFolder;
using enginetest::WriteFile;

TEST(TextStyleSheet, Defaults) {
    TextStyleSheet sheet;
    InitTextStyleSheet(&sheet);
    EXPECT_STREQ(sheet.tags[0].name, "BodyText");
    EXPECT_STREQ(sheet.tags[1].name, "Heading");
    EXPECT_STREQ(sheet.tags[2].name, "SubHeading");
    EXPECT_STREQ(sheet.tags[3].name, "");
    // The comparison is byte for byte, so the first tag must be an exact copy of the default font
    // in the settings.
    EXPECT_EQ(std::memcmp(&sheet.tags[0].font, &GetSettings()->defaultFont, sizeof(FontSpec)), 0);
    EXPECT_FLOAT_EQ(sheet.tags[1].font.size, 30.0f);
    EXPECT_EQ(sheet.tags[1].font.style, 5);
    EXPECT_FLOAT_EQ(sheet.tags[2].font.size, 24.0f);
    // Slots without a name still carry a usable font, down to the last one.
    EXPECT_FLOAT_EQ(sheet.tags[9].font.size, 16.0f);
    EXPECT_STREQ(sheet.tags[9].font.faceName, "Times New Roman");
    EXPECT_EQ(sheet.tags[9].font.penColor, GetPaletteColor(255));
    EXPECT_FLOAT_EQ(sheet.tabs[0], 0.5f);
    EXPECT_FLOAT_EQ(sheet.tabs[4], 2.5f);
    EXPECT_EQ(std::string(sheet.folder), std::string(GetSettings()->programFolder) + "\\STYLES");
}

TEST(TextStyleSheet, FormatsEachKey) {
    TextStyleSheet sheet;
    InitTextStyleSheet(&sheet);
    // Values that differ from the defaults show which field lands at which place in a line.
    sheet.flags = 0x1F;
    sheet.tags[1].alignment = 2;
    sheet.tags[1].bulletStyle = 3;
    sheet.tags[1].leftIndent = 0.25f;
    char out[400];
    auto line = [&](std::int16_t tag, const char* key) {
        FormatTextStyleLine(&sheet, out, sizeof out, tag, key);
        return std::string(out);
    };
    // Flags are written as eight lower-case hex digits. Keys that belong to the whole sheet are
    // asked for with tag 0.
    EXPECT_EQ(line(0, "Flags="), "Flags= 0000001f");
    EXPECT_EQ(line(0, "Tabs="), "Tabs= 0.50 1.00 1.50 2.00 2.50");
    EXPECT_EQ(line(1, "Tag="), "Tag= Heading");
    EXPECT_EQ(line(1, "TFont="), "TFont=\"Times New Roman\",30.0,5,1677721600,1677721600,0");
    // Alignment comes first, then the bullet style. The T2 line starts with the left indent and
    // has seven numbers with two decimals.
    EXPECT_EQ(line(1, "T1="), "T1= 2 3");
    EXPECT_EQ(line(1, "T2="), "T2= 0.25 0.00 0.00 0.00 0.00 0.00 0.00");
    // Tag 10 is one past the last slot. Like an unknown key, it yields an empty line.
    EXPECT_EQ(line(10, "Tag="), "");
    EXPECT_EQ(line(0, "Other="), "");
}

TEST(TextStyleSheet, DefaultsSaveAndLoadBack) {
    TempFolder folder;
    TextStyleSheet sheet;
    InitTextStyleSheet(&sheet);
    std::strcpy(sheet.desc1, "First");
    sheet.tags[2].spaceAfter = 0.3f;
    ASSERT_EQ(SaveTextStyleSheet(&sheet, folder.Dos().c_str(), "S.QTS"), 0);
    std::string bytes = ReadFile(folder.File("S.QTS"));
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // beginning of the file.
    EXPECT_EQ(bytes.rfind("[QEK Text StyleSheet]\r\n\r\n;Desc1=First\r\n;Desc2=\r\n\r\n"
                          "Flags= 00000000\r\n\r\nTabs= 0.50 1.00 1.50 2.00 2.50\r\n",
                          0),
              0u);
    EXPECT_NE(bytes.find("[Tags]\r\n\r\nTag= BodyText\r\nTFont="), std::string::npos);
    // Slots without a name are left out of the file.
    EXPECT_EQ(bytes.find("Tag= \r\n"), std::string::npos);

    TextStyleSheet loaded;
    ASSERT_EQ(LoadTextStyleSheet(&loaded, folder.Dos().c_str(), "S.QTS"), 0);
    EXPECT_STREQ(loaded.desc1, "First");
    EXPECT_STREQ(loaded.fileName, "S.QTS");
    for (int i = 0; i < kTextStyleTags; ++i) {
        EXPECT_STREQ(loaded.tags[i].name, sheet.tags[i].name);
        // The unnamed slots match too although they were not saved, because loading starts from
        // the same defaults.
        EXPECT_EQ(std::memcmp(&loaded.tags[i].font, &sheet.tags[i].font, sizeof(FontSpec)), 0);
    }
    // The file holds 0.30, which reads back as the same float; a value with more than two decimals
    // would be rounded.
    EXPECT_FLOAT_EQ(loaded.tags[2].spaceAfter, 0.3f);
}

TEST(TextStyleSheet, TwelveTagsFillTen) {
    TempFolder folder;
    std::string text = "[QEK Text StyleSheet]\n[Tags]\n";
    for (int i = 0; i < 12; ++i) {
        text += "Tag= T" + std::to_string(i) + "\n";
        // Each tag has its own alignment pattern, so a surplus tag that overwrote a slot would
        // show.
        text += "T1= " + std::to_string(i % 4) + " 1\n";
    }
    WriteFile(folder.File("MANY.QTS"), text);
    TextStyleSheet sheet;
    ASSERT_EQ(LoadTextStyleSheet(&sheet, folder.Dos().c_str(), "MANY.QTS"), 0);
    EXPECT_STREQ(sheet.tags[9].name, "T9");
    // 9 % 4 = 1. Had the surplus tags T10 and T11 gone into the last slot, the alignment would be
    // 2 or 3.
    EXPECT_EQ(sheet.tags[9].alignment, 1);
    EXPECT_EQ(sheet.tags[0].bulletStyle, 1);
}

TEST(TextStyleSheet, KeyLines) {
    TextStyleSheet sheet;
    InitTextStyleSheet(&sheet);
    // -1 means that no tag has been started; the first "Tag=" line raises it to 0.
    std::int16_t tag = -1;
    ParseTextStyleLine(&sheet, "T1= 3 3", &tag); // before any Tag= line: no effect
    EXPECT_EQ(sheet.tags[0].alignment, 0);
    ParseTextStyleLine(&sheet, "Tag= AVeryLongTagName", &tag);
    EXPECT_EQ(tag, 0);
    // A name keeps at most 11 characters.
    EXPECT_STREQ(sheet.tags[0].name, "AVeryLongTa");
    ParseTextStyleLine(&sheet, "T2= 1.5 9 9 9 9 9 9", &tag);
    ParseTextStyleLine(&sheet, "T2= 0.75", &tag);
    // A shorter line changes only the numbers it gives: the left indent becomes 0.75, and the
    // first indent keeps the 9 from the line before.
    EXPECT_FLOAT_EQ(sheet.tags[0].leftIndent, 0.75f);
    EXPECT_FLOAT_EQ(sheet.tags[0].firstIndent, 9.0f);
    ParseTextStyleLine(&sheet, "Tag= Two words", &tag);
    // The name ends at the first blank.
    EXPECT_STREQ(sheet.tags[1].name, "Two");
    ParseTextStyleLine(&sheet, "T1= x", &tag); // unreadable: unchanged
    EXPECT_EQ(sheet.tags[1].alignment, 0);
    ParseTextStyleLine(&sheet, "Tabs= 1 2", &tag);
    EXPECT_FLOAT_EQ(sheet.tabs[0], 1.0f);
    EXPECT_FLOAT_EQ(sheet.tabs[1], 2.0f);
    // Two tabs are given, so the third keeps its default of 1.5.
    EXPECT_FLOAT_EQ(sheet.tabs[2], 1.5f);
    ParseTextStyleLine(&sheet, "Flags= 0000a0b1", &tag);
    EXPECT_EQ(sheet.flags, 0xa0b1u);
    ParseTextStyleLine(&sheet, "flags= 1", &tag); // keys keep their case
    EXPECT_EQ(sheet.flags, 0xa0b1u);
}

TEST(TextStyleSheet, LastLineWithoutLineEndIsRead) {
    TempFolder folder;
    // This file also has no [Tags] line, and its tag is read all the same.
    WriteFile(folder.File("END.QTS"), "[QEK Text StyleSheet]\r\nTag= Body\r\nT1= 2 4");
    TextStyleSheet sheet;
    ASSERT_EQ(LoadTextStyleSheet(&sheet, folder.Dos().c_str(), "END.QTS"), 0);
    EXPECT_STREQ(sheet.tags[0].name, "Body");
    EXPECT_EQ(sheet.tags[0].alignment, 2);
    EXPECT_EQ(sheet.tags[0].bulletStyle, 4);
}

TEST(TextStyleSheet, Failures) {
    TempFolder folder;
    TextStyleSheet sheet;
    EXPECT_EQ(LoadTextStyleSheet(nullptr, "", "x"), -1);
    EXPECT_EQ(SaveTextStyleSheet(nullptr, "", "x"), -1);
    EXPECT_EQ(LoadTextStyleSheet(&sheet, folder.Dos().c_str(), "NONE.QTS"), 3);
    // The sheet was not initialised here, so the defaults come from the failed load itself, which
    // also records the file name.
    EXPECT_STREQ(sheet.tags[0].name, "BodyText");
    EXPECT_STREQ(sheet.fileName, "NONE.QTS");
    std::string missing = folder.Dos() + "\\NO";
    EXPECT_EQ(SaveTextStyleSheet(&sheet, missing.c_str(), "X.QTS"), 3);
}

} // namespace
