// The font list: QOF fonts of the FONTS folder first, then the system's TrueType faces, sorted
// case-blind by face; broken or foreign QOF files and raster faces left out; the entry limit.
#include "editor/font_list.h"

#include "base/zeroed_memory.h"
#include "engine/app_settings.h"
#include "platform/testing/headless_session.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Builds the least that passes for a QOF file: the letters QOF, the kind in byte 3 and the face
// name from byte 8, all in 300 zero bytes. The zeros end the name, and the length exceeds the 256
// bytes that the header check asks for.
std::string QofHeader(char kind, const std::string& face) {
    std::string bytes(300, '\0');
    bytes.replace(0, 3, "QOF");
    bytes[3] = kind;
    bytes.replace(8, face.size(), face);
    return bytes;
}

// Fills a fonts folder with two good QOF files and three that must be skipped, then builds the
// list from it.
class FontListTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        // Defaults come first, since they would otherwise overwrite the fonts folder set next.
        SetDefaultSettings(GetSettings());
        std::snprintf(GetSettings()->fontsFolder, sizeof GetSettings()->fontsFolder, "%s",
                      folder_.dos().c_str());
        folder_.write("ZULU.QOF", QofHeader('1', "zulu outline"));
        folder_.write("ALPHA.QOF", QofHeader('1', "Alpha Outline"));
        // Each bad file fails for one reason of its own: this one has the wrong kind, SHORT.QOF
        // ends after four bytes, and OTHER.QEK has a good header but the wrong extension.
        folder_.write("WRONG.QOF", QofHeader('2', "Wrong Kind"));
        folder_.write("SHORT.QOF", "QOF1");
        folder_.write("OTHER.QEK", QofHeader('1', "Not A Font File"));
    }
    void TearDown() override { FreeMemory(&list_); }

    // The new block is stored in list_, so an earlier one has to be freed before building again.
    int Build(int max) { return BuildFontList(nullptr, &list_, max); }

    testing_support::TempFolder folder_;
    FontListEntry* list_ = nullptr;
};

TEST_F(FontListTest, QofFontsAndTrueTypeFacesAreListedSortedByFace) {
    const int count = Build(800);
    ASSERT_GT(count, 3);
    int qof = 0;
    bool sawLiberationSans = false;
    for (int i = 0; i < count; ++i) {
        const FontListEntry& e = list_[i];
        if (i > 0) {
            // Neighbours are compared without regard to case; equal faces are allowed to follow
            // each other.
            EXPECT_LE(strcasecmp(list_[i - 1].face, e.face), 0) << i;
        }
        if (e.kind == 1) {
            ++qof;
            EXPECT_TRUE(std::string(e.face) == "Alpha Outline" ||
                        std::string(e.face) == "zulu outline")
                << e.face;
            // The first letter is enough to tell the two fonts apart, and the entry must carry the
            // matching file name.
            EXPECT_EQ(std::string(e.file),
                      std::string(e.face)[0] == 'A' ? "ALPHA.QOF" : "ZULU.QOF");
        } else {
            EXPECT_EQ(e.kind, 2) << e.face; // no device faces on this system
            EXPECT_EQ(e.file[0], '\0');
            sawLiberationSans |= std::string(e.face) == "Liberation Sans";
        }
    }
    EXPECT_EQ(qof, 2);
    EXPECT_TRUE(sawLiberationSans);
    // Reading one past the last entry stays within the block, because the count is at most one
    // less than the limit.
    EXPECT_EQ(list_[count].face[0], '\0'); // the block stays zero-filled behind the entries
}

TEST_F(FontListTest, AtMostOneEntryFewerThanTheBlockHoldsAndQofFontsComeFirst) {
    // A limit of 3 leaves room for two entries, and both are QOF fonts. "Liberation Sans" would
    // sort between them, so the QOF fonts must be collected before any system face.
    EXPECT_EQ(Build(3), 2);
    EXPECT_EQ(list_[0].kind, 1);
    EXPECT_EQ(list_[1].kind, 1);
    FreeMemory(&list_);
    EXPECT_EQ(Build(2), 1);
    EXPECT_EQ(list_[0].kind, 1);
}

TEST_F(FontListTest, TheEnumerationCallbackTakesTrueTypeAndDeviceFacesThatStartWithALetter) {
    FontListEntry entries[8] = {};
    // The limit of 7 for an array of 8 keeps the last entry zero.
    FontListBuilder builder{entries, 0, 7};
    const struct {
        const char* face;
        DWORD type;
        std::int16_t kind; // 0: left out
    } cases[] = {
        {"Liberation Serif", TRUETYPE_FONTTYPE, 2},
        {"Printer Gothic", DEVICE_FONTTYPE, 3},
        {"Fixedsys", RASTER_FONTTYPE, 0},
        {"@Vertical Face", TRUETYPE_FONTTYPE, 0},
        {"Both Bits", TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, 0},
    };
    int expected = 0;
    for (const auto& c : cases) {
        LOGFONTA font{};
        std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", c.face);
        // Called directly, with the builder passed through LPARAM as the font enumeration would do
        // it.
        AddFontFamily(&font, nullptr, c.type, reinterpret_cast<LPARAM>(&builder));
        // Left-out faces get no check of their own here; the final count of 2 would show any that
        // had been added.
        if (c.kind == 0) continue;
        ASSERT_EQ(builder.count, expected + 1) << c.face;
        EXPECT_STREQ(entries[expected].face, c.face);
        EXPECT_EQ(entries[expected].kind, c.kind);
        ++expected;
    }
    EXPECT_EQ(builder.count, 2);
}

TEST(FontListHeader, OnlyOutlineFontHeadersOfKindOneAreListed) {
    const std::string good = QofHeader('1', "Face");
    const auto* bytes = reinterpret_cast<const unsigned char*>(good.data());
    // The stated length decides, not the string's: the same 300 bytes pass as 256 and fail as 255.
    EXPECT_TRUE(IsListedQofHeader(bytes, 256));
    EXPECT_FALSE(IsListedQofHeader(bytes, 255)); // a file too short for its header
    std::string other = good;
    other[3] = 'A'; // 0x41: low four bits 1, still listed
    EXPECT_TRUE(IsListedQofHeader(reinterpret_cast<const unsigned char*>(other.data()), 256));
    // The character is 0x32, so its low four bits are 2 and the kind does not match.
    other[3] = '2';
    EXPECT_FALSE(IsListedQofHeader(reinterpret_cast<const unsigned char*>(other.data()), 256));
    other = good;
    // Kind and length are right again, so only the damaged signature can cause the refusal.
    other[1] = 'X';
    EXPECT_FALSE(IsListedQofHeader(reinterpret_cast<const unsigned char*>(other.data()), 256));
}

} // namespace
