// Grouping and stacking order: the selected objects (or the whole drawing) wrapped into one
// group object, a group's members given back their own placement, and an object moved in front
// of or behind the others. Each works on the drawing's lines and returns an edit result.
#pragma once

#include "editor/selection_record.h"

int GroupAllObjects(DrawingContext* context, SelectionRecord* record);
int GroupSelection(DrawingContext* context, SelectionRecord* record);
int UngroupObject(DrawingContext* context, SelectionRecord* record);
int ReorderObject(DrawingContext* context, SelectionRecord* record, int code);
