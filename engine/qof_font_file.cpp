/*
 * Converts between QOF files and LoadedFont. For reading, the header bytes are decoded and
 * accepted first; ReadQofBody then seeks to each block in turn, checks it against the file size
 * and fills the font's per-character tables. For writing, the glyphs are counted, header, metrics
 * and directory are built in one buffer, and that buffer and the glyph data go out through
 * SafeSave. Both directions use the same byte offsets, so a change of layout must be made in
 * decoder, encoder, reader and writer together.
 */
#include "engine/qof_font_file.h"

#include "base/paths.h"
#include "base/safe_save.h"
#include "base/zeroed_memory.h"
#include "engine/app_settings.h"
#include "engine/error_messages.h"
#include "engine/loaded_font.h"
#include "platform/win32.h"

#include <cstring>
#include <vector>

namespace {

// Bytes are combined one by one, so unaligned fields can be read on any host; 34 12 gives 0x1234.
std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::int16_t GetSigned16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(Get16(p));
}
std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Negative values keep their low 16 bits: -2 is stored as FE FF, and GetSigned16 returns -2 again.
void Put16(std::uint8_t* p, int value) {
    p[0] = static_cast<std::uint8_t>(value & 0xFF);
    p[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}
void Put32(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

std::int64_t FileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

// A block of size bytes at offset: ErrorFileCorrupted when it starts outside the file, ErrorRead
// when it runs past the end, else 0 with the file positioned at it.
int SeekBlock(std::FILE* file, std::int64_t fileSize, std::int64_t offset, std::int64_t size) {
    if (offset < 0 || offset > fileSize) return ErrorFileCorrupted;
    // Subtracting from the size avoids an overflowing sum. In a 300-byte file a 22-byte block at
    // 280 has only 20 bytes left and gives ErrorRead, while offset 301 gives ErrorFileCorrupted.
    // An empty block may start exactly at the end.
    if (size > fileSize - offset) return ErrorRead;
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return ErrorFileCorrupted;
    return 0;
}

int ReadBytes(std::FILE* file, void* out, std::size_t size) {
    return std::fread(out, 1, size, file) == size ? 0 : ErrorRead;
}

// The path OpenPathFile forms: folder\name, the name alone for an empty folder; false when the
// folder is missing or the result does not fit.
bool FormTargetPath(const char* folder, const char* name, char* path) {
    path[0] = '\0';
    if (!folder || !name || !name[0]) return false;
    if (!folder[0]) {
        if (std::strlen(name) >= kPathBufferSize) return false;
        std::strcpy(path, name);
        return true;
    }
    if (JoinPathCopy(folder, name, path) != 0) return false;
    char probe[kPathBufferSize + 1];
    // A folder of one or two characters gets a backslash, so "C:" is tested as the root of the
    // drive and not as its current directory.
    std::snprintf(probe, sizeof probe, std::strlen(folder) < 3 ? "%s\\" : "%s", folder);
    return _access(probe, 0) == 0;
}

} // namespace

void DecodeQofHeader(const std::uint8_t* b, QofHeader* h) {
    std::memset(h, 0, sizeof *h);
    std::memcpy(h->magic, b, 3);
    h->kind = static_cast<char>(b[3]);
    // Only 47 bytes are copied; the 48th stays zero from the memset and ends the name.
    std::memcpy(h->faceName, b + 8, 47);
    h->metricsOffset = Get32(b + 160);
    h->metricsSize = Get16(b + 164);
    h->reservedOffset = Get32(b + 166);
    h->reservedSize = Get16(b + 170);
    h->reservedCount = GetSigned16(b + 172);
    h->directoryOffset = Get32(b + 174);
    h->entrySize = Get16(b + 178);
    h->entryCount = GetSigned16(b + 180);
    h->dataOffset = Get32(b + 182);
    h->dataSize = Get32(b + 186);
    h->cellHeight = GetSigned16(b + 214);
    h->capHeight = GetSigned16(b + 216);
    h->xHeight = GetSigned16(b + 218);
    h->extraGuide = GetSigned16(b + 220);
}

void EncodeQofHeader(const QofHeader* h, std::uint8_t* b) {
    std::memset(b, 0, kQofHeaderSize);
    std::memcpy(b, h->magic, 3);
    b[3] = static_cast<std::uint8_t>(h->kind);
    std::memcpy(b + 8, h->faceName, 47);
    Put32(b + 160, h->metricsOffset);
    Put16(b + 164, h->metricsSize);
    Put32(b + 166, h->reservedOffset);
    Put16(b + 170, h->reservedSize);
    Put16(b + 172, h->reservedCount);
    Put32(b + 174, h->directoryOffset);
    Put16(b + 178, h->entrySize);
    Put16(b + 180, h->entryCount);
    Put32(b + 182, h->dataOffset);
    Put32(b + 186, h->dataSize);
    Put16(b + 214, h->cellHeight);
    Put16(b + 216, h->capHeight);
    Put16(b + 218, h->xHeight);
    Put16(b + 220, h->extraGuide);
}

// ReadQofBody uses buffers of these fixed sizes and multiplies by the counts, so it relies on this
// test having passed.
bool IsQofHeaderAccepted(const QofHeader* h) {
    return h->metricsSize == kQofMetricsSize && h->reservedSize == kQofReservedRecordSize &&
           h->entrySize == kQofEntrySize && h->reservedCount >= 0 && h->entryCount >= 0 &&
           h->magic[0] == 'Q' && (h->magic[1] == 'O' || h->magic[2] == 'F');
}

// The font must come in with zeroed lengths: characters without a directory entry keep what they
// had, and the glyph passes below go through every character.
int ReadQofBody(std::FILE* file, const QofHeader* h, LoadedFont* font, bool oneBlock) {
    const std::int64_t fileSize = FileSize(file);
    if (fileSize < 0) return ErrorFileCorrupted;

    std::uint8_t metrics[kQofMetricsSize];
    int result = SeekBlock(file, fileSize, h->metricsOffset, kQofMetricsSize);
    if (result == 0) result = ReadBytes(file, metrics, sizeof metrics);
    if (result != 0) return result;
    font->unitsPerEm = GetSigned16(metrics);
    font->descent = GetSigned16(metrics + 2);
    // A directory entry for character 32 read later replaces this advance.
    font->advance[32] = GetSigned16(metrics + 8);

    // The reserved records carry nothing the loader uses; they only have to be there.
    result = SeekBlock(file, fileSize, h->reservedOffset,
                       std::int64_t{kQofReservedRecordSize} * h->reservedCount);
    if (result != 0) return result;

    result =
        SeekBlock(file, fileSize, h->directoryOffset, std::int64_t{kQofEntrySize} * h->entryCount);
    if (result != 0) return result;
    std::uint32_t dataOffsets[kFontCharacters] = {};
    for (int i = 0; i < h->entryCount; ++i) {
        std::uint8_t e[kQofEntrySize];
        if (ReadBytes(file, e, sizeof e) != 0) return ErrorRead;
        const int code = GetSigned16(e);
        // An entry outside the tables is skipped only after its 22 bytes were read, so the next
        // one still lines up. When a code occurs twice, the later entry wins.
        if (code < 0 || code >= kFontCharacters) continue;
        font->xOffset[code] = GetSigned16(e + 4);
        font->yOffset[code] = GetSigned16(e + 6);
        font->boxWidth[code] = GetSigned16(e + 8);
        font->boxHeight[code] = GetSigned16(e + 10);
        font->advance[code] = GetSigned16(e + 12);
        dataOffsets[code] = Get32(e + 14);
        font->glyphLength[code] = Get16(e + 18);
    }

    if (oneBlock) {
        // The stored offsets are not consulted: the glyphs lie back to back in character order,
        // and together they must stay inside the data block.
        std::int64_t total = 0;
        for (std::uint16_t length : font->glyphLength) total += length;
        if (total > h->dataSize) return ErrorFileCorrupted;
        result = SeekBlock(file, fileSize, h->dataOffset, h->dataSize);
        std::uint8_t* data = LoadedFontTail(font);
        if (result == 0) result = ReadBytes(file, data, h->dataSize);
        if (result != 0) return result;
        // With lengths of 40 for A and 60 for B and no others, A points at the start of the tail
        // and B 40 bytes on. These pointers lie inside the font record's tail and must not be
        // freed singly.
        for (int c = 0; c < kFontCharacters; ++c) {
            if (font->glyphLength[c] == 0) continue;
            font->glyph[c] = data;
            data += font->glyphLength[c];
        }
        return 0;
    }
    for (int c = 0; c < kFontCharacters; ++c) {
        const std::uint16_t length = font->glyphLength[c];
        if (length == 0) continue;
        // The sum is made in 64 bits because two 32-bit offsets could wrap around to a place
        // inside the file.
        result = SeekBlock(file, fileSize, std::int64_t{h->dataOffset} + dataOffsets[c], length);
        if (result != 0) return result;
        // The block is stored in the font before it is filled, so after a failed read the font's
        // owner can still free it.
        font->glyph[c] = static_cast<std::uint8_t*>(AllocZeroed(length));
        if (!font->glyph[c]) return ErrorOutOfMemory;
        if (ReadBytes(file, font->glyph[c], length) != 0) return ErrorRead;
    }
    return 0;
}

int WriteQofFile(const LoadedFont* font, const char* folder, const char* name) {
    if (!font) {
        ShowError("", ErrorFontEmpty);
        return ErrorFontEmpty;
    }
    char path[kPathBufferSize];
    SafeSave save;
    if (!FormTargetPath(folder, name, path) || BeginSafeSave(&save, path) != 0) return ErrorOpen;

    // A length without its block would leave the directory pointing at data never written, so
    // a glyph counts only when it has both.
    auto hasGlyph = [font](int c) { return font->glyphLength[c] != 0 && font->glyph[c]; };
    int count = 0;
    std::uint32_t dataSize = 0;
    for (int c = 0; c < kFontCharacters; ++c) {
        if (!hasGlyph(c)) continue;
        ++count;
        dataSize += font->glyphLength[c];
    }

    QofHeader h{};
    std::memcpy(h.magic, "QOF", 3);
    h.kind = static_cast<char>('0' + font->spec.kind);
    std::memcpy(h.faceName, font->spec.faceName, 47);
    h.metricsOffset = kQofHeaderSize;
    h.metricsSize = kQofMetricsSize;
    // With no reserved records this block is empty and shares its offset with the directory.
    h.reservedOffset = kQofDirectoryOffset;
    h.reservedSize = kQofReservedRecordSize;
    h.reservedCount = 0;
    h.directoryOffset = kQofDirectoryOffset;
    h.entrySize = kQofEntrySize;
    h.entryCount = static_cast<std::int16_t>(count);
    // With two glyphs the data starts at 280 + 2 * 22 = 324.
    h.dataOffset = kQofDirectoryOffset + kQofEntrySize * static_cast<std::uint32_t>(count);
    h.dataSize = dataSize;
    h.cellHeight = font->cellHeight;
    h.capHeight = font->capHeight;
    h.xHeight = font->xHeight;
    h.extraGuide = font->extraGuide;

    // There is room for exactly count entries, so the directory loop must skip the same characters
    // as the counting loop. The vector starts zeroed, which covers the bytes that are not set
    // below.
    std::vector<std::uint8_t> bytes(kQofDirectoryOffset + kQofEntrySize * count);
    EncodeQofHeader(&h, bytes.data());
    std::uint8_t* m = bytes.data() + kQofHeaderSize;
    Put16(m, font->unitsPerEm);
    Put16(m + 2, font->descent);
    Put16(m + 4, font->advance[32]);
    Put16(m + 6, font->unitsPerEm);
    Put16(m + 8, font->advance[32]);
    std::uint8_t* e = bytes.data() + kQofDirectoryOffset;
    std::uint32_t offset = 0;
    for (int c = 0; c < kFontCharacters; ++c) {
        if (!hasGlyph(c)) continue;
        Put16(e, c);
        Put16(e + 4, font->xOffset[c]);
        Put16(e + 6, font->yOffset[c]);
        Put16(e + 8, font->boxWidth[c]);
        Put16(e + 10, font->boxHeight[c]);
        Put16(e + 12, font->advance[c]);
        // Offsets count from dataOffset, not from the start of the file: glyphs of 40 and 60 bytes
        // get 0 and 40.
        Put32(e + 14, offset);
        Put16(e + 18, font->glyphLength[c]);
        Put16(e + 20, 1);
        offset += font->glyphLength[c];
        e += kQofEntrySize;
    }

    bool ok = SafeSaveWrite(&save, bytes.data(), bytes.size());
    // The glyphs go out in the directory's character order, since the offsets above were summed in
    // it.
    for (int c = 0; ok && c < kFontCharacters; ++c) {
        if (hasGlyph(c)) ok = SafeSaveWrite(&save, font->glyph[c], font->glyphLength[c]);
    }
    if (!ok) CancelSafeSave(&save);
    // EndSafeSave is reached only after every write worked; a cancelled save goes straight to the
    // error.
    if (!ok || EndSafeSave(&save) != 0) {
        ShowError(name, ErrorWrite);
        return ErrorWrite;
    }
    return 0;
}
