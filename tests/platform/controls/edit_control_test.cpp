// The edit control driven by injected keys: a table of key sequences against the text, the
// selection and the notifications they produce; the limit; undo; notifications of WM_SETTEXT.
#include "controls_test_support.h"

#include "platform/testing/window_pixels.h"
#include "platform/user/controls/edit_control.h"

#include <algorithm>
#include <cstring>

using namespace ctltest;
using platform::kCaretBlinkMs;

namespace {

// The edit control is driven by injected input and by messages, and judged by its text, its
// selection and the codes its parent records. EditKeys replays a table in which each row gives a
// starting state, the keys and the full expected result. The tests on the Edit fixture cover what
// a key table cannot express, such as the mouse, the caret's timer, scrolling, subclassing and the
// line messages. Set-up itself sends notifications, so tests that compare exact codes either clear
// the list first or use an id of their own.
constexpr int kEditId = 100;
constexpr DWORD kSingle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Contains ES_MULTILINE, which EditKeys tests to choose the window's height, and horizontal
// scrolling, so lines end only at line breaks and not at the window's edge.
constexpr DWORD kMulti = 0x50B110C4;

// One step is either text or a single key: when text is not empty, the key and its modifiers are
// ignored.
struct Step {
    std::string text; // typed when not empty
    UINT vk = 0;
    bool shift = false;
    bool ctrl = false;
};
Step T(const char* s) {
    return {s};
}
// Letters are given as key codes, so K('C', false, true) is Ctrl+C; text to be typed goes through
// T.
Step K(UINT vk, bool shift = false, bool ctrl = false) {
    return {"", vk, shift, ctrl};
}

// One change of the text sends EN_UPDATE and then EN_CHANGE, so expected lists are built from
// these pairs: typing "abc" gives three of them.
constexpr int U = EN_UPDATE, C = EN_CHANGE;

struct KeyCase {
    const char* name;
    DWORD style;
    const char* initial;
    // The start may lie after the end; the caret goes to the second value. With 4, 2 the caret
    // stands at 2 and the selection is still reported as 2 to 4.
    int selStart, selEnd; // EM_SETSEL before the keys
    std::vector<Step> steps;
    const char* text;
    int expectStart, expectEnd;
    // The complete list in order, so an empty one demands that the keys send nothing at all.
    std::vector<int> codes;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in failure
// messages instead of the raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class EditKeys : public ControlsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeys, GiveTextSelectionAndNotifications) {
    const KeyCase& c = GetParam();
    HWND edit = Make("EDIT", c.style, {10, 10, 310, c.style & ES_MULTILINE ? 210 : 32}, kEditId);
    ASSERT_NE(edit, nullptr);
    SetWindowTextA(edit, c.initial);
    SetFocus(edit);
    // The selection is set after the text, since its positions refer to the new text.
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.selStart), c.selEnd);
    Pump();
    // Drops the codes caused by setting the text and the focus, so that only those of the steps
    // are compared.
    notices.clear();
    for (const Step& s : c.steps) {
        if (!s.text.empty())
            Type(s.text.c_str());
        else
            Key(s.vk, s.shift, s.ctrl);
    }
    EXPECT_EQ(TextOf(edit), c.text);
    EXPECT_EQ(Selection(edit), std::make_pair(c.expectStart, c.expectEnd));
    EXPECT_EQ(Codes(kEditId), c.codes);
}

