/*
 * Checks the program settings from their defaults through the INI file and back, then the start-up
 * that also loads a palette, the computed tables, redraw requests and the resolving of start-up
 * paths. Most of this works on the one shared object behind GetSettings. The file fixture copies
 * that object, resets it, points it at a temporary folder and puts the copy back afterwards. The
 * palette and the current directory lie outside that copy, so a test that changes them has to
 * restore them itself.
 */
#include "engine/app_settings.h"

#include "engine/palette.h"
#include "engine_test_support.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using enginetest::ReadFile;
using enginetest::TempFolder;
using enginetest::WriteFile;

std::vector<std::string> Lines(const AppSettings* settings) {
    std::vector<std::string> lines;
    // The callback captures nothing and gets the vector through the user pointer. push_back makes
    // a string of its own, so the line need not outlive the call.
    FormatSettingsLines(
        settings,
        [](void* user, const char* line) {
            static_cast<std::vector<std::string>*>(user)->push_back(line);
        },
        &lines);
    return lines;
}

// Points the settings at a temporary program folder with the exe name TESTPROG.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = *GetSettings();
        AppSettings* s = GetSettings();
        // Comes before the two names below because the defaults fill in programFolder too and
        // would overwrite the temporary one.
        SetDefaultSettings(s);
        // The settings hold the folder as a DOS path, while IniPath names the same file for the
        // host's file calls.
        std::snprintf(s->programFolder, sizeof s->programFolder, "%s", folder_.Dos().c_str());
        // This name gives both the INI file's name and its section header.
        std::snprintf(s->exeName, sizeof s->exeName, "TESTPROG");
    }
    void TearDown() override { *GetSettings() = saved_; }
    std::string IniPath() const { return folder_.File("TESTPROG.INI"); }

    TempFolder folder_;
    AppSettings saved_;
};

TEST(AppSettings, DefaultsAndTheirIniText) {
    AppSettings s;
    SetDefaultSettings(&s);
    // Set after the defaults so that the section header has a known text on any test program.
    std::snprintf(s.exeName, sizeof s.exeName, "TESSALYNE");
    const std::vector<std::string> expected = {
        "[TESSALYNE]",
        "",
        "Options=035223cf",
        "Page=4,8.27,11.69,0.50,0.50,0.50,0.50,0,0",
        "GxSet=0,1677721600,1677721600,0,0,0,1,0,0,0,10,0,0,90,0",
        "Palette=",
        "Font=\"Times New Roman\",18.0,1,1677721600,1677721600,0",
        "TBox=0,0,0,0,0",
        "TBox1=0,0,0,0",
        "TBox2=0,0,0,0",
        "TBox3=0,0,0,0",
        "TBox4=0,0,0,0",
        "XS_Path1=",
        "XS_Name1=",
        "XS_Path2=",
        "XS_Name2=",
        "XS_Path3=",
        "XS_Name3=",
        "XS_Path4=",
        "XS_Name4=",
        "XS_Path5=",
        "XS_Name5=",
    };
    EXPECT_EQ(Lines(&s), expected);
    EXPECT_EQ(s.copies, 1);
    EXPECT_EQ(s.zoomIndex, 6);
    EXPECT_FLOAT_EQ(s.zoom, 1.0f);
    EXPECT_EQ(std::string(s.drawingsFolder), std::string(s.programFolder) + "\\DRAWINGS");
    EXPECT_EQ(std::string(s.fontsFolder), std::string(s.programFolder) + "\\FONTS");
    for (char c : std::string(s.programFolder)) EXPECT_FALSE(c >= 'a' && c <= 'z');
}

