// Containers: the focus walk over direct tab-stop children, the frame list and its limit, what
// is passed on to the parent, and MsgContainerPainted.
#include "toolkit_test_support.h"

#include "toolkit/container.h"
#include "toolkit/spin_button.h"
#include "toolkit/text_button.h"
#include "toolkit/toolkit_settings.h"

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// Fixture with a recording parent and one page. SetUp builds the page object without its window,
// so a test can add children and frames first; CreatePage then creates the page together with its
// children.
class ContainerTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        GetToolkitSettings() = ToolkitSettings{};
        main = MakeTop("main");
        main->style = WS_POPUP | WS_VISIBLE;
        main->watch = {WM_COMMAND, WM_KEYDOWN,          WM_LBUTTONDOWN,
                       WM_HSCROLL, MsgContainerPainted, MsgOwnerDraw};
        ASSERT_EQ(main->Create(), 0);
        // Only the object exists here. Handles of the page and its children are valid after
        // CreatePage, not before.
        page = new XLibContainer(main, "", 21, 10, 10, 300, 200, 0, 0);
    }
    void TearDown() override {
        main->Destroy();
        ToolkitTest::TearDown();
    }
    // Call this once the children are in place. They get no Create call of their own, yet the
    // tests use their handles right afterwards.
    void CreatePage() {
        ASSERT_EQ(page->Create(), 0);
        ShowWindow(page->hwnd, SW_SHOW);
        Pump();
    }
    ProbeWindow* main = nullptr;
    XLibContainer* page = nullptr;
};

TEST_F(ContainerTest, EachFocusMovesToTheNextTabStopChild) {
    std::vector<XLibTButton*> buttons;
    for (int i = 0; i < 3; ++i)
        buttons.push_back(new XLibTButton(page, "B", 100 + i, 10, 10 + 30 * i, 80, 24,
                                          kTButtonPush | kTButtonFrame, 0, 0, 0));
    // Neither a label (no tab stop) nor a hidden button take part.
    new XLibTButton(page, "Label", 110, 100, 10, 80, 24, 0, 0, 0, 0);
    auto* hidden = new XLibTButton(page, "H", 111, 100, 40, 80, 24, kTButtonPush, 0, 0, 0);
    // The style is changed before the window exists, so the button is created hidden and has to be
    // left out of the walk.
    hidden->style &= ~static_cast<std::uint32_t>(WS_VISIBLE);
    CreatePage();
    std::vector<HWND> focus;
    // Four rounds over three buttons, so the last one proves that the walk wraps to the first.
    for (int i = 0; i < 4; ++i) {
        // The focus is parked outside the page before each round, so every step is a fresh entry
        // into the page.
        SetFocus(main->hwnd);
        SetFocus(page->hwnd);
        focus.push_back(GetFocus());
    }
    EXPECT_EQ(focus, (std::vector<HWND>{buttons[0]->hwnd, buttons[1]->hwnd, buttons[2]->hwnd,
                                        buttons[0]->hwnd}));
    // A last focus that went away starts the walk again at the first.
    buttons[1]->Destroy();
    // lastFocus holds the handle from which the walk goes on. With null there is no starting
    // point, and the first tab stop is taken.
    page->lastFocus = nullptr;
    SetFocus(main->hwnd);
    SetFocus(page->hwnd);
    EXPECT_EQ(GetFocus(), buttons[0]->hwnd);
}

TEST_F(ContainerTest, OnlyDirectChildrenTakeTheFocus) {
    // A spin button's edit box is a grandchild of the page: the walk gives the focus to the
    // spin button, which hands it to its edit.
    auto* spin = new XLibSpinButton(page, "", 300, 10, 10, 80, 24, 0, 3, 0, 0, 10, 1, 0, 5, "",
                                    nullptr, 0, 0);
    auto* button = new XLibTButton(page, "B", 301, 10, 50, 80, 24, kTButtonPush, 0, 0, 0);
    CreatePage();
    SetFocus(page->hwnd);
    EXPECT_EQ(GetFocus(), spin->edit->hwnd);
    // The page remembers its direct child, not the edit that ends up with the focus. Otherwise the
    // next round could not find the spin button among its children and go on to the button after
    // it.
    EXPECT_EQ(page->lastFocus, spin->hwnd);
    SetFocus(main->hwnd);
    SetFocus(page->hwnd);
    EXPECT_EQ(GetFocus(), button->hwnd);
    SetFocus(main->hwnd);
    SetFocus(page->hwnd);
    EXPECT_EQ(GetFocus(), spin->edit->hwnd);
}