// Positions count CR and LF as one character each: in "ab\r\ncd" the second line starts at 4,
// though the arrow keys cross the break in one step. Word moves stop at word starts: in "one two
// three" Ctrl+Left goes from 14 to 9 and then to 4, and Ctrl+Right from 4 skips both blanks to 9.
std::vector<KeyCase> Cases() {
    // A read-only edit refuses typing, deleting and cutting without any notification, but still
    // selects and copies.
    const DWORD RO = kSingle | ES_READONLY;
    // Undo takes back a whole run of typing or of backspaces with one pair of codes, and a second
    // undo redoes it. After "x" becomes "xab", the first Ctrl+Z gives "x" and the second gives
    // "xab" with the restored part, 1 to 3, selected. Left without Shift moves from the caret
    // rather than to the selection's start: from 0 to 3 it lands on 2.
    return {
        {"Typing", kSingle, "", 0, 0, {T("abc")}, "abc", 3, 3, {U, C, U, C, U, C}},
        {"TypingBothCasesOfALetter",
         kSingle,
         "",
         0,
         0,
         {T("AaA")},
         "AaA",
         3,
         3,
         {U, C, U, C, U, C}},
        {"ArrowsThenType",
         kSingle,
         "abc",
         3,
         3,
         {K(VK_LEFT), K(VK_LEFT), T("X")},
         "aXbc",
         2,
         2,
         {U, C}},
        {"HomeEnd",
         kSingle,
         "abc",
         1,
         1,
         {K(VK_HOME), T("<"), K(VK_END), T(">")},
         "<abc>",
         5,
         5,
         {U, C, U, C}},
        {"ShiftLeftSelectsFromTheCaret",
         kSingle,
         "abcd",
         4,
         4,
         {K(VK_LEFT, true), K(VK_LEFT, true)},
         "abcd",
         2,
         4,
         {}},
        {"LeftFromASelectionMovesFromTheCaret",
         kSingle,
         "abcd",
         0,
         3,
         {K(VK_LEFT)},
         "abcd",
         2,
         2,
         {}},
        {"BackspaceDeletesTheSelection", kSingle, "abcd", 4, 2, {K(VK_BACK)}, "ab", 2, 2, {U, C}},
        {"TypingReplacesTheSelection", kSingle, "abcd", 0, 4, {T("q")}, "q", 1, 1, {U, C}},
        {"ShiftHome", kSingle, "abcd", 3, 3, {K(VK_HOME, true), T("z")}, "zd", 1, 1, {U, C}},
        {"Delete", kSingle, "abc", 1, 1, {K(VK_DELETE)}, "ac", 1, 1, {U, C}},
        {"DeleteAtTheEndDoesNothing", kSingle, "abc", 3, 3, {K(VK_DELETE)}, "abc", 3, 3, {}},
        {"BackspaceAtTheStartDoesNothing", kSingle, "abc", 0, 0, {K(VK_BACK)}, "abc", 0, 0, {}},
        {"CtrlLeftToWordStarts",
         kSingle,
         "one two  three",
         14,
         14,
         {K(VK_LEFT, false, true), K(VK_LEFT, false, true)},
         "one two  three",
         4,
         4,
         {}},
        {"CtrlRightPastTheBlanks",
         kSingle,
         "one two  three",
         4,
         4,
         {K(VK_RIGHT, false, true)},
         "one two  three",
         9,
         9,
         {}},
        {"CtrlShiftRightSelectsAWord",
         kSingle,
         "one two",
         0,
         0,
         {K(VK_RIGHT, true, true)},
         "one two",
         0,
         4,
         {}},
        {"EnterInASingleLineEditIsIgnored", kSingle, "ab", 2, 2, {K(VK_RETURN)}, "ab", 2, 2, {}},
        {"TabInASingleLineEditIsIgnored", kSingle, "ab", 2, 2, {K(VK_TAB)}, "ab", 2, 2, {}},
        {"UpAndDownInASingleLineActAsLeftAndRight",
         kSingle,
         "abc",
         1,
         1,
         {K(VK_DOWN), K(VK_DOWN), K(VK_UP)},
         "abc",
         2,
         2,
         {}},
        {"EnterInAMultiLineEditBreaksTheLine",
         kMulti,
         "abcd",
         2,
         2,
         {K(VK_RETURN)},
         "ab\r\ncd",
         4,
         4,
         {U, C}},
        {"BackspaceJoinsLines", kMulti, "ab\r\ncd", 4, 4, {K(VK_BACK)}, "abcd", 2, 2, {U, C}},
        {"DeleteJoinsLines", kMulti, "ab\r\ncd", 2, 2, {K(VK_DELETE)}, "abcd", 2, 2, {U, C}},
        {"RightStepsOverTheLineBreak",
         kMulti,
         "ab\r\ncd",
         2,
         2,
         {K(VK_RIGHT), T("x")},
         "ab\r\nxcd",
         5,
         5,
         {U, C}},
        {"DownKeepsTheColumn",
         kMulti,
         "abcdef\r\nabcdef",
         3,
         3,
         {K(VK_DOWN), T("|")},
         "abcdef\r\nabc|def",
         12,
         12,
         {U, C}},
        {"DownFromTheLastLineStays", kMulti, "ab\r\ncd", 5, 5, {K(VK_DOWN)}, "ab\r\ncd", 5, 5, {}},
        {"CtrlEndAndCtrlHome",
         kMulti,
         "ab\r\ncd",
         1,
         1,
         {K(VK_END, false, true), T("!"), K(VK_HOME, false, true), T("?")},
         "?ab\r\ncd!",
         1,
         1,
         {U, C, U, C}},
        {"TabInAMultiLineEditIsTyped", kMulti, "ab", 1, 1, {K(VK_TAB)}, "a\tb", 2, 2, {U, C}},
        {"CopyAndPaste",
         kSingle,
         "abc",
         0,
         3,
         {K('C', false, true), K(VK_END), K('V', false, true)},
         "abcabc",
         6,
         6,
         {U, C}},
        {"CutAndPaste",
         kSingle,
         "abcd",
         1,
         3,
         {K('X', false, true), K(VK_END), K('V', false, true)},
         "adbc",
         4,
         4,
         {U, C, U, C}},
        {"ShiftDeleteCutsAndShiftInsertPastes",
         kSingle,
         "abcd",
         0,
         2,
         {K(VK_DELETE, true), K(VK_END), K(VK_INSERT, true)},
         "cdab",
         4,
         4,
         {U, C, U, C}},
        {"CtrlInsertCopies",
         kSingle,
         "ab",
         0,
         1,
         {K(VK_INSERT, false, true), K(VK_END), K(VK_INSERT, true)},
         "aba",
         3,
         3,
         {U, C}},
        {"UndoTyping",
         kSingle,
         "x",
         1,
         1,
         {T("abc"), K('Z', false, true)},
         "x",
         1,
         1,
         {U, C, U, C, U, C, U, C}},
        {"UndoTwiceRedoes",
         kSingle,
         "x",
         1,
         1,
         {T("ab"), K('Z', false, true), K('Z', false, true)},
         "xab",
         1,
         3,
         {U, C, U, C, U, C, U, C}},
        {"UndoABackspaceRun",
         kSingle,
         "hello",
         5,
         5,
         {K(VK_BACK), K(VK_BACK), K('Z', false, true)},
         "hello",
         3,
         5,
         {U, C, U, C, U, C}},
        {"UndoAReplacedSelection",
         kSingle,
         "hello",
         0,
         5,
         {T("j"), K('Z', false, true)},
         "hello",
         0,
         5,
         {U, C, U, C}},
        {"ReadOnlyTakesNoTyping",
         RO,
         "abc",
         3,
         3,
         {T("x"), K(VK_BACK), K(VK_DELETE), K('X', false, true)},
         "abc",
         3,
         3,
         {}},
        {"ANumberFieldTakesOnlyDigits",
         kSingle | ES_NUMBER,
         "",
         0,
         0,
         {T("3x-1")},
         "31",
         2,
         2,
         {U, C, U, C}},
        {"ReadOnlySelectsAndCopies",
         RO,
         "abc",
         3,
         3,
         {K(VK_HOME, true), K('C', false, true)},
         "abc",
         0,
         3,
         {}},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, EditKeys, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits or underscores, so a new row must follow that.
                             return info.param.name;
                         });

} // namespace

