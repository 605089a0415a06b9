// The thread's last-error code and its translation from errno.
#pragma once

#include "platform/include/win32_types.h"

namespace platform {

// The Win32 error code for an errno value of a file or folder call.
DWORD Win32ErrorFromErrno(int error);
// Sets the last error from errno and returns FALSE, for the common failure path.
BOOL FailWithErrno(int error);
// Sets the last error and returns FALSE.
BOOL FailWith(DWORD error);

} // namespace platform
