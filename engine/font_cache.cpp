/*
 * Supplies fonts from two sources with different lifetimes. GetFont reads a QOF file into a new
 * record each time, or looks a TrueType face up in the cache and loads it on a miss. Holders are
 * counted by RetainFont and ReleaseFont; the last release frees an uncached font, but leaves a
 * cached one in its slot for reuse until it is evicted. The cache array is shared by lookup,
 * insertion and the freeing functions, and its order records recent use.
 */
#include "engine/font_cache.h"

#include "base/strings.h"
#include "base/text_files.h"
#include "engine/app_settings.h"
#include "engine/error_messages.h"
#include "engine/font_hooks.h"
#include "engine/loaded_font.h"
#include "engine/palette.h"
#include "engine/qof_font_file.h"
#include "engine/truetype_metrics.h"
#include "platform/win32.h"

#include <cstring>

namespace {

LoadedFont* cache[kFontCacheSlots];

// Glyph data shares the record's block only while both stay within 64 KB.
constexpr std::int64_t kOneBlockLimit = 65535;

// Limits lookup and insertion only; the freeing functions walk the whole array, so fonts cached
// under a larger limit are still reached.
int UsedSlots() {
    return (GetSettings()->options & OptionFontCache10) ? kFontCacheSlots : 2;
}

void SetSpecDefaults(FontSpec* spec) {
    spec->size = 36.0f;
    spec->style = FontStyleFilled;
    spec->penColor = GetPaletteColor(255);
    spec->fillColor = GetPaletteColor(255);
    spec->fill2Color = GetPaletteColor(0);
}

// A name under three characters such as "C:" gets a backslash, because the bare drive means its
// current directory rather than its root.
bool FolderExists(const char* folder) {
    char probe[262];
    std::snprintf(probe, sizeof probe, std::strlen(folder) < 3 ? "%s\\" : "%s", folder);
    return _access(probe, 0) == 0;
}

LoadedFont* LoadQofFont(char* folder, const char* name, int allowOneBlock) {
    // Writes into the caller's buffer, which therefore needs 260 bytes; the caller sees the folder
    // actually used.
    if (!FolderExists(folder)) CopyString(folder, GetSettings()->programFolder, 259);
    char nameCopy[260];
    CopyString(nameCopy, name, 259);
    char path[260];
    std::FILE* file = OpenPathFile(folder, nameCopy, path, "rb");
    if (!file) return nullptr;

    std::uint8_t bytes[kQofHeaderSize];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) {
        std::fclose(file);
        ShowError(name, ErrorRead);
        return nullptr;
    }
    QofHeader header;
    DecodeQofHeader(bytes, &header);
    if (!IsQofHeaderAccepted(&header)) {
        std::fclose(file);
        ShowError(name, ErrorIllegalFont);
        return nullptr;
    }
    // Added in 64 bits so that a large dataSize from the file cannot wrap around and pass the
    // limit.
    const bool oneBlock =
        allowOneBlock != 0 &&
        std::int64_t{header.dataSize} + std::int64_t{sizeof(LoadedFont)} <= kOneBlockLimit;
    LoadedFont* font = AllocLoadedFont(oneBlock ? static_cast<std::int32_t>(header.dataSize) : 0);
    if (!font) {
        std::fclose(file);
        return nullptr;
    }
    CopyString(font->spec.fileName, name, 259);
    CopyString(font->spec.faceName, header.faceName, 47);
    font->spec.kind = FontKindQof;
    // Set before the body is read, so the record is already marked with its layout if a failure
    // below frees it. Without LoadedFontCacheOwned, the last ReleaseFont frees the font.
    font->flags = LoadedFontInUse | (oneBlock ? 0 : LoadedFontSeparateGlyphs);
    font->cellHeight = header.cellHeight;
    font->capHeight = header.capHeight;
    font->xHeight = header.xHeight;
    font->extraGuide = header.extraGuide;

    const int result = ReadQofBody(file, &header, font, oneBlock);
    std::fclose(file);
    if (result != 0) {
        if (result != ErrorOutOfMemory) ShowError(name, result);
        FreeLoadedFont(&font);
        return nullptr;
    }
    SetSpecDefaults(&font->spec);
    return font;
}