namespace {

// Single and Multi give their edits the same id and place. A test with two edits makes the second
// with its own id, or compares the sender's window.
class Edit : public ControlsTest {
protected:
    HWND Single(const char* text = "") {
        return Make("EDIT", kSingle, {10, 10, 310, 32}, kEditId, text);
    }
    HWND Multi(const char* text = "") {
        return Make("EDIT", kMulti, {10, 10, 310, 210}, kEditId, text);
    }
    static POINT CharPoint(HWND edit, int pos) {
        // The answer packs x and y, in client coordinates, into two 16-bit halves. They are read
        // as signed because a character scrolled out to the left or top has negative ones.
        LRESULT r = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(pos), 0);
        return {static_cast<SHORT>(LOWORD(r)), static_cast<SHORT>(HIWORD(r))};
    }
};

TEST_F(Edit, TheLimitTakesWhatIsTypedAndPastedButNotSetText) {
    HWND edit = Single();
    SetFocus(edit);
    SendMessageA(edit, EM_LIMITTEXT, 63, 0); // the toolkit's limit 64 gives 63 characters
    Type(std::string(70, 'x').c_str());
    EXPECT_EQ(TextOf(edit).size(), 63u);
    std::vector<int> codes = Codes(kEditId);
    // Of 70 typed characters 63 fit, and each of the other 7 is refused with its own EN_MAXTEXT.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 7);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 63);
    // Setting the text goes past the limit and leaves the limit itself unchanged.
    SetWindowTextA(edit, std::string(100, 'y').c_str());
    EXPECT_EQ(TextOf(edit).size(), 100u);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 63);
}

