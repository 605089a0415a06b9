// The TrueType cache: most recently used first, eviction of the fonts no one holds, the 2- and
// 10-slot sizes, reference counts, and the metrics a face is loaded with.
#include "engine/font_cache.h"

#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/font_hooks.h"
#include "engine/loaded_font.h"
#include "engine/palette.h"
#include "engine/qek_run_state.h"
#include "engine/truetype_metrics.h"
#include "platform/testing/headless_session.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The cache and the settings are shared by the whole process. Each test therefore starts with an
// empty cache of two slots, and the options found at the start are put back at the end.
class FontCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        enginetest::UseFixtureFonts();
        FreeFontCache();
        options_ = GetSettings()->options;
        GetSettings()->options &= ~OptionFontCache10;
    }
    void TearDown() override {
        FreeFontCache();
        GetSettings()->options = options_;
    }
    // Lists all kFontCacheSlots entries from most to least recent, with "-" for an empty one, even
    // when only two slots are in use. This lets a test see that nothing lies beyond the active
    // slots.
    static std::vector<std::string> Order() {
        std::vector<std::string> faces;
        for (int i = 0; i < kFontCacheSlots; ++i)
            faces.push_back(GetCachedFont(i) ? GetCachedFont(i)->spec.faceName : "-");
        return faces;
    }
    static LoadedFont* Face(const char* name) { return GetFont(nullptr, name, 1); }

    std::uint32_t options_ = 0;
};

TEST_F(FontCacheTest, NewFaceEvictsTheLeastRecentFontNoOneHolds) {
    LoadedFont* f1 = Face("Arial");
    LoadedFont* f2 = Face("Courier New");
    ASSERT_NE(f1, nullptr);
    ASSERT_NE(f2, nullptr);
    LoadedFont* kept = f2;
    // ReleaseFont takes the address of the pointer because it may clear it. It stays set here,
    // since the last release of a cached font leaves the font loaded and only takes away its
    // in-use flag.
    ReleaseFont(&f2);
    EXPECT_EQ(f2, kept); // a cached font keeps the caller's pointer
    EXPECT_EQ(f2->flags & LoadedFontInUse, 0);
    EXPECT_NE(f2->flags & LoadedFontCacheOwned, 0);
    // The order is now Courier New, Arial. Arial is the older of the two but is still held, so the
    // new face replaces the released Courier New and goes to the front.
    LoadedFont* f3 = Face("Times New Roman");
    EXPECT_EQ(Order()[0], "Times New Roman");
    EXPECT_EQ(Order()[1], "Arial");
    EXPECT_EQ(Order()[2], "-");
    ReleaseFont(&f1);
    ReleaseFont(&f3);
}

TEST_F(FontCacheTest, WithEverySlotInUseANewFaceStaysOutsideTheCache) {
    LoadedFont* f1 = Face("Arial");
    LoadedFont* f2 = Face("Courier New");
    // Both slots are held, so nothing can be evicted. The caller gets a working font without the
    // cache-owned flag, and its release frees the font and clears the pointer.
    LoadedFont* f3 = Face("Times New Roman");
    ASSERT_NE(f3, nullptr);
    EXPECT_EQ(f3->flags & LoadedFontCacheOwned, 0);
    EXPECT_EQ(Order()[0], "Courier New");
    EXPECT_EQ(Order()[1], "Arial");
    ReleaseFont(&f3);
    EXPECT_EQ(f3, nullptr); // freed
    ReleaseFont(&f1);
    ReleaseFont(&f2);
}

