// The multi-line text editor: a text file, the text of the selected text object or text block,
// or the whole drawing as QEK text, with clipboard buttons, find, find next and replace, the
// style tag chooser of text blocks and import and export of text files.
#pragma once

#include "base/line_list.h"
#include "platform/win32.h"

#include <cstdint>

enum EditTextMode : int {
    EditTextFile = 1,
    EditTextObject = 2,
    EditTextDrawing = 3,
};

// The longest text the editor holds, its terminator included.
inline constexpr int kEditTextLimit = 0x4FFFF;

// What Find and Replace remember for the program's run.
struct TextSearchState {
    char findText[64];
    char replaceText[64];
    std::int32_t matchCase;
    std::int32_t replaceAll;
    std::int32_t confirmEach;
};
TextSearchState* GetTextSearchState();

// 0 closed with OK (the buffer or the list then holds the edited text), -1 otherwise. With a
// buffer the text comes from and goes back to it; otherwise one list line per edit line. The
// title names the file by its name alone; folder is not read.
int RunEditTextDialog(HWND owner, const char* title, const char* folder, const char* name,
                      LineList* lines, char* buffer, int bufferSize, int mode);
