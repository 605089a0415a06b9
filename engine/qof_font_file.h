// QOF outline-font files: a 256-byte header, a 24-byte metrics block, a directory of 22-byte
// glyph entries in ascending character order, and the glyph data behind it. Every field is
// little-endian and the structures are packed. The reader checks every offset and count against
// the file's size; the writer replaces an old file only when the new one is complete.
#pragma once

#include <cstdint>
#include <cstdio>

struct LoadedFont;

// A glyph is a sequence of records: a header word (kind in the top four bits, pair count in the
// low twelve), then that many (x, y) pairs of signed font units, y upwards.
enum GlyphRecordKind : std::uint16_t {
    GlyphRecordMove = 1,   // each pair starts a contour
    GlyphRecordLines = 2,  // each pair ends a straight segment
    GlyphRecordCurves = 3, // each triple: control point, control point, end point
    GlyphRecordHint = 4,   // one anchor pair; the glyph's other points are relative to it
};

constexpr std::uint16_t MakeGlyphRecordHeader(GlyphRecordKind kind, int count) {
    return static_cast<std::uint16_t>((kind << 12) | (count & 0xFFF));
}
constexpr int GlyphRecordKindOf(std::uint16_t header) {
    return header >> 12;
}
constexpr int GlyphRecordCountOf(std::uint16_t header) {
    return header & 0xFFF;
}

inline constexpr int kQofHeaderSize = 256;
inline constexpr int kQofMetricsSize = 24;
inline constexpr int kQofReservedRecordSize = 6;
inline constexpr int kQofEntrySize = 22;
inline constexpr std::uint32_t kQofDirectoryOffset = kQofHeaderSize + kQofMetricsSize;

// The header's fields.
struct QofHeader {
    char magic[3];
    char kind;
    char faceName[48];
    std::uint32_t metricsOffset;
    std::uint16_t metricsSize;
    std::uint32_t reservedOffset;
    std::uint16_t reservedSize;
    std::int16_t reservedCount;
    std::uint32_t directoryOffset;
    std::uint16_t entrySize;
    std::int16_t entryCount;
    std::uint32_t dataOffset;
    std::uint32_t dataSize;
    std::int16_t cellHeight;
    std::int16_t capHeight;
    std::int16_t xHeight;
    std::int16_t extraGuide;
};

void DecodeQofHeader(const std::uint8_t* bytes, QofHeader* header);
// 256 bytes; every byte without a field is zero.
void EncodeQofHeader(const QofHeader* header, std::uint8_t* bytes);
// The loader's test: record sizes 24, 6 and 22, counts not negative, byte 0 'Q' and either
// byte 1 'O' or byte 2 'F'.
bool IsQofHeaderAccepted(const QofHeader* header);

// Reads the metrics block, the reserved records, the directory and the glyph data of a file
// whose header was accepted into the font: unitsPerEm, descent, the space advance, the five
// tables, the lengths and the glyph blocks. With oneBlock the data goes into the record's tail,
// which must hold header->dataSize bytes; otherwise each glyph gets its own block. Returns 0,
// ErrorFileCorrupted (a block that starts outside the file or lengths that overrun the glyph
// data), ErrorRead (a block that runs past the end of the file, or a short read) or
// ErrorOutOfMemory (a glyph block); the font then keeps the glyph blocks already allocated.
int ReadQofBody(std::FILE* file, const QofHeader* header, LoadedFont* font, bool oneBlock);

// Writes the font as folder\name: 0; 10 (shown with an empty text) for a null font; 3 when the
// file cannot be created; 5 (shown with the name) when a write, the flush, the close or the
// replacing of the old file fails, which then stays as it was.
int WriteQofFile(const LoadedFont* font, const char* folder, const char* name);
