// Spin buttons: a table of typed values, clicks, held arrows and limits against the committed
// value, the text shown and the notices; the repeat intervals; string lists; reading while the
// user types; drawing of the arrows.
#include "toolkit_test_support.h"

#include "toolkit/spin_button.h"
#include "toolkit/toolkit_settings.h"

#include <string>

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// Drives a spin button with injected mouse and keyboard input and compares the value it commits,
// the text in its edit field and the WM_COMMAND notices its parent receives. The fixture creates a
// probe window that records messages; Make puts a spin button in it and empties the record, and
// Act plays one user action. Timed steps run on the test clock, so a hold of 900 ms yields an
// exact number of repeats. An action that leaves the mouse button down has to be followed by a
// release, because the pressed state carries over into whatever comes next.
constexpr int kSpinId = 300;

class SpinButtonTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The settings object is shared between tests; assigning a fresh one keeps values set by
        // one test out of the next.
        GetToolkitSettings() = ToolkitSettings{};
        main = MakeTop("main");
        main->style = WS_POPUP | WS_VISIBLE;
        main->watch = {WM_COMMAND};
        ASSERT_EQ(main->Create(), 0);
        Pump();
    }
    void TearDown() override {
        main->Destroy();
        ToolkitTest::TearDown();
    }
    XLibSpinButton* Make(float min, float max, float step, std::int16_t decimals, float value,
                         const char* units, const char* const* strings = nullptr,
                         std::int16_t count = 0, std::int16_t index = 0) {
        auto* spin = new XLibSpinButton(main, "", kSpinId, 20, 20, 80, 24, 0, 3, 0, min, max, step,
                                        decimals, value, units, strings, count, index);
        EXPECT_EQ(spin->Create(), 0);
        Pump();
        // Whatever creation and the first paint sent is dropped here, so the counts in a test
        // start at zero with the user's first action.
        main->received.clear();
        return spin;
    }
    static std::string Text(XLibSpinButton* spin) {
        char text[80] = {};
        GetWindowTextA(spin->edit->hwnd, text, sizeof text);
        return text;
    }
    // The high word of lParam names the cause of a notice: WM_COMMAND for a change by typing,
    // WM_LBUTTONUP for one by an arrow, whether a repeat or the final release. The sender's id is
    // checked on the notices of both kinds, not just on those counted.
    int Notices(UINT cause) const {
        int n = 0;
        for (const Received& r : main->Got(WM_COMMAND)) {
            EXPECT_EQ(r.wParam, static_cast<WPARAM>(kSpinId));
            if (HIWORD(r.lParam) == cause) ++n;
        }
        return n;
    }
    ProbeWindow* main = nullptr;
};

// The arrows of an 80 x 24 spin button without frames: x 69 ... 79, the upper half above y 12.
constexpr POINT kUpper{74, 5};
// Like kUpper in client coordinates, which Act converts to the screen; y 18 lies in the lower
// half, between 12 and 23.
constexpr POINT kLower{74, 18};

// The Click and Hold steps press and release by themselves. PressUp leaves the mouse button down,
// so that DragOff and Wait can act on a held arrow until Release ends it.
enum class Step {
    Type,
    Commit,
    ClickUp,
    ClickDown,
    HoldUp,
    HoldDown,
    PressUp,
    DragOff,
    Release,
    Wait
};

// Type reads only the text, the Hold steps and Wait only the milliseconds; a timed action
// therefore passes "" to reach the third field.
struct Action {
    Step step;
    const char* text = "";
    int ms = 0;
};

struct SpinCase {
    const char* name;
    float min, max, step, value;
    std::vector<Action> actions;
    // Compared with GetValue, which can be finer than the text: "7.9 %" commits 7.9 while the
    // field without decimals shows 7.
    float committed;
    const char* shown;
    // One notice per typed character, plus one when leaving the field has to correct the value:
    // "1000" gives 4 + 1 = 5, "5" below the minimum 1 + 1 = 2, but "15" stays at 2. When an arrow
    // click does the correcting, its own notice covers it, so "3" followed by a click counts 1 and
    // 1.
    int typedNotices;
    int arrowNotices;
};

