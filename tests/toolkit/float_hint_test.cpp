// Floating hints on the virtual clock: the delay, the move to a neighbour, hiding on leaving and
// on commands, placement on the screen, and the hints button.
#include "toolkit_test_support.h"

#include "platform/testing/failure_injection.h"

#include "toolkit/button_bar.h"
#include "toolkit/float_hint.h"
#include "toolkit/text_button.h"
#include "toolkit/toolkit_settings.h"

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// Fixture with two hinted buttons side by side on the active window. Time moves only through
// AdvanceClock, so the tests can pin the delay to a single step.
class FloatHintTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        GetToolkitSettings() = ToolkitSettings{};
        main = MakeTop("main");
        main->style = WS_POPUP | WS_VISIBLE;
        main->watch = {WM_COMMAND};
        // The buttons are built before the main window is created, and its Create call makes their
        // windows too. A control added later needs its own Create.
        first = Button(1, 20, 20, "First button");
        second = Button(2, 120, 20, "Second button");
        ASSERT_EQ(main->Create(), 0);
        Pump();
    }
    void TearDown() override {
        if (main) main->Destroy();
        ToolkitTest::TearDown();
    }
    // The size of 80 by 24 is fixed here, and the placement checks count on it.
    XLibTButton* Button(int id, int left, int top, const char* hint) {
        auto* b = new XLibTButton(main, "b", id, left, top, 80, 24, 0x8 | 0x2, 0, 0, 0);
        b->SetHint(hint);
        return b;
    }
    // Looked up afresh on each call, so null means that no hint window exists at that moment.
    static HWND Popup() { return pt::FindWindowOfClass("XLibFloatHint"); }
    static RECT Rect(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }

    ProbeWindow* main = nullptr;
    XLibTButton* first = nullptr;
    XLibTButton* second = nullptr;
};

TEST_F(FloatHintTest, AHintShowsAfterTheDelayBelowTheControlsRightEdge) {
    MoveTo(first->hwnd, 10, 10);
    // 999 shows nothing and one more brings the hint up, so the delay is exactly 1000.
    pt::AdvanceClock(999);
    EXPECT_EQ(Popup(), nullptr);
    pt::AdvanceClock(1);
    HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    const RECT r = Rect(popup);
    const POINT origin = Screen(first->hwnd, 0, 0);
    // The popup overlaps the button's lower right corner by 4 pixels each way: 76 across and 20
    // down from its origin.
    EXPECT_EQ(r.left, origin.x + 80 - 4);
    EXPECT_EQ(r.top, origin.y + 24 - 4);
    // The size depends on the text and font, so only a lower bound is checked.
    EXPECT_GT(r.right - r.left, 8);
    EXPECT_GT(r.bottom - r.top, 8);
    EXPECT_NE(GetActiveWindow(), popup) << "shown without activation";
    // The raised frame on the light yellow background.
    pt::PixelImage image = Pixels(popup);
    EXPECT_EQ(image.ColorAt(0, 0), kGrey);
    EXPECT_EQ(image.ColorAt(image.width - 1, image.height - 1), kBlack);
    // Two pixels in from the left and bottom edges, so past the frame.
    EXPECT_EQ(image.ColorAt(2, image.height - 3), RGB(255, 255, 192));
}

TEST_F(FloatHintTest, MovingToANeighbourShowsItsHintAtOnceAndLeavingHidesItAtTheNextTick) {
    MoveTo(first->hwnd, 10, 10);
    pt::AdvanceClock(1000);
    ASSERT_NE(Popup(), nullptr);
    // The clock is not advanced between this move and the check: with a hint already up, the delay
    // is skipped.
    MoveTo(second->hwnd, 10, 10);
    HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Rect(popup).left, Screen(second->hwnd, 0, 0).x + 80 - 4);
    EXPECT_EQ(GetFloatHintState().control, second);
    // This point lies on the bare window, clear of both buttons. The hint stays until the next
    // tick notices that the pointer has left.
    MoveTo(main->hwnd, 300, 200);
    EXPECT_NE(Popup(), nullptr);
    pt::AdvanceClock(1000);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(GetFloatHintState().control, nullptr);
    EXPECT_TRUE(pt::Timers().empty()) << "no timer polls after the hint went";
}

TEST_F(FloatHintTest, ACommandHidesTheHint) {
    MoveTo(first->hwnd, 10, 10);
    pt::AdvanceClock(1000);
    ASSERT_NE(Popup(), nullptr);
    // No control here has the id 55, so an arbitrary command is enough. The hint goes at once,
    // without waiting for a tick, and its timer stops with it.
    SendMessageA(main->hwnd, WM_COMMAND, 55, 0);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(GetFloatHintState().timer, 0u);
}

TEST_F(FloatHintTest, AControlWithoutAHintNeverShowsOne) {
    XLibTButton* silent = Button(3, 220, 20, "");
    ASSERT_EQ(silent->Create(), 0);
    MoveTo(silent->hwnd, 10, 10);
    // Three times the delay, so a hint that was merely late would show up as well.
    pt::AdvanceClock(3000);
    EXPECT_EQ(Popup(), nullptr);
    // A result of 1 means no hint was taken on, while 0, as in the active window test, means it
    // was accepted.
    EXPECT_EQ(RequestHint(silent, nullptr), 1);
}

