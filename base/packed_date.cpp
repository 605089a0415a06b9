/*
 * Keeps a calendar date in one integer: the year from bit 16 up, the month in bits 8 to 15, the
 * day in the low 8, and 0 for no date. Unpack splits it without checks, and MakeDate does all the
 * packing, with clamps. The step functions change single parts and repack them through Make, so
 * their results stay within the date range. FormatDate and ParseDate share one meaning of order,
 * but ParseDate delivers separate parts that are not yet a checked date.
 */
#include "base/packed_date.h"

#include "base/strings.h"
#include "platform/win32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char* const kWeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[12] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};
const std::int16_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

struct DateParts {
    int year;
    int month;
    int day;
};

// A damaged value can give a month of 0 or 40 here, so callers check or clamp the month before
// they index a table with it.
DateParts Unpack(PackedDate date) {
    return {static_cast<int>(date >> 16), static_cast<int>((date >> 8) & 0xFF),
            static_cast<int>(date & 0xFF)};
}

// Today's year clamped to the date range, rounded down to its century.
int TodayCentury() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const int year = std::clamp(static_cast<int>(now.wYear), static_cast<int>(kFirstDateYear),
                                static_cast<int>(kLastDateYear));
    // Integer division drops the last two digits: 1999 gives 1900.
    return year / 100 * 100;
}

// Saturates instead of wrapping: 40000 becomes 32767, still past the last year, where wrapping
// would make it negative.
std::int16_t ToShort(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

PackedDate Make(int year, int month, int day) {
    return MakeDate(ToShort(year), ToShort(month), ToShort(day));
}

// 0 Sunday ... 6 Saturday of a date in the proleptic Gregorian calendar (the same as the date
// range's own leap rule within 1971 ... 2027).
int Weekday(const DateParts& d) {
    static const int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    int year = d.year;
    // January and February count with the year before, so a leap day affects only the months from
    // March on. For 1 January 2000 the sum is 1999 + 499 - 19 + 4 + 0 + 1 = 2484, and 2484 % 7 =
    // 6, Saturday. The month must be 1 ... 12.
    if (d.month < 3) --year;
    const int sum = year + year / 4 - year / 100 + year / 400 + offsets[d.month - 1] + d.day;
    return (sum % 7 + 7) % 7;
}

// Cuts text that is too long and always terminates it.
void CopyOut(char* out, std::size_t size, const char* text) {
    if (!out || size == 0) return;
    std::snprintf(out, size, "%s", text);
}

} // namespace

PackedDate MakeDate(std::int16_t year, std::int16_t month, std::int16_t day) {
    // Tested before the clamps, which would turn month 0 into January.
    if (year == 0 || month == 0 || day == 0) return 0;
    int y = year;
    int m = std::clamp(static_cast<int>(month), 1, 12);
    int d = day;
    if (y < 100) y += TodayCentury();
    // A year outside the range replaces the whole date by the first or last day of the range;
    // month and day are not kept.
    if (y < kFirstDateYear) {
        y = kFirstDateYear;
        m = 1;
        d = 1;
    } else if (y > kLastDateYear) {
        y = kLastDateYear;
        m = 12;
        d = 31;
    }
    // The day comes last because its limit depends on the final year and month: 31 February
    // becomes 28 in 2023 and 29 in 2024.
    d = std::clamp(d, 1,
                   static_cast<int>(
                       GetMonthLength(static_cast<std::int16_t>(y), static_cast<std::int16_t>(m))));
    return static_cast<PackedDate>(y) << 16 | static_cast<PackedDate>(m) << 8 |
           static_cast<PackedDate>(d);
}

PackedDate GetToday() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return Make(now.wYear, now.wMonth, now.wDay);
}

std::int16_t GetDateDay(PackedDate date) {
    const int day = Unpack(date).day;
    // Only 1 ... 31 is tested, not the length of the month.
    return static_cast<std::int16_t>(date != 0 && day >= 1 && day <= 31 ? day : 0);
}

std::int16_t GetDateMonth(PackedDate date) {
    const int month = Unpack(date).month;
    return static_cast<std::int16_t>(date != 0 && month >= 1 && month <= 12 ? month : 0);
}

std::int16_t GetDateYear(PackedDate date) {
    return ToShort(Unpack(date).year);
}

std::int16_t GetMonthLength(std::int16_t year, std::int16_t month) {
    if (month < 1 || month > 12) return 0;
    // Every fourth year is enough between 1901 and 2099, as 2000 is a leap year too.
    if (month == 2 && year % 4 == 0) return 29;
    return kMonthLengths[month - 1];
}