TEST(AppSettings, TablesHoldTheirValues) {
    const AppSettings* s = GetSettings();
    EXPECT_FLOAT_EQ(s->sinTable[0], 0.0f);
    EXPECT_FLOAT_EQ(s->cosTable[0], 1.0f);
    EXPECT_NEAR(s->sinTable[90], 1.0f, 1e-6);
    EXPECT_NEAR(s->cosTable[60], 0.5f, 1e-5);
    EXPECT_NEAR(s->sinTable[360], 0.0f, 1e-5);
    // t accumulates in steps of 0.0125: the squares and cubes in 1.17 fixed point.
    EXPECT_EQ(s->bezierT2[0], 21);
    // Fractions go up here: 0.0125 squared times 131072 is 20.48, stored as 21, and the cube's
    // 0.256 is stored as 1. Index 39 is t = 0.5, so 0.25 * 131072 = 32768.
    EXPECT_EQ(s->bezierT3[0], 1);
    EXPECT_EQ(s->bezierT2[39], 32768);
    EXPECT_EQ(s->bezierT3[39], 16384);
    EXPECT_EQ(s->bezierT2[79], 131072);
    // Here the fraction is dropped: 0.0125 * 131072 = 1638.4 and 0.1 * 131072 = 13107.2.
    EXPECT_EQ(s->bezierIncrements[0], 1638);
    EXPECT_EQ(s->bezierIncrements[3], 13107);
    EXPECT_EQ(s->bezierIncrements[4], 26214);
    // Increment 4 stands for 0.2, which is 16 steps of 0.0125.
    EXPECT_EQ(s->bezierSteps[4], 16);
    EXPECT_EQ(s->bitMasks[15], 0x8000);
}

TEST_F(SettingsFile, WrittenAndReadBack) {
    AppSettings* s = GetSettings();
    s->options = 0x0012ABCD;
    s->pageWidth = 11.69f;
    s->pageHeight = 8.27f;
    s->orientation = 1;
    s->defaultAttributes.gradientAngle = 45;
    s->defaultAttributes.penColor = MakeCmyk(10, 20, 30, 40);
    std::snprintf(s->recentPaths[2], 260, "C:\\DRAWINGS");
    std::snprintf(s->recentNames[2], 260, "PLAN.QEK");
    s->toolWindowRects[3] = {10, -20, 300, 400};
    s->toolWindowFlags[4] = 1;
    std::snprintf(s->defaultFont.faceName, sizeof s->defaultFont.faceName, "Arial");
    ASSERT_EQ(SaveSettingsOnExit(reinterpret_cast<HINSTANCE>(1)), 0);
    std::string bytes = ReadFile(IniPath());
    EXPECT_EQ(bytes.rfind("[TESTPROG]\r\n\r\nOptions=0012abcd\r\nPage=4,11.69,8.27,", 0), 0u);
    EXPECT_NE(bytes.find("\r\nXS_Name5=\r\n"), std::string::npos);

    // The reset after this copy means that equal lines at the end can only come from the file.
    const AppSettings written = *s;
    SetDefaultSettings(s);
    // The reset has replaced the folder, so it has to point at the temporary one again before
    // LoadSettings looks for the INI.
    std::snprintf(s->programFolder, sizeof s->programFolder, "%s", folder_.Dos().c_str());
    std::snprintf(s->exeName, sizeof s->exeName, "TESTPROG");
    ASSERT_EQ(LoadSettings(), 0);
    // Comparing the formatted lines limits the check to what the file stores; other fields may
    // differ.
    EXPECT_EQ(Lines(s), Lines(&written));
}

