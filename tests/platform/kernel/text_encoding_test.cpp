/*
 * Checks conversion between Windows-1252 and UTF-8, the case rules built on Windows-1252, and the
 * Win32 string calls that use such rules. Conversion to UTF-8 and back must lose nothing, while
 * the way from UTF-8 may put in question marks and reports that through its exact flag. MulDiv is
 * tested here too, for rounding and overflow.
 */
#include "platform/kernel/text_encoding.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

namespace {

using platform::Cp1252ToUtf8;
using platform::Utf8ToCp1252;

TEST(TextEncoding, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    // The flag starts out false, so the true checked below must have been set by the call.
    bool exact = false;
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all), &exact), all);
    EXPECT_TRUE(exact);
}

TEST(TextEncoding, KnownCharacters) {
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC"); // euro sign
    EXPECT_EQ(Cp1252ToUtf8("\xE9"), "\xC3\xA9");     // e acute
    EXPECT_EQ(Cp1252ToUtf8("\x9F"), "\xC5\xB8");     // Y diaeresis
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xC2\x81");     // undefined byte keeps its value
    // The literals are split because a hex escape takes in as many hex digits as follow: "\x9Ca"
    // would be read as one escape that swallows the letter a.
    EXPECT_EQ(Utf8ToCp1252("\xE2\x80\x9C"
                           "a"
                           "\xE2\x80\x9D"),
              "\x93"
              "a"
              "\x94");
}

TEST(TextEncoding, CharactersWithoutAFormBecomeQuestionMarks) {
    struct Case {
        const char* utf8;
        const char* expected;
    } cases[] = {
        {"\xE6\x97\xA5.txt", "?.txt"}, // a CJK character
        {"a\xF0\x9F\x98\x80"
         "b",
         "a?b"},                 // outside the BMP
        {"\xFF\xFE", "??"},      // not UTF-8 at all
        {"\xC3", "?"},           // cut short
        {"\xC0\xAF", "??"},      // overlong form of '/'
        {"\xED\xA0\x80", "???"}, // a surrogate
    };
    for (const Case& c : cases) {
        bool exact = true;
        EXPECT_EQ(Utf8ToCp1252(c.utf8, &exact), c.expected) << c.utf8;
        EXPECT_FALSE(exact) << c.utf8;
    }
}

TEST(TextEncoding, LetterCasesOfWindows1252) {
    EXPECT_EQ(platform::Cp1252ToUpper('a'), 'A');
    EXPECT_EQ(platform::Cp1252ToUpper(0xE9), 0xC9);
    // For most accented letters the capital lies 0x20 lower, as with E9 and C9. That step would
    // turn the division sign F7 into the multiplication sign D7, and it does not fit 9A (8A) or FF
    // (9F), so one fixed offset is not enough.
    EXPECT_EQ(platform::Cp1252ToUpper(0xF7), 0xF7); // division sign has no case
    EXPECT_EQ(platform::Cp1252ToUpper(0x9A), 0x8A);
    EXPECT_EQ(platform::Cp1252ToUpper(0xFF), 0x9F);
    EXPECT_EQ(platform::Cp1252ToLower(0xD7), 0xD7); // multiplication sign neither
    EXPECT_EQ(platform::Cp1252ToUpper(0xDF), 0xDF); // sharp s stays
    EXPECT_TRUE(platform::Cp1252EqualNoCase("\xC9t\xC9.QEK", "\xE9T\xE9.qek"));
    EXPECT_FALSE(platform::Cp1252EqualNoCase("ab", "abc"));
}

TEST(TextEncoding, LstrcmpiIgnoresCaseAndOrdersByLowerCase) {
    EXPECT_EQ(lstrcmpiA("Drawing.QEK", "drawing.qek"), 0);
    EXPECT_LT(lstrcmpiA("abc", "ABD"), 0);
    EXPECT_GT(lstrcmpiA("b", "A"), 0);
    // When one text is the beginning of the other, the shorter one comes first.
    EXPECT_LT(lstrcmpiA("ab", "ABC"), 0);
    // Comparing in upper case would reverse this result, since 'A' is 0x41 and lies before '_'.
    EXPECT_LT(lstrcmpiA("_", "a"), 0); // lower-case order: '_' (0x5F) before 'a'
    EXPECT_EQ(lstrcmpiA("\xC4rger", "\xE4RGER"), 0);
}

TEST(TextEncoding, CharLowerBuffLowersWindows1252Letters) {
    char text[] = "ABC xyz \xC4\xD6\xDC \xC9 1!";
    // Six characters cover "ABC xy", so the accented capitals further on must stay as they are.
    EXPECT_EQ(CharLowerBuffA(text, 6), 6u);
    EXPECT_STREQ(text, "abc xyz \xC4\xD6\xDC \xC9 1!") << "only the length given";
    // The size of the array less one leaves out the closing null.
    CharLowerBuffA(text, sizeof text - 1);
    EXPECT_STREQ(text, "abc xyz \xE4\xF6\xFC \xE9 1!");
    EXPECT_EQ(CharLowerBuffA(nullptr, 3), 0u);
}

// The result -1 marks failure but can also be a real quotient, for example -1 * 1 / 1, so a caller
// cannot tell the two apart from the value alone.
TEST(MulDiv, RoundsHalfAwayFromZeroAndReportsOverflow) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {10, 3, 4, 8},   // 7.5 -> 8
        {-10, 3, 4, -8}, // -7.5 -> -8
        {10, -3, -4, 8},
        {7, 1, 2, 4},                         // 3.5 -> 4
        {5, 1, 3, 2},                         // 1.67 -> 2
        {4, 1, 3, 1},                         // 1.33 -> 1
        {1, 1, 0, -1},                        // division by zero
        {0x40000000, 4, 1, -1},               // overflow
        {0x40000000, 4, 2, -1},               // 2^31 does not fit either
        {-0x40000000, 4, 2, INT32_MIN},       // -2^31 fits
        {1000000, 1000000, 1000000, 1000000}, // 64-bit product
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
    }
}

} // namespace
