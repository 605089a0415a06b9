/*
 * Wraps the platform's file and drive calls and turns their results into plain codes and counts.
 * The functions share no state and can be called in any order.
 */
#include "base/disk_files.h"

#include "base/paths.h"
#include "platform/win32.h"

#include <cstdio>

std::int16_t CopyDiskFile(const char* source, const char* destination) {
    if (!source || !destination || !source[0] || !destination[0]) return -1;
    // Mode 4 asks for read permission.
    if (_access(source, 4) != 0) return -1;
    if (lstrcmpiA(source, destination) == 0) return -1;
    // CopyFileA itself refuses a destination that is the source under another name.
    return CopyFileA(source, destination, FALSE) ? 0 : -1;
}

std::uint64_t GetDriveFreeSpace(std::int16_t drive) {
    char root[4] = {0, ':', '\\', 0};
    ULARGE_INTEGER available;
    // Drive 3 gives 'A' + 3 - 1 = 'C'. Numbers outside 1 to 26 take the null root, which means the
    // current drive.
    if (drive > 0 && drive <= 26) {
        root[0] = static_cast<char>('A' + drive - 1);
        if (!GetDiskFreeSpaceExA(root, &available, nullptr, nullptr)) return 0;
    } else if (!GetDiskFreeSpaceExA(nullptr, &available, nullptr, nullptr)) {
        return 0;
    }
    // This is the space available to the calling user, which a disk quota can make smaller than
    // the total free space.
    return available.QuadPart;
}

std::int16_t GetPathDriveType(const char* path) {
    char copy[kPathBufferSize];
    if (!path || !path[0] || path[1] != ':')
        GetCurrentFolder(copy);
    else
        std::snprintf(copy, sizeof copy, "%s", path);
    char letter = copy[0] >= 'a' && copy[0] <= 'z' ? static_cast<char>(copy[0] - 32) : copy[0];
    char root[4] = {letter, ':', '\\', 0};
    return static_cast<std::int16_t>(GetDriveTypeA(root));
}
