// The Print and Print Setup dialogs: one modal window of ours that draws its fields itself (as
// the message boxes do) and edits a PrintDialogState. Rows: printer, paper, orientation, the PDF
// file's name (for the PDF file destination), and for printing the copies and, when the caller
// allows one, the page range. Tab, Shift+Tab, Up and Down move between the fields, Left and Right
// (or a click on a field's left or right half) change a choice, typing edits a text field, Enter
// is OK and Esc or the close box Cancel.
#pragma once

#include "platform/user/print_dialog.h"
#include "platform/win32.h"

namespace platform {

constexpr const char* kPrintDialogClass = "TslPrintDialog";

// Runs the dialog for state: 1 for OK (the state then holds the choices), 0 for Cancel, -1 when
// the window could not be made.
int RunPrintDialogWindow(HWND owner, PrintDialogState& state);

// The state a shown print dialog edits, or null when hwnd is none.
const PrintDialogState* PrintDialogStateOf(HWND hwnd);

} // namespace platform
