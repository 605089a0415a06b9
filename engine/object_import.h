// What the imports of other programs' files share: the drawing's lines are set aside while the
// new objects are written into a list of their own, then the imported objects are grouped and
// the old lines come back in front of them, or, when the import fails, the drawing is put back
// as it was.
#pragma once

#include "base/line_list.h"

#include <cstdint>

struct DrawingContext;

struct DetachedDrawing {
    LineList lines;
    std::uint32_t modified; // the drawing's modified flag before the import
};

// Deselects and takes the drawing's lines out of the document, which starts an empty list.
void DetachDrawingForImport(DrawingContext* context, DetachedDrawing* detached);
// Groups the imported objects into one and puts copies of the old lines in front of them (the
// old lines alone when nothing was imported). False when memory ran out (nothing changed yet).
bool AttachImportedObjects(DrawingContext* context, DetachedDrawing* detached);
// Drops whatever was imported and gives the document its old lines and modified flag back.
void RestoreDetachedDrawing(DrawingContext* context, DetachedDrawing* detached);
