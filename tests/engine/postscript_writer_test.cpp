// The PostScript text of every drawing statement: paths, lines, curves, circles, pies,
// rectangles, arrowheads, colours, dashes, widths and TrueType text, written exactly.
#include "engine/app_settings.h"
#include "engine/cmyk_color.h"
#include "engine/error_messages.h"
#include "postscript_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using enginetest::FakeTrueType;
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
    // The head keeps its size in points at the object's scale, as on the screen: twice as large
    // at scale 2, and the last width and the dashed style come back after it.
    EXPECT_EQ(Body({"SS", "SC 2,2", Gx(0, 256 + 7, 3), "LI 0,0,1000,0,0", "RS"}),
              (Texts{kBlackK,         "[4 4 4 4] 0 d",
                     "0 J",           "3.00 w",
                     "1.00 w",        "[] 0 d",
                     "1 J",           "n",
                     "64.00 20.00 m", "64.00 -20.00 l",
                     "144.00 0.00 l", "64.00 20.00 l",
                     kRedK,           "f",
                     kBlackK,         "s",
                     "3.00 w",        "[4 4 4 4] 0 d",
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
    FakeTrueType::Install();
    const std::string font = "FT \"Times New Roman\",18,1,0," + std::to_string(kRed) + ",0";
    const Texts lines{"SS", font, "PR 1000,2000,\"a(b)c\\x\"", "RS"};
    EXPECT_EQ(Body(lines),
              (Texts{kRedK, "/TimesNewRoman 18.000 18.000 0.000 0 z",
                     "[0.000 0.000 0.000 0.000 72.000 144.000]e", "(a\\(b\\)c\\\\x)t"}));
    // The Illustrator form keeps the face's words.
    SetTemplate("%%Begin_Program\n", "ai.txt");
    EXPECT_EQ(Body(lines, 0x1200)[1], "/Times New Roman 18.000 18.000 0.000 0 z");
    // A Print without a font stops the export.
    EXPECT_EQ(Export({"PR 0,0,\"x\""}), ErrorNullFont);
}

TEST_F(PostScriptWriter, NumbersBeyondSinglePrecisionBecomeZero) {
    // A variable squared beyond the float range.
    EXPECT_EQ(Body({"QD v 1000000000", "v *= v", "v *= v", "v *= v", "SS", Gx(0), "MT v,0",
                    "LT -0.001,0", "RS"}),
              Join({GxLines(kBlackK), {"n", "0.00 0.00 m", "0.00 0.00 l", kBlackK, "S"}}));
}

} // namespace
