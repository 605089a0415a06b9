/*
 * Checks a millisecond clock that runs either on virtual time or on real time; each test first
 * chooses its mode, since the choice persists between calls.
 */
#include "platform/kernel/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, VirtualClockMovesOnlyWhenAdvanced) {
    platform::ClockUseVirtual(1000, 0);
    EXPECT_EQ(platform::ClockNowMs(), 1000u);
    EXPECT_EQ(platform::ClockNowMs(), 1000u);
    platform::ClockAdvance(250);
    EXPECT_EQ(platform::ClockNowMs(), 1250u);
    platform::ClockSleep(50);
    EXPECT_EQ(platform::ClockNowMs(), 1300u);
    EXPECT_EQ(platform::ClockWallMs(), 1300);
}

TEST(Clock, AutoStepAdvancesEveryRead) {
    platform::ClockUseVirtual(0, 0);
    platform::ClockSetAutoStep(10);
    // The step is added before the value is returned, so the first read gives 10.
    EXPECT_EQ(platform::ClockNowMs(), 10u);
    EXPECT_EQ(platform::ClockNowMs(), 20u);
    platform::ClockSetAutoStep(0);
    EXPECT_EQ(platform::ClockNowMs(), 20u);
}

TEST(Clock, RealClockIsMonotonic) {
    platform::ClockUseReal();
    auto a = platform::ClockNowMs();
    platform::ClockSleep(5);
    auto b = platform::ClockNowMs();
    // One millisecond of slack allows for rounding to whole milliseconds.
    EXPECT_GE(b, a + 4);
}

} // namespace
