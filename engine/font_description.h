// Font descriptions and their one text syntax: "name",size,style,pen,fill,fill2 (INI "Font=",
// the Font statement, text, chart and label style sheets).
#pragma once

#include "engine/cmyk_color.h"

#include <cstddef>
#include <cstdint>

enum FontKind : std::int16_t {
    FontKindNone = 0,
    FontKindQof = 1,      // a QOF outline-font file (fileName)
    FontKindTrueType = 2, // a TrueType face (faceName)
    FontKindDevice = 3,   // a device font face (faceName)
};

enum FontStyle : std::int16_t {
    FontStyleFilled = 0x1,
    FontStyleOutlined = 0x2,
    FontStyleBold = 0x4,
    FontStyleLight = 0x8,
    FontStyleItalic = 0x10,
    FontStyleCondensed = 0x100,
    FontStyleExpanded = 0x200,
};

struct FontSpec {
    std::int16_t kind;
    char fileName[260];
    char faceName[48];
    float size;
    std::int16_t style;
    CmykColor penColor;
    CmykColor fillColor;
    CmykColor fill2Color;
};

// Clears the record and fills it from the text; always 0. A present size is clamped to
// 1..1000; absent fields stay 0.
int ParseFontSpec(FontSpec* spec, const char* text);
// Writes key"name",size,style,pen,fill,fill2 into out (size bytes); always 0.
int FormatFontSpec(const FontSpec* spec, char* out, std::size_t size, const char* key);
