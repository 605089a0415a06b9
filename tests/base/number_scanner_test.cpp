/*
 * Checks how NumberScanner reads numbers from a text one after another, keeping its position
 * between calls. A read returns false when no acceptable number follows, and Rest then shows where
 * the scanner stopped; the list calls return how many values they stored.
 */
#include "base/number_scanner.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberScanner, ReadsNumbersUntilOneCannotBeRead) {
    NumberScanner scanner(" 12 -3\t0x 4");
    long long n = 0;
    ASSERT_TRUE(scanner.Integer(&n));
    EXPECT_EQ(n, 12);
    ASSERT_TRUE(scanner.Integer(&n));
    EXPECT_EQ(n, -3);
    ASSERT_TRUE(scanner.Integer(&n)); // "0" of "0x", as "%ld" reads it
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(scanner.Integer(&n));
    EXPECT_STREQ(scanner.Rest(), "x 4");
    // A null text behaves like one without numbers.
    EXPECT_FALSE(NumberScanner(nullptr).Integer(&n));
    EXPECT_FALSE(NumberScanner("   ").Integer(&n));
}

TEST(NumberScanner, DecimalsMustFitAFloat) {
    float f = 0;
    NumberScanner scanner("1.5 -2e3 .25 1e39");
    ASSERT_TRUE(scanner.Decimal(&f));
    EXPECT_FLOAT_EQ(f, 1.5f);
    ASSERT_TRUE(scanner.Decimal(&f));
    EXPECT_FLOAT_EQ(f, -2000.0f);
    ASSERT_TRUE(scanner.Decimal(&f));
    EXPECT_FLOAT_EQ(f, 0.25f);
    EXPECT_FALSE(scanner.Decimal(&f));
    // The largest float is about 3.4e38, so 1e39 is refused. The blank in front of it is still
    // there: a failed read consumes nothing.
    EXPECT_STREQ(scanner.Rest(), " 1e39");
    // Words that strtod would take as numbers are refused.
    for (const char* text : {"nan", "inf", "-infinity", "x1"})
        EXPECT_FALSE(NumberScanner(text).Decimal(&f)) << text;
    // Both kinds of read share one position.
    NumberScanner mixed("3 4.75");
    long long n = 0;
    EXPECT_TRUE(mixed.Integer(&n));
    EXPECT_TRUE(mixed.Decimal(&f));
    EXPECT_FLOAT_EQ(f, 4.75f);
}

TEST(NumberScanner, ListsStopAtTheFirstValueThatIsNoNumber) {
    long long n[4] = {};
    EXPECT_EQ(NumberScanner("1 2 x 4").Integers(n, 4), 2);
    EXPECT_EQ(n[1], 2);
    EXPECT_EQ(NumberScanner("1 2 3 4 5").Integers(n, 4), 4);
    float f[3] = {};
    // The 2 after "inf" is not reached, so the count is 1.
    EXPECT_EQ(NumberScanner("0.5 inf 2").Decimals(f, 3), 1);
    EXPECT_EQ(NumberScanner("").Decimals(f, 3), 0);
}

TEST(NumberScanner, DoublesKeepTheirPrecision) {
    double d = 0;
    // 1e300 fits a double but not a float; 1e999 is too large for either.
    NumberScanner scanner("0.1234567890123 1e300 nan");
    ASSERT_TRUE(scanner.Double(&d));
    EXPECT_DOUBLE_EQ(d, 0.1234567890123);
    ASSERT_TRUE(scanner.Double(&d));
    EXPECT_DOUBLE_EQ(d, 1e300);
    EXPECT_FALSE(scanner.Double(&d));
    EXPECT_FALSE(NumberScanner("1e999").Double(&d));
}

} // namespace
