/*
 * Describes installed fonts to a GDI enumeration callback. EnumerateFontFamilies picks the faces,
 * one per family or the styles of a named one, and passes each to Report, which fills the
 * structures from the face's values and a font realized at 16 pixels. The callback's result
 * travels back through Report and ends the walk when it is 0.
 */
#include "platform/gdi/font_enum.h"

#include "platform/gdi/font_instance.h"

#include <cstring>
#include <string>

namespace platform {

namespace {

// Enumerated fonts describe themselves at a 16-pixel cell.
constexpr LONG kEnumCellHeight = 16;

int Report(const std::string& name, const FontFace& face, FONTENUMPROCA proc, LPARAM lParam) {
    ENUMLOGFONTA elf{};
    LOGFONTA& lf = elf.elfLogFont;
    lf.lfHeight = kEnumCellHeight;
    lf.lfWeight = face.weight;
    lf.lfItalic = face.italic ? 1 : 0;
    lf.lfCharSet = face.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = BYTE((face.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH) | face.Family());
    // Copying one byte less than the field holds keeps the initialiser's zero as terminator;
    // longer names are cut.
    std::strncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);

    NEWTEXTMETRICA ntm{};
    // Realized while lfWidth is still 0, so the font has its natural width, which the next line
    // reports back. If no font can be realized, the measured values stay 0.
    if (auto font = FontInstance::Realize(lf)) ntm.tm = font->Metrics();
    lf.lfWidth = ntm.tm.tmAveCharWidth;
    ntm.tm.tmWeight = face.weight;
    ntm.tm.tmItalic = lf.lfItalic;
    ntm.ntmFlags = (face.italic ? NTM_ITALIC : 0) | (face.weight >= 600 ? NTM_BOLD : 0);
    if (!ntm.ntmFlags) ntm.ntmFlags = NTM_REGULAR;
    ntm.ntmSizeEM = UINT(face.unitsPerEm);
    ntm.ntmCellHeight = UINT(face.winAscent + face.winDescent);
    ntm.ntmAvgWidth = UINT(face.avgCharWidth);

    std::string full = name;
    if (face.style != "Regular" && !face.style.empty()) full += " " + face.style;
    std::strncpy(reinterpret_cast<char*>(elf.elfFullName), full.c_str(), LF_FULLFACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(elf.elfStyle), face.style.c_str(), LF_FACESIZE - 1);
    return proc(&elf.elfLogFont, &ntm.tm, TRUETYPE_FONTTYPE, lParam);
}

} // namespace

int EnumerateFontFamilies(const char* family, FONTENUMPROCA proc, LPARAM lParam) {
    if (!proc) return 0;
    int result = 1;
    if (!family || !*family) {
        for (const FontFamilyInfo& info : ListFontFamilies()) {
            result = Report(info.name, *info.face, proc, lParam);
            if (result == 0) break;
        }
        return result;
    }
    // Cut to the 31 characters a LOGFONTA name can carry; the result is also the name reported for
    // each style.
    std::string name(family, strnlen(family, LF_FACESIZE - 1));
    for (const auto& face : ListFamilyFaces(name)) {
        result = Report(name, *face, proc, lParam);
        if (result == 0) break;
    }
    return result;
}

} // namespace platform
