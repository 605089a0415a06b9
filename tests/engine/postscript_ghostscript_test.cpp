// Our EPS and Illustrator files as Ghostscript reads them, made with the templates the program
// ships: they render without an error, and the shapes land where the screen draws the same
// drawing at 72 dpi, in the same colours.
#include "engine/cmyk_color.h"
#include "engine/drawing_context.h"
#include "engine/qek_interpreter.h"
#include "postscript_test_support.h"
#include "qof_test_fonts.h"
#include "test_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using enginetest::Lines;
using enginetest::ReadFile;
using enginetest::TestSurface;
using enginetest::ToDos;

constexpr int kPageWidth = 216; // 3 x 2 inches at 72 dpi
constexpr int kPageHeight = 144;

struct Image {
    int width = 0;
    int height = 0;
    std::string rgb;
    COLORREF Pixel(int x, int y) const {
        const std::size_t at = 3 * (static_cast<std::size_t>(y) * width + x);
        return RGB(static_cast<unsigned char>(rgb[at]), static_cast<unsigned char>(rgb[at + 1]),
                   static_cast<unsigned char>(rgb[at + 2]));
    }
};

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
    void Add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++count;
    }
};

// The box of the pixels of one colour within the area, cut to the page (right and bottom
// exclusive).
template <typename Picture>
Box FindColour(const Picture& p, COLORREF c, int left = 0, int top = 0, int right = kPageWidth,
               int bottom = kPageHeight) {
    Box box;
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, kPageHeight);
    right = std::min(right, kPageWidth);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (p.Pixel(x, y) == c) box.Add(x, y);
    return box;
}

void ExpectSameBox(const Box& ours, const Box& theirs, const char* what) {
    ASSERT_GT(ours.count, 0) << what;
    ASSERT_GT(theirs.count, 0) << what;
    EXPECT_NEAR(ours.left, theirs.left, 1) << what;
    EXPECT_NEAR(ours.right, theirs.right, 1) << what;
    EXPECT_NEAR(ours.top, theirs.top, 1) << what;
    EXPECT_NEAR(ours.bottom, theirs.bottom, 1) << what;
}

class PostScriptGhostscript : public enginetest::PostScriptTest {
protected:
    void SetUp() override {
        PostScriptTest::SetUp();
        platform::HeadlessConfig config;
        config.dpiX = config.dpiY = 72;
        platform::testing::UseHeadless(config);
        AppSettings* s = GetSettings();
        // The program folder of the build: the shipped templates.
        CopyString(s->programFolder, ToDos(TESSALYNE_BIN_DIR).c_str(), 259);
        s->pageWidth = 3.0f;
        s->pageHeight = 2.0f;
        ASSERT_EQ(std::system("command -v gs >/dev/null 2>&1"), 0) << "Ghostscript is missing";
    }

    // Ghostscript's picture of the file: EPS cropped to its box, or a whole page of the box's
    // size; CMYK turned into RGB plainly, as the screen does. Its messages must be empty.
    Image Render(const char* name, bool eps = true) {
        const std::string out = folder_.File("gs.ppm"), log = folder_.File("gs.log");
        const std::string command =
            std::string("gs -q -dSAFER -dBATCH -dNOPAUSE -dUseFastColor -sDEVICE=ppmraw -r72 ") +
            (eps ? "-dEPSCrop "
                 : "-dDEVICEWIDTHPOINTS=216 -dDEVICEHEIGHTPOINTS=144 -dFIXEDMEDIA ") +
            "-sOutputFile='" + out + "' '" + folder_.File(name) + "' >'" + log + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(log);
        EXPECT_EQ(ReadFile(log), "");
        // "P6", comment lines, width, height, the largest value, one blank, the pixels.
        Image image;
        const std::string ppm = ReadFile(out);
        std::vector<std::string> fields;
        std::size_t at = 0;
        while (fields.size() < 4 && at < ppm.size()) {
            if (ppm[at] == '#') {
                at = ppm.find('\n', at);
                continue;
            }
            const std::size_t end = ppm.find_first_of(" \n", at);
            if (end == std::string::npos) break;
            if (end > at) fields.push_back(ppm.substr(at, end - at));
            at = end + 1;
        }
        if (fields.size() == 4 && fields[0] == "P6") {
            image.width = std::stoi(fields[1]);
            image.height = std::stoi(fields[2]);
            image.rgb = ppm.substr(at);
        }
        EXPECT_EQ(image.rgb.size(), 3u * image.width * image.height);
        return image;
    }

