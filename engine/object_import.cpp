#include "engine/object_import.h"

#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/editor_hooks.h"

void DetachDrawingForImport(DrawingContext* context, DetachedDrawing* detached) {
    EditorHooks* hooks = GetEditorHooks();
    // Nothing stays selected in the lines set aside: the new objects go into a list of their
    // own, and the drawing's lines come back in front of them at the end.
    if (hooks->runEditOperation) hooks->runEditOperation(kEditDeselect);
    detached->modified = GetSettings()->redrawFlags & kRedrawModified;
    detached->lines = context->drawing;
    context->drawing = nullptr;
}

bool AttachImportedObjects(DrawingContext* context, DetachedDrawing* detached) {
    EditorHooks* hooks = GetEditorHooks();
    if (!context->drawing) {
        context->drawing = detached->lines;
        detached->lines = nullptr;
        return true;
    }
    if (hooks->runEditOperation) hooks->runEditOperation(kEditGroupAll);
    if (detached->lines) {
        TextLine* first = context->drawing;
        if (PasteLines(&context->drawing, first, detached->lines, -1) == first) return false;
    }
    FreeLineList(&detached->lines);
    return true;
}

void RestoreDetachedDrawing(DrawingContext* context, DetachedDrawing* detached) {
    EditorHooks* hooks = GetEditorHooks();
    if (hooks->runEditOperation) hooks->runEditOperation(kEditDeselect);
    FreeLineList(&context->drawing);
    context->drawing = detached->lines;
    detached->lines = nullptr;
    AppSettings* settings = GetSettings();
    settings->redrawFlags = (settings->redrawFlags & ~kRedrawModified) | detached->modified;
}