TEST_F(Edit, APasteCutToTheLimitNeverEndsBetweenCrAndLf) {
    HWND multi = Multi("12\r\n34");
    SendMessageA(multi, EM_SETSEL, 0, -1);
    SendMessageA(multi, WM_COPY, 0, 0);
    HWND other = Make("EDIT", kMulti, {10, 220, 310, 400}, 101, "");
    // Three characters of "12\r\n34" would end after the CR, so the cut moves back to "12". The
    // parent hears of the limit before it hears of the change.
    SendMessageA(other, EM_LIMITTEXT, 3, 0);
    SendMessageA(other, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(other), "12");
    EXPECT_EQ(Codes(101), (std::vector<int>{EN_MAXTEXT, U, C}));
}

TEST_F(Edit, PastingIntoASingleLineEditTakesTheFirstLine) {
    HWND multi = Multi("first\r\nsecond");
    SendMessageA(multi, EM_SETSEL, 0, -1);
    SendMessageA(multi, WM_COPY, 0, 0);
    HWND single = Make("EDIT", kSingle, {10, 220, 310, 242}, 101, "");
    // The paste stops at the first line break, so neither the break nor "second" gets in.
    SendMessageA(single, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(single), "first");
}

TEST_F(Edit, SetTextNotifiesAChangeOfASingleLineEditOnly) {
    HWND single = Single();
    HWND multi = Make("EDIT", kMulti, {10, 40, 310, 200}, 101);
    notices.clear();
    SetWindowTextA(single, "one");
    SetWindowTextA(multi, "two");
    EXPECT_EQ(Codes(kEditId), (std::vector<int>{U, C}));
    EXPECT_TRUE(Codes(101).empty());
    EXPECT_EQ(TextOf(multi), "two");
    // Setting the text also clears the modified flag and leaves nothing to undo, although the
    // single-line edit has just announced a change.
    EXPECT_FALSE(SendMessageA(single, EM_GETMODIFY, 0, 0));
    EXPECT_FALSE(SendMessageA(single, EM_CANUNDO, 0, 0));
}

TEST_F(Edit, ReplaceSelIsUndoableOnlyWhenAsked) {
    HWND edit = Single("abc");
    SendMessageA(edit, EM_SETSEL, 1, 2);
    // "XY" replaces the "b" and the caret ends behind it, at 1 + 2 = 3. FALSE rules out undo, but
    // the text still counts as modified.
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("XY"));
    EXPECT_EQ(TextOf(edit), "aXYc");
    EXPECT_EQ(Selection(edit), std::make_pair(3, 3));
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("-"));
    // Takes back just the "-"; the replacement made without undo stays.
    EXPECT_TRUE(SendMessageA(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(edit), "aXYc");
}