void GetWeekdayName(PackedDate date, char* out, std::size_t size) {
    CopyOut(out, size, "");
    const DateParts d = Unpack(date);
    // The month test guards the table index in Weekday; out is already empty at this point.
    if (date == 0 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return;
    CopyOut(out, size, kWeekdayNames[Weekday(d)]);
}

void GetMonthName(PackedDate date, char* out, std::size_t size) {
    CopyOut(out, size, "");
    const int month = GetDateMonth(date);
    if (month) CopyOut(out, size, kMonthNames[month - 1]);
}

PackedDate StepDay(PackedDate date, std::int16_t direction) {
    if (date == 0) return 0;
    DateParts d = Unpack(date);
    // Keeps GetMonthLength from returning 0 for a damaged month.
    d.month = std::clamp(d.month, 1, 12);
    if (direction > 0) {
        // From 31 December 2023 the day becomes 32, then 1, and the month 13, then 1 of 2024.
        if (++d.day > GetMonthLength(ToShort(d.year), static_cast<std::int16_t>(d.month))) {
            d.day = 1;
            if (++d.month > 12) {
                d.month = 1;
                ++d.year;
            }
        }
    } else if (direction < 0) {
        if (--d.day < 1) {
            if (--d.month < 1) {
                d.month = 12;
                --d.year;
            }
            // Looked up after the month has moved: one day back from 1 March 2024 gives 29.
            d.day = GetMonthLength(ToShort(d.year), static_cast<std::int16_t>(d.month));
        }
    }
    // At the ends of the range stepping stands still: the day after the last one falls in the next
    // year, and Make returns the last day again.
    return Make(d.year, d.month, d.day);
}

PackedDate StepWeek(PackedDate date, std::int16_t direction) {
    if (direction == 0) return StepDay(date, 0);
    // Single steps leave month ends and range limits to StepDay; only the sign of direction
    // counts.
    for (int i = 0; i < 7; ++i) date = StepDay(date, direction);
    return date;
}

PackedDate StepMonth(PackedDate date, std::int16_t direction) {
    if (date == 0) return 0;
    DateParts d = Unpack(date);
    d.month = std::clamp(d.month, 1, 12);
    // The month moves inside the condition, and the sign test before it ensures that only one of
    // the two branches can change it.
    if (direction > 0 && ++d.month > 12) {
        d.month = 1;
        ++d.year;
    } else if (direction < 0 && --d.month < 1) {
        d.month = 12;
        --d.year;
    }
    // Make shortens the day where needed: 31 January steps to 28 or 29 February, and stepping back
    // does not restore the 31.
    return Make(d.year, d.month, d.day);
}

void FormatDate(PackedDate date, std::int16_t order, std::int16_t weekdayStyle,
                std::int16_t dayStyle, std::int16_t monthStyle, std::int16_t yearStyle,
                const char* sep1, const char* sep2, const char* sep3, char* out, std::size_t size) {
    CopyOut(out, size, "");
    if (!out || size == 0 || date == 0 || order < 0 || order > 2) return;
    const DateParts d = Unpack(date);
    // An unknown style leaves its part empty, but the separators around it are still written.
    char day[8] = "", month[16] = "", year[8] = "", weekday[16] = "";
    if (dayStyle == 1) std::snprintf(day, sizeof day, "%d", d.day);
    if (dayStyle == 2) std::snprintf(day, sizeof day, "%02d", d.day);
    if (monthStyle == 1) std::snprintf(month, sizeof month, "%d", d.month);
    if (monthStyle == 2) std::snprintf(month, sizeof month, "%02d", d.month);
    if (monthStyle == 3 || monthStyle == 4) {
        GetMonthName(date, month, sizeof month);
        if (monthStyle == 3) month[3] = '\0';
    }
    if (yearStyle == 1) std::snprintf(year, sizeof year, "%d", d.year % 100);
    if (yearStyle == 2) std::snprintf(year, sizeof year, "%d", d.year);
    if (weekdayStyle == 1 || weekdayStyle == 2) {
        GetWeekdayName(date, weekday, sizeof weekday);
        if (weekdayStyle == 1) weekday[3] = '\0';
    }
    // With order 0, styles 2 for day, month and year, and "." as sep2 and sep3, 5 March 2024 gives
    // 05.03.2024. sep1 belongs to the weekday and is dropped with it.
    const char* parts[3][3] = {{day, month, year}, {month, day, year}, {year, month, day}};
    const char* const* p = parts[order];
    if (!sep1) sep1 = "";
    if (!sep2) sep2 = "";
    if (!sep3) sep3 = "";
    if (weekdayStyle == 1 || weekdayStyle == 2)
        std::snprintf(out, size, "%s%s%s%s%s%s%s", weekday, sep1, p[0], sep2, p[1], sep3, p[2]);
    else
        std::snprintf(out, size, "%s%s%s%s%s", p[0], sep2, p[1], sep3, p[2]);
}

void ParseDate(std::int16_t order, std::int16_t* year, std::int16_t* month, std::int16_t* day,
               const char* text) {
    // Stand in for null outputs, so the code below writes without further tests.
    std::int16_t discard[3];
    if (!year) year = &discard[0];
    if (!month) month = &discard[1];
    if (!day) day = &discard[2];
    *year = *month = *day = 0;
    char copy[32];
    CopyString(copy, text ? text : "", 31);
    TrimLeadingBlanks(copy);
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    int groups[3] = {0, 0, 0};
    const char* p = copy;
    for (int g = 0; g < 3; ++g) {
        if (g > 0)
            while (*p && !isDigit(*p)) ++p;
        int value = 0;
        // Capped at each digit, so the product stays at most 327679 and the result fits 16 bits. A
        // group without digits stays 0.
        for (; isDigit(*p); ++p) value = std::min(value * 10 + (*p - '0'), 32767);
        groups[g] = value;
    }
    std::int16_t* targets[3][3] = {{day, month, year}, {month, day, year}, {year, month, day}};
    if (order >= 0 && order <= 2)
        for (int g = 0; g < 3; ++g) *targets[order][g] = static_cast<std::int16_t>(groups[g]);
    // 24 becomes 2024 when today's century is 2000, and a missing year becomes the century itself.
    // Day and month are passed on without a range check.
    if (*year <= 99) *year = static_cast<std::int16_t>(*year + TodayCentury());
}
