/*
 * Turns error codes into message boxes and file names into type bits, both by table lookup.
 * ShowError sizes a buffer, has FormatErrorText fill it from the message table, and shows it under
 * the program title. GetFileType works apart from the boxes and compares just the extension,
 * without opening the file.
 */
#include "engine/error_messages.h"

#include "engine/app_settings.h"
#include "platform/win32.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Indexed directly by ErrorCode, so an entry's position is its code: inserting or removing a line
// shifts the messages after it. Index 0 is unused.
const char* const kErrorMessages[40] = {
    nullptr,
    "Path not found",
    "File not found",
    "Open error",
    "Read error",
    "Write error",
    "Illegal file format",
    "File corrupted",
    "Not an ASCII file",
    "Out of memory",
    "Warning error  :  Font empty...!",
    "Illegal character font",
    "Outline character data corrupted",
    "Character Too Big!",
    "Frame too small!",
    "Chart axis range is zero!",
    "No chart variables selected!",
    "Calculation range error!",
    "Can't find style sheet font!",
    "Illegal combination of chart types.",
    "QEK Call error",
    "QEK Call error - out of stack space",
    "Can't find chart file!",
    "EndLoop without Loop",
    "GoSub nesting limit exceeded",
    "Can't find Image!",
    "Undefined Label",
    "Loop nesting limit exceeded",
    "Undefined operator",
    "Return without GoSub",
    "RTE error, NULL font pointer",
    "Stack overflow",
    "Stack underflow",
    "QEK stack error - State mismatch",
    "Break in QEK program (STOP)",
    "Unknown QEK command",
    "Variable already exists",
    "Variable limit exceeded",
    "Undefined QEK variable",
    "",
};

struct FileTypeEntry {
    const char* extension;
    std::uint32_t bit;
};

// Scanned from the top, ignoring case; the first equal extension decides.
const FileTypeEntry kFileTypes[] = {
    {"QEZ", kFileTypeQez}, {"QEK", kFileTypeQek}, {"WMF", kFileTypeWmf}, {"AI", kFileTypeAi},
    {"EPS", kFileTypeEps}, {"BMP", kFileTypeBmp}, {"PCX", kFileTypePcx}, {"TIF", kFileTypeTif},
    {"QOF", kFileTypeQof}, {"TTF", kFileTypeTtf}, {"PSF", kFileTypePsf}, {"QCS", kFileTypeQcs},
    {"QTS", kFileTypeQts}, {"QLS", kFileTypeQls}, {"CSV", kFileTypeCsv}, {"TXT", kFileTypeTxt},
    {"QMS", kFileTypeQms}, {"QMZ", kFileTypeQmz}, {"QDP", kFileTypeQdp}, {"ICO", kFileTypeIco},
    {"WAV", kFileTypeWav},
};

} // namespace

const char* GetErrorMessage(int code) {
    if (code < 1 || code > 39) return nullptr;
    return kErrorMessages[code];
}

void FormatErrorText(char* out, std::size_t size, const char* text, int code) {
    if (!out || size == 0) return;
    if (!text) text = "";
    // Tested before the lookup, since a code carrying this bit lies outside the table.
    if (code & kErrorTextOnly) {
        std::snprintf(out, size, "%s", text);
        return;
    }
    const char* message = GetErrorMessage(code);
    // Covers codes outside 1..39 as well as code 39, whose entry is empty. Code 2 with text
    // "a.qek" gives "[2] : File not found", then "a.qek" on the next line.
    if (!message || message[0] == '\0') message = "UNKNOWN ERROR";
    if (text[0] != '\0')
        std::snprintf(out, size, "[%d] : %s\n%s", code, message, text);
    else
        std::snprintf(out, size, "[%d] : %s", code, message);
}

int ShowError(const char* text, int code) {
    // The caller's text may be a whole line or path: the box text grows to hold it, and is cut
    // to the fixed buffer only when no memory is left.
    char fixed[512];
    // The 64 extra bytes cover the bracketed code, the longest message (35 characters), the line
    // break and the terminator. A text of 448 characters gives 512 and still uses the fixed
    // buffer; 449 characters go to the heap.
    std::size_t size = (text ? std::strlen(text) : 0) + 64;
    char* box = size > sizeof fixed ? static_cast<char*>(std::malloc(size)) : nullptr;
    if (!box) {
        box = fixed;
        // After a failed allocation size must drop to the buffer's real length, because snprintf
        // is bounded by it.
        size = std::min(size, sizeof fixed);
    }
    FormatErrorText(box, size, text, code);
    int result = MessageBoxA(nullptr, box, GetSettings()->title, MB_TASKMODAL | MB_ICONERROR);
    // Only a heap buffer may be freed; box can also point at the array on the stack.
    if (box != fixed) std::free(box);
    return result;
}

int AskYesNoCancel(const char* text) {
    int answer = MessageBoxA(nullptr, text ? text : "", GetSettings()->title,
                             MB_TASKMODAL | MB_ICONQUESTION | MB_YESNOCANCEL);
    if (answer == IDYES) return 0;
    if (answer == IDNO) return -2;
    // Closing the box counts as Cancel, and so does a box that could not be shown.
    return -1;
}

std::uint32_t GetFileType(const char* name) {
    if (!name || name[0] == '\0') return 0;
    // The search starts at the second character, so ".qof" has no extension, while "a.b.qof"
    // yields "qof" from its last dot.
    const char* dot = std::strrchr(name + 1, '.');
    if (!dot) return 0;
    const char* extension = dot + 1;
    for (const FileTypeEntry& entry : kFileTypes)
        if (strcasecmp(extension, entry.extension) == 0) return entry.bit;
    return 0;
}
