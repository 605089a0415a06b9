/*
 * Keeps one last-error code per thread and fills it from Win32 codes or translated errno values.
 * The two Fail helpers also return FALSE, so a failing call can set the code and return in one
 * statement.
 */
#include "platform/kernel/last_error.h"

#include "platform/include/win32_kernel.h"

#include <cerrno>

namespace {
// Thread-local, so a failure on one thread does not overwrite the code another is about to read.
thread_local DWORD lastError = ERROR_SUCCESS;
} // namespace

DWORD GetLastError() {
    return lastError;
}

void SetLastError(DWORD error) {
    lastError = error;
}

namespace platform {

// Several errno values share one code, so the result cannot be turned back into errno.
DWORD Win32ErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    // Anything not listed is reported as a write fault, even when the failing call was a read.
    default:
        return ERROR_WRITE_FAULT;
    }
}

BOOL FailWithErrno(int error) {
    SetLastError(Win32ErrorFromErrno(error));
    return FALSE;
}

BOOL FailWith(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace platform
