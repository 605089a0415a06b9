// The modal boxes the font editor runs: filled in by the program's start-up from the editor's
// dialogs; a box that is missing refuses its command with a beep.
#pragma once

#include "platform/win32.h"

#include <cstdint>

struct FontSpec;
struct LoadedFont;

struct FontEditorDialogs {
    // 0 for OK; the buffers carry the initial texts in and the answers out.
    int (*runInputBox)(HWND owner, const char* caption, const char* prompt1, char* buffer1,
                       int maxLength1, const char* prompt2, char* buffer2,
                       int maxLength2) = nullptr;
    // Negative when cancelled; folder and name (260 bytes each) receive the choice.
    std::int32_t (*runFileBrowser)(HWND owner, char* folder, char* name, const char* caption,
                                   std::uint32_t flags) = nullptr;
    // 0 for OK with the font changed.
    int (*runFontDialog)(HWND owner, FontSpec* spec, const char* caption) = nullptr;
    void (*runCharacterViewer)(HWND owner, LoadedFont* font, int code) = nullptr;
};

FontEditorDialogs& GetFontEditorDialogs();
