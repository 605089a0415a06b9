// The main window's command table: for every command id 0-139 whether the command exists, its
// tool, toggle and undo flags, the availability mask that greys it, and the bar its button sits
// on; and the availability state the masks are tested against.
#pragma once

#include <cstdint>

struct CommandEntry {
    std::int16_t id; // equals the index; also the id of the button face and of a tool's cursor
    std::int16_t present;
    std::int16_t flags;       // CommandFlag bits; Checked and Disabled change at run time
    std::int16_t disableMask; // unavailable when (disableMask AND AvailabilityState) != 0
    std::int16_t reserved;
    std::int16_t group; // ToolBarGroup
};

enum CommandFlag : std::int16_t {
    CommandTool = 0x01,
    CommandToggle = 0x02,
    CommandChecked = 0x04,
    CommandDisabled = 0x08,
    CommandUndoable = 0x10,
};

enum AvailabilityBit : std::uint16_t {
    AvailNoLines = 0x0001,
    AvailClipboardEmpty = 0x0004,
    AvailNothingSelected = 0x0008,
    AvailNotGroup = 0x0010,
    AvailNotPath = 0x0020,
    AvailNotChart = 0x0040,
    AvailNotText = 0x0100,
    AvailNotTextOrBlock = 0x0200,
    AvailChart = 0x1000,
    AvailTextBlock = 0x2000,
    AvailText = 0x4000,
    AvailAlways = 0x8000,
};

// Bars of the main window: the main tool bar and the four floating tool windows.
enum ToolBarGroup : std::int16_t {
    GroupNone = 0,
    GroupMainBar = 130,
    GroupDrawing = 131,
    GroupModify = 132,
    GroupSetup = 133,
    GroupSpecial = 134,
};

constexpr int kCommandCount = 140;
constexpr int kFirstCommand = 3;
constexpr int kLastCommand = 139;

// Command ids the main window refers to by name.
enum CommandId : std::int16_t {
    CmdNew = 3,
    CmdExit = 13,
    CmdRecentFile1 = 14,
    CmdRecentFile5 = 18,
    CmdSelectTool = 26,
    CmdTrace = 34,
    CmdZoomTool = 40,
    CmdZoomOutTool = 41,
    CmdShowPage = 46,
    CmdEdit = 60,
    CmdPointMode = 63,
    CmdFirstDrawingTool = 90,
    CmdRectangleTool = 100,
    CmdLastDrawingTool = 102,
    CmdSetDefaultFont = 113,
    CmdUnit = 118,
    CmdDrawingWindow = 131,
    CmdSpecialWindow = 134,
    CmdInformation = 139,
};

// The table, indexed by id; the run-time flags start clear.
CommandEntry* GetCommandTable();
// The entry of id, or null outside 0-139.
CommandEntry* FindCommand(int id);
// True for an id in 3-139 whose entry is present.
bool IsPresentCommand(int id);

// The availability state from the facts it is made of: selectionKind is the selected object's
// kind (its body opcode; 8 a framed object, 0 nothing selected) and selectionSubkind its
// frame subkind.
std::uint16_t ComputeAvailabilityState(bool drawingEmpty, bool clipboardEmpty, int selectionKind,
                                       int selectionSubkind);
// The same for the current document and selection.
std::uint16_t CurrentAvailabilityState();
