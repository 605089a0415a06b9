// The drawing statements on a memory device context: shapes land on the pixels the mapping
// predicts, attributes and their clamps, paths, Clear, arrowheads, Pie under rotation, the Font
// statement through the font hooks, and drawings whose fonts, texts and blocks have no host.
#include "engine/cmyk_color.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/font_hooks.h"
#include "engine/host_hooks.h"
#include "engine/palette.h"
#include "engine/qek_interpreter.h"
#include "engine/qek_line_parser.h"
#include "engine_test_support.h"
#include "platform/testing/headless_session.h"
#include "qek_test_support.h"
#include "test_surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enginetest::Lines;
using enginetest::TestSurface;

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
// Colours appear in a drawing line as plain decimal numbers, so the packed values are turned into
// text once and pasted into the statements.
const std::string kRedCmyk = std::to_string(MakeCmyk(0, 100, 100, 0));
const std::string kBlackCmyk = std::to_string(MakeCmyk(0, 0, 0, 100));

// A plain-window context on a white 200 x 150 surface, mapped one drawing unit to one pixel
// (y up from the bottom edge: device y = 150 - y).
class Statements : public ::testing::Test {
protected:
    static constexpr int kHeight = 150;
    void SetUp() override {
        platform::testing::UseHeadless();
        // If the context cannot be set up the assertion ends the setup, and the test body is not
        // run against a half-made context.
        ASSERT_EQ(InitDrawingContext(nullptr, surface_.Dc(), &context_, kOutputPlainWindow), 0);
        context_.state.deviceScaleX = context_.state.deviceScaleY = 1.0f;
    }
    // The line list lives until the status has been read. The context and surface belong to the
    // fixture, so a second call in the same test draws on top of the first.
    int Run(const std::vector<std::string>& texts) {
        Lines lines(texts);
        RunQekList(&context_, lines.First());
        return context_.status;
    }
    // Takes drawing units, so At(20, 15) reads device row 135.
    COLORREF At(int x, int y) const { return surface_.Pixel(x, kHeight - y); }

    // Declared before the context, so the surface is built first and destroyed last; the context
    // works with its device context.
    TestSurface surface_{200, kHeight};
    DrawingContext context_{};
};

TEST_F(Statements, RectOutlinesAndFills) {
    // The first three GX values are the render type, the pen colour and the fill colour. The
    // outline lies on the given coordinates themselves: columns 10 and 30 are black, while 9 and
    // 31 stay white.
    EXPECT_EQ(
        Run({"SS", "GX 1," + kBlackCmyk + "," + kRedCmyk + ",0,0,0,2,0", "RE 10,10,30,20", "RS"}),
        0);
    EXPECT_EQ(At(20, 15), kRed);
    EXPECT_EQ(At(10, 15), kBlack);
    EXPECT_EQ(At(30, 15), kBlack);
    EXPECT_EQ(At(20, 10), kBlack);
    EXPECT_EQ(At(20, 20), kBlack);
    EXPECT_EQ(At(9, 15), kWhite);
    EXPECT_EQ(At(31, 15), kWhite);
    EXPECT_EQ(At(20, 21), kWhite);
    EXPECT_EQ(At(20, 9), kWhite);
}

TEST_F(Statements, RepeatedLinesStepByTheirIncrements) {
    // The last value counts the repeats after the first line. Starting at y 10 with a step of 5, a
    // count of 2 gives three lines, at 10, 15 and 20. A count of -1 draws nothing, so row 100
    // stays white.
    EXPECT_EQ(Run({"LI 0/0,10/5,40/0,10/5,2", "LI 0,100,40,100,-1"}), 0);
    for (int y : {10, 15, 20}) EXPECT_EQ(At(20, y), kBlack) << y;
    for (int y : {12, 17, 25, 100}) EXPECT_EQ(At(20, y), kWhite) << y;
}

