// Text blocks laid out with the Blocks font (75 points at 96 dpi: 'A' is a 50 x 70 pixel box
// 5 right of the pen, advances 60, the blank 30, ascent 80, descent 20) and read back from the
// pixels: lines of glyph boxes, their baselines and places.
#include "engine/text_block.h"

#include "base/line_list.h"
#include "engine/app_settings.h"
#include "engine/cmyk_color.h"
#include "engine/font_cache.h"
#include "engine/text_style_sheet.h"
#include "engine_test_support.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"
#include "qof_test_fonts.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using enginetest::TextSurface;

struct Band {
    int top;
    int bottom;                            // the last row: the baseline is one below
    std::vector<std::pair<int, int>> runs; // ink columns, left and right
};

// The rows with ink grouped into lines, and each line's runs of ink columns.
std::vector<Band> Bands(const enginetest::TestSurface& s, int x0 = 0) {
    std::vector<Band> bands;
    bool in = false;
    for (int y = 0; y <= s.Height(); ++y) {
        bool ink = false;
        for (int x = x0; y < s.Height() && x < s.Width() && !ink; ++x) ink = !s.IsWhite(x, y);
        if (ink && !in) bands.push_back({y, y, {}});
        if (ink) bands.back().bottom = y;
        in = ink;
    }
    for (Band& b : bands) {
        bool run = false;
        for (int x = x0; x <= s.Width(); ++x) {
            bool ink = false;
            for (int y = b.top; x < s.Width() && y <= b.bottom && !ink; ++y) ink = !s.IsWhite(x, y);
            if (ink && !run) b.runs.push_back({x, x});
            if (ink) b.runs.back().second = x;
            run = ink;
        }
    }
    return bands;
}

std::vector<int> Lefts(const Band& band) {
    std::vector<int> lefts;
    for (const auto& run : band.runs) lefts.push_back(run.first);
    return lefts;
}

class TextBlock : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        enginetest::UseFixtureFonts();
        std::strcpy(savedFonts_, GetSettings()->fontsFolder);
        const std::string fixtures = enginetest::ToDos(enginetest::QofFixtureFolder());
        std::strcpy(GetSettings()->fontsFolder, fixtures.c_str());
        InitTextStyleSheet(&sheet_);
        std::memset(sheet_.tags, 0, sizeof sheet_.tags);
        SetTag(0, "BodyText", kBody);
        SetTag(1, "Heading", 2 * kBody);
        std::strcpy(sheet_.tags[2].name, "Plain"); // no font at all
        const float tabs[kTextStyleTabs] = {1.0f, 2.0f, 2.5f, 0.0f, 0.0f};
        std::memcpy(sheet_.tabs, tabs, sizeof tabs);
    }
    void TearDown() override {
        FreeLineList(&lines_);
        std::strcpy(GetSettings()->fontsFolder, savedFonts_);
        FreeFontCache();
    }
    void SetTag(int i, const char* name, float size) {
        TextStyleTag& tag = sheet_.tags[i];
        std::strcpy(tag.name, name);
        tag.font.kind = FontKindQof;
        std::strcpy(tag.font.fileName, "BLOCKS.QOF");
        tag.font.size = size;
        tag.font.style = FontStyleFilled;
        tag.font.penColor = MakeCmyk(0, 100, 0, 0);
        tag.font.fillColor = MakeCmyk(100, 0, 0, 0);
    }
    void Text(std::initializer_list<const char*> lines) {
        FreeLineList(&lines_);
        TextLine* last = nullptr;
        for (const char* line : lines) last = InsertLine(&lines_, last, line, 0, 1);
    }
    std::int16_t Draw(std::int16_t tag = 0, int bottom = 290) {
        return DrawTextBlock(surface_.Context(), &sheet_, lines_, 10, 10, 310, bottom, tag);
    }
    std::vector<Band> Lines() { return Bands(surface_.Surface()); }

    static constexpr float kBody = 75.0f;
    TextSurface surface_{400, 400};
    TextStyleSheet sheet_;
    LineList lines_ = nullptr;
    char savedFonts_[260];
};

TEST_F(TextBlock, ParagraphIsJoinedAndBrokenToTheFrame) {
    Text({"AA AA", "AA"});
    ASSERT_EQ(Draw(), 0);
    const std::vector<Band> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // "AA AA" fills 270 of 300; the joining blank reaches the edge and ends the line.
    EXPECT_EQ(lines[0].top, 20);
    EXPECT_EQ(lines[0].bottom, 89);
    EXPECT_EQ(Lefts(lines[0]), (std::vector<int>{15, 75, 165, 225}));
    // Next baseline: descent 20, then ascent 80.
    EXPECT_EQ(lines[1].bottom, 189);
    EXPECT_EQ(Lefts(lines[1]), (std::vector<int>{15, 75}));
}