TEST_F(Edit, LineMessagesOfAMultiLineEdit) {
    HWND edit = Multi("first\r\n\r\nthird line");
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 3);
    // Counting both characters of each break, the lines start at 0, 7 and 9. A line that does not
    // exist gives -1.
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 2, 0), 9);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 3, 0), -1);
    // EM_LINELENGTH takes a character position, not a line number: 10 lies in "third line", which
    // has 10 characters, and 7 is the empty line.
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 10, 0), 10);
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 7, 0), 0);
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 12, 0), 2);
    SendMessageA(edit, EM_SETSEL, 2, 12); // "rst" ... "thi" selected
    // For -1 the messages differ: this one answers for the line where the selection starts, the
    // next for the line with the caret.
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 0);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 9);
    // With -1 the result counts the unselected characters of the lines the selection touches: "fi"
    // before it and "rd line" after it, 2 + 7 = 9.
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 2 + 7);
    // EM_GETLINE: the first WORD is the buffer size; no terminating NUL.
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    WORD size = 5;
    std::memcpy(buffer, &size, sizeof size);
    EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 2, reinterpret_cast<LPARAM>(buffer)), 5);
    // The sixth byte still holds the filler, which shows that nothing was written behind the five
    // characters.
    EXPECT_EQ(std::string(buffer, 6), "third#");
    // The text of the previous call has overwritten the size, so it must be stored again before
    // the buffer is reused.
    std::memcpy(buffer, &size, sizeof size);
    EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 9, reinterpret_cast<LPARAM>(buffer)), 0);
}

TEST_F(Edit, LineMessagesOfASingleLineEdit) {
    HWND edit = Single("one\r\ntwo");
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 0, 0), 0);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 1, 0), -1);
    // A single-line edit keeps the break as ordinary characters, so its one line is 3 + 2 + 3 = 8
    // long.
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 0, 0), 8);
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 6, 0), 0);
    EXPECT_FALSE(SendMessageA(edit, EM_SETTABSTOPS, 0, 0));
}

TEST_F(Edit, SetSelClampsDeselectsAndAnswersNonZero) {
    HWND edit = Single("abcdef");
    EXPECT_NE(SendMessageA(edit, EM_SETSEL, 0, -1), 0);
    EXPECT_EQ(Selection(edit), std::make_pair(0, 6));
    SendMessageA(edit, EM_SETSEL, 4, 1); // the caret goes to the second value
    EXPECT_EQ(Selection(edit), std::make_pair(1, 4));
    // A start of -1 removes the selection and leaves the caret where it was, at 1 after the call
    // with 4, 1.
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Selection(edit), std::make_pair(1, 1));
    // An end beyond the text is cut to its length, 6.
    SendMessageA(edit, EM_SETSEL, 3, 99);
    EXPECT_EQ(Selection(edit), std::make_pair(3, 6));
    EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELRESULT(3, 6));
}

TEST_F(Edit, TheIBeamShowsOverTheTextAndTheArrowOverTheScrollBar) {
    HWND edit = Multi("text");
    RECT c;
    GetClientRect(edit, &c);
    // Eight pixels right of the client area is inside the vertical scroll bar, which is not part
    // of the client area.
    POINT text = Screen(edit, 20, 20), bar = Screen(edit, c.right + 8, 40);
    pt::MoveMouse(text.x, text.y);
    Pump();
    EXPECT_EQ(pt::CurrentCursorId(), 32513); // IDC_IBEAM
    pt::MoveMouse(bar.x, bar.y);
    Pump();
    EXPECT_EQ(pt::CurrentCursorId(), 32512); // IDC_ARROW
}