// Both lines are parsed into the same state, and nothing is drawn. The Line gives four values and
// no count; parsing clears only the first eight slots, so x2 keeps the 3 from the GX line and
// would act as the count.
TEST_F(Statements, RepeatCountCarriesOverFromTheSlotsOfEarlierLines) {
    QekRunState run{};
    char gx[] = "GX 0,0,0,0,3";
    char line[] = "LI 0,0,10,0";
    run.line = gx;
    ASSERT_EQ(ParseQekLine(&run), 0);
    run.line = line;
    ASSERT_EQ(ParseQekLine(&run), 0);
    // The fifth GxSet value sits in the slot of the Line's repeat count.
    EXPECT_EQ(run.argX[2], 3.0);
}

TEST_F(Statements, CircDrawsAnEllipseAboutItsCentre) {
    EXPECT_EQ(Run({"GX 2," + kBlackCmyk + "," + kRedCmyk + ",0,0,0,2,0", "CI 60,60,30,15"}), 0);
    EXPECT_EQ(At(60, 60), kRed);
    EXPECT_EQ(At(35, 60), kRed);
    EXPECT_EQ(At(60, 72), kRed);
    EXPECT_EQ(At(25, 60), kWhite);
    EXPECT_EQ(At(60, 80), kWhite);
    // This point lies inside the bounding rectangle but outside the ellipse: (24/30) squared plus
    // (10/15) squared is about 1.08. A filled rectangle would fail here.
    EXPECT_EQ(At(84, 70), kWhite);
}

TEST_F(Statements, PieTurnsOnceWithTheStateRotation) {
    EXPECT_EQ(Run({"SS", "GX 2," + kBlackCmyk + "," + kRedCmyk + ",0,0,0,2,0", "TR 100,70", "RO 90",
                   "PI 0,0,40,40,0,90", "RS"}),
              0);
    // The wedge from 0 to 90 degrees, turned by 90: the upper left quarter.
    EXPECT_EQ(At(85, 85), kRed);
    // Without the rotation the wedge would cover this point, and turned twice it would cover the
    // one at 85,55. Both must stay white for the rotation to have been applied exactly once.
    EXPECT_EQ(At(115, 85), kWhite);
    EXPECT_EQ(At(85, 55), kWhite);
    EXPECT_EQ(At(115, 55), kWhite);
}

TEST_F(Statements, ClearLeavesTheFillOfTheNextShape) {
    EXPECT_EQ(Run({"GX 2," + kBlackCmyk + "," + kRedCmyk + ",0,0,0,2,0", "RE 0,0,100,100",
                   "CR 10,10,40,40", "RE 60,60,80,80"}),
              0);
    EXPECT_EQ(At(20, 20), kWhite);
    EXPECT_EQ(At(50, 50), kRed);
    // The second rectangle names no colour of its own, so it is red only if Clear has put the fill
    // back after painting white.
    EXPECT_EQ(At(70, 70), kRed);
}

TEST_F(Statements, ClearUnderARotationDoesNothing) {
    EXPECT_EQ(
        Run({"GX 2,0," + kRedCmyk + ",0,0,0,2,0", "RE 0,0,100,100", "SS", "RO 10", "CR", "RS"}), 0);
    // While the state is rotated by 10 degrees the Clear is passed over without an error, and the
    // red stays.
    EXPECT_EQ(At(50, 50), kRed);
    // With the rotation gone, the same statement without coordinates wipes the surface, including
    // this point.
    EXPECT_EQ(Run({"CR"}), 0);
    EXPECT_EQ(At(50, 50), kWhite);
}

TEST_F(Statements, PathIsRenderedByTheResetStateRightAfterIt) {
    // MoveTo and LineTo only collect points here; the RS directly behind them draws the path.
    EXPECT_EQ(Run({"SS", "MT 10,10", "LT 40,10", "LT 40,40", "RS"}), 0);
    EXPECT_EQ(At(25, 10), kBlack);
    EXPECT_EQ(At(40, 25), kBlack);
    // The same path moved 100 units to the right, onto untouched pixels. A GX between the last
    // point and the RS means the path is not drawn.
    EXPECT_EQ(Run({"SS", "MT 110,10", "LT 140,10", "LT 140,40", "GX 0,0,0,0,0,0,2,0", "RS"}), 0);
    EXPECT_EQ(At(125, 10), kWhite);
}

