// The main window's commands that open the small dialogs: each dialog appears over the running
// program, and its answer has the command's effect.
#include "program_test_support.h"

#include "base/line_list.h"
#include "editor/selection_seam.h"

#include <cstring>

#include <string>
#include <vector>

namespace pt = platform::testing;
using namespace editortest;

namespace {

// Lets a test run commands that open modal dialogs without anyone to answer them: a hook records
// each dialog and posts the scripted answer, and the test compares the records once the program
// has ended.
class DialogCommandsTest : public EditorProgramTest {
protected:
    void SetUp() override {
        EditorProgramTest::SetUp();
        WriteFile(folder_.File("TSLYB.TXT"),
                  ReadFile(std::string(TESSALYNE_SOURCE_DIR) + "/data/TSLYB.TXT"));
    }
    void TearDown() override {
        // The hook captures this, so it has to go before the test object is destroyed.
        pt::SetDialogHook(nullptr);
        EditorProgramTest::TearDown();
    }
    // Every dialog shown is recorded by its client size and title and answered with the next
    // of answers (IDCANCEL once they run out).
    void AnswerDialogs(std::vector<int> answers) {
        answers_ = std::move(answers);
        pt::SetDialogHook([this](HWND dialog, const std::string&) {
            RECT r{};
            // A client rectangle starts at (0, 0), so right and bottom are its width and height.
            GetClientRect(dialog, &r);
            char title[100] = {};
            GetWindowTextA(dialog, title, sizeof title);
            shown_.push_back(std::to_string(r.right) + "x" + std::to_string(r.bottom) + " " +
                             title);
            const int answer = next_ < answers_.size() ? answers_[next_++] : IDCANCEL;
            // Posted, not sent: the answer waits in the queue until the hook has returned and the
            // dialog reads its messages.
            PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(answer), 0);
        });
    }
    std::vector<int> answers_;
    // A new test object is built for each test, so the answers always begin with the first.
    size_t next_ = 0;
    std::vector<std::string> shown_;
};

TEST_F(DialogCommandsTest, AboutShowsTheAboutBox) {
    AnswerDialogs({IDOK});
    RunProgram({[&] { Command(138); }});
    // An ASSERT, because the next line reads the first entry and must not run on an empty list.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].substr(0, 8), "520x176 ");
}

TEST_F(DialogCommandsTest, ExitAsksFirstAndClosesOnlyOnOk) {
    bool openAfterCancel = false;
    AnswerDialogs({IDCANCEL, IDOK});
    RunProgram({[&] {
                    // The first request is answered with Cancel, so the window must still exist.
                    // The second, in its own step, gets OK and ends the program.
                    Command(13);
                    openAfterCancel = MainWindow() && IsWindow(MainWindow()->hwnd);
                },
                [&] { Command(13); }});
    EXPECT_TRUE(openAfterCancel);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].substr(0, 7), "392x96 ");
    EXPECT_EQ(MainWindow(), nullptr);
}

TEST_F(DialogCommandsTest, SetupCommandsAndThePolyObjectToolOpenTheirDialogs) {
    // With no answers listed, each dialog is cancelled, and the loop below can go on to the next
    // command.
    AnswerDialogs({});
    int toolAfterPolyObject = 0;
    RunProgram({[&] {
        for (int id : {110, 111, 112, 114}) Command(id);
        Command(99);
        // The tool stays current even though its dialog was cancelled.
        toolAfterPolyObject = GetSettings()->currentTool;
        // A dialog opened here would add a sixth entry to the list compared below.
        Command(62); // nothing selected: no dialog
    }});
    EXPECT_EQ(shown_, (std::vector<std::string>{
                          "456x220 Page Layout", "533x293 Color Palette", "460x304 Preferences",
                          "484x152 Default Line and Fill Style", "428x232 PolyObject"}));
    EXPECT_EQ(toolAfterPolyObject, 99);
}

struct StyledObject {
    GxAttributes attributes{};
    std::vector<std::uint32_t> masks;
    std::vector<GxAttributes> written;
};
// The seam functions below capture nothing, so the object they read and write is static, and the
// test resets it before use.
StyledObject& Styled() {
    static StyledObject object;
    return object;
}

TEST_F(DialogCommandsTest, AttributeEditWritesBackTheChangedFields) {
    Styled() = StyledObject{};
    // Starting from the defaults keeps every other field unchanged by the dialog, so the mask can
    // name a single field.
    Styled().attributes = GetSettings()->defaultAttributes;
    Styled().attributes.gradientSteps = 0; // comes back as 10, the one change
    SelectionSeam* seam = GetSelectionSeam();
    seam->querySelection = [](int key) { return key == 2 ? 1 : key == 3 ? 8 : 0; };
    seam->getSelectionProperty = [](int key, void* block, int size) {
        // Copies only when key and size both match; for other requests the caller's block is left
        // untouched.
        if (key == 13 && size == static_cast<int>(sizeof(GxAttributes)))
            std::memcpy(block, &Styled().attributes, sizeof(GxAttributes));
        return 0;
    };
    seam->setSelectionProperty = [](int key, const void* block, int, std::uint32_t flags) {
        if (key != 13) return 0;
        // The block and its change mask are stored together, so entry 0 of both lists belongs to
        // the same write.
        Styled().written.push_back(*static_cast<const GxAttributes*>(block));
        Styled().masks.push_back(flags);
        return 0;
    };
    // OK answers the dialog of command 67 and Cancel that of 61, so exactly one write is expected.
    AnswerDialogs({IDOK, IDCANCEL});
    RunProgram({[&] {
        InsertLine(&GetDrawingDocument()->drawing, nullptr, "SS", 0, 1); // Style needs lines
        Command(67);
        Command(61);
        FreeLineList(&GetDrawingDocument()->drawing);
    }});
    *seam = SelectionSeam{};
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].substr(0, 8), "484x152 ");
    ASSERT_EQ(Styled().masks.size(), 1u) << "Cancel writes nothing";
    // The single bit that stands for gradientSteps, the field that went from 0 to 10.
    EXPECT_EQ(Styled().masks[0], 0x2000u);
    EXPECT_EQ(Styled().written[0].gradientSteps, 10);
}

} // namespace