TEST_F(SettingsFile, ReaderRules) {
    // The text mixes LF and CRLF line ends and leaves the last line without one; Palette must
    // still be read.
    WriteFile(IniPath(),
              "[TESTPROG]\n"
              "options=00000000\n"          // keys keep their case
              "Page=1,8.5,11,1,1,1,1,2,0\n" // copies stay
              "XS_Name3=  My File \r\n"
              "XS_Path9=x\n"
              "XS_Path2\n" // too short: no entry, no stale bytes
              "XS_Name1:abc\n"
              "Unknown=1\n"
              "; XS_Name4=comment\n"
              "TBox2=1,2,3,4\n"
              "GxSet=9,1,2,3,300,40,7,1,5,6,7,8,9,10,11\n"
              "Palette=MINE.QDP");
    AppSettings* s = GetSettings();
    // Given a value beforehand to show that the XS_Path2 line, which has no equals sign, leaves
    // the field alone.
    std::snprintf(s->recentPaths[1], 260, "kept");
    ASSERT_EQ(LoadSettings(), 0);
    EXPECT_EQ(s->options, kDefaultOptions);
    EXPECT_EQ(s->paperSize, 1);
    EXPECT_FLOAT_EQ(s->pageWidth, 8.5f);
    // The unit is the eighth number of Page, after the paper size, width, height and four margins.
    EXPECT_EQ(s->unit, 2);
    EXPECT_EQ(s->copies, 1);
    // Blanks at both ends and the CR are cut off; the blank inside the name stays.
    EXPECT_STREQ(s->recentNames[2], "My File");
    // Number 9 is past the five entries and goes to the last one, index 4.
    EXPECT_STREQ(s->recentPaths[4], "x");
    EXPECT_STREQ(s->recentPaths[1], "kept");
    // A colon does not separate key and value, so this entry stays empty.
    EXPECT_STREQ(s->recentNames[0], "");
    EXPECT_STREQ(s->recentNames[3], "");
    // TBox without a number is index 0, so TBox2 is index 2; its fourth number is the height.
    EXPECT_EQ(s->toolWindowRects[2].height, 4);
    // Stored as read; clamping happens where the attributes are used.
    EXPECT_EQ(s->defaultAttributes.renderType, 9);
    EXPECT_EQ(s->defaultAttributes.lineStyle, 300);
    EXPECT_EQ(s->defaultAttributes.freehandSpacing, 5);
    EXPECT_EQ(s->defaultAttributes.gradientParameter, 11);
    EXPECT_STREQ(s->paletteFile, "MINE.QDP");
}

TEST_F(SettingsFile, NoIniWriteOptionPreventsTheWrite) {
    WriteFile(IniPath(), "Options=10000000\n");
    ASSERT_EQ(LoadSettings(), 0);
    EXPECT_EQ(GetSettings()->options, 0x10000000u);
    // Not writing because of the option still counts as success. A write would have put the
    // section header first, so the unchanged bytes below show that none took place.
    EXPECT_EQ(SaveSettingsOnExit(reinterpret_cast<HINSTANCE>(1)), 0);
    EXPECT_EQ(ReadFile(IniPath()), "Options=10000000\n");
}

TEST_F(SettingsFile, MissingFileKeepsDefaults) {
    EXPECT_EQ(LoadSettings(), -1);
    EXPECT_EQ(GetSettings()->options, kDefaultOptions);
    EXPECT_EQ(SaveSettingsOnExit(nullptr), -1);
}

TEST_F(SettingsFile, FailedWriteKeepsTheOldFileAndIsReported) {
    platform::testing::UseHeadless();
    WriteFile(IniPath(), "Options=00000001\n");
    std::string missing = folder_.Dos() + "\\GONE";
    // The folder does not exist, so the INI cannot be created in it.
    std::snprintf(GetSettings()->programFolder, 260, "%s", missing.c_str());
    // Queued before the save, since the message box comes up inside that call.
    platform::testing::QueueMessageBoxAnswer(IDOK);
    // The result is the same number that the message shows in brackets.
    EXPECT_EQ(SaveSettingsOnExit(reinterpret_cast<HINSTANCE>(1)), 5);
    EXPECT_EQ(ReadFile(IniPath()), "Options=00000001\n");
    const auto& boxes = platform::testing::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "[5] : Write error\n" + missing + "\\TESTPROG.INI");
}

