// The text editor headless: find, find next, replace with and without confirmation, replace all,
// the style tag chooser on a text block, OK and Cancel, and the size limit of a loaded text.
#include "dialog_test_support.h"

#include "editor/edit_text_dialog.h"
#include "editor/selection_record.h"
#include "editor/selection_seam.h"
#include "engine/drawing_document.h"
#include "engine/text_style_sheet.h"

#include <cstring>

using namespace dialogtest;

namespace {

// Drives the modal text editor by a list of steps that click its controls, and checks what it
// hands back. Text reaches the editor in three ways: a character buffer, a line list, or the
// selected text block, which is played here by callbacks on the selection seam. Those callbacks
// read from and write to one shared fake block, reset before each test together with the search
// state. Search settings and message box answers must be in place before the editor runs, because
// it does not return until it is closed.
struct FakeTextBlock {
    std::string text = "@BodyText@First\r\nsecond\r\n";
    std::vector<int> writtenKeys;
    std::string writtenText;
};
// The seam callbacks capture nothing, so they reach the test's data through this one static
// object.
FakeTextBlock& Block() {
    static FakeTextBlock block;
    return block;
}

class EditTextDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        *GetTextSearchState() = TextSearchState{};
        Block() = FakeTextBlock{};
        SelectionSeam* seam = GetSelectionSeam();
        // The same answers serve every test, so differences in the editor's behaviour come from
        // the text and the mode.
        seam->querySelection = [](int key) { return key == 3 ? 8 : key == 4 ? 6 : 1; };
        // Key 16 delivers the text and key 15 the style sheet. The text is cut to the caller's
        // size, but the full length is returned.
        seam->getSelectionProperty = [](int key, void* block, int size) {
            if (key == 16) {
                std::snprintf(static_cast<char*>(block), static_cast<size_t>(size), "%s",
                              Block().text.c_str());
                return static_cast<int>(Block().text.size());
            }
            if (key == 15) {
                auto* sheet = static_cast<TextStyleSheet*>(block);
                InitTextStyleSheet(sheet);
                // Blanks every name the initialisation may have set, so that the two tags below
                // are the sheet's only named ones, Heading at index 0 and BodyText at 1.
                for (TextStyleTag& tag : sheet->tags) tag.name[0] = '\0';
                std::strcpy(sheet->tags[0].name, "Heading");
                std::strcpy(sheet->tags[0].font.faceName, "Arial");
                sheet->tags[0].font.size = 24;
                sheet->tags[0].font.style = 4;
                std::strcpy(sheet->tags[1].name, "BodyText");
                std::strcpy(sheet->tags[1].font.faceName, "Times New Roman");
                sheet->tags[1].font.size = 12;
                sheet->tags[1].font.style = 1;
            }
            return 0;
        };
        seam->setSelectionProperty = [](int key, const void* block, int, std::uint32_t) {
            // Records the keys in the order of writing, which lets a test check the sheet against
            // the text.
            Block().writtenKeys.push_back(key);
            if (key == 16) Block().writtenText = static_cast<const char*>(block);
            return 0;
        };
    }
    // Puts a fresh seam in place so that these callbacks do not stay on for later tests.
    void TearDown() override {
        *GetSelectionSeam() = SelectionSeam{};
        DialogTest::TearDown();
    }

    static std::pair<int, int> Selection(HWND dialog) {
        DWORD start = 0, end = 0;
        // The positions come back through the pointers, as the message's return value has just 16
        // bits for each. The end is exclusive, and a line break counts as two characters.
        SendMessageA(GetDlgItem(dialog, 1001), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }
    // Fills the state that the find and replace dialogs start from, so the steps need not type
    // anything.
    static void Search(const char* find, const char* replace, bool all, bool confirm) {
        TextSearchState* s = GetTextSearchState();
        std::snprintf(s->findText, sizeof s->findText, "%s", find);
        std::snprintf(s->replaceText, sizeof s->replaceText, "%s", replace);
        s->replaceAll = all;
        s->confirmEach = confirm;
    }
    // Runs the editor on a buffer (mode 1) with the steps; the buffer afterwards.
    std::string EditBuffer(const std::string& text, std::vector<Step> steps, int* result) {
        // The text must be shorter than 256 characters: the copy leaves out the terminator, and
        // the zero fill supplies it.
        std::vector<char> buffer(256, '\0');
        std::memcpy(buffer.data(), text.c_str(), text.size());
        *result = RunSteps(
            [&] {
                return RunEditTextDialog(owner->hwnd, "Notes", nullptr, nullptr, nullptr,
                                         buffer.data(), 256, EditTextFile);
            },
            std::move(steps));
        return buffer.data();
    }
};

