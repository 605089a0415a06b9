/*
 * Keeps rendered bitmaps in a fixed array whose order doubles as the record of use: a find rotates
 * its hit to the front, and an add that meets no free slot recycles the last one. A null bitmap
 * alone marks a slot as free.
 */
#include "movies/cel_bitmap_cache.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace {

BitmapCacheEntry cache[kCelCacheSlots];

// The key as a slot holds it: at most 255 characters.
void CopyKey(char (&key)[256], const char* name) {
    // Find and add cut the name in the same way, so a name longer than the buffer still matches
    // its own entry.
    std::snprintf(key, sizeof key, "%s", name);
}

bool HoldsCelBitmap(const MovieState* state, HBITMAP bitmap) {
    if (!state) return false;
    for (const auto& slot : state->celBitmaps)
        for (HBITMAP held : slot)
            if (held == bitmap) return true;
    return false;
}

} // namespace

HBITMAP FindCachedBitmap(const char* name, std::int32_t width, std::int32_t height) {
    if (!name || !name[0] || width < 1 || height < 1) return nullptr;
    char key[256];
    CopyKey(key, name);
    for (int k = 0; k < kCelCacheSlots; ++k) {
        const BitmapCacheEntry& entry = cache[k];
        if (!entry.bitmap || entry.width != width || entry.height != height ||
            strcasecmp(entry.name, key) != 0)
            continue;
        // A hit at k = 3 moves slots 0 to 2 up to 1 to 3 and lands in slot 0. The reference entry
        // then names another picture, which is why the return reads slot 0.
        std::rotate(cache, cache + k, cache + k + 1);
        return cache[0].bitmap;
    }
    return nullptr;
}

void AddCachedBitmap(MovieState* state, HBITMAP bitmap, const char* name, std::int32_t width,
                     std::int32_t height) {
    if (!bitmap || !name || !name[0] || width < 1 || height < 1) return;
    BitmapCacheEntry* slot = std::find_if(std::begin(cache), std::end(cache),
                                          [](const BitmapCacheEntry& e) { return !e.bitmap; });
    if (slot == std::end(cache)) {
        BitmapCacheEntry& oldest = cache[kCelCacheSlots - 1];
        // Deleting a bitmap that the state still holds would leave its cel with a dead handle, so
        // the cache merely forgets that one.
        if (!HoldsCelBitmap(state, oldest.bitmap)) DeleteObject(oldest.bitmap);
        std::rotate(cache, cache + kCelCacheSlots - 1, cache + kCelCacheSlots);
        slot = &cache[0];
    }
    slot->bitmap = bitmap;
    CopyKey(slot->name, name);
    slot->width = width;
    slot->height = height;
}

bool IsCachedBitmap(HBITMAP bitmap) {
    if (!bitmap) return false;
    return std::any_of(std::begin(cache), std::end(cache),
                       [bitmap](const BitmapCacheEntry& e) { return e.bitmap == bitmap; });
}

void FreeCelBitmapCache() {
    for (BitmapCacheEntry& entry : cache) {
        if (entry.bitmap) DeleteObject(entry.bitmap);
        // Without this a later find could hand out a deleted handle.
        entry = BitmapCacheEntry{};
    }
}
