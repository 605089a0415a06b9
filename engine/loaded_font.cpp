/*
 * Allocates and frees font records as single zero-filled blocks, with the glyph data directly
 * behind the record unless each glyph has a block of its own.
 */
#include "engine/loaded_font.h"

#include "base/zeroed_memory.h"

#include <bit>
#include <limits>

// Glyph words are stored as the file holds them.
static_assert(std::endian::native == std::endian::little);

LoadedFont* AllocLoadedFont(std::int32_t extraBytes) {
    constexpr std::int32_t kRecord = static_cast<std::int32_t>(sizeof(LoadedFont));
    // The record size is subtracted from the limit, not added to extraBytes, so the check itself
    // cannot overflow.
    if (extraBytes < 0 || extraBytes > std::numeric_limits<std::int32_t>::max() - kRecord)
        return nullptr;
    auto* font = static_cast<LoadedFont*>(AllocZeroed(kRecord + extraBytes));
    if (font) font->references = 1;
    return font;
}

void FreeLoadedFont(LoadedFont** font) {
    if (!font || !*font) return;
    LoadedFont* f = *font;
    if (f->flags & LoadedFontSeparateGlyphs) {
        for (std::uint8_t*& block : f->glyph) FreeMemory(&block);
    }
    FreeMemory(font);
}

std::uint8_t* LoadedFontTail(LoadedFont* font) {
    return reinterpret_cast<std::uint8_t*>(font + 1);
}