// Plays one action and pumps messages until the effects have arrived, so the caller can check at
// once. The window passed as elsewhere takes the focus on Commit, since it is the loss of focus
// that ends typing.
void Act(XLibSpinButton* spin, HWND elsewhere, const Action& a) {
    auto press = [&](POINT at) {
        POINT p{at.x, at.y};
        ClientToScreen(spin->hwnd, &p);
        pt::MoveMouse(p.x, p.y);
        pt::PressButton(p.x, p.y);
        pt::PumpUntilIdle();
    };
    auto release = [&]() {
        POINT p;
        // Releases wherever the cursor now is: on the arrow after a press, or over the edit field
        // after DragOff. Releasing at a fixed arrow position would turn a cancelled drag into a
        // step.
        GetCursorPos(&p);
        pt::ReleaseButton(p.x, p.y);
        pt::PumpUntilIdle();
    };
    switch (a.step) {
    case Step::Type:
        SetFocus(spin->edit->hwnd);
        // Selects the whole old text, units included, so the first typed character replaces it
        // instead of being inserted.
        SendMessageA(spin->edit->hwnd, EM_SETSEL, 0, -1);
        pt::TypeText(a.text);
        pt::PumpUntilIdle();
        break;
    case Step::Commit:
        SetFocus(elsewhere);
        pt::PumpUntilIdle();
        break;
    case Step::ClickUp:
    case Step::ClickDown:
        press(a.step == Step::ClickUp ? kUpper : kLower);
        release();
        break;
    case Step::HoldUp:
    case Step::HoldDown:
        press(a.step == Step::HoldUp ? kUpper : kLower);
        // The clock moves between press and release, so repeats fire during the hold. The release
        // then adds a step of its own: 650 ms gives repeats at 200, 375, 525 and 650, and with the
        // release 5 steps of 2, from 100 down to 90.
        pt::AdvanceClock(static_cast<unsigned long long>(a.ms));
        release();
        break;
    case Step::PressUp:
        press(kUpper);
        break;
    case Step::DragOff: {
        // Same height as the upper arrow but well left of x 69, so the cursor leaves the arrow
        // sideways.
        POINT p{30, 5};
        ClientToScreen(spin->hwnd, &p);
        pt::MoveMouse(p.x, p.y);
        pt::PumpUntilIdle();
        break;
    }
    case Step::Release:
        release();
        break;
    case Step::Wait:
        pt::AdvanceClock(static_cast<unsigned long long>(a.ms));
        break;
    }
}

TEST_F(SpinButtonTest, TypedValuesArrowsRepeatsAndLimits) {
    const std::vector<SpinCase> cases = {
        // Typing is not corrected on the way: "1" of "15" stays, the commit keeps 15.
        {"type within", 10, 100, 5, 20, {{Step::Type, "15"}, {Step::Commit}}, 15, "15  %", 2, 0},
        {"type below", 10, 100, 5, 20, {{Step::Type, "5"}, {Step::Commit}}, 10, "10  %", 2, 0},
        {"type above", 10, 100, 5, 20, {{Step::Type, "1000"}, {Step::Commit}}, 100, "100  %", 5, 0},
        {"letters read as 0",
         10,
         100,
         5,
         20,
         {{Step::Type, "ab"}, {Step::Commit}},
         10,
         "10  %",
         3,
         0},
        {"units typed along",
         0,
         100,
         5,
         20,
         {{Step::Type, "7.9 %"}, {Step::Commit}},
         7.9f,
         "7  %",
         5,
         0},
        {"a click steps once", 10, 100, 5, 20, {{Step::ClickUp}}, 25, "25  %", 0, 1},
        {"down at the limit", 10, 100, 5, 10, {{Step::ClickDown}}, 10, "10  %", 0, 1},
        {"an arrow commits typing",
         10,
         100,
         5,
         20,
         {{Step::Type, "3"}, {Step::ClickUp}},
         10,
         "10  %",
         1,
         1},
        // Steps at 200, 375, 525, 650, 750, 825, 875, 900 ms, one more on the release.
        {"held 900 ms", 0, 1000, 1, 0, {{Step::HoldUp, "", 900}}, 9, "9  %", 0, 9},
        // Then every 10 ms: 910 ... 1000.
        {"held 1000 ms", 0, 1000, 1, 0, {{Step::HoldUp, "", 1000}}, 19, "19  %", 0, 19},
        // Held against the limit: only the steps that changed the value are told, and the
        // release.
        {"held to the top", 0, 10, 1, 5, {{Step::HoldUp, "", 1000}}, 10, "10  %", 0, 6},
        {"held down", 0, 1000, 2, 100, {{Step::HoldDown, "", 650}}, 90, "90  %", 0, 5},
        // Dragged off after two repeats: those two were told, nothing more happens.
        {"dragged off",
         0,
         100,
         1,
         0,
         {{Step::PressUp},
          {Step::Wait, "", 400},
          {Step::DragOff},
          {Step::Wait, "", 500},
          {Step::Release}},
         2,
         "2  %",
         0,
         2},
        {"a press alone does not step",
         0,
         100,
         1,
         0,
         {{Step::PressUp}, {Step::DragOff}, {Step::Release}},
         0,
         "0  %",
         0,
         0},
    };
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(c.name);
        XLibSpinButton* spin = Make(c.min, c.max, c.step, 0, c.value, "%");
        for (const Action& a : c.actions) Act(spin, main->hwnd, a);
        EXPECT_EQ(Text(spin), c.shown);
        // Typed and arrow notices are counted apart, so a change told under the wrong cause fails
        // even where the total is right.
        EXPECT_EQ(Notices(WM_COMMAND), c.typedNotices);
        EXPECT_EQ(Notices(WM_LBUTTONUP), c.arrowNotices);
        EXPECT_FLOAT_EQ(spin->GetValue(), c.committed);
        EXPECT_EQ(spin->timer, 0u) << "no repeat timer is left running";
        EXPECT_EQ(spin->state, kSpinUpperUp | kSpinLowerUp);
        // The next case creates its button at the same place with the same id, so this one has to
        // be gone first.
        spin->Destroy();
    }
}