TEST_F(FloatHintTest, AHintNearTheScreenEdgeIsMovedOntoTheScreen) {
    // The frameless window goes into the corner of a 1024 by 768 screen, and the button into the
    // corner of the window. Unmoved, the hint would start at 1020, 764 and run off both edges.
    MoveWindow(main->hwnd, 1024 - 200, 768 - 60, 200, 60, TRUE);
    MoveWindow(second->hwnd, 200 - 80, 60 - 24, 80, 24, TRUE);
    second->SetHint("A hint long enough to pass the right edge of the screen by far");
    MoveTo(second->hwnd, 10, 10);
    pt::AdvanceClock(1000);
    HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    const RECT r = Rect(popup);
    EXPECT_EQ(r.right, 1024);
    EXPECT_EQ(r.bottom, 768);
}

TEST_F(FloatHintTest, HintsOnlyShowForTheActiveWindowsControls) {
    auto* other = new ProbeWindow(TestInstance(), nullptr, "other");
    other->x = 600;
    other->y = 400;
    other->w = 200;
    other->h = 100;
    auto* outside = new XLibTButton(other, "o", 9, 10, 10, 80, 24, 0x8, 0, 0, 0);
    outside->SetHint("elsewhere");
    ASSERT_EQ(other->Create(), 0);
    // Creating the second top window may have activated it, so the main window is made active
    // again before the requests.
    SetActiveWindow(main->hwnd);
    Pump();
    EXPECT_EQ(RequestHint(outside, "elsewhere"), 1);
    EXPECT_EQ(GetFloatHintState().control, nullptr);
    EXPECT_EQ(RequestHint(first, "here"), 0);
    // TearDown destroys only the main window, so this one has to go here.
    other->Destroy();
}

TEST_F(FloatHintTest, SwitchingHintsOffHidesThemAndKeepsThemAway) {
    MoveTo(first->hwnd, 10, 10);
    pt::AdvanceClock(1000);
    ASSERT_NE(Popup(), nullptr);
    SetHintsEnabled(0);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(GetHintsEnabled(), 0);
    MoveTo(second->hwnd, 10, 10);
    pt::AdvanceClock(2000);
    EXPECT_EQ(Popup(), nullptr);
    // A value other than 0 is stored as 1.
    SetHintsEnabled(3);
    EXPECT_EQ(GetHintsEnabled(), 1);
}

TEST_F(FloatHintTest, TheHintsButtonTogglesOnceAndTheNextHintShowsAtOnce) {
    auto* hints = new XLibTButton(main, "?", IdHints, 220, 20, 40, 24, 0, 0, 0, 0);
    ASSERT_EQ(hints->Create(), 0);
    Pump();
    ClickAt(hints->hwnd, 10, 10);
    // If the click were handled twice, the setting would be back at 1, so this and the single
    // WM_COMMAND together prove one toggle.
    EXPECT_EQ(GetHintsEnabled(), 0);
    ASSERT_EQ(main->Got(WM_COMMAND).size(), 1u);
    ClickAt(hints->hwnd, 10, 10);
    EXPECT_EQ(GetHintsEnabled(), 1);
    // Switching hints on with the button waives the delay for the next hint: the clock does not
    // move before the check.
    MoveTo(first->hwnd, 10, 10);
    EXPECT_NE(Popup(), nullptr) << "shown without the delay";
}

TEST_F(FloatHintTest, AHintsButtonInsideABarTogglesOnceOnItsWayToTheWindow) {
    const BarButtonSpec table[] = {{IdHints, 0x2A, 0, 0, 0, nullptr, nullptr}, {}};
    auto* bar =
        new XLibBBarWin(main, "", 900, 0, 200, 200, 40, kBarHorizontal, 0, table, 30, 30, 4, 2);
    ASSERT_EQ(bar->Create(), 0);
    Pump();
    // The command passes through the bar and then the main window. If both of them toggled, the
    // two changes would cancel out and the setting would still read 1.
    ClickAt(bar->buttons[0]->hwnd, 10, 10);
    EXPECT_EQ(GetHintsEnabled(), 0);
    ASSERT_EQ(main->Got(WM_COMMAND).size(), 1u) << "the window still gets the command";
    EXPECT_EQ(LOWORD(main->Got(WM_COMMAND)[0].wParam), IdHints);
    ClickAt(bar->buttons[0]->hwnd, 10, 10);
    EXPECT_EQ(GetHintsEnabled(), 1);
}

TEST_F(FloatHintTest, AControlThatGoesAwayTakesItsHintWithIt) {
    MoveTo(first->hwnd, 10, 10);
    pt::AdvanceClock(1000);
    ASSERT_NE(Popup(), nullptr);
    // The shared state refers to the button, so the reference has to be dropped along with the
    // popup when the button goes.
    first->Destroy();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(GetFloatHintState().control, nullptr);
    pt::AdvanceClock(2000); // no tick touches the gone control
}

TEST_F(FloatHintTest, APopupThatFailsToCreateClearsTheState) {
    MoveTo(first->hwnd, 10, 10);
    // Armed only after the fixture's windows exist and before the delay runs out, so the failure
    // hits the popup's creation and nothing else.
    pt::FailNext(platform::FailurePoint::CreateWindow);
    pt::AdvanceClock(1000);
    EXPECT_EQ(Popup(), nullptr);
    // Keeping the control here would leave the state naming a hint that has no window.
    EXPECT_EQ(GetFloatHintState().control, nullptr);
    EXPECT_EQ(GetFloatHintState().window, nullptr);
}

} // namespace
