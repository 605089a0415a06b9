// The Text tool from typed input: one line and several, Backspace, Esc, the canvas's bottom
// edge, the length of a typed line and a full text buffer.
#include "editor_test_support.h"

#include "editor/view_geometry.h"

#include <algorithm>

using namespace editor_test;

namespace {

class TextToolTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        BuildWindows(600, 400);
        ZoomView(kZoomOneToOne, 0);
        Pump();
        ClearDrawing(GetDrawingDocument(), 1);
        // Cleared after the drawing is emptied, so that the flag found after a test comes from the
        // tool alone.
        GetSettings()->redrawFlags &= ~kRedrawModified;
        GetSettings()->currentTool = ToolText;
    }
    void PressAt(int x, int y) {
        ThenMove(x, y);
        ThenPress(x, y);
        ThenRelease(x, y);
    }
    void RightClick(int x, int y) {
        ThenPress(x, y, platform::MouseButton::Right);
        ThenRelease(x, y, platform::MouseButton::Right);
    }
    // The lines of a text block between its TB and end lines.
    static std::vector<std::string> BlockLines(const std::vector<std::string>& lines) {
        auto tb = std::find(lines.begin(), lines.end(), "TB");
        if (tb == lines.end()) return {};
        // The search starts at TB, so an end line before it does not count. With no end line after
        // it the block runs to the last line.
        auto end = std::find(tb, lines.end(), "#E");
        return std::vector<std::string>(tb + 1, end);
    }
    // Gives the first line that starts with the prefix, or an empty string, by which the tests
    // show that a record is absent.
    static std::string Find(const std::vector<std::string>& lines, const std::string& prefix) {
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0) return l;
        return "";
    }
};

TEST_F(TextToolTest, OneLineBecomesAPrintAtThePress) {
    PressAt(100, 200);
    ThenType("Hi \xE9t\xE9");
    RightClick(300, 300);
    ASSERT_TRUE(RunScript());
    const auto lines = Lines();
    // At 96 pixels an inch, in thousandths of an inch: 100 / 96 gives 1042 across, and (400 - 200)
    // / 96 gives 2083, measured up from the canvas bottom.
    EXPECT_EQ(Find(lines, "TR "), "TR 1042,2083");
    EXPECT_EQ(Find(lines, "FT ").rfind("FT \"Times New Roman\"", 0), 0u);
    EXPECT_EQ(Find(lines, "PR "), "PR \"Hi \xE9t\xE9\"");
    EXPECT_EQ(Find(lines, "FR "), "");
    EXPECT_TRUE(GetSettings()->redrawFlags & kRedrawModified);
}

TEST_F(TextToolTest, CharactersShowAsTheyAreTyped) {
    PressAt(100, 200);
    ThenType("WW");
    int inked = 0;
    // The letters have to be looked at while the entry is still open, so the check is itself a
    // step of the script. Esc comes after the image is read because it wipes the letters.
    Then([this, &inked] {
        const auto px = CanvasImage();
        for (int y = 180; y < 202; ++y)
            for (int x = 100; x < 140; ++x) inked += px.ColorAt(x, y) == 0 ? 1 : 0;
        platform::testing::PressKey(VK_ESCAPE);
    });
    ASSERT_TRUE(RunScript());
    EXPECT_GT(inked, 20);
}

TEST_F(TextToolTest, SeveralLinesBecomeATextBlock) {
    PressAt(100, 100);
    ThenType("ab");
    ThenKey(VK_RETURN);
    ThenType("cdef");
    ThenKey(VK_F2); // any other key ends the entry
    ASSERT_TRUE(RunScript());
    const auto lines = Lines();
    EXPECT_EQ(BlockLines(lines), (std::vector<std::string>{"ab", "cdef"}));
    const std::string frame = Find(lines, "FR ");
    // An empty string would make size() - 2 wrap round and substr throw, so the test stops here
    // first.
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame.substr(frame.size() - 2), ",6");
}

TEST_F(TextToolTest, BackspaceTakesBackTheLastCharacter) {
    PressAt(100, 200);
    ThenType("abc");
    ThenKey(VK_BACK);
    ThenKey(VK_BACK);
    ThenType("x");
    RightClick(300, 300);
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(Find(Lines(), "PR "), "PR \"ax\"");
}

TEST_F(TextToolTest, EscapeDiscardsTheText) {
    PressAt(100, 200);
    ThenType("gone");
    ThenKey(VK_ESCAPE);
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(GetSettings()->redrawFlags & kRedrawModified);
    // The canvas was repainted: the typed letters are gone.
    EraseCrosshair();
    const auto px = CanvasImage();
    for (int y = 180; y < 205; ++y)
        for (int x = 100; x < 160; ++x) ASSERT_EQ(px.ColorAt(x, y), 0xFFFFFF) << x << "," << y;
}

TEST_F(TextToolTest, NothingTypedMakesNothing) {
    PressAt(100, 200);
    ThenKey(VK_RETURN);
    RightClick(300, 300);
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(TextToolTest, EnterAtTheBottomOfTheCanvasEndsTheEntry) {
    // Only 8 of the 400 pixel rows lie below the press, too few for another line, so Enter ends
    // the entry and the text stays a single print.
    PressAt(100, 392);
    ThenType("ab");
    ThenKey(VK_RETURN);
    ASSERT_TRUE(RunScript());
    const auto lines = Lines();
    EXPECT_EQ(Find(lines, "PR "), "PR \"ab\"");
    EXPECT_TRUE(BlockLines(lines).empty());
}

TEST_F(TextToolTest, ATypedLineFitsOnePrintLine) {
    GetSettings()->defaultFont.size = 2.0f;
    PressAt(20, 200);
    // Ten characters more than a line takes; the extra ones are dropped and start no new line.
    ThenType(std::string(260, 'x'));
    RightClick(300, 300);
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(Find(Lines(), "PR "), "PR \"" + std::string(250, 'x') + "\"");
}

TEST_F(TextToolTest, AFullBufferRefusesCharactersAndLineBreaks) {
    // The 33 lines have to fit between y = 20 and the bottom at 400, under 12 pixels each;
    // otherwise Enter would end the entry early.
    GetSettings()->defaultFont.size = 2.0f;
    PressAt(20, 20);
    for (int line = 0; line < 33; ++line) {
        ThenType(std::string(250, 'a'));
        if (line < 32) ThenKey(VK_RETURN);
    }
    // 32 lines of 250 and their breaks, then 125 more: the buffer holds 8189 characters. One
    // more break still fits; the next ones and any character are refused.
    ThenKey(VK_RETURN);
    ThenKey(VK_RETURN);
    ThenKey(VK_RETURN);
    ThenType("zz");
    RightClick(300, 300);
    ASSERT_TRUE(RunScript());
    const auto block = BlockLines(Lines());
    // A break counts as two characters: 8000 + 64 + 125 = 8189. The last break that fits adds no
    // line, as no text follows it.
    ASSERT_EQ(block.size(), 33u);
    EXPECT_EQ(block.front(), std::string(250, 'a'));
    EXPECT_EQ(block.back(), std::string(125, 'a'));
    // One beep for each of the two refused breaks; the refused letters are silent.
    EXPECT_EQ(platform::testing::Headless().BeepCount(), 2u);
}

} // namespace
