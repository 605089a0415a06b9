/*
 * Checks how a LOGFONTA becomes a realized font: its size, metrics, advances and character codes.
 * Each test asks FontInstance::Realize for a font and compares the answer with FreeType or with
 * figures worked out from the font's own tables. ReferenceFace opens the same file a second time,
 * so its scaling does not disturb the font under test. Requests name Windows faces such as Arial,
 * while the figures belong to the installed face that stands in for them.
 */
#include "platform/gdi/font_instance.h"

#include "text_fixture.h"

#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <string>

using namespace platform;
using text_test::FontTest;

namespace {

LOGFONTA Logical(const char* face, LONG height, LONG width = 0, LONG weight = 400) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    // The structure starts zeroed and the last byte is never written, so a long name is cut but
    // still terminated.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The same face opened separately, to compare with FreeType's own scaling.
class ReferenceFace {
public:
    explicit ReferenceFace(const FontFace& f) {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        EXPECT_EQ(FT_New_Face(library_, f.file.c_str(), f.index, &face_), 0);
    }
    // The face belongs to the library, so it is released first.
    ~ReferenceFace() {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    FT_Face operator->() const { return face_; }
    FT_Face get() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// Font units to whole pixels at ppem (exactly; FreeType's 16.16 scale can tip halves).
long Pixels(FT_Long fontUnits, int ppem, FT_Face face) {
    // For example 1854 units at 12 pixels and 2048 units per em: 10.86, rounded to 11.
    return std::lround(double(fontUnits) * ppem / face->units_per_EM);
}

std::string GlyphName(FT_Face face, unsigned glyph) {
    char name[64] = {};
    FT_Get_Glyph_Name(face, glyph, name, sizeof name);
    return name;
}

} // namespace

class FontMetricsTest : public FontTest, public ::testing::WithParamInterface<int> {};

TEST_P(FontMetricsTest, EmRequestsMatchFreeTypesScaling) {
    const int ppem = GetParam();
    for (const char* name : {"Arial", "Times New Roman", "Nimbus Sans"}) {
        // A negative height asks for the em size, so the pixels per em are exactly ppem.
        auto font = FontInstance::Realize(Logical(name, -ppem));
        ASSERT_TRUE(font) << name;
        // Opened from the file the request resolved to, not looked up by the requested name.
        ReferenceFace ref(font->Face());
        ASSERT_EQ(FT_Set_Pixel_Sizes(ref.get(), 0, FT_UInt(ppem)), 0);
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ref.get(), FT_SFNT_OS2));
        auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ref.get(), FT_SFNT_HHEA));
        ASSERT_TRUE(os2 && hhea);
        const TEXTMETRICA& tm = font->Metrics();
        EXPECT_EQ(tm.tmAscent, Pixels(os2->usWinAscent, ppem, ref.get())) << name << " " << ppem;
        EXPECT_EQ(tm.tmDescent, Pixels(os2->usWinDescent, ppem, ref.get())) << name << " " << ppem;
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - ppem);
        EXPECT_EQ(tm.tmAveCharWidth, Pixels(os2->xAvgCharWidth, ppem, ref.get()))
            << name << " " << ppem;
        EXPECT_EQ(tm.tmMaxCharWidth, Pixels(hhea->advance_Width_Max, ppem, ref.get()))
            << name << " " << ppem;
        for (unsigned char c : {'W', 'i', ' ', '1', 'm'}) {
            FT_UInt g = FT_Get_Char_Index(ref.get(), c);
            ASSERT_EQ(FT_Load_Glyph(ref.get(), g, FT_LOAD_NO_HINTING), 0);
            // linearHoriAdvance is a 16.16 fixed-point number, so dividing by 65536 gives pixels.
            // Loading without hinting keeps it the plain scaled width.
            EXPECT_EQ(font->Advance(c), std::lround(ref->glyph->linearHoriAdvance / 65536.0))
                << name << " '" << c << "' " << ppem;
        }
    }
}

// At 2048 a face with 2048 units per em scales one to one, so rounding plays no part; the small
// sizes are where it matters most.
INSTANTIATE_TEST_SUITE_P(Sizes, FontMetricsTest, ::testing::Values(9, 12, 16, 37, 100, 2048));

TEST_F(FontTest, PositiveHeightIsTheCellAndNegativeTheEm) {
    // Liberation Sans: usWinAscent 1854, usWinDescent 434, 2048 units per em.
    auto cell = FontInstance::Realize(Logical("Arial", 2048));
    auto em = FontInstance::Realize(Logical("Arial", -2048));
    ASSERT_TRUE(cell && em);
    // A positive height covers ascent plus descent, 1854 + 434 = 2288 units. The em is therefore
    // 2048 × 2048 / 2288 = 1833.17 pixels, which gives an ascent of 1659.6 and a descent of 388.5,
    // just under the half, so 1660 and 388.
    EXPECT_NEAR(cell->Ppem(), 2048.0 * 2048 / 2288, 1e-9);
    EXPECT_EQ(cell->Metrics().tmHeight, 2048);
    EXPECT_EQ(cell->Metrics().tmAscent, 1660);
    EXPECT_EQ(cell->Metrics().tmDescent, 388);
    EXPECT_EQ(cell->Metrics().tmInternalLeading, 2048 - 1833);
    EXPECT_EQ(em->Ppem(), 2048);
    EXPECT_EQ(em->Metrics().tmHeight, 1854 + 434);
    EXPECT_EQ(em->Metrics().tmAscent, 1854);
    for (int h : {8, 12, 13, 16, 20, 33, 100}) {
        auto f = FontInstance::Realize(Logical("Times New Roman", h));
        // Ascent and descent are rounded separately, so their sum may miss the requested cell by a
        // pixel.
        EXPECT_LE(std::abs(f->Metrics().tmHeight - h), 1) << h;
    }
}

