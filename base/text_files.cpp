/*
 * Moves text between files and line lists, with FormFilePath settling the path before a file is
 * opened. LoadLineList appends after the list's last line, and SaveLineList follows the next links
 * and writes through a SafeSave. LineListBuilder keeps its own list and tail, remembers a failed
 * insertion and passes the list to SaveLineList.
 */
#include "base/text_files.h"

#include "base/csv_fields.h"
#include "base/paths.h"
#include "base/safe_save.h"
#include "base/strings.h"

#include <cstring>
#include <string>

namespace {

// Forms the file's path as every file operation here does; false when it cannot be used.
bool FormFilePath(char* folder, char* name, char* path) {
    path[0] = '\0';
    if (!folder || !name) return false;
    if (!folder[0]) {
        if (std::strlen(name) >= kPathBufferSize) return false;
        std::strcpy(path, name);
        return true;
    }
    if (JoinPath(folder, name, path) != 0) return false;
    char probe[kPathBufferSize + 1];
    // A folder as short as "C:" gets a backslash, so the probe tests the root and not the drive's
    // current folder.
    std::snprintf(probe, sizeof probe, std::strlen(folder) < 3 ? "%s\\" : "%s", folder);
    return _access(probe, 0) == 0;
}

// Reads one line without its line feed; false at the end of the file with nothing read.
bool ReadLine(FILE* file, std::string& line) {
    line.clear();
    int c = 0;
    while ((c = std::getc(file)) != EOF) {
        if (c == '\n') return true;
        line += static_cast<char>(c);
    }
    // "a\nb" gives two lines although the second has no line feed, while "a\n" gives one, with no
    // empty line after it.
    return !line.empty();
}

} // namespace

FILE* OpenPathFile(char* folder, char* name, char* pathOut, const char* mode) {
    char path[kPathBufferSize];
    if (pathOut) pathOut[0] = '\0';
    if (!FormFilePath(folder, name, path) || !mode) return nullptr;
    if (pathOut) std::strcpy(pathOut, path);
    return CrtFopen(path, mode);
}

std::int16_t LoadLineList(char* folder, char* name, LineList* list, std::int16_t maxLength,
                          std::int16_t checkText) {
    char path[kPathBufferSize];
    if (!list || !FormFilePath(folder, name, path)) return -1;
    FILE* file = CrtFopen(path, "rb");
    if (!file) return -1;
    std::size_t limit = maxLength > 0 ? static_cast<std::size_t>(maxLength)
                                      : static_cast<std::size_t>(kMaxLinePayload - 1);
    // The tail is looked up once and then carried along, which keeps file order without searching
    // the list for each line.
    TextLine* last = GetLastLine(*list);
    std::string line;
    std::int16_t result = 0;
    while (ReadLine(file, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.pop_back();
        // The length is tested after trimming, so with maxLength 3 the line "abc" followed by
        // blanks and a CR still passes.
        if (line.size() > limit) {
            result = kLineTooLong;
            break;
        }
        // A NUL inside the line would end c_str() early and hide the rest from IsTextLine, so it
        // is looked for first.
        if (checkText && (line.find('\0') != std::string::npos || !IsTextLine(line.c_str()))) {
            result = -2;
            break;
        }
        TextLine* added = InsertLine(list, last, line.c_str(), 0, 1);
        if (!added) {
            result = -2;
            break;
        }
        last = added;
    }
    // getc returns EOF for a read error too; only ferror tells it from the real end.
    if (result == 0 && std::ferror(file)) result = -2;
    std::fclose(file);
    return result;
}

std::int16_t SaveLineList(char* folder, char* name, TextLine* firstLine) {
    char path[kPathBufferSize];
    if (!firstLine || !FormFilePath(folder, name, path)) return -1;
    SafeSave save;
    if (BeginSafeSave(&save, path) != 0) return -1;
    for (TextLine* line = firstLine; line; line = line->next) {
        char* text = GetLineText(line);
        TrimTrailingBlanks(text);
        if (!SafeSaveWrite(&save, text, std::strlen(text)) || !SafeSaveWrite(&save, "\r\n", 2)) {
            CancelSafeSave(&save);
            return -2;
        }
    }
    return EndSafeSave(&save) == 0 ? 0 : -2;
}

void LineListBuilder::Add(const char* text) {
    // Once ok_ is false it stays false, so later calls add nothing after the gap.
    if (!ok_) return;
    TextLine* line = InsertLine(&list_, last_, text, 0, 1);
    if (line) last_ = line;
    ok_ = line != nullptr;
}

void LineListBuilder::AddDescribedHeader(const char* header, const char* desc1,
                                         const char* desc2) {
    Add(header);
    Add("");
    // A null description still writes its line, as ";Desc1=" with nothing behind it.
    Add(std::string(";Desc1=") + (desc1 ? desc1 : ""));
    Add(std::string(";Desc2=") + (desc2 ? desc2 : ""));
}

std::int16_t LineListBuilder::Save(const char* folder, const char* name) {
    if (!ok_) return -1;
    char folderCopy[kPathBufferSize];
    char nameCopy[kPathBufferSize];
    // SaveLineList takes writable strings, so it gets local copies. The list stays with the
    // builder, whose destructor frees it; a builder without lines gets -1 from SaveLineList.
    CopyString(folderCopy, folder ? folder : "", kPathBufferSize - 1);
    CopyString(nameCopy, name ? name : "", kPathBufferSize - 1);
    return SaveLineList(folderCopy, nameCopy, list_);
}
