// The drawing being edited: one long-lived drawing context with its lines, undo copy, internal
// clipboard, selection and smart-object lists; drawing files, the file locator and undo.
#pragma once

#include "base/line_list.h"
#include "engine/drawing_context.h"

DrawingContext* GetDrawingDocument();
// The editor links its selection record to the document at start-up.
void LinkSelectionRecord(SelectionRecord* record);
SelectionRecord* GetSelectionRecord();
// The selection record's point buffer (32768 bytes).
inline constexpr int kSelectionPointBytes = 32768;
void* GetSelectionPoints();

// Finds a file: the path itself, base\subfolder\name, base\name, base\folder\name. 0 found (path
// holds the full path, folder and name are split from it), 1 bad arguments, 2 not found (folder
// and name emptied). Buffers of 260 bytes.
int LocateFile(char* path, char* folder, char* name, const char* base, const char* subfolder);
// Frees the drawing's lists (clipboard and selection only with clearAll) and sets the context
// up afresh for the canvas.
void ClearDrawing(DrawingContext* context, int clearAll);
// Appends the file's lines to the list; the result of LoadLineList (0; -1 cannot open; -2
// read failure; kLineTooLong for a line over 255 characters, the lines before it kept).
int LoadDrawingFile(LineList* list, const char* folder, const char* name);
// Writes the drawing (lines right-trimmed, each ended by CR LF) through a temporary file; the
// result of SaveLineList (0, -1, -2). The old file is untouched unless 0 is returned, and the
// caller clears its modified flag only then. The drawing list is replaced by a compact copy of
// itself, so line pointers taken before the save no longer apply (the selection is dropped).
int SaveDrawingFile(DrawingContext* context, const char* folder, const char* name);
// Replaces the undo copy by a copy of the drawing; -1 while one is being taken or when the
// copy could not be made (then Undo is refused until the next snapshot).
int TakeUndoSnapshot(DrawingContext* context);
// Exchanges drawing and undo copy; 0, or -1 when no valid undo copy exists.
int SwapUndo(DrawingContext* context);
// The ";Desc1=" and ";Desc2=" texts of a drawing file's header; 0, or -1 when it cannot be read.
int ReadDrawingDescription(const char* folder, const char* name, char* desc1, char* desc2);
