// The shared UI objects: the index rules of pens, brushes and colours, the UI font's size search
// and the objects' lifetime with the window objects.
#include "toolkit_test_support.h"

#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_objects.h"

using namespace toolkit_test;

namespace {

class UiObjectsTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        GetToolkitSettings() = ToolkitSettings{};
    }
};

COLORREF PenColor(HPEN pen) {
    LOGPEN lp{};
    GetObjectA(pen, sizeof lp, &lp);
    return lp.lopnColor;
}

COLORREF BrushColor(HBRUSH brush) {
    LOGBRUSH lb{};
    GetObjectA(brush, sizeof lb, &lb);
    return lb.lbColor;
}

TEST_F(UiObjectsTest, IndexesSelectPaletteObjectsWithTheDefaultsAndFallbacks) {
    AcquireUiObjects();
    struct Case {
        int index;
        COLORREF pen, brush, color;
    };
    const Case cases[] = {
        {0, kBlack, kGrey, kBlack}, // penColor 1, backgroundColor 3, textColor 1
        {1, kBlack, kBlack, kBlack},
        {2, kDarkGrey, kDarkGrey, kDarkGrey},
        {3, kGrey, kGrey, kGrey},
        {4, kBlack, RGB(194, 194, 194), RGB(194, 194, 194)}, // there is no pen of index 4
        {5, kWhite, kWhite, kWhite},
        {11, RGB(255, 255, 192), RGB(255, 255, 192), RGB(255, 255, 192)},
        {13, RGB(0, 255, 0), RGB(0, 255, 0), RGB(0, 255, 0)},
        {14, kBlack, kBlack, kBlack},
        {99, kBlack, kBlack, kBlack},
        {-1, kBlack, kBlack, kBlack},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PenColor(GetUiPen(c.index)), c.pen) << c.index;
        EXPECT_EQ(BrushColor(GetUiBrush(c.index)), c.brush) << c.index;
        EXPECT_EQ(GetUiColor(c.index), c.color) << c.index;
    }
    EXPECT_EQ(GetUiFont(0), GetUiObjects().boldFont) << "the default style 18 is bold";
    EXPECT_EQ(GetUiFont(1), GetUiObjects().normalFont);
    EXPECT_EQ(GetUiFont(0x22), GetUiObjects().boldFont);
    ReleaseUiObjects();
}

TEST_F(UiObjectsTest, TheNinePointFontFitsAtOnceAtAnyScreenResolution) {
    // The layouts are in pixels, so a screen of another resolution gets the same font.
    platform::testing::Headless().SetScreen(1024, 768, 144, 144);
    AcquireUiObjects();
    EXPECT_EQ(GetToolkitSettings().fontSize, 9);
    EXPECT_GE(GetUiObjects().textHeight, 12);
    EXPECT_LE(GetUiObjects().textHeight, 15);
    TEXTMETRICA tm{};
    HDC screen = GetDC(nullptr);
    SelectObject(screen, GetUiObjects().boldFont);
    GetTextMetricsA(screen, &tm);
    ReleaseDC(nullptr, screen);
    EXPECT_GE(tm.tmWeight, FW_BOLD);
    ReleaseUiObjects();
}

TEST_F(UiObjectsTest, TheFontSizeMovesUntilTheTextHeightFitsAndTheSizeIsKept) {
    for (int start : {30, 1, 0, -5, 500}) {
        GetToolkitSettings().fontSize = static_cast<std::int16_t>(start);
        AcquireUiObjects();
        EXPECT_GE(GetUiObjects().textHeight, 12) << start;
        EXPECT_LE(GetUiObjects().textHeight, 15) << start;
        const int kept = GetToolkitSettings().fontSize;
        EXPECT_GE(kept, 1);
        ReleaseUiObjects();
        // A second creation starts from the kept size and finds it at once.
        AcquireUiObjects();
        EXPECT_EQ(GetToolkitSettings().fontSize, kept);
        ReleaseUiObjects();
    }
}

TEST_F(UiObjectsTest, ObjectsLiveFromTheFirstWindowObjectToTheLast) {
    EXPECT_EQ(GetUiObjects().refCount, 0);
    EXPECT_EQ(GetUiBrush(3), nullptr);
    auto* first = MakeTop("first");
    EXPECT_EQ(GetUiObjects().refCount, 1);
    HBRUSH grey = GetUiBrush(3);
    ASSERT_NE(grey, nullptr);
    auto* second = new ProbeWindow(first, "second");
    EXPECT_EQ(GetUiObjects().refCount, 2);
    EXPECT_EQ(GetUiBrush(3), grey);
    ASSERT_EQ(first->Create(), 0);
    first->Destroy();
    (void)second;
    EXPECT_EQ(GetUiObjects().refCount, 0);
    EXPECT_EQ(GetUiObjects().normalFont, nullptr);
    EXPECT_EQ(GetObjectType(grey), 0u) << "the brush was deleted";
    // A constructor that fails for want of a parent acquires nothing.
    auto* orphan = new ProbeWindow(nullptr, "orphan");
    EXPECT_EQ(GetUiObjects().refCount, 0);
    orphan->Create();
    EXPECT_EQ(GetUiObjects().refCount, 0);
}

} // namespace
