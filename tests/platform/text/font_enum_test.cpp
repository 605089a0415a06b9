/*
 * Checks that installed fonts are listed through a Windows-style callback. The tests pass a
 * pointer through lParam, and the callbacks use it either to collect what they are told or to
 * count calls. A null family name lists the families, a given name lists that family's styles, and
 * the callback's return value decides whether the listing goes on.
 */
#include "platform/gdi/font_enum.h"

#include "text_fixture.h"

#include <string>
#include <vector>

using namespace platform;
using text_test::FontTest;

namespace {

struct Seen {
    std::string name;
    BYTE charSet;
    DWORD type;
    LONG height;
    std::string style;
};

int CALLBACK Collect(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM lParam) {
    auto* seen = reinterpret_cast<std::vector<Seen>*>(lParam);
    // The LOGFONTA is the first member of a larger ENUMLOGFONTA, which is how the style name is
    // reached.
    auto* elf = reinterpret_cast<const ENUMLOGFONTA*>(lf);
    seen->push_back({lf->lfFaceName, lf->lfCharSet, type, tm->tmHeight,
                     reinterpret_cast<const char*>(elf->elfStyle)});
    return 1;
}

int CALLBACK StopAtThird(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam) {
    // Calls one and two return 1; the third returns 0 and ends the listing.
    return ++*reinterpret_cast<int*>(lParam) < 3 ? 1 : 0;
}

} // namespace

TEST_F(FontTest, EnumerationListsEveryFamilyAsTrueType) {
    std::vector<Seen> seen;
    // The result is what the last callback returned: 1 here, 0 when StopAtThird ends it.
    EXPECT_EQ(EnumerateFontFamilies(nullptr, Collect, reinterpret_cast<LPARAM>(&seen)), 1);
    ASSERT_GT(seen.size(), 10u);
    bool liberation = false, symbol = false;
    for (const Seen& s : seen) {
        EXPECT_EQ(s.type, DWORD(TRUETYPE_FONTTYPE));
        EXPECT_EQ(s.height, 16) << s.name; // described at a 16-pixel cell
        EXPECT_NE(s.name, "Arial");        // only what is installed
        if (s.name == "Liberation Sans") {
            liberation = true;
            EXPECT_EQ(s.charSet, ANSI_CHARSET);
        }
        if (s.name == "Standard Symbols PS") {
            symbol = true;
            EXPECT_EQ(s.charSet, SYMBOL_CHARSET);
        }
    }
    EXPECT_TRUE(liberation);
    EXPECT_TRUE(symbol);
}

TEST_F(FontTest, EnumerationOfOneFamilyListsItsStyles) {
    std::vector<Seen> seen;
    EnumerateFontFamilies("Liberation Serif", Collect, reinterpret_cast<LPARAM>(&seen));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].style, "Regular");
    for (const Seen& s : seen) EXPECT_EQ(s.name, "Liberation Serif");
    // Emptied so that anything found afterwards must come from the unknown family.
    seen.clear();
    EnumerateFontFamilies("Not Installed", Collect, reinterpret_cast<LPARAM>(&seen));
    EXPECT_TRUE(seen.empty());
}

TEST_F(FontTest, EnumerationStopsWhenTheCallbackSaysSo) {
    int calls = 0;
    EXPECT_EQ(EnumerateFontFamilies(nullptr, StopAtThird, reinterpret_cast<LPARAM>(&calls)), 0);
    EXPECT_EQ(calls, 3);
}