TEST_F(TextBlock, WordThatDoesNotFitMovesToTheNextLine) {
    Text({"AAA AAA"});
    ASSERT_EQ(Draw(), 0);
    const std::vector<Band> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Lefts(lines[0]), (std::vector<int>{15, 75, 135}));
    EXPECT_EQ(Lefts(lines[1]), (std::vector<int>{15, 75, 135}));
}

TEST_F(TextBlock, WordWiderThanTheFrameLeavesTheRestEmpty) {
    Text({"AAAAAAA AA", "AA"});
    EXPECT_EQ(Draw(), 0);
    EXPECT_EQ(surface_.Ink().count, 0);
}

TEST_F(TextBlock, FontWithoutHeightDoesNotHang) {
    enginetest::TempFolder folder;
    LoadedFont* flat = enginetest::MakeBlocksFont();
    flat->unitsPerEm = 0;
    flat->descent = 0;
    const std::string dos = folder.Dos();
    ASSERT_EQ(WriteQofFile(flat, dos.c_str(), "FLAT.QOF"), 0);
    FreeLoadedFont(&flat);
    std::strcpy(GetSettings()->fontsFolder, dos.c_str());
    std::strcpy(sheet_.tags[0].font.fileName, "FLAT.QOF");
    sheet_.tags[0].font.size = 1.0f;
    Text({"AAAAAAA AA"});
    EXPECT_EQ(Draw(), 0);
}

TEST_F(TextBlock, EmptyLinesBetweenParagraphs) {
    // One empty line only separates; each further one adds a blank line of 100.
    for (int empties = 1; empties <= 3; ++empties) {
        SCOPED_TRACE(empties);
        surface_.Clear();
        std::vector<const char*> text = {"A"};
        for (int i = 0; i < empties; ++i) text.push_back("");
        text.push_back("A");
        text.push_back("");
        text.push_back("");
        FreeLineList(&lines_);
        TextLine* last = nullptr;
        for (const char* line : text) last = InsertLine(&lines_, last, line, 0, 1);
        ASSERT_EQ(Draw(0, 399), 0);
        const std::vector<Band> lines = Lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].bottom - lines[0].bottom, 100 + 100 * (empties - 1));
    }
}

TEST_F(TextBlock, SpacingAroundParagraphsAndBetweenLines) {
    sheet_.tags[0].spaceBefore = 0.25f; // 24 pixels
    sheet_.tags[0].spaceAfter = 0.5f;   // 48
    sheet_.tags[0].lineGap = 0.125f;    // 12
    Text({"AAA AAA", "", "A"});
    ASSERT_EQ(Draw(0, 399), 0);
    const std::vector<Band> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].bottom, 10 + 24 + 80 - 1);
    EXPECT_EQ(lines[1].bottom - lines[0].bottom, 20 + 12 + 80);
    EXPECT_EQ(lines[2].bottom - lines[1].bottom, 20 + 48 + 24 + 80);
}

TEST_F(TextBlock, TagLinesSwitchStyleCaseBlind) {
    sheet_.tags[0].spaceAfter = 0.25f;
    sheet_.tags[1].font.fillColor = MakeCmyk(0, 0, 100, 0);
    Text({"A", "@heading@A", "A"});
    ASSERT_EQ(Draw(0, 399), 0);
    const std::vector<Band> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The tag line ends the paragraph before it (space after), then the Heading's double-sized
    // box: ascent 160; its paragraph joins the next text line.
    EXPECT_EQ(lines[1].bottom, 89 + 20 + 24 + 160);
    EXPECT_EQ(lines[1].bottom - lines[1].top + 1, 140);
    // "A A" in the Heading is 300 wide: the frame's width ends the line before the second A.
    ASSERT_EQ(lines[1].runs.size(), 1u);
    EXPECT_EQ(lines[1].runs[0], std::make_pair(20, 119));
    EXPECT_EQ(surface_.Surface().Pixel(50, lines[1].bottom - 5),
              CmykToColorRef(MakeCmyk(0, 0, 100, 0)) & 0xFFFFFF);
}

