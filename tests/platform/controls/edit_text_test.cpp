// The edit control's text model: line starts and widths kept up to date by replacements,
// checked against the text split afresh, including CR LF pairs that a change joins or splits.
#include "platform/user/controls/edit_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using platform::EditText;

// One pixel per character: a line's width is its length.
int Width(std::string_view s) {
    return static_cast<int>(s.size());
}

// Only a CR directly followed by an LF breaks a line, so a lone CR or LF stays inside it. Even
// empty text has one line, starting at 0. The bound is written i + 1 < size because size() - 1
// would wrap around on an empty string. "ab\r\ncd" has its CR at 2 and gives {0, 4}.
std::vector<int> Starts(const std::string& s) {
    std::vector<int> starts{0};
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '\r' && s[i + 1] == '\n') starts.push_back(static_cast<int>(i + 2));
    return starts;
}

// A failed ASSERT leaves only this helper, not the test that called it, so a caller that loops has
// to look at HasFailure() itself.
void ExpectConsistent(const EditText& t) {
    std::vector<int> starts = Starts(t.Text());
    // The count must match before the loop, which uses the model's line numbers to index starts.
    ASSERT_EQ(t.LineCount(), static_cast<int>(starts.size())) << t.Text();
    int widest = 0;
    for (int line = 0; line < t.LineCount(); ++line) {
        ASSERT_EQ(t.LineStart(line), starts[static_cast<size_t>(line)]) << line;
        int end = line + 1 < t.LineCount() ? starts[static_cast<size_t>(line) + 1] - 2
                                           : static_cast<int>(t.Text().size());
        ASSERT_EQ(t.LineEnd(line), end) << line;
        ASSERT_EQ(t.LineWidth(line), end - starts[static_cast<size_t>(line)]) << line;
        widest = std::max(widest, t.LineWidth(line));
    }
    EXPECT_EQ(t.WidestLine(), widest);
}

TEST(EditText, ReplacementsKeepLinesAndWidths) {
    struct Case {
        const char* initial;
        int start, end;
        const char* with;
        const char* result;
    };
    // start and end are character offsets with end exclusive, counting CR and LF as one each.
    const Case cases[] = {
        {"ab\r\ncd", 2, 2, "x", "abx\r\ncd"},
        {"ab\r\ncd", 3, 3, "x", "ab\rx\ncd"},        // splitting a CR LF pair
        {"ab\rX\ncd", 3, 4, "", "ab\r\ncd"},         // a deletion joins CR and LF
        {"ab\r", 3, 3, "\ncd", "ab\r\ncd"},          // an LF typed after a CR
        {"ab\ncd", 2, 2, "\r", "ab\r\ncd"},          // a CR typed before an LF
        {"one\r\ntwo\r\nthree", 2, 12, "", "onree"}, // across lines
        {"x", 0, 1, "a\r\nb\r\nc", "a\r\nb\r\nc"},
        {"a\r\n\r\nb", 3, 5, "", "a\r\nb"},
        {"a\r\nb", 0, 4, "", ""},
    };
    for (const Case& c : cases) {
        EditText t;
        t.SetMeasure(Width);
        t.Assign(c.initial);
        t.Replace(c.start, c.end, c.with);
        EXPECT_EQ(t.Text(), c.result);
        ExpectConsistent(t);
    }
}

TEST(EditText, RandomEditsMatchAFreshSplit) {
    // The fixed seed repeats the same edits on each run, so a failing step can be reproduced.
    std::mt19937 random(20240607);
    const std::string pieces[] = {"a", "bc", "\r", "\n", "\r\n", "xy\r\nz", "", "\r\n\r\n"};
    EditText t;
    t.SetMeasure(Width);
    t.Assign("start\r\nof\r\nthe text");
    for (int step = 0; step < 3000; ++step) {
        int length = t.Length();
        // The modulus is length + 1 so that the start can also be the very end of the text, which
        // makes the edit an append. Up to three characters are then removed, fewer near the end.
        int a = static_cast<int>(random() % static_cast<unsigned>(length + 1));
        int b = std::min(length, a + static_cast<int>(random() % 4));
        const std::string& piece = pieces[random() % std::size(pieces)];
        std::string expected = t.Text();
        expected.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), piece);
        t.Replace(a, b, piece);
        ASSERT_EQ(t.Text(), expected);
        ExpectConsistent(t);
        // Stops at the first bad step; later ones would only repeat the damage.
        if (HasFailure()) return;
    }
}

TEST(EditText, PositionsBelongToTheLineTheyEndAndSnapOffTheMiddleOfABreak) {
    EditText t;
    t.Assign("ab\r\ncd");
    // Position 2 is before the CR, 3 between CR and LF, and 4 is the start of "cd".
    EXPECT_EQ(t.LineFromPosition(2), 0);
    EXPECT_EQ(t.LineFromPosition(3), 0);
    EXPECT_EQ(t.LineFromPosition(4), 1);
    EXPECT_EQ(t.Snap(3), 2);
    EXPECT_EQ(t.Snap(99), 6);
    EXPECT_EQ(t.Line(1), "cd");
}

TEST(EditText, ASingleLineTextNeverBreaks) {
    EditText t(false);
    t.SetMeasure(Width);
    t.Assign("ab\r\ncd");
    EXPECT_EQ(t.LineCount(), 1);
    t.Replace(1, 1, "\r\n");
    EXPECT_EQ(t.LineCount(), 1);
    // With no breaks recognised, CR and LF count towards the width: 6 characters plus the 2
    // inserted.
    EXPECT_EQ(t.LineWidth(0), 8);
    EXPECT_EQ(t.Snap(3), 3);
}

} // namespace
