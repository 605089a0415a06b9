// The columns of the data grid: how a field of a fixed-size record is stored, shown as the text
// of its cell and read back from what the user typed.
#pragma once

#include <cstddef>
#include <cstdint>

// How a field is stored (its size), shown and parsed.
constexpr std::uint16_t ColumnChars = 1;  // 1 ... 1024 characters; size 1 a single character
constexpr std::uint16_t ColumnString = 2; // a NUL-terminated string of 1 ... 1024 bytes
constexpr std::uint16_t ColumnText = 4;   // as a string
constexpr std::uint16_t ColumnDate = 16;  // a PackedDate, shown year/month/day with the full year
constexpr std::uint16_t ColumnShort = 32;
constexpr std::uint16_t ColumnUShort = 64;
constexpr std::uint16_t ColumnLong = 128;
constexpr std::uint16_t ColumnFloat = 256;   // with the column's decimals
constexpr std::uint16_t ColumnDouble = 512;  // with the column's decimals
constexpr std::uint16_t ColumnPath = 0x1000; // 260 bytes, shown as nothing, never changed

constexpr std::uint16_t kMaxTextColumnSize = 1024;
constexpr std::uint16_t kPathColumnSize = 260;

// Layout styles.
constexpr std::int32_t kColumnEditable = 0x1;
constexpr std::int32_t kColumnCentred = 0x20;
constexpr std::int32_t kColumnRight = 0x40;

// How a column is shown. Zero fields take defaults when stored (the width excepted): style
// centred, background 5 (white), text 1 (black), marked background 7 (blue), marked text 5,
// text style 18.
struct TableColumnLayout {
    std::int16_t width = 0; // pixels
    std::int32_t style = 0;
    std::int16_t background = 0;
    std::int16_t textColor = 0;
    std::int16_t markedBackground = 0;
    std::int16_t markedTextColor = 0;
    std::int16_t textStyle = 0;
};

struct TableColumn {
    char name[32] = {}; // at most 31 characters, shown in the header
    std::uint16_t type = 0;
    std::uint16_t offset = 0;   // of the field in the record
    std::uint16_t size = 0;     // bytes of the field
    std::uint16_t maxInput = 0; // characters accepted when editing; 0 = no limit
    std::uint16_t decimals = 0; // 0 ... 9
    TableColumnLayout layout;
    std::int16_t marked = 0; // 1 while the column is marked
};

// The stored size of a field of this type: the given size for characters, strings and texts
// (1 ... 1024), the type's own size otherwise (0 for an unknown type).
std::uint16_t ColumnFieldSize(std::uint16_t type, std::uint16_t givenSize);

// The cell's text into out (outSize bytes, at least 1). A field that does not lie within the
// record's recordLength bytes shows nothing.
void FormatCell(const TableColumn& column, const void* record, std::size_t recordLength, char* out,
                std::size_t outSize);

// Stores the text the user typed into the field. Characters, strings and texts never write past
// their field: at most maxInput (characters) or size - 1 bytes, then a terminating NUL. Numbers
// saturate at their type's range. A path column, or a field outside the record, is left alone.
void StoreCell(const TableColumn& column, void* record, std::size_t recordLength, const char* text);
