// Button bars: the docked layouts and their gaps, the floating tool box that keeps whole rows
// and columns, its hit zones and move and size by mouse, hover notices and forwarded commands.
#include "toolkit_test_support.h"

#include "toolkit/button_bar.h"
#include "toolkit/toolkit_settings.h"

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// Bar passes these four sizes to each bar it makes, with kButton as both width and height. The
// expected positions are computed from them, so bar and expectation move together. Literal sizes
// in the tests, such as 80 or 32, were chosen for these values and need a second look when one
// changes.
constexpr int kButton = 24;
constexpr int kMargin = 4;
constexpr int kGap = 2;
// The integer division gives 9. A floating box is this much taller than its rows need, and its
// first button row starts at 4 + 9 = 13 instead of 4.
constexpr int kHalfCaption = 19 / 2;

// Fixture with a parent window that records the messages a bar sends. SetUp creates the parent,
// Bar hangs a bar on it, and the tests then read sizes and positions from the bar and its notices
// from the parent through Got.
class ButtonBarTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The settings are shared by the whole process. Without this reset a value changed by an
        // earlier test, such as barGap, would shift the expected positions.
        GetToolkitSettings() = ToolkitSettings{};
        main = MakeTop("main");
        main->x = 50;
        main->y = 50;
        main->w = 600;
        main->h = 400;
        main->watch = {WM_COMMAND, MsgBarButtonHover, MsgBarButtonLeave, MsgPopupClosed};
        ASSERT_EQ(main->Create(), 0);
        Pump();
    }
    void TearDown() override {
        // Most tests leave their bar open. Destroying the parent window ends its child and owned
        // windows as well, while the support fixture is still set up.
        main->Destroy();
        ToolkitTest::TearDown();
    }
    // Builds, creates and pumps one bar below main. The position defaults to (0, 0), which suits
    // the docked bars; the floating ones pass their own.
    XLibBBarWin* Bar(std::int16_t flags, const std::vector<BarButtonSpec>& specs, int w, int h,
                     int left = 0, int top = 0) {
        // The array belongs to the fixture, so the pointer given to the constructor stays valid
        // after this call returns. A second Bar call in the same test replaces the contents.
        table = specs;
        // The constructor gets no count, so an empty entry has to end the table. For an empty
        // specs list this entry is all there is, and the bar has no buttons.
        table.push_back({});
        auto* bar = new XLibBBarWin(main, "Tools", 900, left, top, w, h, flags, 0, table.data(),
                                    kButton, kButton, kMargin, kGap);
        EXPECT_EQ(bar->Create(), 0);
        Pump();
        return bar;
    }
    // The ids run from 1, so the button at index i has id i + 1. The hover and command tests
    // depend on that offset.
    static std::vector<BarButtonSpec> Buttons(int n) {
        std::vector<BarButtonSpec> specs;
        for (int i = 1; i <= n; ++i)
            specs.push_back(
                {static_cast<std::int16_t>(i), 0x2A, kFaceBitmap, 0, 0, nullptr, "hint"});
        return specs;
    }
    // Measures the outer window rectangle, the same size that SetWindowPos sets, so requested and
    // resulting sizes can be compared directly.
    static SIZE Size(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return {r.right - r.left, r.bottom - r.top};
    }
    std::vector<BarButtonSpec> table;
    ProbeWindow* main = nullptr;
};

