// The command writer: every written form, the conversions of device points, the rounding rule,
// exact colour words, refused over-long lines, and the round trip of every statement kind
// (parsed, run parse-only, written back as the same line).
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/font_description.h"
#include "engine/qek_command_table.h"
#include "engine/qek_command_writer.h"
#include "engine/qek_interpreter.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"
#include "qek_test_support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using platform::testing::MessageBoxes;
using platform::testing::QueueMessageBoxAnswer;

// Holds a world-output context, in which numbers are written in drawing units without conversion
// from device points. Tests that need device scaling set up a context of their own.
class Writer : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        InitDrawingContext(nullptr, nullptr, &context_, kOutputWorld);
    }
    // Formats one command and returns its line. The record starts zeroed, so numbers left out
    // count as 0, which is where the final 0 of "LI 0,0,100,0,0" comes from. The list must fit
    // into the numbers array.
    std::string Write(std::int16_t type, std::initializer_list<double> numbers,
                      std::uint16_t flags = 0, const char* text = nullptr) {
        QekCommand command{};
        command.type = type;
        command.flags = flags;
        int i = 0;
        for (double n : numbers) command.numbers[i++] = n;
        command.text = text;
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(FormatQekCommand(&context_, &command), 0);
        return command.line;
    }
    DrawingContext context_{};
};

TEST_F(Writer, Forms) {
    EXPECT_EQ(Write(QekSaveState, {}), "SS");
    EXPECT_EQ(Write(QekEndBlock, {}), "#E");
    // A scale that comes out as 1 is written as a bare "1", others with six decimals: 1.0004 gives
    // "1" and 2 gives "2.000000".
    EXPECT_EQ(Write(QekScale, {1.0004, 2}), "SC 1,2.000000");
    // Scales are held between 0.01 and 100, so a tiny or huge factor is clamped instead of
    // refused.
    EXPECT_EQ(Write(QekScale, {0.001, 500}), "SC 0.010000,100.000000");
    // The neutral form ignores the numbers and writes the values that change nothing: scale 1,1
    // here and translation 0,0 below.
    EXPECT_EQ(Write(QekScale, {3, 4}, kQekNeutralForm), "SC 1,1");
    EXPECT_EQ(Write(QekTranslate, {5000000, -7}), "TR 1000000,-7");
    EXPECT_EQ(Write(QekTranslate, {5, 5}, kQekNeutralForm), "TR 0,0");
    EXPECT_EQ(Write(QekMoveTo, {10.4, 19.6}), "MT 10,20");
    // The first pair is the starting point, which LineTo and CurveTo leave out because they go on
    // from the current point; Curve writes all four pairs.
    EXPECT_EQ(Write(QekLineTo, {1, 2, 3, 4}), "LT 3,4");
    EXPECT_EQ(Write(QekCurveTo, {0, 0, 1, 2, 3, 4, 5, 6}), "CT 1,2,3,4,5,6");
    EXPECT_EQ(Write(QekCurve, {0, 0, 1, 2, 3, 4, 5, 6}), "CU 0,0,1,2,3,4,5,6");
    // Line, Rect and Circ always carry their repeat count.
    EXPECT_EQ(Write(QekLine, {0, 0, 100, 0}), "LI 0,0,100,0,0");
    EXPECT_EQ(Write(QekRect, {0, 0, 100, 50}), "RE 0,0,100,50,0");
    EXPECT_EQ(Write(QekCirc, {10, 20, 30, 40}), "CI 10,20,30,40,0");
    // Pie angles lose their fraction, 90.7 becoming 90, whereas coordinates are rounded.
    EXPECT_EQ(Write(QekPie, {0, 0, 40, 40, 90.7, 180}), "PI 0,0,40,40,90,180");
    EXPECT_EQ(Write(QekFrame, {1000, 500, 2}), "FR 1000,500,2");
    EXPECT_EQ(Write(QekPrint, {10, 20}, 0, "Hello"), "PR 10,20,\"Hello\"");
    EXPECT_EQ(Write(QekPrint, {10, 20}, kQekNeutralForm, "Hello"), "PR \"Hello\"");
    EXPECT_EQ(Write(QekImage, {}, 0, "pic.bmp"), "IM \"pic.bmp\"");
    // With a first value of 1 the line ends after eight numbers and the other six are dropped;
    // with 3 all fourteen are written.
    EXPECT_EQ(Write(QekGxSet, {1, 5, 6, 7, 8, 2, 1, 0, 1, 2, 3, 4, 5, 6}), "GX 1,5,6,7,8,2,1,0");
    EXPECT_EQ(Write(QekGxSet, {3, 5, 6, 7, 8, 2, 1, 0, 1, 2, 3, 4, 5, 6}),
              "GX 3,5,6,7,8,2,1,0,1,2,3,4,5,6");
    EXPECT_EQ(Write(QekLinestyle, {264}), "LS 264");
}