TEST_F(SettingsFile, StartUpReadsTheIniAndItsPaletteInTheProgramFolder) {
    mkdir(folder_.File("PALETTES").c_str(), 0755);
    WriteFile(IniPath(), "[TESTPROG]\r\nOptions=00000003\r\nPalette=MINE.QDP\r\n");
    WriteFile(folder_.File("PALETTES/MINE.QDP"), "PAL=00000007\r\n");
    // InitSettings makes the program folder the current directory of the whole process, so the old
    // one is kept here and set again below.
    char before[260];
    ASSERT_GT(GetCurrentDirectoryA(sizeof before, before), 0u);
    EXPECT_EQ(InitSettings(nullptr, "Title", 0), -1);
    EXPECT_EQ(InitSettings(reinterpret_cast<HINSTANCE>(1), "Tessalyne 5.02 32-bit", 0x10), 0);
    AppSettings* s = GetSettings();
    EXPECT_STREQ(s->title, "Tessalyne 5.02 32-bit");
    EXPECT_EQ(s->redrawFlags, 0x10u);
    EXPECT_EQ(s->options, 3u);
    EXPECT_EQ(GetPalette()->entries[0], 7u);
    EXPECT_STREQ(GetPalette()->fileName, "MINE.QDP");
    char now[260];
    ASSERT_GT(GetCurrentDirectoryA(sizeof now, now), 0u);
    EXPECT_EQ(std::string(now), folder_.Dos());
    SetCurrentDirectoryA(before);
    // The font made at start-up is released here, because TearDown overwrites the handle with the
    // saved one.
    if (s->uiFont) DeleteObject(s->uiFont);
    s->uiFont = nullptr;
    SetDefaultPalette(GetPalette());
}

TEST_F(SettingsFile, MonochromePaletteComesFromThePalettesFolder) {
    // Without the file in the PALETTES folder the monochrome reset fails; once the file is copied
    // there, the same call succeeds.
    EXPECT_EQ(ResetPalette(1), -1);
    mkdir(folder_.File("PALETTES").c_str(), 0755);
    WriteFile(folder_.File("PALETTES/wmono256.pal"),
              ReadFile(std::string(TESSALYNE_SOURCE_DIR) + "/data/PALETTES/wmono256.pal"));
    ASSERT_EQ(ResetPalette(1), 0);
    EXPECT_STREQ(GetPalette()->fileName, "wmono256.pal");
    EXPECT_EQ(GetPalette()->entries[128], MakeCmyk(0, 0, 0, 50));
    // The built-in palette needs no file, and this call also undoes the monochrome one for later
    // tests.
    ASSERT_EQ(ResetPalette(0), 0);
    EXPECT_EQ(GetPalette()->entries[128], kBuiltInPalette[128]);
}

TEST(AppSettings, RedrawRequestsWaitForTheMainWindow) {
    AppSettings* s = GetSettings();
    s->mainWindow = nullptr;
    s->redrawFlags = 0;
    // With no main window the request returns 0 and leaves redrawFlags as it was.
    EXPECT_EQ(RequestRedraw(kRedrawCanvas), 0);
    EXPECT_EQ(s->redrawFlags, 0u);
    EXPECT_EQ(GetProgramVersion(), 0x0500);
}

TEST(AppSettings, StartupPathsResolveAgainstTheStartupFolder) {
    AppSettings* s = GetSettings();
    char saved[260];
    // This test runs without the fixture, so it saves the folder and puts it back itself.
    std::memcpy(saved, s->startupFolder, sizeof saved);
    std::snprintf(s->startupFolder, 260, "C:\\home\\anna");
    char out[260];
    EXPECT_TRUE(ResolveStartupPath("plan.qek", out, sizeof out));
    EXPECT_STREQ(out, "C:\\home\\anna\\plan.qek");
    EXPECT_TRUE(ResolveStartupPath("sub\\plan.qek", out, sizeof out));
    EXPECT_STREQ(out, "C:\\home\\anna\\sub\\plan.qek");
    EXPECT_TRUE(ResolveStartupPath("D:\\x.qek", out, sizeof out));
    EXPECT_STREQ(out, "D:\\x.qek");
    // A leading backslash already counts as a full path: it is passed on unchanged, with no drive
    // added.
    EXPECT_TRUE(ResolveStartupPath("\\tmp\\x.qek", out, sizeof out));
    EXPECT_STREQ(out, "\\tmp\\x.qek");
    std::string longName(255, 'n');
    // The folder's 12 characters, a backslash, 255 more and the terminator make 269, over the 260
    // of the buffer. The call then leaves an empty string, not a shortened path.
    EXPECT_FALSE(ResolveStartupPath(longName.c_str(), out, sizeof out));
    EXPECT_STREQ(out, "");
    std::memcpy(s->startupFolder, saved, sizeof saved);
}

} // namespace
