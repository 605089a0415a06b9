// The scroll-bar wrapper against a stand-in control that answers the scroll-bar messages.
#include "toolkit_test_support.h"

#include "toolkit/scroll_bar.h"

#include <algorithm>

using namespace toolkit_test;

namespace {

// The range of 10 to 50 starts above zero so that clamping shows at both ends. The counter tells a
// skipped set from one that repeats the same value.
struct ScrollState {
    int low = 10, high = 50, pos = 20;
    int sets = 0;
};
// One instance lives as long as the process, and SetUp does not reset it. The SetPos test counts
// on the starting position of 20, so no test may move it earlier.
ScrollState& State() {
    static ScrollState state;
    return state;
}

LRESULT CALLBACK StandInProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    ScrollState& s = State();
    switch (m) {
    case 0x00E0: { // SBM_SETPOS
        // Kept before the change, because the message answers with the former position.
        const int old = s.pos;
        s.pos = std::clamp(static_cast<int>(w), s.low, s.high);
        ++s.sets;
        return old;
    }
    case 0x00E1: // SBM_GETPOS
        return s.pos;
    case 0x00E3: // SBM_GETRANGE
        *reinterpret_cast<INT*>(w) = s.low;
        *reinterpret_cast<INT*>(l) = s.high;
        return 0;
    default:
        // This includes the creation messages: answering WM_NCCREATE with 0 would make the
        // window's creation fail.
        return DefWindowProcA(h, m, w, l);
    }
}

class ScrollBarTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The class must be registered before the main window is created, as that call also makes
        // the bar's window.
        WNDCLASSA wc{};
        wc.lpfnWndProc = StandInProc;
        wc.hInstance = TestInstance();
        wc.lpszClassName = "ScrollBar";
        ASSERT_NE(RegisterClassA(&wc), 0);
        main = MakeTop("main");
        bar = new ScrollBar(main, "", 12, 0, 0, 16, 100, 1);
        ASSERT_EQ(main->Create(), 0);
    }
    void TearDown() override {
        main->Destroy();
        ToolkitTest::TearDown();
    }
    ProbeWindow* main = nullptr;
    ScrollBar* bar = nullptr;
};

TEST_F(ScrollBarTest, IsASystemControlWithTheOrientationInItsStyle) {
    EXPECT_EQ(bar->systemClass, 1);
    // A visible child with a tab stop. The lowest bit is SBS_VERT, from the 1 passed last to the
    // constructor.
    EXPECT_EQ(bar->style, 0x50010001u);
    EXPECT_NE(bar->hwnd, nullptr);
    char name[32] = {};
    GetClassNameA(bar->hwnd, name, sizeof name);
    EXPECT_STREQ(name, "ScrollBar");
}

TEST_F(ScrollBarTest, SetPosClampsToTheRangeAndSkipsTheCurrentPosition) {
    // Each call returns the position it replaces, so the results run one step behind: 20, 35, 50,
    // then 10.
    EXPECT_EQ(bar->SetPos(35), 20);
    EXPECT_EQ(State().pos, 35);
    EXPECT_EQ(bar->SetPos(500), 35);
    EXPECT_EQ(State().pos, 50) << "beyond the range: its end";
    EXPECT_EQ(bar->SetPos(-3), 50);
    EXPECT_EQ(State().pos, 10);
    const int sets = State().sets;
    EXPECT_EQ(bar->SetPos(10), 10);
    EXPECT_EQ(State().sets, sets) << "nothing set at the current position";
}

} // namespace