TEST_F(Statements, ArrowheadIsSizedInPoints) {
    // 96 dpi: the arrow's size unit is (2 x width + 4) x 96 / 72 = 5.3 pixels; the head is four
    // units long and two wide, its base 21 pixels behind the tip.
    EXPECT_EQ(Run({"LS 256", "LI 10,50,90,50,0"}), 0);
    EXPECT_EQ(At(86, 50), kBlack);
    // This column lies 18 pixels behind the tip at 90, where the head reaches about 4.5 pixels to
    // each side. Points 3 off the axis are therefore black and the one 7 off is white.
    EXPECT_EQ(At(72, 53), kBlack);
    EXPECT_EQ(At(72, 47), kBlack);
    EXPECT_EQ(At(72, 57), kWhite);
    // The head's base is near x 69, so at 60 only the thin shaft is left and a point 3 above it
    // stays white.
    EXPECT_EQ(At(60, 53), kWhite);
}

struct AttributeCase {
    std::string line;
    int index; // offset into the attribute fields checked below
    long long expected;
};

// The index equals the position of the value in a GX statement, counted from 0, which lets the
// single-attribute statements and GX share one table.
long long AttributeValue(const GxAttributes& a, int index) {
    switch (index) {
    case 0:
        return a.renderType;
    case 1:
        return a.penColor;
    case 2:
        return a.fillColor;
    case 4:
        return a.lineStyle;
    case 5:
        return a.lineWidth;
    case 6:
        return a.bezier;
    case 9:
        return a.gradientSteps;
    case 10:
        return a.gradientXOffset;
    case 12:
        return a.gradientAngle;
    case 13:
        return a.gradientParameter;
    // An index without a case gives -1, so a mistyped table row shows up as a mismatch.
    default:
        return -1;
    }
}

class Attributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(Attributes, AreClampedAndStored) {
    platform::testing::UseHeadless();
    DrawingContext context{};
    // Storing attributes needs neither a window nor a device context, so both are null.
    InitDrawingContext(nullptr, nullptr, &context, kOutputWorld);
    QekRunState run{};
    // A local copy gives the run state writable characters that last until the checks are done.
    std::string text = GetParam().line;
    run.line = text.data();
    ASSERT_EQ(RunQekLine(&context, &run, kRunAll), 0);
    EXPECT_EQ(AttributeValue(context.state.attributes, GetParam().index), GetParam().expected);
}

// Values out of range are moved to the nearest limit: ink 120 becomes 100 and -5 becomes 0, width
// 20 becomes 12, and angle 400 becomes 360. LS 264 is kept although LS 20 is cut to 11, so the
// limit does not apply to the whole number. 65548 is 65536 + 12, so a clamp and a cut to 16 bits
// both give 12. The GX row is repeated to check four of its values, 5000, -300, 400 and 101, one
// at a time.
INSTANTIATE_TEST_SUITE_P(
    Table, Attributes,
    ::testing::Values(AttributeCase{"RL 120,-5,50,50", 1, MakeCmyk(100, 0, 50, 50)},
                      AttributeCase{"RF 0,100,100,0", 2, MakeCmyk(0, 100, 100, 0)},
                      AttributeCase{"CL 1684300900", 1, 0x64646464},
                      AttributeCase{"LS 264", 4, 264}, AttributeCase{"LS 20", 4, 11},
                      AttributeCase{"LW 20", 5, 12}, AttributeCase{"LW 65548", 5, 12},
                      AttributeCase{"PS 9", 0, 6}, AttributeCase{"BZ -3", 6, 0},
                      AttributeCase{"GX 3,0,0,0,0,0,2,0,1,5000,-300,0,400,101", 9, 1000},
                      AttributeCase{"GX 3,0,0,0,0,0,2,0,1,5000,-300,0,400,101", 10, -100},
                      AttributeCase{"GX 3,0,0,0,0,0,2,0,1,5000,-300,0,400,101", 12, 360},
                      AttributeCase{"GX 3,0,0,0,0,0,2,0,1,5000,-300,0,400,101", 13, 100}));

