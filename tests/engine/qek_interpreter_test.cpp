// The interpreter's control flow and variables: loops, jumps, subroutines, the state balance,
// variable statements and their errors, Stop and Exit, and the abort poll of endless loops.
#include "base/user_abort.h"
#include "engine/app_settings.h"
#include "engine/error_messages.h"
#include "engine/qek_interpreter.h"
#include "engine/qek_line_parser.h"
#include "platform/kernel/clock.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/loop_driver.h"
#include "qek_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using enginetest::Recorded;
using enginetest::RecordedX;
using enginetest::RunRecorded;
using platform::testing::MessageBoxes;
using platform::testing::QueueMessageBoxAnswer;

// Every other fixture in these tests derives from this one, so parameterised cases also enter
// headless mode before their bodies run.
class Interpreter : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::UseHeadless(); }
};

// The x of each MoveTo serves as a trace mark: the recorded list shows which lines ran, in what
// order and how often. A list that stops early shows where a jump or an error left the drawing.
struct FlowCase {
    const char* name;
    std::vector<std::string> lines;
    int status;
    std::vector<double> moves; // x of every MoveTo that ran, in order
};

class ControlFlow : public Interpreter, public ::testing::WithParamInterface<FlowCase> {};

// Moves made before an error still count, so the status and the trace are checked separately.
// EndLoopWithoutLoop, for example, expects status 23 and the one move that ran before the stray
// EL.
TEST_P(ControlFlow, RunsTheDrawing) {
    const FlowCase& c = GetParam();
    EXPECT_EQ(RunRecorded(c.lines), c.status);
    EXPECT_EQ(RecordedX(QekMoveTo), c.moves);
}

// For depth 2 the lines are GS "s0", EX, :s0, GS "s1", EX, :s1, MT 1,0, RT, RT. Each GS jumps over
// its EX to the next label, and the innermost level makes the only move. The first RT then returns
// to the EX behind the last GS, which ends the run with -2, so the remaining RT lines are not
// reached.
std::vector<std::string> NestedGoSubs(int depth) {
    std::vector<std::string> lines;
    for (int i = 0; i < depth; ++i) {
        lines.push_back("GS \"s" + std::to_string(i) + "\"");
        lines.push_back("EX");
        lines.push_back(":s" + std::to_string(i));
    }
    lines.push_back("MT 1,0");
    for (int i = 0; i < depth; ++i) lines.push_back("RT");
    return lines;
}

// Each level doubles the runs of the single MoveTo, so depth 10 gives 2 to the power of 10, or
// 1024 moves. At depth 11 the eleventh LO fails before the MoveTo is reached, which is why that
// case expects no moves at all.
std::vector<std::string> NestedLoops(int depth) {
    std::vector<std::string> lines(depth, "LO 2");
    lines.push_back("MT 1,0");
    for (int i = 0; i < depth; ++i) lines.push_back("EL");
    return lines;
}

// LoopWithVariables adds 1, 2, 4 and 8 to n while step doubles, giving 15. In AssignmentOperators
// a goes from 4 to 3, the division by 0 leaves it at 3, the division by -2 gives -1.5 and the
// negation 1.5. The state cases report 33 for a surplus on either side, but only after the MoveTo
// has run, while a Stop between SS and RS gives 34 instead of the balance error.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlFlow,
    ::testing::Values(
        FlowCase{"LoopThreeTimes", {"LO 3", "MT 1,0", "EL", "MT 2,0"}, 0, {1, 1, 1, 2}},
        FlowCase{"LoopZeroRunsOnce", {"LO 0", "MT 1,0", "EL"}, 0, {1}},
        FlowCase{"LoopOneRunsOnce", {"LO 1", "MT 1,0", "EL"}, 0, {1}},
        FlowCase{"NestedLoops",
                 {"LO 2", "MT 1,0", "LO 3", "MT 2,0", "EL", "EL"},
                 0,
                 {1, 2, 2, 2, 1, 2, 2, 2}},
        FlowCase{"EndLoopWithoutLoop", {"MT 1,0", "EL", "MT 2,0"}, 23, {1}},
        FlowCase{"TenNestedLoops", NestedLoops(10), 0, std::vector<double>(1024, 1)},
        FlowCase{"ElevenNestedLoops", NestedLoops(11), 27, {}},
        FlowCase{"GoToIgnoresCase", {"GT \"start\"", "MT 1,0", ":Start", "MT 2,0"}, 0, {2}},
        FlowCase{"GoToUnknownLabel", {"MT 1,0", "GT \"nowhere\"", "MT 2,0"}, 26, {1}},
        FlowCase{
            "GoSubReturns", {"GS \"sub\"", "MT 2,0", "EX", ":sub", "MT 1,0", "RT"}, -2, {1, 2}},
        FlowCase{"TenNestedGoSubs", NestedGoSubs(10), -2, {1}},
        FlowCase{"ElevenNestedGoSubs", NestedGoSubs(11), 24, {}},
        FlowCase{"ReturnWithoutGoSub", {"RT", "MT 1,0"}, 29, {}},
        FlowCase{"BalancedStates", {"SS", "MT 1,0", "SS", "RS", "RS"}, 0, {1}},
        FlowCase{"MissingResetState", {"SS", "MT 1,0"}, 33, {1}},
        FlowCase{"ExtraResetState", {"RS", "MT 1,0"}, 33, {1}},
        FlowCase{"StopInsideAnObject", {"SS", "MT 1,0", "ST", "RS"}, 34, {1}},
        FlowCase{"Stop", {"MT 1,0", "ST", "MT 2,0"}, 34, {1}},
        FlowCase{"ExitEndsAsAborted", {"MT 1,0", "EX", "MT 2,0"}, -2, {1}},
        FlowCase{"LoopWithVariables",
                 {"QD n 0", "QD step 1", "LO 4", "n += step", "step *= 2", "EL", "MT n,0"},
                 0,
                 {15}},
        FlowCase{"LoopCountFromVariable", {"QD k 3", "LO k", "MT k,0", "EL"}, 0, {3, 3, 3}},
        FlowCase{"AssignmentOperators",
                 {"QD a 10", "a = 4", "MT a,0", "a -= 1", "MT a,0", "a /= 0", "MT a,0", "a /= -2",
                  "MT a,0", "a = -a", "MT a,0"},
                 0,
                 {4, 3, 3, -1.5, 1.5}},
        FlowCase{"NegatedVariable", {"QD v 25", "MT -v,0"}, 0, {-25}}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return info.param.name; });

