/*
 * Checks the parser for text pictures and the one for shared palettes. Each test feeds a literal
 * text to the parser and then looks either at the filled object or at the error string. Header
 * lines give size, hotspot and extra colours; the lines after "pixels" are the rows, one character
 * for each pixel.
 */
#include "tools/rescomp/pixel_art.h"

#include <gtest/gtest.h>

namespace rescomp {
namespace {

// Stands in for a palette file: these two characters are usable in any picture below without a
// colour line.
const Palette kShared = {{'.', 0xC0C0C0}, {'K', 0x000000}};

TEST(PixelArt, ReadsSizeHotspotColoursAndRows) {
    PixelArt art;
    std::string error;
    // The text uses CRLF line ends, so this also proves that the carriage return is not counted as
    // a pixel of a row.
    ASSERT_TRUE(ParsePixelArt("# a comment\r\n"
                              "size 3 2\r\n"
                              "hotspot 2 1\r\n"
                              "colour o FF8000\r\n"
                              "pixels\r\n"
                              ".Ko\r\n"
                              "-~.\r\n",
                              kShared, art, error))
        << error;
    EXPECT_EQ(art.width, 3);
    EXPECT_EQ(art.height, 2);
    EXPECT_TRUE(art.hasHotspot);
    // Hotspot coordinates count from 0, so 2 1 is the last pixel of a 3 x 2 picture and still
    // valid.
    EXPECT_EQ(art.hotspotX, 2);
    EXPECT_EQ(art.hotspotY, 1);
    EXPECT_EQ(art.ColourAt(0, 0), 0xC0C0C0u);
    EXPECT_EQ(art.ColourAt(1, 0), 0x000000u);
    EXPECT_EQ(art.ColourAt(2, 0), 0xFF8000u);
    // The characters - and ~ are built in: they mean transparent and inverting and need no palette
    // entry.
    EXPECT_EQ(art.KindAt(0, 1), PixelKind::Transparent);
    EXPECT_EQ(art.KindAt(1, 1), PixelKind::Invert);
    EXPECT_EQ(art.KindAt(2, 1), PixelKind::Colour);
}

TEST(PixelArt, APictureColourOverridesTheSharedOne) {
    PixelArt art;
    std::string error;
    ASSERT_TRUE(ParsePixelArt("size 1 1\ncolour K 123456\npixels\nK\n", kShared, art, error));
    EXPECT_EQ(art.ColourAt(0, 0), 0x123456u);
}

struct BrokenPicture {
    const char* text;
    const char* reason; // a piece of the error message
};

// Names the case by what it expects, so that a failing case is easy to find.
void PrintTo(const BrokenPicture& c, std::ostream* out) {
    *out << '"' << c.reason << '"';
}

class PixelArtErrors : public testing::TestWithParam<BrokenPicture> {};

TEST_P(PixelArtErrors, AreRefusedWithTheReason) {
    PixelArt art;
    std::string error;
    EXPECT_FALSE(ParsePixelArt(GetParam().text, kShared, art, error));
    // Only a piece of the message is compared, so its other wording may change without breaking
    // the cases.
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PixelArtErrors,
    testing::Values(BrokenPicture{"size 2 1\n# no rows\n", "no 'pixels' line"},
                    BrokenPicture{"pixels\n..\n", "size must be given"},
                    BrokenPicture{"size 2 2\npixels\n..\n", "1 rows instead of 2"},
                    BrokenPicture{"size 2 1\npixels\n...\n", "line 3: the row has 3 pixels"},
                    BrokenPicture{"size 2 1\npixels\n.x\n", "line 3: the character 'x' is no"},
                    BrokenPicture{"size 2 1\npixels\n..\n..\n", "line 4: text after the last row"},
                    BrokenPicture{"size 2 1\nhotspot 2 0\npixels\n..\n", "hotspot lies outside"},
                    BrokenPicture{"size 0 1\npixels\n\n", "size <width> <height>"},
                    BrokenPicture{"size 1 1\ncolour - FFFFFF\npixels\n.\n", "cannot name a colour"},
                    BrokenPicture{"size 1 1\ncolour q 12345\npixels\n.\n", "colour line is"},
                    BrokenPicture{"size 1 1\ncolour q 12345G\npixels\n.\n", "not six hex digits"},
                    BrokenPicture{"size 1 1\nshade 4\npixels\n.\n", "unknown header line"}));

TEST(PixelArt, APaletteHoldsColourLinesOnly) {
    Palette palette;
    std::string error;
    ASSERT_TRUE(ParsePalette("# shared\ncolour a 0000FF\n\ncolour b FFFFFF\n", palette, error));
    EXPECT_EQ(palette.at('a'), 0x0000FFu);
    EXPECT_EQ(palette.at('b'), 0xFFFFFFu);
    EXPECT_FALSE(ParsePalette("colour a 0000FF\nsize 2 2\n", palette, error));
    EXPECT_EQ(error, "line 2: a palette holds colour lines only");
}

} // namespace
} // namespace rescomp
