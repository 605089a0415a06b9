/*
 * Checks packed CMYK colours in both directions: a table of ink values is packed and unpacked into
 * RGB channels, and separate tests cover the byte layout, the way back from RGB and the grey
 * conversion. Inks run from 0 to 100, RGB channels from 0 to 255.
 */
#include "engine/cmyk_color.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ConversionCase {
    int c, m, y, k;
    int red, green, blue;
};

// Found by GoogleTest through the argument's namespace, so it must stay beside the struct.
void PrintTo(const ConversionCase& t, std::ostream* os) {
    *os << t.c << "_" << t.m << "_" << t.y << "_" << t.k;
}

class CmykConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CmykConversion, GivesTheRgbChannels) {
    const ConversionCase& t = GetParam();
    CmykColor color = MakeCmyk(t.c, t.m, t.y, t.k);
    EXPECT_EQ(CmykToRed(color), t.red);
    EXPECT_EQ(CmykToGreen(color), t.green);
    EXPECT_EQ(CmykToBlue(color), t.blue);
    // Red sits in the lowest byte: 165, 107, 53 packs to 0x356BA5.
    EXPECT_EQ(CmykToColorRef(color),
              static_cast<std::uint32_t>(t.red | (t.green << 8) | (t.blue << 16)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CmykConversion,
    ::testing::Values(
        ConversionCase{0, 0, 0, 0, 255, 255, 255}, ConversionCase{0, 0, 0, 100, 0, 0, 0},
        ConversionCase{100, 0, 0, 0, 0, 255, 255}, ConversionCase{20, 40, 60, 10, 165, 107, 53},
        // Strong inks drive every channel below zero: all are clamped.
        ConversionCase{100, 100, 100, 0, 0, 0, 0}, ConversionCase{0, 100, 100, 50, 127, 0, 0}));

TEST(CmykColor, PacksCyanInTheLowestByte) {
    CmykColor color = MakeCmyk(1, 2, 3, 4);
    EXPECT_EQ(color, 0x04030201u);
    EXPECT_EQ(GetCmykCyan(color), 1);
    EXPECT_EQ(GetCmykMagenta(color), 2);
    EXPECT_EQ(GetCmykYellow(color), 3);
    EXPECT_EQ(GetCmykBlack(color), 4);
    EXPECT_EQ(MakeCmy(1, 2, 3), 0x00030201u);
}

TEST(CmykColor, ConvertsRgbBack) {
    EXPECT_EQ(ColorRefToCmyk(0x0000FF), MakeCmyk(0, 100, 100, 0)); // red
    EXPECT_EQ(ColorRefToCmyk(0xFFFFFF), 0u);
    // Black comes back as three full inks with no black, so a colour made with black 100 does not
    // survive the round trip.
    EXPECT_EQ(ColorRefToCmyk(0x000000), MakeCmyk(100, 100, 100, 0));
}

TEST(CmykColor, GreyKeepsBlackAndWeighsTheInks) {
    // Full cyan weighs 30 and full yellow 15, while all three inks together reach 90, not 100.
    EXPECT_EQ(CmykToGray(MakeCmyk(100, 0, 0, 10)), MakeCmyk(30, 30, 30, 10));
    EXPECT_EQ(CmykToGray(MakeCmyk(100, 100, 100, 0)), MakeCmyk(90, 90, 90, 0));
    EXPECT_EQ(CmykToGray(MakeCmyk(0, 0, 100, 0)), MakeCmyk(15, 15, 15, 0));
}

} // namespace