TEST_F(EditTextDialogTest, FindOpensItsDialogAndFindNextMovesOn) {
    Search("cat", "", false, false);
    int result = 0;
    EditBuffer("a cat, a Cat\r\ncat",
               {[&](HWND d) { ClickControl(d, 1006); },
                [&](HWND f) {
                    EXPECT_EQ(WindowText(GetDlgItem(f, 1101)), "cat");
                    ExpectRect(f, 1101, 17, 41, 366, 22);
                    ClickControl(f, 10001);
                },
                [&](HWND d) {
                    // In "a cat, a Cat" the first hit covers 2 to 5 and the next one 9 to 12,
                    // which also shows that case is ignored. Find next goes on without opening the
                    // dialog again.
                    EXPECT_EQ(Selection(d), std::make_pair(2, 5));
                    ClickControl(d, 1007);
                },
                [&](HWND d) { EXPECT_EQ(Selection(d), std::make_pair(9, 12)); }},
               &result);
    // No step clicks OK, so the editor ends with -1.
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(pt::MessageBoxes().empty());
}

TEST_F(EditTextDialogTest, ReplaceAllWithoutConfirmAndOk) {
    Search("o", "0", true, false);
    int result = 0;
    const std::string text = EditBuffer("foo boo\r\nzoo",
                                        {[&](HWND d) { ClickControl(d, 1008); },
                                         [&](HWND r) {
                                             EXPECT_EQ(WindowText(GetDlgItem(r, 1201)), "0");
                                             ClickControl(r, 10001);
                                         },
                                         [&](HWND d) { ClickControl(d, 10001); }},
                                        &result);
    EXPECT_EQ(result, 0);
    // All six hits are replaced, including those after the line break.
    EXPECT_EQ(text, "f00 b00\r\nz00");
}

TEST_F(EditTextDialogTest, ReplaceOnlyTheFirstHitOrAskForEach) {
    Search("ab", "X", false, false);
    int result = 0;
    std::string text =
        EditBuffer("ab ab ab",
                   {[&](HWND d) { ClickControl(d, 1008); }, [&](HWND r) { ClickControl(r, 10001); },
                    [&](HWND d) { ClickControl(d, 10001); }},
                   &result);
    EXPECT_EQ(text, "X ab ab");
    // Confirm each: No keeps the first hit and goes on, Yes replaces the second, Cancel stops.
    Search("ab", "X", true, true);
    // One answer for each of the three hits, queued in the order in which they will be asked.
    pt::QueueMessageBoxAnswer(IDNO);
    pt::QueueMessageBoxAnswer(IDYES);
    pt::QueueMessageBoxAnswer(IDCANCEL);
    text =
        EditBuffer("ab ab ab",
                   {[&](HWND d) { ClickControl(d, 1008); }, [&](HWND r) { ClickControl(r, 10001); },
                    [&](HWND d) { ClickControl(d, 10001); }},
                   &result);
    // After a No the search has to go on behind the hit it kept, or the Yes would fall on the
    // first "ab" again.
    EXPECT_EQ(text, "ab X ab");
}

TEST_F(EditTextDialogTest, NothingFoundIsReportedAndAnEmptyTextNeverLoops) {
    // An empty search text gives the search nothing to move past, so replace all must stop at
    // once, with a single message and the text unchanged.
    Search("", "x", true, false);
    pt::QueueMessageBoxAnswer(IDOK);
    int result = 0;
    const std::string text =
        EditBuffer("abc",
                   {[&](HWND d) { ClickControl(d, 1008); }, [&](HWND r) { ClickControl(r, 10001); },
                    [&](HWND d) { ClickControl(d, 10001); }},
                   &result);
    EXPECT_EQ(text, "abc");
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
}

TEST_F(EditTextDialogTest, CancelLeavesTheBufferAsItWas) {
    int result = 0;
    const std::string text =
        EditBuffer("keep", {[&](HWND d) { TypeInto(GetDlgItem(d, 1001), "changed"); }}, &result);
    // The typed text lived in the edit control; the buffer is written on OK.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(text, "keep");
}

TEST_F(EditTextDialogTest, TagChooserReplacesTheMarkerAndOkWritesSheetThenText) {
    std::vector<char> buffer(8192, '\0');
    const int result = RunSteps(
        [&] {
            return RunEditTextDialog(owner->hwnd, "Text", nullptr, nullptr, nullptr, buffer.data(),
                                     8192, EditTextObject);
        },
        {[&](HWND d) {
             EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, 1009)));
             EXPECT_EQ(ButtonText(d, 1011), "Times New Roman : (12.0 point)");
             HWND combo = GetDlgItem(d, 1009);
             SendMessageA(combo, CB_SETCURSEL, 0, 0);
             // CB_SETCURSEL does not notify the parent, so the step sends the selection change
             // itself.
             SendMessageA(d, WM_COMMAND, MAKEWPARAM(1009, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(combo));
         },
         [&](HWND d) {
             EXPECT_EQ(WindowText(GetDlgItem(d, 1001)), "@Heading@First\r\nsecond\r\n");
             EXPECT_EQ(ButtonText(d, 1011), "Arial : (24.0 point, Bold)");
             // A line without a marker gets one at its start.
             SendMessageA(GetDlgItem(d, 1001), EM_SETSEL, 18, 18);
             HWND combo = GetDlgItem(d, 1009);
             SendMessageA(combo, CB_SETCURSEL, 1, 0);
             SendMessageA(d, WM_COMMAND, MAKEWPARAM(1009, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(combo));
         },
         [&](HWND d) { ClickControl(d, 10001); }});
    EXPECT_EQ(result, 0);
    // The style sheet is written before the text that refers to its tags.
    EXPECT_EQ(Block().writtenKeys, (std::vector<int>{15, 16}));
    EXPECT_EQ(Block().writtenText, "@Heading@First\r\n@BodyText@second\r\n");
}