TEST_F(FontCacheTest, HitInTenSlotCacheMovesToTheFront) {
    GetSettings()->options |= OptionFontCache10;
    const char* faces[] = {"Arial", "Courier New", "Times New Roman", "DejaVu Sans",
                           "Liberation Mono"};
    for (const char* face : faces) {
        LoadedFont* font = Face(face);
        ReleaseFont(&font);
    }
    // Each new face pushed the earlier ones back, giving Liberation Mono, DejaVu Sans, Times New
    // Roman, Courier New, Arial. The hit below takes index 3 to the front and moves the three
    // before it back by one; Arial keeps its place at index 4.
    ASSERT_EQ(Order()[3], "Courier New");
    LoadedFont* hit = Face("Courier New");
    EXPECT_EQ(hit, GetCachedFont(0));
    const std::vector<std::string> expected = {"Courier New",     "Liberation Mono", "DejaVu Sans",
                                               "Times New Roman", "Arial",           "-"};
    const std::vector<std::string> order = Order();
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 6), expected);
    ReleaseFont(&hit);
    // Back to two slots: only the first two are looked at.
    GetSettings()->options &= ~OptionFontCache10;
    // Arial stands at index 4, outside the two slots searched, so this request counts as a miss
    // although the face was cached before.
    LoadedFont* again = Face("Arial");
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(Order()[0], "Arial");
    ReleaseFont(&again);
}

TEST_F(FontCacheTest, FaceNamesAreComparedWithCase) {
    LoadedFont* a = Face("Arial");
    LoadedFont* b = Face("arial");
    // The two spellings are separate entries and take both slots, even though they differ only in
    // case.
    EXPECT_NE(a, b);
    EXPECT_EQ(Order()[0], "arial");
    EXPECT_EQ(Order()[1], "Arial");
    ReleaseFont(&a);
    ReleaseFont(&b);
}

TEST_F(FontCacheTest, EveryHolderKeepsASharedFontAlive) {
    LoadedFont* first = Face("Arial");
    LoadedFont* second = Face("Arial");
    ASSERT_EQ(first, second);
    ReleaseFont(&second);
    // Another holder remains, so this release only gives up one reference and clears the caller's
    // pointer. The last release, at the end of the test, leaves the pointer set instead.
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(first->flags & LoadedFontInUse, 0);
    // Two other faces come and go: the one still held is never evicted.
    for (const char* face : {"Courier New", "Times New Roman", "DejaVu Sans"}) {
        LoadedFont* other = Face(face);
        ReleaseFont(&other);
    }
    // With two slots and Arial held, each new face can only replace the one released before it:
    // Courier New gives way to Times New Roman, and that to DejaVu Sans. Arial stays at index 1
    // throughout.
    EXPECT_EQ(Order()[1], "Arial");
    EXPECT_EQ(GetCachedFont(1), first);
    ReleaseFont(&first);
    EXPECT_EQ(first->flags & LoadedFontInUse, 0);
}

TEST_F(FontCacheTest, DrawingContextHoldsItsReferences) {
    LoadedFont* font = Face("Arial");
    ASSERT_NE(GetFontHooks()->releaseFont, nullptr);
    DrawingContext context;
    std::memset(&context, 0, sizeof context);
    ASSERT_EQ(InitDrawingContext(nullptr, nullptr, &context, kOutputWorld), 0);
    QekRunState run{};
    GraphicsState states[kQekSavedStates];
    // The run state only points to the stack array, so the array must live as long as the run
    // state is used.
    run.stateStack = states;
    // The context takes over the reference obtained from Face, which is why this test never calls
    // ReleaseFont. Saving and restoring the state must balance, so that ReleaseCurrentFont gives
    // up the last reference.
    SetCurrentFont(&context, font);
    SaveGraphicsState(&context, &run);
    RestoreGraphicsState(&context, &run);
    EXPECT_NE(font->flags & LoadedFontInUse, 0);
    ReleaseCurrentFont(&context);
    EXPECT_EQ(font->flags & LoadedFontInUse, 0);
    EXPECT_EQ(GetCachedFont(0), font);
}

TEST_F(FontCacheTest, FreeUsedFontsDropsOnlyTheFontsInUse) {
    LoadedFont* held = Face("Arial");
    LoadedFont* idle = Face("Courier New");
    ReleaseFont(&idle);
    ASSERT_NE(held, nullptr);
    // The font goes even though its reference was never released, so held dangles from here on and
    // must not be read or released.
    FreeUsedFonts();
    EXPECT_EQ(Order()[0], "Courier New");
    EXPECT_EQ(Order()[1], "-");
    FreeFontCache();
    EXPECT_EQ(Order()[0], "-");
}

