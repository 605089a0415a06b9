#include "editor/selection_seam.h"

#include "engine/editor_hooks.h"

SelectionSeam* GetSelectionSeam() {
    static SelectionSeam seam{};
    return &seam;
}

int QuerySelectionKey(int key) {
    const SelectionSeam* seam = GetSelectionSeam();
    return seam->querySelection ? seam->querySelection(key) : 0;
}

bool ReadSelectionHandles(SelectionHandles* out) {
    const SelectionSeam* seam = GetSelectionSeam();
    if (!out || !seam->readSelectionHandles) return false;
    *out = SelectionHandles{};
    return seam->readSelectionHandles(out);
}

int GetSelectionMode() {
    SelectionHandles handles;
    if (QuerySelectionKey(kSelectionKind) == 0 || !ReadSelectionHandles(&handles)) return 0;
    return handles.mode;
}

int RunEditOperationHook(int operation) {
    const EditorHooks* hooks = GetEditorHooks();
    return hooks->runEditOperation ? hooks->runEditOperation(operation) : -2;
}

void ReturnToFrameModeAndReselect() {
    if (GetSelectionMode() == 2) RunEditOperationHook(kEditOpToggleEditMode);
    RunEditOperationHook(kEditOpReselect);
}
