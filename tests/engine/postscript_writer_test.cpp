// The PostScript text of every drawing statement: paths, lines, curves, circles, pies,
// rectangles, arrowheads, colours, dashes, widths and TrueType text, written exactly.
#include "engine/app_settings.h"
#include "engine/cmyk_color.h"
#include "engine/error_messages.h"
#include "postscript_test_support.h"
#include "qof_test_fonts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using enginetest::QofFixtureFolder;
using enginetest::ToDos;
using Texts = std::vector<std::string>;

const CmykColor kRed = MakeCmyk(0, 100, 100, 0);
const CmykColor kBlack = MakeCmyk(0, 0, 0, 100);
const std::string kRedK = "0.0000 1.0000 1.0000 0.0000 k";
const std::string kBlackK = "0.0000 0.0000 0.0000 1.0000 k";

// A GxSet line: render type, black pen, red fill, line style and width.
std::string Gx(int type, int style = 0, int width = 0) {
    return "GX " + std::to_string(type) + "," + std::to_string(kBlack) + "," +
           std::to_string(kRed) + ",0," + std::to_string(style) + "," + std::to_string(width) +
           ",2,0";
}

// The lines of GX: the statement colour, a solid dash and the width line.
Texts GxLines(const std::string& color, const std::string& width = "0.24 w") {
    return {color, "[] 0 d", "1 J", width};
}

