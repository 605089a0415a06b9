/*
 * Cuts a line into offset and length pairs without changing or copying it, then copies out single
 * fields on request. The pairs mean nothing without their line, so GetCsvField must get the same
 * text that SplitCsvFields saw. Two further tests tell text from binary data by its control
 * characters.
 */
#include "base/csv_fields.h"

#include <cstring>

std::int16_t SplitCsvFields(const char* line, CsvField* fields, std::int16_t maxFields) {
    if (!fields || maxFields <= 0) return 0;
    // Fields skipped by adjacent commas keep this mark: "a,,b" leaves field 1 at (-1, 0), which
    // GetCsvField reports as missing.
    for (std::int16_t k = 0; k < maxFields; ++k) fields[k] = CsvField{-1, 0};
    if (!line || !line[0]) return 0;
    std::int32_t j = 0;
    std::int16_t i = 0;
    for (;;) {
        while (line[j] == ' ' || line[j] == '\t') ++j;
        if (!line[j]) break;
        if (line[j] == ',') {
            // A comma after the last slot ends the split, so the rest of the line is dropped.
            if (i == maxFields - 1) break;
            ++i;
            ++j;
            continue;
        }
        std::int32_t start = 0;
        std::int32_t end = 0;
        if (line[j] == '"') {
            start = j + 1;
            end = start;
            while (line[end] && line[end] != '"') ++end;
            j = end;
            // Text between the closing quote and the next comma is skipped: "ab"x,c gives ab and
            // c.
            if (line[j] == '"') ++j;
            while (line[j] && line[j] != ',') ++j;
        } else {
            start = j;
            end = start;
            while (line[end] && line[end] != ',') ++end;
            j = end;
        }
        fields[i] =
            CsvField{static_cast<std::int16_t>(start), static_cast<std::int16_t>(end - start)};
    }
    // A trailing comma counts: "a," returns 2 with field 1 missing.
    return static_cast<std::int16_t>(i + 1);
}

std::int16_t GetCsvField(const char* line, const CsvField* fields, std::int16_t count,
                         std::int16_t n, char* buffer, std::int16_t size) {
    if (buffer && size > 0) std::memset(buffer, 0, static_cast<std::size_t>(size));
    if (!line || !fields || !buffer || size <= 0 || n < 0 || n >= count || fields[n].offset < 0)
        return 1;
    // One byte stays reserved for the terminator: size 4 copies at most 3 characters.
    std::int16_t length =
        fields[n].length < size - 1 ? fields[n].length : static_cast<std::int16_t>(size - 1);
    std::memcpy(buffer, line + fields[n].offset, static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return 0;
}

std::int16_t IsTextLine(const char* text) {
    if (!text) return 1;
    for (int k = 0; text[k]; ++k) {
        if (k >= 256) return 0;
        unsigned char c = static_cast<unsigned char>(text[k]);
        if (c < 32 && c != '\t') return 0;
    }
    return 1;
}

std::int16_t IsPlainText(const char* text) {
    if (!text) return 1;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 && c != '\t') return 0;
    }
    return 1;
}
