// The name of the one selected object, edited in a small dialog.
#pragma once

#include "platform/win32.h"

// The longest name block the dialog reads and writes, terminator included.
inline constexpr int kObjectNameBlockSize = 64;

// 0 when the name was written back on OK; -1 otherwise, at once unless exactly one object is
// selected.
int RunObjectNameDialog(HWND owner);
