// The edit operations: the one entry through which menus, accelerators, tools, the canvas and
// other parts change the selection or the drawing's lines (clipboard, delete, flips and
// mirrors, grouping, stacking order, closing and opening paths, frame and point mode, selecting
// by click, marquee, next and previous). Every operation works on the document's context, its
// selection record and selection list, and the drawing's lines.
#pragma once

#include "editor/selection_record.h"

#include <cstdint>

enum EditOperation : int {
    EditCopy = 1,
    EditCut = 2,
    EditDelete = 3,
    EditDeselect = 4,
    EditToggleEditMode = 5,
    EditFlipHorizontal = 6,
    EditFlipVertical = 7,
    EditGroupAll = 8,
    EditGroup = 9,
    EditMirrorHorizontal = 10,
    EditMirrorVertical = 11,
    EditPointerPress = 12,
    EditPaste = 17,
    EditPasteMetafile = 18,
    EditClosePath = 19,
    EditOpenPath = 20,
    EditResetSelection = 21,
    EditReselect = 22,
    EditSelectNext = 23,
    EditSelectPrevious = 24,
    EditUpdateHeaderBounds = 25,
    EditHideMarks = 26,
    EditFitTextToCurve = 27,
    EditToBack = 28,
    EditToCurves = 29,
    EditDownOne = 30,
    EditToFront = 31,
    EditToLines = 32,
    EditToLoops = 33,
    EditUpOne = 34,
    EditUngroup = 35,
};

// Results; -3 (done, the drawing changed) is internal and leaves RunEditOperation as 0.
inline constexpr int kEditDone = 0;
inline constexpr int kEditRefused = -1;
inline constexpr int kEditNoChange = -2;
inline constexpr int kEditChanged = -3;

// 0 done, -1 refused, -2 nothing changed.
int RunEditOperation(int code, std::int32_t extra = 0);

// The workers.
int HandleSelectPress(DrawingContext* context, SelectionRecord* record, int* pointerX,
                      int* pointerY);
int SelectAdjacentObject(DrawingContext* context, SelectionRecord* record, int code);
int ToggleEditMode(DrawingContext* context, SelectionRecord* record, int* pointerX, int* pointerY);
int SetPathClosed(DrawingContext* context, SelectionRecord* record, int code);

// The property answers of the selection: 2 the number of selected objects, 3 the kind, 4 the
// subkind, 12 the rotation of the located object; any other key 0.
int QuerySelection(int key);

// Writes the ";BRect=" line of the drawing's header (and ";EOH" after it when the header has
// none); the box is widened to at least one unit each way. 0, or 9 when a line cannot be stored.
int WriteHeaderBounds(DrawingContext* context, long left, long top, long right, long bottom);

// Workers of other units, called when they are installed: the conversions of text and paths.
// Unset, the conversions are refused.
struct EditWorkers {
    int (*fitTextToCurve)(DrawingContext* context, SelectionRecord* record);
    int (*convertTextToCurves)(DrawingContext* context, SelectionRecord* record);
    int (*convertPathSegments)(DrawingContext* context, SelectionRecord* record, int code);
};
EditWorkers* GetEditWorkers();

// Fills the engine's edit-operation hook and the selection answers of the canvas, cursors and
// commands where nothing else answers yet, and links the selection record to the document.
void InstallEditOperations();