TEST_F(EditTextDialogTest, OneLineTextWritesTextOnlyAndHidesTheTags) {
    // The text is all that differs from the set-up: a single line with no marker and no line
    // break. That alone hides the tag controls and leaves the sheet unwritten.
    Block().text = "just one";
    std::vector<char> buffer(8192, '\0');
    RunSteps(
        [&] {
            return RunEditTextDialog(owner->hwnd, "Text", nullptr, nullptr, nullptr, buffer.data(),
                                     8192, EditTextObject);
        },
        {[&](HWND d) {
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 1009)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 1010)));
            ClickControl(d, 10001);
        }});
    EXPECT_EQ(Block().writtenKeys, std::vector<int>{16});
}

TEST_F(EditTextDialogTest, ListTextUpToTheLimitLoadsOneMoreIsRefused) {
    for (const int extra : {0, 1}) {
        LineList list = nullptr;
        // 1284 lines of 253 characters with their CR LF, and the rest on the last line.
        const int full = 327422;
        int length = 0;
        while (length < full) {
            // The first line adds 253 and each later one 255, so 1284 lines make 255 * 1284 - 2 =
            // 327418. Four are left: a line break and two characters. A new value for full must
            // not leave a rest of 1, since take would then be negative.
            const int take = std::min(253, full - length - (length ? 2 : 0));
            length += (length ? 2 : 0) + take;
            InsertLine(&list, nullptr, std::string(static_cast<size_t>(take), 'q').c_str(), 0, 1);
        }
        // One more character on the last line makes 327423, which is refused with a message.
        if (extra) {
            TextLine* last = GetLastLine(list);
            std::string grown = std::string(GetLineText(last)) + "q";
            ReplaceLineText(&list, last, grown.c_str(), 0);
        }
        pt::QueueMessageBoxAnswer(IDOK);
        const int result = RunSteps(
            [&] {
                return RunEditTextDialog(owner->hwnd, "QEK", "C:\\", "big.qek", &list, nullptr, 0,
                                         EditTextDrawing);
            },
            {[&](HWND d) {
                EXPECT_EQ(WindowText(d), "QEK [big.qek]");
                ClickControl(d, 10001);
            }});
        EXPECT_EQ(result, extra ? -1 : 0) << extra;
        EXPECT_EQ(pt::MessageBoxes().size(), extra ? 1u : 0u) << extra;
        FreeLineList(&list);
    }
}

TEST_F(EditTextDialogTest, TheDrawingAsTextSelectsTheLocatedLineAndOkRebuildsTheList) {
    InstallSelectionRecord();
    LineList list = nullptr;
    for (const char* line : {";EOH", "SS", "RE 0,0,10,10,0", "RS"})
        InsertLine(&list, nullptr, line, 0, 1);
    SelectionRecord* record = GetSelectionRecord();
    ASSERT_NE(record, nullptr);
    record->kind = 21;
    // The located line is the third one. It starts after ";EOH" and "SS" with their line breaks,
    // at 6 + 4 = 10, and is 14 characters long, hence the selection from 10 to 24 without its line
    // break.
    record->locatedLine = list->next->next;
    const int result = RunSteps(
        [&] {
            return RunEditTextDialog(owner->hwnd, "QEK", "C:\\", "", &list, nullptr, 0,
                                     EditTextDrawing);
        },
        {[&](HWND d) {
             EXPECT_EQ(WindowText(d), "QEK [Untitled]");
             EXPECT_EQ(Selection(d), std::make_pair(10, 24));
             // Replaces the selected text, so this also proves that the selection covers exactly
             // one line.
             SendMessageA(GetDlgItem(d, 1001), EM_REPLACESEL, 0,
                          reinterpret_cast<LPARAM>("CI 0,0,5"));
         },
         [&](HWND d) { ClickControl(d, 10001); }});
    EXPECT_EQ(result, 0);
    std::vector<std::string> lines;
    // The list is read again from its head, because OK may have replaced the lines that earlier
    // pointers referred to.
    for (TextLine* l = list; l; l = l->next) lines.emplace_back(GetLineText(l));
    EXPECT_EQ(lines, (std::vector<std::string>{";EOH", "SS", "CI 0,0,5", "RS"}));
    // The record outlives this test's list, so its line pointer is cleared before the list is
    // freed.
    record->kind = 0;
    record->locatedLine = nullptr;
    FreeLineList(&list);
}

} // namespace
