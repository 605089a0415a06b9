/*
 * Draws text into a pixel buffer in memory and compares the painted pixels with what the font
 * reports about itself. A test realizes a font from a LOGFONTA, describes the text's place and
 * colours in a TextRun and passes both to DrawTextRun, which paints through the BufferPainter. The
 * buffer starts out in a paper colour that no run here uses, so a pixel that differs from it was
 * painted. Fonts are realized inside the test bodies because the fixture selects the font
 * configuration in SetUp.
 */
#include "platform/gdi/text_output.h"

#include "text_fixture.h"

#include <cmath>
#include <cstring>
#include <vector>

using namespace platform;
using text_test::FontTest;

namespace {

// A negative height asks for a character height, a positive one for a cell height. The escapement
// is in tenths of a degree, counter-clockwise. The structure starts zeroed and the copy stops one
// short of the array, so the face name stays terminated even when it is cut.
LOGFONTA Logical(const char* face, LONG height, LONG escapement = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfWeight = 400;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// A plain pixel buffer of COLORREFs, clipped to itself.
class BufferPainter : public TextPainter {
public:
    BufferPainter(int w, int h) : w_(w), h_(h), pixels_(size_t(w) * h, kPaper) {}
    static constexpr COLORREF kPaper = 0xABCDEF;

    // Tells the text code which pixels can be seen; the test with the huge glyph depends on this
    // box being small.
    PixelBox ClipBounds() override { return PixelBox{0, 0, w_, h_}; }
    // The mask's own left and top offsets are added to the given position. Clear bits are skipped,
    // so whatever lies behind a glyph survives.
    void PaintMask(const MonoMask& m, int x, int y, COLORREF c, const RECT* limit) override {
        for (int row = 0; row < m.height; ++row)
            for (int col = 0; col < m.width; ++col)
                if (m.Bit(col, row)) Set(x + m.left + col, y + m.top + row, c, limit);
    }
    // The right and bottom edges are exclusive, so an empty rectangle paints nothing.
    void PaintRect(const RECT& r, COLORREF c, const RECT* limit) override {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) Set(x, y, c, limit);
    }
    // There is no range check here: callers must keep x and y inside W() and H().
    COLORREF At(int x, int y) const { return pixels_[size_t(y) * w_ + x]; }
    int W() const { return w_; }
    int H() const { return h_; }

private:
    // Both paint methods write through here, so they may be given coordinates partly outside the
    // buffer. A null limit means no clipping beyond the buffer's own edges.
    void Set(int x, int y, COLORREF c, const RECT* limit) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        if (limit && (x < limit->left || x >= limit->right || y < limit->top || y >= limit->bottom))
            return;
        pixels_[size_t(y) * w_ + x] = c;
    }
    int w_, h_;
    std::vector<COLORREF> pixels_;
};

const unsigned char kText[] = "Hello, World";
// Leaves out the terminating zero, which gives 12 characters.
constexpr int kLength = sizeof kText - 1;

} // namespace

struct AlignCase {
    unsigned align;
    LONG escapement;
};

// FontTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TextAlignTest : public FontTest, public ::testing::WithParamInterface<AlignCase> {};

// Every text pixel lies in the cell rectangle (extent wide, tmHeight high) that the alignment
// puts at the reference point, rotated with the baseline; and the text fills that cell's length.
TEST_P(TextAlignTest, GlyphsStayInsideTheReportedExtent) {
    const auto [align, escapement] = GetParam();
    auto font = FontInstance::Realize(Logical("Arial", -20, escapement));
    ASSERT_TRUE(font);
    BufferPainter painter(400, 400);
    TextRun run;
    run.x = 200;
    run.y = 200;
    run.align = align;
    run.textColour = 0x0000FF;
    DrawTextRun(*font, painter, run, kText, kLength);

    const TEXTMETRICA& tm = font->Metrics();
    double width = double(TextRunWidth(*font, kText, kLength));
    // The horizontal and vertical choices are fields of several bits, so each is masked and
    // compared as a whole: TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of
    // TA_BOTTOM. For centred text of width 101 the extent starts at -50.
    double a0 = (align & 6) == TA_RIGHT    ? -width
                : (align & 6) == TA_CENTER ? -std::floor(width / 2)
                                           : 0;
    double b0 = (align & 24) == TA_BASELINE ? -tm.tmAscent
                : (align & 24) == TA_BOTTOM ? -tm.tmHeight
                                            : 0;
    // Converts tenths of a degree to radians: 900 becomes half of pi.
    double angle = escapement * 3.14159265358979323846 / 1800;
    double c = std::cos(angle), s = std::sin(angle);
    // Quarter turns keep the origins on whole pixels and get no slack; 450 and -300 get one pixel.
    double slack = escapement % 900 ? 1.0 : 0.0; // rounding of the rotated glyph origins
    double minAlong = 1e9, maxAlong = -1e9;
    int count = 0;
    for (int y = 0; y < painter.H(); ++y)
        for (int x = 0; x < painter.W(); ++x) {
            COLORREF p = painter.At(x, y);
            if (p == BufferPainter::kPaper) continue;
            ASSERT_EQ(p, 0x0000FFu);
            ++count;
            // The pixel centre in the baseline's frame (along, below) from the reference point.
            double dx = x + 0.5 - run.x, dy = y + 0.5 - run.y;
            // Undoes the rotation, with y growing downwards. At 900 the cosine is 0 and the sine
            // 1, so a pixel 10 above the reference point (dy = -10) comes out 10 along the
            // baseline.
            double alongPos = dx * c - dy * s, belowPos = dx * s + dy * c;
            EXPECT_GE(alongPos, a0 - slack) << x << "," << y;
            EXPECT_LE(alongPos, a0 + width + slack) << x << "," << y;
            EXPECT_GE(belowPos, b0 - slack) << x << "," << y;
            EXPECT_LE(belowPos, b0 + tm.tmHeight + slack) << x << "," << y;
            minAlong = std::min(minAlong, alongPos);
            maxAlong = std::max(maxAlong, alongPos);
        }
    // Without this a run that painted nothing would pass, since the checks in the loop look at
    // painted pixels only.
    EXPECT_GT(count, 100);
    EXPECT_LT(minAlong - a0, 4);         // 'H' starts at the left of the extent
    EXPECT_GT(maxAlong - a0, width - 4); // 'd' ends near its right
}