// A font of the font hooks, counted.
struct FakeFont {
    FontSpec spec;
    int references;
};
// The hooks are lambdas without captures, so their counters have to live outside them. Installing
// the fakes sets both back to 0.
int released = 0;
int loaded = 0;
// The pointer is only passed around under the engine's type; the hooks turn it back before they
// touch any field.
LoadedFont* ToLoaded(FakeFont* f) {
    return reinterpret_cast<LoadedFont*>(f);
}
FakeFont* ToFake(LoadedFont* f) {
    return reinterpret_cast<FakeFont*>(f);
}

// With loadFails set, the retain, release and spec hooks still work, and only the request for a
// new font comes back null.
void InstallFakeFonts(bool loadFails) {
    released = loaded = 0;
    FontHooks* fonts = GetFontHooks();
    fonts->retainFont = [](LoadedFont* f) { ++ToFake(f)->references; };
    fonts->releaseFont = [](LoadedFont** f) {
        ++released;
        FakeFont* fake = ToFake(*f);
        // Catches a release without a matching reference. The assertion leaves the hook at once,
        // so the count does not go below 0.
        ASSERT_GT(fake->references, 0) << "released once too often";
        // The last release frees the fake, and in every case the caller's pointer is cleared
        // afterwards, so the reference given up cannot be used again through it.
        if (--fake->references == 0) delete fake;
        *f = nullptr;
    };
    fonts->getFontSpec = [](LoadedFont* f) { return &ToFake(f)->spec; };
    if (loadFails) {
        GetHostHooks()->getFont = [](char*, const char*, int) -> LoadedFont* { return nullptr; };
    } else {
        GetHostHooks()->getFont = [](char*, const char* name, int) {
            ++loaded;
            FakeFont* font = new FakeFont{};
            // The hook receives the bare face name, while the spec parser is given it in quotes,
            // as in a Font statement.
            ParseFontSpec(&font->spec, (std::string("\"") + name + "\"").c_str());
            // The new font starts with one reference, which passes to whoever asked for it.
            font->references = 1;
            return ToLoaded(font);
        };
    }
}

TEST_F(Statements, FontOfTheSameFaceIsKeptAndTakesTheNewSize) {
    InstallFakeFonts(false);
    QekRunState run{};
    GraphicsState states[kQekSavedStates];
    // The lines are run one at a time through RunQekLine, so the test supplies the stack for saved
    // states itself.
    run.stateStack = states;
    // Saves a state without a font, the one that the restore at the end has to bring back.
    SaveGraphicsState(&context_, &run);
    for (std::string text :
         {std::string("FT \"Arial\",12,1,0,0,0"), std::string("FT \"arial\",30,5,7,8,9")}) {
        run.line = text.data();
        ASSERT_EQ(RunQekLine(&context_, &run, kRunAll), 0);
    }
    // The faces differ only in case, so the second line loads nothing and changes the spec of the
    // font already held to size 30, style 5 and fill colour 8.
    EXPECT_EQ(loaded, 1);
    ASSERT_NE(context_.state.font, nullptr);
    const FontSpec& spec = ToFake(context_.state.font)->spec;
    EXPECT_EQ(spec.size, 30.0f);
    EXPECT_EQ(spec.style, 5);
    EXPECT_EQ(spec.fillColor, 8u);
    std::string other = "FT \"Times New Roman\",10";
    run.line = other.data();
    ASSERT_EQ(RunQekLine(&context_, &run, kRunAll), 0);
    // A different face needs a second load, and the Arial font is released in exchange.
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(released, 1);
    RestoreGraphicsState(&context_, &run);
    // Restoring drops the Times font too, so both loads are matched by a release.
    EXPECT_EQ(released, 2);
    EXPECT_EQ(context_.state.font, nullptr);
}