// 40000 lies above 32767, the largest signed 16-bit value, so a counter of that width would not
// reach the expected number of moves.
TEST_F(Interpreter, LoopCountsBeyondSixteenBits) {
    EXPECT_EQ(RunRecorded({"LO 40000", "MT 1,0", "EL"}), 0);
    EXPECT_EQ(RecordedX(QekMoveTo).size(), 40000u);
}

// The box text holds the error number, the message and, on a second line, the offending statement
// in brackets.
struct VariableErrorCase {
    const char* name;
    std::vector<std::string> lines;
    const char* box; // the error box shown
    std::vector<double> moves;
};

class VariableErrors : public Interpreter,
                       public ::testing::WithParamInterface<VariableErrorCase> {};

TEST_P(VariableErrors, ShowTheErrorAndStopTheRun) {
    const VariableErrorCase& c = GetParam();
    // The answer has to be queued before the run, because the error box opens while the lines are
    // executing.
    QueueMessageBoxAnswer(IDOK);
    // The run stops at the line; the error was shown, so the status stays 0.
    EXPECT_EQ(RunRecorded(c.lines), 0);
    EXPECT_EQ(RecordedX(QekMoveTo), c.moves);
    // An assertion rather than an expectation, since the next line reads the first box and needs
    // it to exist.
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, c.box);
}

// The names run from v0 to v24 without error, and the 26th definition, v25, is the one the
// expected box quotes. The MoveTo behind them shows that the run does not go on after the limit is
// hit.
std::vector<std::string> TwentySixVariables() {
    std::vector<std::string> lines;
    for (int i = 0; i < 26; ++i) lines.push_back("QD v" + std::to_string(i) + " 1");
    lines.push_back("MT 1,0");
    return lines;
}

// In DefinedTwice count is 5 + 2 = 7 when the MoveTo uses it; the second QD then fails and MT 9,0
// is not run. LineTo and a lone #E are not commands, so both are taken as statements on a variable
// that does not exist and give error 38. For z the variable exists, so the unknown operator is
// what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Table, VariableErrors,
    ::testing::Values(
        VariableErrorCase{"DefinedTwice",
                          {"QD count 5", "count += 2", "MT count,0", "QD count 1", "MT 9,0"},
                          "[36] : Variable already exists\n[QD count 1]",
                          {7}},
        VariableErrorCase{
            "TooMany", TwentySixVariables(), "[37] : Variable limit exceeded\n[QD v25 1]", {}},
        VariableErrorCase{"UndefinedArgument",
                          {"MT 1,0", "MT x,0", "MT 2,0"},
                          "[38] : Undefined QEK variable\n[MT x,0]",
                          {1}},
        VariableErrorCase{
            "UndefinedTarget", {"y = 3", "MT 1,0"}, "[38] : Undefined QEK variable\n[y = 3]", {}},
        VariableErrorCase{"LongNameIsNoCommand",
                          {"LineTo 10,20", "MT 1,0"},
                          "[38] : Undefined QEK variable\n[LineTo 10,20]",
                          {}},
        VariableErrorCase{"EndBlockOnItsOwn",
                          {"MT 1,0", "#E", "MT 2,0"},
                          "[38] : Undefined QEK variable\n[#E]",
                          {1}},
        VariableErrorCase{"UnknownOperator",
                          {"QD z 1", "z %= 2", "MT 1,0"},
                          "[28] : Undefined operator\n[z %= 2]",
                          {}}),
    [](const ::testing::TestParamInfo<VariableErrorCase>& info) { return info.param.name; });

