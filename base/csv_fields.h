// Splitting a text line into comma fields, and the plain-text test of the text-file readers.
#pragma once

#include <cstdint>

// One field of a split line: its first character's offset and its length; (-1, 0) when the line
// does not have the field.
struct CsvField {
    std::int16_t offset;
    std::int16_t length;
};

// Fields are separated by commas; leading blanks are skipped, trailing blanks of an unquoted field
// belong to it; a double quote starts a field that runs to the next double quote (commas inside
// belong to it). Returns the number of fields seen (0 for an empty line), at most maxFields.
std::int16_t SplitCsvFields(const char* line, CsvField* fields, std::int16_t maxFields);
// Copies field n (at most size - 1 characters) into the buffer: 0, or 1 when n is outside
// 0 ... count-1 or the field is missing (the buffer then empty).
std::int16_t GetCsvField(const char* line, const CsvField* fields, std::int16_t count,
                         std::int16_t n, char* buffer, std::int16_t size);
// 1 when every character is TAB or 32 and above (128-255 included) and there are at most 256.
std::int16_t IsTextLine(const char* text);
// The same character test for a line of any length.
std::int16_t IsPlainText(const char* text);
