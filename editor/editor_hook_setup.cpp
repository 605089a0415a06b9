/*
 * Stores editor functions in two shared hook tables, so that a caller holding only a table reaches
 * the view, cursor, print and object code without including its headers.
 */
#include "editor/editor_hook_setup.h"

#include "editor/cursors.h"
#include "editor/new_objects.h"
#include "editor/pointer_events.h"
#include "editor/print_job.h"
#include "editor/view_geometry.h"
#include "engine/editor_hooks.h"
#include "engine/host_hooks.h"

void InstallEditorHooks() {
    HostHooks* host = GetHostHooks();
    host->drawPageFrame = DrawPageFrame;
    host->waitPointerEvent = WaitPointerEvent;
    host->setCursorById = SetCursorById;
    host->isPrintAborted = IsPrintAborted;
    EditorHooks* editor = GetEditorHooks();
    editor->scrollView = ScrollView;
    // The lambda captures nothing, so it can be stored as a plain function pointer; it passes its
    // nine arguments on unchanged.
    editor->appendNewObject = [](int kind, const POINT* points, int count, const char* text,
                                 const GxAttributes* attributes, const FontSpec* fontSpec,
                                 int coords, int unitsPerInch, int mirrorY) {
        return AppendNewObject(kind, points, count, text, attributes, fontSpec, coords,
                               unitsPerInch, mirrorY);
    };
}