    // The screen's picture of the same drawing at 72 dpi, the page filling the surface.
    void DrawOnScreen(const std::vector<std::string>& texts, TestSurface& surface) {
        Lines lines(texts);
        DrawingContext context{};
        ASSERT_EQ(InitDrawingContext(nullptr, surface.Dc(), &context, kOutputPlainWindow), 0);
        ASSERT_EQ(context.state.dpi, 72);
        RunQekList(&context, lines.First());
        EXPECT_EQ(context.status, 0);
    }
};

const CmykColor kRed = MakeCmyk(0, 100, 100, 0);
const CmykColor kBlue = MakeCmyk(100, 100, 0, 0);
const CmykColor kGreen = MakeCmyk(100, 0, 100, 0);
const CmykColor kBlack = MakeCmyk(0, 0, 0, 100);

std::string Gx(int type, CmykColor pen, CmykColor fill, int style = 0, int width = 0) {
    return "GX " + std::to_string(type) + "," + std::to_string(pen) + "," + std::to_string(fill) +
           ",0," + std::to_string(style) + "," + std::to_string(width) + ",2,0";
}

// Objects as the editor writes them: placed by Translate, drawn around their centre.
const std::vector<std::string> kDrawing{
    ";EOH", "SS", "TR 750,1250",  "SC 1,1", Gx(2, kBlack, kRed),        "RE -500,500,500,-500,0",
    "RS",   "SS", "TR 2000,1000", "SC 1,1", Gx(1, kGreen, kBlue, 0, 2), "CI 0,0,500,500,0",
    "RS",   "SS", "TR 1500,250",  "SC 2,1", Gx(0, kGreen, kRed, 0, 3),  "LI -500,0,500,0,0",
    "RS",   "SS", "TR 2600,1700", "SC 1,1", Gx(2, kBlack, kGreen),      "PI 0,0,250,250,0,90",
    "RS",
};

TEST_F(PostScriptGhostscript, ShapesLandWhereTheScreenDrawsThem) {
    ASSERT_EQ(Export(kDrawing, 0x1400, "shapes.eps"), 0);
    const Image gs = Render("shapes.eps");
    ASSERT_EQ(gs.width, kPageWidth);
    ASSERT_EQ(gs.height, kPageHeight);
    TestSurface screen(kPageWidth, kPageHeight);
    DrawOnScreen(kDrawing, screen);

    struct Shape {
        COLORREF colour;
        const char* what;
        int left, top, right, bottom; // where the mapping puts it
    };
    const Shape shapes[] = {
        {RGB(255, 0, 0), "red square", 18, 18, 90, 90},
        {RGB(0, 0, 255), "blue disc", 108, 36, 180, 108},
        {RGB(0, 255, 0), "green pie", 187, 4, 205, 22},
    };
    for (const Shape& s : shapes) {
        // Each shape is looked for around its place only (the line is green as well).
        const int l = s.left - 8, t = s.top - 8, r = s.right + 9, b = s.bottom + 9;
        const Box theirs = FindColour(gs, s.colour, l, t, r, b);
        const Box ours = FindColour(screen, s.colour, l, t, r, b);
        ExpectSameBox(ours, theirs, s.what);
        EXPECT_NEAR(theirs.left, s.left, 2) << s.what;
        EXPECT_NEAR(theirs.top, s.top, 2) << s.what;
        EXPECT_NEAR(theirs.right, s.right, 2) << s.what;
        EXPECT_NEAR(theirs.bottom, s.bottom, 2) << s.what;
    }
    // The green line, 2 inches long and 6 points wide at scale 2 (its 3-point width doubled, as
    // on the screen), 18 points above the bottom.
    const Box line = FindColour(gs, RGB(0, 255, 0), 0, 115, kPageWidth, kPageHeight);
    ExpectSameBox(FindColour(screen, RGB(0, 255, 0), 0, 115, kPageWidth, kPageHeight), line,
                  "green line");
    // Solid lines have round ends, half the width beyond the end points.
    EXPECT_NEAR(line.left, 33, 1);
    EXPECT_NEAR(line.right, 183, 1);
    EXPECT_NEAR((line.top + line.bottom) / 2, 126, 1);
    EXPECT_NEAR(line.bottom - line.top, 6, 1);
    // The disc's green outline surrounds the blue.
    const Box ring = FindColour(gs, RGB(0, 255, 0), 100, 28, 188, 116);
    EXPECT_NEAR(ring.left, 107, 1);
    EXPECT_NEAR(ring.bottom, 109, 1);
}