TEST_F(Writer, ColourWordsStayExact) {
    QekCommand command{};
    command.type = QekGxSet;
    // With this flag the writer takes its values from integers instead of numbers. The words need
    // every digit: a float holds 24 significant bits and would turn 1684300900 into 1684300928.
    command.flags = kQekCopyIntegers;
    const std::int32_t values[8] = {1, 0x64646464, 0x64000000 | 99, 0x63636363, 0, 0, 2, 0};
    for (int i = 0; i < 8; ++i) command.integers[i] = values[i];
    ASSERT_EQ(FormatQekCommand(&context_, &command), 0);
    EXPECT_STREQ(command.line, "GX 1,1684300900,1677721699,1667457891,0,0,2,0");
    // Clears the record, so no integers of the GX command carry over into the next one.
    command = QekCommand{};
    command.type = QekOlColor;
    command.flags = kQekCopyIntegers;
    command.integers[0] = 0x64646464;
    ASSERT_EQ(FormatQekCommand(&context_, &command), 0);
    EXPECT_STREQ(command.line, "CL 1684300900");
}

TEST_F(Writer, HalvesRoundUpAtEveryPrecision) {
    // floor(x + 0.5): not the round-half-to-even of printf.
    EXPECT_EQ(Write(QekMoveTo, {0.5, 2.5}), "MT 1,3");
    // Negative halves also go up: floor(-0.5 + 0.5) is 0 and floor(-2.5 + 0.5) is -2. The zero
    // must come out without a minus sign.
    EXPECT_EQ(Write(QekMoveTo, {-0.5, -2.5}), "MT 0,-2");
    EXPECT_EQ(Write(QekMoveTo, {-0.4, -2.6}), "MT 0,-3");
    context_.state.precision = 2;
    // With two decimals the rule works on hundredths: 112.5 becomes 113, giving 1.13, and -37.5
    // becomes -37, giving -0.37.
    EXPECT_EQ(Write(QekMoveTo, {1.125, -0.375}), "MT 1.13,-0.37");
    // Scale keeps its six decimals whatever the precision, and 0.0078125 is raised to the lower
    // limit of 0.01.
    EXPECT_EQ(Write(QekScale, {2.5, 0.0078125}), "SC 2.500000,0.010000");
}

TEST_F(Writer, DevicePointsAreConverted) {
    DrawingContext window{};
    InitDrawingContext(nullptr, nullptr, &window, kOutputPlainWindow);
    // 96 dpi, origin at the bottom of a 0-high client: device y = -0.096 y.
    QekCommand command{};
    command.type = QekMoveTo;
    command.flags = kQekDevicePoints;
    // 96 pixels at 96 dpi are one inch, or 1000 units; y = -48 lies half an inch above the origin
    // and gives 500.
    command.numbers[0] = 96;
    command.numbers[1] = -48;
    ASSERT_EQ(FormatQekCommand(&window, &command), 0);
    EXPECT_STREQ(command.line, "MT 1000,500");
    command = QekCommand{};
    command.type = QekFrame;
    command.flags = kQekDevicePoints;
    // A frame holds a size, not a point, so y keeps its sign: 96 gives 1000, where a point would
    // give -1000.
    command.numbers[0] = 192;
    command.numbers[1] = 96;
    command.numbers[2] = 1;
    ASSERT_EQ(FormatQekCommand(&window, &command), 0);
    EXPECT_STREQ(command.line, "FR 2000,1000,1");
    command = QekCommand{};
    command.type = QekCirc;
    command.flags = kQekDevicePoints;
    command.numbers[0] = 96;
    command.numbers[1] = -96;
    // The centre is converted as a point, the two radii as lengths: 48.1 / 96 * 1000 is 501.04,
    // written as 501, and 24 gives 250.
    command.numbers[2] = 48.1;
    command.numbers[3] = 24;
    ASSERT_EQ(FormatQekCommand(&window, &command), 0);
    EXPECT_STREQ(command.line, "CI 1000,1000,501,250,0");
    // Points at 300 dpi with y running down.
    command = QekCommand{};
    command.type = QekLine;
    command.flags = kQekDpiPoints;
    // Here the command's own dpi sets the scale: 300 dots are 1000 units and 600 are 2000. With
    // flip set, y changes sign, so 150 becomes -500.
    command.dpi = 300;
    command.flip = 1;
    command.numbers[0] = 300;
    command.numbers[1] = 150;
    command.numbers[2] = 600;
    command.numbers[3] = 0;
    ASSERT_EQ(FormatQekCommand(&window, &command), 0);
    EXPECT_STREQ(command.line, "LI 1000,-500,2000,0,0");
}

