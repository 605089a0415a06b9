// Joining and splitting folder and file names, the current folder and the program's own name.
// Paths live in 260-byte buffers; folders are kept without a trailing backslash (a drive root
// as its letter and colon alone, "D:").
#pragma once

#include "platform/win32.h"

#include <cstdint>

constexpr int kPathBufferSize = 260;

// out = folder\name (see the rules in paths.cpp); 0, or -1 with an empty out when the result
// would be too long. Removes trailing backslashes of both inputs in the caller's storage.
std::int16_t JoinPath(char* folder, char* name, char* out);
// Cuts a path at its last backslash (or after its drive's colon); 0, or -1 for a null, empty or
// one-character path. Removes trailing backslashes of the path in place.
std::int16_t SplitPath(char* folderOut, char* nameOut, char* path);
// The current folder without a trailing backslash (a drive root reads "D:").
void GetCurrentFolder(char* buffer);
// The program file's folder (no trailing backslash) and its base name without extension.
void GetModuleFolderAndName(HINSTANCE module, char* folderOut, char* nameOut);
