// Helpers shared by the kernel's file and folder calls.
#pragma once

#include "platform/include/win32_types.h"

#include <string>

namespace platform {

// The error Win32 gives for a name that does not exist: ERROR_PATH_NOT_FOUND when its folder is
// missing as well, else ERROR_FILE_NOT_FOUND.
DWORD MissingNameError(const std::string& linuxPath);

// Copies a regular file's bytes, permission bits and modification time to a new file beside the
// target and renames it over the target (or links it in when replace is false, failing with
// ERROR_FILE_EXISTS when the target exists). Sets the last error on failure; the target is then
// untouched.
bool CopyFileContents(const std::string& sourceLinux, const std::string& targetLinux, bool replace);

} // namespace platform
