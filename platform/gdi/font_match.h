// Finds the installed face for a logical font: the face name (or its metric twin for the usual
// Windows faces), weight, italic, character set and pitch. A face is always found while any
// outline font is installed; missing bold and italic are then synthesised.
#pragma once

#include "platform/gdi/font_face.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct FontRequest {
    std::string faceName; // as given, at most 31 characters
    int weight = 400;     // 0 = don't care
    bool italic = false;
    unsigned char charSet = 0;
    unsigned char pitchAndFamily = 0;
};

struct FontMatch {
    std::shared_ptr<FontFace> face;
    std::string faceName; // what GetTextFaceA reports
    bool synthBold = false;
    bool synthItalic = false;
};

// The best installed face for the request; face is null only when no outline font is installed.
FontMatch MatchFont(const FontRequest& request);

struct FontFamilyInfo {
    std::string name;               // Windows-1252, at most 31 characters
    std::shared_ptr<FontFace> face; // the family's regular face (or its nearest)
};

// The installed outline font families, in name order (case-blind); families whose names do not
// fit a LOGFONT or Windows-1252 are left out.
std::vector<FontFamilyInfo> ListFontFamilies();

// The faces (styles) of one installed family, regular first; empty when it is not installed.
std::vector<std::shared_ptr<FontFace>> ListFamilyFaces(const std::string& family);

} // namespace platform