TEST_F(ContainerTest, APageWithoutTabStopsKeepsTheFocus) {
    new XLibTButton(page, "Label", 110, 100, 10, 80, 24, 0, 0, 0, 0);
    CreatePage();
    SetFocus(page->hwnd);
    // With nobody to hand the focus to, the page itself remains the focus window.
    EXPECT_EQ(GetFocus(), page->hwnd);
}

TEST_F(ContainerTest, ChildrenNotifyTheParentThroughThePage) {
    auto* button = new XLibTButton(page, "Go", 120, 10, 10, 80, 24, kTButtonPush, 0, 0, 0);
    auto* owner = new XLibTButton(page, "", 121, 100, 10, 80, 24, kTButtonOwnerDraw, 0, 0, 0);
    CreatePage();
    ClickAt(button->hwnd, 40, 12);
    ASSERT_EQ(main->Got(WM_COMMAND).size(), 1u);
    // The command arrives with the button's own id and handle; the page puts neither its id 21 nor
    // its handle in their place.
    EXPECT_EQ(main->Got(WM_COMMAND)[0].wParam, 120u);
    EXPECT_EQ(main->Got(WM_COMMAND)[0].lParam, ControlHandleParam(WM_LBUTTONUP, button->hwnd));
    ASSERT_FALSE(main->Got(MsgOwnerDraw).empty());
    EXPECT_EQ(main->Got(MsgOwnerDraw)[0].wParam, 121u) << "private messages go on";
    pt::PressKey(VK_F3);
    Pump();
    ASSERT_FALSE(main->Got(WM_KEYDOWN).empty());
    EXPECT_EQ(main->Got(WM_KEYDOWN)[0].wParam, static_cast<WPARAM>(VK_F3));
    // A click on the page itself goes on too, in the page's own coordinates.
    ClickAt(page->hwnd, 200, 150);
    ASSERT_FALSE(main->Got(WM_LBUTTONDOWN).empty());
    EXPECT_EQ(main->Got(WM_LBUTTONDOWN).back().lParam, MAKELPARAM(200, 150));
    // The scroll message is sent to the page directly, with no bar behind it, to test the
    // forwarding alone.
    SendMessageA(page->hwnd, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(main->Got(WM_HSCROLL).size(), 1u);
    (void)owner;
}

TEST_F(ContainerTest, PaintsItsFramesAndThenTellsTheParent) {
    // The frame list has a fixed size of 100. One more call must be dropped and not written past
    // the end.
    for (int i = 0; i < 101; ++i) page->AddFrame(10 + 2 * i, 10, 1, 20);
    EXPECT_EQ(page->frameCount, 100) << "the 101st frame is ignored";
    // Setting the count to 0 empties the list, so the following frames start again at the first
    // entry.
    page->frameCount = 0;
    // The far lines lie at start plus size: x = 20 + 50 = 70 and y = 20 + 30 = 50. The pixels
    // below are taken from the middle of each side, away from the corners.
    page->AddFrame(20, 20, 50, 30);
    auto* button = new XLibTButton(page, "B", 130, 100, 100, 60, 20, kTButtonPush, 0, 0, 0);
    // The frame is taken from the control's rectangle and lies just outside it. For x = 100 and
    // width 60 its lines are at 99 and 160.
    page->AddControlFrame(button);
    CreatePage();
    const pt::PixelImage image = Pixels(page->hwnd);
    EXPECT_EQ(image.ColorAt(20, 30), kDarkGrey) << "sunken: dark left and top";
    EXPECT_EQ(image.ColorAt(40, 20), kDarkGrey);
    EXPECT_EQ(image.ColorAt(70, 30), kWhite) << "light bottom and right";
    EXPECT_EQ(image.ColorAt(40, 50), kWhite);
    EXPECT_EQ(image.ColorAt(99, 110), kDarkGrey) << "one pixel outside the control";
    EXPECT_EQ(image.ColorAt(160, 110), kWhite);
    ASSERT_FALSE(main->Got(MsgContainerPainted).empty());
    EXPECT_EQ(main->Got(MsgContainerPainted)[0].wParam, 21u);
    // Like a command, this notice names its cause, here WM_PAINT, together with the page's handle.
    EXPECT_EQ(main->Got(MsgContainerPainted)[0].lParam, ControlHandleParam(WM_PAINT, page->hwnd));
}

} // namespace
