/*
 * Checks how FormatText breaks, aligns, expands, underlines and measures text, using a device
 * whose fixed metrics let each expected position be worked out by hand. A test hands a string, a
 * rectangle and DT_ flags to Format, FormatText calls back into the FakeDevice, and the test
 * compares the recorded pieces, the underline marks, the returned height or the changed rectangle.
 * No real font takes part, so a failure points to the layout rules and not to glyph metrics.
 */
#include "platform/gdi/text_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Every character is 10 units wide; lines are 16 high.
class FakeDevice : public TextFormatDevice {
public:
    FakeDevice() {
        lineHeight = 16;
        ascent = 13;
        // The expected lines lie 16 apart, not 18, so under the flags used here the external
        // leading must stay out of the line spacing.
        externalLeading = 2;
        aveCharWidth = 5; // tabs every 40
    }
    long Width(const unsigned char*, int n) override { return 10L * n; }
    void Draw(int x, int y, const unsigned char* s, int n) override {
        drawn.push_back({x, y, std::string(reinterpret_cast<const char*>(s), size_t(n))});
    }
    void Underline(int x0, int x1, int y) override { underlines.push_back({x0, x1, y}); }

    struct Piece {
        int x, y;
        std::string text;
        // The defaulted comparison lets EXPECT_EQ compare whole vectors, so the order of drawing
        // is checked as well as the positions.
        bool operator==(const Piece&) const = default;
    };
    struct Mark {
        int x0, x1, y;
        bool operator==(const Mark&) const = default;
    };
    std::vector<Piece> drawn;
    std::vector<Mark> underlines;
};

int Format(FakeDevice& d, const std::string& text, RECT& r, unsigned format) {
    return FormatText(d, reinterpret_cast<const unsigned char*>(text.data()), int(text.size()), r,
                      format);
}

using Piece = FakeDevice::Piece;

} // namespace

TEST(FormatText, WordBreakFillsLinesAndKeepsLongWordsWhole) {
    FakeDevice d;
    RECT r{0, 0, 100, 500}; // ten characters a line
    // "one two" takes 70 of the 100 units and " three" would bring it to 130, so the line breaks
    // there. The 16 letters of the long word need 160 and overflow their own line uncut. Four
    // lines of 16 give 64.
    int h = Format(d, "one two three fourteen-letters x", r, DT_WORDBREAK);
    std::vector<Piece> expected{
        {0, 0, "one two"}, {0, 16, "three"}, {0, 32, "fourteen-letters"}, {0, 48, "x"}};
    EXPECT_EQ(d.drawn, expected);
    EXPECT_EQ(h, 64);
}

TEST(FormatText, ForcedBreaksAndAlignment) {
    FakeDevice d;
    RECT r{10, 20, 110, 200};
    int h = Format(d, "ab\r\nabcd\nabc\rx", r, DT_CENTER);
    // Centring adds half of the free width to the left edge: "ab" is 20 wide, so 10 + (100 - 20) /
    // 2 = 50. CR LF counts as one break, and a lone LF or CR as one each.
    std::vector<Piece> expected{{50, 20, "ab"}, {40, 36, "abcd"}, {45, 52, "abc"}, {55, 68, "x"}};
    EXPECT_EQ(d.drawn, expected);
    EXPECT_EQ(h, 64);
    FakeDevice right;
    Format(right, "ab", r, DT_RIGHT);
    EXPECT_EQ(right.drawn, (std::vector<Piece>{{90, 20, "ab"}}));
}

TEST(FormatText, CalcRectMeasuresWithoutDrawing) {
    FakeDevice d;
    RECT r{5, 7, 85, 7}; // eight characters a line
    int h = Format(d, "aaa bbb ccc\tdd", r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    EXPECT_TRUE(d.drawn.empty());
    // "aaa bbb" (70), "ccc\tdd": ccc = 30, tab to 40, dd = 20 -> 60.
    EXPECT_EQ(r.right, 5 + 70);
    EXPECT_EQ(r.bottom, 7 + 32);
    EXPECT_EQ(h, 32);
}

TEST(FormatText, SingleLineCentresVertically) {
    FakeDevice d;
    RECT r{0, 0, 200, 40};
    // The text starts at (40 - 16) / 2 = 12, and the result runs from the rectangle's top to the
    // bottom of the text, so it includes that offset. The newline stays in the piece as an
    // ordinary character.
    int h = Format(d, "a\nb", r, DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(d.drawn, (std::vector<Piece>{{0, 12, "a\nb"}}));
    EXPECT_EQ(h, 12 + 16);
    FakeDevice multi; // DT_VCENTER alone does nothing
    Format(multi, "a", r, DT_VCENTER);
    EXPECT_EQ(multi.drawn, (std::vector<Piece>{{0, 0, "a"}}));
}

TEST(FormatText, TabsExpandToEightAverageWidths) {
    FakeDevice d;
    RECT r{0, 0, 500, 100};
    Format(d, "a\tbcdef\tg", r, DT_EXPANDTABS);
    // A tab moves to the next multiple of 40: from 10 to 40, then from 90 to 120.
    EXPECT_EQ(d.drawn, (std::vector<Piece>{{0, 0, "a"}, {40, 0, "bcdef"}, {120, 0, "g"}}));
    FakeDevice raw;
    Format(raw, "a\tb", r, 0);
    EXPECT_EQ(raw.drawn, (std::vector<Piece>{{0, 0, "a\tb"}}));
}

TEST(FormatText, PrefixesUnderlineTheirCharacter) {
    FakeDevice d;
    RECT r{0, 0, 500, 100};
    Format(d, "&File && S&ave", r, 0);
    EXPECT_EQ(d.drawn, (std::vector<Piece>{{0, 0, "File & Save"}}));
    // The doubled ampersand leaves one character, so the "a" of "Save" is the ninth, from 80 to
    // 90. The line lies at 14, one below the ascent of 13.
    EXPECT_EQ(d.underlines, (std::vector<FakeDevice::Mark>{{0, 10, 14}, {80, 90, 14}}));
    FakeDevice plain;
    Format(plain, "&File", r, DT_NOPREFIX);
    EXPECT_EQ(plain.drawn, (std::vector<Piece>{{0, 0, "&File"}}));
    EXPECT_TRUE(plain.underlines.empty());
}
