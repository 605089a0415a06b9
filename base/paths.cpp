/*
 * Joins and splits path text and finds the current folder and a module's location. JoinPath and
 * SplitPath share two helpers, one skipping leading backslashes and one cutting trailing ones, and
 * the cutting is done in the caller's own strings, which must be writable. Both empty their
 * outputs before reading the inputs, so an output must not share storage with an input.
 */
#include "base/paths.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Position past the leading backslashes.
std::size_t SkipLeadingBackslashes(const char* text) {
    std::size_t i = 0;
    while (text[i] == '\\') ++i;
    return i;
}

// Removes the trailing backslashes that follow the text past its leading ones.
void RemoveTrailingBackslashes(char* text, std::size_t start) {
    std::size_t end = std::strlen(text);
    while (end > start && text[end - 1] == '\\') --end;
    text[end] = '\0';
}

} // namespace

std::int16_t JoinPath(char* folder, char* name, char* out) {
    if (!out) return -1;
    out[0] = '\0';
    static char empty[1] = "";
    if (!folder) folder = empty;
    if (!name) name = empty;
    std::size_t folderStart = SkipLeadingBackslashes(folder);
    std::size_t nameStart = SkipLeadingBackslashes(name);
    bool hasFolder = folder[folderStart] != '\0';
    bool hasName = name[nameStart] != '\0';
    if (hasFolder) RemoveTrailingBackslashes(folder, folderStart);
    if (hasName) RemoveTrailingBackslashes(name, nameStart);
    // At most 254 characters pass, so the longest result, 255 with the separator, fits a 260-byte
    // buffer with its terminator.
    if (std::strlen(folder) + std::strlen(name) + 5 >= kPathBufferSize) return -1;
    std::string joined;
    // With both parts present the folder keeps its leading backslashes; a part standing alone
    // loses them.
    if (hasFolder && hasName)
        joined = std::string(folder) + '\\' + name;
    else if (hasFolder)
        joined = folder + folderStart;
    else if (hasName)
        joined = name + nameStart;
    std::memcpy(out, joined.c_str(), joined.size() + 1);
    return 0;
}

std::int16_t SplitPath(char* folderOut, char* nameOut, char* path) {
    if (folderOut) folderOut[0] = '\0';
    if (nameOut) nameOut[0] = '\0';
    if (!path || !path[0] || !folderOut || !nameOut) return -1;
    std::size_t start = SkipLeadingBackslashes(path);
    RemoveTrailingBackslashes(path, start);
    char work[kPathBufferSize];
    std::snprintf(work, sizeof work, "%s", path + start);
    std::size_t length = std::strlen(work);
    if (length < 2) return -1;
    // The scan runs from the end, so the last separator wins: "D:\a\b" gives "D:\a" and "b", while
    // "D:x" is cut after the colon into "D:" and "x".
    for (std::size_t i = length - 1; i >= 1; --i) {
        if (work[i] == '\\') {
            std::memcpy(folderOut, work, i);
            folderOut[i] = '\0';
            std::strcpy(nameOut, work + i + 1);
            return 0;
        }
        if (work[i] == ':') {
            std::memcpy(folderOut, work, i + 1);
            folderOut[i + 1] = '\0';
            std::strcpy(nameOut, work + i + 1);
            return 0;
        }
    }
    std::strcpy(nameOut, work);
    return 0;
}

void GetCurrentFolder(char* buffer) {
    if (!buffer) return;
    DWORD length = GetCurrentDirectoryA(kPathBufferSize, buffer);
    // A value at or above the buffer size is the space needed, not a length written, so the buffer
    // holds no usable path.
    if (length == 0 || length >= kPathBufferSize) {
        buffer[0] = '\0';
        return;
    }
    if (length >= 3 && buffer[length - 1] == '\\') buffer[length - 1] = '\0';
}

void GetModuleFolderAndName(HINSTANCE module, char* folderOut, char* nameOut) {
    char file[kPathBufferSize] = "";
    if (folderOut) folderOut[0] = '\0';
    if (nameOut) nameOut[0] = '\0';
    if (!folderOut || !nameOut) return;
    GetModuleFileNameA(module, file, kPathBufferSize);
    char* slash = file[0] ? std::strrchr(file + 1, '\\') : nullptr;
    if (!slash) {
        std::strcpy(folderOut, file);
        return;
    }
    *slash = '\0';
    std::strcpy(folderOut, file);
    std::strcpy(nameOut, slash + 1);
    // Only the last extension goes, so a.b.exe gives a.b, and a dot in first place stays.
    char* dot = nameOut[0] ? std::strrchr(nameOut + 1, '.') : nullptr;
    if (dot) *dot = '\0';
}
