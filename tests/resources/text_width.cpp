#include "resources/text_width.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>

namespace text_width {

namespace {

std::string FindFontFile(bool bold) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Arial"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

struct Fonts {
    FT_Library library = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};
    Fonts() {
        if (FT_Init_FreeType(&library)) return;
        for (int bold = 0; bold < 2; ++bold) {
            const std::string path = FindFontFile(bold == 1);
            if (path.empty() || FT_New_Face(library, path.c_str(), 0, &faces[bold]))
                faces[bold] = nullptr;
        }
    }
    ~Fonts() {
        for (FT_Face face : faces)
            if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

} // namespace

int TextWidth(const std::string& text, int pixelHeight, bool bold) {
    static Fonts fonts;
    FT_Face face = fonts.faces[bold ? 1 : 0];
    if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight))) return -1;
    int width = 0;
    for (unsigned char c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT)) return -1;
        width += static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    return width;
}

} // namespace text_width
