// A drawing with Font and Print lines and a text block, run by the interpreter onto a memory
// device context through the text hooks (96 dpi: a thousandth of an inch is 0.096 pixels; the
// Blocks font at 75 points draws 'A' as a 50 x 70 box 5 right of the pen).
#include "engine/app_settings.h"
#include "engine/cmyk_color.h"
#include "engine/font_cache.h"
#include "engine/host_hooks.h"
#include "engine/qek_interpreter.h"
#include "engine/text_hooks.h"
#include "engine_test_support.h"
#include "platform/testing/headless_session.h"
#include "qek_test_support.h"
#include "qof_test_fonts.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

class TextStatements : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        enginetest::UseFixtureFonts();
        hooks_ = *GetHostHooks();
        InstallTextHooks();
        AppSettings* s = GetSettings();
        std::memcpy(program_, s->programFolder, sizeof program_);
        std::memcpy(fonts_, s->fontsFolder, sizeof fonts_);
        std::filesystem::create_directory(folder_.File("FONTS"));
        std::filesystem::copy_file(enginetest::QofFixtureFolder() + "/BLOCKS.QOF",
                                   folder_.File("FONTS/BLOCKS.QOF"));
        std::strcpy(s->programFolder, folder_.Dos().c_str());
        std::strcpy(s->fontsFolder, (folder_.Dos() + "\\FONTS").c_str());
        options_ = s->options;
        s->options &= ~OptionControlPolygons; // no frame marks around the text block
    }
    void TearDown() override {
        AppSettings* s = GetSettings();
        std::memcpy(s->programFolder, program_, sizeof program_);
        std::memcpy(s->fontsFolder, fonts_, sizeof fonts_);
        s->options = options_;
        *GetHostHooks() = hooks_;
        FreeFontCache();
    }
    int Run(const std::vector<std::string>& texts) {
        enginetest::Lines lines(texts);
        RunQekList(surface_.Context(), lines.First());
        return surface_.Context()->status;
    }

    const std::string cyan_ = std::to_string(MakeCmyk(100, 0, 0, 0));
    const std::string yellow_ = std::to_string(MakeCmyk(0, 0, 100, 0));
    enginetest::TempFolder folder_;
    enginetest::TextSurface surface_{400, 400};
    HostHooks hooks_{};
    char program_[260];
    char fonts_[260];
    std::uint32_t options_ = 0;
};

TEST_F(TextStatements, FontPrintAndTextBlockDraw) {
    const int status = Run({"SS", "FT \"BLOCKS.QOF\",75,1,0," + cyan_ + ",0", "PR 500,3000,\"AA\"",
                            "RS", "SS", "TR 500,200", "FR 2000,2000", "TS", "Tag= BodyText",
                            "TFont=\"BLOCKS.QOF\",75,1,0," + yellow_ + ",0", "T1= 0 0",
                            "T2= 0 0 0 0 0 0 0", "#E", "TB", "AA AA", "#E", "RS"});
    ASSERT_EQ(status, 0);
    const enginetest::TestSurface& s = surface_.Surface();
    const COLORREF cyan = CmykToColorRef(MakeCmyk(100, 0, 0, 0)) & 0xFFFFFF;
    const COLORREF yellow = CmykToColorRef(MakeCmyk(0, 0, 100, 0)) & 0xFFFFFF;
    // The Print: baseline at 400 - 288 = 112, pen at 48.
    const enginetest::InkBox print = enginetest::FindInk(s, 0, 0, 399, 150);
    EXPECT_EQ(print.left, 53);
    EXPECT_EQ(print.right, 162);
    EXPECT_EQ(print.top, 42);
    EXPECT_EQ(print.bottom, 111);
    EXPECT_EQ(s.Pixel(70, 80), cyan);
    // The text block: frame 48..240 by 189..381; "AA AA" breaks after the first word.
    const enginetest::InkBox first = enginetest::FindInk(s, 0, 151, 399, 280);
    EXPECT_NEAR(first.left, 53, 1);
    EXPECT_NEAR(first.right, 162, 1);
    EXPECT_NEAR(first.top, 199, 1);
    EXPECT_NEAR(first.bottom, 268, 1);
    EXPECT_EQ(s.Pixel(70, 230), yellow);
    const enginetest::InkBox second = enginetest::FindInk(s, 0, 281, 399, 399);
    EXPECT_NEAR(second.top, 299, 1);
    EXPECT_NEAR(second.bottom, 368, 1);
    EXPECT_EQ(second.right - second.left, first.right - first.left);
}

TEST_F(TextStatements, TrueTypeFontAndMissingFonts) {
    ASSERT_EQ(Run({"SS", "FT \"Arial\",36,1,0," + cyan_ + ",0", "PR 500,3000,\"Hello\"", "RS"}), 0);
    const enginetest::InkBox ink = surface_.Ink();
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, 48);
    EXPECT_LE(ink.bottom, 112);
    EXPECT_GT(ink.right - ink.left, 60);
    // A QOF font that is not there, and a Print without font.
    surface_.Context()->status = 0;
    EXPECT_EQ(Run({"SS", "FT \"NONE.QOF\",36,1,0,0,0", "RS"}), 11);
    surface_.Context()->status = 0;
    EXPECT_EQ(Run({"SS", "PR 500,3000,\"A\"", "RS"}), 30);
}

} // namespace
