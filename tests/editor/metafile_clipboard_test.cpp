// The drawing's clipboard as a picture on the Windows clipboard and pictures pasted from it:
// Copy leaves an enhanced metafile in place of what was there, Paste brings it back as objects
// that the screen draws where the original was, and a clipboard without a readable picture
// changes nothing.
#include "editor_test_support.h"

#include "editor/metafile_clipboard.h"
#include "engine/cmyk_color.h"
#include "engine/qek_interpreter.h"
#include "engine/test_surface.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace editor_test;

namespace {

using enginetest::TestSurface;

// Checks the round trip between the document's own clipboard list and the system clipboard. The
// fixture puts a red rectangle and a blue circle into that list and a bare header into the
// drawing; the tests then copy or paste and look at the formats offered, the drawing's lines and
// the logged operations. Position is judged by drawing the lines before and after the trip onto
// two surfaces and searching both for the fill colours.
constexpr int kWidth = 216; // a page of 3 x 2 inches at 72 dpi
constexpr int kHeight = 144;

const CmykColor kRed = MakeCmyk(0, 100, 100, 0);
const CmykColor kBlue = MakeCmyk(100, 100, 0, 0);
const CmykColor kBlack = MakeCmyk(0, 0, 0, 100);

std::string Gx(int type, CmykColor pen, CmykColor fill) {
    return "GX " + std::to_string(type) + "," + std::to_string(pen) + "," + std::to_string(fill) +
           ",0,0,0,2,0";
}

// At 1000 units per inch the rectangle spans x 250 to 1250 (750 - 500 to 750 + 500) and the circle
// x 1500 to 2500, so they stay apart and inside the 3000 by 2000 page. The black pens keep the
// outlines out of the colour search.
const std::vector<std::string> kCopied{
    "SS", "TR 750,750",   "SC 1,1", Gx(2, kBlack, kRed),  "RE -500,500,500,-500,0", "RS",
    "SS", "TR 2000,1000", "SC 1,1", Gx(1, kBlack, kBlue), "CI 0,0,500,500,0",       "RS",
};

struct Box {
    // The start values lose every min and max, so the first matching pixel sets all four sides;
    // without a match they stay, with a count of 0.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

Box FindColour(const TestSurface& s, COLORREF colour) {
    Box b;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (s.Pixel(x, y) == colour) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

void Fill(LineList* list, const std::vector<std::string>& lines) {
    FreeLineList(list);
    for (const std::string& l : lines) InsertLine(list, GetLastLine(*list), l.c_str(), 0, 1);
}

// Puts a text alone on the clipboard.
void PutText(const char* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // SetClipboardData needs movable memory, and CF_TEXT ends at a null character, hence the extra
    // byte. Once handed over, the block belongs to the system and is not freed here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(memory), text, std::strlen(text) + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

class MetafileClipboard : public EditorTest {
protected:
    platform::HeadlessConfig Config() const override {
        platform::HeadlessConfig config;
        // Has to agree with kWidth and kHeight: 3 inches x 72 = 216 pixels and 2 x 72 = 144.
        config.dpiX = config.dpiY = 72;
        return config;
    }
    void SetUp() override {
        EditorTest::SetUp();
        AppSettings* s = GetSettings();
        s->pageWidth = 3.0f;
        s->pageHeight = 2.0f;
        s->options &= ~OptionControlPolygons;
        DrawingContext* document = GetDrawingDocument();
        Fill(&document->clipboard, kCopied);
        Fill(&document->drawing, {";EOH"});
    }
    void TearDown() override {
        ClearDrawing(GetDrawingDocument(), 1);
        EditorTest::TearDown();
    }
    void Draw(TestSurface& surface, TextLine* lines) {
        DrawingContext context{};
        // A fatal assertion leaves this helper but not the test that called it.
        ASSERT_EQ(InitDrawingContext(nullptr, surface.Dc(), &context, kOutputPlainWindow), 0);
        RunQekList(&context, lines);
        EXPECT_EQ(context.status, 0);
    }
    std::vector<std::string> DrawingLines() {
        std::vector<std::string> lines;
        for (const TextLine* l = GetDrawingDocument()->drawing; l; l = l->next)
            lines.push_back(GetLineText(l));
        return lines;
    }
};

TEST_F(MetafileClipboard, CopyReplacesTheClipboardWithAnEnhancedMetafile) {
    PutText("before");
    DrawingContext* document = GetDrawingDocument();
    TextLine* drawing = document->drawing;
    TextLine* clipboard = document->clipboard;
    ASSERT_EQ(CopyClipboardAsMetafile(document), 0);
    // The list heads are compared as pointers: copying must not replace either list.
    EXPECT_EQ(document->drawing, drawing);
    EXPECT_EQ(document->clipboard, clipboard);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    // The picture is the page: 3 x 2 inches in hundredths of a millimetre.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The handle stays the clipboard's, so it is read before the close and not deleted.
    HENHMETAFILE picture = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    ENHMETAHEADER header{};
    ASSERT_NE(GetEnhMetaFileHeader(picture, sizeof header, &header), 0u);
    // An inch is 2540 hundredths of a millimetre, so 3 x 2540 = 7620 and 2 x 2540 = 5080; a pixel
    // at 72 dpi is about 35 of them.
    EXPECT_NEAR(header.rclFrame.right - header.rclFrame.left, 7620, 30);
    EXPECT_NEAR(header.rclFrame.bottom - header.rclFrame.top, 5080, 30);
    CloseClipboard();
}

TEST_F(MetafileClipboard, PasteBringsThePictureBackWhereItWas) {
    TestSurface original(kWidth, kHeight);
    Draw(original, GetDrawingDocument()->clipboard);
    ASSERT_EQ(CopyClipboardAsMetafile(GetDrawingDocument()), 0);
    Operations().clear();
    // -3 comes back here although objects arrive, and also for the unreadable picture below, so
    // the outcome has to be read from the lines.
    ASSERT_EQ(PasteMetafile(GetDrawingDocument()), -3);
    const std::vector<std::string> lines = DrawingLines();
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], ";EOH");
    EXPECT_EQ(Operations().back(), kEditGroupAll);
    TestSurface pasted(kWidth, kHeight);
    Draw(pasted, GetDrawingDocument()->drawing);
    for (COLORREF colour : {RGB(255, 0, 0), RGB(0, 0, 255)}) {
        const Box was = FindColour(original, colour), is = FindColour(pasted, colour);
        ASSERT_GT(was.count, 100);
        EXPECT_NEAR(is.left, was.left, 1) << std::hex << colour;
        EXPECT_NEAR(is.right, was.right, 1) << std::hex << colour;
        EXPECT_NEAR(is.top, was.top, 1) << std::hex << colour;
        EXPECT_NEAR(is.bottom, was.bottom, 1) << std::hex << colour;
        // Integer division allows a twentieth: 5000 pixels may differ by 250.
        EXPECT_NEAR(is.count, was.count, was.count / 20) << std::hex << colour;
    }
    // The clipboard is closed again.
    EXPECT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
}

TEST_F(MetafileClipboard, PasteWithOnlyTextIsRefused) {
    PutText("words");
    EXPECT_EQ(PasteMetafile(GetDrawingDocument()), -1);
    EXPECT_EQ(DrawingLines(), std::vector<std::string>{";EOH"});
    EXPECT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
}

TEST_F(MetafileClipboard, APictureThatCannotBeReadChangesNothing) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    // The null metafile handle leaves the format present but its content unreadable, so the paste
    // gets past the point where text alone is answered with -1.
    auto* picture = static_cast<METAFILEPICT*>(GlobalLock(memory));
    *picture = METAFILEPICT{MM_ANISOTROPIC, 100, 100, nullptr};
    GlobalUnlock(memory);
    SetClipboardData(CF_METAFILEPICT, memory);
    CloseClipboard();
    EXPECT_EQ(PasteMetafile(GetDrawingDocument()), -3);
    EXPECT_EQ(DrawingLines(), std::vector<std::string>{";EOH"});
    EXPECT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
}

} // namespace
