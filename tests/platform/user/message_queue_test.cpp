// The queue's retrieval rules: a table of scenarios with the order Win32 delivers in, and the
// filters of PeekMessageA.
#include "wm_test_support.h"

#include "platform/backend/input_sink.h"
#include "platform/kernel/clock.h"

using namespace wmtest;
namespace pt = platform::testing;

namespace {

// Checks which message the queue hands out next, and to which filter. Tests put posted messages,
// input, timers, quits and close requests into the queue, then mostly empty it with Drain, which
// removes messages without dispatching them, so that the order can be compared as plain data.
// Where handlers must run, Pump is used instead. Time is virtual and moves only when a test
// advances it or a wait jumps to the next timer. The fixture has a parent, its child and an owned
// window to tell the window filters apart.
class MessageQueue : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        main = Top("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
        child = Child(main, 1, {10, 10, 110, 110});
        tool = Top("tool", WS_POPUP | WS_VISIBLE, {500, 0, 600, 100}, main);
        Pump();
    }

    // Takes everything the queue gives, without dispatching: (window, message) pairs.
    std::vector<std::pair<HWND, UINT>> Drain(HWND filter = nullptr, UINT min = 0, UINT max = 0) {
        std::vector<std::pair<HWND, UINT>> out;
        MSG msg;
        // The bound keeps a queue that always has something to give from hanging the test.
        for (int guard = 0; guard < 100; ++guard) {
            if (!PeekMessageA(&msg, filter, min, max, PM_REMOVE)) break;
            // PM_REMOVE does not take a WM_PAINT out of the queue; it comes back until the
            // window's update region is empty. Without the validation the loop would see the same
            // paint until the guard ran out.
            if (msg.message == WM_PAINT) {
                ValidateRect(msg.hwnd, nullptr); // uncovered areas: not what these tests look at
                continue;
            }
            out.emplace_back(msg.hwnd, msg.message);
            // Whatever ranks behind the quit, such as waiting input, stays queued for a later
            // Drain.
            if (msg.message == WM_QUIT) break;
        }
        return out;
    }

    HWND main = nullptr;
    HWND child = nullptr;
    HWND tool = nullptr;
};

struct QueueScenario {
    const char* name;
    std::function<void(HWND main, HWND child)> setUp;
    std::vector<UINT> expected; // message numbers in retrieval order
};

TEST_F(MessageQueue, ScenariosDeliverInWin32Order) {
    const UINT A = WM_USER + 1, B = WM_USER + 2;
    std::vector<QueueScenario> scenarios = {
        {"posted in order",
         [&](HWND m, HWND c) {
             PostMessageA(m, A, 0, 0);
             PostMessageA(c, B, 0, 0);
             PostMessageA(m, A, 0, 0);
         },
         {A, B, A}},
        {"posted before earlier input",
         [&](HWND m, HWND) {
             // The move comes first in time, yet posted messages outrank input, so A is retrieved
             // before it.
             pt::MoveMouse(50, 60);
             PostMessageA(m, A, 0, 0);
         },
         {A, WM_MOUSEMOVE}},
        {"quit after posted, before input",
         [&](HWND m, HWND) {
             pt::MoveMouse(50, 60);
             // The quit is requested before A is posted and still comes out after it, because
             // WM_QUIT waits until no posted message is left. Drain stops there, so the mouse move
             // is not in the expected list.
             PostQuitMessage(3);
             PostMessageA(m, A, 0, 0);
         },
         {A, WM_QUIT}},
        {"timer only when nothing else waits",
         [&](HWND m, HWND) {
             SetTimer(m, 5, 10, nullptr);
             // The 10 ms timer is already overdue at 20 ms, but its message is produced only after
             // the posted message and the input are gone.
             platform::ClockAdvance(20);
             PostMessageA(m, A, 0, 0);
             pt::MoveMouse(50, 60);
         },
         {A, WM_MOUSEMOVE, WM_TIMER}},
        {"one WM_TIMER however late the timer is",
         [&](HWND m, HWND) {
             SetTimer(m, 5, 10, nullptr);
             // A hundred intervals pass, yet a due timer yields a single message, not one for each
             // interval missed.
             platform::ClockAdvance(1000);
         },
         {WM_TIMER}},
        {"input in arrival order",
         [&](HWND, HWND) {
             pt::KeyDown('A');
             pt::MoveMouse(50, 60);
             pt::KeyUp('A');
         },
         {WM_KEYDOWN, WM_MOUSEMOVE, WM_KEYUP}},
        {"a desktop close request waits for the queue",
         [&](HWND m, HWND) {
             // The request comes out as WM_CLOSE, ahead of the message posted after it.
             platform::InputCloseRequest(m);
             PostMessageA(m, A, 0, 0);
         },
         {WM_CLOSE, A}},
    };
    for (const QueueScenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        s.setUp(main, child);
        std::vector<UINT> got;
        for (auto& [hwnd, message] : Drain()) got.push_back(message);
        EXPECT_EQ(got, s.expected);
        // Scenarios share one queue. The timer is killed so that it cannot fire in the next one,
        // and the second Drain clears what a quit left behind. For scenarios without a timer
        // KillTimer merely fails.
        KillTimer(main, 5);
        Drain();
    }
}

