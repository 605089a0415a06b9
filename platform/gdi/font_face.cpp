/*
 * Opens font files through FreeType and gathers what GDI text needs from each. OpenFontFace looks
 * in a map shared by the whole process, and on a miss opens the file, lets ReadTables collect the
 * metrics in font units, decides how byte codes are mapped and has BuildCodeTable resolve all 256
 * of them. That order matters, because the code table depends on the chosen mapping. Afterwards
 * GlyphForCode is a plain array lookup, while AdvanceOf still asks FreeType.
 */
#include "platform/gdi/font_face.h"

#include "platform/gdi/text_codepage.h"

#include FT_TRUETYPE_TABLES_H
#include FT_TYPE1_TABLES_H
#include FT_FONT_FORMATS_H
#include FT_ADVANCES_H

#include <cstring>
#include <map>
#include <utility>

namespace platform {

namespace {

using FaceKey = std::pair<std::string, int>;

// The index is part of the key because one font file can hold several faces.
std::map<FaceKey, std::shared_ptr<FontFace>>& Faces() {
    FontLibrary(); // the library outlives the faces
    static std::map<FaceKey, std::shared_ptr<FontFace>> faces;
    return faces;
}

// Drops only the map's references; a face that someone still shares stays open until its last
// owner lets go.
void ResetFaces() {
    Faces().clear();
}

// Changes the current charmap of the whole FT_Face, which later FT_Get_Char_Index calls use.
// HasCharmap gives the same answer about presence without that side effect.
bool SelectCharmap(FT_Face face, FT_Encoding encoding) {
    for (int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->encoding == encoding)
            return FT_Set_Charmap(face, face->charmaps[i]) == 0;
    return false;
}

bool HasCharmap(FT_Face face, FT_Encoding encoding) {
    for (int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->encoding == encoding) return true;
    return false;
}

// Starts from the general values FreeType offers for any format, then lets the hhea, post, head
// and OS/2 tables replace them where present. The fallbacks at the end fill what is still unset,
// so they must stay last.
void ReadTables(FontFace& f) {
    FT_Face face = f.face;
    f.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    f.bboxXMin = face->bbox.xMin;
    f.bboxYMin = face->bbox.yMin;
    f.bboxXMax = face->bbox.xMax;
    f.bboxYMax = face->bbox.yMax;
    f.underlinePosition = face->underline_position;
    f.underlineThickness =
        face->underline_thickness > 0 ? face->underline_thickness : f.unitsPerEm / 20;
    f.maxAdvance = face->max_advance_width;
    f.hheaAscender = face->ascender;
    f.hheaDescender = face->descender;
    // The descender is negative, so subtracting it adds: height 1250, ascender 900 and descender
    // -300 leave a gap of 50.
    f.hheaLineGap = face->height - (face->ascender - face->descender);
    f.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    f.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    f.fixedPitch = FT_IS_FIXED_WIDTH(face);

    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        f.hheaAscender = hhea->Ascender;
        f.hheaDescender = hhea->Descender;
        f.hheaLineGap = hhea->Line_Gap;
        f.maxAdvance = hhea->advance_Width_Max;
    }
    if (auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST)))
        f.italicAngle = post->italicAngle / 65536.0;
    if (auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD)))
        f.lowestPpem = head->Lowest_Rec_PPEM;

    f.winAscent = f.hheaAscender;
    // winDescent counts downwards as a positive number, the opposite sign of the hhea descender.
    f.winDescent = -f.hheaDescender;
    f.strikeoutSize = f.underlineThickness;
    f.strikeoutPosition = f.unitsPerEm * 26 / 100;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF.
    if (os2 && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            f.winAscent = os2->usWinAscent;
            f.winDescent = os2->usWinDescent;
        }
        f.avgCharWidth = os2->xAvgCharWidth;
        f.weight = os2->usWeightClass ? os2->usWeightClass : f.weight;
        f.typoAscender = os2->sTypoAscender;
        f.typoDescender = os2->sTypoDescender;
        f.typoLineGap = os2->sTypoLineGap;
        f.fsSelection = os2->fsSelection;
        f.fsType = os2->fsType;
        if (os2->yStrikeoutSize > 0) {
            f.strikeoutSize = os2->yStrikeoutSize;
            f.strikeoutPosition = os2->yStrikeoutPosition;
        }
        // The capital and x heights exist only from version 2 of the table; older ones get the
        // estimates below.
        if (os2->version >= 2) {
            f.capHeight = os2->sCapHeight;
            f.xHeight = os2->sxHeight;
        }
        std::memcpy(f.panose, os2->panose, sizeof f.panose);
    } else {
        f.typoAscender = f.hheaAscender;
        f.typoDescender = f.hheaDescender;
        f.typoLineGap = f.hheaLineGap;
    }
    // FontInstance::Realize divides by this sum, so the bounding box steps in when ascent and
    // descent add up to nothing.
    if (f.winAscent + f.winDescent <= 0) {
        f.winAscent = f.bboxYMax;
        f.winDescent = -f.bboxYMin;
    }
    if (f.avgCharWidth <= 0) {
        // Without an OS/2 table: the mean advance of the lowercase letters and the space.
        long sum = 0;
        int count = 0;
        // The extra step after 'z' stands for the space. Letters without a glyph are left out of
        // both sum and count, so they don't pull the mean down.
        for (unsigned c = 'a'; c <= 'z' + 1; ++c) {
            unsigned g = FT_Get_Char_Index(face, c > 'z' ? ' ' : c);
            if (g) sum += f.AdvanceOf(g), ++count;
        }
        f.avgCharWidth = count ? int(sum / count) : f.unitsPerEm / 2;
    }
    if (f.capHeight <= 0) f.capHeight = f.unitsPerEm * 7 / 10;
    if (f.xHeight <= 0) f.xHeight = f.unitsPerEm / 2;
}

} // namespace

