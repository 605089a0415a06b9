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

struct DialogState {
    DLGPROC proc = nullptr;
    bool ended = false;
    INT_PTR result = 0;
    HWND savedFocus = nullptr;
    HWND disabledOwner = nullptr; // the owner this dialog disabled, enabled again at the end
};

} // namespace platform
