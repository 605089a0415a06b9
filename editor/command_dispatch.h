// The handlers of the main window's commands, one per command id, run by XDrawWin::HandleCommand
// after the command table's checks. Commands whose work lies in units this editor does not have
// (file commands, dialogs, the feature windows) are refused with a beep.
#pragma once

class XDrawWin;

// 0 goes on to refresh the command states; non-zero makes the dispatch return at once (Exit, a
// tool window that could not be toggled).
using CommandHandler = int (*)(XDrawWin& window, int id);

// The handler of id, or null for a command that only becomes the current tool (or has none).
CommandHandler GetCommandHandler(int id);

// Edit operation codes the main window runs.
enum MainEditOperation : int {
    OpCopy = 1,
    OpCut = 2,
    OpDelete = 3,
    OpDeselect = 4,
    OpToggleEditMode = 5,
    OpPaste = 17,
    OpPasteMetafile = 18,
    OpResetSelection = 21,
    OpSelectNext = 23,
    OpSelectPrevious = 24,
    OpHideMarks = 26,
};