TEST_F(ButtonBarTest, AHorizontalBarPlacesButtonsWithGapsAndHidesThoseThatDoNotFit) {
    // Four entries but three buttons: the entry with id -1 only adds space. A size of 0 x 0 takes
    // the bar's 24 x 24, while the last button brings its own 40 x 20.
    XLibBBarWin* bar = Bar(kBarHorizontal,
                           {{1, 0x2A, kFaceBitmap, 0, 0, nullptr, "one"},
                            {-1, 0, 0, 0, 0, nullptr, nullptr},
                            {2, 0x2A, kFaceBitmap, 0, 0, nullptr, nullptr},
                            {3, 0x2A, kFaceBitmap, 40, 20, nullptr, nullptr}},
                           80, 32);
    ASSERT_EQ(bar->buttonCount, 3);
    const int gapEntry = GetToolkitSettings().barGap;
    EXPECT_EQ(bar->buttons[0]->x, kMargin);
    EXPECT_EQ(bar->buttons[0]->y, kMargin);
    // The gap entry comes on top of the normal gap: 4 + 24 + 2 + barGap. The third button then
    // starts 26 further on, at 56 + barGap, which is the 60 of the message below when barGap is 4.
    EXPECT_EQ(bar->buttons[1]->x, kMargin + kButton + kGap + gapEntry);
    EXPECT_EQ(bar->buttons[2]->x, bar->buttons[1]->x + kButton + kGap);
    EXPECT_EQ(bar->buttons[2]->w, 40);
    EXPECT_EQ(bar->buttons[2]->h, 20);
    EXPECT_STREQ(bar->buttons[0]->hint, "one");
    EXPECT_EQ(bar->buttons[0]->style & WS_TABSTOP, 0u);
    EXPECT_TRUE(IsWindowVisible(bar->buttons[1]->hwnd));
    EXPECT_FALSE(IsWindowVisible(bar->buttons[2]->hwnd)) << "60 + 40 > 80";
    // At 120 wide the third button, ending at 60 + 40 = 100, fits. It must come back, so the bar
    // has to decide visibility again on each change of size.
    MoveWindow(bar->hwnd, 0, 0, 120, 32, TRUE);
    EXPECT_TRUE(IsWindowVisible(bar->buttons[2]->hwnd));
    EXPECT_NE(bar->style & WS_CHILD, 0u);
}

TEST_F(ButtonBarTest, AVerticalBarStacksItsButtons) {
    // The tops are 4, 30 and 56. In a height of 60 the second button ends at 54 and is shown,
    // while the third would end at 80 and is hidden.
    XLibBBarWin* bar = Bar(kBarVertical, Buttons(3), 32, 60);
    EXPECT_EQ(bar->buttons[1]->x, kMargin);
    EXPECT_EQ(bar->buttons[1]->y, kMargin + kButton + kGap);
    EXPECT_TRUE(IsWindowVisible(bar->buttons[1]->hwnd));
    EXPECT_FALSE(IsWindowVisible(bar->buttons[2]->hwnd));
}

