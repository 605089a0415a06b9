// The C runtime's file calls on DOS names: streams, remove/rename, access tests and the
// low-level _lopen family (whose HFILE is the Linux file descriptor).
#include "platform/include/win32_kernel.h"
#include "platform/kernel/dos_namespace.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Resolves a DOS name for the C runtime calls, which report failures through errno.
bool ResolveForCrt(const char* name, std::string& linuxPath) {
    if (!name) {
        errno = EINVAL;
        return false;
    }
    if (!platform::DosNameToLinux(name, linuxPath)) {
        // DosNameToLinux leaves its reason in the last error. A name that is too long gets its own
        // errno; other failures, such as an unmapped drive, read as ENOENT.
        errno = GetLastError() == ERROR_FILENAME_EXCED_RANGE ? ENAMETOOLONG : ENOENT;
        return false;
    }
    return true;
}

bool IsFolder(const std::string& linuxPath) {
    // stat follows symbolic links, so a link to a folder counts as one. A missing name yields
    // false, which lets the callers go on to open or create it.
    struct stat st {};
    return stat(linuxPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

FILE* CrtFopen(const char* fileName, const char* mode) {
    std::string path;
    if (!mode || !ResolveForCrt(fileName, path)) return nullptr;
    // Folders are not files to Windows; Linux would open them for reading.
    if (IsFolder(path)) {
        errno = EACCES;
        return nullptr;
    }
    std::string linuxMode;
    for (const char* m = mode; *m; ++m) {
        // The text flag is dropped because Linux streams make no such distinction: "r+t" ends up
        // as "r+e".
        if (*m != 't') linuxMode += *m;
    }
    linuxMode += 'e'; // not inherited by programs started from here
    return std::fopen(path.c_str(), linuxMode.c_str());
}

int CrtRemove(const char* fileName) {
    if (!fileName) {
        errno = EINVAL;
        return -1;
    }
    if (DeleteFileA(fileName)) return 0;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
    return -1;
}

int CrtRename(const char* oldName, const char* newName) {
    if (!oldName || !newName) {
        errno = EINVAL;
        return -1;
    }
    // MOVEFILE_REPLACE_EXISTING is left out, so an existing target makes the rename fail with
    // EEXIST instead of being overwritten.
    if (MoveFileExA(oldName, newName, MOVEFILE_COPY_ALLOWED)) return 0;
    DWORD error = GetLastError();
    errno = error == ERROR_ALREADY_EXISTS ? EEXIST : error == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
    return -1;
}

int _access(const char* path, int mode) {
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    std::string name(path);
    // A bare "D:" would resolve to that drive's current folder; the added backslash makes the test
    // apply to its root.
    if (name.size() == 2 && name[1] == ':') name += '\\';
    std::string linuxPath;
    if (!ResolveForCrt(name.c_str(), linuxPath)) return -1;
    // Mode 0 tests existence alone, 2 adds writing, 4 adds reading, and 6 asks for both.
    int how = F_OK;
    if (mode & 2) how |= W_OK;
    if (mode & 4) how |= R_OK;
    return access(linuxPath.c_str(), how) == 0 ? 0 : -1;
}

HFILE _lopen(LPCSTR pathName, int readWrite) {
    std::string path;
    if (!ResolveForCrt(pathName, path) || IsFolder(path)) return HFILE_ERROR;
    // The low two bits select the access; higher bits, such as sharing modes, have no effect here.
    int flags = (readWrite & 3) == OF_WRITE       ? O_WRONLY
                : (readWrite & 3) == OF_READWRITE ? O_RDWR
                                                  : O_RDONLY;
    int fd = open(path.c_str(), flags | O_CLOEXEC);
    return fd < 0 ? HFILE_ERROR : fd;
}

HFILE _lcreat(LPCSTR pathName, int) {
    std::string path;
    if (!ResolveForCrt(pathName, path) || IsFolder(path)) return HFILE_ERROR;
    // Empties an existing file. The process's umask narrows the 0666 permissions of a new one.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd < 0 ? HFILE_ERROR : fd;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    if (origin < 0 || origin > 2) return HFILE_ERROR;
    off_t position = lseek(file, offset, whence);
    if (position < 0 || position > LONG_MAX) return HFILE_ERROR;
    return static_cast<LONG>(position);
}

LONG _hread(HFILE file, LPVOID buffer, LONG bytes) {
    if (bytes < 0 || (!buffer && bytes > 0)) return HFILE_ERROR;
    char* at = static_cast<char*>(buffer);
    LONG done = 0;
    // read may deliver less than asked, so the loop continues until the count is met or the file
    // ends. A short result therefore means end of file, and an error partway returns HFILE_ERROR
    // rather than the partial count.
    while (done < bytes) {
        ssize_t n = read(file, at + done, static_cast<std::size_t>(bytes - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return HFILE_ERROR;
        if (n == 0) break;
        done += static_cast<LONG>(n);
    }
    return done;
}

LONG _hwrite(HFILE file, LPCSTR buffer, LONG bytes) {
    if (bytes < 0 || (!buffer && bytes > 0)) return HFILE_ERROR;
    // Writing zero bytes sets the file's length to the current position: a 100-byte file
    // positioned at 40 is cut to 40 bytes.
    if (bytes == 0) {
        off_t position = lseek(file, 0, SEEK_CUR);
        return position >= 0 && ftruncate(file, position) == 0 ? 0 : HFILE_ERROR;
    }
    LONG done = 0;
    while (done < bytes) {
        ssize_t n = write(file, buffer + done, static_cast<std::size_t>(bytes - done));
        if (n < 0 && errno == EINTR) continue;
        // Stopping on zero as well as on errors keeps the loop from spinning when a write makes no
        // progress.
        if (n <= 0) return HFILE_ERROR;
        done += static_cast<LONG>(n);
    }
    return done;
}

HFILE _lclose(HFILE file) {
    return close(file) == 0 ? 0 : HFILE_ERROR;
}