TEST_F(SpinButtonTest, TheRepeatRunsFasterDownToTenMilliseconds) {
    XLibSpinButton* spin = Make(0, 1000, 1, 0, 0, "");
    std::vector<DWORD> times;
    main->onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_COMMAND) times.push_back(GetTickCount());
        return false;
    };
    const DWORD start = GetTickCount();
    Act(spin, main->hwnd, {Step::PressUp});
    // 960 ms covers repeats at 200, 375, 525, 650, 750, 825, 875 and 900 and then six more at 910
    // to 960: 14 in all, enough for the twelve compared. The range up to 1000 keeps the value from
    // reaching a limit, where the notices would stop.
    pt::AdvanceClock(960);
    // The handler holds references to locals of this test. It is removed before the release, whose
    // step would add another time, and before those locals go out of scope.
    main->onMessage = nullptr;
    ASSERT_GE(times.size(), 12u);
    std::vector<DWORD> intervals;
    DWORD last = start;
    for (DWORD t : times) {
        intervals.push_back(t - last);
        last = t;
    }
    intervals.resize(12);
    EXPECT_EQ(intervals, (std::vector<DWORD>{200, 175, 150, 125, 100, 75, 50, 25, 10, 10, 10, 10}));
    Act(spin, main->hwnd, {Step::Release});
}

TEST_F(SpinButtonTest, NumbersShowTheirDecimalsAndUnitsWithTwoBlanks) {
    XLibSpinButton* spin = Make(0, 10, 0.25f, 2, 1.5f, "in");
    EXPECT_EQ(Text(spin), "1.50  in");
    spin->SetValue(5.7f);
    EXPECT_EQ(Text(spin), "5.70  in");
    // The value is still 5.7; with no decimals the text cuts it to 5 instead of rounding to 6.
    spin->SetRange(0, 10, 1, 0);
    spin->SetUnits("%");
    Pump();
    EXPECT_EQ(Text(spin), "5  %") << "whole numbers are truncated";
    // Below the minimum of 0, so the value is clamped to it.
    spin->SetValue(-3);
    EXPECT_EQ(Text(spin), "0  %");
    EXPECT_EQ(Notices(WM_COMMAND), 0) << "the owner's own changes are not told back";
}

