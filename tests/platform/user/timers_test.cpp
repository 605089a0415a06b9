// Timers on the virtual clock.
#include "wm_test_support.h"

#include "platform/kernel/clock.h"
#include "platform/testing/failure_injection.h"

using namespace wmtest;
namespace pt = platform::testing;

namespace {

// Checks when timers fire, by recording each WM_TIMER's id with the virtual time of its delivery.
// ClockAdvance only moves the clock, so due timers wait for a Pump, while pt::AdvanceClock also
// delivers what falls due on the way.
class Timers : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        window = Top();
        Handlers()[window] = [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
            if (m != WM_TIMER) return false;
            ticks.push_back({w, platform::ClockNowMs()});
            EXPECT_EQ(l, 0);
            r = 0;
            return true;
        };
        Pump();
    }
    HWND window = nullptr;
    std::vector<std::pair<WPARAM, std::uint64_t>> ticks;
};

TEST_F(Timers, SlowHandlingLeavesNoBacklog) {
    std::uint64_t start = platform::ClockNowMs();
    ASSERT_NE(SetTimer(window, 13002, 100, nullptr), 0u);
    platform::ClockAdvance(1000); // the program was busy for ten intervals
    Pump();
    ASSERT_EQ(ticks.size(), 1u);
    // The late tick came at 1000 ms, so the next are due at 1100 and 1200; advancing to 1250
    // brings exactly two more.
    pt::AdvanceClock(250);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[1].second - ticks[0].second, 100u) << "next due one interval after delivery";
    EXPECT_EQ(ticks[0].second, start + 1000);
}

TEST_F(Timers, SamePairRestartsWithTheNewIntervalAndTheFloorIsTenMs) {
    SetTimer(window, 7, 200, nullptr);
    // The same window and id replace the first timer, so the 200 ms interval is gone. Ticks at 10,
    // 20 and 30 fit into the 35 ms below.
    SetTimer(window, 7, 1, nullptr); // below the floor: 10 ms
    std::uint64_t start = platform::ClockNowMs();
    pt::AdvanceClock(35);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[0].second - start, 10u);
    EXPECT_EQ(ticks[2].second - start, 30u);
    EXPECT_TRUE(KillTimer(window, 7));
    EXPECT_FALSE(KillTimer(window, 7));
    pt::AdvanceClock(100);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(Timers, TimersDieWithTheirWindowAndFailureIsReported) {
    SetTimer(window, 1, 50, nullptr);
    EXPECT_EQ(pt::Timers().size(), 1u);
    DestroyWindow(window);
    EXPECT_TRUE(pt::Timers().empty());
    HWND other = Top();
    // Only one call is made to fail: the first SetTimer returns 0 and the same call then succeeds.
    pt::FailNext(platform::FailurePoint::SetTimer);
    EXPECT_EQ(SetTimer(other, 1, 50, nullptr), 0u);
    EXPECT_NE(SetTimer(other, 1, 50, nullptr), 0u);
}

// A plain callback cannot capture anything, so the count lives outside the test.
int procTicks = 0;
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) {
    ++procTicks;
}

TEST_F(Timers, TimerProcedureIsCalledOnlyWhenItIsTheTimersOwn) {
    // Without a window the id passed in is ignored and a new one is returned, which KillTimer
    // needs later. Ticks at 20 and 40 fall within the 45 ms.
    UINT_PTR id = SetTimer(nullptr, 0, 20, CountTick);
    ASSERT_NE(id, 0u);
    pt::AdvanceClock(45);
    EXPECT_EQ(procTicks, 2);
    // A posted WM_TIMER with a made-up procedure address calls nothing.
    MSG fake{};
    fake.hwnd = nullptr;
    fake.message = WM_TIMER;
    // No timer has this id, so the procedure must not run even though the address is that of a
    // real function.
    fake.wParam = id + 100;
    fake.lParam = reinterpret_cast<LPARAM>(&CountTick);
    DispatchMessageA(&fake);
    EXPECT_EQ(procTicks, 2);
    KillTimer(nullptr, id);
}

} // namespace