TEST_F(ButtonBarTest, AFloatingBoxKeepsWholeRowsAndColumns) {
    XLibBBarWin* bar = Bar(kBarFloating, Buttons(10), 200, 100, 300, 200);
    EXPECT_NE(bar->style & WS_POPUP, 0u);
    // The width of 72 is 12 short of three full columns and still gives three. The requested
    // height of 300 is dropped, because a changed width decides the columns and the rows follow
    // from the button count.
    SetWindowPos(bar->hwnd, nullptr, 0, 0, 3 * kButton, 300, SWP_NOMOVE | SWP_NOZORDER);
    SIZE s = Size(bar->hwnd);
    EXPECT_EQ(s.cx, 3 * kButton + 2 * kGap + 2 * kMargin);
    // Ten buttons in three columns need four rows, the last holding one button: 8 + 6 + 96 + 9 =
    // 119.
    EXPECT_EQ(s.cy, 2 * kMargin + 3 * kGap + 4 * kButton + kHalfCaption) << "4 rows";
    const int top = kMargin + kHalfCaption;
    EXPECT_EQ(bar->buttons[0]->x, kMargin);
    EXPECT_EQ(bar->buttons[0]->y, top);
    EXPECT_EQ(bar->buttons[2]->x, kMargin + 2 * (kButton + kGap));
    // Index 3 is the first button of the second row, so x returns to the margin and y grows by 26.
    EXPECT_EQ(bar->buttons[3]->x, kMargin);
    EXPECT_EQ(bar->buttons[3]->y, top + kButton + kGap);
    EXPECT_EQ(bar->buttons[9]->y, top + 3 * (kButton + kGap));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(IsWindowVisible(bar->buttons[i]->hwnd)) << i;

    // A change of height alone picks the rows.
    SetWindowPos(bar->hwnd, nullptr, 0, 0, s.cx, 2 * kButton + 5, SWP_NOMOVE | SWP_NOZORDER);
    s = Size(bar->hwnd);
    // A height of 53 holds two rows, and ten buttons in two rows need five columns: 120 + 8 + 8 =
    // 136 wide and 8 + 2 + 48 + 9 = 67 high.
    EXPECT_EQ(s.cx, 5 * kButton + 4 * kGap + 2 * kMargin);
    EXPECT_EQ(s.cy, 2 * kMargin + kGap + 2 * kButton + kHalfCaption);
    MINMAXINFO info{};
    SendMessageA(bar->hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The smallest box is one button with the 5 pixel sizing edge on both sides, 34 in all. The
    // caption part is not counted in the height.
    EXPECT_EQ(info.ptMinTrackSize.x, kButton + 2 * (kMargin + 1));
    EXPECT_EQ(info.ptMinTrackSize.y, kButton + 2 * (kMargin + 1));
}

TEST_F(ButtonBarTest, AFloatingBoxHidesTheRowsBelowItsHeight) {
    // The height is 4 + 9 + 24 + 3 = 40. The first row ends at 37 and fits; the second starts at
    // 39 and is hidden. The size given at creation is kept here, since nothing resizes the box
    // afterwards.
    XLibBBarWin* bar = Bar(kBarFloating, Buttons(4), 2 * kButton + kGap + 2 * kMargin,
                           kMargin + kHalfCaption + kButton + 3, 300, 200);
    EXPECT_TRUE(IsWindowVisible(bar->buttons[1]->hwnd));
    EXPECT_FALSE(IsWindowVisible(bar->buttons[2]->hwnd));
}

TEST_F(ButtonBarTest, AFloatingBoxIsDraggedByItsBackgroundAndSizedByItsMargins) {
    // This is the exact size for three columns and two rows, 84 x 67, so the later changes start
    // from a box that has nothing to round.
    XLibBBarWin* bar = Bar(kBarFloating, Buttons(6), 3 * kButton + 2 * kGap + 2 * kMargin,
                           2 * kMargin + kGap + 2 * kButton + kHalfCaption, 300, 200);
    const SIZE s = Size(bar->hwnd);
    // WM_NCHITTEST carries screen coordinates, so the client point is converted before it is
    // packed.
    auto hit = [&](int cx, int cy) {
        POINT p = Screen(bar->hwnd, cx, cy);
        return SendMessageA(bar->hwnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    };
    // The sizing edge is 5 pixels wide, one more than the margin. A point at e + 1 = 6 is past it
    // but still above the buttons, which start at 13, so it counts as the caption.
    const int e = kMargin + 1;
    EXPECT_EQ(hit(1, 1), HTTOPLEFT);
    EXPECT_EQ(hit(s.cx / 2, 1), HTTOP);
    EXPECT_EQ(hit(s.cx - 1, 1), HTTOPRIGHT);
    EXPECT_EQ(hit(s.cx - 1, s.cy / 2), HTRIGHT);
    EXPECT_EQ(hit(s.cx - 1, s.cy - 1), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(s.cx / 2, s.cy - 1), HTBOTTOM);
    EXPECT_EQ(hit(1, s.cy - 1), HTBOTTOMLEFT);
    EXPECT_EQ(hit(1, s.cy / 2), HTLEFT);
    EXPECT_EQ(hit(s.cx / 2, e + 1), HTCAPTION);
    EXPECT_EQ(hit(kMargin + 5, kMargin + kHalfCaption + 5), HTNOWHERE) << "over a button";

    RECT before{};
    GetWindowRect(bar->hwnd, &before);
    // The grab point lies in the caption zone, so the window is moved by its background although
    // it has no real title bar there.
    POINT grab = Screen(bar->hwnd, s.cx / 2, e + 1);
    pt::MoveMouse(grab.x, grab.y);
    pt::PressButton(grab.x, grab.y);
    pt::MoveMouse(grab.x + 30, grab.y + 20);
    pt::ReleaseButton(grab.x + 30, grab.y + 20);
    Pump();
    RECT after{};
    GetWindowRect(bar->hwnd, &after);
    EXPECT_EQ(after.left, before.left + 30);
    EXPECT_EQ(after.top, before.top + 20);

    POINT edge = Screen(bar->hwnd, s.cx - 1, s.cy / 2);
    pt::MoveMouse(edge.x, edge.y);
    pt::PressButton(edge.x, edge.y);
    // Pulling the right edge in by 29 asks for 84 - 29 = 55, a little under the 58 that two
    // columns need. The box settles on two columns, and six buttons then take three rows: 8 + 4 +
    // 72 + 9 = 93.
    pt::MoveMouse(edge.x - kButton - 5, edge.y);
    pt::ReleaseButton(edge.x - kButton - 5, edge.y);
    Pump();
    const SIZE narrow = Size(bar->hwnd);
    EXPECT_EQ(narrow.cx, 2 * kButton + kGap + 2 * kMargin) << "two columns";
    EXPECT_EQ(narrow.cy, 2 * kMargin + 2 * kGap + 3 * kButton + kHalfCaption) << "three rows";
}

TEST_F(ButtonBarTest, HoverNoticesFollowTheMouseFromButtonToButtonAndBackToTheBar) {
    // The three buttons end at x = 80, so the points at x = 110 and 111 lie on the bar's bare
    // background.
    XLibBBarWin* bar = Bar(kBarHorizontal, Buttons(3), 120, 32);
    MoveTo(bar->buttons[0]->hwnd, 5, 5);
    // A second move inside the same button must add no notice. The count of two hovers below would
    // show a repeat.
    MoveTo(bar->buttons[0]->hwnd, 8, 8);
    MoveTo(bar->buttons[1]->hwnd, 5, 5);
    MoveTo(bar->hwnd, 110, 30);
    MoveTo(bar->hwnd, 111, 30);
    ASSERT_EQ(main->Got(MsgBarButtonHover).size(), 2u);
    EXPECT_EQ(main->Got(MsgBarButtonHover)[0].wParam, 1u);
    EXPECT_EQ(main->Got(MsgBarButtonHover)[1].wParam, 2u);
    // Passing straight from one button to the next sends just the new hover. The leave comes when
    // the mouse reaches the bar itself, and carries the id of the button it left.
    ASSERT_EQ(main->Got(MsgBarButtonLeave).size(), 1u);
    EXPECT_EQ(main->Got(MsgBarButtonLeave)[0].wParam, 2u);
    EXPECT_EQ(bar->hoveredId, 0);

    // A pressed button keeps the mouse; moving out of the bar counts as id 0.
    POINT in = Screen(bar->buttons[2]->hwnd, 5, 5);
    // The bar is 32 high, so y = 100 is well below it.
    POINT out = Screen(bar->hwnd, 60, 100);
    pt::MoveMouse(in.x, in.y);
    pt::PressButton(in.x, in.y);
    pt::MoveMouse(out.x, out.y);
    pt::MoveMouse(out.x, out.y + 1);
    pt::ReleaseButton(out.x, out.y + 1);
    Pump();
    // Got keeps the two earlier hovers, so the total is four: id 3 on entering the last button and
    // id 0 on leaving the bar. The second move outside adds nothing.
    ASSERT_EQ(main->Got(MsgBarButtonHover).size(), 4u);
    EXPECT_EQ(main->Got(MsgBarButtonHover)[2].wParam, 3u);
    EXPECT_EQ(main->Got(MsgBarButtonHover)[3].wParam, 0u);
}

TEST_F(ButtonBarTest, CommandsOfTheButtonsReachTheBarsParentAndTheFocusGoesBack) {
    XLibBBarWin* bar = Bar(kBarHorizontal, Buttons(2), 120, 32);
    ClickAt(bar->buttons[1]->hwnd, 10, 10);
    ASSERT_EQ(main->Got(WM_COMMAND).size(), 1u);
    // Index 1 has id 2. The bar hands the command on with the button's id, not with its own id
    // 900.
    EXPECT_EQ(LOWORD(main->Got(WM_COMMAND)[0].wParam), 2);
    EXPECT_EQ(GetFocus(), main->hwnd);
}

TEST_F(ButtonBarTest, AFloatingBoxTellsItsOwnerWhenItCloses) {
    XLibBBarWin* bar = Bar(kBarFloating, Buttons(2), 80, 60, 300, 200);
    // The handle is read while the bar still exists, because the notice is compared with it after
    // Destroy.
    HWND hwnd = bar->hwnd;
    bar->Destroy();
    ASSERT_EQ(main->Got(MsgPopupClosed).size(), 1u);
    EXPECT_EQ(main->Got(MsgPopupClosed)[0].wParam, 900u);
    EXPECT_EQ(main->Got(MsgPopupClosed)[0].lParam, reinterpret_cast<LPARAM>(hwnd));
}

TEST_F(ButtonBarTest, AFloatingBoxWithoutButtonsKeepsItsSize) {
    XLibBBarWin* bar = Bar(kBarFloating, {}, 80, 60, 300, 200);
    // With no buttons there are no rows or columns to round to, so 50 x 50 must be kept exactly.
    SetWindowPos(bar->hwnd, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(Size(bar->hwnd).cx, 50);
    EXPECT_EQ(Size(bar->hwnd).cy, 50);
}

TEST_F(ButtonBarTest, FramesAndTheCaptionOfTheBars) {
    XLibBBarWin* framed = Bar(kBarHorizontal | kBarFrame | kBarRaisedFrame, {}, 100, 30);
    pt::PixelImage image = Pixels(framed->hwnd);
    // With both flags there are two rings: grey and black on the outermost pixels, white and dark
    // grey one pixel further in. Without kBarFrame the raised ring moves out to the edge, as the
    // second bar shows.
    EXPECT_EQ(image.ColorAt(0, 0), kGrey);
    EXPECT_EQ(image.ColorAt(99, 29), kBlack);
    EXPECT_EQ(image.ColorAt(1, 1), kWhite);
    EXPECT_EQ(image.ColorAt(98, 28), kDarkGrey);
    EXPECT_EQ(image.ColorAt(50, 15), kGrey);
    // Placed at y = 40, below the first bar's 30 pixels, so neither bar covers the other.
    XLibBBarWin* raised = Bar(kBarHorizontal | kBarRaisedFrame, {}, 100, 30, 0, 40);
    image = Pixels(raised->hwnd);
    EXPECT_EQ(image.ColorAt(0, 0), kWhite);
    EXPECT_EQ(image.ColorAt(99, 29), kDarkGrey);

    XLibBBarWin* box = Bar(kBarFloating, {}, 100, 60, 300, 200);
    image = Pixels(box->hwnd);
    // Counts black pixels in the 13 rows above where buttons would start. A low threshold proves
    // that a title was drawn without tying the test to a font's exact shapes.
    int ink = 0;
    for (int y = 0; y < kMargin + kHalfCaption; ++y)
        for (int x = 0; x < 100; ++x) ink += image.ColorAt(x, y) == kBlack;
    EXPECT_GT(ink, 5) << "the title at the top";
}

} // namespace
