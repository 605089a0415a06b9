// Tab groups: the number of tabs, the order of MsgTabLeft and MsgTabChosen when pages change by
// click and by the owner, hidden tabs, the layout that shrinks gap and width, an owner that builds
// and reads back its pages, what the group passes on, and the opening under the current tab.
#include "toolkit_test_support.h"

#include "toolkit/check_box.h"
#include "toolkit/tab_group.h"
#include "toolkit/toolkit_settings.h"

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

constexpr int kGroupId = 4000;
const char* const kNames[] = {"File",  "Axes",  "Edit", "Style", "Types",  "Six",
                              "Seven", "Eight", "Nine", "Ten",   "Eleven", "Twelve"};

class TabGroupTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        GetToolkitSettings() = ToolkitSettings{};
        main = MakeTop("main");
        main->style = WS_POPUP | WS_VISIBLE;
        main->w = 640;
        main->h = 420;
        main->watch = {MsgTabChosen, MsgTabLeft, MsgTabPagePainted, WM_KEYDOWN, WM_COMMAND};
        ASSERT_EQ(main->Create(), 0);
        Pump();
    }
    void TearDown() override {
        main->Destroy();
        ToolkitTest::TearDown();
    }
    XLibTabGroup* Make(int count, int width = 400, int tabWidth = 70, int gap = 8,
                       int firstTab = 0) {
        auto* group = new XLibTabGroup(main, "", kGroupId, 10, 10, width, 300, count, kNames,
                                       tabWidth, 20, gap, firstTab, 0, 6);
        EXPECT_EQ(group->Create(), 0);
        Pump();
        return group;
    }
    // The page messages in order: +index for chosen, -(index + 1) for left.
    std::vector<int> PageEvents() const {
        std::vector<int> out;
        for (const Received& r : main->received) {
            if (r.message != MsgTabChosen && r.message != MsgTabLeft) continue;
            EXPECT_EQ(r.wParam, static_cast<WPARAM>(kGroupId));
            const int index = static_cast<int>(r.lParam);
            out.push_back(r.message == MsgTabChosen ? index : -index - 1);
        }
        return out;
    }
    static void ClickTab(XLibTabGroup* group, int index) {
        ClickAt(group->tabs[index]->hwnd, group->tabs[index]->w / 2, 10);
    }
    ProbeWindow* main = nullptr;
};

TEST_F(TabGroupTest, CountIsLimitedToOneThroughTen) {
    XLibTabGroup* twelve = Make(12, 600, 40, 2);
    EXPECT_EQ(twelve->count, 10);
    EXPECT_STREQ(twelve->names[9], "Ten");
    EXPECT_NE(twelve->tabs[9], nullptr);
    EXPECT_EQ(twelve->pages[9]->id, 30);
    twelve->Destroy();
    XLibTabGroup* none = Make(0);
    EXPECT_EQ(none->count, 1);
    EXPECT_STREQ(none->names[0], "") << "no name is read for a count of 0";
    EXPECT_EQ(none->current, 0);
}

TEST_F(TabGroupTest, TheFirstSelectionSendsOnlyChosenAndClicksSendLeftThenChosen) {
    XLibTabGroup* group = Make(5, 400, 70, 8, 9);
    EXPECT_EQ(PageEvents(), (std::vector<int>{0})) << "firstTab out of range becomes 0";
    EXPECT_TRUE(IsWindowVisible(group->pages[0]->hwnd));
    ClickTab(group, 2);
    ClickTab(group, 2); // the current tab again: nothing
    ClickTab(group, 4);
    EXPECT_EQ(PageEvents(), (std::vector<int>{0, -1, 2, -3, 4}));
    EXPECT_EQ(group->current, 4);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(IsWindowVisible(group->pages[i]->hwnd) != FALSE, i == 4) << i;
    // The owner switches pages the same way.
    group->SelectPage(1);
    group->SelectPage(7); // out of range
    EXPECT_EQ(PageEvents(), (std::vector<int>{0, -1, 2, -3, 4, -5, 1}));
    // Tab clicks are the group's own business; the owner sees no command for them.
    EXPECT_TRUE(main->Got(WM_COMMAND).empty());
}

TEST_F(TabGroupTest, AHiddenTabIgnoresClicksAndTheLayoutCountsOnlyToTheLastVisibleTab) {
    // Five tabs of 108 with a gap of 8 do not fit in 400 pixels: the gap goes, then the width
    // shrinks to 80.
    XLibTabGroup* group = Make(5, 400, 108, 8);
    EXPECT_EQ(group->tabs[1]->x, 80);
    EXPECT_EQ(group->tabs[4]->w, 80);
    EXPECT_EQ(group->tabWidth, 108) << "the requested sizes are kept";
    // Hiding the fifth tab (tab numbers count from 1): four tabs of 100 fit with no gap.
    group->SetTabState(5, 4096);
    Pump();
    EXPECT_FALSE(IsWindowVisible(group->tabs[4]->hwnd));
    EXPECT_EQ(group->tabs[3]->x, 3 * 100);
    EXPECT_EQ(group->tabs[3]->w, 100);
    main->received.clear();
    group->SelectPage(0);
    group->SetTabState(2, 4096);
    Pump();
    POINT p = Screen(group->hwnd, group->tabs[1]->x + 20, 10);
    pt::Click(p.x, p.y);
    Pump();
    EXPECT_TRUE(PageEvents().empty()) << "a click where the hidden tab was selects nothing";
    group->SetTabState(2, 0);
    Pump();
    ClickTab(group, 1);
    EXPECT_EQ(PageEvents(), (std::vector<int>{-1, 1}));
    // Numbers outside 1 ... count change nothing.
    group->SetTabState(0, 4096);
    group->SetTabState(6, 4096);
    EXPECT_EQ(group->tabState[0], 0);
}

