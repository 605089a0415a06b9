#include "editor/editor_hook_setup.h"

#include "editor/cursors.h"
#include "editor/pointer_events.h"
#include "editor/view_geometry.h"
#include "engine/editor_hooks.h"
#include "engine/host_hooks.h"

void InstallEditorHooks() {
    HostHooks* host = GetHostHooks();
    host->drawPageFrame = DrawPageFrame;
    host->waitPointerEvent = WaitPointerEvent;
    host->setCursorById = SetCursorById;
    GetEditorHooks()->scrollView = ScrollView;
}
