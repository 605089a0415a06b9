// Copying files and asking about drives.
#pragma once

#include <cstdint>

// 0 copied; -1 for a null or empty name, an unreadable source, or a destination that is the
// source itself (the same name ignoring case, or the same file reached another way).
std::int16_t CopyDiskFile(const char* source, const char* destination);
// Free bytes on drive n (1 = A, ...; 0 = the current drive), as a 64-bit count.
std::uint64_t GetDriveFreeSpace(std::int16_t drive);
// The drive type code of the drive that starts the path (a path without a drive letter, or null,
// means the current drive).
std::int16_t GetPathDriveType(const char* path);
