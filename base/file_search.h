// A one-at-a-time directory search over the whole program.
#pragma once

#include <cstdint>

// One directory entry; the times are the last-write time in local time.
struct FoundFileInfo {
    char name[260];    // without folder, at most 259 characters
    std::int64_t size; // bytes (64-bit, so files of 2 GiB and more read right)
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    std::int32_t hour;
    std::int32_t minute;
    std::int32_t second;
    std::uint32_t attributes; // the file attribute bits
    std::int32_t isFolder;
};

// first non-zero starts a new search for the wildcard pattern ("folder\*.EXT"); first zero goes
// on with the kept search. 0 when an entry was found (info filled), 1 when there is none (more).
// info is cleared before every step.
std::int16_t FindFileEntry(const char* pattern, FoundFileInfo* info, std::int16_t first);
