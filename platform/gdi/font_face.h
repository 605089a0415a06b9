// Installed font faces opened with FreeType, each once per run, with the table values that GDI's
// metrics are built from (in font units).
#pragma once

#include "platform/gdi/font_library.h"

#include <memory>
#include <string>

namespace platform {

// How byte codes reach the face's glyphs.
enum class FaceCodes {
    Unicode,       // Windows-1252 or Latin-1 through the Unicode cmap
    SymbolCmap,    // a Windows symbol cmap (codes U+F000 + byte)
    BuiltinSymbol, // a Type 1 / CFF built-in encoding that is not Latin (symbol and dingbat faces)
};

struct FontFace {
    FT_Face face = nullptr;
    std::string file;
    int index = 0;
    std::string family;
    std::string style;
    bool cff = false; // cubic outlines
    bool fixedPitch = false;
    FaceCodes codes = FaceCodes::Unicode;
    bool symbol = false; // a symbol face: its own code page
    int weight = 400;    // OS/2 usWeightClass
    bool italic = false;

    // Table values in font units.
    int unitsPerEm = 1000;
    int winAscent = 0;  // usWinAscent, or the hhea ascender without OS/2
    int winDescent = 0; // usWinDescent, or minus the hhea descender
    int hheaAscender = 0;
    int hheaDescender = 0;
    int hheaLineGap = 0;
    int typoAscender = 0;
    int typoDescender = 0;
    int typoLineGap = 0;
    int avgCharWidth = 0; // xAvgCharWidth
    int maxAdvance = 0;   // advanceWidthMax
    int capHeight = 0;
    int xHeight = 0;
    int underlinePosition = 0;
    int underlineThickness = 0;
    int strikeoutPosition = 0;
    int strikeoutSize = 0;
    unsigned fsSelection = 0;
    unsigned fsType = 0;
    unsigned char panose[10] = {};
    int bboxXMin = 0, bboxYMin = 0, bboxXMax = 0, bboxYMax = 0;
    double italicAngle = 0;
    int lowestPpem = 0;

    ~FontFace();

    // The glyph for a byte code in the face's code page (0, the missing glyph, when absent).
    unsigned GlyphForCode(unsigned char code) const;
    // Advance width of a glyph in font units.
    int AdvanceOf(unsigned glyph) const;
    // GDI's family nibble of tmPitchAndFamily (FF_ROMAN, FF_SWISS, FF_MODERN, FF_DECORATIVE).
    unsigned char Family() const;

    // Fills the code table; done once when the face is opened.
    void BuildCodeTable();

private:
    unsigned glyphOfCode_[256] = {};
};

// Opens (once) the face in the file; null when it cannot be read or is not scalable.
std::shared_ptr<FontFace> OpenFontFace(const std::string& file, int index);

} // namespace platform
