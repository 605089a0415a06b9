// How the dialogs that load and save files let the user choose one: through the program's file
// browser, unless a test puts its own chooser in the table.
#pragma once

#include "platform/win32.h"

#include <cstdint>

struct FileChoiceSeam {
    // Lets the user choose a file of the kind and mode in flags under caption; folder and name
    // (260-byte buffers) carry the start in and the choice out; desc1 and desc2 (64-byte
    // buffers, null when the caller has none) the file's two descriptions when saving. 0 chosen,
    // -1 cancelled.
    int (*chooseFile)(HWND owner, const char* caption, std::uint32_t flags, char* folder,
                      char* name, char* desc1, char* desc2);
};

FileChoiceSeam* GetFileChoiceSeam();
// The chooser's answer; with the table's entry empty, the file browser's (0 chosen, -1 not).
int ChooseFileHook(HWND owner, const char* caption, std::uint32_t flags, char* folder, char* name,
                   char* desc1, char* desc2);
