// Status bars: building from the table, the one-panel and several-panel layouts, panel texts and
// colours, and what the panels pass on to the bar's parent.
#include "toolkit_test_support.h"

#include "toolkit/status_bar.h"
#include "toolkit/toolkit_settings.h"

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// Builds status bars from small panel tables and checks the resulting child windows, their colours
// and the messages that reach the bar's parent. Bar stores the table in the fixture, ends it with
// an empty entry and creates the bar on the probe window, whose record shows what is passed on.
// The table stays in the fixture because the bar is given a pointer into it, so a second call to
// Bar within one test would replace the first bar's table.
class StatusBarTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        GetToolkitSettings() = ToolkitSettings{};
        main = MakeTop("main");
        main->style = WS_POPUP | WS_VISIBLE;
        main->watch = {WM_COMMAND};
        ASSERT_EQ(main->Create(), 0);
    }
    void TearDown() override {
        main->Destroy();
        ToolkitTest::TearDown();
    }
    XLibTBarWin* Bar(std::vector<BarPanelSpec> specs, int width, std::int32_t flags = 0) {
        table = std::move(specs);
        // The bar receives no count, so a default entry marks the end; an empty list still yields
        // a valid table with just this entry.
        table.push_back({});
        auto* bar =
            new XLibTBarWin(main, "", 1006, 0, 0, width, 24, flags, 0, table.data(), 20, 2, 3);
        EXPECT_EQ(bar->Create(), 0);
        Pump();
        return bar;
    }
    std::vector<BarPanelSpec> table;
    ProbeWindow* main = nullptr;
};

TEST_F(StatusBarTest, ASinglePanelSpansTheBar) {
    XLibTBarWin* bar = Bar({{1008, 0x120, 50, 2, 6, "Ready", "status"}}, 300);
    ASSERT_EQ(bar->panelCount, 1);
    XLibTButton* panel = bar->panels[0];
    EXPECT_EQ(panel->x, 2);
    EXPECT_EQ(panel->y, 2);
    // The 50 in the table is ignored for a single panel, which takes the bar's width less a margin
    // of 2 at both ends: 296.
    EXPECT_EQ(panel->w, 300 - 4);
    EXPECT_EQ(panel->h, 20);
    EXPECT_STREQ(panel->GetText(), "Ready");
    EXPECT_STREQ(panel->hint, "status");
    EXPECT_EQ(panel->textColor, 6);
    EXPECT_EQ(panel->style, static_cast<std::uint32_t>(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(bar->style & WS_BORDER, 0u);
}

TEST_F(StatusBarTest, OfSeveralPanelsThoseThatDoNotFitAreHidden) {
    XLibTBarWin* bar = Bar({{1, 0x20, 100, 1, 1, "a", nullptr},
                            {-1, 0, 500, 0, 0, nullptr, nullptr},
                            {2, 0x20, 100, 1, 1, "b", nullptr},
                            {3, 0x20, 100, 1, 1, "c", nullptr}},
                           250, kStatusBarBorder);
    // An entry with a negative id is passed over, but the entries after it are still read.
    ASSERT_EQ(bar->panelCount, 3) << "the negative id is skipped";
    // The panels start at x 2, 105 and 208. The second ends at 205 and fits in 250, the third
    // would end at 308 and is hidden.
    EXPECT_EQ(bar->panels[1]->x, 2 + 100 + 3);
    EXPECT_TRUE(IsWindowVisible(bar->panels[1]->hwnd));
    EXPECT_FALSE(IsWindowVisible(bar->panels[2]->hwnd));
    EXPECT_NE(bar->style & WS_BORDER, 0u);
    RECT client{};
    GetClientRect(bar->hwnd, &client);
    // MoveWindow delivers the size change before it returns, so the new layout can be checked
    // without pumping; at 400 the third panel fits.
    MoveWindow(bar->hwnd, 0, 0, 400, 24, TRUE);
    EXPECT_TRUE(IsWindowVisible(bar->panels[2]->hwnd));
}

TEST_F(StatusBarTest, SetPanelTextChangesTheFirstPanelOfThatIdAndKeepsUnsetColours) {
    XLibTBarWin* bar =
        Bar({{5, 0x20, 100, 1, 1, "a", nullptr}, {5, 0x20, 100, 1, 1, "b", nullptr}}, 300);
    // The 0 for the text colour means keep, so it stays 1, while 10 becomes the background.
    bar->SetPanelText(5, "changed", 10, 0);
    EXPECT_STREQ(bar->panels[0]->GetText(), "changed");
    EXPECT_EQ(bar->panels[0]->backgroundColor, 10);
    EXPECT_EQ(bar->panels[0]->textColor, 1);
    EXPECT_STREQ(bar->panels[1]->GetText(), "b");
    pt::PixelImage image = Pixels(bar->panels[0]->hwnd);
    EXPECT_EQ(image.ColorAt(50, 2), RGB(255, 0, 0)) << "the new background is painted";
    // No panel has this id; the call has to end without touching one.
    bar->SetPanelText(99, "nobody", 0, 0);
}

TEST_F(StatusBarTest, TheRaisedFrameAndTheBackground) {
    XLibTBarWin* bar = Bar({}, 200, kStatusBarRaisedFrame);
    pt::PixelImage image = Pixels(bar->hwnd);
    EXPECT_EQ(image.ColorAt(0, 0), kWhite);
    // The bar is 200 x 24, so this is its bottom right pixel.
    EXPECT_EQ(image.ColorAt(199, 23), kDarkGrey);
    EXPECT_EQ(image.ColorAt(100, 12), kGrey);
}

TEST_F(StatusBarTest, ClicksOnAPanelReachTheBarsParent) {
    XLibTBarWin* bar =
        Bar({{7, 0x20, 100, 1, 1, "a", nullptr}, {8, 0x20, 100, 1, 1, "b", nullptr}}, 300);
    ClickAt(bar->panels[1]->hwnd, 10, 10);
    ASSERT_EQ(main->Got(WM_COMMAND).size(), 1u);
    EXPECT_EQ(main->Got(WM_COMMAND)[0].wParam, 8u);
    // An unframed panel acts as a label, and -1 takes the place of a code and window handle.
    EXPECT_EQ(main->Got(WM_COMMAND)[0].lParam, -1);
}

} // namespace
