/*
 * Hands out the single hook table, zeroed so that unset hooks are null.
 */
#include "engine/editor_hooks.h"

EditorHooks* GetEditorHooks() {
    static EditorHooks hooks{};
    return &hooks;
}