// Combines the alignments with upright, quarter-turned and slanted baselines, including a negative
// angle, so both the exact and the rounded paths are covered.
INSTANTIATE_TEST_SUITE_P(
    Alignments, TextAlignTest,
    ::testing::Values(AlignCase{TA_TOP | TA_LEFT, 0}, AlignCase{TA_TOP | TA_CENTER, 0},
                      AlignCase{TA_TOP | TA_RIGHT, 0}, AlignCase{TA_BASELINE | TA_LEFT, 0},
                      AlignCase{TA_BASELINE | TA_CENTER, 0}, AlignCase{TA_BOTTOM | TA_RIGHT, 0},
                      AlignCase{TA_TOP | TA_LEFT, 900}, AlignCase{TA_BASELINE | TA_RIGHT, 900},
                      AlignCase{TA_TOP | TA_LEFT, 450}, AlignCase{TA_BASELINE | TA_CENTER, 450},
                      AlignCase{TA_BOTTOM | TA_LEFT, 450}, AlignCase{TA_TOP | TA_LEFT, 2700},
                      AlignCase{TA_TOP | TA_RIGHT, 1800}, AlignCase{TA_TOP | TA_LEFT, -300}));

TEST_F(FontTest, OpaqueCellIsFilledWithTheBackground) {
    auto font = FontInstance::Realize(Logical("Arial", -20));
    BufferPainter painter(300, 100);
    // The last three values are the text colour, the background colour and the flag that turns the
    // fill on.
    TextRun run{10, 20, TA_TOP | TA_LEFT, 0x000000, 0x00FF00, true};
    DrawTextRun(*font, painter, run, kText, kLength);
    long width = TextRunWidth(*font, kText, kLength);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) {
            // The cell is as wide as the run's reported width and tmHeight high, with exclusive
            // right and bottom edges. Inside it just the two pure colours may appear, so blended
            // edge pixels would fail; outside it the paper must be untouched.
            bool inside = x >= 10 && x < 10 + width && y >= 20 && y < 20 + font->Metrics().tmHeight;
            COLORREF p = painter.At(x, y);
            if (inside)
                EXPECT_TRUE(p == 0x00FF00u || p == 0u) << x << "," << y;
            else
                EXPECT_EQ(p, BufferPainter::kPaper) << x << "," << y;
        }
}

TEST_F(FontTest, AdvancesAreTheFontsOrTheCallers) {
    auto font = FontInstance::Realize(Logical("Arial", -20));
    long sum = 0;
    for (int i = 0; i < kLength; ++i) sum += font->Advance(kText[i]);
    EXPECT_EQ(TextRunWidth(*font, kText, kLength), sum);
    // Twelve advances of 30 make a width of 360, whatever the font's own advances are. The run
    // keeps a pointer to this array, so it must outlive the drawing.
    std::vector<int> dx(kLength, 30);
    EXPECT_EQ(TextRunWidth(*font, kText, kLength, dx.data()), 30 * kLength);

    // With the caller's advances, the glyphs start 30 pixels apart: "ll" draws the same
    // column pattern twice, 30 pixels apart.
    BufferPainter painter(500, 60);
    TextRun run{0, 0, TA_TOP | TA_LEFT, 0};
    run.dx = dx.data();
    DrawTextRun(*font, painter, run, kText, kLength);
    // The two "l" are characters 2 and 3, so they start at 2 * 30 = 60 and 3 * 30 = 90.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 30; ++x) EXPECT_EQ(painter.At(60 + x, y), painter.At(90 + x, y));
}

