// A path written back from its point array: the object's lines are replaced, at the same place
// in the drawing, by a new poly-curve object made from the points, which stays selected in
// point mode.
#pragma once

#include "editor/selection_record.h"

void RebuildAsCurveObject(DrawingContext* context, SelectionRecord* record);
