// Getting and releasing fonts. QOF fonts are read afresh from their file on every request;
// TrueType faces are kept in a small cache, most recently used first (2 slots, or 10 with the
// option FontCache10), looked up by face name only. A font has one holder per reference: the
// caller of GetFont, and everyone RetainFont adds. Cached fonts are freed only when no one holds
// them (eviction), when a drawing is cleared (FreeUsedFonts) and at shutdown (FreeFontCache).
#pragma once

struct LoadedFont;

inline constexpr int kFontCacheSlots = 10;

// A QOF font (folder given and the name's extension QOF; a folder that does not exist is
// replaced by the program folder in the caller's buffer) or the TrueType face of that name.
// allowOneBlock lets the glyph data share the record's allocation (the font editor passes 0).
// The font comes back holding one reference, with the default description (36 points, Filled, pens
// from palette entries 255, 255 and 0); null when a QOF file cannot be opened or read (the
// error is shown, except for a missing file or no memory).
LoadedFont* GetFont(char* folder, const char* name, int allowOneBlock);
// One more holder of the font.
void RetainFont(LoadedFont* font);
// Drops the caller's reference. At the last one the font loses InUse; a cached font stays in
// the cache and the caller's pointer keeps its value, any other font is freed and the pointer
// becomes null. While other holders remain the caller's pointer becomes null. Null does nothing.
void ReleaseFont(LoadedFont** ref);
// Frees the cached fonts still marked in use (their holders go with the cleared drawing).
void FreeUsedFonts();
// Frees every cached font (shutdown).
void FreeFontCache();
// The font in a cache slot (0 = most recently used), or null.
LoadedFont* GetCachedFont(int slot);
// Fills the drawing context's font hooks with these functions.
void InstallFontHooks();
