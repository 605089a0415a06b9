// The two procedures through which the system reaches toolkit objects: ToolkitWndProc for every
// registered toolkit window class and ToolkitDlgProc for every modal dialog. Both look the
// window up in the registry and call the object's HandleMessage, after the shared handling of
// closing, hints and the reserved command ids.
#pragma once

#include "platform/win32.h"

LRESULT CALLBACK ToolkitWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ToolkitDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
