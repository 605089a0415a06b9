// The movie package (QMZ): a movie's script and every file it uses in one file. The package image
// is a 160-byte header ("QM", member count, program version, flags, date of writing), one 24-byte
// directory entry per member and the members back to back; integers are little-endian. With the
// compression flag the file holds the image's first 8 bytes, the length of the rest and the rest
// LZARI-coded.
#pragma once

#include "base/line_list.h"
#include "movies/movie_model.h"

#include <cstdint>

// One directory entry: the member's file name without folder (at most 12 characters,
// zero-filled), its size and its offset from the start of the package image.
struct QmzDirEntry {
    char name[16];
    std::uint32_t size;
    std::uint32_t offset;
};
static_assert(sizeof(QmzDirEntry) == 24);

// The writer's record of a member (a fixed-size line): its entry and its folder, once located its
// full path.
struct QmzMember {
    QmzDirEntry entry;
    char path[260];
};

// Package flags: the script member rebuilt and the QEK drawings token-coded; the file compressed.
inline constexpr std::int16_t kQmzRebuilt = 0x3;
inline constexpr std::int16_t kQmzCompressed = 0x10;
// What the movie editor writes.
inline constexpr std::int16_t kQmzProgramFlags = 0x12;
inline constexpr int kQmzHeaderSize = 160;
inline constexpr int kQmzMaxNameLength = 12;

// Packs the movie as saved in its script file (folder and scriptName of the state) with its
// background drawings and the frame files of every cel into folder\name; with kQmzCompressed it
// is written as "$QMZTEMP.QMZ" beside the target first and then compressed over it. The movie in
// memory is left as it was (unsaved changes included). 0 done; -1 for no state, no script name,
// no scene, a member name over 12 characters (a box says so), a member that cannot be found (error
// 1), read or written (errors 3, 4, 5), or an output that cannot be written. On failure an old
// file of the target's name stays as it was.
std::int16_t WriteQmzPackage(MovieState* state, const char* folder, const char* name,
                             std::int16_t flags);

// Opens a package for reading members: its image (expanded into "$QMZTEMP.QMI" beside the
// package when it is compressed) becomes the state's package file, its flags packageFlags and its
// directory packageDirectory. Every entry is checked: a plain file name of 1 to 12 characters (no
// folder, drive or wildcard characters, not "." or ".."), and size and offset inside the image.
// 0; -1 for no state or a file that cannot be read; -2 for a file that is not a movie package
// (wrong magic, truncated, damaged compression, an entry that fails the checks).
std::int16_t OpenQmzPackage(MovieState* state, const char* folder, const char* name);
// Frees the directory, deletes the expanded image and clears the package fields.
void CloseQmzPackage(MovieState* state);

// Reads the member called name (ignoring case) from the open package. A QEK drawing (type
// exactly QEK) or the movie script (type QMS) has its lines appended to *list (token-decoded when
// the package codes them; the script is always text). A WMF or BMP member is copied into
// "$QMZTEMP.WMF" or "$QMZTEMP.BMP" in the package folder, whose full path goes to path (260
// bytes); the caller deletes the file. Other types: nothing done. 0; -1 no package, no such
// member, or a read or copy failure; -2 a member line that is not plain text. On failure the
// lines this call appended are removed again.
std::int16_t ExtractQmzMember(MovieState* state, const char* name, LineList* list,
                              std::uint32_t type, char* path);
