/*
 * Turns font description lines into FontSpec values and back. A line holds a name, quoted or bare,
 * then size, style and three colours; the name's extension decides whether it is a font file or a
 * TrueType face. The tests cover missing fields, limits and the round trip through both functions.
 */
#include "engine/font_description.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

FontSpec Parse(const char* text) {
    FontSpec spec;
    EXPECT_EQ(ParseFontSpec(&spec, text), 0);
    return spec;
}

std::string Format(const FontSpec& spec, const char* key) {
    char out[400];
    FormatFontSpec(&spec, out, sizeof out, key);
    return out;
}

TEST(FontSpec, ParsesAllFields) {
    FontSpec spec = Parse("\"Times New Roman\",18.0,5,1677721600,100,200");
    EXPECT_EQ(spec.kind, FontKindTrueType);
    EXPECT_STREQ(spec.faceName, "Times New Roman");
    EXPECT_STREQ(spec.fileName, "");
    EXPECT_FLOAT_EQ(spec.size, 18.0f);
    EXPECT_EQ(spec.style, 5);
    EXPECT_EQ(spec.penColor, 1677721600u);
    EXPECT_EQ(spec.fillColor, 100u);
    EXPECT_EQ(spec.fill2Color, 200u);
}

TEST(FontSpec, NameOnlyGivesSizeZeroAndNoColours) {
    FontSpec spec = Parse("Arial");
    EXPECT_EQ(spec.kind, FontKindTrueType);
    EXPECT_STREQ(spec.faceName, "Arial");
    // A missing size stays 0, while a size that is given is clamped to 1 to 1000, so 0.2 becomes
    // 1.
    EXPECT_EQ(spec.size, 0.0f);
    EXPECT_EQ(spec.style, 0);
    EXPECT_EQ(spec.penColor, 0u);
    EXPECT_EQ(spec.fill2Color, 0u);
}

TEST(FontSpec, QofFileNameGivesKindOne) {
    FontSpec spec = Parse("  \"SWISS.QOF\",12,1,0,0,0");
    EXPECT_EQ(spec.kind, FontKindQof);
    // Only the name field that matches the kind is filled; the other stays empty. Leading spaces
    // are skipped.
    EXPECT_STREQ(spec.fileName, "SWISS.QOF");
    EXPECT_STREQ(spec.faceName, "");
}

TEST(FontSpec, SizeIsClamped) {
    EXPECT_FLOAT_EQ(Parse("A,5000").size, 1000.0f);
    EXPECT_FLOAT_EQ(Parse("A,0.2").size, 1.0f);
    EXPECT_FLOAT_EQ(Parse("A,12.5").size, 12.5f);
}

TEST(FontSpec, LongFileNamesAreKeptAndFaceNamesCut) {
    std::string file(200, 'F');
    file += ".QOF";
    FontSpec spec = Parse(("\"" + file + "\",10").c_str());
    EXPECT_EQ(spec.kind, FontKindQof);
    EXPECT_EQ(std::string(spec.fileName), file);
    std::string face(80, 'x');
    spec = Parse(face.c_str());
    // A face name keeps 47 characters, while the file name of 204 above survives whole.
    EXPECT_EQ(std::string(spec.faceName), std::string(47, 'x'));
}

TEST(FontSpec, FormatsWithTheCallersKeyAndRoundTrips) {
    FontSpec spec = Parse("\"Times New Roman\",18,1,1677721600,1677721600,0");
    EXPECT_EQ(Format(spec, "Font="), "Font=\"Times New Roman\",18.0,1,1677721600,1677721600,0");
    EXPECT_EQ(Format(spec, "FT "), "FT \"Times New Roman\",18.0,1,1677721600,1677721600,0");
    FontSpec qof = Parse("\"A.QOF\",7.25,4,1,2,3");
    // Sizes are written with one decimal, so 7.25 comes back as 7.2 and would not survive a round
    // trip.
    EXPECT_EQ(Format(qof, "TFont="), "TFont=\"A.QOF\",7.2,4,1,2,3");
    FontSpec back = Parse(Format(spec, "").c_str());
    // This compares every byte, including those behind the end of the names. It holds only if
    // parsing sets the whole struct, as Parse hands over an uninitialised one.
    EXPECT_EQ(std::memcmp(&back, &spec, sizeof spec), 0);
}

} // namespace
