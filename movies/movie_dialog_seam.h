// The program's file browser and colour picker as the movie editor calls them. The dialogs belong
// to the drawing editor, which fills the entries in when it has them; while an entry is empty a
// file choice counts as cancelled and a colour choice keeps the colour.
#pragma once

#include "engine/cmyk_color.h"
#include "platform/win32.h"

#include <cstdint>

struct MovieDialogSeam {
    // The file browser: folder and name (260-byte buffers) in and out, caption, the browser's
    // mode and kind flags, and the two description lines (64-byte buffers, or null). Negative
    // when cancelled, else the browser's result.
    std::int32_t (*runFileBrowser)(HWND owner, char* folder, char* name, const char* caption,
                                   std::uint32_t flags, char* desc1, char* desc2);
    // The colour chosen on OK, the given one otherwise.
    CmykColor (*runColorPicker)(HWND owner, CmykColor colour);
};

MovieDialogSeam* GetMovieDialogSeam();

// Callers that take the defaults of empty entries.
std::int32_t BrowseMovieFile(HWND owner, char* folder, char* name, const char* caption,
                             std::uint32_t flags, char* desc1, char* desc2);
CmykColor PickMovieColour(HWND owner, CmykColor colour);
