// The Print and Print Setup dialogs: modal dialogs of ours made of system controls, editing a
// PrintDialogState. Rows: the destination, the paper and the orientation (drop-down lists), the
// PDF file's name (an edit, for the PDF file destination only), and for printing the copies and,
// when the caller allows one, the page range (a drop-down list of all pages or a range, and the
// first and last page); then OK and Cancel. The dialog manager's keys apply: Tab and Shift+Tab
// move between the controls, Enter is OK (or the push button that has the focus), Esc and the
// close box Cancel.
#pragma once

#include "platform/user/print_dialog.h"
#include "platform/win32.h"

namespace platform {

constexpr const char* kPrintDialogClass = "TslPrintDialog";

// The controls' ids.
enum PrintDialogControl : int {
    kPrintDialogPrinter = 1001,
    kPrintDialogPaper,
    kPrintDialogOrientation,
    kPrintDialogFile,
    kPrintDialogCopies,
    kPrintDialogRange,
    kPrintDialogFrom,
    kPrintDialogTo,
};

// Runs the dialog for state: 1 for OK (the state then holds the choices), 0 for Cancel, -1 when
// the window could not be made.
int RunPrintDialogWindow(HWND owner, PrintDialogState& state);

// The state a shown print dialog edits, or null when hwnd is none.
const PrintDialogState* PrintDialogStateOf(HWND hwnd);

} // namespace platform
