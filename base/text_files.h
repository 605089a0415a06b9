// Opening a file in a folder, and reading and writing text files line by line as line lists.
// Readers take LF and CR LF line ends alike, also a last line without one; the writer writes
// CR LF. Results: 0 success, -1 bad argument or cannot open, -2 failure while reading or writing.
#pragma once

#include "base/line_list.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The result of LoadLineList for a line longer than maxLength (nothing is cut or split).
constexpr std::int16_t kLineTooLong = -3;

// Opens folder\name (the name alone for an empty folder, which then need not exist) as a stream
// in the given mode; null when the folder is null or missing or the file cannot be opened. The
// full path is left in pathOut (260 bytes).
FILE* OpenPathFile(char* folder, char* name, char* pathOut, const char* mode);

// Appends the file's lines to the list, each without its trailing CR, LF and blanks. With
// checkText every line must be plain text (IsTextLine). maxLength > 0 is the longest line the
// caller's format takes: a longer line stops the reading with kLineTooLong; 0 takes any line
// a list can hold. Lines appended before a failure stay in the list.
std::int16_t LoadLineList(char* folder, char* name, LineList* list, std::int16_t maxLength,
                          std::int16_t checkText);

// Writes firstLine and every line after it, each with its trailing blanks removed (also in the
// list) and a CR LF. The old file is replaced only when the whole new file was written: -1 no
// line or the file cannot be created, -2 a write, the flush, the close or the rename failed.
std::int16_t SaveLineList(char* folder, char* name, TextLine* firstLine);

// Collects the lines a writer is about to save. After the first line that cannot be added no
// more are taken and Save refuses, so a file is never written with lines missing.
class LineListBuilder {
public:
    LineListBuilder() = default;
    LineListBuilder(const LineListBuilder&) = delete;
    LineListBuilder& operator=(const LineListBuilder&) = delete;
    ~LineListBuilder() { FreeLineList(&list_); }

    void Add(const char* text);
    void Add(const std::string& text) { Add(text.c_str()); }
    // The opening the program's described files share: "[header]", "", ";Desc1=...",
    // ";Desc2=...".
    void AddDescribedHeader(const char* header, const char* desc1, const char* desc2);

    bool ok() const { return ok_; }
    LineList lines() const { return list_; }
    // SaveLineList of the lines to folder\name; -1 when a line could not be added.
    std::int16_t Save(const char* folder, const char* name);

private:
    LineList list_ = nullptr;
    TextLine* last_ = nullptr;
    bool ok_ = true;
};
