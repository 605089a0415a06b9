/*
 * Holds the one table of format functions, null until filled.
 */
#include "editor/file_format_hooks.h"

FileFormatHooks* GetFileFormatHooks() {
    static FileFormatHooks hooks{};
    return &hooks;
}