TEST_F(Writer, TypesWithoutFormAreRefused) {
    // One answer for each of the two failing calls, as each reports its error in a message box.
    QueueMessageBoxAnswer(IDOK);
    QueueMessageBoxAnswer(IDOK);
    QekCommand command{};
    command.type = QekRotate;
    EXPECT_EQ(FormatQekCommand(&context_, &command), ErrorUnknownCommand);
    EXPECT_STREQ(command.line, "");
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "[35] : Unknown QEK command");
    EXPECT_EQ(AppendQekCommand(&context_, &command), ErrorUnknownCommand);
    // A command that can't be formatted adds nothing, so the drawing stays empty.
    EXPECT_EQ(context_.drawing, nullptr);
}

TEST_F(Writer, OverlongLinesAreRefusedNotCut) {
    // Boxes are counted from here, so the check at the end sees just the three refusals; the
    // neutral form that fits between them shows none.
    const std::size_t boxes = MessageBoxes().size();
    QueueMessageBoxAnswer(IDOK);
    QueueMessageBoxAnswer(IDOK);
    QueueMessageBoxAnswer(IDOK);
    const std::string text(248, 't');
    QekCommand command{};
    command.type = QekPrint;
    command.text = text.c_str();
    command.numbers[0] = 1000;
    command.numbers[1] = 1000;
    // 'PR 1000,1000,"' + 248 + '"' is 263 characters.
    EXPECT_EQ(FormatQekCommand(&context_, &command), ErrorWrite);
    EXPECT_STREQ(command.line, "");
    // The neutral form fits: 'PR "' + 248 + '"' is 253.
    command.flags = kQekNeutralForm;
    ASSERT_EQ(FormatQekCommand(&context_, &command), 0);
    EXPECT_EQ(std::string(command.line).size(), 253u);
    const std::string path(259, 'p');
    command = QekCommand{};
    command.type = QekCall;
    command.text = path.c_str();
    // 'CA "' + 259 + '"' is 264 characters; the refusal goes through Append and leaves no partial
    // line in the drawing.
    EXPECT_EQ(AppendQekCommand(&context_, &command), ErrorWrite);
    EXPECT_EQ(context_.drawing, nullptr);
    FontSpec font{};
    ParseFontSpec(&font, ("\"" + std::string(250, 'f') + ".qof\",12").c_str());
    command = QekCommand{};
    command.type = QekFont;
    command.font = &font;
    EXPECT_EQ(FormatQekCommand(&context_, &command), ErrorWrite);
    EXPECT_EQ(MessageBoxes().size(), boxes + 3);
}

TEST_F(Writer, AppendAddsAfterTheLastLine) {
    QekCommand command{};
    command.type = QekSaveState;
    ASSERT_EQ(AppendQekCommand(&context_, &command), 0);
    // The same record is used again. Formatting overwrites its line, yet the first node still
    // reads "SS" below, so the list keeps text of its own.
    command.type = QekResetState;
    ASSERT_EQ(AppendQekCommand(&context_, &command), 0);
    ASSERT_NE(context_.drawing, nullptr);
    EXPECT_STREQ(GetLineText(context_.drawing), "SS");
    EXPECT_STREQ(GetLineText(context_.drawing->next), "RS");
    // The fixture does not free the drawing, so the test does.
    FreeLineList(&context_.drawing);
}

