/*
 * Starts FreeType and fontconfig on first request and hands later callers the same two handles.
 * The state sits in one function-local static, with a "tried" flag beside each handle so that a
 * failed start is remembered and not repeated. FontUseConfigFile runs the registered resets, then
 * drops the configuration; the next FontConfig call loads the new one, while the FreeType library
 * stays.
 */
#include "platform/gdi/font_library.h"

#include <string>
#include <vector>

namespace platform {

namespace {

struct FontSystem {
    FT_Library library = nullptr;
    bool libraryTried = false;
    FcConfig* config = nullptr;
    bool configTried = false;
    std::string configFile;
    std::vector<void (*)()> resets;

    // FT_Done_FreeType also closes faces still open in the library, so statics that hold faces
    // must be destroyed before this one.
    ~FontSystem() {
        if (config) FcConfigDestroy(config);
        if (library) FT_Done_FreeType(library);
    }
};

FontSystem& System() {
    static FontSystem system;
    return system;
}

} // namespace

FT_Library FontLibrary() {
    FontSystem& s = System();
    if (!s.libraryTried) {
        s.libraryTried = true;
        if (FT_Init_FreeType(&s.library) != 0) s.library = nullptr;
    }
    return s.library;
}

FcConfig* FontConfig() {
    FontSystem& s = System();
    if (!s.configTried) {
        s.configTried = true;
        if (s.configFile.empty()) {
            s.config = FcInitLoadConfigAndFonts();
        } else {
            s.config = FcConfigCreate();
            if (s.config &&
                (!FcConfigParseAndLoad(
                     s.config, reinterpret_cast<const FcChar8*>(s.configFile.c_str()), FcTrue) ||
                 !FcConfigBuildFonts(s.config))) {
                // A file that fails to load leaves no configuration at all; the system's is not
                // tried instead.
                FcConfigDestroy(s.config);
                s.config = nullptr;
            }
        }
    }
    return s.config;
}

void FontUseConfigFile(const char* path) {
    FontSystem& s = System();
    for (auto reset : s.resets) reset();
    if (s.config) FcConfigDestroy(s.config);
    s.config = nullptr;
    s.configTried = false;
    s.configFile = path ? path : "";
}

void FontAddCacheReset(void (*reset)()) {
    for (auto r : System().resets)
        if (r == reset) return;
    System().resets.push_back(reset);
}

} // namespace platform
