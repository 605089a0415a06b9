// A font made ready for drawing: a QOF outline font with its per-character tables and glyph
// outlines, or a TrueType face known by its metrics (advances at a cell height of 2048 units).
#pragma once

#include "engine/font_description.h"

#include <cstdint>
#include <cstring>

enum LoadedFontFlags : std::uint16_t {
    LoadedFontInUse = 0x1,
    LoadedFontCacheOwned = 0x2,
    // Each glyph is its own block (AllocZeroed), so glyphs can be replaced one by one; otherwise
    // the glyph data lies behind the record in the record's own block.
    LoadedFontSeparateGlyphs = 0x10,
};

inline constexpr int kFontCharacters = 256;

struct LoadedFont {
    std::uint16_t flags;
    std::int16_t unitsPerEm;
    std::int16_t cellHeight;
    std::int16_t capHeight;
    std::int16_t xHeight;
    std::int16_t descent;
    std::int16_t extraGuide;
    std::int16_t averageWidth;
    std::int16_t xOffset[kFontCharacters];
    std::int16_t yOffset[kFontCharacters];
    std::int16_t boxWidth[kFontCharacters];
    std::int16_t boxHeight[kFontCharacters];
    std::int16_t advance[kFontCharacters];
    // The GlyphRecord words of each character (little-endian 16-bit words, read them with
    // GlyphWord), or null; a character has a glyph when its block is set and its length is not 0.
    std::uint8_t* glyph[kFontCharacters];
    std::uint16_t glyphLength[kFontCharacters]; // bytes
    FontSpec spec;
    // Holders of the font; 0 and 1 both mean the one holder that GetFont handed it to.
    std::int32_t references;
};

// A zero-filled record with extraBytes of zeroed space behind it (the one-block glyph area),
// holding one reference; null when memory runs out or the size is out of range.
LoadedFont* AllocLoadedFont(std::int32_t extraBytes);
// Frees the record (and each glyph block first when SeparateGlyphs is set); *font becomes null.
void FreeLoadedFont(LoadedFont** font);
// The first byte behind the record (the one-block glyph area).
std::uint8_t* LoadedFontTail(LoadedFont* font);

// Word index of a glyph's data; the caller keeps index below the glyph's length / 2.
inline std::int16_t GlyphWord(const std::uint8_t* data, int index) {
    std::int16_t word;
    std::memcpy(&word, data + 2 * index, sizeof word);
    return word;
}