TEST_F(Statements, FailedFontLoadReleasesTheOldFontOnce) {
    InstallFakeFonts(false);
    EXPECT_EQ(Run({"SS", "FT \"Arial\",12", "RS"}), 0);
    // The font loaded between SS and RS belongs to that state, and leaving the state releases it.
    EXPECT_EQ(released, 1);
    InstallFakeFonts(true);
    // This font is current before the run and carries one reference, held by the context.
    FakeFont* outer = new FakeFont{};
    outer->references = 1;
    context_.state.font = ToLoaded(outer);
    // The Font line lets go of the current font before it asks for the new one, so the end of
    // the run does not release it a second time: the font's references balance.
    EXPECT_EQ(Run({"SS", "FT \"Nofont\",12", "RS"}), ErrorIllegalFont);
    // Despite the failed load, the outer font must be current again with its single reference. The
    // pointer is asserted first because the count is read from the same object.
    ASSERT_EQ(context_.state.font, ToLoaded(outer));
    EXPECT_EQ(outer->references, 1);
    // Gives up the remaining reference, which deletes the fake.
    ReleaseCurrentFont(&context_);
}

TEST_F(Statements, QofFontMissingFromFontsGivesStatusEleven) {
    InstallFakeFonts(false);
    EXPECT_EQ(Run({"SS", "FT \"missing.qof\",12", "RS"}), ErrorIllegalFont);
    // A missing face ending in .qof fails without the host's font loader being asked.
    EXPECT_EQ(loaded, 0);
}

TEST_F(Statements, PrintWithoutFontGivesStatusThirty) {
    // A text host is needed here: with none installed the Print line would be passed over and no
    // error raised. The hook itself returns 0, so status 30 can only come from the missing font.
    GetHostHooks()->printText = [](DrawingContext*, LoadedFont*, LONG, LONG, const char*,
                                   const float*) { return 0; };
    EXPECT_EQ(Run({"PR 10,10,\"text\""}), ErrorNullFont);
}

TEST_F(Statements, PrintHandsPositionTextAndTextPathToTheTextDrawing) {
    InstallFakeFonts(false);
    struct Call {
        LONG x, y;
        std::string text;
        bool path;
        float p[8];
    };
    // Static, because a lambda without captures must reach it. It also outlives the test, so it is
    // emptied before use.
    static std::vector<Call> calls;
    calls.clear();
    GetHostHooks()->printText = [](DrawingContext*, LoadedFont*, LONG x, LONG y, const char* text,
                                   const float* path) {
        Call c{x, y, text, path != nullptr, {}};
        // The eight floats are copied during the call, so the checks do not depend on how long the
        // caller's array lives.
        if (path)
            for (int i = 0; i < 8; ++i) c.p[i] = path[i];
        calls.push_back(c);
        return 0;
    };
    EXPECT_EQ(Run({"SS", "FT \"Arial\",12", "PR 10,20,\"caf\xe9\"", "TP 0,0,10,10,20,10,30,0",
                   "PR 0,0,\"on a curve\"", "RS"}),
              0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].x, 10);
    // The hook gets device coordinates: y 20 in the drawing arrives as 150 - 20 = 130.
    EXPECT_EQ(calls[0].y, kHeight - 20);
    EXPECT_EQ(calls[0].text, "caf\xe9"); // Windows-1252 bytes unchanged
    EXPECT_FALSE(calls[0].path);
    // The TextPath line applies to the Print that follows it. Its four points arrive as x and y
    // pairs, so p[2] and p[3] are the second point, 10 and 150 - 10 = 140, and p[6] is the x of
    // the last.
    EXPECT_TRUE(calls[1].path);
    EXPECT_EQ(calls[1].p[2], 10.0f);
    EXPECT_EQ(calls[1].p[3], static_cast<float>(kHeight - 10));
    EXPECT_EQ(calls[1].p[6], 30.0f);
}

