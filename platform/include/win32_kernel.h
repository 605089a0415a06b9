// Kernel services of our Win32 subset: errors, DOS-style files and folders, directory search,
// drives, global memory, time, the module name and a few string helpers.
//
// File names are DOS names in Windows-1252: a drive letter, a colon and backslashes (slashes are
// accepted too). C: is the root of the Linux file system; further drives come from the
// TESSALYNE_DRIVES setting (see platform/kernel/dos_namespace.h). Each name component is looked
// up as given and, when that finds nothing, without regard to case.
#pragma once

#include "platform/include/win32_types.h"

#include <cstdio>
#include <ctime>

// ---- Last error -------------------------------------------------------------------------------

#define ERROR_SUCCESS 0
#define NO_ERROR 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_DRIVE 15
#define ERROR_NOT_SAME_DEVICE 17
#define ERROR_NO_MORE_FILES 18
#define ERROR_WRITE_PROTECT 19
#define ERROR_WRITE_FAULT 29
#define ERROR_READ_FAULT 30
#define ERROR_SHARING_VIOLATION 32
#define ERROR_HANDLE_DISK_FULL 39
#define ERROR_FILE_EXISTS 80
#define ERROR_INVALID_PARAMETER 87
#define ERROR_DISK_FULL 112
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_INVALID_NAME 123
#define ERROR_DIR_NOT_EMPTY 145
#define ERROR_NOT_LOCKED 158
#define ERROR_BAD_PATHNAME 161
#define ERROR_ALREADY_EXISTS 183
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_DIRECTORY 267

DWORD GetLastError();
void SetLastError(DWORD error);

// ---- File attributes and find data --------------------------------------------------------------

#define FILE_ATTRIBUTE_READONLY 0x01
#define FILE_ATTRIBUTE_HIDDEN 0x02
#define FILE_ATTRIBUTE_SYSTEM 0x04
#define FILE_ATTRIBUTE_DIRECTORY 0x10
#define FILE_ATTRIBUTE_ARCHIVE 0x20
#define FILE_ATTRIBUTE_NORMAL 0x80

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;

union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};
using PULARGE_INTEGER = ULARGE_INTEGER*;

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Entries come in case-blind name order, "." and ".." first (outside a drive root). A name
// without a Windows-1252 form is listed with '?' in place of each such character (it cannot be
// opened by that name); broken links are left out.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData);
BOOL FindClose(HANDLE findFile);

// ---- Files and folders --------------------------------------------------------------------------

#define MOVEFILE_REPLACE_EXISTING 0x1
#define MOVEFILE_COPY_ALLOWED 0x2

// Overwrites through a temporary file and a rename; refuses to copy a file onto itself (same
// device and inode); keeps the modification time.
BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);
BOOL DeleteFileA(LPCSTR fileName);
// Fails when the target exists; across file systems a file is copied and then deleted.
BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName);
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
BOOL RemoveDirectoryA(LPCSTR pathName);

// The current folder of the current drive, e.g. "C:\home\anna" (a drive root reads "C:\").
// Returns the length, or the buffer size needed (with the terminator) when it does not fit.
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
// Sets the current drive and that drive's current folder; "D:" alone returns to D's folder.
BOOL SetCurrentDirectoryA(LPCSTR pathName);

// ---- Drives -------------------------------------------------------------------------------------

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

// DRIVE_FIXED for a mapped drive's root ("D:\" or "D:"; null = the current drive), else
// DRIVE_NO_ROOT_DIR.
UINT GetDriveTypeA(LPCSTR rootPathName);
// The three factors are saturated so that their 32-bit product stays below 2^31 bytes.
BOOL GetDiskFreeSpaceA(LPCSTR rootPathName, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD numberOfFreeClusters, LPDWORD totalNumberOfClusters);
BOOL GetDiskFreeSpaceExA(LPCSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                         PULARGE_INTEGER totalNumberOfBytes,
                         PULARGE_INTEGER totalNumberOfFreeBytes);

// ---- C runtime files on DOS names ---------------------------------------------------------------
// The C runtime calls the program makes, taking DOS names. Text mode is binary: the program writes
// CR LF itself and strips CR when reading. The modes of fopen are accepted as given ("r", "w",
// "rb", "wb", "r+b", "a", ...; 't' is ignored and 'x' means exclusive creation).

FILE* CrtFopen(const char* fileName, const char* mode);
int CrtRemove(const char* fileName);
// Fails when the new name exists, as the Windows C runtime does.
int CrtRename(const char* oldName, const char* newName);
// mode 0 exists, 2 writable, 4 readable, 6 both; 0 when allowed, else -1. A bare "D:" is tested
// as "D:\".
int _access(const char* path, int mode);
// Changes the current folder (and the current drive when the path names one); 0 or -1.
int _chdir(const char* dirName);
// Drive numbers: 1 = A, 2 = B, 3 = C, ...
int _chdrive(int drive);
int _getdrive();

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002

HFILE _lopen(LPCSTR pathName, int readWrite);
HFILE _lcreat(LPCSTR pathName, int attribute);
LONG _llseek(HFILE file, LONG offset, int origin);
LONG _hread(HFILE file, LPVOID buffer, LONG bytes);
// Writing 0 bytes cuts the file at the current position.
LONG _hwrite(HFILE file, LPCSTR buffer, LONG bytes);
HFILE _lclose(HFILE file);

// ---- Global memory ------------------------------------------------------------------------------

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A fixed block's handle is its address; a movable block's handle is distinct and GlobalLock
// gives the address. A stale handle makes every call fail harmlessly.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
SIZE_T GlobalSize(HGLOBAL memory);
HGLOBAL GlobalHandle(LPCVOID memory);
// NULL on success, the handle on failure.
HGLOBAL GlobalFree(HGLOBAL memory);

// ---- Time ---------------------------------------------------------------------------------------
// All of these read the one platform clock (platform/kernel/clock.h); local time follows TZ.

DWORD GetTickCount();
void GetLocalTime(LPSYSTEMTIME systemTime);
void GetSystemTime(LPSYSTEMTIME systemTime);
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);

// The C runtime's time, localtime and asctime on the platform clock.
std::time_t CrtTime(std::time_t* out);
std::tm* CrtLocalTime(const std::time_t* time);
// 24 characters and a line feed, as the C runtime writes them.
char* CrtAsctime(const std::tm* time);

// ---- Module -------------------------------------------------------------------------------------

// "<program folder>\<executable name>" in DOS form (the program folder as chosen by
// platform/kernel/program_folder.h). Returns the length copied; a name that does not fit is cut,
// terminated, and the result is the buffer size (ERROR_INSUFFICIENT_BUFFER).
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// A per-user platform folder standing in for the Windows folder (created when first asked for).
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);

// ---- Strings and arithmetic ---------------------------------------------------------------------

// Case-blind comparison over Windows-1252 letters: <0, 0 or >0.
int lstrcmpiA(LPCSTR string1, LPCSTR string2);
// Lower-cases length bytes of Windows-1252 text in place; returns length.
DWORD CharLowerBuffA(LPSTR text, DWORD length);
// a * b / c with a 64-bit product, rounded half away from zero; -1 for c = 0 or overflow.
int MulDiv(int number, int numerator, int denominator);
