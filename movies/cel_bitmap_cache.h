// The program-wide cache of rendered cel and background pictures, shared by every movie: 50
// slots in the order of recent use, keyed by the file name (ignoring case) and the pixel size the
// picture was rendered at.
#pragma once

#include "movies/movie_model.h"
#include "platform/win32.h"

#include <cstdint>

inline constexpr int kCelCacheSlots = 50;

struct BitmapCacheEntry {
    HBITMAP bitmap; // null: a free slot
    char name[256];
    std::int32_t width;
    std::int32_t height;
};

// The bitmap rendered from name at that size (a hit moves to slot 0), or null; null also for an
// empty name or a size below 1.
HBITMAP FindCachedBitmap(const char* name, std::int32_t width, std::int32_t height);
// Takes the bitmap into the first free slot. With every slot used, the bitmap of slot 49 goes
// (deleted unless one of the state's cel bitmaps is that bitmap) and the entry goes into slot 0.
// Nothing for a null bitmap, an empty name or a size below 1.
void AddCachedBitmap(MovieState* state, HBITMAP bitmap, const char* name, std::int32_t width,
                     std::int32_t height);
// Whether a slot holds the bitmap (such a bitmap is the cache's to delete).
bool IsCachedBitmap(HBITMAP bitmap);
// Deletes every cached bitmap and frees the slots.
void FreeCelBitmapCache();
