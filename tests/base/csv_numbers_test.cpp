/*
 * Pins down the exact results of the CSV splitter, the text checks, the number helpers and the
 * time of day. The splitter copies nothing: it fills an array of offsets and lengths into the
 * line, and GetCsvField then cuts a field out of the same line, so both calls need the same text.
 * The number tests concentrate on halves, overflow, NaN and signed zeros. The clock test runs on
 * virtual time.
 */
#include "base/csv_fields.h"
#include "base/numbers.h"
#include "base/user_abort.h"
#include "platform/kernel/clock.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// maxFields may be at most 8, the size of the test's array. A missing field has offset -1 and
// length 0. The fields list may be longer than count: the empty line has count 0, yet its first
// slot is checked.
struct SplitCase {
    const char* line;
    int maxFields;
    int count;
    std::vector<CsvField> fields;
};

// In "x,y",z the quote is at 0, so the first field starts at 1 with length 3, its comma does not
// split, and z is at 6. Leading blanks are skipped but trailing ones kept. An empty pair of quotes
// is a present field of length 0, while nothing between two commas is a missing one.
TEST(CsvFields, Split) {
    SplitCase cases[] = {
        {"a,b", 8, 2, {{0, 1}, {2, 1}}},
        {"a,", 8, 2, {{0, 1}, {-1, 0}}},
        {"   ", 8, 1, {{-1, 0}}},
        {"", 8, 0, {{-1, 0}}},
        {"\"x,y\",z", 8, 2, {{1, 3}, {6, 1}}},
        {"\"unclosed, to the end", 8, 1, {{1, 20}}},
        {"\"\"", 8, 1, {{1, 0}}},
        {"a  ,b", 8, 2, {{0, 3}, {4, 1}}},
        {"a,b,c", 2, 2, {{0, 1}, {2, 1}}},
        {",,x", 8, 3, {{-1, 0}, {-1, 0}, {2, 1}}},
        {" \t lead, \"q\" junk ,end", 8, 3, {{3, 4}, {10, 1}, {19, 3}}},
    };
    for (const SplitCase& c : cases) {
        CsvField fields[8];
        EXPECT_EQ(SplitCsvFields(c.line, fields, static_cast<std::int16_t>(c.maxFields)), c.count)
            << c.line;
        for (std::size_t k = 0; k < c.fields.size(); ++k) {
            EXPECT_EQ(fields[k].offset, c.fields[k].offset) << c.line << " field " << k;
            EXPECT_EQ(fields[k].length, c.fields[k].length) << c.line << " field " << k;
        }
        // Slots past the count are marked missing too, up to maxFields.
        for (int k = c.count; k < c.maxFields; ++k) EXPECT_EQ(fields[k].offset, -1) << c.line;
    }
}

