// Check boxes and radio buttons by mouse and Space: toggling and setting, a press released
// outside, what reaches the parent, the disabled state and the pictures of the marks.
#include "toolkit_test_support.h"

#include "toolkit/check_box.h"
#include "toolkit/toolkit_settings.h"

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// Fixture with one parent that records commands and passed-on input. Each test makes its control
// through Make, drives it with simulated mouse and keys, and compares the control's state with
// what reached the parent.
class CheckBoxTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        GetToolkitSettings() = ToolkitSettings{};
        main = MakeTop("main");
        main->style = WS_POPUP | WS_VISIBLE;
        // Besides the command these are the input messages that a check box hands on to its
        // parent; the tests look for them there.
        main->watch = {WM_COMMAND, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_KEYDOWN, WM_RBUTTONDOWN};
        ASSERT_EQ(main->Create(), 0);
    }
    void TearDown() override {
        main->Destroy();
        ToolkitTest::TearDown();
    }
    // Every control has id 31 and is 120 x 21, so (60, 10) is a point inside it, and the pixel
    // positions of the drawing test follow from this size.
    XLibCheck* Make(std::int16_t flags, const char* text = "Grid lines") {
        auto* box = new XLibCheck(main, text, 31, 20, 20, 120, 21, flags, 0, 0);
        EXPECT_EQ(box->Create(), 0);
        Pump();
        return box;
    }
    std::vector<Received> Commands() const { return main->Got(WM_COMMAND); }
    ProbeWindow* main = nullptr;
};

TEST_F(CheckBoxTest, ClicksToggleACheckBoxAndSetARadioButton) {
    // One entry per click, so the length of the vector is also the number of clicks and of
    // expected commands.
    struct Case {
        std::int16_t flags;
        std::vector<bool> checkedAfterClicks;
    };
    for (const Case& c :
         {Case{kCheckBox, {true, false, true}}, Case{kCheckRadio, {true, true, true}}}) {
        // Both cases share the parent. Commands left over from the first would spoil the counts of
        // the second.
        main->received.clear();
        XLibCheck* box = Make(c.flags);
        for (size_t i = 0; i < c.checkedAfterClicks.size(); ++i) {
            ClickAt(box->hwnd, 60, 10);
            pt::AdvanceClock(1000); // no double clicks
            EXPECT_EQ(box->IsChecked() != 0, c.checkedAfterClicks[i]) << c.flags << " " << i;
        }
        // Every click sends the command, also the one that leaves a radio button checked.
        ASSERT_EQ(Commands().size(), c.checkedAfterClicks.size());
        EXPECT_EQ(Commands()[0].wParam, 31u);
        // The parameter pairs the control's handle with the message that caused the command: the
        // button release here, WM_KEYUP when Space does it.
        EXPECT_EQ(Commands()[0].lParam, ControlHandleParam(WM_LBUTTONUP, box->hwnd));
        // After the release the up bit is set and the pressed bit cleared; testing both in one
        // mask also catches a state with both set.
        EXPECT_EQ(box->state & (kCheckUp | kCheckPressed), kCheckUp);
        EXPECT_EQ(GetCapture(), nullptr);
        // The press reached the parent with the id and the mouse position.
        ASSERT_FALSE(main->Got(WM_LBUTTONDOWN).empty());
        EXPECT_EQ(main->Got(WM_LBUTTONDOWN)[0].wParam, 31u);
        EXPECT_EQ(main->Got(WM_LBUTTONDOWN)[0].lParam, MAKELPARAM(60, 10));
        // The next case puts its control in the same place with the same id, so this one has to go
        // first.
        box->Destroy();
    }
}

TEST_F(CheckBoxTest, APressReleasedOutsideChangesNothing) {
    XLibCheck* box = Make(kCheckBox);
    POINT in = Screen(box->hwnd, 60, 10);
    // The control is 21 high, so y = 40 is below it.
    POINT out = Screen(box->hwnd, 60, 40);
    pt::MoveMouse(in.x, in.y);
    pt::PressButton(in.x, in.y);
    Pump();
    EXPECT_EQ(box->state & kCheckPressed, kCheckPressed);
    EXPECT_EQ(GetFocus(), box->hwnd);
    pt::MoveMouse(out.x, out.y);
    Pump();
    // The button is still held at this point. Leaving the control alone clears the pressed look,
    // and the release outside then finds nothing to toggle.
    EXPECT_EQ(box->state & kCheckPressed, 0) << "drawn up once the mouse leaves";
    pt::ReleaseButton(out.x, out.y);
    Pump();
    EXPECT_EQ(box->IsChecked(), 0);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_FALSE(main->Got(WM_MOUSEMOVE).empty());
    // Moves are passed on with the control's id in wParam, where Windows itself would have the key
    // flags.
    EXPECT_EQ(main->Got(WM_MOUSEMOVE).back().wParam, 31u);
}