TEST_F(TextBlock, UnknownTagLineIsText) {
    LoadedFont* font = enginetest::MakeBlocksFont();
    enginetest::SetGlyph(font, '@',
                         enginetest::GlyphWords()
                             .Record(GlyphRecordMove, {0, 0})
                             .Record(GlyphRecordLines, {100, 0, 100, 100, 0, 100}));
    enginetest::SetMetrics(font, '@', 0, 0, 101, 101, 600);
    enginetest::TempFolder folder;
    const std::string dos = folder.Dos();
    ASSERT_EQ(WriteQofFile(font, dos.c_str(), "BLOCKS.QOF"), 0);
    FreeLoadedFont(&font);
    std::strcpy(GetSettings()->fontsFolder, dos.c_str());
    Text({"@nosuch@A"});
    ASSERT_EQ(Draw(), 0);
    const std::vector<Band> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Both at-signs drawn, the letters of "nosuch" take no room in this font.
    EXPECT_EQ(Lefts(lines[0]), (std::vector<int>{10, 70, 130 + 5}));
}

TEST_F(TextBlock, JustifiedLinesShareTheRoomAndTheLastIsLeftAligned) {
    sheet_.tags[0].alignment = 3;
    Text({"A A A A A A", "", "AAAA AAAA"});
    ASSERT_EQ(Draw(0, 399), 0);
    const std::vector<Band> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Lefts(lines[0]), (std::vector<int>{15, 135, 255}));
    EXPECT_EQ(Lefts(lines[1]), (std::vector<int>{15, 105, 195}));
    // A single word: at the indent.
    ASSERT_EQ(lines[2].runs.size(), 4u);
    EXPECT_EQ(lines[2].runs[0].first, 15);
}

TEST_F(TextBlock, CentredIgnoresIndentsRightKeepsThem) {
    sheet_.tags[0].leftIndent = 0.5f;
    sheet_.tags[0].firstIndent = 0.25f;
    sheet_.tags[0].alignment = 1;
    Text({"AA"});
    ASSERT_EQ(Draw(), 0);
    EXPECT_EQ(Lefts(Lines()[0]), (std::vector<int>{105, 165}));

    surface_.Clear();
    sheet_.tags[0].alignment = 2;
    sheet_.tags[0].leftIndent = 0.25f;  // 24
    sheet_.tags[0].firstIndent = 0.25f; // 24 on the first line
    sheet_.tags[0].restIndent = 0.5f;   // 48 on the others
    Text({"AA AA A"});
    ASSERT_EQ(Draw(), 0);
    const std::vector<Band> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // "AA" then "AA A": each ends its indent short of the right edge (the last box ends 6 short
    // of its advance).
    EXPECT_EQ(lines[0].runs.back().second, 310 - 48 - 6);
    EXPECT_EQ(lines[1].runs.back().second, 310 - 72 - 6);
}

