// Message boxes, drawn by the platform: the text (line feeds break, tabs expand, long lines wrap),
// an icon for MB_ICONERROR, MB_ICONQUESTION, MB_ICONWARNING and MB_ICONINFORMATION, and the
// buttons of the MB_ type. Enter presses the default button (the first unless MB_DEFBUTTON2/3),
// Esc and the close box answer IDCANCEL when there is a Cancel button and IDOK for MB_OK, and do
// nothing for MB_YESNO. The owner is disabled meanwhile; with MB_TASKMODAL every top-level
// window of the program is. The box runs the dispatching modal loop.
#pragma once

#include "platform/win32.h"

#include <string>

namespace platform {

struct MessageBoxContent {
    std::string text;
    std::string caption;
    UINT flags;
};

// What a shown box says; false when hwnd is not a message box.
bool DescribeMessageBox(HWND box, MessageBoxContent* content);
// Ends a shown box with an answer, as if its button had been pressed.
void EndMessageBox(HWND box, int answer);

void RegisterMessageBoxClass();

} // namespace platform
