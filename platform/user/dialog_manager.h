// Modal dialogs on the one built-in template (resource 12001: style 0x80C80080, 200 x 100 dialog
// units of the system font = a 400 x 200 client, no items, class "XLibDialog", no title). The
// dialog gets WM_INITDIALOG before it shows, its owner is disabled while it runs, and its loop
// dispatches every window's messages until EndDialog. Keys for the dialog and its controls are
// checked first: Tab moves between tab stops, arrows within a group, Enter sends IDOK and Esc
// IDCANCEL, unless the focused control's WM_GETDLGCODE asks for the key.
#pragma once

#include "platform/user/window.h"

namespace platform {

constexpr int kBlankDialogTemplate = 12001;
constexpr DWORD kBlankDialogStyle = 0x80C80080;
constexpr int kBlankDialogWidth = 400;  // 200 dialog units
constexpr int kBlankDialogHeight = 200; // 100 dialog units

// Runs a modal dialog of a class whose window procedure is DefDlgProcA, as DialogBoxParamA runs
// the template's: made hidden with the outer rectangle (screen) and owned by the owner's
// top-level window, WM_INITDIALOG with initParam, the owner disabled, shown, and the loop with
// the dialog keys until EndDialog, whose value it returns; -1 when the window cannot be made.
INT_PTR RunModalDialog(const char* className, const char* title, DWORD style, DWORD exStyle,
                       const RECT& outer, HWND owner, DLGPROC proc, LPARAM initParam,
                       HINSTANCE instance);

struct DialogState {
    DLGPROC proc = nullptr;
    bool ended = false;
    INT_PTR result = 0;
    HWND savedFocus = nullptr;
    HWND disabledOwner = nullptr; // the owner this dialog disabled, enabled again at the end
};

} // namespace platform