TEST_F(MessageQueue, SentMessagesRunAtOnceInsidePostedOnes) {
    std::vector<UINT> order;
    Handlers()[main] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m < WM_USER) return false;
        order.push_back(m);
        if (m == WM_USER + 1) {
            // The post comes before the send on purpose: SendMessageA calls this handler again at
            // once, so 2 is recorded before 3 although 3 was queued first.
            PostMessageA(h, WM_USER + 3, 0, 0);
            SendMessageA(h, WM_USER + 2, 0, 0);
        }
        r = 0;
        return true;
    };
    PostMessageA(main, WM_USER + 1, 0, 0);
    Pump();
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
}

TEST_F(MessageQueue, WindowFilterTakesTheWindowAndItsChildrenNotItsOwnedWindows) {
    PostMessageA(tool, WM_USER, 0, 0);
    PostMessageA(child, WM_USER + 1, 0, 0);
    // A message without a window belongs to the thread, so no window filter matches it.
    PostMessageA(nullptr, WM_USER + 2, 0, 0);
    PostMessageA(main, WM_USER + 3, 0, 0);
    // The filtered Drain must not receive the quit either; it stays pending for the unfiltered
    // one.
    PostQuitMessage(0);
    auto got = Drain(main);
    EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{{child, WM_USER + 1}, {main, WM_USER + 3}}));
    // What the filtered loop left is still there, in order, the quit last.
    got = Drain();
    EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{
                       {tool, WM_USER}, {nullptr, WM_USER + 2}, {nullptr, WM_QUIT}}));
}

TEST_F(MessageQueue, RangeFilterTakesTheOldestMatchOnly) {
    PostMessageA(main, WM_USER + 1, 0, 0);
    // The two equal message numbers differ only in wParam, which shows which of them a peek
    // returned.
    PostMessageA(main, WM_USER + 2, 1, 0);
    PostMessageA(main, WM_USER + 2, 2, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    // The peek before left the message in place, so the same one is returned again and only now
    // removed. Drain then finds the unmatched message and the younger match.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.wParam, 1u);
    auto got = Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].second, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(got[1].second, static_cast<UINT>(WM_USER + 2));
}

TEST_F(MessageQueue, DesktopCloseRequestIsNeverHandedToAFilteredPeek) {
    platform::InputCloseRequest(main);
    // The filter names the very window the request is for and still gets nothing; the request is
    // kept, not lost, as the unfiltered Drain shows.
    EXPECT_TRUE(Drain(main).empty());
    auto got = Drain();
    EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{{main, WM_CLOSE}}));
}

TEST_F(MessageQueue, GetMessageReturnsZeroForQuitWithItsCode) {
    PostQuitMessage(42);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 42u);
    // An invalid window handle gives -1, which is neither a message nor a quit, so a loop that
    // tests only for nonzero would go on.
    EXPECT_EQ(GetMessageA(&msg, reinterpret_cast<HWND>(0x7FFF1234), 0, 0), -1);
}

