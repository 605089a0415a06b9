// The input box opened through its launcher and driven by typed input.
#include "dialog_test_support.h"

#include "editor/input_box.h"

#include <cstring>

using namespace dialogtest;

namespace {

// Adds nothing to the base fixture but the name of the suite.
class InputBoxTest : public DialogTest {};

TEST_F(InputBoxTest, OneLineBoxLayoutAndTypedTextOnEnter) {
    // The maximum passed to the launcher is 10 and leaves out the terminator, so the buffer needs
    // 11 bytes.
    char buffer[11] = "old";
    const int result = RunSteps(
        [&] {
            return RunInputBox(owner->hwnd, "Rename", "New name:", buffer, 10, nullptr, nullptr, 0);
        },
        {[&](HWND d) {
             EXPECT_EQ(WindowText(d), "Rename");
             EXPECT_EQ(ClientSize(d).cx, 480);
             EXPECT_EQ(ClientSize(d).cy, 80);
             ExpectRect(d, 1001, 17, 41, 366, 22);
             // A null second prompt and buffer leave the second edit out altogether; it is not
             // merely hidden.
             EXPECT_EQ(GetDlgItem(d, 1002), nullptr);
             // The two buttons are centred in the height: 12 pixels above the first and, with the
             // second ending at 68 of 80, 12 below.
             ExpectRect(d, 10001, 400, 12, 64, 24);
             ExpectRect(d, 10002, 400, 44, 64, 24);
             EXPECT_EQ(WindowText(GetDlgItem(d, 1001)), "old");
             Screenshot(d, "input_box_one_line");
             // A text typed past the maximum keeps its first ten characters.
             TypeInto(GetDlgItem(d, 1001), "abcdefghijKLM");
         },
         [&](HWND) { pt::PressKey(VK_RETURN); }});
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(buffer, "abcdefghij");
}

// An emptied edit must overwrite the old text and not pass for an unchanged one. The second text
// has exactly the five characters allowed.
TEST_F(InputBoxTest, TwoLinesComeBackOnOkAndAnEmptiedEditGivesAnEmptyBuffer) {
    char first[21] = "first";
    char second[6] = "two";
    const int result = RunSteps(
        [&] { return RunInputBox(owner->hwnd, "Values", "Name", first, 20, "Code", second, 5); },
        {[&](HWND d) {
             // The second line adds 56 pixels, both to the height (80 to 136) and from the first
             // edit to the second (41 to 97). The buttons move down by 28 and stay centred.
             EXPECT_EQ(ClientSize(d).cy, 136);
             ExpectRect(d, 1002, 17, 97, 366, 22);
             ExpectRect(d, 10001, 400, 40, 64, 24);
             ExpectRect(d, 10002, 400, 72, 64, 24);
             EXPECT_EQ(WindowText(GetDlgItem(d, 1002)), "two");
             Screenshot(d, "input_box_two_lines");
             TypeInto(GetDlgItem(d, 1001), "");
         },
         [&](HWND d) { TypeInto(GetDlgItem(d, 1002), "12345"); },
         [&](HWND d) { ClickControl(d, 10001); }});
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(first, "");
    EXPECT_STREQ(second, "12345");
}

// The edit is changed before each way out, so an unchanged buffer shows that text is copied back
// only when the box is accepted. The second run starts from the same buffer, which the first must
// have left alone.
TEST_F(InputBoxTest, CancelAndEscLeaveTheBuffersAlone) {
    char buffer[9] = "keep";
    int result =
        RunSteps([&] { return RunInputBox(owner->hwnd, "C", "P", buffer, 8, nullptr, nullptr, 0); },
                 {[&](HWND d) { TypeInto(GetDlgItem(d, 1001), "changed"); },
                  [&](HWND d) { ClickControl(d, 10002); }});
    EXPECT_EQ(result, -1);
    EXPECT_STREQ(buffer, "keep");
    result =
        RunSteps([&] { return RunInputBox(owner->hwnd, "C", "P", buffer, 8, nullptr, nullptr, 0); },
                 {[&](HWND d) { TypeInto(GetDlgItem(d, 1001), "changed"); },
                  [&](HWND) { pt::PressKey(VK_ESCAPE); }});
    EXPECT_EQ(result, -1);
    EXPECT_STREQ(buffer, "keep");
}

// Both a null owner and a real window created directly through the Windows API are refused with
// the same result as Cancel, and the buffer is not touched.
TEST_F(InputBoxTest, AnOwnerWithoutToolkitObjectIsRefused) {
    char buffer[4] = "x";
    EXPECT_EQ(RunInputBox(nullptr, "C", "P", buffer, 3, nullptr, nullptr, 0), -1);
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
    EXPECT_EQ(RunInputBox(plain, "C", "P", buffer, 3, nullptr, nullptr, 0), -1);
    // The window was created by the test itself, so the test has to destroy it.
    DestroyWindow(plain);
    EXPECT_STREQ(buffer, "x");
}

} // namespace