TEST_F(FontCacheTest, FaceMetricsAtACellOf2048) {
    LoadedFont* font = Face("Arial");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->spec.kind, FontKindTrueType);
    EXPECT_STREQ(font->spec.faceName, "Arial");
    // A request by face name brings no size, style or colours, so these are the values that
    // loading fills in.
    EXPECT_FLOAT_EQ(font->spec.size, 36.0f);
    EXPECT_EQ(font->spec.style, FontStyleFilled);
    EXPECT_EQ(font->spec.penColor, GetPaletteColor(255));
    EXPECT_EQ(font->spec.fillColor, GetPaletteColor(255));
    EXPECT_EQ(font->spec.fill2Color, GetPaletteColor(0));

    // The same font asked of the system directly.
    enginetest::TestSurface surface(8, 8);
    // A positive height asks for the cell height, not the character height. That is why the text
    // metrics come out near 2048 and can be compared directly with the cached font.
    HFONT probe = CreateFontA(2048, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_TT_ONLY_PRECIS,
                              0, PROOF_QUALITY, VARIABLE_PITCH, "Arial");
    HGDIOBJ old = SelectObject(surface.Dc(), probe);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(surface.Dc(), &tm));
    INT widths[256] = {};
    ASSERT_TRUE(GetCharWidthA(surface.Dc(), 0, 255, widths));
    // A GDI font must not be deleted while it is selected, so the old one goes back first.
    SelectObject(surface.Dc(), old);
    DeleteObject(probe);

    EXPECT_NEAR(tm.tmHeight, 2048, 1);
    EXPECT_EQ(font->unitsPerEm, tm.tmHeight);
    EXPECT_EQ(font->descent, tm.tmDescent);
    EXPECT_EQ(font->cellHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(font->averageWidth, tm.tmAveCharWidth);
    EXPECT_EQ(font->extraGuide, 0);
    EXPECT_EQ(font->capHeight, font->descent);
    EXPECT_EQ(font->xHeight, font->descent);
    // 0xE9 covers the upper half of the table, where a signed char index would go negative.
    for (int c : {32, 65, 87, 105, 109, 49, 0xE9}) EXPECT_EQ(font->advance[c], widths[c]) << c;
    EXPECT_GT(font->advance['W'], font->advance['i']);
    ReleaseFont(&font);
}

TEST_F(FontCacheTest, SymbolCharacterSetForWingdingAndDingbatFaces) {
    EXPECT_EQ(GetFaceCharSet("Wingdings"), SYMBOL_CHARSET);
    // The match ignores case and accepts the word anywhere in the name, unlike the cache lookup,
    // which compares exactly. "Wing Ding" fails because of the space.
    EXPECT_EQ(GetFaceCharSet("wInGdInGs 2"), SYMBOL_CHARSET);
    EXPECT_EQ(GetFaceCharSet("ITC Zapf Dingbats"), SYMBOL_CHARSET);
    EXPECT_EQ(GetFaceCharSet("Dingbat"), SYMBOL_CHARSET);
    EXPECT_EQ(GetFaceCharSet("Arial"), ANSI_CHARSET);
    EXPECT_EQ(GetFaceCharSet("Wing Ding"), ANSI_CHARSET);
    EXPECT_EQ(GetFaceCharSet(""), ANSI_CHARSET);
}

TEST_F(FontCacheTest, NameWithoutQofExtensionIsAFace) {
    char folder[260] = "C:\\tmp";
    // A folder alone does not make the name a file; without the QOF extension it is still looked
    // up as a face.
    LoadedFont* font = GetFont(folder, "Arial", 1);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->spec.kind, FontKindTrueType);
    ReleaseFont(&font);
    EXPECT_EQ(GetFont(nullptr, nullptr, 1), nullptr);
}

} // namespace
