/*
 * Shares one hook table and tests a hook for null before calling it.
 */
#include "engine/host_hooks.h"

HostHooks* GetHostHooks() {
    // The empty braces start every hook as null, which those tests need.
    static HostHooks hooks{};
    return &hooks;
}

void HostSetCursor(int id) {
    if (GetHostHooks()->setCursorById) GetHostHooks()->setCursorById(id);
}

int HostIsPrintAborted() {
    return GetHostHooks()->isPrintAborted ? GetHostHooks()->isPrintAborted() : 0;
}
