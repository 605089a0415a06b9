/*
 * Checks how a font request of face name, weight, slant, character set and pitch is turned into an
 * installed face, and how the installed families are listed. The tests go through one helper that
 * fills a request and returns the match, then look at the chosen family and style, the face name
 * reported back and the flags for artificial bold and italic. They expect a metric twin to keep
 * the requested name and a mere substitute to report its own. The last test reads the family list,
 * which takes no request.
 */
#include "platform/gdi/font_match.h"

#include "text_fixture.h"

#include <algorithm>

using namespace platform;
using text_test::FontTest;

namespace {

// The defaults describe a plain upright face of normal weight with no character set or pitch hint,
// so a test spells out just the fields it is about. The two int arguments are narrowed to one byte
// each.
FontMatch Match(const char* name, int weight = 400, bool italic = false, int charSet = 0,
                int pitchAndFamily = 0) {
    FontRequest r;
    r.faceName = name;
    r.weight = weight;
    r.italic = italic;
    r.charSet = static_cast<unsigned char>(charSet);
    r.pitchAndFamily = static_cast<unsigned char>(pitchAndFamily);
    return MatchFont(r);
}

} // namespace

struct TwinCase {
    const char* request;
    const char* family;
};

class FontTwinTest : public FontTest, public ::testing::WithParamInterface<TwinCase> {};

TEST_P(FontTwinTest, WindowsNamesFindTheirMetricTwins) {
    FontMatch m = Match(GetParam().request);
    // The assertion ends the test on a null face, before the next line dereferences it.
    ASSERT_TRUE(m.face);
    EXPECT_EQ(m.face->family, GetParam().family);
    EXPECT_EQ(m.faceName, GetParam().request); // the twin stands for the Windows face
    EXPECT_FALSE(m.synthBold);
    EXPECT_FALSE(m.synthItalic);
}

INSTANTIATE_TEST_SUITE_P(Names, FontTwinTest,
                         ::testing::Values(TwinCase{"Arial", "Liberation Sans"},
                                           TwinCase{"arial", "Liberation Sans"},
                                           TwinCase{"Times New Roman", "Liberation Serif"},
                                           TwinCase{"Courier New", "Liberation Mono"},
                                           TwinCase{"Symbol", "Standard Symbols PS"},
                                           TwinCase{"Wingdings", "D050000L"}));

TEST_F(FontTest, InstalledFamilyIsFoundByItsOwnName) {
    FontMatch m = Match("DejaVu Serif");
    ASSERT_TRUE(m.face);
    EXPECT_EQ(m.face->family, "DejaVu Serif");
    EXPECT_EQ(m.face->style, "Book"); // not the condensed face of the same family
    EXPECT_EQ(m.faceName, "DejaVu Serif");
}

TEST_F(FontTest, WeightAndItalicPickTheFaces) {
    EXPECT_EQ(Match("Arial", 700).face->style, "Bold");
    EXPECT_EQ(Match("Arial", 400, true).face->style, "Italic");
    EXPECT_EQ(Match("Arial", 700, true).face->style, "Bold Italic");
    // With no lighter face expected, weight 300 falls to Regular, and so does 0, which in Windows
    // means that the caller doesn't care.
    EXPECT_EQ(Match("Arial", 300).face->style, "Regular");
    EXPECT_EQ(Match("Arial", 0).face->style, "Regular");
}

TEST_F(FontTest, MissingBoldAndItalicAreSynthesised) {
    FontMatch m = Match("Symbol", 700, true);
    ASSERT_TRUE(m.face);
    EXPECT_EQ(m.face->family, "Standard Symbols PS");
    // The flags tell the renderer what the chosen face lacks; both can be set for one match.
    EXPECT_TRUE(m.synthBold);
    EXPECT_TRUE(m.synthItalic);
}

TEST_F(FontTest, UnknownFacesGetASubstituteOfTheirKind) {
    // In pitchAndFamily the low two bits hold the pitch and the high four the family: 0x31 is
    // FIXED_PITCH | FF_MODERN and gives the monospaced face. Character set 2 is SYMBOL_CHARSET,
    // where the name then decides between the two symbol fonts.
    struct Case {
        const char* name;
        int charSet, pitchAndFamily;
        const char* family;
    } cases[] = {
        {"No Such Face", 0, 0, "Liberation Sans"},
        {"No Such Face", 0, 0x12, "Liberation Serif"}, // VARIABLE_PITCH | FF_ROMAN
        {"No Such Face", 0, 0x20, "Liberation Sans"},
        {"No Such Face", 0, 0x31, "Liberation Mono"},
        {"Monotype Sorts", 2, 0, "Standard Symbols PS"},
        {"Some Dingbats", 2, 0, "D050000L"},
        {"", 0, 0, "Liberation Sans"},
    };
    for (const Case& c : cases) {
        FontMatch m = Match(c.name, 400, false, c.charSet, c.pitchAndFamily);
        ASSERT_TRUE(m.face) << c.name;
        EXPECT_EQ(m.face->family, c.family) << c.name << " " << c.pitchAndFamily;
        EXPECT_EQ(m.faceName, c.family); // a substitute reports its own name
    }
}

TEST_F(FontTest, FaceNamesAreCutToTheLogicalFontsLimit) {
    // 31 characters are significant; the 32nd and later are not part of the name.
    FontMatch m = Match("Liberation Serif                                   X");
    // The 31 characters kept are the 16 of the name and 15 spaces, so the X is dropped and the
    // trailing spaces must not spoil the match.
    ASSERT_TRUE(m.face);
    EXPECT_EQ(m.face->family, "Liberation Serif");
}

TEST_F(FontTest, FamiliesAreListedOnceInNameOrder) {
    std::vector<FontFamilyInfo> families = ListFontFamilies();
    std::vector<std::string> names;
    for (const auto& f : families) names.push_back(f.name);
    for (const char* expected :
         {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "Liberation Sans", "Liberation Serif",
          "Liberation Mono", "Nimbus Sans", "Standard Symbols PS", "D050000L"})
        EXPECT_EQ(std::count(names.begin(), names.end(), expected), 1) << expected;
    // The comparator takes its strings by value because it lowers them in place; the order checked
    // is therefore case-insensitive.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](std::string a, std::string b) {
        for (auto* s : {&a, &b})
            for (char& ch : *s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        return a < b;
    }));
    for (const auto& f : families) {
        EXPECT_LE(f.name.size(), 31u);
        // The representative face of a family with several styles has to be the regular one.
        if (f.name == "Liberation Sans") {
            EXPECT_EQ(f.face->style, "Regular");
            EXPECT_FALSE(f.face->symbol);
        }
        if (f.name == "Standard Symbols PS") {
            EXPECT_TRUE(f.face->symbol);
        }
    }
}