// An owner in the usual form: each page's content is built at MsgTabChosen and destroyed at
// MsgTabLeft, storing its check box first.
class PageContent : public XLibContainer {
public:
    PageContent(WindowBase* page, bool* store)
        : XLibContainer(page, "", 4003, 0, 0, page->w, page->h, 0, 0), store_(store) {
        box = new XLibCheck(this, "Grid", 4170, 10, 10, 120, 20, kCheckBox | kCheckBoxLeft, 0, 0);
        if (*store_) box->state |= kCheckChecked;
    }
    int CanClose() override {
        *store_ = box->IsChecked() != 0;
        return 1;
    }
    XLibCheck* box = nullptr;

private:
    bool* store_;
};

TEST_F(TabGroupTest, TheOwnerBuildsEachPageWhenChosenAndReadsItBackWhenLeft) {
    bool stored[2] = {false, true};
    PageContent* open = nullptr;
    XLibTabGroup* group = nullptr;
    main->onMessage = [&](UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (message == MsgTabChosen) {
            open = new PageContent(group->pages[lParam], &stored[lParam]);
            EXPECT_EQ(open->Create(), 0);
            ShowWindow(open->hwnd, SW_SHOW);
        } else if (message == MsgTabLeft && open) {
            open->status = StatusOk;
            open->Destroy();
            open = nullptr;
        } else {
            return false;
        }
        result = 0;
        return true;
    };
    group = new XLibTabGroup(main, "", kGroupId, 10, 10, 400, 300, 2, kNames, 70, 20, 8, 0, 0, 6);
    ASSERT_EQ(group->Create(), 0);
    Pump();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->box->IsChecked(), 0);
    // The user ticks the box on page 0, goes to page 1 and comes back.
    ClickAt(open->box->hwnd, 8, 10);
    EXPECT_NE(open->box->IsChecked(), 0);
    ClickTab(group, 1);
    EXPECT_TRUE(stored[0]) << "the page stored its box when it was left";
    ASSERT_NE(open, nullptr);
    EXPECT_NE(open->box->IsChecked(), 0) << "page 1 was built from its own record";
    ClickAt(open->box->hwnd, 8, 10);
    ClickTab(group, 0);
    EXPECT_FALSE(stored[1]);
    EXPECT_NE(open->box->IsChecked(), 0) << "page 0 comes back as it was left";
    // The box's command went through both pages and the group to the owner.
    ASSERT_FALSE(main->Got(WM_COMMAND).empty());
    EXPECT_EQ(LOWORD(main->Got(WM_COMMAND).back().wParam), 4170);
    main->onMessage = nullptr;
}

TEST_F(TabGroupTest, KeysAndPagePaintsReachTheOwner) {
    XLibTabGroup* group = Make(3);
    auto* box = new XLibCheck(group->pages[0], "Box", 77, 10, 10, 100, 20, kCheckBox, 0, 0);
    ASSERT_EQ(box->Create(), 0);
    Pump();
    main->received.clear();
    InvalidateRect(group->pages[0]->hwnd, nullptr, TRUE);
    Pump();
    ASSERT_FALSE(main->Got(MsgTabPagePainted).empty());
    EXPECT_EQ(main->Got(MsgTabPagePainted)[0].wParam, static_cast<WPARAM>(kGroupId));
    EXPECT_EQ(main->Got(MsgTabPagePainted)[0].lParam, ControlHandleParam(WM_PAINT, group->hwnd));
    // The group's focus goes to its page and on to the page's control.
    SetFocus(group->hwnd);
    EXPECT_EQ(GetFocus(), box->hwnd);
    pt::PressKey(VK_F5);
    Pump();
    ASSERT_FALSE(main->Got(WM_KEYDOWN).empty());
    EXPECT_EQ(main->Got(WM_KEYDOWN)[0].wParam, static_cast<WPARAM>(VK_F5));
}

TEST_F(TabGroupTest, TheFrameIsOpenUnderTheCurrentTabOnly) {
    XLibTabGroup* group = Make(3, 400, 80, 8);
    group->SelectPage(1);
    Pump();
    const pt::PixelImage image = Pixels(group->hwnd);
    // The black frame line at y = 20 runs under tabs 0 and 2 and is open under tab 1.
    EXPECT_EQ(image.ColorAt(40, 20), kBlack);
    EXPECT_EQ(image.ColorAt(88 + 40, 20), kGrey);
    EXPECT_EQ(image.ColorAt(2 * 88 + 40, 20), kBlack);
    EXPECT_EQ(image.ColorAt(88 + 1, 20), kWhite) << "the tab's highlight runs down into the page";
    // The strip behind the tabs, the face of a tab and its black outline.
    const pt::PixelImage tab = Pixels(group->tabs[0]->hwnd);
    EXPECT_EQ(tab.ColorAt(0, 0), kGrey);
    EXPECT_EQ(tab.ColorAt(40, 0), kBlack);
    EXPECT_EQ(tab.ColorAt(1, 10), kWhite);
}

} // namespace
