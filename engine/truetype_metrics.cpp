/*
 * Measures a TrueType face through GDI and stores the results in a LoadedFont. A temporary font is
 * created on the screen's device context, its text metrics give the vertical measures, and one
 * glyph query per character code gives the advances. If the outline metrics cannot be had, the
 * record is not written.
 */
#include "engine/truetype_metrics.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "engine/loaded_font.h"

#include <cctype>
#include <cstring>

BYTE GetFaceCharSet(const char* faceName) {
    // The zeroed buffer keeps the copy terminated when a long name is cut, and a null name stays
    // empty and gives ANSI_CHARSET. "Wingdings 2" becomes "WINGDINGS 2" and matches.
    char upper[sizeof(FontSpec::faceName)] = {};
    for (std::size_t i = 0; faceName && faceName[i] && i + 1 < sizeof upper; ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(faceName[i])));
    return std::strstr(upper, "WINGDING") || std::strstr(upper, "DINGBAT") ? SYMBOL_CHARSET
                                                                           : ANSI_CHARSET;
}

bool LoadTrueTypeMetrics(LoadedFont* font) {
    HDC dc = GetDC(nullptr);
    if (!dc) return false;
    SetMapMode(dc, MM_ANISOTROPIC);
    LOGFONTA lf{};
    // A positive height asks GDI for the cell height, ascent plus descent; a negative one would
    // ask for the character height.
    lf.lfHeight = 2048;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GetFaceCharSet(font->spec.faceName);
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH;
    CopyString(lf.lfFaceName, font->spec.faceName, LF_FACESIZE - 1);
    HFONT created = CreateFontIndirectA(&lf);
    HGDIOBJ old = created ? SelectObject(dc, created) : nullptr;

    // The program asks for the leading part of the record only (its size field and the text
    // metrics behind it).
    OUTLINETEXTMETRICA otm{};
    const bool ok = created && GetOutlineTextMetricsA(dc, 210, &otm) != 0;
    if (ok) {
        const TEXTMETRICA& tm = otm.otmTextMetrics;
        font->spec.kind = FontKindTrueType;
        // A fallback for the space: the loop below replaces it when the glyph query for code 32
        // succeeds.
        font->advance[32] = static_cast<std::int16_t>(tm.tmMaxCharWidth / 3);
        font->unitsPerEm = static_cast<std::int16_t>(tm.tmHeight);
        font->descent = static_cast<std::int16_t>(tm.tmDescent);
        font->extraGuide = 0;
        font->cellHeight = static_cast<std::int16_t>(tm.tmAscent + tm.tmDescent);
        // FIXED stores the fraction before the whole part, so {0, 1} is 1.0 and glyphs are
        // measured unscaled.
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        for (int code = 0; code < kFontCharacters; ++code) {
            GLYPHMETRICS gm{};
            if (GetGlyphOutlineA(dc, static_cast<UINT>(code), GGO_METRICS, &gm, 0, nullptr,
                                 &identity) != GDI_ERROR)
                font->advance[code] = gm.gmCellIncX;
        }
        if (tm.tmHeight != 0)
            font->averageWidth = RoundToShort(static_cast<float>(tm.tmAveCharWidth) /
                                              static_cast<float>(tm.tmHeight) *
                                              static_cast<float>(font->unitsPerEm));
        font->capHeight =
            static_cast<std::int16_t>(font->boxHeight['X'] + font->yOffset['X'] + font->descent);
        font->xHeight =
            static_cast<std::int16_t>(font->boxHeight['x'] + font->yOffset['x'] + font->descent);
    }
    // The font has to leave the device context before it is deleted, and the context is released
    // last.
    if (old) SelectObject(dc, old);
    if (created) DeleteObject(created);
    ReleaseDC(nullptr, dc);
    return ok;
}
