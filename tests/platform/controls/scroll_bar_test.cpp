// Scroll bars: every SB_ code reaches the owner with the right position, from clicks, the
// thumb, held buttons on the clock and keys; the calls of the SB_CTL and window bars.
#include "controls_test_support.h"

using namespace ctltest;

namespace {

constexpr int kId = 300;

class ScrollBar : public ControlsTest {
protected:
    // A vertical bar 16 wide and 200 high: arrows 0-16 and 184-200, the shaft between.
    HWND Bar(DWORD orientation = SBS_VERT) {
        // The horizontal bar has the same measurements turned on their side, so offsets along the
        // bar mean the same in both.
        RECT r = orientation == SBS_VERT ? RECT{20, 20, 36, 220} : RECT{20, 20, 220, 36};
        HWND h = Make("SCROLLBAR", 0x50010000 | orientation, r, kId);
        // The range has to come before the position: a new control's range is 0 to 0, and 50 would
        // be clamped to 0.
        SetScrollRange(h, SB_CTL, 0, 100, TRUE);
        SetScrollPos(h, SB_CTL, 50, TRUE);
        Pump();
        return h;
    }
    // Keeps just code and position, so a whole exchange can be compared in order; message and
    // sender are checked separately where they matter.
    std::vector<std::pair<int, int>> Seen() const {
        std::vector<std::pair<int, int>> out;
        for (const ScrollNotice& s : scrolls) out.emplace_back(s.code, s.pos);
        return out;
    }
};

using Codes2 = std::vector<std::pair<int, int>>;

TEST_F(ScrollBar, ClicksOnArrowsAndShaftSendLineAndPageCodes) {
    HWND bar = Bar();
    // The points are the middles of the two arrows. Of the shaft clicks, 40 lies above the thumb
    // and 150 below it, since the thumb covers 92 to 108.
    ClickAt(bar, 8, 8);
    ClickAt(bar, 8, 192);
    pt::AdvanceClock(600);
    // The thumb (16 high, square) stands at 16 + 50 * (168 - 16) / 100 = 92.
    ClickAt(bar, 8, 40);
    pt::AdvanceClock(600);
    ClickAt(bar, 8, 150);
    // Each click is a pair, the action and then SB_ENDSCROLL. The position is 0 throughout, as
    // only the thumb codes carry one.
    EXPECT_EQ(Seen(), (Codes2{{SB_LINEUP, 0},
                              {SB_ENDSCROLL, 0},
                              {SB_LINEDOWN, 0},
                              {SB_ENDSCROLL, 0},
                              {SB_PAGEUP, 0},
                              {SB_ENDSCROLL, 0},
                              {SB_PAGEDOWN, 0},
                              {SB_ENDSCROLL, 0}}));
    for (const ScrollNotice& s : scrolls) {
        EXPECT_EQ(s.message, static_cast<UINT>(WM_VSCROLL));
        EXPECT_EQ(s.from, bar);
    }
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50); // the bar never moves its own thumb
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBar, AHorizontalBarSendsWmHscrollWithTheLeftRightCodes) {
    HWND bar = Bar(SBS_HORZ);
    ClickAt(bar, 8, 8);
    ClickAt(bar, 192, 8);
    EXPECT_EQ(Seen(),
              (Codes2{{SB_LINELEFT, 0}, {SB_ENDSCROLL, 0}, {SB_LINERIGHT, 0}, {SB_ENDSCROLL, 0}}));
    // The left and right codes have the same values as up and down, so the message is what tells
    // the two directions apart.
    EXPECT_EQ(scrolls[0].message, static_cast<UINT>(WM_HSCROLL));
}

