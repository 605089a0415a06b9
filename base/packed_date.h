// Calendar dates packed into one 32-bit word, year << 16 | month << 8 | day (0 = no date), limited
// to the years 1971 ... 2027: building, stepping, formatting and parsing them.
#pragma once

#include <cstddef>
#include <cstdint>

using PackedDate = std::uint32_t;

inline constexpr std::int16_t kFirstDateYear = 1971;
inline constexpr std::int16_t kLastDateYear = 2027;

// 0 when any argument is 0. A year below 100 gets today's century; the month is clamped to
// 1 ... 12; a year before 1971 gives January 1, 1971, one after 2027 December 31, 2027; the day
// is limited to the month's length (a negative day gives 1).
PackedDate MakeDate(std::int16_t year, std::int16_t month, std::int16_t day);
// Today's local date through MakeDate.
PackedDate GetToday();

// The day, 0 for no date or a day outside 1 ... 31.
std::int16_t GetDateDay(PackedDate date);
// The month, 0 for no date or a month outside 1 ... 12.
std::int16_t GetDateMonth(PackedDate date);
// The year, 0 for no date.
std::int16_t GetDateYear(PackedDate date);
// Days in the month (February of a year divisible by 4 has 29); 0 for a month outside 1 ... 12.
std::int16_t GetMonthLength(std::int16_t year, std::int16_t month);

// Full English names into out (size bytes); empty for no date or a month outside 1 ... 12.
void GetWeekdayName(PackedDate date, char* out, std::size_t size);
void GetMonthName(PackedDate date, char* out, std::size_t size);

// One day, one week or one month earlier (direction < 0) or later (> 0), across month and year
// ends; direction 0 gives MakeDate of the date itself; 0 for no date. Every result passes
// through MakeDate, so it stays within 1971 ... 2027 (StepMonth keeps the day where the new
// month has it, else its last day).
PackedDate StepDay(PackedDate date, std::int16_t direction);
PackedDate StepWeek(PackedDate date, std::int16_t direction);
PackedDate StepMonth(PackedDate date, std::int16_t direction);

// The date as text into out (size bytes), empty for no date or an unknown order.
// order: 0 day, month, year; 1 month, day, year; 2 year, month, day.
// weekdayStyle: 1 three letters, 2 the full name (then sep1), otherwise none.
// dayStyle: 1 "%d", 2 "%02d". monthStyle: 1 "%d", 2 "%02d", 3 three letters, 4 the full name.
// yearStyle: 1 the last two digits as "%d" (2005 shows as 5), 2 the full year. Any other style
// gives an empty part. sep2 goes between the first and second part, sep3 between the second and
// third.
void FormatDate(PackedDate date, std::int16_t order, std::int16_t weekdayStyle,
                std::int16_t dayStyle, std::int16_t monthStyle, std::int16_t yearStyle,
                const char* sep1, const char* sep2, const char* sep3, char* out, std::size_t size);
// Reads three groups of digits from the text (leading blanks skipped; anything else separates
// them; an empty group reads 0) in the given order (as FormatDate); an unknown order assigns
// none. A year of 99 or less then gets today's century, so full years read back as they are.
// The caller builds the date with MakeDate.
void ParseDate(std::int16_t order, std::int16_t* year, std::int16_t* month, std::int16_t* day,
               const char* text);
