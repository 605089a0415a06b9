#include "editor/editor_hook_setup.h"

#include "base/strings.h"
#include "editor/cursors.h"
#include "editor/file_browser.h"
#include "editor/file_choice_seam.h"
#include "editor/new_objects.h"
#include "editor/pointer_events.h"
#include "editor/print_job.h"
#include "editor/view_geometry.h"
#include "engine/editor_hooks.h"
#include "engine/host_hooks.h"

namespace {

// A dialog's file choice through the file browser, the descriptions going in and out with it.
int ChooseFileInBrowser(HWND owner, const char* caption, std::uint32_t flags, char* folder,
                        char* name, char* desc1, char* desc2) {
    FileBrowserData data{};
    if (desc1) CopyString(data.desc1, desc1, sizeof data.desc1 - 1);
    if (desc2) CopyString(data.desc2, desc2, sizeof data.desc2 - 1);
    if (RunFileBrowser(owner, folder, name, caption, flags, &data) < 0) return -1;
    if (desc1) CopyString(desc1, data.desc1, sizeof data.desc1 - 1);
    if (desc2) CopyString(desc2, data.desc2, sizeof data.desc2 - 1);
    return 0;
}

} // namespace

void InstallEditorHooks() {
    GetFileChoiceSeam()->chooseFile = ChooseFileInBrowser;
    HostHooks* host = GetHostHooks();
    host->drawPageFrame = DrawPageFrame;
    host->waitPointerEvent = WaitPointerEvent;
    host->setCursorById = SetCursorById;
    host->isPrintAborted = IsPrintAborted;
    EditorHooks* editor = GetEditorHooks();
    editor->scrollView = ScrollView;
    editor->appendNewObject = [](int kind, const POINT* points, int count, const char* text,
                                 const GxAttributes* attributes, const FontSpec* fontSpec,
                                 int coords, int unitsPerInch, int mirrorY) {
        return AppendNewObject(kind, points, count, text, attributes, fontSpec, coords,
                               unitsPerInch, mirrorY);
    };
}