// Puts a new TrueType font into slot 0, evicting the least recently used font that no one
// holds; false when every used slot holds a font in use.
bool InsertIntoCache(LoadedFont* font, int n) {
    // freeSlot only answers whether room can be made; the font itself goes into slot 0.
    int freeSlot = -1;
    bool anyEmpty = false;
    for (int i = 0; i < n; ++i) {
        if (!cache[i]) anyEmpty = true;
        if (freeSlot < 0 && (!cache[i] || !(cache[i]->flags & LoadedFontInUse))) freeSlot = i;
    }
    if (freeSlot < 0) return false;
    if (!anyEmpty) {
        // Searched from the back, where the least recently used fonts are. Fonts in use are passed
        // over because holders still point to them.
        for (int i = n - 1; i >= 0; --i) {
            if (!(cache[i]->flags & LoadedFontInUse)) {
                FreeLoadedFont(&cache[i]);
                break;
            }
        }
    }
    // Moves the gap to the front while keeping the order. With four slots, A B - D becomes - A B
    // D: D stays, B and A each move back one place.
    for (int k = n - 1; k >= 1; --k) {
        if (!cache[k]) {
            cache[k] = cache[k - 1];
            cache[k - 1] = nullptr;
        }
    }
    font->flags |= LoadedFontCacheOwned;
    cache[0] = font;
    return true;
}

LoadedFont* GetTrueTypeFont(const char* name) {
    const int n = UsedSlots();
    for (int i = 0; i < n; ++i) {
        LoadedFont* hit = cache[i];
        if (!hit || std::strcmp(hit->spec.faceName, name) != 0) continue;
        // Fonts ahead of the hit move back one slot before it goes to the front: A B C with a hit
        // on C becomes C A B.
        for (int k = i; k >= 1; --k) cache[k] = cache[k - 1];
        cache[0] = hit;
        // An idle cached font has no holders left, so its count starts again at 1; one in use
        // gains another holder.
        if (hit->flags & LoadedFontInUse)
            RetainFont(hit);
        else
            hit->references = 1;
        hit->flags |= LoadedFontInUse;
        return hit;
    }
    LoadedFont* font = AllocLoadedFont(0);
    if (!font) return nullptr;
    CopyString(font->spec.faceName, name, 47);
    font->spec.kind = FontKindDevice;
    SetSpecDefaults(&font->spec);
    font->flags = LoadedFontInUse;
    font->unitsPerEm = 2048;
    font->descent = 450;
    LoadTrueTypeMetrics(font);
    // When every slot is in use the font is still returned, but without LoadedFontCacheOwned, so
    // its last release frees it.
    InsertIntoCache(font, n);
    return font;
}

FontSpec* FontSpecOf(LoadedFont* font) {
    return font ? &font->spec : nullptr;
}

} // namespace

LoadedFont* GetFont(char* folder, const char* name, int allowOneBlock) {
    InstallFontHooks();
    if (!name) return nullptr;
    // Without a folder even a name ending in .qof is taken as a TrueType face name.
    if (folder && GetFileType(name) == kFileTypeQof)
        return LoadQofFont(folder, name, allowOneBlock);
    return GetTrueTypeFont(name);
}

void RetainFont(LoadedFont* font) {
    if (!font) return;
    // A count below 1 is treated as one existing holder, so retaining such a font gives 2.
    font->references = (font->references < 1 ? 1 : font->references) + 1;
}

void ReleaseFont(LoadedFont** ref) {
    if (!ref || !*ref) return;
    LoadedFont* font = *ref;
    // With three holders the count falls to 2, and just this caller's pointer is cleared.
    if (font->references > 1) {
        --font->references;
        *ref = nullptr;
        return;
    }
    font->references = 0;
    font->flags &= static_cast<std::uint16_t>(~LoadedFontInUse);
    // A cached font stays allocated but can now be evicted, so the pointer the caller keeps must
    // not be used as a held font.
    if (!(font->flags & LoadedFontCacheOwned)) FreeLoadedFont(ref);
}

void FreeUsedFonts() {
    for (LoadedFont*& slot : cache) {
        // Idle fonts stay cached for the next drawing. Fonts outside the cache, QOF fonts among
        // them, are not touched here.
        if (slot && (slot->flags & LoadedFontInUse)) FreeLoadedFont(&slot);
    }
}

void FreeFontCache() {
    for (LoadedFont*& slot : cache) FreeLoadedFont(&slot);
}

LoadedFont* GetCachedFont(int slot) {
    return slot >= 0 && slot < kFontCacheSlots ? cache[slot] : nullptr;
}

void InstallFontHooks() {
    FontHooks* hooks = GetFontHooks();
    hooks->retainFont = RetainFont;
    hooks->releaseFont = ReleaseFont;
    hooks->getFontSpec = FontSpecOf;
    hooks->freeUsedFonts = FreeUsedFonts;
    hooks->freeFontCache = FreeFontCache;
}
