// The object writer: the lines of every kind in drawing units, the canvas form with its preview,
// the per-inch form of the importers, text blocks, file names in the program folder and
// refusals.
#include "editor_test_support.h"

#include "editor/new_objects.h"
#include "editor/view_geometry.h"
#include "engine/font_description.h"
#include "engine/graphics_kernel.h"

using namespace editor_test;

namespace {

// Checks the statements that AppendNewObject writes for a kind, its points and an optional text.
// Most tests go through Append, which notes the line count, calls the writer in drawing units and
// returns the lines that follow, to be compared with literal statements. The canvas and per-inch
// forms are called directly, because they need other coordinate arguments or another result. All
// tests share one document, so a loop over several cases clears it before each append, and each
// first object then brings the header line with it.
class NewObjectTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        BuildWindows(600, 400);
        EraseCrosshair();
        ClearDrawing(GetDrawingDocument(), 1);
        // The modified flag and the operation log are reset at the end of the setup, so what a
        // test finds there comes from its own appends.
        GetSettings()->redrawFlags &= ~kRedrawModified;
        Operations().clear();
    }
    // The three colours are read from the default attributes, but the rest is fixed text: render
    // type, line style and line width 0, bezier 1, fill mode 0. Defaults that differ in one of
    // those five break the comparisons here.
    static std::string Gx() {
        const GxAttributes& a = GetSettings()->defaultAttributes;
        return "GX 0," + std::to_string(a.penColor) + "," + std::to_string(a.fillColor) + "," +
               std::to_string(a.fill2Color) + ",0,0,1,0";
    }
    static std::string Font() {
        char line[400];
        FormatFontSpec(&GetSettings()->defaultFont, line, sizeof line, "FT ");
        return line;
    }
    // Appends in drawing units and returns the lines the object added.
    std::vector<std::string> Append(int kind, std::vector<POINT> points, const char* text = nullptr,
                                    int expected = kNewObjectNoPreview) {
        // The slice works because a new object goes to the end of the drawing. On an empty drawing
        // it begins with the header line as well.
        const size_t before = Lines().size();
        EXPECT_EQ(AppendNewObject(kind, points.data(), static_cast<int>(points.size()), text,
                                  &GetSettings()->defaultAttributes, &GetSettings()->defaultFont,
                                  CoordsDrawing),
                  expected);
        const std::vector<std::string> all = Lines();
        return std::vector<std::string>(all.begin() + static_cast<long>(before), all.end());
    }
    using Lines_ = std::vector<std::string>;
};

TEST_F(NewObjectTest, FirstObjectOfAnEmptyDrawingGetsTheHeaderLine) {
    Append(NewRectangle, {{0, 0}, {10, 10}});
    Append(NewRectangle, {{0, 0}, {10, 10}});
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], ";EOH");
    // Two appends but one header: the second object finds it there and adds no other.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ";EOH"), 1);
    EXPECT_TRUE(GetSettings()->redrawFlags & kRedrawModified);
    // The new object is selected each time.
    EXPECT_EQ(Operations(), (std::vector<int>{kEditOpSelectPrevious, kEditOpSelectPrevious}));
}

TEST_F(NewObjectTest, ShapesInDrawingUnits) {
    struct Case {
        int kind;
        std::vector<POINT> points;
        Lines_ lines;
    };
    const std::string gx = Gx();
    // Rectangles, lines and curves are placed by their centre: corners 1000,1000 and 3000,2000
    // give TR 2000,1500 and half sizes of 1000 and 500. The rectangle is written with the first y
    // positive, while a line keeps the order of its ends. For circles and ellipses the second
    // point holds the radii, so 500,600 goes straight into the TR. Frames and paths are placed by
    // a corner, with the size in FR and BB; the last number of FR tells the kinds of frame apart,
    // here 8 and 2.
    const Case cases[] = {
        {NewRectangle,
         {{1000, 1000}, {3000, 2000}},
         {"SS", "TR 2000,1500", "SC 1,1", gx, "RE -1000,500,1000,-500,0", "RS"}},
        {NewSquare,
         {{0, 0}, {100, 100}},
         {"SS", "TR 50,50", "SC 1,1", gx, "RE -50,50,50,-50,0", "RS"}},
        {NewCircle,
         {{500, 600}, {100, 100}},
         {"SS", "TR 500,600", "SC 1,1", gx, "CI 0,0,100,100,0", "RS"}},
        {NewEllipse,
         {{500, 600}, {100, 50}},
         {"SS", "TR 500,600", "SC 1,1", gx, "CI 0,0,100,50,0", "RS"}},
        {NewLine,
         {{0, 0}, {1000, 500}},
         {"SS", "TR 500,250", "SC 1,1", gx, "LI -500,-250,500,250,0", "RS"}},
        {NewCurve,
         {{0, 0}, {0, 400}, {800, 400}, {800, 0}},
         {"SS", "TR 400,200", "SC 1,1", gx, "CU -400,-200,-400,200,400,200,400,-200", "RS"}},
        // A Pie is placed like a Circle: its radii and angles are no points.
        {NewPie,
         {{1000, 1000}, {500, 400}, {30, 90}},
         {"SS", "TR 1000,1000", "SC 1,1", gx, "PI 0,0,500,400,30,90", "RS"}},
        {NewFrame,
         {{100, 200}, {2100, 1200}},
         {"SS", "TR 100,200", "SC 1,1", "FR 2000,1000,8", "BB 0,0,2000,1000", "RS"}},
        {NewPolyLine,
         {{10, 20}, {110, 20}, {110, 120}, {10, 120}, {10, 20}},
         {"SS", "TR 10,20", "SC 1,1", "FR 100,100,2", "BB 0,0,100,100", "SS", gx, "MT 0,0",
          "LT 100,0", "LT 100,100", "LT 0,100", "LT 0,0", "RS", "RS"}},
        // Seven points, two segments; the second has its control points on its nodes.
        {NewPolyCurve,
         {{0, 0}, {0, 50}, {50, 100}, {100, 100}, {100, 100}, {200, 0}, {200, 0}},
         {"SS", "TR 0,0", "SC 1,1", "FR 200,100,2", "BB 0,0,200,100", "SS", gx, "MT 0,0",
          "CT 0,50,50,100,100,100", "LT 200,0", "RS", "RS"}},
    };
    for (const Case& c : cases) {
        // Clearing makes every case start with the header, which is checked and removed before the
        // comparison with the object's own lines.
        ClearDrawing(GetDrawingDocument(), 1);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        Lines_ added = Append(c.kind, c.points);
        ASSERT_FALSE(added.empty());
        EXPECT_EQ(added.front(), ";EOH");
        added.erase(added.begin());
        EXPECT_EQ(added, c.lines);
    }
}

