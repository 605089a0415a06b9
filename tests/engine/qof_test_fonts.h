// Small QOF fonts built in memory for the font and text tests, and the fixture fonts on disk.
// BLOCKS: 1000 units per em, descent 200; 'A' a 500 x 700 box, 'B' a box with a round right
// side, 'C' a 400 x 400 box placed by a hint anchor, 'i' a stem and a dot (two contours); space
// advance 300, every glyph advance 600 ('i' 200).
#pragma once

#include "base/zeroed_memory.h"
#include "engine/loaded_font.h"
#include "engine/qof_font_file.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace enginetest {

inline std::string QofFixtureFolder() {
    return TESSALYNE_FIXTURES_DIR "/fonts/qof";
}

// Glyph words built record by record.
class GlyphWords {
public:
    GlyphWords& Record(GlyphRecordKind kind, std::initializer_list<int> pairs) {
        words_.push_back(static_cast<std::int16_t>(
            MakeGlyphRecordHeader(kind, static_cast<int>(pairs.size() / 2))));
        for (int v : pairs) words_.push_back(static_cast<std::int16_t>(v));
        return *this;
    }
    GlyphWords& Raw(std::initializer_list<int> words) {
        for (int v : words) words_.push_back(static_cast<std::int16_t>(v));
        return *this;
    }
    const std::vector<std::int16_t>& Words() const { return words_; }

private:
    std::vector<std::int16_t> words_;
};

// Gives character c its own glyph block with the words (the font must keep separate glyphs).
inline void SetGlyph(LoadedFont* font, int c, const GlyphWords& glyph) {
    FreeMemory(&font->glyph[c]);
    const auto bytes = static_cast<std::int32_t>(glyph.Words().size() * 2);
    font->glyph[c] = static_cast<std::uint8_t*>(AllocZeroed(bytes));
    std::memcpy(font->glyph[c], glyph.Words().data(), static_cast<std::size_t>(bytes));
    font->glyphLength[c] = static_cast<std::uint16_t>(bytes);
}

inline void SetMetrics(LoadedFont* font, int c, int xOffset, int yOffset, int width, int height,
                       int advance) {
    font->xOffset[c] = static_cast<std::int16_t>(xOffset);
    font->yOffset[c] = static_cast<std::int16_t>(yOffset);
    font->boxWidth[c] = static_cast<std::int16_t>(width);
    font->boxHeight[c] = static_cast<std::int16_t>(height);
    font->advance[c] = static_cast<std::int16_t>(advance);
}

// An empty editable QOF font.
inline LoadedFont* MakeEmptyQofFont(const char* face, int unitsPerEm, int descent) {
    LoadedFont* font = AllocLoadedFont(0);
    font->flags = LoadedFontInUse | LoadedFontSeparateGlyphs;
    font->spec.kind = FontKindQof;
    std::strncpy(font->spec.faceName, face, 47);
    font->spec.size = 36.0f;
    font->spec.style = FontStyleFilled;
    font->unitsPerEm = static_cast<std::int16_t>(unitsPerEm);
    font->descent = static_cast<std::int16_t>(descent);
    return font;
}

inline LoadedFont* MakeBlocksFont() {
    LoadedFont* font = MakeEmptyQofFont("Blocks", 1000, 200);
    font->cellHeight = 1000;
    font->capHeight = 700;
    font->xHeight = 500;
    font->extraGuide = 0;
    font->advance[32] = 300;
    SetGlyph(font, 'A',
             GlyphWords()
                 .Record(GlyphRecordMove, {0, 0})
                 .Record(GlyphRecordLines, {500, 0, 500, 700, 0, 700}));
    SetMetrics(font, 'A', 50, 0, 501, 701, 600);
    SetGlyph(font, 'B',
             GlyphWords()
                 .Record(GlyphRecordMove, {0, 0})
                 .Record(GlyphRecordLines, {250, 0})
                 .Record(GlyphRecordCurves, {500, 0, 500, 700, 250, 700})
                 .Record(GlyphRecordLines, {0, 700}));
    SetMetrics(font, 'B', 50, 0, 501, 701, 600);
    SetGlyph(font, 'C',
             GlyphWords()
                 .Record(GlyphRecordHint, {100, 0})
                 .Record(GlyphRecordMove, {0, 0})
                 .Record(GlyphRecordLines, {400, 0, 400, 400, 0, 400}));
    SetMetrics(font, 'C', 0, 0, 401, 401, 600);
    SetGlyph(font, 'i',
             GlyphWords()
                 .Record(GlyphRecordMove, {0, 0})
                 .Record(GlyphRecordLines, {100, 0, 100, 500, 0, 500})
                 .Record(GlyphRecordMove, {0, 600})
                 .Record(GlyphRecordLines, {100, 600, 100, 700, 0, 700}));
    SetMetrics(font, 'i', 50, 0, 101, 701, 200);
    return font;
}

} // namespace enginetest