TEST(CsvFields, GetField) {
    const char* line = "0123456789,x";
    CsvField fields[4];
    std::int16_t count = SplitCsvFields(line, fields, 4);
    char buffer[4];
    // A field too long for the buffer is cut to three characters and the terminator, and still
    // counts as success.
    EXPECT_EQ(GetCsvField(line, fields, count, 0, buffer, 4), 0);
    EXPECT_STREQ(buffer, "012");
    EXPECT_EQ(GetCsvField(line, fields, count, 1, buffer, 4), 0);
    EXPECT_STREQ(buffer, "x");
    // An index at or past the count gives 1 and empties the buffer.
    EXPECT_EQ(GetCsvField(line, fields, count, 2, buffer, 4), 1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(GetCsvField(line, fields, count, -1, buffer, 4), 1);
    const char* gap = "a,,b";
    count = SplitCsvFields(gap, fields, 4);
    EXPECT_EQ(GetCsvField(gap, fields, count, 1, buffer, 4), 1); // missing
}

// Tabs and bytes from 0x80 up count as text, other control characters do not. The longest line
// accepted has 256 characters.
TEST(CsvFields, IsTextLine) {
    EXPECT_EQ(IsTextLine(""), 1);
    EXPECT_EQ(IsTextLine("tab\tand \x80\xFF"), 1);
    EXPECT_EQ(IsTextLine("bell\x07"), 0);
    EXPECT_EQ(IsTextLine("cr\r"), 0);
    EXPECT_EQ(IsTextLine(std::string(256, 'x').c_str()), 1);
    EXPECT_EQ(IsTextLine(std::string(257, 'x').c_str()), 0);
}

TEST(CsvFields, IsPlainTextHasNoLengthLimit) {
    EXPECT_EQ(IsPlainText(""), 1);
    EXPECT_EQ(IsPlainText("tab\tand \x80\xFF"), 1);
    EXPECT_EQ(IsPlainText(std::string(5000, 'x').c_str()), 1);
    // The control character after 5000 good ones shows that the scan reaches the end.
    EXPECT_EQ(IsPlainText((std::string(5000, 'x') + "\x1A").c_str()), 0);
    EXPECT_EQ(IsPlainText("cr\r"), 0);
}

// Halves go up, not away from zero: -2.5 + 0.5 = -2 stays -2, while -2.6 + 0.5 = -2.1 goes down to
// -3.
TEST(Numbers, RoundingIsFloorOfXPlusHalf) {
    struct Case {
        float x;
        std::int32_t expected;
    } cases[] = {{2.5f, 3}, {-2.5f, -2}, {-2.6f, -3}, {0.49f, 0}, {-0.5f, 0}, {1e9f, 1000000000}};
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToLong(c.x), c.expected) << c.x;
        EXPECT_EQ(RoundFloat(c.x), static_cast<float>(c.expected)) << c.x;
    }
}

TEST(Numbers, RoundToLongSaturatesAndRoundToShortWraps) {
    EXPECT_EQ(RoundToLong(3e9f), INT32_MAX);
    EXPECT_EQ(RoundToLong(-3e9f), INT32_MIN);
    EXPECT_EQ(RoundToLong(std::numeric_limits<float>::infinity()), INT32_MAX);
    EXPECT_EQ(RoundToLong(std::numeric_limits<float>::quiet_NaN()), 0);
    // Gives -25536; likewise 65537.4 rounds to 65537, whose low 16 bits are 1.
    EXPECT_EQ(RoundToShort(40000.0f), static_cast<std::int16_t>(40000 - 65536)); // low 16 bits
    EXPECT_EQ(RoundToShort(65537.4f), 1);
    EXPECT_EQ(RoundToShort(-1.5f), -1);
    EXPECT_EQ(RoundToShort(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Numbers, MinMaxSwap) {
    float a = 1.0f, b = 1.0f;
    EXPECT_EQ(&b, &b);
    EXPECT_EQ(MaxFloat(2, 1), 2);
    EXPECT_EQ(MinFloat(2, 1), 1);
    // Equal values give b: visible with signed zeros.
    EXPECT_TRUE(std::signbit(MaxFloat(0.0f, -0.0f)));
    EXPECT_FALSE(std::signbit(MinFloat(-0.0f, 0.0f)));
    EXPECT_EQ(MaxLong(-5, 3), 3);
    EXPECT_EQ(MinLong(-5, 3), -5);
    EXPECT_EQ(MaxShort(7, -7), 7);
    EXPECT_EQ(MinShort(7, -7), -7);
    a = 1.5f;
    b = -2.0f;
    SwapFloats(&a, &b);
    EXPECT_EQ(a, -2.0f);
    EXPECT_EQ(b, 1.5f);
    std::int32_t x = 4, y = 9;
    SwapLongs(&x, &y);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 4);
}

TEST(UserAbort, TimeOfDayInHundredths) {
    // The hour is local time, so the zone is fixed before the clock is set.
    setenv("TZ", "UTC0", 1);
    tzset();
    platform::ClockUseVirtual(0, 1709251199); // 23:59:59 UTC
    // 870 milliseconds make 87 hundredths and stay within the same second.
    platform::ClockAdvance(870);
    std::int16_t h = 0, m = 0, s = 0, hs = 0;
    GetTimeOfDay(&h, &m, &s, &hs);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(m, 59);
    EXPECT_EQ(s, 59);
    EXPECT_EQ(hs, 87);
    EXPECT_EQ(GetStackAvailable(), -1);
}

} // namespace
