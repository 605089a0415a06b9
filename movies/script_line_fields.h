// The comma fields of one movie script line (at most 40, each read into 260 bytes), converted
// into the fields of a record: a field the line does not have leaves the record's value alone.
#pragma once

#include "base/csv_fields.h"

#include <cstddef>
#include <cstdint>

class ScriptLineFields {
public:
    explicit ScriptLineFields(const char* line);
    // Decimal integer, clamped to low ... high.
    void Integer(int n, std::int16_t* out, long low, long high);
    // Signed 32-bit decimal (a colour or flag word); its unsigned form reads the same.
    void Word(int n, std::uint32_t* out);
    // Decimal, clamped to low ... high (a value that is no number gives low).
    void Decimal(int n, float* out, float low, float high);
    // Text cut to size - 1 characters.
    void Text(int n, char* out, std::size_t size);

private:
    static constexpr std::int16_t kMaxFields = 40;
    static constexpr std::int16_t kFieldBuffer = 260;
    bool Get(int n);
    const char* line_;
    CsvField fields_[kMaxFields];
    std::int16_t count_;
    char text_[kFieldBuffer];
};
