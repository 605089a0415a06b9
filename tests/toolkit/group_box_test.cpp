// Group boxes: the etched caption over its frame line, the bevels and plain frame, the disabled
// window that clicks pass through to the controls it frames, and MsgGroupPainted.
#include "toolkit_test_support.h"

#include "toolkit/check_box.h"
#include "toolkit/group_box.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_objects.h"

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// Fixture whose main window records mouse messages, commands and MsgGroupPainted, so a test can
// show what reached the parent and also what did not.
class GroupBoxTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        GetToolkitSettings() = ToolkitSettings{};
        main = MakeTop("main");
        main->style = WS_POPUP | WS_VISIBLE;
        main->watch = {WM_COMMAND, WM_LBUTTONDOWN, WM_LBUTTONUP, MsgGroupPainted};
        // The window exists before any group is built, so each test creates its controls itself
        // and then pumps to get them painted.
        ASSERT_EQ(main->Create(), 0);
    }
    void TearDown() override {
        main->Destroy();
        ToolkitTest::TearDown();
    }
    ProbeWindow* main = nullptr;
};

TEST_F(GroupBoxTest, AnEtchedTitleSitsOnTheBackgroundOverTheFrameLine) {
    auto* group = new XLibGroup(main, "Size", 5, 20, 20, 160, 80, kGroupEtched, 0, 1, 0);
    ASSERT_EQ(group->Create(), 0);
    Pump();
    // One blank is added on each side, which keeps the frame line from touching the letters.
    EXPECT_STREQ(group->title, " Size ");
    // The frame's top line drops to about a quarter of the text height so that it meets the
    // caption. The division drops the remainder: a textHeight of 13 would give 14 / 4 = 3.
    const int t = (GetUiObjects().textHeight + 1) / 4;
    const pt::PixelImage image = Pixels(group->hwnd);
    // The etched look is a dark rectangle with a white one shifted a pixel right and down, hence
    // white at t + 1 in the next check.
    EXPECT_EQ(image.ColorAt(3, t), kDarkGrey) << "the frame line left of the title";
    EXPECT_EQ(image.ColorAt(4, t + 1), kWhite);
    EXPECT_EQ(image.ColorAt(100, t), kDarkGrey) << "and right of it";
    EXPECT_EQ(image.ColorAt(6, t), kGrey) << "the title's leading blank covers the line";
    EXPECT_EQ(image.ColorAt(158, 40), kDarkGrey) << "the dark rectangle ends at w - 2";
    EXPECT_EQ(image.ColorAt(159, 40), kWhite) << "the white one a pixel further out";
    // The same pair at the bottom of the 80 pixel height: dark at 78, white at 79, and plain
    // background just inside.
    EXPECT_EQ(image.ColorAt(80, 78), kDarkGrey);
    EXPECT_EQ(image.ColorAt(80, 79), kWhite);
    EXPECT_EQ(image.ColorAt(80, 77), kGrey);
    // An empty title is not padded, and the frame runs along the top.
    auto* plain = new XLibGroup(main, "", 6, 200, 20, 100, 60, kGroupEtched, 0, 1, 0);
    ASSERT_EQ(plain->Create(), 0);
    Pump();
    EXPECT_STREQ(plain->title, "");
    // With no caption to meet, the line is in row 0 instead of row t.
    EXPECT_EQ(Pixels(plain->hwnd).ColorAt(50, 0), kDarkGrey);
}