TEST_F(Edit, FocusNotifications) {
    HWND edit = Single();
    HWND other = Single();
    notices.clear();
    SetFocus(edit);
    SetFocus(other);
    std::vector<int> codes;
    // Both edits carry the same id, so the codes are picked by window. Focus changes send their
    // messages directly, which is why no pump is needed.
    for (const Notice& n : notices)
        if (n.from == edit) codes.push_back(n.code);
    EXPECT_EQ(codes, (std::vector<int>{EN_SETFOCUS, EN_KILLFOCUS}));
}

TEST_F(Edit, MouseClickDragShiftClickAndDoubleClick) {
    HWND edit = Single("alpha beta gamma");
    POINT p3 = CharPoint(edit, 3), p8 = CharPoint(edit, 8), p13 = CharPoint(edit, 13);
    // One pixel right of the character's left edge is still in its first half, so the caret goes
    // in front of it, to 3.
    ClickAt(edit, p3.x + 1, p3.y + 4);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), std::make_pair(3, 3));
    // Shift stays down across the whole click, which extends the selection from the earlier caret
    // at 3. It must be released before the drag, which would otherwise extend as well.
    pt::KeyDown(VK_SHIFT);
    ClickAt(edit, p8.x + 1, p8.y + 4);
    pt::KeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(Selection(edit), std::make_pair(3, 8));
    POINT a = Screen(edit, p13.x + 1, p13.y + 4), b = Screen(edit, p3.x + 1, p3.y + 4);
    pt::MoveMouse(a.x, a.y);
    pt::PressButton(a.x, a.y);
    pt::MoveMouse(b.x, b.y);
    pt::ReleaseButton(b.x, b.y);
    Pump();
    // The drag runs backwards from 13 to 3, but the positions are reported in order.
    EXPECT_EQ(Selection(edit), std::make_pair(3, 13));
    // The edit holds the mouse capture during a drag and must give it up when the button is
    // released.
    EXPECT_EQ(GetCapture(), nullptr);
    pt::AdvanceClock(1000); // no double click with the drag
    POINT w = CharPoint(edit, 7);
    ClickAt(edit, w.x + 1, w.y + 4);
    // The clock does not move between the two clicks, so they count as a double click. "beta"
    // starts at 6 and ends before 10, and the blank makes the end 11.
    ClickAt(edit, w.x + 1, w.y + 4);
    EXPECT_EQ(Selection(edit), std::make_pair(6, 11)); // "beta" and the blank after it
}

TEST_F(Edit, TheCaretBlinksOnTheClockWhileFocused) {
    HWND edit = Single("ab");
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 1, 1);
    Pump();
    POINT c = CharPoint(edit, 1);
    // Samples one pixel on the caret's line, in front of the "b" and seven rows down, so the
    // colour changes as the caret comes and goes.
    auto caretPixel = [&] { return pt::ReadWindowPixels(edit).ColorAt(c.x, c.y + 7); };
    COLORREF on = caretPixel();
    // The clock moves only when told to: one interval hides the caret and the next shows it again,
    // with no real waiting.
    pt::AdvanceClock(kCaretBlinkMs + 1);
    COLORREF off = caretPixel();
    EXPECT_NE(on, off);
    pt::AdvanceClock(kCaretBlinkMs);
    EXPECT_EQ(caretPixel(), on);
    SetFocus(top);
    Pump();
    EXPECT_EQ(caretPixel(), off);
    // Losing the focus must remove the blink timer too, not just hide the caret.
    EXPECT_TRUE(std::none_of(pt::Timers().begin(), pt::Timers().end(),
                             [&](const platform::TimerInfo& t) { return t.hwnd == edit; }));
}

TEST_F(Edit, SelectionIsHighlightedOnlyWhileFocused) {
    HWND edit = Single("wide text here");
    SendMessageA(edit, EM_SETSEL, 0, 4);
    Pump();
    auto highlighted = [&] {
        platform::testing::PixelImage image = pt::ReadWindowPixels(edit);
        POINT p = CharPoint(edit, 1);
        // Compares with the system colour rather than a fixed value. The selection exists in both
        // states; the focus decides only whether it is shown.
        return image.ColorAt(p.x, p.y + 1) == GetSysColor(COLOR_HIGHLIGHT);
    };
    EXPECT_FALSE(highlighted());
    SetFocus(edit);
    Pump();
    EXPECT_TRUE(highlighted());
}

