// TrueType import: the spline conversion rule, and glyphs of a real face (Liberation Sans)
// against FreeType's own outline of the font file.
#include "font_editor_test_support.h"

#include "fonteditor/truetype_import.h"
#include "platform/gdi/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <fstream>
#include <string>

using namespace fonteditor_test;

namespace {

using Points = std::vector<SplinePoint>;

TEST(QuadraticSpline, ShortSplinesBecomeOneCubic) {
    const SplinePoint q[3] = {{10, 20}, {30, 40}, {50, 60}};
    Points out;
    ConvertQuadraticSpline(q, 1, &out);
    EXPECT_EQ(out, (Points{q[0], q[0], q[0]}));
    out.clear();
    ConvertQuadraticSpline(q, 2, &out);
    EXPECT_EQ(out, (Points{q[0], q[1], q[1]}));
    out.clear();
    ConvertQuadraticSpline(q, 3, &out);
    EXPECT_EQ(out, (Points{q[0], q[1], q[2]}));
}

TEST(QuadraticSpline, LongSplinesPassThroughTheInnerControlPoints) {
    const SplinePoint q[5] = {{0, 0}, {100, 50}, {300, 100}, {400, 300}, {300, 400}};
    Points out;
    ConvertQuadraticSpline(q, 5, &out);
    // k = 0: U q0, V q1, W q2: fx = min(100, 200 / 300), fy = min(50, 50 / 100), f = 0.25,
    // d = (75, 25) pointing from V back towards U. k = 1: U q1, V q2, W q3: fx = min(200,
    // 100 / 300), fy = min(50, 200 / 250), f = 1 / 6, d = (50, 42). Then the last triple, whose
    // first handle mirrors the previous second one about q2.
    EXPECT_EQ(out, (Points{q[0], {25, 25}, q[1], q[1], {250, 58}, q[2], {350, 142}, q[3], q[4]}));
}

std::string LiberationSansFile() {
    for (const char* path : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"})
        if (std::ifstream(path)) return path;
    return "";
}

class TrueTypeImport : public FontEditorTest {
protected:
    void SetUp() override {
        FontEditorTest::SetUp();
        platform::FontUseConfigFile(TESSALYNE_FIXTURES_DIR "/fonts/fonts.conf");
        work_ = std::make_unique<GlyphBuffer>();
    }
    void TearDown() override {
        FreeLoadedFont(&imported_);
        FontEditorTest::TearDown();
    }
    LoadedFont* Import(const char* face, int first, int last) {
        FreeLoadedFont(&imported_);
        imported_ = ImportTrueTypeFont(pane_, *work_, face, first, last);
        return imported_;
    }
    std::unique_ptr<GlyphBuffer> work_;
    LoadedFont* imported_ = nullptr;
};

// The on-curve points of a glyph in editor-independent glyph coordinates (offsets added).
struct OutlineSummary {
    int contours = 0;
    std::vector<std::pair<int, int>> lines; // line end points
    int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
};

OutlineSummary Summarise(const LoadedFont* font, int c) {
    OutlineSummary s;
    const std::vector<std::int16_t> w = GlyphOf(font, c);
    for (size_t i = 0; i < w.size();) {
        const int kind = static_cast<std::uint16_t>(w[i]) >> 12;
        const int count = w[i] & 0xFFF;
        for (int p = 0; p < count; ++p) {
            const int x = w[i + 1 + 2 * p] + font->xOffset[c];
            const int y = w[i + 2 + 2 * p] + font->yOffset[c];
            if (kind == GlyphRecordMove) ++s.contours;
            if (kind == GlyphRecordLines) s.lines.push_back({x, y});
            s.minX = std::min(s.minX, x);
            s.maxX = std::max(s.maxX, x);
            s.minY = std::min(s.minY, y);
            s.maxY = std::max(s.maxY, y);
        }
        i += 1 + 2 * count;
    }
    return s;
}

TEST_F(TrueTypeImport, StraightGlyphsMatchFreeTypesOutline) {
    const std::string file = LiberationSansFile();
    if (file.empty()) GTEST_SKIP() << "Liberation Sans is not installed";
    LoadedFont* font = Import("Liberation Sans", 33, 127);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->spec.faceName, "Liberation Sans");
    EXPECT_EQ(font->spec.kind, 1);
    EXPECT_TRUE(font->flags & LoadedFontSeparateGlyphs);
    EXPECT_EQ(font->unitsPerEm, 2048);

    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
    ASSERT_EQ(FT_Load_Char(face, 'I', FT_LOAD_NO_SCALE), 0);
    const FT_Outline& outline = face->glyph->outline;
    // A cell height of 2048 units: the font units scaled by 2048 / (ascent + descent).
    const double scale = 2048.0 / (face->ascender - face->descender);
    const OutlineSummary s = Summarise(font, 'I');
    EXPECT_EQ(s.contours, outline.n_contours);
    // Move, then one merged Lines run closing on the start point.
    const std::vector<std::int16_t> w = GlyphOf(font, 'I');
    ASSERT_GE(w.size(), 4u);
    EXPECT_EQ(w[0], 0x1001);
    EXPECT_EQ(static_cast<std::uint16_t>(w[3]) >> 12, GlyphRecordLines);
    EXPECT_EQ(w[w.size() - 2], w[1]);
    EXPECT_EQ(w.back(), w[2]);
    ASSERT_EQ(static_cast<int>(s.lines.size()), outline.n_points);
    for (int k = 0; k < outline.n_points; ++k) {
        const double fx = outline.points[k].x * scale, fy = outline.points[k].y * scale;
        bool near = false;
        for (const auto& [x, y] : s.lines) near |= std::abs(x - fx) <= 2 && std::abs(y - fy) <= 2;
        EXPECT_TRUE(near) << "point " << k << " at " << fx << ", " << fy;
    }
    EXPECT_EQ(font->advance['I'], std::lround(face->glyph->metrics.horiAdvance * scale));
    // A curved glyph: as many contours, its box within a unit or two of FreeType's.
    ASSERT_EQ(FT_Load_Char(face, 'O', FT_LOAD_NO_SCALE), 0);
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    const OutlineSummary o = Summarise(font, 'O');
    EXPECT_EQ(o.contours, face->glyph->outline.n_contours);
    EXPECT_NEAR(o.minY, box.yMin * scale, 3);
    EXPECT_NEAR(o.maxY, box.yMax * scale, 3);
    EXPECT_NEAR(o.minX, box.xMin * scale, 3);
    EXPECT_NEAR(o.maxX, box.xMax * scale, 3);
    // Cap height from 'X': its box top above the bottom of the em square.
    EXPECT_EQ(font->capHeight, font->boxHeight['X'] + font->yOffset['X'] + font->descent);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST_F(TrueTypeImport, TheSpaceKeepsAThirdOfTheWidestAdvanceUnlessImported) {
    LoadedFont* font = Import("Liberation Sans", 33, 127);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->glyph[32], nullptr);
    EXPECT_EQ(font->glyph[31], nullptr);
    const int third = font->advance[32];
    EXPECT_GT(third, 0);
    font = Import("Liberation Sans", 32, 127);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->glyph[32], nullptr);
    EXPECT_NE(font->advance[32], third);
    EXPECT_GT(font->advance[32], 400);
    // A range whose first code lies above the last: the metrics and no glyphs.
    font = Import("Liberation Sans", 127, 33);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->unitsPerEm, 2048);
    for (int c = 0; c < 256; ++c) EXPECT_EQ(font->glyphLength[c], 0);
}

TEST_F(TrueTypeImport, ALongFaceNameIsKeptWhole) {
    const std::string name = "Liberation Sans Followed By A Long Tail";
    ASSERT_EQ(name.size(), 39u);
    LoadedFont* font = Import(name.c_str(), 65, 65);
    if (!font) GTEST_SKIP() << "no face for the cut name";
    EXPECT_EQ(std::string(font->spec.faceName), name);
}

} // namespace
