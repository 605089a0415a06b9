/*
 * Walks a directory one entry per call, keeping a single search handle between calls. A call with
 * first set opens the handle, later calls advance it, and the call that finds nothing closes it.
 * Because the handle is shared, starting a second search ends the one in progress, so searches
 * cannot be nested.
 */
#include "base/file_search.h"

#include "platform/win32.h"

#include <cstring>

namespace {

HANDLE search = INVALID_HANDLE_VALUE;

void EndSearch() {
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    search = INVALID_HANDLE_VALUE;
}

} // namespace

std::int16_t FindFileEntry(const char* pattern, FoundFileInfo* info, std::int16_t first) {
    if (info) std::memset(info, 0, sizeof *info);
    WIN32_FIND_DATAA data;
    bool found = false;
    if (first) {
        // Resetting the handle here also makes a null pattern come out as not found.
        EndSearch();
        if (pattern) search = FindFirstFileA(pattern, &data);
        found = search != INVALID_HANDLE_VALUE;
    } else if (search != INVALID_HANDLE_VALUE) {
        found = FindNextFileA(search, &data) != FALSE;
    }
    if (!found) {
        // Once closed, further calls with first zero return 1 without using the old handle.
        EndSearch();
        return 1;
    }
    if (!info) return 0;
    // The limit leaves the last byte of the cleared name zero as its terminator.
    std::size_t length = strnlen(data.cFileName, sizeof data.cFileName - 1);
    std::memcpy(info->name, data.cFileName, length);
    info->size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                           data.nFileSizeLow);
    FILETIME local;
    SYSTEMTIME time;
    // If either conversion fails, the date and time fields stay zero.
    if (FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) &&
        FileTimeToSystemTime(&local, &time)) {
        info->year = time.wYear;
        info->month = time.wMonth;
        info->day = time.wDay;
        info->hour = time.wHour;
        info->minute = time.wMinute;
        info->second = time.wSecond;
    }
    info->attributes = data.dwFileAttributes;
    info->isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
    return 0;
}
