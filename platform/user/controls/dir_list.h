// Directory lists of LB_DIR and CB_DIR, and DlgDirListA and DlgDirListComboBoxA over them: the
// files of a path pattern, the folders "[name]" with DDL_DIRECTORY, the drives "[-c-]" of the
// DOS namespace (C: and the mapped drives) with DDL_DRIVES; DDL_EXCLUSIVE leaves out the plain
// files, hidden and system files come only when asked for.
#pragma once

#include "platform/win32.h"

namespace platform {

// Adds the entries to a list box (LB_ADDSTRING) or a combo box (CB_ADDSTRING); the index of the
// last one added, or LB_ERR when none was.
LRESULT FillDirectoryList(HWND control, UINT addMessage, UINT attributes, const char* spec);

} // namespace platform