TEST_F(Edit, ASubclassSeesTheKeysFirstAndPassesTheRestOn) {
    // The data grid's cell editor: Enter is its own, everything else goes to the edit.
    static WNDPROC original = nullptr;
    // The window procedure below is a lambda without captures, as it must convert to a plain
    // function pointer, so what it shares with the test has to be static. The counter is set to
    // zero afterwards because a static keeps its value when the test is repeated.
    static int enters = 0;
    enters = 0;
    HWND edit = Single();
    // Must be read before the replacement is installed, since the new procedure hands its messages
    // on to it.
    original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC));
    SetWindowLongPtrA(
        edit, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            // Key down and key up are both swallowed, so one press of Enter counts 2.
            if ((m == WM_KEYDOWN || m == WM_KEYUP) && w == VK_RETURN) {
                ++enters;
                return 0;
            }
            if (m == WM_KILLFOCUS) return 0; // the cell editor turns it into its own code
            return CallWindowProcA(original, h, m, w, l);
        }));
    SetFocus(edit);
    Type("712");
    Key(VK_RETURN);
    EXPECT_EQ(TextOf(edit), "712");
    EXPECT_EQ(enters, 2);
    // Without its WM_KILLFOCUS the edit still stops its caret once the focus has gone.
    SetFocus(top);
    // The edit never saw the focus leave, so it gets two blink intervals in which to notice that
    // and stop its timer.
    pt::AdvanceClock(2 * kCaretBlinkMs);
    EXPECT_TRUE(std::none_of(pt::Timers().begin(), pt::Timers().end(),
                             [&](const platform::TimerInfo& t) { return t.hwnd == edit; }));
}

TEST_F(Edit, AHundredThousandLinesLoadAndTakeTypingAtTheEnd) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "MoveTo " + std::to_string(i) + ",0\r\n";
    text += "end";
    HWND edit = Multi();
    SetWindowTextA(edit, text.c_str());
    // 100000 lines end in a break, and "end" makes one more.
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 100001);
    // A limit of 0 asks for the largest one; without it the "!" would be refused, while setting
    // the text is not limited.
    SendMessageA(edit, EM_LIMITTEXT, 0, 0); // the text is far beyond the default limit
    SetFocus(edit);
    Key(VK_END, false, true);
    Type("!");
    // The last line starts at its "end", three characters before the end of the text that was set.
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 100000, 0), static_cast<LRESULT>(text.size()) - 3);
    EXPECT_GT(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 99980);
    std::string got = TextOf(edit);
    EXPECT_EQ(got.substr(got.size() - 4), "end!");
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(edit, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 100000);
    // At the bottom the position plus the page is one more than the last line's index, 100000,
    // because the range includes its maximum.
    EXPECT_EQ(info.nPos + static_cast<int>(info.nPage), 100001);
}

TEST_F(Edit, TheVerticalBarScrollsTheText) {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "line " + std::to_string(i) + "\r\n";
    HWND edit = Multi(text.c_str());
    RECT window;
    GetWindowRect(edit, &window);
    RECT client;
    GetClientRect(edit, &client);
    // The bar's down arrow: the bottom square of the bar right of the client area.
    POINT arrow = Screen(edit, client.right + 8, client.bottom - 8);
    // A click on the arrow scrolls by one line, and the first visible line and the bar's position
    // must agree on it.
    pt::Click(arrow.x, arrow.y);
    Pump();
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), 1);
    std::vector<int> codes = Codes(kEditId);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_VSCROLL), 1);
    // A negative delta turns the wheel towards the user, and one notch scrolls three lines: 1 + 3
    // = 4.
    SendMessageA(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
}

} // namespace
