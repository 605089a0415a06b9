// WinHelpA: there is no help viewer on this platform, so every request fails and the caller's
// own failure path runs.
#include "platform/include/win32_shell.h"

BOOL WinHelpA(HWND, LPCSTR, UINT, ULONG_PTR) {
    return FALSE;
}