TEST_F(CheckBoxTest, SpaceTogglesOnItsRelease) {
    XLibCheck* box = Make(kCheckBox);
    SetFocus(box->hwnd);
    pt::KeyDown(VK_SPACE);
    Pump();
    EXPECT_EQ(box->state & kCheckPressed, kCheckPressed);
    // Pressing Space changes just the look. The mark and the command wait for the key's release,
    // as they wait for the button's release with the mouse.
    EXPECT_EQ(box->IsChecked(), 0);
    EXPECT_FALSE(main->Got(WM_KEYDOWN).empty()) << "the key goes on to the parent";
    pt::KeyUp(VK_SPACE);
    Pump();
    // IsChecked returns the flag bit rather than 1, so callers that want a truth value compare it
    // with 0.
    EXPECT_EQ(box->IsChecked(), kCheckChecked);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].lParam, ControlHandleParam(WM_KEYUP, box->hwnd));
}

TEST_F(CheckBoxTest, ADisabledBoxIgnoresInputAndOtherButtonsGoToTheParent) {
    XLibCheck* box = Make(kCheckBox);
    POINT p = Screen(box->hwnd, 60, 10);
    // A right click is not the control's business: it goes to the parent with the id, and the mark
    // stays as it was.
    pt::Click(p.x, p.y, platform::MouseButton::Right);
    Pump();
    ASSERT_EQ(main->Got(WM_RBUTTONDOWN).size(), 1u);
    EXPECT_EQ(main->Got(WM_RBUTTONDOWN)[0].wParam, 31u);
    EXPECT_EQ(box->IsChecked(), 0);
    // The flag is set in the state field and the window itself is not disabled. Input therefore
    // still arrives, and the control has to ignore it.
    box->state |= kCheckDisabled;
    ClickAt(box->hwnd, 60, 10);
    SetFocus(box->hwnd);
    pt::PressKey(VK_SPACE);
    Pump();
    EXPECT_EQ(box->IsChecked(), 0);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(CheckBoxTest, TheMarksAndTheTextAreDrawnWhereTheFlagsPutThem) {
    // Box at the right edge: x0 = w - 13 = 107, y0 = (21 - 12) / 2 = 4.
    XLibCheck* right = Make(kCheckBox);
    pt::PixelImage image = Pixels(right->hwnd);
    EXPECT_EQ(image.ColorAt(107, 4), kDarkGrey) << "sunken outer frame";
    // The mark's frame covers 13 pixels, 107 to 119, so offset 12 is its last column and row.
    EXPECT_EQ(image.ColorAt(107 + 12, 4 + 12), kWhite);
    EXPECT_EQ(image.ColorAt(107 + 1, 4 + 1), kBlack) << "inner frame";
    EXPECT_EQ(image.ColorAt(107 + 6, 4 + 6), kWhite) << "unchecked: an empty box";
    // The text ends 20 pixels before the right edge.
    int lastInk = -1;
    for (int x = 0; x < 107; ++x)
        for (int y = 0; y < 21; ++y)
            if (image.ColorAt(x, y) == kBlack) lastInk = x;
    // The text area ends at x = 100. The last ink may fall in columns 97 to 99, which leaves room
    // for a blank edge of the last letter.
    EXPECT_GE(lastInk, 120 - 20 - 3);
    EXPECT_LT(lastInk, 120 - 20);
    right->SetChecked(true);
    Pump();
    image = Pixels(right->hwnd);
    EXPECT_EQ(image.ColorAt(107 + 6, 4 + 6), kBlack) << "the cross";
    // With the centre at (6, 6), the points (3, 3) and (9, 3) lie on the two diagonals, so both
    // strokes of the cross are checked.
    EXPECT_EQ(image.ColorAt(107 + 3, 4 + 3), kBlack);
    EXPECT_EQ(image.ColorAt(107 + 9, 4 + 3), kBlack);
    right->Destroy();

    // A radio button with the box at the left: the dot in the middle when checked.
    XLibCheck* radio = Make(kCheckRadio | kCheckBoxLeft);
    image = Pixels(radio->hwnd);
    // With the mark at the left x0 is 0, so its centre is at (6, 10).
    EXPECT_EQ(image.ColorAt(6, 4 + 6), kWhite);
    EXPECT_EQ(image.ColorAt(0, 4 + 6), kBlack) << "the outline";
    radio->SetChecked(true);
    Pump();
    image = Pixels(radio->hwnd);
    EXPECT_EQ(image.ColorAt(6, 4 + 6), kBlack);
    // Three pixels from the centre must be white again, or the dot would fill the circle.
    EXPECT_EQ(image.ColorAt(6 + 3, 4 + 6), kWhite) << "the dot is small";
    int firstInk = -1;
    // The scan starts at 14 to skip the mark's columns 0 to 12. The break leaves the inner loop,
    // and the test of firstInk ends the outer one at the first column with ink.
    for (int x = 14; x < 120 && firstInk < 0; ++x)
        for (int y = 0; y < 21; ++y)
            if (image.ColorAt(x, y) == kBlack) {
                firstInk = x;
                break;
            }
    EXPECT_GE(firstInk, 20);
    EXPECT_LT(firstInk, 24) << "the text starts at x = 20";
}

} // namespace
