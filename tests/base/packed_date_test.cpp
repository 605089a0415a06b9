/*
 * Checks dates packed into one integer, from 1971-01-01 to 2027-12-31, with 0 standing for no
 * date. MakeDate brings loose numbers into that range, the getters and name functions take a date
 * apart, the step functions move it, and FormatDate and ParseDate turn it into text and back.
 * Two-digit years depend on today's century, so the fixture sets a virtual clock before each test
 * and some tests move it. ParseDate only delivers numbers; they become a date once MakeDate has
 * limited them.
 */
#include "base/packed_date.h"
#include "platform/kernel/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// At noon UTC the local date is the same for any offset from 12 hours behind to just under 12
// hours ahead, so the expected days do not depend on the machine's time zone.
constexpr std::int64_t k1998June15 = 897912000;  // noon UTC
constexpr std::int64_t k2025June15 = 1749988800; // noon UTC
constexpr std::int64_t k2031June15 = 1939291200; // noon UTC

// Packs without any check: 1998-03-29 becomes 0x07CE031D. That lets the tests build impossible
// dates such as day 32, and it makes the expected values independent of MakeDate.
constexpr PackedDate Date(int year, int month, int day) {
    return static_cast<PackedDate>(year << 16 | month << 8 | day);
}

// Every test sets the day it runs on.
class PackedDates : public ::testing::Test {
protected:
    void SetUp() override { platform::ClockUseVirtual(0, k2025June15); }
    // Puts the real clock back, so that later tests in the same process do not run on a fixed day.
    void TearDown() override { platform::ClockUseReal(); }
};

// Takes plain ints so the tests can pass literals. As the cases below show, order 0 is day first,
// 1 month first and 2 year first, and the next four numbers choose the style of each part.
std::string Format(PackedDate date, int order, int weekday, int day, int month, int year,
                   const char* sep1, const char* sep2, const char* sep3) {
    char out[80];
    FormatDate(date, static_cast<std::int16_t>(order), static_cast<std::int16_t>(weekday),
               static_cast<std::int16_t>(day), static_cast<std::int16_t>(month),
               static_cast<std::int16_t>(year), sep1, sep2, sep3, out, sizeof out);
    return out;
}

TEST_F(PackedDates, MonthLengthsFollowTheFourYearRule) {
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(GetMonthLength(1998, static_cast<std::int16_t>(month)), lengths[month - 1]);
        // The year 2000 is a leap year under the plain four-year rule and under the full calendar
        // rule, and no other century year lies in the range.
        EXPECT_EQ(GetMonthLength(2000, static_cast<std::int16_t>(month)),
                  month == 2 ? 29 : lengths[month - 1]);
    }
    EXPECT_EQ(GetMonthLength(1972, 2), 29);
    EXPECT_EQ(GetMonthLength(2027, 2), 28);
    // A month outside 1 to 12 has length 0.
    EXPECT_EQ(GetMonthLength(1998, 0), 0);
    EXPECT_EQ(GetMonthLength(1998, 13), 0);
}

