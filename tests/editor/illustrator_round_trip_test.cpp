// A drawing exported as an Illustrator file and read back through the object writer: every shape
// comes back as a path of its colours and place, the text as a text of its face, size and
// colour, so that the screen draws the imported drawing as it drew the original.
#include "editor_test_support.h"

#include "engine/cmyk_color.h"
#include "engine/engine_test_support.h"
#include "engine/illustrator_import.h"
#include "engine/postscript_export.h"
#include "engine/qek_interpreter.h"
#include "engine/test_surface.h"
#include "engine/text_hooks.h"
#include "engine/text_test_support.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace editor_test;

namespace {

using enginetest::TempFolder;
using enginetest::TestSurface;
using enginetest::ToDos;

constexpr int kWidth = 216; // a page of 3 x 2 inches at 72 dpi
constexpr int kHeight = 144;

// The start values make an empty box: any pixel is smaller than 1 << 30 and larger than -1, so the
// first match sets all four edges. The right and bottom edges are inclusive, and a count of 0
// means that nothing was found.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

// Scans the rectangle with its right and bottom edges excluded and takes only pixels of exactly
// this colour; a blended edge pixel does not count.
Box FindColour(const TestSurface& s, COLORREF colour, int left, int top, int right, int bottom) {
    Box b;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (s.Pixel(x, y) == colour) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

// Only the type, the two colours and the width vary between the shapes; the other fields are
// fixed, so that a difference between two shapes comes from the arguments alone.
std::string Gx(int type, CmykColor pen, CmykColor fill, int width = 0) {
    return "GX " + std::to_string(type) + "," + std::to_string(pen) + "," + std::to_string(fill) +
           ",0,0," + std::to_string(width) + ",2,0";
}

const CmykColor kRed = MakeCmyk(0, 100, 100, 0);
const CmykColor kBlue = MakeCmyk(100, 100, 0, 0);
const CmykColor kGreen = MakeCmyk(100, 0, 100, 0);
const CmykColor kBlack = MakeCmyk(0, 0, 0, 100);

class IllustratorRoundTrip : public EditorTest {
protected:
    // At 72 dpi the page of 3 x 2 inches set below is 216 x 144 pixels, the size of the test
    // surfaces, so one pixel is one point.
    platform::HeadlessConfig Config() const override {
        platform::HeadlessConfig config;
        config.dpiX = config.dpiY = 72;
        return config;
    }
    void SetUp() override {
        // The base set-up runs first, so that the settings below are laid over whatever it leaves.
        EditorTest::SetUp();
        AppSettings* s = GetSettings();
        std::snprintf(s->programFolder, sizeof s->programFolder, "%s",
                      ToDos(TESSALYNE_BIN_DIR).c_str());
        s->pageWidth = 3.0f;
        s->pageHeight = 2.0f;
        s->orientation = 0;
        // The pictures compared are the objects alone, without the frames' control polygons.
        s->options &= ~OptionControlPolygons;
        InstallPostScriptHooks();
        enginetest::UseFixtureFonts();
        InstallTextHooks();
    }
    // Replaces the whole document. The last line is looked up again for each insertion, so every
    // line goes behind the one before it and the list keeps the order of the vector.
    void SetDrawing(const std::vector<std::string>& lines) {
        DrawingContext* document = GetDrawingDocument();
        ClearDrawing(document, 1);
        for (const std::string& l : lines)
            InsertLine(&document->drawing, GetLastLine(document->drawing), l.c_str(), 0, 1);
    }
    // The document drawn on a white page at 72 dpi.
    void Draw(TestSurface& surface) {
        // The function returns void because an ASSERT macro can only stand in a void function. The
        // context is separate from the document's own, so drawing to the surface borrows nothing
        // but the document's line list.
        DrawingContext context{};
        ASSERT_EQ(InitDrawingContext(nullptr, surface.Dc(), &context, kOutputPlainWindow), 0);
        RunQekList(&context, GetDrawingDocument()->drawing);
        EXPECT_EQ(context.status, 0);
    }

    TempFolder folder_;
};

// Draws the document, exports it, empties it, imports the file and draws again; the two pictures
// are then compared shape by shape. The shapes cover fill alone, outline with fill and outline
// alone, and the line is also stretched by an uneven scale.
TEST_F(IllustratorRoundTrip, TheImportedDrawingLooksLikeTheOriginal) {
    SetDrawing({";EOH",
                "SS",
                "TR 750,1250",
                "SC 1,1",
                Gx(2, kBlack, kRed),
                "RE -500,500,500,-500,0",
                "RS",
                "SS",
                "TR 2000,1000",
                "SC 1,1",
                Gx(1, kGreen, kBlue, 2),
                "CI 0,0,500,500,0",
                "RS",
                "SS",
                "TR 1500,250",
                "SC 2,1",
                Gx(0, kGreen, kRed, 3),
                "LI -500,0,500,0,0",
                "RS",
                "SS",
                "TR 2600,1700",
                "SC 1,1",
                Gx(2, kBlack, kGreen),
                "PI 0,0,250,250,0,90",
                "RS",
                "SS",
                "FT \"Arial\",18,1,0," + std::to_string(kBlack) + ",0",
                "PR 250,1800,\"Hi (\xe9)\"",
                "RS"});
    TestSurface original(kWidth, kHeight);
    Draw(original);

    char folder[260], name[260] = "trip.ai";
    std::snprintf(folder, sizeof folder, "%s", folder_.Dos().c_str());
    ASSERT_EQ(ExportPostScript(GetDrawingDocument(), folder, name, 0x1200), 0);
    // With the document emptied, every line found later comes from the file; with the operations
    // cleared, the last one recorded belongs to the import.
    ClearDrawing(GetDrawingDocument(), 1);
    Operations().clear();
    ASSERT_EQ(ImportIllustrator(GetDrawingDocument(), folder, name), 0);

    // Four paths and one text, grouped; the text keeps its face, size, colour and words.
    const std::vector<std::string> lines = Lines();
    // rfind with position 0 matches only at the start of a line. The disc has both an outline and
    // a fill and still counts once: square, disc, line and pie make four.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("MT ", 0) == 0; }),
              4);
    // Parentheses delimit strings in PostScript and 0xE9 lies outside ASCII, so this text comes
    // back whole only if the export and the import agree on how both are written.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "PR \"Hi (\xe9)\""), 1);
    // The comparison is of the exact line, so the form of the numbers counts: the size went out as
    // 18 and comes back as 18.0, and the colour now stands in two fields.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "FT \"Arial\",18.0,0," + std::to_string(kBlack) + "," +
                            std::to_string(kBlack) + ",0"),
              lines.end());
    // The position that stood in the text line itself now comes back as a line of its own.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TR 250,1800"), lines.end());
    EXPECT_EQ(Operations().back(), kEditGroupAll);

    TestSurface imported(kWidth, kHeight);
    Draw(imported);
    // A search rectangle in pixels, with right and bottom excluded as in FindColour. It keeps
    // shapes of one colour apart, as four of the entries look for pure blue or green near each
    // other.
    struct Area {
        COLORREF colour;
        const char* what;
        int left, top, right, bottom;
    };
    // With 1000 drawing units to the inch and y pointing up, the square around 750,1250 spans 250
    // to 1250 across, which is pixels 18 to 90, and 750 to 1750 upwards, which is also 18 to 90
    // from the top. Its area of 8 to 100 leaves ten pixels around it. The disc and its outline
    // share one area and are told apart by colour.
    const Area areas[] = {
        {RGB(255, 0, 0), "red square", 8, 8, 100, 100},
        {RGB(0, 0, 255), "blue disc", 100, 28, 188, 116},
        {RGB(0, 255, 0), "green outline", 100, 28, 188, 116},
        {RGB(0, 255, 0), "green line", 0, 116, kWidth, kHeight},
        {RGB(0, 255, 0), "green pie", 180, 0, kWidth, 30},
        {RGB(0, 0, 0), "black text", 0, 0, 100, 20},
    };
    for (const Area& a : areas) {
        const Box was = FindColour(original, a.colour, a.left, a.top, a.right, a.bottom);
        const Box is = FindColour(imported, a.colour, a.left, a.top, a.right, a.bottom);
        // Without this check a shape missing from both pictures would pass, since two empty boxes
        // are equal.
        ASSERT_GT(was.count, 10) << a.what;
        EXPECT_NEAR(is.left, was.left, 1) << a.what;
        EXPECT_NEAR(is.right, was.right, 1) << a.what;
        EXPECT_NEAR(is.top, was.top, 1) << a.what;
        EXPECT_NEAR(is.bottom, was.bottom, 1) << a.what;
        // Curves may be rasterised a little differently after the round trip, so the count may be
        // off by a tenth and four pixels: 504 for a shape of 5000 pixels, 6 for one of 20.
        EXPECT_NEAR(is.count, was.count, was.count / 10 + 4) << a.what;
    }
}

// Imports into a document that still holds its object: the old lines must stay first and
// unchanged, with the imported ones following.
TEST_F(IllustratorRoundTrip, ImportGoesBehindTheDrawingsOwnObjects) {
    SetDrawing({";EOH", "SS", "TR 750,1250", "SC 1,1", Gx(2, kBlack, kRed),
                "RE -500,500,500,-500,0", "RS"});
    char folder[260], name[260] = "one.ai";
    std::snprintf(folder, sizeof folder, "%s", folder_.Dos().c_str());
    ASSERT_EQ(ExportPostScript(GetDrawingDocument(), folder, name, 0x1200), 0);
    // Taken after the export, so that the comparison covers the import alone.
    const std::vector<std::string> before = Lines();
    ASSERT_EQ(ImportIllustrator(GetDrawingDocument(), folder, name), 0);
    const std::vector<std::string> after = Lines();
    // Must stop the test on failure, because the lines below index and slice the new list by the
    // old one's size.
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + before.size()), before);
    // The imported part brings its own header line, which is appended with the rest and not merged
    // with the first.
    EXPECT_EQ(after[before.size()], ";EOH");
    EXPECT_EQ(after[before.size() + 1], "SS");
}

} // namespace