TEST_F(NewObjectTest, ChartGetsAnEmptyStyleAndSampleData) {
    // The chart is placed by its first corner, not its centre. CS followed at once by #E is the
    // empty style block; CB to the next #E holds the data, where the empty first cell of the
    // column heading stands above the row names.
    const Lines_ added = Append(NewChart, {{0, 0}, {3000, 2000}});
    const Lines_ expected = {";EOH",
                             "SS",
                             "TR 0,0",
                             "SC 1,1",
                             "FR 3000,2000,5",
                             "CS",
                             "#E",
                             "CB",
                             "Title=Title",
                             "SubTitle=Sub Title",
                             "FootNote=FootNote",
                             ",Col A,Col B",
                             "Row 1,3,4",
                             "Row 2,5,6",
                             "Row 3,7,8",
                             "#E",
                             "RS"};
    EXPECT_EQ(added, expected);
}

TEST_F(NewObjectTest, OneLineTextIsAFontAndAPrint) {
    const Lines_ added = Append(NewText, {{100, 200}}, "Hello \"you\"");
    // The quotes inside the text are written as they are, without an escape.
    const Lines_ expected = {";EOH", "SS", "TR 100,200", "SC 1,1", Font(), "PR \"Hello \"you\"\"",
                             "RS"};
    EXPECT_EQ(added, expected);
}

TEST_F(NewObjectTest, TextWithLineBreaksIsABlock) {
    struct Case {
        const char* text;
        Lines_ body;
    } cases[] = {
        {"Hello\rWorld", {"Hello", "World"}},
        {"Two\r\n\r\nWords", {"Two", "Words"}}, // runs of breaks make no empty lines
        {"Line\nfeeds\nonly", {"Line", "feeds", "only"}},
    };
    for (const Case& c : cases) {
        ClearDrawing(GetDrawingDocument(), 1);
        const Lines_ added = Append(NewText, {{0, 0}, {2000, 1000}}, c.text);
        SCOPED_TRACE(c.text);
        // Indices into the result: 0 header, 1 SS, 2 TR, 3 SC, 4 FR, 5 TS, 6 to 17 the tags (3 x 4
        // lines), 18 the end of the styles, 19 TB, and from 20 the text up to the closing #E and
        // RS.
        ASSERT_GE(added.size(), 8u);
        EXPECT_EQ(added[4], "FR 2000,1000,6");
        EXPECT_EQ(added[5], "TS");
        // Three named tags, four lines each, then the end of the style block.
        EXPECT_EQ(added[6].rfind("Tag=", 0), 0u);
        EXPECT_EQ(added[7].rfind("TFont=", 0), 0u);
        EXPECT_EQ(added[18], "#E");
        EXPECT_EQ(added[19], "TB");
        const Lines_ body(added.begin() + 20, added.end() - 2);
        EXPECT_EQ(body, c.body);
        EXPECT_EQ(added[added.size() - 2], "#E");
        EXPECT_EQ(added.back(), "RS");
        // A block carries its fonts in the TFont lines of its tags, so the FT statement of a
        // one-line text must be absent.
        EXPECT_EQ(std::count(added.begin(), added.end(), Font()), 0);
    }
}

