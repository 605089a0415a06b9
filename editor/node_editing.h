// Dragging a grabbed handle of the selected object: moving, resizing and rotating its frame, or
// moving a point of a path, in canvas pixels on the selection record while the marks follow in
// XOR; on release the result is written back into the object's QEK lines. Ctrl with a click
// deletes, Alt with a drag leaves a copy at the old place.
#pragma once

#include "editor/selection_record.h"

// -1 nothing selected, -2 nothing changed, -3 changed.
int RunNodeEdit(DrawingContext* context, SelectionRecord* record, int* pointerX, int* pointerY,
                int handle);
// The drag loop: -2 when the button was released without a movement, -3 otherwise.
int RunRotateScale(DrawingContext* context, SelectionRecord* record, int* pointerX, int* pointerY,
                   int handle, int modifiers);
// Rewrites the object's lines from the record.
void WriteBackObject(DrawingContext* context, SelectionRecord* record, int handle);
// Folds the context's mirror bits into the frame corners and drops the InvertX/InvertY lines.
void FlipByMirrorFlags(DrawingContext* context, SelectionRecord* record);
