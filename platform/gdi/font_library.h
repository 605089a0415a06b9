// The font system's shared state: one FreeType library and one fontconfig configuration for the
// whole run. The configuration is the system's, or a fixed file chosen before first use (tests).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fontconfig/fontconfig.h>

namespace platform {

// The FreeType library, created on first use; null when FreeType cannot start.
FT_Library FontLibrary();

// The fontconfig configuration, loaded on first use; null when none can be loaded.
FcConfig* FontConfig();

// Uses the fontconfig file at path instead of the system configuration (null: the system's
// again). Drops every cached face, match and realized font, so call it before fonts are in use.
void FontUseConfigFile(const char* path);

// Registers a function that empties a cache built on the faces; FontUseConfigFile calls them.
void FontAddCacheReset(void (*reset)());

} // namespace platform