TEST_F(FontTest, UpdatedPositionFollowsTheAlignment) {
    auto font = FontInstance::Realize(Logical("Arial", -20));
    auto rotated = FontInstance::Realize(Logical("Arial", -20, 900));
    BufferPainter painter(10, 10);
    long width = TextRunWidth(*font, kText, kLength);
    // The reference point lies outside the 10 by 10 buffer, so the returned position must come
    // from the advances and not from what was painted. Left-aligned text moves on by its width,
    // right-aligned text moves back by it, and centred text stays. At 900 the baseline points up,
    // so the width is taken from y.
    auto cp = [&](FontInstance& f, unsigned align) {
        TextRun run{100, 100, align};
        return DrawTextRun(f, painter, run, kText, kLength);
    };
    EXPECT_EQ(cp(*font, TA_LEFT).x, 100 + width);
    EXPECT_EQ(cp(*font, TA_RIGHT).x, 100 - width);
    EXPECT_EQ(cp(*font, TA_CENTER).x, 100);
    POINT up = cp(*rotated, TA_LEFT);
    EXPECT_EQ(up.x, 100);
    EXPECT_EQ(up.y, 100 - width);
}

TEST_F(FontTest, ClipRectangleLimitsTheGlyphs) {
    auto font = FontInstance::Realize(Logical("Arial", -40));
    BufferPainter painter(400, 100);
    // The rectangle lies well within the text, so glyphs are cut on its sides. The run holds its
    // address, so it must stay alive until the drawing is done.
    RECT clip{20, 10, 60, 30};
    TextRun run{0, 0, TA_TOP | TA_LEFT, 0};
    run.clipRect = &clip;
    DrawTextRun(*font, painter, run, kText, kLength);
    int inside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x) {
            bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            if (painter.At(x, y) != BufferPainter::kPaper) {
                EXPECT_TRUE(in) << x << "," << y;
                ++inside;
            }
        }
    // Guards against passing because nothing was drawn at all.
    EXPECT_GT(inside, 20);
}

TEST_F(FontTest, HugeGlyphsRenderOnlyWhatIsVisible) {
    // A 200,000-pixel em: only the part of the 'H' inside the 64 x 64 surface is rasterised.
    auto font = FontInstance::Realize(Logical("Arial", -200000));
    BufferPainter painter(64, 64);
    // The left stem of 'H' starts about 16,500 px right of the origin and spans the cap height.
    FT_Face face = font->Face().face;
    // Loads the outline in font units, unscaled, to find the edges of the "H" without rendering
    // it. The box is copied out before DrawTextRun, which may load another glyph into the same
    // slot.
    ASSERT_EQ(FT_Load_Glyph(face, font->GlyphForCode('H'), FT_LOAD_NO_SCALE), 0);
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    // Pixels per font unit, for a font with 2048 units to the em: about 97.7.
    double s = 200000.0 / 2048;
    // Shifts the origin so that the glyph's left edge falls on column 10 and its top on row 10.
    // Column 5 is then outside the stem and column 40 inside it, and starting at row 12 leaves
    // room for rounding at the top.
    TextRun run{10 - int(box.xMin * s), 10 + int(box.yMax * s), TA_BASELINE | TA_LEFT, 0x000001};
    DrawTextRun(*font, painter, run, reinterpret_cast<const unsigned char*>("H"), 1);
    // Columns left of the stem are paper, the rest of the 64 x 64 view is inside the stem.
    for (int y = 12; y < 64; ++y) {
        EXPECT_EQ(painter.At(5, y), BufferPainter::kPaper) << y;
        EXPECT_EQ(painter.At(40, y), 0x000001u) << y;
    }
}

TEST_F(FontTest, SynthesisedBoldAndItalicChangeTheGlyphs) {
    LOGFONTA plain = Logical("Symbol", -40), bold = plain, italic = plain;
    plain.lfCharSet = bold.lfCharSet = italic.lfCharSet = SYMBOL_CHARSET;
    bold.lfWeight = FW_BOLD;
    italic.lfItalic = 1;
    // Draws one "I" and returns the number of painted pixels, with the columns they span in left
    // and right (right is exclusive).
    auto count = [](const LOGFONTA& lf, int& left, int& right) {
        auto font = FontInstance::Realize(lf);
        BufferPainter painter(100, 100);
        TextRun run{20, 20, TA_TOP | TA_LEFT, 0};
        DrawTextRun(*font, painter, run, reinterpret_cast<const unsigned char*>("I"), 1);
        int n = 0;
        // The bounds start inverted so that the first painted pixel sets both.
        left = 100, right = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (painter.At(x, y) != BufferPainter::kPaper) {
                    ++n;
                    left = std::min(left, x), right = std::max(right, x + 1);
                }
        return n;
    };
    int l0, r0, l1, r1, l2, r2;
    int n0 = count(plain, l0, r0), n1 = count(bold, l1, r1), n2 = count(italic, l2, r2);
    EXPECT_GT(n1, n0 * 11 / 10); // heavier
    EXPECT_GT(r1 - l1, r0 - l0);
    EXPECT_GT(r2 - l2, r0 - l0 + 3); // slanted: the top leans right
    // Slanting shifts rows sideways and hardly changes the area, so the count may differ by a
    // tenth at most.
    EXPECT_NEAR(n2, n0, n0 / 10);
}
