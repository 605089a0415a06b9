// The dispatch of command ids through the command table: tools, toggles, undo snapshots,
// refusals, menu greying and bar buttons against small fixture drawings.
#include "program_test_support.h"

#include "editor/chart_dialog_seam.h"
#include "editor/command_table.h"
#include "editor/selection_seam.h"
#include "engine/editor_hooks.h"
#include "toolkit/bitmap_button.h"
#include "toolkit/button_bar.h"
#include "toolkit/float_hint.h"
#include "toolkit/status_bar.h"
#include "toolkit/text_button.h"

#include <algorithm>

namespace pt = platform::testing;
using namespace editortest;

namespace {

// What the selection reports to the command states.
struct FakeSelection {
    // The field order matters, since tests assign lists such as {1, 8, 5}; a list that stops there
    // leaves mode at 1, and so does an empty one.
    int count = 0, kind = 0, sub = 0;
    int mode = 1; // 1 frame mode, 2 point mode
};
// Static storage, because the seam calls plain functions that have no access to the test object.
FakeSelection& Selected() {
    static FakeSelection selection;
    return selection;
}
// Keys 2, 3 and 4 select the count, kind and subkind. Any other key answers 0.
int AnswerSelection(int key) {
    switch (key) {
    case 2:
        return Selected().count;
    case 3:
        return Selected().kind;
    case 4:
        return Selected().sub;
    default:
        return 0;
    }
}

// The mode is written in both cases; only the return value tells whether something is selected,
// and that depends on kind, not count.
bool AnswerHandles(SelectionHandles* out) {
    out->mode = static_cast<std::int16_t>(Selected().mode);
    return Selected().kind != 0;
}

// The edit operations asked for, each toggling the fake selection's mode as op 5 does.
std::vector<int>& Operations() {
    static std::vector<int> operations;
    return operations;
}
int RecordOperation(int operation) {
    Operations().push_back(operation);
    // Other operations are recorded too but leave the mode alone.
    if (operation == 5) Selected().mode = Selected().mode == 1 ? 2 : 1;
    return 0;
}

std::string FixtureDos() {
    return ToDos(std::string(TESSALYNE_FIXTURES_DIR) + "/editor");
}

// The old lines are freed before the load, while the undo list and the clipboard stay as they are,
// so a test that depends on those must clear them itself. A failed ASSERT leaves only this helper,
// not the calling test.
void LoadFixture(const char* name) {
    DrawingContext* document = GetDrawingDocument();
    FreeLineList(&document->drawing);
    char folder[260];
    std::snprintf(folder, sizeof folder, "%s", FixtureDos().c_str());
    ASSERT_EQ(LoadDrawingFile(&document->drawing, folder, name), 0) << name;
}

// Null when the bar in that slot or the button on it does not exist. Tests open a tool window by
// command before they ask for its buttons.
XLibBButton* BarButton(int slot, int id) {
    XLibBBarWin* bar = MainWindow()->Bar(slot);
    return bar ? bar->FindButton(id) : nullptr;
}

// A null button counts as not down, so the negated form is also true for a button that does not
// exist.
bool IsDown(const XLibBButton* b) {
    return b && (b->GetState() & kButtonDown) != 0;
}
bool IsDisabled(const XLibBButton* b) {
    return b && (b->GetState() & kButtonDisabled) != 0;
}

// Reads the first panel only, and gives an empty string when there is no status bar or it has no
// panels.
std::string StatusText() {
    const XLibTBarWin* bar = MainWindow()->statusBar;
    return bar && bar->panelCount > 0 ? bar->panels[0]->GetText() : "";
}

// The greyed menu items among the main menu's commands 3-139.
std::vector<int> GreyedMenuItems() {
    // The ids come out in ascending order, so the result compares directly with the sorted lists
    // in the tests.
    std::vector<int> ids;
    for (int id = 3; id <= 139; ++id)
        if (MenuItemGreyed(id)) ids.push_back(id);
    return ids;
}

// Gives every test a fresh fake selection and takes the hooks out again afterwards. The fake state
// is static and outlives the test object, which is why SetUp resets it.
class CommandDispatch : public EditorProgramTest {
protected:
    void SetUp() override {
        EditorProgramTest::SetUp();
        Selected() = {};
        UseFakeSelection();
    }
    // The program installs the real selection at start-up; the tests that script a selection
    // put the fake one back from inside the running program.
    static void UseFakeSelection() {
        GetSelectionSeam()->querySelection = AnswerSelection;
        GetSelectionSeam()->readSelectionHandles = AnswerHandles;
    }
    // The edit hook is cleared here although a single test installs it, so it is removed even when
    // that test fails.
    void TearDown() override {
        GetSelectionSeam()->querySelection = nullptr;
        GetSelectionSeam()->readSelectionHandles = nullptr;
        GetEditorHooks()->runEditOperation = nullptr;
        EditorProgramTest::TearDown();
    }
    // A running total that is never reset here; tests take a reading first and compare
    // differences.
    unsigned Beeps() { return pt::Headless().BeepCount(); }
};

TEST_F(CommandDispatch, AToolBecomesCurrentAndAnyOtherCommandBringsBackSelect) {
    std::vector<int> tools;
    bool rectangleDown = false, selectRaisedMeanwhile = false, rectangleRaisedAfter = false;
    std::string hint, traceHint;
    RunProgram({[&] {
        tools.push_back(GetSettings()->currentTool); // after the start: Select
        // Button 100 sits on the bar in slot 1, so its window is opened before the button state is
        // read.
        Command(131);                                // the Drawing tool window
        Command(100);                                // Rectangle
        tools.push_back(GetSettings()->currentTool);
        rectangleDown = IsDown(BarButton(1, 100));
        selectRaisedMeanwhile = !IsDown(BarButton(0, 26));
        hint = StatusText();
        Command(136); // F1: not in the table, nothing at all
        tools.push_back(GetSettings()->currentTool);
        Command(42); // Zoom In, not a tool
        tools.push_back(GetSettings()->currentTool);
        rectangleRaisedAfter = !IsDown(BarButton(1, 100));
        // A tool is made current again first. Zoom In had already brought Select back, so without
        // this the foreign id could not show any effect.
        Command(95);
        Command(1003); // a foreign id forwarded by a child
        tools.push_back(GetSettings()->currentTool);
        Command(34); // Trace, from the Draw menu
        tools.push_back(GetSettings()->currentTool);
        traceHint = StatusText();
    }});
    // In order: Select at the start, Rectangle, still Rectangle after 136, Select after Zoom In,
    // Select after the foreign id, and Trace.
    EXPECT_EQ(tools, (std::vector<int>{26, 100, 100, 26, 26, 34}));
    EXPECT_EQ(traceHint, "Trace: click in an area of the drawing to trace its outline");
    EXPECT_TRUE(rectangleDown);
    EXPECT_TRUE(selectRaisedMeanwhile);
    EXPECT_TRUE(rectangleRaisedAfter);
    EXPECT_EQ(hint, "Rectangle: drag a frame to draw a rectangle") << "the current tool's hint";
}

TEST_F(CommandDispatch, ChoosingAToolTakesTheUndoSnapshotAndUndoSwapsBack) {
    // The counts start at -1, which no list can have, so a step that did not run cannot pass.
    int undoLinesAfterTool = -1, linesAfterUndo = -1, linesAfterRedo = -1;
    auto count = [](TextLine* line) {
        int n = 0;
        for (; line; line = line->next) ++n;
        return n;
    };
    RunProgram({[&] {
        LoadFixture("one_rectangle.qek");
        // The snapshot is taken when the tool is chosen, before anything is drawn, so it holds the
        // fixture's seven lines.
        Command(100);
        undoLinesAfterTool = count(GetDrawingDocument()->undo);
        // A new object: the drawing grows after the snapshot.
        InsertLine(&GetDrawingDocument()->drawing, nullptr, "SS", 0, 1);
        // Command 25 exchanges the drawing with the undo list. The drawing has eight lines and the
        // snapshot seven; the first call leaves seven in the drawing, and the second brings the
        // eight back, so the same command serves as redo.
        Command(25);
        linesAfterUndo = count(GetDrawingDocument()->drawing);
        Command(25);
        linesAfterRedo = count(GetDrawingDocument()->drawing);
    }});
    EXPECT_EQ(undoLinesAfterTool, 7);
    EXPECT_EQ(linesAfterUndo, 7);
    EXPECT_EQ(linesAfterRedo, 8);
}

TEST_F(CommandDispatch, MenuItemsAndBarButtonsFollowTheMasksForFixtureDrawings) {
    std::vector<int> empty, rectangle, chartSelected;
    bool saveDisabledEmpty = false, openEnabledEmpty = false, saveEnabledWithLines = false;
    bool cutEnabledWithSelection = false;
    RunProgram({[&] {
        UseFakeSelection();
        empty = GreyedMenuItems();
        saveDisabledEmpty = IsDisabled(BarButton(0, 5));
        openEnabledEmpty = !IsDisabled(BarButton(0, 4));
        LoadFixture("one_rectangle.qek");
        // LoadFixture changes the drawing without going through a command, so the window is told
        // before the menu and the buttons are read. SendMessageA returns only once the message has
        // been handled.
        SendMessageA(MainWindow()->hwnd, WM_LBUTTONUP, 0, 0); // as the canvas after a gesture
        rectangle = GreyedMenuItems();
        saveEnabledWithLines = !IsDisabled(BarButton(0, 5));
        LoadFixture("one_chart.qek");
        // A filled clipboard makes Paste (22, mask 0x4) available, which is why 22 is absent from
        // the chart's list.
        InsertLine(&GetDrawingDocument()->clipboard, nullptr, "SS", 0, 1);
        Selected() = {1, 8, 5};
        SendMessageA(MainWindow()->hwnd, WM_LBUTTONUP, 0, 0);
        chartSelected = GreyedMenuItems();
        cutEnabledWithSelection = !IsDisabled(BarButton(0, 20));
        FreeLineList(&GetDrawingDocument()->clipboard);
        Selected() = {};
    }});
    // Worked out by hand from the masks; the menu holds 3-13, 20-23, 25, 26, 28-33, 40, 42-46,
    // 60, 61, 68-84, 90-102, 110-114, 131-134 and 138.
    EXPECT_EQ(empty,
              (std::vector<int>{3,  5,  6,  8,  9,  20, 21, 22, 26, 28, 29, 60, 61, 68, 69,
                                70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84}));
    // Compared with the empty drawing, the commands that only need lines (mask 0x1) drop out: 3,
    // 5, 6, 8, 9, 26, 28, 29 and 68. Command 22 stays greyed because the clipboard is still empty.
    EXPECT_EQ(rectangle, (std::vector<int>{20, 21, 22, 60, 61, 69, 70, 71, 72, 73, 74,
                                           75, 76, 77, 78, 79, 80, 81, 82, 83, 84}));
    // A selected chart still sets the bits 0x10, 0x20 and 0x100. These meet the masks of 70
    // (0x19), 82 and 83 (0x29) and 84 (0x109), while 0x9 is no longer met, so the general
    // selection commands are free.
    EXPECT_EQ(chartSelected, (std::vector<int>{70, 82, 83, 84}));
    EXPECT_TRUE(saveDisabledEmpty);
    EXPECT_TRUE(openEnabledEmpty);
    EXPECT_TRUE(saveEnabledWithLines);
    EXPECT_TRUE(cutEnabledWithSelection);
}

TEST_F(CommandDispatch, AGreyedCommandArrivingByKeyOrFromAChildIsRefusedWithABeep) {
    unsigned before = 0, afterF4 = 0, afterSend = 0, afterAllowed = 0;
    int undoTaken = 0;
    RunProgram({[&] {
                    LoadFixture("one_rectangle.qek");
                    // The undo list is emptied so that a snapshot found later can only have come
                    // from the refused Group command.
                    FreeLineList(&GetDrawingDocument()->undo);
                    SendMessageA(MainWindow()->hwnd, WM_LBUTTONUP, 0, 0);
                    // Taken after loading, so beeps from the start-up are not counted.
                    before = Beeps();
                    pt::PressKey(VK_F4); // object name: needs a selection (mask 0x9)
                },
                [&] {
                    // Read in a new step, after the program has had the chance to handle the key
                    // pressed at the end of the previous one.
                    afterF4 = Beeps();
                    Command(69); // Group, undoable, greyed: no snapshot either
                    afterSend = Beeps();
                    undoTaken = GetDrawingDocument()->undo != nullptr;
                    Command(27); // the beep command, available with lines
                    afterAllowed = Beeps();
                }});
    EXPECT_EQ(afterF4, before + 1);
    EXPECT_EQ(afterSend, before + 2);
    EXPECT_EQ(undoTaken, 0);
    EXPECT_EQ(afterAllowed, before + 3);
}

TEST_F(CommandDispatch, ToggleButtonsShowTheirNewStateAtOnceByClickAndByKey) {
    bool snapDownAfterClick = false, snapOn = false, crosshairDownAfterKey = false;
    bool crosshairOn = false, snapUpAgain = false;
    RunProgram({[&] {
                    // BarButton returns null while the tool window is closed, and the next line
                    // uses its result without a check, so this command has to come first.
                    Command(133); // the Setup tool window
                    ClickCentre(BarButton(3, 123)->hwnd);
                },
                [&] {
                    // The option bit and the button are read separately: one shows that the
                    // command ran, the other that the bar was redrawn to match.
                    snapOn = (GetSettings()->options & OptionSnapToGrid) != 0;
                    snapDownAfterClick = IsDown(BarButton(3, 123));
                    pt::PressKey(VK_F10, false, false, true);
                },
                [&] {
                    crosshairOn = (GetSettings()->options & OptionCrosshair) != 0;
                    crosshairDownAfterKey = IsDown(BarButton(3, 124));
                    // A second click on the same button has to raise it again, which shows that
                    // the shown state follows the option in both directions.
                    ClickCentre(BarButton(3, 123)->hwnd);
                },
                [&] { snapUpAgain = !IsDown(BarButton(3, 123)); }});
    EXPECT_TRUE(snapOn);
    EXPECT_TRUE(snapDownAfterClick);
    EXPECT_TRUE(crosshairOn);
    EXPECT_TRUE(crosshairDownAfterKey);
    EXPECT_TRUE(snapUpAgain);
}

TEST_F(CommandDispatch, OptionCommandsFlipAndCycleTheirBits) {
    struct Step {
        int id;
        std::uint32_t bits; // the option bits expected set afterwards (of those checked)
    };
    // Only these bits are compared, so other options may hold any value without disturbing the
    // test.
    constexpr std::uint32_t kChecked =
        OptionPageMode | OptionMonochrome | OptionPageMarks | OptionTopDownAxis |
        OptionControlPolygons | OptionSnapToGrid | OptionCrosshair | OptionCoordinates1 |
        OptionCoordinates2 | OptionCoordinates3 | OptionPick2 | OptionPick3 | OptionPick4;
    std::vector<std::uint32_t> seen;
    std::vector<int> units;
    RunProgram({[&] {
        // A known start, whatever the defaults are: the seven toggles off, the second coordinate
        // setting and the third pick setting on.
        GetSettings()->options &= ~kChecked;
        GetSettings()->options |= OptionCoordinates2 | OptionPick3;
        // Seven plain toggles come first, then 117 and 119 three times each, enough for each cycle
        // to return to where it began.
        for (int id : {115, 116, 120, 121, 122, 123, 124, 117, 117, 117, 119, 119, 119}) {
            Command(id);
            seen.push_back(GetSettings()->options & kChecked);
        }
        // Six calls for five units: the count runs 1, 2, 3, 4, wraps to 0 and reaches 1 again,
        // which also means that it started from 0.
        for (int i = 0; i < 6; ++i) {
            Command(118);
            units.push_back(GetSettings()->unit);
        }
    }});
    std::uint32_t b = OptionCoordinates2 | OptionPick3;
    std::vector<std::uint32_t> expected;
    // Each toggle leaves its bit set, so b grows by one bit per step. The order of the bits must
    // match the order of the ids 115, 116 and 120 to 124 above.
    for (std::uint32_t bit : {OptionPageMode, OptionMonochrome, OptionPageMarks, OptionTopDownAxis,
                              OptionControlPolygons, OptionSnapToGrid, OptionCrosshair})
        expected.push_back(b |= bit);
    // The seven toggled bits alone. The cycling commands clear the old bit of their group before
    // setting the next, so each expectation below adds exactly one coordinate and one pick bit.
    const std::uint32_t base = b & ~(OptionCoordinates2 | OptionPick3);
    // Coordinates go from 2 to 3, 1 and back to 2 while the pick bit stays; then pick goes from 3
    // to 4, 2 and back to 3.
    expected.push_back(base | OptionCoordinates3 | OptionPick3);
    expected.push_back(base | OptionCoordinates1 | OptionPick3);
    expected.push_back(base | OptionCoordinates2 | OptionPick3);
    expected.push_back(base | OptionCoordinates2 | OptionPick4);
    expected.push_back(base | OptionCoordinates2 | OptionPick2);
    expected.push_back(base | OptionCoordinates2 | OptionPick3);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(units, (std::vector<int>{1, 2, 3, 4, 0, 1}));
}

TEST_F(CommandDispatch, CommandsOfAbsentPartsAreRefusedWithABeepAndChangeNothing) {
    std::vector<unsigned> beeps;
    std::vector<std::string> titles;
    RunProgram({[&] {
        LoadFixture("one_rectangle.qek");
        SendMessageA(MainWindow()->hwnd, WM_LBUTTONUP, 0, 0);
        // None of these four is greyed for this drawing, as the rectangle list in the masks test
        // shows, so the beep does not come from the availability masks.
        for (int id : {11, 30, 31, 32}) {
            const unsigned before = Beeps();
            Command(id);
            beeps.push_back(Beeps() - before);
        }
    }});
    EXPECT_EQ(beeps, std::vector<unsigned>(4, 1u));
    // The refusal is a beep alone, with no message box to answer.
    EXPECT_TRUE(pt::MessageBoxes().empty());
}

TEST_F(CommandDispatch, HintsFollowTheMenuTheBarAndTheCurrentTool) {
    std::string onMenu, onButton, afterLeave, hidden;
    RunProgram({[&] {
        HWND main = MainWindow()->hwnd;
        // The low word of the parameter is the menu item's id, here 45; the high word would carry
        // the menu flags.
        SendMessageA(main, WM_MENUSELECT, MAKEWPARAM(45, 0), 0);
        onMenu = StatusText();
        SendMessageA(main, MsgBarButtonHover, 5, 0);
        onButton = StatusText();
        // Leaving the button does not empty the panel but puts back the hint of the current tool,
        // which is Select here.
        SendMessageA(main, MsgBarButtonLeave, 5, 0);
        afterLeave = StatusText();
        // With the option off, the hint for command 3 must not be written, so the panel still
        // holds the text from the step before.
        GetSettings()->options &= ~OptionStatusBar;
        SendMessageA(main, WM_MENUSELECT, MAKEWPARAM(3, 0), 0);
        hidden = StatusText();
        GetSettings()->options |= OptionStatusBar;
    }});
    EXPECT_EQ(onMenu, "Redraw: paint the drawing again (F5)");
    EXPECT_EQ(onButton, "Save: write the drawing to its file (Ctrl+S)");
    EXPECT_EQ(afterLeave, "Select: click an object, or drag a frame round several; Shift adds to "
                          "the selection");
    EXPECT_EQ(hidden, afterLeave) << "no hint while the status bar is hidden";
}

TEST_F(CommandDispatch, EditOnASingleLineSwitchesBetweenFrameAndPointModeWithTheSelectTool) {
    std::vector<int> tools, modes;
    std::vector<unsigned> beeps;
    RunProgram({[&] {
        UseFakeSelection();
        // Set from inside the running program, like the fake selection, so that it is in place
        // after the start-up.
        GetEditorHooks()->runEditOperation = RecordOperation;
        LoadFixture("one_rectangle.qek");
        Selected() = {1, 17, 0, 1}; // a Line, alone, in frame mode
        SendMessageA(MainWindow()->hwnd, WM_LBUTTONUP, 0, 0);
        for (int i = 0; i < 2; ++i) {
            // Another tool is made current before each edit, so finding 26 afterwards proves that
            // the edit itself brought Select back.
            Command(95);
            const unsigned before = Beeps();
            Command(60);
            beeps.push_back(Beeps() - before);
            tools.push_back(GetSettings()->currentTool);
            modes.push_back(Selected().mode);
        }
        // The count alone differs from the case above, and that is enough to lead to the dialog
        // instead of the mode switch.
        Selected() = {2, 17, 0, 1}; // two objects in frame mode: the style dialog, refused
        unsigned before = Beeps();
        Command(60);
        beeps.push_back(Beeps() - before);
        Selected() = {1, 8, 5, 1}; // a chart: its dialog, refused while it is not installed
        before = Beeps();
        Command(60);
        beeps.push_back(Beeps() - before);
    }});
    EXPECT_EQ(modes, (std::vector<int>{2, 1}));
    EXPECT_EQ(tools, (std::vector<int>{26, 26}));
    EXPECT_EQ(beeps, (std::vector<unsigned>{0, 0, 1, 1}));
    // Only operation 5 is counted, since the recorder keeps every operation. The two refused edits
    // must not add to it.
    EXPECT_EQ(std::count(Operations().begin(), Operations().end(), 5), 2);
}

// The dialog function installed below captures nothing, so it reports its calls through this
// static list.
std::vector<HWND>& ChartDialogOwners() {
    static std::vector<HWND> owners;
    return owners;
}

TEST_F(CommandDispatch, TheChartDialogOpensForASelectedChartThroughItsSeam) {
    ChartDialogOwners().clear();
    GetChartDialogSeam()->runChartDialog = [](HWND owner) -> std::int16_t {
        ChartDialogOwners().push_back(owner);
        return 0;
    };
    HWND main = nullptr;
    unsigned beeps = 0;
    RunProgram({[&] {
        LoadFixture("one_rectangle.qek");
        main = MainWindow()->hwnd;
        Selected() = {1, 8, 5, 1};
        SendMessageA(main, WM_LBUTTONUP, 0, 0);
        const unsigned before = Beeps();
        // Both the chart command and the general edit command must reach the same dialog, each
        // with the main window as owner, hence two equal entries.
        Command(65);
        Command(60);
        beeps = Beeps() - before;
    }});
    // Taken out again because the edit test above expects a beep for a chart while no dialog is
    // installed.
    GetChartDialogSeam()->runChartDialog = nullptr;
    EXPECT_EQ(ChartDialogOwners(), (std::vector<HWND>{main, main}));
    EXPECT_EQ(beeps, 0u);
}

TEST_F(CommandDispatch, FloatingHintsSwitchOnAndOff) {
    std::vector<int> states;
    RunProgram({[&] {
        states.push_back(GetHintsEnabled());
        // The first call switches the hints off and the second back on, so the setting ends as it
        // began.
        Command(137);
        states.push_back(GetHintsEnabled());
        Command(137);
        states.push_back(GetHintsEnabled());
    }});
    EXPECT_EQ(states, (std::vector<int>{1, 0, 1}));
}

} // namespace
