// The program's numbered error messages, the file-type bits of the file extensions, and the
// error and question boxes.
#pragma once

#include <cstddef>
#include <cstdint>

enum ErrorCode : int {
    ErrorPathNotFound = 1,
    ErrorFileNotFound = 2,
    ErrorOpen = 3,
    ErrorRead = 4,
    ErrorWrite = 5,
    ErrorIllegalFileFormat = 6,
    ErrorFileCorrupted = 7,
    ErrorNotAscii = 8,
    ErrorOutOfMemory = 9,
    ErrorFontEmpty = 10,
    ErrorIllegalFont = 11,
    ErrorOutlineCorrupted = 12,
    ErrorCharacterTooBig = 13,
    ErrorFrameTooSmall = 14,
    ErrorChartAxisRange = 15,
    ErrorNoChartVariables = 16,
    ErrorCalculationRange = 17,
    ErrorStyleSheetFont = 18,
    ErrorChartCombination = 19,
    ErrorQekCall = 20,
    ErrorQekCallStack = 21,
    ErrorChartFile = 22,
    ErrorEndLoopWithoutLoop = 23,
    ErrorGoSubNesting = 24,
    ErrorImageNotFound = 25,
    ErrorUndefinedLabel = 26,
    ErrorLoopNesting = 27,
    ErrorUndefinedOperator = 28,
    ErrorReturnWithoutGoSub = 29,
    ErrorNullFont = 30,
    ErrorStackOverflow = 31,
    ErrorStackUnderflow = 32,
    ErrorStateMismatch = 33,
    ErrorStop = 34,
    ErrorUnknownCommand = 35,
    ErrorVariableExists = 36,
    ErrorVariableLimit = 37,
    ErrorUndefinedVariable = 38,
};

// A code with this bit shows the caller's text alone.
inline constexpr int kErrorTextOnly = 0x8000;

// The message of a code; "" for code 39, null outside 1..39.
const char* GetErrorMessage(int code);
// The text of the error box: "[%d] : %s" (or "UNKNOWN ERROR"), then the caller's text on a
// line of its own; with kErrorTextOnly the text alone.
void FormatErrorText(char* out, std::size_t size, const char* text, int code);
// Shows the error box (task-modal, program title, error icon); returns the box's result.
int ShowError(const char* text, int code);
// Yes/No/Cancel question box with the program title: 0 Yes, -2 No, -1 Cancel or closed.
int AskYesNoCancel(const char* text);

inline constexpr std::uint32_t kFileTypeQez = 0x80;
inline constexpr std::uint32_t kFileTypeQek = 0x100;
inline constexpr std::uint32_t kFileTypeWmf = 0x200;
inline constexpr std::uint32_t kFileTypeAi = 0x400;
inline constexpr std::uint32_t kFileTypeEps = 0x800;
inline constexpr std::uint32_t kFileTypeBmp = 0x1000;
inline constexpr std::uint32_t kFileTypePcx = 0x2000;
inline constexpr std::uint32_t kFileTypeTif = 0x4000;
inline constexpr std::uint32_t kFileTypeQof = 0x10000;
inline constexpr std::uint32_t kFileTypeTtf = 0x20000;
inline constexpr std::uint32_t kFileTypePsf = 0x40000;
inline constexpr std::uint32_t kFileTypeQcs = 0x100000;
inline constexpr std::uint32_t kFileTypeQts = 0x200000;
inline constexpr std::uint32_t kFileTypeQls = 0x400000;
inline constexpr std::uint32_t kFileTypeCsv = 0x800000;
inline constexpr std::uint32_t kFileTypeTxt = 0x1000000;
inline constexpr std::uint32_t kFileTypeQms = 0x2000000;
inline constexpr std::uint32_t kFileTypeQmz = 0x4000000;
inline constexpr std::uint32_t kFileTypeQdp = 0x8000000;
inline constexpr std::uint32_t kFileTypeIco = 0x10000000;
inline constexpr std::uint32_t kFileTypeWav = 0x20000000;

// The bit of the name's extension (the text after the last '.' that is not the first
// character), compared ignoring case; 0 for no extension or an unknown one.
std::uint32_t GetFileType(const char* name);