TEST_F(PostScriptGhostscript, GreyOutputAndDashes) {
    const std::vector<std::string> drawing{
        "SS", Gx(2, kBlack, MakeCmyk(0, 0, 0, 50)), "RE 250,1750,1250,750,0",   "RS",
        "SS", Gx(0, kBlack, kBlack, 7, 2),          "LI 1500,1000,2900,1000,0", "RS"};
    ASSERT_EQ(Export(drawing, 0x0400, "grey.eps"), 0);
    const Image gs = Render("grey.eps");
    const COLORREF grey = gs.Pixel(54, 54);
    EXPECT_TRUE(grey == RGB(127, 127, 127) || grey == RGB(128, 128, 128)) << std::hex << grey;
    ExpectSameBox(FindColour(gs, grey), Box{18, 18, 90, 90, 1}, "grey square");
    // The dashed line: dark runs with gaps between them along y = 72.
    int changes = 0;
    bool dark = false;
    for (int x = 108; x < 208; ++x) {
        const bool now = gs.Pixel(x, 72) == RGB(0, 0, 0);
        if (now != dark) ++changes;
        dark = now;
    }
    EXPECT_GE(changes, 10);
}

// The text starts at its anchor, 36 points from the left, on the baseline 36 points above the
// bottom (row 108), as on the screen.
void ExpectTextPlace(const Box& theirs, const Box& ours) {
    ASSERT_GT(theirs.count, 50);
    EXPECT_NEAR(theirs.left, 37, 2);
    EXPECT_NEAR(ours.left, theirs.left, 2);
    EXPECT_NEAR(ours.top, theirs.top, 2);
    EXPECT_NEAR(ours.bottom, theirs.bottom, 2);
}

TEST_F(PostScriptGhostscript, QofTextAsOnTheScreen) {
    // QOF glyphs are written as their outlines: the same boxes as on the screen.
    const std::vector<std::string> drawing{
        "SS",
        "FT \"" + ToDos(enginetest::QofFixtureFolder() + "/BLOCKS.QOF") + "\",36,1,0," +
            std::to_string(kBlue) + ",0",
        "PR 500,500,\"ABiC\"", "RS"};
    ASSERT_EQ(Export(drawing, 0x1400, "text.eps"), 0);
    TestSurface screen(kPageWidth, kPageHeight);
    DrawOnScreen(drawing, screen);
    const Box theirs = FindColour(Render("text.eps"), RGB(0, 0, 255));
    const Box ours = FindColour(screen, RGB(0, 0, 255));
    ExpectTextPlace(theirs, ours);
    EXPECT_NEAR(ours.right, theirs.right, 2);
}

TEST_F(PostScriptGhostscript, TrueTypeTextInItsPostScriptTwin) {
    // Arial (Liberation Sans on the screen) comes out as Helvetica, with the Windows-1252 e
    // acute and the parentheses; its ink ends where the face's advances put the closing
    // parenthesis: 58.7 points of advances at 24 points, the last 2 of them its right bearing.
    const std::string text = "Hi (\xe9)";
    const std::vector<std::string> drawing{"SS",
                                           "FT \"Arial\",24,1,0," + std::to_string(kBlue) + ",0",
                                           "PR 500,500,\"" + text + "\"", "RS"};
    ASSERT_EQ(Export(drawing, 0x1400, "text.eps"), 0);
    TestSurface screen(kPageWidth, kPageHeight);
    DrawOnScreen(drawing, screen);
    const Box theirs = FindColour(Render("text.eps"), RGB(0, 0, 255));
    ExpectTextPlace(theirs, FindColour(screen, RGB(0, 0, 255)));
    EXPECT_NEAR(theirs.right, 92, 2);
}

TEST_F(PostScriptGhostscript, IllustratorFileIsPostScriptToo) {
    ASSERT_EQ(Export(kDrawing, 0x1200, "shapes.ai"), 0);
    const Image gs = Render("shapes.ai", false);
    ASSERT_EQ(gs.width, kPageWidth);
    ExpectSameBox(FindColour(gs, RGB(255, 0, 0)), Box{18, 18, 90, 90, 1}, "red square");
}

TEST_F(PostScriptGhostscript, LandscapePageStandsOnThePaper) {
    // Paper of 2 x 3 inches, the page across it: 3 inches wide and 2 high. The half-inch square
    // at the page's lower left corner lands at the upper left of the upright paper.
    GetSettings()->pageWidth = 2.0f;
    GetSettings()->pageHeight = 3.0f;
    GetSettings()->orientation = 1;
    ASSERT_EQ(Export({"SS", Gx(2, kBlack, kRed), "RE 0,500,500,0,0", "RS"}, 0x1400, "land.eps"), 0);
    const Image gs = Render("land.eps");
    ASSERT_EQ(gs.width, kPageHeight);
    ASSERT_EQ(gs.height, kPageWidth);
    ExpectSameBox(FindColour(gs, RGB(255, 0, 0), 0, 0, kPageHeight, kPageWidth),
                  Box{0, 0, 35, 35, 1}, "red square");
}

} // namespace
