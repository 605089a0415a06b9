#include "base/ui_text_table.h"

#include "base/paths.h"
#include "base/text_files.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kHeaderKey[] = "startindex=";
constexpr std::size_t kHeaderKeyLength = sizeof kHeaderKey - 1;

// Reads one whole line, without its line end; false at the end of the file with nothing read.
// Long lines are never cut into pieces, so no part of one can pass for an entry of its own.
bool ReadWholeLine(FILE* file, std::string& line) {
    line.clear();
    int c = 0;
    while ((c = std::getc(file)) != EOF) {
        if (c == '\n') return true;
        line += static_cast<char>(c);
    }
    return !line.empty();
}

void TrimLineEnd(std::string& line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.pop_back();
}

// "StartIndex=" in any case followed by a decimal number (its leading digits count).
bool ParseHeader(const std::string& line, long& number) {
    if (line.size() <= kHeaderKeyLength) return false;
    for (std::size_t i = 0; i < kHeaderKeyLength; ++i) {
        char c = line[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kHeaderKey[i]) return false;
    }
    std::size_t at = kHeaderKeyLength;
    if (line[at] < '0' || line[at] > '9') return false;
    number = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at)
        if (number < 100000) number = number * 10 + (line[at] - '0');
    return true;
}

// "D", three digits, "=" and a non-empty text.
bool ParseEntry(const std::string& line, int& number, std::size_t& textStart) {
    if (line.size() < 6 || line[0] != 'D' || line[4] != '=') return false;
    number = 0;
    for (int i = 1; i <= 3; ++i) {
        char c = line[static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    textStart = 5;
    return true;
}

// Backslash-n becomes CR LF and backslash-t a blank and a TAB; both keep their length.
void ConvertEscapes(char* text, std::size_t length) {
    for (std::size_t i = 0; i + 1 < length; ++i) {
        if (text[i] != '\\') continue;
        if (text[i + 1] == 'n') {
            text[i] = '\r';
            text[i + 1] = '\n';
        } else if (text[i + 1] == 't') {
            text[i] = ' ';
            text[i + 1] = '\t';
        }
    }
}

// Writable copies of a folder and a name, as the path helpers take them; false when either is
// missing or too long.
bool CopyPathParts(const char* folder, const char* name, char* folderCopy, char* nameCopy) {
    if (!folder || !name || std::strlen(folder) >= kPathBufferSize ||
        std::strlen(name) >= kPathBufferSize)
        return false;
    std::strcpy(folderCopy, folder);
    std::strcpy(nameCopy, name);
    return true;
}

} // namespace

std::uint16_t LoadUiTexts(const char* folder, const char* name, char* buffer,
                          std::uint16_t bufferSize, char** table, std::int16_t count,
                          std::int16_t section, std::int16_t allSections) {
    if (!buffer || bufferSize == 0) return 0;
    std::memset(buffer, 0, bufferSize);
    if (table)
        for (std::int16_t i = 0; i < count; ++i) table[i] = buffer;
    char folderCopy[kPathBufferSize];
    char nameCopy[kPathBufferSize];
    if (!table || !CopyPathParts(folder, name, folderCopy, nameCopy)) return 0;
    FILE* file = OpenPathFile(folderCopy, nameCopy, nullptr, "r");
    if (!file) return 0;

    std::size_t used = 1;
    long base = -1; // no section open
    std::string line;
    while (ReadWholeLine(file, line)) {
        TrimLineEnd(line);
        if (line.empty() || line[0] == ';' || line[0] == '*') continue;
        long number = 0;
        int entry = 0;
        std::size_t textStart = 0;
        if (ParseHeader(line, number)) {
            if (allSections)
                base = number;
            else if (number == section)
                base = 0;
            else if (number > section)
                break;
        } else if (base >= 0 && ParseEntry(line, entry, textStart)) {
            const long index = base + entry;
            if (index < 0 || index >= count) break;
            const std::size_t length = line.size() - textStart;
            if (length + used + 1 >= bufferSize) break;
            std::memcpy(buffer + used, line.data() + textStart, length);
            buffer[used + length] = '\0';
            table[index] = buffer + used;
            used += length + 1;
        }
    }
    std::fclose(file);
    ConvertEscapes(buffer, used);
    return static_cast<std::uint16_t>(used);
}

BOOL ShowHelp(HWND hwnd, const char* folder, const char* name, int contextId) {
#ifdef HELP_CONTEXT
    if (contextId == -1) return WinHelpA(hwnd, nullptr, HELP_QUIT, 0);
    char folderCopy[kPathBufferSize];
    char nameCopy[kPathBufferSize];
    char helpFile[kPathBufferSize];
    bool haveFile = CopyPathParts(folder, name, folderCopy, nameCopy) && folder[0] && name[0] &&
                    JoinPath(folderCopy, nameCopy, helpFile) == 0 &&
                    std::strlen(helpFile) + 4 < kPathBufferSize;
    if (haveFile) {
        std::strcat(helpFile, ".HLP");
        haveFile = _access(helpFile, 4) == 0;
    }
    if (!haveFile) return WinHelpA(hwnd, nullptr, HELP_HELPONHELP, 0);
    return WinHelpA(hwnd, helpFile, contextId == 0 ? HELP_INDEX : HELP_CONTEXT,
                    static_cast<ULONG_PTR>(contextId));
#else
    // This platform has no help viewer: the caller's failure path runs.
    (void)hwnd;
    (void)folder;
    (void)name;
    (void)contextId;
    return FALSE;
#endif
}

void DrawResourceIcon(HWND hwnd, HINSTANCE instance, int x, int y, int iconId) {
    if (iconId == 0) return;
    HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(iconId));
    if (!icon) return;
    if (HDC dc = GetDC(hwnd)) {
        DrawIcon(dc, x, y, icon);
        ReleaseDC(hwnd, dc);
    }
    DestroyIcon(icon);
}
