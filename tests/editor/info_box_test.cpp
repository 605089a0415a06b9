// The information box's text: the selection count, the settings summary, one object's kind and
// name, a path's measurements; and a text far beyond any fixed buffer.
#include "editor/info_box.h"

#include "editor/main_ui_texts.h"
#include "engine/app_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A text table with "<n>" in every entry, except the ones given.
class Texts {
public:
    // The pointers are taken in a second pass, once all strings have their final content. They
    // point into this object's own strings, so the table is valid only while the object lives, and
    // the object is to be used in place and not copied.
    explicit Texts(const std::map<int, std::string>& own = {}) {
        for (int i = 0; i < kMainUiTextCount; ++i) {
            auto it = own.find(i);
            storage_[i] = it != own.end() ? it->second : "<" + std::to_string(i) + ">";
        }
        for (int i = 0; i < kMainUiTextCount; ++i) entries_[i] = storage_[i].data();
    }
    char* const* Table() const { return entries_; }

private:
    std::string storage_[kMainUiTextCount];
    char* entries_[kMainUiTextCount] = {};
};

// Zero-initialises everything else, so the names are null, nothing is measured and the unit is 0
// until a test sets them.
InfoBoxFacts Facts(int count, int kind, int sub) {
    InfoBoxFacts f{};
    f.selectedCount = count;
    f.kind = kind;
    f.subkind = sub;
    f.options = kDefaultOptions;
    return f;
}

// The kind given is ignored once several objects are selected. The wording is fixed in the code: a
// text from the table would show up as a number in angle brackets.
TEST(InfoBox, CountsSeveralSelectedObjects) {
    Texts texts;
    EXPECT_EQ(BuildInfoBoxText(texts.Table(), Facts(3, 21, 0)), "3 Objects Selected");
}

// Each line is a label entry followed by a value entry, and the last line has no line break.
// Entries 40 and 41 serve as on and off for several settings, and the unit's name is entry 4 plus
// the unit: 5 for unit 1, 8 for unit 4.
TEST(InfoBox, SettingsSummaryWhenNothingIsSelected) {
    Texts texts;
    InfoBoxFacts f = Facts(0, 0, 0);
    f.unit = 1;
    // Defaults: measuring-unit coordinates, page mode off, colour palette, abort polling on,
    // pick tolerance 0x20000, page marks and control polygons on, snap and crosshair off,
    // top-down axis on.
    EXPECT_EQ(BuildInfoBoxText(texts.Table(), f),
              "<42><43>\n<46><41>\n<47><49>\n<50><40>\n<51><5>\n<52><54>\n<56><40>\n"
              "<57><40>\n<58><41>\n<59><41>\n<60><61>");
    f.options = OptionCoordinates3 | OptionPageMode | OptionMonochrome | OptionPick2 |
                OptionSnapToGrid | OptionCrosshair;
    f.unit = 4;
    EXPECT_EQ(BuildInfoBoxText(texts.Table(), f),
              "<42><44>\n<46><40>\n<47><48>\n<50><41>\n<51><8>\n<52><53>\n<56><41>\n"
              "<57><41>\n<58><40>\n<59><40>\n<60><62>");
    // With neither coordinate flag set, the first line takes its third value, 45.
    f.options = OptionPick4;
    EXPECT_NE(BuildInfoBoxText(texts.Table(), f).find("<52><55>"), std::string::npos);
    EXPECT_NE(BuildInfoBoxText(texts.Table(), f).find("<42><45>"), std::string::npos);
}

