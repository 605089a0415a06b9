/*
 * Turns one field of a raw record into cell text and back. FormatCell and StoreCell run the same
 * way: check that the field lies inside the record, step to its offset, then switch on the
 * column's type. Text is handled as bytes with explicit limits, while numbers and dates are copied
 * at the width of their C++ type, not of column.size. A column's size must therefore be the one
 * ColumnFieldSize gives for its type, or the bounds check and the copy disagree.
 */
#include "toolkit/table_column.h"

#include "base/number_scanner.h"
#include "base/packed_date.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// A field at offset 10 of size 4 needs a record of at least 14 bytes. Size 0, which
// ColumnFieldSize gives for an unknown type, never fits; this also keeps the size - 1 in StoreCell
// from wrapping.
bool FieldFits(const TableColumn& column, std::size_t recordLength) {
    return column.size > 0 && static_cast<std::size_t>(column.offset) + column.size <= recordLength;
}

// Copies the bytes because a field may start at any offset, where reading through a cast pointer
// could be misaligned.
template <typename T> T ReadField(const unsigned char* field) {
    T value;
    std::memcpy(&value, field, sizeof value);
    return value;
}

// T is deduced from the argument and decides how many bytes are written, so callers cast to the
// stored type first; a plain int would overrun a 2-byte field.
template <typename T> void WriteField(unsigned char* field, T value) {
    std::memcpy(field, &value, sizeof value);
}

// A decimal integer ('12.7' is 12, letters 0), kept within lo ... hi.
long long ReadInteger(const char* text, long long lo, long long hi) {
    long long value = 0;
    NumberScanner(text).Integer(&value);
    // Clamped while still wide: 40000 for a short column becomes 32767, where a bare cast would
    // give -25536.
    return std::clamp(value, lo, hi);
}

// A decimal number; 0 when there is none or no finite value holds it.
double ReadNumber(const char* text) {
    double value = 0;
    NumberScanner(text).Double(&value);
    return value;
}

// Copies at most limit bytes of text and terminates.
void CopyTerminated(unsigned char* field, const char* text, std::size_t limit) {
    // limit leaves out the NUL, so the field needs limit + 1 bytes. Bytes behind the NUL keep
    // their old contents.
    const std::size_t n = std::min(std::strlen(text), limit);
    std::memcpy(field, text, n);
    field[n] = '\0';
}

} // namespace

std::uint16_t ColumnFieldSize(std::uint16_t type, std::uint16_t givenSize) {
    switch (type) {
    case ColumnChars:
    case ColumnString:
    case ColumnText:
        return std::clamp<std::uint16_t>(givenSize, 1, kMaxTextColumnSize);
    case ColumnDate:
    case ColumnLong:
    case ColumnFloat:
        return 4;
    case ColumnShort:
    case ColumnUShort:
        return 2;
    case ColumnDouble:
        return 8;
    case ColumnPath:
        return kPathColumnSize;
    default:
        return 0;
    }
}

void FormatCell(const TableColumn& column, const void* record, std::size_t recordLength, char* out,
                std::size_t outSize) {
    if (!out || outSize == 0) return;
    // Set first, so that a bad record, a field that does not fit and a type without a text all
    // leave an empty string.
    out[0] = '\0';
    if (!record || !FieldFits(column, recordLength)) return;
    const auto* field = static_cast<const unsigned char*>(record) + column.offset;
    const int decimals = std::min<int>(column.decimals, 9);
    switch (column.type) {
    case ColumnChars:
        if (column.size == 1) {
            std::snprintf(out, outSize, "%c", static_cast<char>(field[0]));
        } else {
            // The smallest of three bounds: size 20 with maxInput 8 and a large buffer shows at
            // most 8 characters. The field may be full without a NUL, hence the bounded search
            // instead of strlen.
            const std::size_t limit = std::min<std::size_t>(
                {column.maxInput ? column.maxInput : column.size, column.size, outSize - 1});
            const void* end = std::memchr(field, 0, limit);
            const std::size_t n =
                end ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - field)
                    : limit;
            std::memcpy(out, field, n);
            out[n] = '\0';
        }
        break;
    case ColumnString:
    case ColumnText: {
        const std::size_t limit = std::min<std::size_t>(column.size, outSize - 1);
        const void* end = std::memchr(field, 0, limit);
        const std::size_t n =
            end ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - field) : limit;
        std::memcpy(out, field, n);
        out[n] = '\0';
        break;
    }
    case ColumnDate:
        FormatDate(ReadField<PackedDate>(field), 2, 0, 1, 1, 2, "", "/", "/", out, outSize);
        break;
    case ColumnShort:
        std::snprintf(out, outSize, "%d", ReadField<std::int16_t>(field));
        break;
    case ColumnUShort:
        std::snprintf(out, outSize, "%d", ReadField<std::uint16_t>(field));
        break;
    case ColumnLong:
        std::snprintf(out, outSize, "%ld", static_cast<long>(ReadField<std::int32_t>(field)));
        break;
    case ColumnFloat:
        std::snprintf(out, outSize, "%-.*f", decimals,
                      static_cast<double>(ReadField<float>(field)));
        break;
    case ColumnDouble:
        std::snprintf(out, outSize, "%.*f", decimals, ReadField<double>(field));
        break;
    default: // paths and unknown types show nothing
        break;
    }
}

void StoreCell(const TableColumn& column, void* record, std::size_t recordLength,
               const char* text) {
    if (!record || !text || !FieldFits(column, recordLength)) return;
    auto* field = static_cast<unsigned char*>(record) + column.offset;
    switch (column.type) {
    case ColumnChars:
        // A single character has no terminator, and empty text stores NUL. Longer fields keep a
        // byte for it: size 10 takes 9 bytes with maxInput 0 or 20, and 4 with maxInput 4.
        if (column.size == 1)
            field[0] = static_cast<unsigned char>(text[0]);
        else
            CopyTerminated(
                field, text,
                std::min<std::size_t>(column.maxInput ? column.maxInput : column.size - 1u,
                                      column.size - 1u));
        break;
    case ColumnString:
    case ColumnText:
        CopyTerminated(field, text, column.size - 1u);
        break;
    case ColumnDate: {
        // Parts that ParseDate does not set reach MakeDate as 0.
        std::int16_t year = 0, month = 0, day = 0;
        ParseDate(2, &year, &month, &day, text);
        WriteField<PackedDate>(field, MakeDate(year, month, day));
        break;
    }
    case ColumnShort:
        WriteField(field, static_cast<std::int16_t>(ReadInteger(text, -32768, 32767)));
        break;
    case ColumnUShort:
        WriteField(field, static_cast<std::uint16_t>(ReadInteger(text, 0, 65535)));
        break;
    case ColumnLong:
        WriteField(field, static_cast<std::int32_t>(
                              ReadInteger(text, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max())));
        break;
    case ColumnFloat: {
        float value = 0;
        NumberScanner(text).Decimal(&value);
        WriteField(field, value);
        break;
    }
    case ColumnDouble:
        WriteField(field, ReadNumber(text));
        break;
    default: // a path (or unknown) column cannot be changed
        break;
    }
}