// The round trip: a line parsed (and run parse-only) gives the record from which the writer
// writes the same line back.
class RoundTrip : public Writer, public ::testing::WithParamInterface<std::string> {};

// Turns the arguments of a parsed line into the numbers the writer expects. The result borrows
// from run and font, so both must outlive it.
QekCommand CommandFromParsed(const QekRunState& run, FontSpec* font) {
    QekCommand c{};
    c.type = run.opcode;
    double points[8];
    // Interleaves the pairs as x0,y0,x1,y1 and so on, the order of the writer's numbers.
    for (int i = 0; i < 4; ++i) {
        points[2 * i] = run.argX[i];
        points[2 * i + 1] = run.argY[i];
    }
    switch (run.opcode) {
    case QekLineTo:
        // The parsed end point moves up to places 2 and 3, because the writer skips the starting
        // point in places 0 and 1.
        c.numbers[2] = points[0];
        c.numbers[3] = points[1];
        break;
    case QekCurveTo:
        for (int i = 0; i < 6; ++i) c.numbers[2 + i] = points[i];
        break;
    case QekFrame:
        c.numbers[0] = run.argX[0];
        c.numbers[1] = run.argY[0];
        c.numbers[2] = run.argX[1];
        break;
    case QekGxSet:
        // Fourteen values don't fit into points, so they are read directly: even places from argX,
        // odd ones from argY, place 5 being argY[2].
        for (int i = 0; i < 14; ++i) c.numbers[i] = i % 2 ? run.argY[i / 2] : run.argX[i / 2];
        break;
    case QekFont:
        // The font description begins after the two letters of "FT".
        ParseFontSpec(font, run.line + 2);
        c.font = font;
        break;
    default:
        for (int i = 0; i < 8; ++i) c.numbers[i] = points[i];
        break;
    }
    c.text = run.argText;
    // A print line without a comma has no position and needs the neutral form. A test line without
    // position must therefore have no comma in its text either.
    if (run.opcode == QekPrint && std::string(run.line).find(',') == std::string::npos)
        c.flags = kQekNeutralForm;
    return c;
}

TEST_P(RoundTrip, WritesTheLineItRead) {
    QekRunState run{};
    std::string text = GetParam();
    run.line = text.data();
    // "#E" on its own is an assignment (to an undefined variable); its parse is what counts.
    EXPECT_EQ(RunQekLine(&context_, &run, kRunParse), text == "#E" ? -2 : 0);
    ASSERT_EQ(run.opcode, GetTextOpcode(text.c_str(), 0));
    FontSpec font{};
    QekCommand command = CommandFromParsed(run, &font);
    ASSERT_EQ(FormatQekCommand(&context_, &command), 0) << text;
    // Compares with the parameter itself, not with the buffer handed to the run.
    EXPECT_EQ(std::string(command.line), GetParam());
}

// Each line must already be in the written form: "LI 0,0,100,0" would come back with ",0" added
// and fail. In the escaped text no hex digit may directly follow a \x code, or the compiler would
// take it into the code.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, RoundTrip,
    ::testing::Values("SS", "RS", "BB 0,0,100,200", "FR 1000,500,2", "SC 1,2.500000",
                      "SC 0.250000,1", "TR 100,-200", "MT 10,20", "CU 0,0,10,10,20,10,30,0",
                      "CT 10,10,20,10,30,0", "LI 0,0,100,0,0", "LT 10,20", "CI 0,0,50,25,0",
                      "PI 0,0,40,40,90,180", "RE 0,0,10,10,0", "FT \"Arial\",12.0,1,0,0,0",
                      "FT \"script.qof\",30.5,5,1684300900,0,1", "PR 10,20,\"Hello, world\"",
                      "PR \"caf\xe9 \xabna\xefve\xbb\"", "TP 0,0,1,1,2,1,3,0",
                      "GX 1,1684300900,0,0,264,3,2,1", "GX 3,0,1,2,0,0,1,0,2,500,-50,25,270,7",
                      "PS 2", "CL 1684300900", "CF 5", "LS 264", "LW 3", "BZ 2", "CS", "CB", "TS",
                      "TB", "#E", "CR 0,0,10,10", "CH \"data.csv\"", "CA \"x.qek\"",
                      "IM \"pic.bmp\""));

} // namespace