TEST_F(NewObjectTest, FilesInTheProgramFolderBecomeRelative) {
    AppSettings* s = GetSettings();
    // No backslash at the end: the writer has to find the separator after the folder name itself.
    // Otherwise C:\TSLYB would pass as lying inside C:\TSLY. The lower-case name shows that case
    // is ignored in the comparison.
    std::snprintf(s->programFolder, sizeof s->programFolder, "C:\\TSLY");
    struct Case {
        int kind;
        const char* name;
        const char* written;
    } cases[] = {
        {NewImage, "C:\\TSLY\\PICS\\A.BMP", "IM \"PICS\\A.BMP\""},
        {NewImage, "c:\\tsly\\b.bmp", "IM \"b.bmp\""},
        {NewImage, "C:\\TSLYB\\X.BMP", "IM \"C:\\TSLYB\\X.BMP\""}, // another folder
        {NewImage, "D:\\ART\\C.BMP", "IM \"D:\\ART\\C.BMP\""},
        {NewCall, "C:\\TSLY\\DRAWINGS\\LOGO.QEK", "CA \"DRAWINGS\\LOGO.QEK\""},
    };
    for (const Case& c : cases) {
        ClearDrawing(GetDrawingDocument(), 1);
        const Lines_ added = Append(c.kind, {{0, 0}, {1000, 500}}, c.name);
        ASSERT_EQ(added.size(), 7u) << c.name;
        // FR ends in 3 for a called drawing and in 4 for an image.
        EXPECT_EQ(added[4], c.kind == NewCall ? "FR 1000,500,3" : "FR 1000,500,4");
        EXPECT_EQ(added[5], c.written);
    }
}

TEST_F(NewObjectTest, NoPointsIsRefusedAndWritesNothing) {
    POINT p{1, 1};
    // A null array with a count and a valid array with a count of 0 are both refused, before even
    // the header line is written.
    EXPECT_EQ(AppendNewObject(NewRectangle, nullptr, 2, nullptr, nullptr, nullptr, CoordsDrawing),
              kNewObjectRefused);
    EXPECT_EQ(AppendNewObject(NewRectangle, &p, 0, nullptr, nullptr, nullptr, CoordsDrawing),
              kNewObjectRefused);
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(GetSettings()->redrawFlags & kRedrawModified);
    EXPECT_TRUE(Operations().empty());
}

TEST_F(NewObjectTest, CanvasRectangleIsPreviewedAndConvertedThroughTheView) {
    // The view is set and painted before the append, so that dark pixels found afterwards are the
    // preview's.
    ZoomView(kZoomOneToOne, 0);
    InvalidateRect(canvas->hwnd, nullptr, TRUE);
    Pump();
    EraseCrosshair();
    // At one to one, 96 pixels are 1000 units, so x 48 and 144 become 500 and 1500. Canvas y grows
    // downwards and drawing y upwards: 256 and 352 become 1500 and 500. Both centres are 1000,
    // with half sizes of 500.
    const POINT corners[2] = {{48, 256}, {144, 352}};
    EXPECT_EQ(AppendNewObject(NewRectangle, corners, 2, nullptr, &GetSettings()->defaultAttributes,
                              nullptr, CoordsCanvas),
              kNewObjectPreviewed);
    const Lines_ lines = Lines();
    const Lines_ expected = {";EOH", "SS", "TR 1000,1000", "SC 1,1", Gx(), "RE -500,-500,500,500,0",
                             "RS"};
    EXPECT_EQ(lines, expected);
    const auto px = CanvasImage();
    EXPECT_EQ(px.ColorAt(48, 300), 0); // the preview's left edge
    EXPECT_EQ(px.ColorAt(96, 256), 0); // top edge
    EXPECT_EQ(px.ColorAt(96, 300), 0xFFFFFF);
    // Painted again from the lines, it lies where the preview was.
    InvalidateRect(canvas->hwnd, nullptr, TRUE);
    // The preview is wiped by this repaint, so the pixels read next can come from the stored lines
    // alone.
    Pump();
    EraseCrosshair();
    const auto painted = CanvasImage();
    EXPECT_EQ(painted.ColorAt(48, 300), 0);
    EXPECT_EQ(painted.ColorAt(96, 256), 0);
}

TEST_F(NewObjectTest, PointsPerInchAreScaledAndMirrored) {
    // With 96 points per inch, 96 and 48 become 1000 and 500 units; mirroring makes the y
    // negative, so the centre is 500,-250. The null attributes still leave a statement at index 4,
    // which is why RE is expected at 5.
    const POINT corners[2] = {{0, 0}, {96, 48}};
    EXPECT_EQ(
        AppendNewObject(NewRectangle, corners, 2, nullptr, nullptr, nullptr, CoordsPerInch, 96, 1),
        kNewObjectNoPreview);
    const Lines_ lines = Lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[2], "TR 500,-250");
    EXPECT_EQ(lines[5], "RE -500,250,500,-250,0");
    // The importers' drawing-unit form.
    ClearDrawing(GetDrawingDocument(), 1);
    const POINT at{1234, 567};
    // In drawing units with 1000 per inch and no mirroring the point passes through unchanged.
    AppendNewObject(NewText, &at, 1, "t", nullptr, nullptr, CoordsDrawing, 1000, 0);
    EXPECT_EQ(Lines()[2], "TR 1234,567");
}

} // namespace
