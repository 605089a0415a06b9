/*
 * Passes selection queries and edit operations on to function pointers that other units install.
 * Each wrapper tests its pointer on every call and gives a neutral answer while it is null, so
 * callers need no check of their own and installation may come late.
 */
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

int GetSelectionPropertyHook(int key, void* block, int size) {
    const SelectionSeam* seam = GetSelectionSeam();
    if (!block || size < 1) return 0;
    // The block may carry input (the file of a header read): only a block nobody answers is
    // emptied here.
    if (seam->getSelectionProperty) return seam->getSelectionProperty(key, block, size);
    static_cast<char*>(block)[0] = '\0';
    return 0;
}

int SetSelectionPropertyHook(int key, const void* block, int size, std::uint32_t flags) {
    const SelectionSeam* seam = GetSelectionSeam();
    if (!block || size < 1 || !seam->setSelectionProperty) return 0;
    return seam->setSelectionProperty(key, block, size, flags);
}

// The output is zeroed before the hook runs, so fields it leaves alone read as no mode and no
// handles.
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
    // The operation is a toggle, so it runs for mode 2 alone; in frame mode it would switch the
    // wrong way.
    if (GetSelectionMode() == 2) RunEditOperationHook(kEditOpToggleEditMode);
    RunEditOperationHook(kEditOpReselect);
}
