// The target of a file copy: a drive list, a folder list and a name; OK checks the room on the
// drive and the target, asks, and copies the file.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// Runs the dialog for source (a full path) of sourceSize bytes; targetFolder starts as the
// current folder and targetName (260 bytes each) as the source's name. 0 when the file was
// copied (the buffers then hold the target), -1 when cancelled or without a toolkit object for
// the owner. The process's current folder follows the folder list and stays changed.
int RunFileCopyDialog(HWND owner, const char* source, char* targetFolder, char* targetName,
                      std::int64_t sourceSize);

// Control ids.
inline constexpr int kCopySourceLine = 2001;
inline constexpr int kCopyDrives = 2002;
inline constexpr int kCopyFolders = 2003;
inline constexpr int kCopyName = 2004;
inline constexpr int kCopyTargetLine = 2005;
