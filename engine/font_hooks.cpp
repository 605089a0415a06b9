/*
 * Gives out one shared table whose hooks stay null until someone sets them.
 */
#include "engine/font_hooks.h"

FontHooks* GetFontHooks() {
    static FontHooks hooks{};
    return &hooks;
}
