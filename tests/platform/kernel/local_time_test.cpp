/*
 * Checks that the tick count, the local and system time and the C time functions agree on one
 * virtual clock, and that file times convert with the right zone offset. A test picks its zone
 * first, then sets the clock if it needs one, so results do not depend on the machine's own time
 * or zone.
 */
#include "platform/kernel/clock.h"
#include "platform/win32.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// tzset makes the C library read TZ again. The zone stays set for the whole process, so each test
// here chooses its own before converting times.
void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

TEST(LocalTime, TickCountAndLocalTimeReadTheOneClock) {
    UseZone("UTC0");
    // 2024-02-29 23:59:59.250 UTC
    platform::ClockUseVirtual(250, 1709251199);
    EXPECT_EQ(GetTickCount(), 250u);
    SYSTEMTIME t;
    GetLocalTime(&t);
    EXPECT_EQ(t.wYear, 2024);
    EXPECT_EQ(t.wMonth, 2);
    EXPECT_EQ(t.wDay, 29);
    EXPECT_EQ(t.wDayOfWeek, 4); // a Thursday
    EXPECT_EQ(t.wHour, 23);
    EXPECT_EQ(t.wSecond, 59);
    EXPECT_EQ(t.wMilliseconds, 250);
    // 250 + 750 ms completes the second, so 23:59:59 on 29 February rolls over to midnight on 1
    // March, and the tick count reaches 1000.
    platform::ClockAdvance(750);
    GetLocalTime(&t);
    EXPECT_EQ(t.wMonth, 3);
    EXPECT_EQ(t.wDay, 1);
    EXPECT_EQ(t.wHour, 0);
    EXPECT_EQ(GetTickCount(), 1000u);
    EXPECT_EQ(CrtTime(nullptr), 1709251200);
}

TEST(LocalTime, LocalTimeFollowsTheZone) {
    // In this notation the sign counts hours west of Greenwich, so CET-1 is one hour ahead of UTC.
    // Summer time runs from the last Sunday of March to the last Sunday of October.
    UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
    platform::ClockUseVirtual(0, 1718445600); // 2024-06-15 10:00 UTC, summer time
    SYSTEMTIME t;
    GetLocalTime(&t);
    EXPECT_EQ(t.wHour, 12);
    GetSystemTime(&t);
    EXPECT_EQ(t.wHour, 10);
}

TEST(LocalTime, FileTimesConvert) {
    UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
    // The third field is the day of the week. It is given as 0 although the date is a Monday, so
    // the 1 read back must come from the date.
    SYSTEMTIME utc = {2024, 1, 0, 15, 8, 30, 5, 123};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, 2024);
    EXPECT_EQ(back.wDay, 15);
    EXPECT_EQ(back.wHour, 8);
    EXPECT_EQ(back.wMilliseconds, 123);
    EXPECT_EQ(back.wDayOfWeek, 1); // a Monday
    FILETIME local;
    ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
    ASSERT_TRUE(FileTimeToSystemTime(&local, &back));
    EXPECT_EQ(back.wHour, 9); // winter: one hour ahead
    // The offset has to follow the file's own date: 8:00 becomes 9:00 in January but 10:00 in
    // July, under the same zone setting.
    SYSTEMTIME summer = {2024, 7, 0, 1, 8, 0, 0, 0};
    ASSERT_TRUE(SystemTimeToFileTime(&summer, &ft));
    ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
    ASSERT_TRUE(FileTimeToSystemTime(&local, &back));
    EXPECT_EQ(back.wHour, 10); // a summer file reads in summer time
    // The epoch of file times.
    FILETIME zero = {0, 0};
    ASSERT_TRUE(FileTimeToSystemTime(&zero, &back));
    EXPECT_EQ(back.wYear, 1601);
    // 31 April does not exist and must be refused, not carried over into May.
    SYSTEMTIME bad = {2023, 4, 0, 31, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
}

TEST(LocalTime, AsctimeHasItsFixedForm) {
    UseZone("UTC0");
    platform::ClockUseVirtual(0, 1709251199);
    std::time_t now = CrtTime(nullptr);
    char* text = CrtAsctime(CrtLocalTime(&now));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Thu Feb 29 23:59:59 2024\n");
    EXPECT_EQ(std::strlen(text), 25u);
}

} // namespace
