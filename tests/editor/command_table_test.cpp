// The command table's contents and the availability state its masks are tested against.
#include "editor/command_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> PresentIds() {
    std::vector<int> ids;
    for (int id = 0; id < kCommandCount; ++id)
        if (IsPresentCommand(id)) ids.push_back(id);
    return ids;
}

std::vector<int> IdsOfGroup(int group) {
    std::vector<int> ids;
    for (int id = kFirstCommand; id <= kLastCommand; ++id)
        if (IsPresentCommand(id) && GetCommandTable()[id].group == group) ids.push_back(id);
    return ids;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(CommandTable, EveryIdIndexesItsOwnEntryAndOnlyTheListedCommandsExist) {
    for (int id = 0; id < kCommandCount; ++id) EXPECT_EQ(GetCommandTable()[id].id, id);
    const std::vector<int> expected = Join({Range(3, 18),
                                            Range(20, 34),
                                            Range(40, 56),
                                            Range(60, 84),
                                            Range(90, 102),
                                            Range(110, 128),
                                            Range(130, 134),
                                            {137, 138, 139}});
    EXPECT_EQ(PresentIds(), expected);
    EXPECT_FALSE(IsPresentCommand(136)) << "F1 sends 136, which nothing answers";
    EXPECT_EQ(FindCommand(140), nullptr);
    EXPECT_EQ(FindCommand(-1), nullptr);
}

TEST(CommandTable, ToolsTogglesAndUndoableCommands) {
    std::vector<int> tools, toggles, undoable;
    for (int id : PresentIds()) {
        const CommandEntry& e = GetCommandTable()[id];
        if (e.flags & CommandTool) tools.push_back(id);
        if ((e.flags & CommandToggle) && !(e.flags & CommandTool)) toggles.push_back(id);
        if (e.flags & CommandUndoable) undoable.push_back(id);
        EXPECT_EQ(e.flags & (CommandChecked | CommandDisabled), 0) << id << " starts clear";
        EXPECT_EQ(e.reserved, 0);
    }
    EXPECT_EQ(tools, Join({{26, 34, 40, 41}, Range(90, 102)}));
    EXPECT_EQ(toggles, Join({{63, 115, 116}, Range(120, 128), Range(131, 134)}));
    EXPECT_EQ(
        undoable,
        Join({{7, 20, 22, 23, 24, 26, 33, 34}, Range(60, 70), Range(71, 84), Range(90, 102)}));
}

TEST(CommandTable, MasksAsListed) {
    struct Case {
        int id;
        unsigned mask;
    };
    const Case cases[] = {
        {3, 0x1},     {4, 0},       {5, 0x1},  {6, 0x1},   {8, 0x1},  {9, 0x1},    {14, 0},
        {15, 0x8000}, {18, 0x8000}, {20, 0x9}, {21, 0x9},  {22, 0x4}, {24, 0x9},   {26, 0x1},
        {27, 0x1},    {28, 0x1},    {29, 0x1}, {60, 0x9},  {63, 0x9}, {64, 0x209}, {65, 0x49},
        {66, 0},      {67, 0x7000}, {68, 0x1}, {70, 0x19}, {74, 0x9}, {81, 0x9},   {82, 0x29},
        {83, 0x29},   {84, 0x109},  {100, 0},  {139, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<std::uint16_t>(GetCommandTable()[c.id].disableMask), c.mask) << c.id;
}

TEST(CommandTable, BarGroups) {
    EXPECT_EQ(IdsOfGroup(GroupMainBar),
              Join({{3, 4, 5, 9, 20, 21, 22, 25, 26, 28, 29, 40, 42, 43, 46, 60, 61},
                    Range(131, 134),
                    {137, 139}}));
    EXPECT_EQ(IdsOfGroup(GroupDrawing), Join({{90, 91, 92}, Range(94, 102)}));
    EXPECT_EQ(IdsOfGroup(GroupModify), Join({{62}, Range(68, 84)}));
    EXPECT_EQ(IdsOfGroup(GroupSetup), Join({{113, 114, 115}, Range(117, 128)}));
    EXPECT_EQ(IdsOfGroup(GroupSpecial), Range(30, 33));
}

// kind is the selected object's body opcode: 8 a framed object (with its subkind), 14 MoveTo,
// 16 CurveTo, 18 LineTo, 19 Circ, 21 Rect, 23 Print.
TEST(AvailabilityState, FromTheDrawingTheClipboardAndTheSelection) {
    struct Case {
        bool empty;
        bool clipboardEmpty;
        int kind;
        int sub;
        unsigned state;
    };
    const Case cases[] = {
        {true, true, 0, 0, 0x8000 | 0x1 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x100 | 0x200},
        {false, false, 0, 0, 0x8000 | 0x8 | 0x10 | 0x20 | 0x40 | 0x100 | 0x200},
        {false, true, 21, 0, 0x8000 | 0x4 | 0x10 | 0x20 | 0x40 | 0x100 | 0x200},  // a rectangle
        {false, true, 8, 1, 0x8000 | 0x4 | 0x20 | 0x40 | 0x100 | 0x200},          // a group
        {false, true, 8, 2, 0x8000 | 0x4 | 0x10 | 0x40 | 0x100 | 0x200},          // a path
        {false, true, 14, 0, 0x8000 | 0x4 | 0x10 | 0x40 | 0x100 | 0x200},         // MoveTo body
        {false, true, 16, 0, 0x8000 | 0x4 | 0x10 | 0x40 | 0x100 | 0x200},         // CurveTo
        {false, true, 18, 0, 0x8000 | 0x4 | 0x10 | 0x40 | 0x100 | 0x200},         // LineTo
        {false, true, 8, 5, 0x8000 | 0x4 | 0x10 | 0x20 | 0x100 | 0x200 | 0x1000}, // chart
        {false, true, 8, 6, 0x8000 | 0x4 | 0x10 | 0x20 | 0x40 | 0x100 | 0x2000},  // text block
        {false, true, 23, 0, 0x8000 | 0x4 | 0x10 | 0x20 | 0x40 | 0x4000},         // a text
        {false, true, 8, 8, 0x8000 | 0x4 | 0x10 | 0x20 | 0x40 | 0x100 | 0x200},   // a frame
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeAvailabilityState(c.empty, c.clipboardEmpty, c.kind, c.sub), c.state)
            << "kind " << c.kind << " sub " << c.sub;
}

// The commands greyed for a state: those whose mask meets it.
std::vector<int> Greyed(std::uint16_t state) {
    std::vector<int> ids;
    for (int id : PresentIds())
        if (static_cast<std::uint16_t>(GetCommandTable()[id].disableMask) & state)
            ids.push_back(id);
    return ids;
}

TEST(AvailabilityState, GreyedCommandsWorkedOutByHand) {
    // An empty drawing: New, Save, Save As, Export, Print, the Select tool, the beep, Select
    // Next and Previous, Group All; all selection commands; paste; the recent files 2-5.
    EXPECT_EQ(Greyed(ComputeAvailabilityState(true, true, 0, 0)),
              Join({{3, 5, 6, 8, 9},
                    Range(15, 18),
                    {20, 21, 22, 24, 26, 27, 28, 29},
                    Range(60, 65),
                    Range(68, 84)}));
    // Lines, a clipboard, nothing selected: only the selection commands.
    EXPECT_EQ(Greyed(ComputeAvailabilityState(false, false, 0, 0)),
              Join({Range(15, 18), {20, 21, 24}, Range(60, 65), Range(69, 84)}));
    // A chart selected: line and fill style (mask 0x7000), the group-, path- and text-only
    // commands.
    EXPECT_EQ(Greyed(ComputeAvailabilityState(false, false, 8, 5)),
              Join({Range(15, 18), {64, 67, 70, 82, 83, 84}}));
    // A text selected: 84 (Fit Text to Curve) is available, 67 and the chart dialog are not.
    EXPECT_EQ(Greyed(ComputeAvailabilityState(false, true, 23, 0)),
              Join({Range(15, 18), {22, 65, 67, 70, 82, 83}}));
}

} // namespace
