// Conversions that rewrite an object as another kind: the segments of a path turned into smooth
// curves, straight lines or self-crossing loops.
#pragma once

#include "editor/selection_record.h"

// code EditToCurves, EditToLines or EditToLoops; -3 done, -1 refused.
int ConvertPathSegments(DrawingContext* context, SelectionRecord* record, int code);

// Fills the edit operations' conversion workers this unit provides.
void InstallObjectConversions();