TEST(InfoBox, OneObjectByKind) {
    Texts texts;
    struct Case {
        int kind, sub;
        const char* tail;
    };
    // A null name gives entry 9 in the first line. Only the part after entry 21 depends on the
    // kind, and the subkinds do not follow the order of the entries: 5 gives 24 while 3 gives 25.
    // Kinds 8 and 14 read alike for subkind 2.
    const Case cases[] = {
        {21, 0, "<33>"},           {19, 0, "<34>"},           {23, 0, "<35>"},
        {15, 0, "<36>"},           {17, 0, "Line"},           {8, 0, "Frame\n<22><23>"},
        {8, 1, "Frame\n<22><29>"}, {8, 3, "Frame\n<22><25>"}, {8, 4, "Frame\n<22><26>"},
        {8, 5, "Frame\n<22><24>"}, {8, 6, "Frame\n<22><27>"}, {8, 7, "Frame\n<22><30>"},
        {8, 8, "Frame\n<22><31>"}, {8, 2, "Frame\n<22><28>"}, {14, 2, "Frame\n<22><28>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildInfoBoxText(texts.Table(), Facts(1, c.kind, c.sub)),
                  std::string("<20><9>]\n<21>") + c.tail)
            << c.kind << "/" << c.sub;
}

TEST(InfoBox, NamesAndSmartNames) {
    Texts texts;
    InfoBoxFacts f = Facts(1, 21, 0);
    f.objectName = "Box";
    EXPECT_EQ(BuildInfoBoxText(texts.Table(), f), "<20>Box]\n<21><33>");
    // The object name stays set, so the second name joins it inside the bracket.
    f.smartName = "Follower";
    EXPECT_EQ(BuildInfoBoxText(texts.Table(), f), "<20>Box : Follower]\n<21><33>");
}

TEST(InfoBox, APathWithItsMeasurements) {
    Texts texts({{5, "cm"}});
    InfoBoxFacts f = Facts(1, 8, 2);
    f.unit = 1;
    f.measured = true;
    f.width = 96;
    f.height = 48;
    f.area = 96 * 48;
    f.perimeter = 288;
    // Lengths are multiplied by the factor once and the area twice: 96 gives 2.54, 48 gives 1.27,
    // 4608 gives 2.54 x 1.27 = 3.2258, shown as 3.23, and the perimeter of 288 gives 7.62. The
    // unit's name is entry 5, replaced by "cm" above.
    f.unitFactor = 2.54 / 96;
    EXPECT_EQ(BuildInfoBoxText(texts.Table(), f),
              "<20><9>]\n<21>Frame\n<22><28>\nWidth \t\t2.54  cm\nHeight \t\t1.27  cm\n"
              "Area \t\t3.23  sq. cm\nPerimeter \t\t7.62  cm");
}

TEST(InfoBox, GrowsPastAnyFixedBufferWithLongEntriesAndNames) {
    const std::string longLabel(5000, 'L');
    const std::string longName(2000, 'N');
    std::map<int, std::string> own;
    // Entries 4 to 8 are the unit names and 40 to 62 the summary's labels and values, so every
    // entry the summary can use is 400 bytes long.
    for (int i = 4; i <= 8; ++i) own[i] = std::string(400, 'u');
    for (int i = 40; i <= 62; ++i) own[i] = std::string(400, static_cast<char>('a' + i % 26));
    own[20] = longLabel;
    Texts texts(own);
    InfoBoxFacts f = Facts(1, 21, 0);
    f.objectName = longName.c_str();
    const std::string one = BuildInfoBoxText(texts.Table(), f);
    EXPECT_EQ(one, longLabel + longName + "]\n<21><33>");
    const std::string summary = BuildInfoBoxText(texts.Table(), Facts(0, 0, 0));
    // 22 entries of 400 bytes and the ten line breaks between eleven lines make 8810 bytes; a
    // single cut entry would change the sum.
    EXPECT_EQ(summary.size(), 11u * 800u + 10u) << "eleven lines of two 400-byte entries";
}

// With no table only the fixed characters remain. An index outside the table, either the count
// itself or a negative one, gives an empty string and not a null pointer.
TEST(InfoBox, MissingEntriesReadAsEmpty) {
    EXPECT_EQ(BuildInfoBoxText(nullptr, Facts(1, 21, 0)), "]\n");
    EXPECT_STREQ(MainUiText(nullptr, 3), "");
    Texts texts;
    EXPECT_STREQ(MainUiText(texts.Table(), kMainUiTextCount), "");
    EXPECT_STREQ(MainUiText(texts.Table(), -1), "");
}

} // namespace