Texts Join(std::initializer_list<Texts> parts) {
    Texts all;
    for (const Texts& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class PostScriptWriter : public enginetest::PostScriptTest {};

TEST_F(PostScriptWriter, RectangleWithOutlineAndFill) {
    EXPECT_EQ(Body({"SS", Gx(1), "RE 0,1000,1000,0,0", "RS"}),
              Join({GxLines(kRedK),
                    {"n", "0.00 72.00 m", "72.00 72.00 l", "72.00 0.00 l", "0.00 0.00 l",
                     "0.00 72.00 l", kRedK, "f", kBlackK, "s"}}));
}

TEST_F(PostScriptWriter, PathEndsAtItsResetState) {
    EXPECT_EQ(Body({"SS", Gx(0, 0, 2), "MT 0,0", "LT 1000,0", "CT 1000,500,500,1000,0,1000", "RS"}),
              Join({GxLines(kBlackK, "2.00 w"),
                    {"n", "0.00 0.00 m", "72.00 0.00 l", "72.00 36.00 36.00 72.00 0.00 72.00 c",
                     kBlackK, "S"}}));
    // A filled path is filled and then closed and stroked; a path of moves only is not painted.
    EXPECT_EQ(Body({"SS", Gx(1), "MT 0,0", "LT 1000,0", "LT 0,1000", "RS", "SS", "MT 5,5", "RS"}),
              Join({GxLines(kRedK),
                    {"n", "0.00 0.00 m", "72.00 0.00 l", "0.00 72.00 l", kRedK, "f", kBlackK, "s",
                     "n", "0.36 0.36 m"}}));
}

// Every render type ends a closed figure as the screen draws it: the outlined types stroke, the
// filled ones fill (gradients in their first colour), the invisible one paints nothing.
TEST_F(PostScriptWriter, RenderTypesPaintAsOnTheScreen) {
    const Texts fill{kRedK, "f"}, outline{kBlackK, "s"}, both{kRedK, "f", kBlackK, "s"};
    const Texts expected[7] = {outline, both, fill, both, fill, outline, {}};
    const Texts figure{"n",           "0.00 0.00 m", "0.07 0.00 l",
                       "0.07 0.07 l", "0.00 0.07 l", "0.00 0.00 l"};
    for (int type = 0; type <= 6; ++type) {
        Texts body = Body({"SS", Gx(type), "RE 0,0,1,1,0", "RS"});
        ASSERT_GE(body.size(), 4u + figure.size()) << type;
        body.erase(body.begin(), body.begin() + 4 + static_cast<long>(figure.size()));
        EXPECT_EQ(body, expected[type]) << "render type " << type;
    }
    // The open outline of a path is stroked without closing it; a closed outline closes it.
    EXPECT_EQ(Body({"SS", Gx(5), "MT 0,0", "LT 1000,0", "RS"}).back(), "s");
    EXPECT_EQ(Body({"SS", Gx(0), "MT 0,0", "LT 1000,0", "RS"}).back(), "S");
}

TEST_F(PostScriptWriter, ColoursInCmykOrGrey) {
    const std::string cyan = "GX 0," + std::to_string(MakeCmyk(100, 0, 0, 0)) + ",0,0,0,0,2,0";
    EXPECT_EQ(Body({"SS", cyan, "RS"}, 0x1400).front(), "1.0000 0.0000 0.0000 0.0000 k");
    EXPECT_EQ(Body({"SS", cyan, "RS"}, 0x0400).front(), "0.7000 g");
    const std::string mixed = "GX 0," + std::to_string(MakeCmyk(20, 40, 60, 10)) + ",0,0,0,0,2,0";
    EXPECT_EQ(Body({"SS", mixed, "RS"}, 0x0400).front(), "0.5800 g");
    const std::string dark =
        "GX 0," + std::to_string(MakeCmyk(100, 100, 100, 100)) + ",0,0,0,0,2,0";
    EXPECT_EQ(Body({"SS", dark, "RS"}, 0x0400).front(), "0.0000 g");
    // The colour statements' colour: the fill colour for render type 1, else the pen colour.
    EXPECT_EQ(Body({"SS", Gx(2), "PS 1", "RS"}), Join({GxLines(kBlackK), {kRedK}}));
}

TEST_F(PostScriptWriter, DashesAndWidths) {
    struct Case {
        int style;
        Texts lines;
    };
    const Case cases[] = {
        {0, {"[] 0 d", "1 J"}},
        {7, {"[4 4 4 4] 0 d", "0 J"}},
        {1, {"[1 1 1 1 1 1 1 1 1] 0 d", "0 J"}},
        {6, {"[4 12] 0 d", "0 J"}},
        {10, {"[9 1 2 1 2 1] 0 d", "0 J"}},
        // The arrowhead bit does not change the dash of the style below it.
        {0x107, {"[4 4 4 4] 0 d", "0 J"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Body({"SS", "LS " + std::to_string(c.style), "RS"}), c.lines) << c.style;
    EXPECT_EQ(Body({"SS", "LW 0", "LW 3", "LW 40", "RS"}), (Texts{"0.24 w", "3.00 w", "12.00 w"}));
    // Widths grow with the scale; the thinnest line stays thin.
    EXPECT_EQ(Body({"SS", "SC 1.5,3", "LW 2", "LW 0", "RS"}), (Texts{"3.00 w", "0.24 w"}));
}

TEST_F(PostScriptWriter, LinesRepeatWithTheirIncrements) {
    EXPECT_EQ(Body({"SS", Gx(0), "LI 0/1000,0,1000/1000,0/500,1", "RS"}),
              Join({GxLines(kBlackK),
                    {"n", "0.00 0.00 m", "72.00 0.00 l", kBlackK, "S", "n", "72.00 0.00 m",
                     "144.00 36.00 l", kBlackK, "S"}}));
    EXPECT_EQ(Body({"SS", Gx(0), "LI 0,0,1000,0,-1", "RS"}), GxLines(kBlackK));
    EXPECT_EQ(Body({"SS", Gx(0), "CU 0,0,0,1000,1000,1000,1000,0", "RS"}),
              Join({GxLines(kBlackK),
                    {"n", "0.00 0.00 m", "0.00 72.00 72.00 72.00 72.00 0.00 c", kBlackK, "S"}}));
    const Texts two = Body({"SS", Gx(2), "RE 0/1000,0,1000/1000,1000,1", "RS"});
    ASSERT_EQ(two.size(), 4u + 2 * 8);
    EXPECT_EQ(two[5], "0.00 0.00 m");
    EXPECT_EQ(two[13], "72.00 0.00 m");
}

TEST_F(PostScriptWriter, CircleOfFourQuarterArcs) {
    EXPECT_EQ(
        Body({"SS", Gx(0), "CI 1000,1000,500,250,0", "RS"}),
        Join({GxLines(kBlackK),
              {"n", "108.00 72.00 m", "108.00 62.10 91.80 54.00 72.00 54.00 c",
               "52.20 54.00 36.00 62.10 36.00 72.00 c", "36.00 81.90 52.20 90.00 72.00 90.00 c",
               "91.80 90.00 108.00 81.90 108.00 72.00 c", kBlackK, "s"}}));
    // Repeated circles move their centre and radii.
    const Texts two = Body({"SS", Gx(0), "CI 0/1000,0,500/500,500,1", "RS"});
    EXPECT_EQ(two[5], "36.00 0.00 m");
    EXPECT_EQ(two[13], "144.00 0.00 m");
}

std::string PiePoint(int degrees, float radius) {
    const AppSettings* s = GetSettings();
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f l",
                  static_cast<double>(s->cosTable[degrees] * radius * 0.072f),
                  static_cast<double>(s->sinTable[degrees] * radius * 0.072f));
    return text;
}

TEST_F(PostScriptWriter, PieStepsThreeDegrees) {
    Texts body = Body({"SS", Gx(2), "PI 0,0,1000,1000,0,10", "RS"});
    body.erase(body.begin(), body.begin() + 4);
    EXPECT_EQ(body,
              (Texts{"n", "0.00 0.00 m", PiePoint(0, 1000), PiePoint(3, 1000), PiePoint(6, 1000),
                     PiePoint(9, 1000), PiePoint(10, 1000), "0.00 0.00 l", kRedK, "f"}));
    // A negative sweep writes only the start point; angles come into 0-359.
    body = Body({"SS", Gx(2), "PI 0,0,1000,1000,390,-5", "RS"});
    body.erase(body.begin(), body.begin() + 4);
    EXPECT_EQ(body, (Texts{"n", "0.00 0.00 m", PiePoint(30, 1000), "0.00 0.00 l", kRedK, "f"}));
    // Beyond a full turn the wedge is the whole ellipse: 121 edge points.
    for (const char* sweep : {"360", "100000000"}) {
        body = Body({"SS", Gx(2), std::string("PI 0,0,1000,1000,0,") + sweep, "RS"});
        EXPECT_EQ(body.size(), 4u + 2 + 121 + 1 + 2) << sweep;
    }
}

TEST_F(PostScriptWriter, ArrowheadAtTheEndOfALine) {
    const Texts head{"1.00 w",       "[] 0 d",       "1 J", "n", "56.00 4.00 m", "56.00 -4.00 l",
                     "72.00 0.00 l", "56.00 4.00 l", kRedK, "f", kBlackK,        "s",
                     "0.24 w",       "[] 0 d",       "1 J"};
    EXPECT_EQ(Body({"SS", Gx(0, 256), "LI 0,0,1000,0,0", "RS"}),
              Join({GxLines(kBlackK), head, {"n", "0.00 0.00 m", "56.00 0.00 l", kBlackK, "S"}}));
    // The head and the width keep their size in points at the object's scale, as on the screen:
    // twice as large at scale 2, and the last width and the dashed style come back after it.
    EXPECT_EQ(Body({"SS", "SC 2,2", Gx(0, 256 + 7, 3), "LI 0,0,1000,0,0", "RS"}),
              (Texts{kBlackK,         "[4 4 4 4] 0 d",
                     "0 J",           "6.00 w",
                     "1.00 w",        "[] 0 d",
                     "1 J",           "n",
                     "64.00 20.00 m", "64.00 -20.00 l",
                     "144.00 0.00 l", "64.00 20.00 l",
                     kRedK,           "f",
                     kBlackK,         "s",
                     "6.00 w",        "[4 4 4 4] 0 d",
                     "0 J",           "n",
                     "0.00 0.00 m",   "64.00 0.00 l",
                     kBlackK,         "S"}));
    // A curve's head sits at its end, along its last control point.
    const Texts curve = Body({"SS", Gx(0, 256), "CU 0,0,0,1000,0,1000,1000,1000", "RS"});
    EXPECT_EQ(curve[8], "56.00 76.00 m");
    EXPECT_EQ(curve[10], "72.00 72.00 l");
    EXPECT_EQ(curve[20], "0.00 0.00 m");
    EXPECT_EQ(curve[21], "0.00 72.00 0.00 72.00 56.00 72.00 c");
}

TEST_F(PostScriptWriter, ArrowheadPointsInEveryDirection) {
    // The tip lies on the end point and the line stops at the base, 16 points back.
    struct Case {
        const char* line;
        const char* end;
    };
    const Case cases[] = {{"LI 1000,0,0,0,0", "16.00 0.00 l"},
                          {"LI 0,0,0,1000,0", "0.00 56.00 l"},
                          {"LI 0,1000,0,0,0", "0.00 16.00 l"},
                          {"LI 0,0,1000,1000,0", "60.69 60.69 l"}};
    for (const Case& c : cases) {
        const Texts body = Body({"SS", Gx(0, 256), c.line, "RS"});
        ASSERT_EQ(body.size(), 24u) << c.line;
        EXPECT_EQ(body[21], c.end) << c.line;
    }
}

TEST_F(PostScriptWriter, TrueTypeText) {
    const std::string font = "FT \"Times New Roman\",18,1,0," + std::to_string(kRed) + ",0";
    // Bytes outside printable ASCII go as octal escapes.
    const Texts lines{"SS", font, "PR 1000,2000,\"a(b)c\\x\xe9\tz\"", "RS"};
    EXPECT_EQ(Body(lines),
              (Texts{kRedK, "/TimesNewRoman 18.000 18.000 0.000 0 z",
                     "[0.000 0.000 0.000 0.000 72.000 144.000]e",
                     "(a\\(b\\)c\\\\x\\351\\011z)t"}));
    // The Illustrator form keeps the face's words.
    SetTemplate("%%Begin_Program\n", "ai.txt");
    EXPECT_EQ(Body(lines, 0x1200)[1], "/Times New Roman 18.000 18.000 0.000 0 z");
    // A Print without a font stops the export.
    EXPECT_EQ(Export({"PR 0,0,\"x\""}), ErrorNullFont);
}

// The Font line of the BLOCKS fixture font (1000 units per em) at 36 points: half a drawing unit
// per font unit.
std::string Blocks(int style, CmykColor pen = kBlack, CmykColor fill = kRed) {
    return "FT \"" + ToDos(QofFixtureFolder() + "/BLOCKS.QOF") + "\",36," + std::to_string(style) +
           "," + std::to_string(pen) + "," + std::to_string(fill) + ",0";
}

// The outline of a BLOCKS 'A' (a 500 x 700 box 50 units right of the pen) at x points.
Texts BlockA(float x, const Texts& paint, float scale = 1.0f, float xScale = 1.0f) {
    auto at = [&](float fx, float fy) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f %.2f", static_cast<double>(x + fx * xScale * scale),
                      static_cast<double>(fy * scale));
        return std::string(text);
    };
    Texts lines{"n",
                at(1.8f, 0.0f) + " m",
                at(19.8f, 0.0f) + " l",
                at(19.8f, 25.2f) + " l",
                at(1.8f, 25.2f) + " l",
                at(1.8f, 0.0f) + " l"};
    lines.insert(lines.end(), paint.begin(), paint.end());
    return lines;
}

const Texts kThinSolid{"0.24 w", "[] 0 d", "1 J"};

TEST_F(PostScriptWriter, QofTextAsTheOutlinesOfItsGlyphs) {
    const Texts fill{kRedK, "f"};
    EXPECT_EQ(Body({"SS", Blocks(1), "PR 0,0,\"AA\"", "RS"}),
              Join({kThinSolid, BlockA(0.0f, fill), BlockA(21.6f, fill), kThinSolid}));
    // A character without a glyph takes no room; a space takes its advance.
    EXPECT_EQ(Body({"SS", Blocks(1), "PR 0,0,\"AZA\"", "RS"}),
              Join({kThinSolid, BlockA(0.0f, fill), BlockA(21.6f, fill), kThinSolid}));
    EXPECT_EQ(Body({"SS", Blocks(1), "PR 0,0,\"A A\"", "RS"}),
              Join({kThinSolid, BlockA(0.0f, fill), BlockA(32.4f, fill), kThinSolid}));
    // At scale 2 the glyphs are twice as large, the pen moves twice as far.
    EXPECT_EQ(Body({"SS", "SC 2,2", Blocks(1), "PR 0,0,\"AA\"", "RS"}),
              Join({kThinSolid, BlockA(0.0f, fill, 2.0f), BlockA(43.2f, fill, 2.0f), kThinSolid}));
}

TEST_F(PostScriptWriter, QofStylesOutlineWidthSlantAndContours) {
    // Outlined Bold: a 1-point outline (36 / 72, doubled), glyphs 1.25 times as wide, stroked in
    // the pen colour; the width and the dashed style of the drawing come back after the text.
    const Texts bold = Body({"SS", "LW 2", "LS 7", Blocks(6), "PR 0,0,\"A\"", "RS"});
    EXPECT_EQ(bold, Join({{"2.00 w", "[4 4 4 4] 0 d", "0 J", "1.00 w", "[] 0 d", "1 J"},
                          BlockA(0.0f, {kBlackK, "s"}, 1.0f, 1.25f),
                          {"2.00 w", "[4 4 4 4] 0 d", "0 J"}}));
    // Filled and Outlined: both.
    const Texts both = Body({"SS", Blocks(3), "PR 0,0,\"A\"", "RS"});
    EXPECT_EQ(Texts(both.end() - 7, both.end() - 3), (Texts{kRedK, "f", kBlackK, "s"}));
    // Italic slants x by a quarter of y: the top corners move 175 units right.
    const Texts italic = Body({"SS", Blocks(0x11), "PR 0,0,\"A\"", "RS"});
    EXPECT_EQ(italic[5], "19.80 0.00 l");
    EXPECT_EQ(italic[6], "26.10 25.20 l");
    // 'i' has two contours, each closed on its own; 'C' is placed by its hint anchor.
    const Texts i = Body({"SS", Blocks(1), "PR 0,0,\"i\"", "RS"});
    EXPECT_EQ(
        Texts(i.begin() + 3, i.end() - 5),
        (Texts{"n", "1.80 0.00 m", "5.40 0.00 l", "5.40 18.00 l", "1.80 18.00 l", "1.80 0.00 l",
               "1.80 21.60 m", "5.40 21.60 l", "5.40 25.20 l", "1.80 25.20 l", "1.80 21.60 l"}));
    const Texts c = Body({"SS", Blocks(1), "PR 0,0,\"C\"", "RS"});
    EXPECT_EQ(c[4], "3.60 0.00 m");
}

// The two numbers before the operator of a line.
void ExpectPoint(const std::string& line, double x, double y) {
    double px = 0, py = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf", &px, &py), 2) << line;
    // The curve stepper measures the path to within a few parts in ten thousand.
    EXPECT_NEAR(px, x, 0.1) << line;
    EXPECT_NEAR(py, y, 0.1) << line;
}

TEST_F(PostScriptWriter, QofTextAlongItsPath) {
    // A straight path of 3000 units under a text 600 units wide: the glyphs stretch five times.
    const Texts flat =
        Body({"SS", Blocks(1), "TP 0,0,1000,0,2000,0,3000,0", "PR 0,0,\"AA\"", "RS"});
    ASSERT_EQ(flat.size(), 22u);
    ExpectPoint(flat[4], 9.0, 0.0);
    ExpectPoint(flat[6], 99.0, 25.2);
    ExpectPoint(flat[12], 117.0, 0.0);
    ExpectPoint(flat[14], 207.0, 25.2);
    // Up the page: the glyphs turn a quarter to the left and climb the path.
    const Texts up = Body({"SS", Blocks(1), "TP 0,0,0,1000,0,2000,0,3000", "PR 0,0,\"AA\"", "RS"});
    ASSERT_EQ(up.size(), 22u);
    ExpectPoint(up[4], 0.0, 9.0);
    ExpectPoint(up[6], -25.2, 99.0);
    ExpectPoint(up[12], 0.0, 117.0);
}

TEST_F(PostScriptWriter, NumbersBeyondSinglePrecisionBecomeZero) {
    // A variable squared beyond the float range.
    EXPECT_EQ(Body({"QD v 1000000000", "v *= v", "v *= v", "v *= v", "SS", Gx(0), "MT v,0",
                    "LT -0.001,0", "RS"}),
              Join({GxLines(kBlackK), {"n", "0.00 0.00 m", "0.00 0.00 l", kBlackK, "S"}}));
}

} // namespace