TEST_F(ScrollBar, DraggingTheThumbTracksAndEndsWithItsPosition) {
    HWND bar = Bar();
    // 95 is 3 pixels below the thumb's top. The thumb keeps that offset to the pointer, so travel
    // is counted from the grab: 38 * 100 / 152 = 25, added to 50, gives 75. The x of 30 is outside
    // the 16-pixel bar but near enough for the drag to go on.
    POINT grab = Screen(bar, 8, 95), half = Screen(bar, 30, 95 + 38), end = Screen(bar, 8, 400);
    pt::MoveMouse(grab.x, grab.y);
    pt::PressButton(grab.x, grab.y);
    pt::MoveMouse(half.x, half.y); // 38 of 152 pixels of travel: 25 positions
    pt::MoveMouse(end.x, end.y);   // far below: the end of the range
    pt::ReleaseButton(end.x, end.y);
    Pump();
    EXPECT_EQ(Seen(), (Codes2{{SB_THUMBTRACK, 75},
                              {SB_THUMBTRACK, 100},
                              {SB_THUMBPOSITION, 100},
                              {SB_ENDSCROLL, 0}}));
    // The owner did not take the position: the thumb goes back.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
}

TEST_F(ScrollBar, AThumbDraggedFarToTheSideGoesBack) {
    HWND bar = Bar();
    // Moving 200 pixels aside reports the starting position, 50, while the drag stays alive. On
    // return the thumb follows the pointer again and gives 75, which the release then reports as
    // final.
    POINT grab = Screen(bar, 8, 95), down = Screen(bar, 8, 133), aside = Screen(bar, 8 + 200, 133);
    pt::MoveMouse(grab.x, grab.y);
    pt::PressButton(grab.x, grab.y);
    pt::MoveMouse(down.x, down.y);
    pt::MoveMouse(aside.x, aside.y);
    pt::MoveMouse(down.x, down.y);
    pt::ReleaseButton(down.x, down.y);
    Pump();
    EXPECT_EQ(Seen(), (Codes2{{SB_THUMBTRACK, 75},
                              {SB_THUMBTRACK, 50},
                              {SB_THUMBTRACK, 75},
                              {SB_THUMBPOSITION, 75},
                              {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBar, AHeldArrowRepeatsAfter400MsThenEvery50Ms) {
    HWND bar = Bar();
    POINT p = Screen(bar, 8, 192);
    pt::MoveMouse(p.x, p.y);
    pt::PressButton(p.x, p.y);
    Pump();
    // The first step comes with the press itself; the clock governs just the repeats.
    EXPECT_EQ(scrolls.size(), 1u);
    pt::AdvanceClock(399);
    EXPECT_EQ(scrolls.size(), 1u);
    pt::AdvanceClock(1);
    EXPECT_EQ(scrolls.size(), 2u);
    pt::AdvanceClock(200);
    // 200 ms at one step per 50 ms adds four.
    EXPECT_EQ(scrolls.size(), 6u);
    // Off the arrow the repeats pause; back on it they go on.
    POINT away = Screen(bar, 8, 100);
    pt::MoveMouse(away.x, away.y);
    pt::AdvanceClock(200);
    EXPECT_EQ(scrolls.size(), 6u);
    pt::MoveMouse(p.x, p.y);
    pt::AdvanceClock(50);
    // The pause doesn't bring back the 400 ms delay: one 50 ms interval is enough for the next
    // step.
    EXPECT_EQ(scrolls.size(), 7u);
    pt::ReleaseButton(p.x, p.y);
    Pump();
    EXPECT_EQ(ScrollCodes().back(), SB_ENDSCROLL);
    // All but the last notice are line steps; the last, the SB_ENDSCROLL, is left out of the loop.
    for (size_t i = 0; i + 1 < scrolls.size(); ++i) EXPECT_EQ(scrolls[i].code, SB_LINEDOWN);
    // A timer left running would keep on scrolling after the release.
    EXPECT_TRUE(pt::Timers().empty());
}

TEST_F(ScrollBar, AHeldShaftStopsPagingWhenTheThumbReachesThePointer) {
    HWND bar = Bar();
    // This owner does take the position, moving the thumb 10 further on each page. Assigning the
    // entry for top replaces any handler already there, so this one records the notices itself,
    // with a position of 0. It returns false so that the messages still get their usual handling.
    wmtest::Handlers()[top] = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT&) {
        if (m == WM_VSCROLL && LOWORD(w) == SB_PAGEDOWN) {
            HWND from = reinterpret_cast<HWND>(l);
            SetScrollPos(from, SB_CTL, GetScrollPos(from, SB_CTL) + 10, TRUE);
        }
        if (m == WM_VSCROLL) scrolls.push_back({m, LOWORD(w), 0, reinterpret_cast<HWND>(l)});
        return false;
    };
    POINT p = Screen(bar, 8, 150); // thumb at 92; each page moves it 15 pixels
    pt::MoveMouse(p.x, p.y);
    pt::PressButton(p.x, p.y);
    // Far longer than three pages need: the press pages once, then the repeats at 400 and 450 ms.
    // At 70 the thumb covers 122 to 138, still short of the pointer at 150; at 80 it covers it.
    // Without that stop there would be over thirty repeats.
    pt::AdvanceClock(2000);
    pt::ReleaseButton(p.x, p.y);
    Pump();
    // 50 -> 60 -> 70 -> 80 (thumb 137-153 covers the pointer): three pages.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 80);
    EXPECT_EQ(ScrollCodes(),
              (std::vector<int>{SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBar, KeysOfAFocusedBar) {
    HWND bar = Bar();
    ClickAt(bar, 8, 8); // a tab stop takes the focus with the click
    EXPECT_EQ(GetFocus(), bar);
    // Drops the line step and end that the focusing click sent.
    scrolls.clear();
    for (UINT vk : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_HOME, VK_END}) Key(vk);
    std::vector<int> expected;
    // Left and Right act as Up and Down even on a vertical bar, and each key closes with its own
    // SB_ENDSCROLL.
    for (int code : {SB_LINEUP, SB_LINEDOWN, SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_TOP,
                     SB_BOTTOM}) {
        expected.push_back(code);
        expected.push_back(SB_ENDSCROLL);
    }
    EXPECT_EQ(ScrollCodes(), expected);
    // Tells a dialog to leave the arrow keys to the bar rather than use them to move the focus.
    EXPECT_EQ(SendMessageA(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(ScrollBar, PositionCallsClampAndAControlStartsWithAnEmptyRange) {
    HWND bar = Make("SCROLLBAR", 0x50010000 | SBS_VERT, {20, 20, 36, 220}, kId);
    int lo = -1, hi = -1;
    EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &lo, &hi));
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0, 0));
    SetScrollRange(bar, SB_CTL, 10, 20, FALSE);
    // SetScrollPos returns the previous position. It is 10 here because the new range of 10 to 20
    // had already pulled the initial 0 up to its minimum. 99 is then clamped to 20, and -5 to 10.
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 99, TRUE), 10);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, -5, TRUE), 20);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
    // The mask names just page and position, so the zeros given for the range are ignored and 10
    // to 20 stays. With a page of 5, the last position is the one where the page's end meets the
    // maximum.
    SCROLLINFO info{sizeof info, SIF_PAGE | SIF_POS, 0, 0, 5, 30, 0};
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), 16); // 20 - (5 - 1)
    info.fMask = SIF_ALL;
    GetScrollInfo(bar, SB_CTL, &info);
    EXPECT_EQ(info.nPage, 5u);
    EXPECT_EQ(info.nMax, 20);
}