FontFace::~FontFace() {
    if (face) FT_Done_Face(face);
}

// In font units whatever size is active on the face; a glyph that FreeType cannot measure counts
// as 0 wide.
int FontFace::AdvanceOf(unsigned glyph) const {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return int(advance);
}

unsigned FontFace::GlyphForCode(unsigned char code) const {
    return glyphOfCode_[code];
}

// Needs codes and symbol set beforehand. Each byte first tries the face's own encoding, then the
// Unicode charmap; a byte found in neither keeps glyph 0.
void FontFace::BuildCodeTable() {
    for (unsigned b = 0; b < 256; ++b) {
        unsigned glyph = 0;
        switch (codes) {
        case FaceCodes::SymbolCmap:
            // Selected anew for each byte, because the Unicode fallback below may have switched
            // the charmap for the previous one.
            SelectCharmap(face, FT_ENCODING_MS_SYMBOL);
            // Byte 0x41 is looked up as 0xF041 first, then as plain 0x41 for fonts that don't use
            // the 0xF000 range.
            glyph = FT_Get_Char_Index(face, 0xF000 + b);
            if (!glyph) glyph = FT_Get_Char_Index(face, b);
            break;
        case FaceCodes::BuiltinSymbol:
            SelectCharmap(face, FT_ENCODING_ADOBE_CUSTOM);
            glyph = b >= 0x20 ? FT_Get_Char_Index(face, b) : 0;
            break;
        case FaceCodes::Unicode:
            break;
        }
        if (!glyph && SelectCharmap(face, FT_ENCODING_UNICODE)) {
            // Symbol faces take the byte as Latin-1; others read Windows-1252.
            unsigned u =
                symbol ? (b >= 0x20 ? b : 0) : Cp1252ToUnicode(static_cast<unsigned char>(b));
            if (u) glyph = FT_Get_Char_Index(face, u);
        }
        glyphOfCode_[b] = glyph;
    }
}

// The order decides: a symbol face is decorative even when its pitch is fixed.
unsigned char FontFace::Family() const {
    if (symbol) return 0x50;     // FF_DECORATIVE
    if (fixedPitch) return 0x30; // FF_MODERN
    // PANOSE family 2 is Latin text, and its serif styles 11 to 13 are the sans serif ones.
    // Without such data the family name has to decide.
    if (panose[0] == 2) return panose[1] >= 11 && panose[1] <= 13 ? 0x20 : 0x10;
    return family.find("Sans") != std::string::npos ? 0x20 : 0x10;
}

std::shared_ptr<FontFace> OpenFontFace(const std::string& file, int index) {
    auto& faces = Faces();
    FontAddCacheReset(ResetFaces);
    FaceKey key{file, index};
    if (auto it = faces.find(key); it != faces.end()) return it->second;
    FT_Library library = FontLibrary();
    if (!library) return nullptr;
    auto f = std::make_shared<FontFace>();
    if (FT_New_Face(library, file.c_str(), index, &f->face) != 0) {
        // Keeps the destructor from closing a face that was never opened.
        f->face = nullptr;
        return nullptr;
    }
    // The destructor closes the rejected face. Failures are not stored, so a later call tries the
    // file again.
    if (!FT_IS_SCALABLE(f->face)) return nullptr;
    f->file = file;
    f->index = index;
    f->family = f->face->family_name ? f->face->family_name : "";
    f->style = f->face->style_name ? f->face->style_name : "";
    const char* format = FT_Get_Font_Format(f->face);
    f->cff = format && (std::strcmp(format, "CFF") == 0 || std::strcmp(format, "Type 1") == 0 ||
                        std::strcmp(format, "CID Type 1") == 0);
    ReadTables(*f);
    // A symbol charmap wins even if the face has a Unicode one too; faces with neither special
    // charmap keep the Unicode default.
    if (HasCharmap(f->face, FT_ENCODING_MS_SYMBOL)) {
        f->codes = FaceCodes::SymbolCmap;
        f->symbol = true;
    } else if (HasCharmap(f->face, FT_ENCODING_ADOBE_CUSTOM)) {
        f->codes = FaceCodes::BuiltinSymbol;
        f->symbol = true;
    }
    f->BuildCodeTable();
    faces.emplace(key, f);
    return f;
}

} // namespace platform
