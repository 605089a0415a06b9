// What the main window needs of the document file commands, which are built after it: opening
// the drawing named on the command line and the save question when the window closes. The file
// commands fill the table in when they are built. While an entry is empty no drawing is opened,
// and the main window may close (nothing can have been saved, so nothing is asked).
#pragma once

#include "platform/win32.h"

#include <cstdint>

struct FileCommandSeam {
    // Opens a drawing: folder and name (260-byte buffers), reopen 1 loads the given file without
    // the browser, import 1 adds to the drawing; 0 done, -1 cancelled.
    int (*openDrawingFile)(HWND window, char* folder, char* name, std::int16_t reopen,
                           std::int16_t import, char** texts);
    // The save question for a modified drawing before the main window closes; 0 close, -1 keep
    // the window open.
    int (*confirmSaveOnClose)(HWND window, char** texts);
};

FileCommandSeam* GetFileCommandSeam();
