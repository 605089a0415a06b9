// Calls from the drawing context into the font cache. The font unit fills these in; without it
// they do nothing, and a context never holds a font.
#pragma once

#include "engine/font_description.h"

struct LoadedFont;

struct FontHooks {
    // One more holder of the font.
    void (*retainFont)(LoadedFont* font);
    // One holder fewer; the font is freed or returned to the cache with the last one, and the
    // holder's pointer may be cleared.
    void (*releaseFont)(LoadedFont** font);
    // The font's own copy of its description.
    FontSpec* (*getFontSpec)(LoadedFont* font);
    // Frees the cached fonts still marked in use (a drawing is cleared).
    void (*freeUsedFonts)();
    // Frees the whole font cache (shutdown).
    void (*freeFontCache)();
};

FontHooks* GetFontHooks();