TEST_F(MessageQueue, MessagesOfADestroyedWindowAreDropped) {
    PostMessageA(child, WM_USER, 0, 0);
    PostMessageA(main, WM_USER + 1, 0, 0);
    // Destroying the child discards its queued message, while the one for its parent stays.
    DestroyWindow(child);
    auto got = Drain();
    EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{{main, WM_USER + 1}}));
}

TEST_F(MessageQueue, QueueStatusReportsQueuedKindsInTheHighWord) {
    Drain();
    // Each call clears the record of newly arrived kinds, so this one gives the checks below a
    // fresh start. The high word tells what is queued now, the low word what has come since the
    // last call.
    GetQueueStatus(QS_ALLINPUT);
    EXPECT_EQ(HIWORD(GetQueueStatus(QS_KEY | QS_MOUSEBUTTON)), 0);
    // The point lies in the client area and outside the child, so the press becomes WM_LBUTTONDOWN
    // and not its non-client counterpart.
    POINT p = Screen(main, 200, 150);
    pt::PressButton(p.x, p.y);
    DWORD status = GetQueueStatus(QS_KEY | QS_MOUSEBUTTON);
    EXPECT_EQ(HIWORD(status), QS_MOUSEBUTTON);
    EXPECT_EQ(LOWORD(status), QS_MOUSEBUTTON);
    EXPECT_EQ(LOWORD(GetQueueStatus(QS_KEY | QS_MOUSEBUTTON)), 0) << "new kinds only once";
    pt::ReleaseButton(p.x, p.y);
    pt::KeyDown(VK_ESCAPE);
    EXPECT_EQ(HIWORD(GetQueueStatus(QS_KEY | QS_MOUSEBUTTON)), QS_KEY | QS_MOUSEBUTTON);
    // The abort poll's peeks without removal, one message number at a time.
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_ESCAPE));
}

TEST_F(MessageQueue, MouseMovesArriveOneByOneUnlessCoalescingIsOn) {
    POINT p = Screen(main, 200, 150);
    for (int i = 0; i < 3; ++i) pt::MoveMouse(p.x + i, p.y);
    EXPECT_EQ(Drain().size(), 3u);
    pt::CoalesceMouseMoves(true);
    for (int i = 0; i < 3; ++i) pt::MoveMouse(p.x + i, p.y);
    pt::KeyDown('A');
    // This move cannot join the earlier ones, as that would carry it past the key press. Six moves
    // and a key would be seven messages in all; here four moves and a key become move, key, move.
    pt::MoveMouse(p.x, p.y + 5);
    auto got = Drain();
    ASSERT_EQ(got.size(), 3u) << "moves merge up to other input";
    EXPECT_EQ(got[0].second, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(got[1].second, static_cast<UINT>(WM_KEYDOWN));
}

TEST_F(MessageQueue, PollHookDrivesAWaitingLoopAndAStallIsReported) {
    int polls = 0;
    pt::SetPollHook([&](const platform::PollInfo& info) {
        ++polls;
        // Nothing is queued, so GetMessageA keeps polling; the third poll supplies the message and
        // the wait ends with exactly three counted.
        if (info.number > 0 && polls == 3) PostMessageA(main, WM_USER + 9, 0, 0);
    });
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 9));
    EXPECT_EQ(polls, 3);

    // With the hook gone nothing feeds the queue, so the next wait must run into the stall limit.
    // The handler's quit is what lets GetMessageA return.
    pt::SetPollHook(nullptr);
    std::string stall;
    pt::Headless().SetStallLimit(50);
    pt::Headless().SetStallHandler([&](const std::string& what) {
        stall = what;
        PostQuitMessage(9);
    });
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_NE(stall.find("without input"), std::string::npos);
}

TEST_F(MessageQueue, WaitingForATimerMovesTheVirtualClockToIt) {
    std::uint64_t start = platform::ClockNowMs();
    SetTimer(main, 1, 1000, nullptr);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_GE(platform::ClockNowMs() - start, 1000u);
    // The clock must stop at the due time and not run past it: from 1000 up to 1009 ms is
    // accepted.
    EXPECT_LT(platform::ClockNowMs() - start, 1010u);
}

} // namespace