// Three rules meet here. A zero in any part gives 0, no date. A year outside the range moves the
// whole date to the first or last day, so 1960-05-05 becomes 1971-01-01 and not 1971-05-05. Within
// the range, month and day are limited one after the other, the day by the length of the month:
// 1998-02-30 gives the 28th. With today in 2025, year 98 means 2098 and ends at the last day.
TEST_F(PackedDates, MakeDateLimits) {
    struct Case {
        int year, month, day;
        PackedDate expected;
    } cases[] = {
        {1998, 3, 29, Date(1998, 3, 29)},
        {1998, 2, 30, Date(1998, 2, 28)},
        {2000, 2, 30, Date(2000, 2, 29)},
        {1960, 5, 5, Date(1971, 1, 1)},
        {2030, 5, 5, Date(2027, 12, 31)},
        {1998, 13, 1, Date(1998, 12, 1)},
        {1998, -4, 1, Date(1998, 1, 1)},
        {1998, 5, -3, Date(1998, 5, 1)},
        {1998, 4, 31, Date(1998, 4, 30)},
        {1971, 1, 1, Date(1971, 1, 1)},
        {2027, 12, 31, Date(2027, 12, 31)},
        {5, 7, 4, Date(2005, 7, 4)},
        {98, 3, 29, Date(2027, 12, 31)},
        {0, 3, 29, 0},
        {1998, 0, 29, 0},
        {1998, 3, 0, 0},
        {32767, 32767, 32767, Date(2027, 12, 31)},
        {-32768, -32768, -32768, Date(1971, 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeDate(static_cast<std::int16_t>(c.year), static_cast<std::int16_t>(c.month),
                           static_cast<std::int16_t>(c.day)),
                  c.expected)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST_F(PackedDates, TwoDigitYearsTakeTodaysCentury) {
    platform::ClockUseVirtual(0, k1998June15);
    EXPECT_EQ(MakeDate(98, 3, 29), Date(1998, 3, 29));
    EXPECT_EQ(MakeDate(5, 3, 29), Date(1971, 1, 1)); // 1905
    EXPECT_EQ(GetToday(), Date(1998, 6, 15));
    platform::ClockUseVirtual(0, k2031June15); // today is clamped to 2027 first
    EXPECT_EQ(MakeDate(5, 3, 29), Date(2005, 3, 29));
    EXPECT_EQ(GetToday(), Date(2027, 12, 31));
}

TEST_F(PackedDates, TodayIsTheLocalDate) {
    EXPECT_EQ(GetToday(), Date(2025, 6, 15));
}

TEST_F(PackedDates, Getters) {
    EXPECT_EQ(GetDateDay(Date(1998, 3, 29)), 29);
    EXPECT_EQ(GetDateMonth(Date(1998, 3, 29)), 3);
    EXPECT_EQ(GetDateYear(Date(1998, 3, 29)), 1998);
    EXPECT_EQ(GetDateDay(0), 0);
    EXPECT_EQ(GetDateMonth(0), 0);
    EXPECT_EQ(GetDateYear(0), 0);
    // Day 32 and month 13 fit their bytes but not the calendar, and read as 0.
    EXPECT_EQ(GetDateDay(Date(1998, 3, 32)), 0);
    EXPECT_EQ(GetDateMonth(Date(1998, 13, 1)), 0);
}

TEST_F(PackedDates, Names) {
    char name[16];
    struct Case {
        PackedDate date;
        const char* weekday;
        const char* month;
    } cases[] = {
        {Date(1998, 3, 29), "Sunday", "March"},
        {Date(2000, 1, 1), "Saturday", "January"},
        {Date(1971, 1, 1), "Friday", "January"},
        {Date(2027, 12, 31), "Friday", "December"},
        {Date(2000, 2, 29), "Tuesday", "February"},
        {Date(2025, 9, 17), "Wednesday", "September"},
        {0, "", ""},
        {Date(1998, 13, 1), "", ""},
    };
    for (const Case& c : cases) {
        GetWeekdayName(c.date, name, sizeof name);
        EXPECT_STREQ(name, c.weekday) << std::hex << c.date;
        GetMonthName(c.date, name, sizeof name);
        EXPECT_STREQ(name, c.month) << std::hex << c.date;
    }
    // Four bytes hold three letters and the closing zero.
    GetWeekdayName(Date(2025, 9, 17), name, 4); // a short buffer is never overrun
    EXPECT_STREQ(name, "Wed");
}

// A function pointer in each row lets the day, week and month steps share one table. Steps past
// either end stop at the first or last day, and 0 stays 0. A month step keeps the day if it can
// and otherwise takes the month's last: 1998-01-31 goes to 1998-02-28. Direction 0 moves nothing
// but still corrects the date, so 1998-02-30 becomes the 28th.
TEST_F(PackedDates, Steps) {
    struct Case {
        PackedDate (*step)(PackedDate, std::int16_t);
        PackedDate from;
        int direction;
        PackedDate expected;
    } cases[] = {
        {StepDay, Date(1998, 12, 31), 1, Date(1999, 1, 1)},
        {StepDay, Date(1999, 1, 1), -1, Date(1998, 12, 31)},
        {StepDay, Date(2000, 3, 1), -1, Date(2000, 2, 29)},
        {StepDay, Date(1999, 3, 1), -1, Date(1999, 2, 28)},
        {StepDay, Date(2000, 2, 28), 1, Date(2000, 2, 29)},
        {StepDay, Date(1998, 4, 30), 1, Date(1998, 5, 1)},
        {StepDay, Date(2027, 12, 31), 1, Date(2027, 12, 31)},
        {StepDay, Date(1971, 1, 1), -1, Date(1971, 1, 1)},
        {StepDay, Date(1998, 2, 30), 0, Date(1998, 2, 28)},
        {StepDay, 0, 1, 0},
        {StepWeek, Date(1998, 12, 28), 1, Date(1999, 1, 4)},
        {StepWeek, Date(2000, 3, 3), -1, Date(2000, 2, 25)},
        {StepWeek, Date(2027, 12, 30), 1, Date(2027, 12, 31)},
        {StepWeek, 0, -1, 0},
        {StepMonth, Date(1998, 12, 15), 1, Date(1999, 1, 15)},
        {StepMonth, Date(1999, 1, 15), -1, Date(1998, 12, 15)},
        {StepMonth, Date(1998, 1, 31), 1, Date(1998, 2, 28)},
        {StepMonth, Date(2000, 3, 31), -1, Date(2000, 2, 29)},
        {StepMonth, Date(2027, 12, 5), 1, Date(2027, 12, 31)},
        {StepMonth, 0, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.step(c.from, static_cast<std::int16_t>(c.direction)), c.expected)
            << std::hex << c.from << " " << std::dec << c.direction;
}

TEST_F(PackedDates, StepDayWalksEveryDayOfTheRange) {
    PackedDate date = Date(1971, 1, 1);
    int days = 0;
    for (;;) {
        PackedDate next = StepDay(date, 1);
        // The step stops at the last day, which is what ends the loop.
        if (next == date) break;
        EXPECT_EQ(StepDay(next, -1), date);
        date = next;
        ++days;
    }
    EXPECT_EQ(date, Date(2027, 12, 31));
    // Days counts the steps, one fewer than the days visited: 57 * 365 + 14 is 20819 days.
    EXPECT_EQ(days + 1, 57 * 365 + 14); // 57 years with 14 leap days, 1972 to 2024
}

TEST_F(PackedDates, Format) {
    const PackedDate sunday = Date(1998, 3, 29);
    EXPECT_EQ(Format(sunday, 1, 1, 1, 3, 1, "  ", "  ", ",  '"), "Sun  Mar  29,  '98");
    EXPECT_EQ(Format(sunday, 2, 0, 1, 1, 1, "", "/", "/"), "98/3/29");
    EXPECT_EQ(Format(sunday, 2, 0, 1, 1, 2, "", "/", "/"), "1998/3/29");
    // Year style 1 does not pad: 2005 comes out as 5, not 05.
    EXPECT_EQ(Format(Date(2005, 7, 4), 2, 0, 1, 1, 1, "", "/", "/"), "5/7/4");
    EXPECT_EQ(Format(Date(2005, 7, 4), 0, 2, 2, 2, 2, ", ", ".", "."), "Monday, 04.07.2005");
    EXPECT_EQ(Format(Date(2005, 7, 4), 1, 0, 1, 4, 2, "", " ", ", "), "July 4, 2005");
    // Parts with style 0 or an unknown style are left empty, but their separators stay.
    EXPECT_EQ(Format(Date(2005, 7, 4), 0, 0, 0, 1, 9, "", "-", "-"), "-7-");
    // An unknown order gives an empty text, and so does the date 0.
    EXPECT_EQ(Format(sunday, 3, 1, 1, 1, 1, "", "/", "/"), "");
    EXPECT_EQ(Format(0, 2, 0, 1, 1, 1, "", "/", "/"), "");
    // Room for five characters and the closing zero, so the weekday itself is cut.
    char small[6];
    FormatDate(Date(2025, 9, 17), 0, 2, 1, 4, 2, " ", " ", " ", small, sizeof small);
    EXPECT_STREQ(small, "Wedne");
}

// The numbers come back unchecked, such as month 98. In "x98/3/30" the x ends an empty first
// number, so the year is 0 and the others move along by one. Missing numbers are 0, and a year of
// 0 still gets today's century, hence 2000. A number too large for 16 bits stops at 32767.
TEST_F(PackedDates, Parse) {
    struct Case {
        int order;
        const char* text;
        int year, month, day;
    } cases[] = {
        {2, "98/3/30", 2098, 3, 30},
        {2, "1998/3/30", 1998, 3, 30},
        {0, "30.3.1998", 1998, 3, 30},
        {1, "3-30-1998", 1998, 3, 30},
        {2, "  2005 / 7 / 4", 2005, 7, 4},
        {2, "5/7/4", 2005, 7, 4},
        {2, "x98/3/30", 2000, 98, 3},
        {2, "2005/7", 2005, 7, 0},
        {2, "", 2000, 0, 0},
        {5, "1998/3/30", 2000, 0, 0},
        {2, "99999/3/4", 32767, 3, 4},
        // Only the first 31 characters are read.
        {2, "1998                           /3/30", 1998, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows up any output that ParseDate leaves unset, since no case expects
        // that value.
        std::int16_t year = -1, month = -1, day = -1;
        ParseDate(static_cast<std::int16_t>(c.order), &year, &month, &day, c.text);
        EXPECT_EQ(year, c.year) << c.text;
        EXPECT_EQ(month, c.month) << c.text;
        EXPECT_EQ(day, c.day) << c.text;
    }
    platform::ClockUseVirtual(0, k1998June15);
    std::int16_t year = 0, month = 0, day = 0;
    ParseDate(2, &year, &month, &day, "98/3/30");
    EXPECT_EQ(year, 1998);
}

// The full-year style reads back to the same date on every day of the range, whatever the
// century of today; the two-digit style only within today's century.
TEST_F(PackedDates, FullYearsReadBackExactly) {
    for (std::int64_t today : {k1998June15, k2025June15}) {
        platform::ClockUseVirtual(0, today);
        for (PackedDate date = Date(1971, 1, 1);; date = StepDay(date, 1)) {
            const std::string text = Format(date, 2, 0, 1, 1, 2, "", "/", "/");
            std::int16_t year, month, day;
            ParseDate(2, &year, &month, &day, text.c_str());
            ASSERT_EQ(MakeDate(year, month, day), date) << text;
            // The loop needs this exit, because stepping on from the last day returns the same
            // day.
            if (date == Date(2027, 12, 31)) break;
        }
    }
    std::int16_t year, month, day;
    // The clock still stands in 2025 from the last pass of the loop, so "98/3/29" is read as 2098
    // and limited to the last day. The temporary text lives until the call returns.
    ParseDate(2, &year, &month, &day,
              Format(Date(1998, 3, 29), 2, 0, 1, 1, 1, "", "/", "/").c_str());
    EXPECT_EQ(MakeDate(year, month, day), Date(2027, 12, 31));
}

} // namespace