TEST_F(GroupBoxTest, BevelsAndThePlainFrame) {
    auto* raised =
        new XLibGroup(main, "", 5, 20, 20, 60, 40, kGroupRaised | kGroupPlainFrame, 0, 0, 0);
    ASSERT_EQ(raised->Create(), 0);
    Pump();
    pt::PixelImage image = Pixels(raised->hwnd);
    EXPECT_EQ(image.ColorAt(0, 0), kBlack) << "the plain frame outside";
    // The plain frame takes the outermost pixel, so the bevel moves in by one: white at 1 and dark
    // at 58 of 60.
    EXPECT_EQ(image.ColorAt(1, 10), kWhite);
    EXPECT_EQ(image.ColorAt(58, 10), kDarkGrey);
    auto* sunken = new XLibGroup(main, "", 6, 100, 20, 60, 40, kGroupSunken, 0, 0, 0);
    ASSERT_EQ(sunken->Create(), 0);
    Pump();
    image = Pixels(sunken->hwnd);
    // Without the plain frame the bevel sits on the edge itself, and sunken swaps the colours of
    // raised.
    EXPECT_EQ(image.ColorAt(0, 10), kDarkGrey);
    EXPECT_EQ(image.ColorAt(59, 10), kWhite);
}

TEST_F(GroupBoxTest, ClicksOnTheGroupReachNoWindowWhileFramedControlsStayClickable) {
    // The usual order: the group first, then what it frames.
    auto* group = new XLibGroup(main, "Paper", 5, 20, 20, 200, 100, kGroupEtched, 0, 1, 0);
    auto* inside = new XLibCheck(main, "A4", 40, 30, 40, 100, 20, kCheckRadio, 0, 0);
    // And one built before a group that covers it.
    auto* under = new XLibCheck(main, "A5", 41, 250, 40, 100, 20, kCheckRadio, 0, 0);
    auto* over = new XLibGroup(main, "", 6, 240, 20, 140, 100, kGroupSunken, 0, 1, 0);
    // Windows are created in list order, so one radio button comes after its group and the other
    // before the group that covers it.
    for (WindowBase* w : std::vector<WindowBase*>{group, inside, under, over})
        ASSERT_EQ(w->Create(), 0);
    Pump();
    // Painting is what disables a group, so the Pump above has to run before the clicks.
    EXPECT_FALSE(IsWindowEnabled(group->hwnd)) << "the first paint disabled the group";
    EXPECT_FALSE(IsWindowEnabled(over->hwnd));
    // Both points miss the radio buttons: the framed one spans 10 to 110 across and 20 to 40 down
    // in its group, and the covered one lies just the same in the other.
    ClickAt(group->hwnd, 180, 80);
    ClickAt(over->hwnd, 120, 80);
    EXPECT_TRUE(main->Got(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(main->Got(WM_COMMAND).empty());
    ClickAt(inside->hwnd, 50, 10);
    ClickAt(under->hwnd, 50, 10);
    // The second click does not clear the first button: both stay checked, and each sends one
    // command.
    EXPECT_NE(inside->IsChecked(), 0);
    EXPECT_NE(under->IsChecked(), 0);
    ASSERT_EQ(main->Got(WM_COMMAND).size(), 2u);
}

TEST_F(GroupBoxTest, WithoutATitleTheParentMayDrawIntoTheGroup) {
    auto* group =
        new XLibGroup(main, "Ignored", 7, 20, 20, 100, 60, kGroupNoTitle | kGroupRaised, 0, 0, 0);
    ASSERT_EQ(group->Create(), 0);
    Pump();
    // Exactly one notice for the one paint. It carries the group's id and window handle, so the
    // parent knows where to draw.
    ASSERT_EQ(main->Got(MsgGroupPainted).size(), 1u);
    EXPECT_EQ(main->Got(MsgGroupPainted)[0].wParam, 7u);
    EXPECT_EQ(main->Got(MsgGroupPainted)[0].lParam, ControlHandleParam(WM_PAINT, group->hwnd));
    const pt::PixelImage image = Pixels(group->hwnd);
    // Row 6 would cross the letters of a title. The scan starts at 2 to stay clear of the bevel,
    // and the assertion stops at the first pixel that differs.
    for (int x = 2; x < 60; ++x) ASSERT_EQ(image.ColorAt(x, 6), kGrey) << "no title at " << x;
}

} // namespace
