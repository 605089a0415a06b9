// Copying, moving and deleting files, creating and removing folders, and the drive queries.
#include "platform/include/win32_kernel.h"
#include "platform/kernel/dos_namespace.h"
#include "platform/kernel/free_space_override.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/text_encoding.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {
namespace {

std::string ParentOf(const std::string& linuxPath) {
    std::size_t slash = linuxPath.rfind('/');
    // Both "/" and a name directly below it, such as "/a", have "/" as their parent.
    if (slash == std::string::npos || slash == 0) return "/";
    return linuxPath.substr(0, slash);
}

// write may accept just part of the data, so the rest is offered again. On false, errno still
// holds the cause for the caller.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    // Inode numbers are unique only within one file system, so the device is compared too. Two
    // hard links to one file count as the same file.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The root of the drive a name lies on, or the name's folder, as a Linux path.
bool SpaceQueryPath(LPCSTR name, std::string& linuxPath) {
    std::string dos = name ? name : GetDriveCurrentFolder(GetCurrentDriveNumber());
    // A bare "D:" would otherwise resolve to the drive's current folder instead of its root.
    if (dos.size() == 2 && dos[1] == ':') dos += '\\';
    return DosNameToLinux(dos, linuxPath);
}

// The error Win32 gives for a name that does not exist: ERROR_PATH_NOT_FOUND when its folder is
// missing as well, else ERROR_FILE_NOT_FOUND.
DWORD MissingNameError(const std::string& linuxPath) {
    struct stat st {};
    std::string parent = ParentOf(linuxPath);
    if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
    return ERROR_FILE_NOT_FOUND;
}

bool CopyFileContents(const std::string& sourceLinux, const std::string& targetLinux,
                      bool replace) {
    // The data goes into a temporary file that takes the target's name only once it is complete,
    // so a failed copy leaves an existing target untouched.
    int in = open(sourceLinux.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return FailWithErrno(errno);
    struct stat st {};
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return FailWith(ERROR_ACCESS_DENIED);
    }
    // The temporary file sits in the target's folder because rename and link do not work across
    // file systems. mkstemp replaces the X's in place, so temp then holds the real name.
    std::string temp = ParentOf(targetLinux) + "/.tessalyne-copy-XXXXXX";
    int out = mkstemp(temp.data());
    if (out < 0) {
        int error = errno;
        close(in);
        return error == ENOENT ? FailWith(ERROR_PATH_NOT_FOUND) : FailWithErrno(error);
    }
    char buffer[65536];
    bool ok = true;
    int error = 0;
    for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (n > 0 && !WriteAll(out, buffer, static_cast<std::size_t>(n)))) {
            ok = false;
            // Saved at once, because the close and unlink calls that follow may overwrite errno.
            error = errno;
            break;
        }
        if (n == 0) break;
    }
    close(in);
    // mkstemp creates the file with access for its owner alone, so the source's permission bits
    // have to be put on it.
    if (ok && fchmod(out, st.st_mode & 07777) != 0) {
        ok = false;
        error = errno;
    }
    // Times are set after the last write, since writing would change the modification time again.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (ok && futimens(out, times) != 0) {
        ok = false;
        error = errno;
    }
    // close can report a write failure that was delayed until now, so its result counts, but it
    // does not displace an earlier error.
    if (close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) {
        // rename swaps the new file in over an old one in a single step. link refuses an existing
        // name, so without replace a target that appeared after the caller's check is kept and
        // reported as ERROR_FILE_EXISTS.
        if (replace) {
            if (rename(temp.c_str(), targetLinux.c_str()) != 0) {
                ok = false;
                error = errno;
            }
        } else if (link(temp.c_str(), targetLinux.c_str()) != 0) {
            ok = false;
            error = errno;
        }
    }
    // After a successful link the file has two names and the temporary one must go; after a
    // successful rename that name no longer exists.
    if (!ok || !replace) unlink(temp.c_str());
    if (!ok) return error == EEXIST ? FailWith(ERROR_FILE_EXISTS) : FailWithErrno(error);
    return true;
}

} // namespace
} // namespace platform

using namespace platform;

BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
    if (!existingFileName || !newFileName) return FailWith(ERROR_INVALID_PARAMETER);
    std::string source, target;
    if (!DosNameToLinux(existingFileName, source) || !DosNameToLinux(newFileName, target))
        return FALSE;
    struct stat sourceStat {
    }, targetStat{};
    if (stat(source.c_str(), &sourceStat) != 0) return FailWith(MissingNameError(source));
    if (!S_ISREG(sourceStat.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
    if (stat(target.c_str(), &targetStat) == 0) {
        // Tested before failIfExists, so copying a file onto itself, also through a link or
        // another letter case, gives a sharing violation whatever the flag says.
        if (SameFile(sourceStat, targetStat)) return FailWith(ERROR_SHARING_VIOLATION);
        if (failIfExists) return FailWith(ERROR_FILE_EXISTS);
        if (S_ISDIR(targetStat.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
    }
    return CopyFileContents(source, target, !failIfExists) ? TRUE : FALSE;
}

BOOL DeleteFileA(LPCSTR fileName) {
    if (!fileName) return FailWith(ERROR_INVALID_PARAMETER);
    std::string path;
    if (!DosNameToLinux(fileName, path)) return FALSE;
    struct stat st {};
    // lstat looks at a link itself, so deleting a link removes the link and not its target, even
    // if that target is missing.
    if (lstat(path.c_str(), &st) != 0) return FailWith(MissingNameError(path));
    // A folder, or a file that carries the read-only attribute, is not deleted.
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)))
        return FailWith(ERROR_ACCESS_DENIED);
    // unlink goes by the permissions of the folder and not by those of the file, which is why the
    // write bit had to be tested separately.
    if (unlink(path.c_str()) != 0) return FailWithErrno(errno);
    return TRUE;
}

BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
    if (!existingFileName || !newFileName) return FailWith(ERROR_INVALID_PARAMETER);
    std::string source, target, fullTarget;
    // fullTarget is kept because DosNameToLinux returns the spelling found on disk and so loses
    // the letter case the caller asked for.
    if (!DosNameToLinux(existingFileName, source) || !GetFullDosName(newFileName, fullTarget) ||
        !DosNameToLinux(fullTarget, target))
        return FALSE;
    struct stat sourceStat {
    }, targetStat{};
    if (lstat(source.c_str(), &sourceStat) != 0) return FailWith(MissingNameError(source));
    bool targetExists = lstat(target.c_str(), &targetStat) == 0;
    // Moving "C:\x\a.txt" to "C:\x\A.TXT" resolves both names to /x/a.txt when no A.TXT exists.
    // The new spelling is taken from fullTarget, giving /x/A.TXT.
    if (targetExists && SameFile(sourceStat, targetStat)) {
        // The same file under another letter case: a rename to the new spelling.
        std::string spelled =
            ParentOf(target) + "/" + Cp1252ToUtf8(fullTarget.substr(fullTarget.rfind('\\') + 1));
        if (spelled == source) return TRUE;
        if (rename(source.c_str(), spelled.c_str()) != 0) return FailWithErrno(errno);
        return TRUE;
    }
    if (targetExists) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING)) return FailWith(ERROR_ALREADY_EXISTS);
        // Even with the replace flag, a folder is neither replaced nor put in place of something
        // else.
        if (S_ISDIR(targetStat.st_mode) || S_ISDIR(sourceStat.st_mode))
            return FailWith(ERROR_ACCESS_DENIED);
        if (rename(source.c_str(), target.c_str()) == 0) return TRUE;
    } else {
        // RENAME_NOREPLACE makes the kernel refuse a target created since the lstat above, where a
        // plain rename would overwrite it.
        if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return TRUE;
        // File systems that do not support the flag answer EINVAL, and a plain rename is tried
        // instead.
        if (errno == EINVAL && rename(source.c_str(), target.c_str()) == 0) return TRUE;
    }
    // errno still comes from the last failed rename, so no call that could change it may be put in
    // between.
    if (errno == EEXIST) return FailWith(ERROR_ALREADY_EXISTS);
    if (errno != EXDEV) {
        return errno == ENOENT ? FailWith(ERROR_PATH_NOT_FOUND) : FailWithErrno(errno);
    }
    // Another file system: files are copied and then deleted; folders do not move.
    if (!(flags & MOVEFILE_COPY_ALLOWED) || !S_ISREG(sourceStat.st_mode))
        return FailWith(ERROR_NOT_SAME_DEVICE);
    // Replacing is allowed only if the target was there at the start and the flag check above let
    // it pass; one that appeared since makes the copy fail.
    if (!CopyFileContents(source, target, targetExists)) return FALSE;
    // The source goes only after the copy is complete. If this step fails, both files exist and
    // the call reports failure.
    if (unlink(source.c_str()) != 0) return FailWithErrno(errno);
    return TRUE;
}

BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName) {
    // Without the replace flag, an existing target fails with ERROR_ALREADY_EXISTS.
    return MoveFileExA(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
    if (!pathName) return FailWith(ERROR_INVALID_PARAMETER);
    std::string path;
    if (!DosNameToLinux(pathName, path)) return FALSE;
    if (mkdir(path.c_str(), 0777) != 0) {
        // For mkdir, ENOENT means that a parent folder is missing, hence the path error rather
        // than the file error.
        return errno == ENOENT ? FailWith(ERROR_PATH_NOT_FOUND) : FailWithErrno(errno);
    }
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
    if (!pathName) return FailWith(ERROR_INVALID_PARAMETER);
    std::string path;
    if (!DosNameToLinux(pathName, path)) return FALSE;
    if (rmdir(path.c_str()) != 0) {
        // Tells a missing folder from a missing parent, which rmdir reports with the same errno.
        if (errno == ENOENT) return FailWith(MissingNameError(path));
        if (errno == ENOTDIR) return FailWith(ERROR_DIRECTORY);
        return FailWithErrno(errno);
    }
    return TRUE;
}

UINT GetDriveTypeA(LPCSTR rootPathName) {
    if (!rootPathName) return DRIVE_FIXED;
    std::string_view root(rootPathName);
    // Accepts "D:", "D:\" and "D:/". A longer name such as "D:\x" is not a root and gives
    // DRIVE_NO_ROOT_DIR.
    bool rootForm = root.size() >= 2 && root[1] == ':' &&
                    (root.size() == 2 || (root.size() == 3 && (root[2] == '\\' || root[2] == '/')));
    if (!rootForm) return DRIVE_NO_ROOT_DIR;
    int drive = Cp1252ToUpper(static_cast<unsigned char>(root[0])) - 'A' + 1;
    return IsDriveMapped(drive) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

BOOL GetDiskFreeSpaceA(LPCSTR rootPathName, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD numberOfFreeClusters, LPDWORD totalNumberOfClusters) {
    std::string path;
    if (!SpaceQueryPath(rootPathName, path)) return FALSE;
    struct statvfs vfs {};
    if (statvfs(path.c_str(), &vfs) != 0) return FailWithErrno(errno);
    // Clusters of 4096 bytes; the counts stop below 2 GiB, as a 32-bit caller expects.
    constexpr ULONGLONG kCluster = 4096;
    // This comes to 524287 clusters, or 2147479552 bytes, one cluster short of 2 GiB.
    constexpr ULONGLONG kMaxClusters = 0x7FFFFFFFull / kCluster;
    // f_bavail leaves out blocks reserved for privileged users. The cast widens the value before
    // multiplying.
    ULONGLONG freeBytes = static_cast<ULONGLONG>(vfs.f_bavail) * vfs.f_frsize;
    // An override replaces the free figure alone; the total still comes from the file system.
    if (auto forced = FreeSpaceOverride()) freeBytes = *forced;
    ULONGLONG freeClusters = freeBytes / kCluster;
    ULONGLONG totalClusters = static_cast<ULONGLONG>(vfs.f_blocks) * vfs.f_frsize / kCluster;
    // 8 sectors of 512 bytes make the 4096 of kCluster, so the three values must change together.
    if (sectorsPerCluster) *sectorsPerCluster = 8;
    if (bytesPerSector) *bytesPerSector = 512;
    if (numberOfFreeClusters)
        *numberOfFreeClusters =
            static_cast<DWORD>(freeClusters < kMaxClusters ? freeClusters : kMaxClusters);
    if (totalNumberOfClusters)
        *totalNumberOfClusters =
            static_cast<DWORD>(totalClusters < kMaxClusters ? totalClusters : kMaxClusters);
    return TRUE;
}

BOOL GetDiskFreeSpaceExA(LPCSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                         PULARGE_INTEGER totalNumberOfBytes,
                         PULARGE_INTEGER totalNumberOfFreeBytes) {
    std::string path;
    if (!SpaceQueryPath(directoryName, path)) return FALSE;
    struct statvfs vfs {};
    if (statvfs(path.c_str(), &vfs) != 0) return FailWithErrno(errno);
    // Read once so that both free figures agree. Unlike GetDiskFreeSpaceA, the 64-bit results here
    // are not capped.
    auto forced = FreeSpaceOverride();
    if (freeBytesAvailableToCaller)
        freeBytesAvailableToCaller->QuadPart =
            forced ? *forced : static_cast<ULONGLONG>(vfs.f_bavail) * vfs.f_frsize;
    if (totalNumberOfBytes)
        totalNumberOfBytes->QuadPart = static_cast<ULONGLONG>(vfs.f_blocks) * vfs.f_frsize;
    if (totalNumberOfFreeBytes)
        totalNumberOfFreeBytes->QuadPart =
            forced ? *forced : static_cast<ULONGLONG>(vfs.f_bfree) * vfs.f_frsize;
    return TRUE;
}