// The three lines share one run state, so the variable defined by the first is there for the
// second: 2 * 5 = 10. An undefined name still yields -2 in this mode, and the caller learns of it
// from the result alone.
TEST_F(Interpreter, ParseOnlyRunsAssignButShowNoErrors) {
    DrawingContext context;
    enginetest::InitRecordingContext(&context);
    QekRunState run{};
    // The lines are arrays rather than literals because the run state points at writable
    // characters.
    char define[] = "QD n 2";
    char add[] = "n *= 5";
    char unknown[] = "MT q,0";
    run.line = define;
    EXPECT_EQ(RunQekLine(&context, &run, kRunParse), 0);
    run.line = add;
    EXPECT_EQ(RunQekLine(&context, &run, kRunParse | kRunApply), 0);
    // The lookup gets the name with its length and ignores case, so N finds the variable defined
    // as n.
    EXPECT_FLOAT_EQ(run.variableValues[FindQekVariable(&run, "N", 1)], 10.0f);
    run.line = unknown;
    EXPECT_EQ(RunQekLine(&context, &run, kRunParse), -2);
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(Interpreter, TimeOfDayAssignments) {
    // The time zone is pinned before the clock is read, so that the local hour does not depend on
    // the machine running the test.
    setenv("TZ", "UTC", 1);
    tzset();
    // 15:30:45 UTC.
    platform::ClockUseVirtual(0, 1766102400 + 15 * 3600 + 30 * 60 + 45);
    // The hour comes out on a twelve-hour clock, so 15 becomes 3. The keywords match in either
    // case and in singular or plural form, and u is expected to hold the 7 it was defined with.
    EXPECT_EQ(RunRecorded({"QD h 0", "QD m 0", "QD s 0", "QD u 7", "h @hour", "m @MINUTE",
                           "s @seconds", "u @week", "MT h,0", "MT m,0", "MT s,0", "MT u,0"}),
              0);
    EXPECT_EQ(RecordedX(QekMoveTo), (std::vector<double>{3, 30, 45, 7}));
}

// The line itself is valid; the missing context alone makes the result -2, the same value that
// Exit gives.
TEST_F(Interpreter, NullContextStopsTheLine) {
    QekRunState run{};
    char text[] = "MT 1,2";
    run.line = text;
    EXPECT_EQ(RunQekLine(nullptr, &run, kRunAll), -2);
}

// The left edge 100 lies beyond the right edge 0. The header ends the run before MT 2,0, yet the
// status stays 0, so a caller cannot tell this stop from a normal end by the status.
TEST_F(Interpreter, InvalidBoundingHeaderStopsTheRun) {
    EXPECT_EQ(RunRecorded({"MT 1,0", ";BRect=100,0,0,100", "MT 2,0"}), 0);
    EXPECT_EQ(RecordedX(QekMoveTo), (std::vector<double>{1}));
}

TEST_F(Interpreter, RunGivesTheContextItsOwnDrawingBack) {
    DrawingContext context;
    enginetest::InitRecordingContext(&context);
    enginetest::Lines document({";EOH", "SS", "MT 1,0", "RS"});
    context.drawing = document.First();
    // A run of a line in the middle of the drawing searches its labels from that line, but
    // the drawing's head stays where it was.
    RunQekList(&context, document.First()->next);
    EXPECT_EQ(context.status, 0);
    EXPECT_EQ(context.drawing, document.First());
}

// An endless GoTo loop with no state change stays abortable: a click or Esc ends it.
class AbortableLoops : public Interpreter, public ::testing::WithParamInterface<const char*> {};

TEST_P(AbortableLoops, EndWithMinusTwoOnEscape) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "XEngineAbortTest";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "XEngineAbortTest", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  200, 200, nullptr, nullptr, nullptr, nullptr);
    // Key presses go to the window with the focus, so the injected Escape needs this window to
    // hold it.
    SetFocus(window);
    int polls = 0;
    platform::testing::SetPollHook([&](const platform::PollInfo&) {
        // Testing for exactly 50 presses the key once, after the loop has shown that it keeps
        // polling.
        if (++polls == 50) platform::testing::KeyDown(VK_ESCAPE);
    });
    std::vector<std::string> lines;
    std::string text = GetParam();
    // Splits the parameter at each bar, so ":a|GT \"a\"" becomes two lines. For the last piece the
    // end is set to the text size, and the next start then lies past it and finishes the loop.
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(RunRecorded(lines), -2);
    EXPECT_GE(polls, 50);
    // The hook refers to the local counter, so it must be removed before this function returns.
    platform::testing::SetPollHook(nullptr);
    DestroyWindow(window);
}

// The three drawings loop by a bare jump, through a subroutine call, and around a counted inner
// loop with a variable statement, so each of these paths has to reach the abort poll.
INSTANTIATE_TEST_SUITE_P(Loops, AbortableLoops,
                         ::testing::Values(":a|GT \"a\"", ":a|GS \"b\"|GT \"a\"|:b|RT",
                                           "QD n 1|:top|LO 2|n += 0|EL|GT \"top\""));

} // namespace