TEST_F(ScrollBar, WindowBarsHideWhenTheyCannotScrollUnlessAskedToStay) {
    HWND w =
        Make("TestWindow", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, {10, 10, 210, 210}, 5);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
    // Null is accepted for bounds that the caller doesn't want.
    EXPECT_TRUE(GetScrollRange(w, SB_VERT, nullptr, nullptr));
    int lo, hi;
    GetScrollRange(w, SB_HORZ, &lo, &hi);
    // A window's own bar starts with a range of 0 to 100, unlike the empty one of a control.
    EXPECT_EQ(hi, 100);
    // An empty range leaves nothing to scroll, so the bar goes, its style bit is cleared and the
    // client area gets back the full width of 200.
    SetScrollRange(w, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
    RECT c;
    GetClientRect(w, &c);
    EXPECT_EQ(c.right, 200);
    SetScrollRange(w, SB_VERT, 0, 10, TRUE);
    EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
    // The range is empty here too, but SIF_DISABLENOSCROLL keeps the bar in place, disabled,
    // instead of hiding it.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
    SetScrollInfo(w, SB_HORZ, &info, TRUE);
    EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_HSCROLL);
    // An explicit hide takes away both bars whatever their ranges, even the one just asked to
    // stay.
    ShowScrollBar(w, SB_BOTH, FALSE);
    EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
}

} // namespace