TEST_F(FontTest, WidthRequestSetsTheAverageCharacterWidth) {
    auto plain = FontInstance::Realize(Logical("Arial", -40));
    for (LONG w : {5L, 12L, 30L, -30L}) {
        auto narrow = FontInstance::Realize(Logical("Arial", -40, w));
        // The sign of the width is ignored: -30 gives the same average as 30.
        EXPECT_EQ(narrow->Metrics().tmAveCharWidth, std::labs(w));
        EXPECT_EQ(narrow->Metrics().tmHeight, plain->Metrics().tmHeight);
        // The stretch is the requested average over the natural one at 40 pixels. Every advance
        // grows by it, while the height stays that of the plain font.
        double factor = std::labs(w) / (plain->Face().avgCharWidth * 40.0 / 2048);
        EXPECT_NEAR(narrow->Advance('W'),
                    plain->Face().AdvanceOf(plain->GlyphForCode('W')) * 40.0 / 2048 * factor, 0.5);
    }
}

TEST_F(FontTest, MappingScalesHeightAndWidth) {
    // The first factor scales widths and the second heights: 10 × 2 = 20 for the average width, 20
    // × 3 = 60 for the em.
    auto f = FontInstance::Realize(Logical("Arial", -20, 10), 2.0, 3.0);
    EXPECT_EQ(f->Ppem(), 60);
    EXPECT_EQ(f->Metrics().tmAveCharWidth, 20);
}

TEST_F(FontTest, RealizedFontsAreShared) {
    auto a = FontInstance::Realize(Logical("Arial", -12));
    auto b = FontInstance::Realize(Logical("Arial", -12));
    auto c = FontInstance::Realize(Logical("Arial", -13));
    // Equal requests give the very same object, and one pixel of difference gives another.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(FontTest, CodesFollowWindows1252) {
    auto f = FontInstance::Realize(Logical("Arial", -20));
    FT_Face face = f->Face().face;
    EXPECT_EQ(f->GlyphForCode(0x80), FT_Get_Char_Index(face, 0x20AC)); // euro sign
    EXPECT_EQ(f->GlyphForCode(0x93), FT_Get_Char_Index(face, 0x201C));
    EXPECT_EQ(f->GlyphForCode(0xE9), FT_Get_Char_Index(face, 0xE9));
    // Without this the euro comparison would also pass if both sides were the missing glyph, 0.
    EXPECT_NE(f->GlyphForCode(0x80), 0u);
    // The first five codes have no character in Windows-1252 and the last two are control codes.
    // They must still take up room, or text containing them would collapse.
    for (unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x01, 0x09}) {
        EXPECT_EQ(f->GlyphForCode(undefined), 0u);
        EXPECT_EQ(f->Advance(undefined), f->GlyphAdvance(0)); // the missing glyph's advance
        EXPECT_GT(f->Advance(undefined), 0);
    }
}

TEST_F(FontTest, SymbolFacesUseTheirOwnCodes) {
    LOGFONTA lf = Logical("Symbol", -20);
    // The symbol character set has to be asked for, since Logical leaves this field at zero, which
    // is ANSI_CHARSET.
    lf.lfCharSet = SYMBOL_CHARSET;
    auto f = FontInstance::Realize(lf);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Metrics().tmCharSet, SYMBOL_CHARSET);
    FT_Face face = f->Face().face;
    // Compared by glyph name because the codes are the font's own: 'a' selects alpha, not a Latin
    // letter.
    EXPECT_EQ(GlyphName(face, f->GlyphForCode('a')), "alpha");
    EXPECT_EQ(GlyphName(face, f->GlyphForCode('S')), "Sigma");
    EXPECT_EQ(GlyphName(face, f->GlyphForCode(0xA5)), "infinity");
    auto arial = FontInstance::Realize(Logical("Arial", -20));
    EXPECT_EQ(arial->Metrics().tmCharSet, ANSI_CHARSET);
    EXPECT_EQ(arial->Metrics().tmPitchAndFamily & 0xF0, FF_SWISS);
    // Despite its name, TMPF_FIXED_PITCH is set for fonts of variable pitch. Arial has it, and
    // Courier New below lacks it and gives 'i' and 'W' the same advance.
    EXPECT_EQ(arial->Metrics().tmPitchAndFamily & 0x0F,
              TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE);
    auto courier = FontInstance::Realize(Logical("Courier New", -20));
    EXPECT_EQ(courier->Metrics().tmPitchAndFamily, FF_MODERN | TMPF_VECTOR | TMPF_TRUETYPE);
    EXPECT_EQ(courier->Advance('i'), courier->Advance('W'));
}