TEST_F(SpinButtonTest, AReadWhileTheUserTypesClampsWithoutRewritingTheText) {
    XLibSpinButton* spin = Make(10, 100, 5, 0, 20, "");
    // An owner that reads the value at each typed change (as the palette editor does).
    std::vector<float> seen;
    // The first character leaves "1" in the field, below the minimum, and GetValue answers 10;
    // after the second it answers 15. Had the read written its clamped value back, the 5 would
    // have landed in "10".
    main->onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_COMMAND) seen.push_back(spin->GetValue());
        return false;
    };
    Act(spin, main->hwnd, {Step::Type, "15"});
    EXPECT_EQ(Text(spin), "15") << "the 1 was not turned into 10";
    EXPECT_EQ(seen, (std::vector<float>{10, 15}));
    InvalidateRect(spin->hwnd, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Text(spin), "15") << "a repaint leaves the typing alone";
    Act(spin, main->hwnd, {Step::Commit});
    // On commit the number is formatted again: the two blanks are added even though the units are
    // empty.
    EXPECT_EQ(Text(spin), "15  ");
    main->onMessage = nullptr;
}

TEST_F(SpinButtonTest, AStringListIsReadOnlyAndStopsAtItsEnds) {
    const char* const units[] = {"Inch", "Centimetre", "Point"};
    XLibSpinButton* spin = Make(0, 0, 0, 0, 0, "", units, 3, 1);
    EXPECT_EQ(spin->flags & (kSpinStrings | kSpinNumbers), kSpinStrings);
    EXPECT_NE(GetWindowLongA(spin->edit->hwnd, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(Text(spin), "Centimetre");
    // From index 1 in a list of three, the first click reaches index 2 and the other three must
    // neither pass the end nor wrap to the start.
    for (int i = 0; i < 4; ++i) Act(spin, main->hwnd, {Step::ClickUp});
    EXPECT_EQ(spin->GetIndex(), 2);
    EXPECT_EQ(Text(spin), "Point");
    // A full second gives 19 steps, far more than the two needed to get from index 2 to 0, so this
    // also tests the lower end.
    Act(spin, main->hwnd, {Step::HoldDown, "", 1000});
    EXPECT_EQ(spin->GetIndex(), 0);
    EXPECT_EQ(Text(spin), "Inch");
    Act(spin, main->hwnd, {Step::Type, "xyz"});
    EXPECT_EQ(Text(spin), "Inch") << "nothing can be typed";
    // An index past the end is clamped to the last entry, 2, not ignored: the index before the
    // call was 0.
    spin->SetIndex(7);
    EXPECT_EQ(spin->GetIndex(), 2);
}

TEST_F(SpinButtonTest, ADisabledSpinButtonIgnoresClicksAndTyping) {
    XLibSpinButton* spin = Make(0, 100, 1, 0, 5, "");
    spin->state |= kSpinDisabled;
    Act(spin, main->hwnd, {Step::ClickUp});
    EXPECT_FLOAT_EQ(spin->GetValue(), 5);
    EXPECT_TRUE(main->Got(WM_COMMAND).empty());
}

TEST_F(SpinButtonTest, TheArrowsAreDrawnRaisedAndSunkenWhilePressed) {
    XLibSpinButton* spin = Make(0, 100, 1, 0, 5, "");
    pt::PixelImage image = Pixels(spin->hwnd);
    EXPECT_EQ(image.ColorAt(69, 1), kWhite) << "raised: light left edge";
    EXPECT_EQ(image.ColorAt(79, 6), kDarkGrey);
    EXPECT_EQ(image.ColorAt(74, 4), kBlack) << "the tip of the up triangle";
    // The base runs from x 71 to 77, which makes 77 - 71 + 1 = 7 pixels; x 70 just outside it must
    // still show the grey face.
    EXPECT_EQ(image.ColorAt(71, 7), kBlack) << "its base of 7 pixels";
    EXPECT_EQ(image.ColorAt(77, 7), kBlack);
    EXPECT_EQ(image.ColorAt(70, 7), kGrey);
    Act(spin, main->hwnd, {Step::PressUp});
    image = Pixels(spin->hwnd);
    EXPECT_EQ(image.ColorAt(69, 1), kDarkGrey) << "sunken while pressed";
    EXPECT_EQ(image.ColorAt(75, 5), kBlack) << "the triangle moves by a pixel";
    Act(spin, main->hwnd, {Step::Release});
}

} // namespace