TEST_F(TextBlock, LineBelowTheBottomIsNotDrawn) {
    Text({"AAA AAA"});
    // The second baseline lies at 190: a bottom of 190 takes it, 189 does not.
    ASSERT_EQ(Draw(0, 190), 0);
    EXPECT_EQ(Lines().size(), 2u);
    surface_.Clear();
    ASSERT_EQ(Draw(0, 189), 0);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(TextBlock, TabsMoveToTheSheetsStops) {
    Text({"A\tA\tA"});
    ASSERT_EQ(Draw(), 0);
    // Stops at 96 and 192 pixels from the frame's left edge.
    EXPECT_EQ(Lefts(Lines()[0]), (std::vector<int>{15, 10 + 96 + 5, 10 + 192 + 5}));

    // With an indent the drawing still counts the stops from the frame's edge.
    surface_.Clear();
    sheet_.tags[0].leftIndent = 0.5f;
    Text({"A\tA"});
    ASSERT_EQ(Draw(), 0);
    EXPECT_EQ(Lefts(Lines()[0]), (std::vector<int>{10 + 48 + 5, 10 + 192 + 5}));

    // Centred, a tab is a character of the font (here without glyph or advance).
    surface_.Clear();
    sheet_.tags[0].leftIndent = 0.0f;
    sheet_.tags[0].alignment = 1;
    Text({"A\tA"});
    ASSERT_EQ(Draw(), 0);
    EXPECT_EQ(Lefts(Lines()[0]), (std::vector<int>{105, 165}));
}

TEST_F(TextBlock, BulletsByStyle) {
    sheet_.tags[0].leftIndent = 1.0f; // the text starts at 106, clear of the bullets
    const COLORREF fill = CmykToColorRef(MakeCmyk(100, 0, 0, 0)) & 0xFFFFFF;
    struct Case {
        int style;
        int left, top, right, bottom; // the bullet's ink
        bool filled;
    };
    // Ascent plus descent is 100: odd styles r = 12.5, even styles r = 25; the baseline is 90.
    const Case cases[] = {
        {1, 11, 53, 35, 77, false}, {2, 10, 27, 60, 77, false}, {3, 11, 53, 35, 77, true},
        {4, 10, 27, 60, 77, true},  {5, 11, 53, 35, 77, false}, {6, 10, 27, 60, 77, false},
        {7, 11, 53, 35, 77, true},  {8, 10, 27, 60, 77, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        surface_.Clear();
        sheet_.tags[0].bulletStyle = static_cast<std::int16_t>(c.style);
        Text({"A"});
        ASSERT_EQ(Draw(), 0);
        const enginetest::InkBox bullet = enginetest::FindInk(surface_.Surface(), 0, 0, 100);
        EXPECT_NEAR(bullet.left, c.left, 1);
        EXPECT_NEAR(bullet.top, c.top, 1);
        EXPECT_NEAR(bullet.right, c.right, 1);
        EXPECT_NEAR(bullet.bottom, c.bottom, 1);
        const int cx = (c.left + c.right) / 2, cy = (c.top + c.bottom) / 2;
        EXPECT_EQ(surface_.Surface().Pixel(cx, cy) == fill, c.filled);
        // Squares fill their corners, circles do not.
        EXPECT_EQ(surface_.Surface().IsWhite(c.left + 1, c.top + 1), c.style > 4 || !c.filled);
    }
}

TEST_F(TextBlock, OnlyTheFirstLineOfAParagraphGetsABullet) {
    sheet_.tags[0].leftIndent = 1.0f;
    sheet_.tags[0].bulletStyle = 3;
    Text({"AA AA AA"});
    ASSERT_EQ(Draw(), 0);
    EXPECT_EQ(Bands(surface_.Surface(), 100).size(), 3u);
    EXPECT_EQ(Bands(surface_.Surface(), 0).size(), 3u);
    EXPECT_EQ(enginetest::FindInk(surface_.Surface(), 0, 0, 100).bottom, 77);
}

TEST_F(TextBlock, StartingTag) {
    SetTag(3, "bodytext", 2 * kBody);
    std::memset(sheet_.tags[0].name, 0, sizeof sheet_.tags[0].name);
    Text({"A"});
    ASSERT_EQ(Draw(0), 0); // the first tag named BodyText, any case
    EXPECT_EQ(Lines()[0].bottom - Lines()[0].top + 1, 140);
    surface_.Clear();
    ASSERT_EQ(Draw(1), 0); // tag 0
    EXPECT_EQ(Lines()[0].bottom - Lines()[0].top + 1, 70);
    surface_.Clear();
    std::memset(sheet_.tags[3].name, 0, sizeof sheet_.tags[3].name);
    ASSERT_EQ(Draw(0), 0); // no BodyText: tag 0
    EXPECT_EQ(Lines()[0].bottom - Lines()[0].top + 1, 70);
}

TEST_F(TextBlock, Failures) {
    Text({"A", "@Plain@A"});
    EXPECT_EQ(DrawTextBlock(surface_.Context(), &sheet_, lines_, 10, 10, 10, 200, 0), 14);
    EXPECT_EQ(DrawTextBlock(surface_.Context(), &sheet_, lines_, 10, 10, 100, 10, 0), 14);
    EXPECT_EQ(surface_.Ink().count, 0);
    EXPECT_EQ(Draw(3), 30); // the Plain tag has no font
    EXPECT_EQ(surface_.Ink().count, 0);
    EXPECT_EQ(Draw(), 18); // the first line is drawn before
    EXPECT_EQ(Lines().size(), 1u);
    std::strcpy(sheet_.tags[0].font.fileName, "NONE.QOF");
    EXPECT_EQ(Draw(), 30);
    FreeLineList(&lines_);
    SetTag(0, "BodyText", kBody);
    EXPECT_EQ(Draw(), 0); // no lines
}

TEST_F(TextBlock, ClickInTheQueueAborts) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "XTextBlockTest";
    RegisterClassA(&wc);
    HWND window = CreateWindowA("XTextBlockTest", "Canvas", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    platform::testing::Click(100, 100);
    Text({"A", "", "A"});
    EXPECT_EQ(Draw(), -2);
    EXPECT_EQ(surface_.Ink().count, 0);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)); // kept
    DestroyWindow(window);
}

TEST_F(TextBlock, TrueTypeBodyText) {
    TextStyleTag& tag = sheet_.tags[0];
    tag.font.kind = FontKindTrueType;
    tag.font.fileName[0] = '\0';
    std::strcpy(tag.font.faceName, "Arial");
    tag.font.size = 24.0f;
    Text({"Hello world, a paragraph of TrueType text that wraps inside the frame."});
    ASSERT_EQ(Draw(), 0);
    const std::vector<Band> lines = Lines();
    EXPECT_GE(lines.size(), 3u);
    for (const Band& b : lines) {
        EXPECT_GE(b.runs.front().first, 10);
        EXPECT_LE(b.runs.back().second, 310);
    }
}

} // namespace