TEST_F(Statements, DrawingWithoutFontsTextsAndBlocksRunsItsOtherLines) {
    // No font, text, chart or text-block host: those lines are passed over.
    EXPECT_EQ(Run({"SS",
                   "FT \"Arial\",12",
                   "PR 10,10,\"text\"",
                   "RS",
                   "SS",
                   "FR 100,50",
                   "TS",
                   "Tag= BodyText",
                   "#E",
                   "TB",
                   "Some text",
                   "#E",
                   "RS",
                   "SS",
                   "FR 100,50",
                   "CS",
                   "CFont=\"Arial\",10",
                   "#E",
                   "CB",
                   "1,2,3",
                   "#E",
                   "RS",
                   "SS",
                   "FR 100,50",
                   "CH \"data.csv\"",
                   "RS",
                   "GX 2," + kBlackCmyk + "," + kRedCmyk + ",0,0,0,2,0",
                   "RE 10,10,30,30"}),
              0);
    // The rectangle comes after all the skipped statements, so its fill proves that the run got to
    // the end. Each block has to be skipped together with its contents and its #E, because on its
    // own an #E is reported as an undefined variable.
    EXPECT_EQ(At(20, 20), kRed);
}

TEST_F(Statements, TextAndChartBlocksReachTheirHosts) {
    static std::vector<std::string> seen;
    seen.clear();
    GetHostHooks()->drawTextBlock = [](DrawingContext*, const TextStyleSheet*, LineList lines,
                                       LONG l, LONG t, LONG r, LONG b, std::int16_t tag) {
        // Records the lines first and the frame and tag after them, so one list checks both
        // content and order.
        for (TextLine* line = lines; line; line = line->next) seen.push_back(GetLineText(line));
        seen.push_back(std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
                       std::to_string(b) + "," + std::to_string(tag));
        return 0;
    };
    GetHostHooks()->drawChartBlock =
        [](DrawingContext*, const TextLine* styleFirst, const TextLine* styleEnd, const char* file,
           const TextLine* dataFirst, const TextLine* dataEnd, LONG, LONG, LONG, LONG) {
            // The end pointer is exclusive: it marks the first line that no longer belongs to the
            // block. A null also ends the walk, and the data lines below follow the same rule.
            for (const TextLine* l = styleFirst; l && l != styleEnd; l = l->next)
                seen.push_back(std::string("style ") + GetLineText(l));
            seen.push_back(std::string("file [") + file + "]");
            for (const TextLine* l = dataFirst; l && l != dataEnd; l = l->next)
                seen.push_back(std::string("data ") + GetLineText(l));
            // A value other than 0 shows whether the host's result reaches the caller; the chart
            // run below expects it as its status.
            return 15;
        };
    EXPECT_EQ(Run({"SS", "TR 10,20", "FR 100,50", "TS", "Tag= BodyText", "#E", "TB", "Line one",
                   "Line two", "#E", "RS"}),
              0);
    // The frame is 100 by 50 with its lower left corner at 10,20. In device rows the top is 150 -
    // 70 = 80 and the bottom 150 - 20 = 130, and x runs from 10 to 110.
    EXPECT_EQ(seen, (std::vector<std::string>{"Line one", "Line two",
                                              "10," + std::to_string(kHeight - 70) + ",110," +
                                                  std::to_string(kHeight - 20) + ",0"}));
    seen.clear();
    // A chart after a placed drawing takes no data file from the drawing's Image line.
    enginetest::TempFolder folder;
    // The placed drawing consists of a valid bounding header alone, so it adds nothing to the
    // recorded calls.
    enginetest::WriteFile(folder.File("empty.qek"), ";BRect=0,0,100,100\r\n");
    const std::string image = "IM \"" + folder.Dos() + "\\empty.qek\"";
    EXPECT_EQ(Run({"SS", "FR 100,50", image, "RS", "SS", "FR 100,50", "CS", "Key=1", "#E", "CB",
                   "a,1", "b,2", "#E", "RS"}),
              15);
    // The empty brackets show that the file name from the Image line was not handed on to the
    // chart.
    EXPECT_EQ(seen, (std::vector<std::string>{"style Key=1", "file []", "data a,1", "data b,2"}));
}

} // namespace
