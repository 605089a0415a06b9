// The metafile reader: the records it turns into objects (recorded here as the object writer
// gets them), the pens, brushes and fonts that style them, the units of placeable and bare
// metafiles, and broken files, which never read past their end.
#include "base/line_list.h"
#include "engine/app_settings.h"
#include "engine/cmyk_color.h"
#include "engine/drawing_document.h"
#include "engine/editor_hooks.h"
#include "engine/font_description.h"
#include "engine/graphics_kernel.h"
#include "engine/metafile_import.h"
#include "engine/palette.h"
#include "engine_test_support.h"
#include "platform/testing/headless_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using enginetest::TempFolder;
using enginetest::WriteFile;
using Points = std::vector<std::pair<int, int>>;

// Holds copies of what the reader passed to the writer, so a test can look at them after the
// conversion has returned. A null text, attribute or font pointer is stored as an empty value.
struct Appended {
    int kind;
    Points points;
    std::string text;
    GxAttributes attributes;
    FontSpec font;
    // These tell the writer how to read the points, which are recorded just as the reader gave
    // them.
    int coords, unitsPerInch, mirrorY;
};

std::vector<Appended>& Objects() {
    static std::vector<Appended> objects;
    return objects;
}
std::vector<int>& Operations() {
    static std::vector<int> operations;
    return operations;
}
// The indices count calls to RecordObject, not entries in Objects(): with {0, 2} refused, the
// second and fourth calls become objects 0 and 1.
std::vector<int> refused; // the calls (0-based) the writer refuses
int calls = 0;

int RecordObject(int kind, const POINT* points, int count, const char* text,
                 const GxAttributes* attributes, const FontSpec* font, int coords, int unitsPerInch,
                 int mirrorY) {
    // The counter advances for a refused call as well, which keeps the indices in refused in step
    // with the calls.
    if (std::find(refused.begin(), refused.end(), calls++) != refused.end()) return -1;
    Appended a{kind,
               {},
               text ? text : "",
               attributes ? *attributes : GxAttributes{},
               font ? *font : FontSpec{},
               coords,
               unitsPerInch,
               mirrorY};
    for (int i = 0; i < count; ++i) a.points.push_back({points[i].x, points[i].y});
    Objects().push_back(a);
    LineList* drawing = &GetDrawingDocument()->drawing;
    // A header goes in only when the drawing is empty. The test with old lines relies on this: its
    // second ";EOH" shows that the reader gives the writer an empty drawing and joins the old
    // lines in front afterwards.
    if (!*drawing) InsertLine(drawing, nullptr, ";EOH", 0, 1);
    InsertLine(drawing, GetLastLine(*drawing), ("object " + std::to_string(kind)).c_str(), 0, 1);
    // A recorded object returns -3, so the reader must not take every negative result for the
    // refusal, which is -1.
    return -3;
}

// A metafile put together record by record.
class Wmf {
public:
    // The size counts 16-bit words and includes the three words of size and function, so a line
    // record with two parameters says 5. Parameters stand in file order, which for most
    // coordinates is y before x.
    Wmf& Record(std::uint16_t function, std::vector<std::int16_t> params) {
        Put32(3 + static_cast<std::uint32_t>(params.size()));
        Put16(function);
        for (std::int16_t p : params) Put16(static_cast<std::uint16_t>(p));
        return *this;
    }
    // Writes a record header alone with whatever size is given, for records whose size does not
    // match their contents.
    Wmf& Raw(std::uint32_t sizeWords, std::uint16_t function) {
        Put32(sizeWords);
        Put16(function);
        return *this;
    }
    // The width is the x of a point whose y goes unused, hence the 0 before the two colour words.
    Wmf& Pen(std::uint16_t style, std::int16_t width, std::uint32_t color) {
        return Record(0x02FA,
                      {static_cast<std::int16_t>(style), width, 0, Low(color), High(color)});
    }
    Wmf& Brush(std::uint16_t style, std::uint32_t color) {
        return Record(0x02FC, {static_cast<std::int16_t>(style), Low(color), High(color), 0});
    }
    // Nine words of metrics come before the face name. The italic flag is the low byte of the
    // sixth word, so its high byte, the underline flag, stays 0.
    Wmf& Font(std::int16_t height, std::int16_t weight, bool italic, const std::string& face) {
        std::vector<std::int16_t> p = {height, 0, 0, 0, weight, static_cast<std::int16_t>(italic),
                                       0,      0, 0};
        std::string name = face;
        // The name field has a fixed 32 bytes. They are packed two to a word with the first in the
        // low byte; the unsigned casts keep a byte above 127 from spreading its sign into the
        // other half.
        name.resize(32, '\0');
        for (std::size_t i = 0; i < 32; i += 2)
            p.push_back(static_cast<std::int16_t>(std::uint8_t(name[i]) |
                                                  (std::uint8_t(name[i + 1]) << 8)));
        return Record(0x02FB, p);
    }
    // The index is the object's slot in the reader's table, given out in order of creation as long
    // as nothing has been deleted.
    Wmf& Select(int index) { return Record(0x012D, {static_cast<std::int16_t>(index)}); }
    Wmf& Rectangle(int l, int t, int r, int b) {
        // The record stores its edges backwards, from bottom to left.
        return Record(0x041B, {std::int16_t(b), std::int16_t(r), std::int16_t(t), std::int16_t(l)});
    }

    // The metafile with its header; the total size as given or the real one.
    std::string Bare(std::int64_t totalWords = -1) const {
        std::string m;
        auto p16 = [&](std::uint16_t v) { m += char(v & 0xFF), m += char(v >> 8); };
        // The total in words is 9 for the header, the records, and 3 for the end record. A caller
        // can pass another total to contradict the real length.
        const std::uint32_t total =
            totalWords >= 0 ? std::uint32_t(totalWords) : std::uint32_t(9 + body_.size() / 2 + 3);
        p16(1), p16(9), p16(0x300), p16(total & 0xFFFF), p16(total >> 16);
        // The object count and the largest record size stay 0, so a conversion that succeeds
        // cannot depend on them.
        p16(0), p16(0), p16(0), p16(0);
        m += body_;
        // The length is passed because the literal holds zero bytes and would otherwise be cut at
        // the first one.
        m += std::string("\x03\x00\x00\x00\x00\x00", 6); // end record
        return m;
    }
    std::string Placeable(int left, int top, int right, int bottom, int unitsPerInch,
                          std::int64_t totalWords = -1) const {
        std::string h;
        auto p16 = [&](std::uint16_t v) { h += char(v & 0xFF), h += char(v >> 8); };
        // These 22 bytes go before the ordinary header, with the key's low word first. The
        // checksum at the end is left 0, and the tests expect such files to convert.
        p16(0xCDD7), p16(0x9AC6), p16(0);
        p16(std::uint16_t(left)), p16(std::uint16_t(top)), p16(std::uint16_t(right));
        p16(std::uint16_t(bottom)), p16(std::uint16_t(unitsPerInch)), p16(0), p16(0), p16(0);
        return h + Bare(totalWords);
    }

private:
    // Colours are split into two words, low first, because parameters are signed 16-bit values.
    static std::int16_t Low(std::uint32_t v) { return static_cast<std::int16_t>(v & 0xFFFF); }
    static std::int16_t High(std::uint32_t v) { return static_cast<std::int16_t>(v >> 16); }
    void Put16(std::uint16_t v) { body_ += char(v & 0xFF), body_ += char(v >> 8); }
    void Put32(std::uint32_t v) { Put16(std::uint16_t(v & 0xFFFF)), Put16(std::uint16_t(v >> 16)); }
    std::string body_;
};

constexpr std::uint16_t kMoveTo = 0x0214, kLineTo = 0x0213, kPolygon = 0x0324, kPolyline = 0x0325,
                        kEllipse = 0x0418, kTextOut = 0x0521, kPolyPolygon = 0x0538,
                        kRoundRect = 0x061C, kSetMapMode = 0x0103, kSetWindowOrg = 0x020B,
                        kSetWindowExt = 0x020C, kSetTextColor = 0x0209, kDeleteObject = 0x01F0,
                        kSetPolyFillMode = 0x0106;

std::vector<std::string> DocumentLines() {
    std::vector<std::string> lines;
    for (const TextLine* l = GetDrawingDocument()->drawing; l; l = l->next)
        lines.push_back(GetLineText(l));
    return lines;
}

// Sets the two editor hooks to recorders, so conversions run without the real object writer. The
// hooks and the document outlive a test, so TearDown empties the document and takes the hooks out
// again.
class MetafileImport : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        GetEditorHooks()->appendNewObject = RecordObject;
        GetEditorHooks()->runEditOperation = [](int operation) {
            Operations().push_back(operation);
            return 0;
        };
        Objects().clear();
        Operations().clear();
        refused.clear();
        // Must restart with refused, whose indices count from the first call of a test.
        calls = 0;
        ClearDrawing(GetDrawingDocument(), 1);
    }
    void TearDown() override {
        ClearDrawing(GetDrawingDocument(), 1);
        GetEditorHooks()->appendNewObject = nullptr;
        GetEditorHooks()->runEditOperation = nullptr;
    }
    // The map mode and the height matter for bare metafiles, which carry no units of their own;
    // the width is passed as 0 throughout.
    int Convert(const std::string& bytes, int mapMode = 0, int yExtent = 0) {
        return ConvertMetafile(GetDrawingDocument(),
                               reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                               mapMode, 0, yExtent);
    }
};

TEST_F(MetafileImport, PlaceableLineIsHandedOverInItsUnitsWithTheTopEdgeAboveTheBottom) {
    Wmf w;
    // Parameters are y then x, so the line runs to x = 1000 at y = 0. The move alone makes no
    // object.
    w.Record(kMoveTo, {0, 0}).Record(kLineTo, {0, 1000});
    ASSERT_EQ(Convert(w.Placeable(0, 0, 1000, 2000, 1000)), 0);
    ASSERT_EQ(Objects().size(), 1u);
    const Appended& a = Objects()[0];
    EXPECT_EQ(a.kind, 6);
    // The box's height is taken off y: 0 - 2000 = -2000 for the top edge, which leaves the bottom
    // edge at 0.
    EXPECT_EQ(a.points, (Points{{0, -2000}, {1000, -2000}}));
    EXPECT_EQ(a.coords, 2);
    EXPECT_EQ(a.unitsPerInch, 1000);
    EXPECT_EQ(a.mirrorY, 1);
    EXPECT_EQ(a.attributes.renderType, RenderOutline);
    EXPECT_EQ(a.attributes.penColor, GetPaletteColor(255));
    EXPECT_EQ(a.attributes.bezier, 2);
}

TEST_F(MetafileImport, LowResolutionIsReadAsSixtyUnitsPerInch) {
    Wmf w;
    w.Record(kLineTo, {5, 5});
    ASSERT_EQ(Convert(w.Placeable(0, 0, 100, 100, 40)), 0);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Objects()[0].unitsPerInch, 60);
}

TEST_F(MetafileImport, PensAndBrushesGiveTheRenderTypeColoursAndWidths) {
    Wmf w;
    // The brush takes slot 0 and the pen slot 1, and style 5 is the null pen. Colours have red in
    // the low byte, so 0x0000FF is red.
    w.Brush(0, 0x0000FF).Pen(5, 0, 0).Select(0).Select(1).Rectangle(0, 0, 10, 10); // fill only
    w.Select(0).Rectangle(0, 0, 10, 10);                     // the pen is still the null one
    w.Pen(0, 0, 0xFF0000).Select(2).Rectangle(0, 0, 10, 10); // outline and fill
    // Style 1 is the hollow brush, in slot 3. The blue pen from slot 2 is still selected, which
    // leaves the outline.
    w.Brush(1, 0).Select(3).Rectangle(0, 0, 10, 10);         // outline only
    w.Select(1).Rectangle(0, 0, 10, 10);                     // nothing: the last one counts
    ASSERT_EQ(Convert(w.Placeable(0, 0, 100, 100, 1000)), 0);
    ASSERT_EQ(Objects().size(), 5u);
    EXPECT_EQ(Objects()[0].attributes.renderType, RenderFill);
    EXPECT_EQ(Objects()[0].attributes.fillColor,
              GetPaletteColor(FindPaletteIndex(ColorRefToCmyk(0x0000FF))));
    EXPECT_EQ(Objects()[0].attributes.penColor, GetPaletteColor(0)); // the null pen's
    EXPECT_EQ(Objects()[1].attributes.renderType, RenderFill);
    EXPECT_EQ(Objects()[2].attributes.renderType, RenderOutlineFill);
    EXPECT_EQ(Objects()[2].attributes.penColor,
              GetPaletteColor(FindPaletteIndex(ColorRefToCmyk(0xFF0000))));
    EXPECT_EQ(Objects()[3].attributes.renderType, RenderOutline);
    // With a hollow brush and a null pen together the object is still handed over. A null pen
    // gives RenderFill and a hollow brush RenderOutline, so the one selected last decides.
    EXPECT_EQ(Objects()[4].attributes.renderType, RenderFill);
}

TEST_F(MetafileImport, PenWidthsAndStylesAreMapped) {
    struct Case {
        std::uint16_t style;
        std::int16_t width;
        int unitsPerInch;
        int lineStyle, lineWidth;
    };
    // Widths become points: 20 units at 1440 per inch are 20 x 72 / 1440 = 1, and 600 at 100 would
    // be 432 but stop at 12. Style 6 comes out as a solid line.
    const Case cases[] = {{0, 20, 1440, 0, 1}, {0, 600, 100, 0, 12}, {1, 0, 1000, 8, 0},
                          {2, 0, 1000, 2, 0},  {3, 0, 1000, 1, 0},   {4, 0, 1000, 5, 0},
                          {6, 0, 1000, 0, 0}};
    for (const Case& c : cases) {
        MetafileObjectTable table{};
        // The bytes of a pen record's parameters, low byte first: style, width, the unused y, then
        // the colour, whose bytes 40 80 20 read as 0x208040.
        const std::uint8_t pen[10] = {std::uint8_t(c.style),
                                      0,
                                      std::uint8_t(c.width & 0xFF),
                                      std::uint8_t(c.width >> 8),
                                      0,
                                      0,
                                      0x40,
                                      0x80,
                                      0x20,
                                      0};
        ASSERT_EQ(MapMetafileObject(&table, kMetaCreatePen, pen, sizeof pen, c.unitsPerInch), 0);
        EXPECT_EQ(table.slots[0].lineStyle, c.lineStyle) << c.style;
        EXPECT_EQ(table.slots[0].lineWidth, c.lineWidth) << c.width << " at " << c.unitsPerInch;
        EXPECT_EQ(table.slots[0].color,
                  GetPaletteColor(FindPaletteIndex(ColorRefToCmyk(0x208040))));
    }
}

TEST_F(MetafileImport, TheTableHoldsFiftyObjectsAndFreedSlotsAreReused) {
    MetafileObjectTable table{};
    const std::uint8_t brush[8] = {0, 0, 0xFF, 0, 0, 0, 0, 0};
    for (int i = 0; i < kMetafileObjectSlots; ++i)
        ASSERT_EQ(MapMetafileObject(&table, kMetaCreateBrush, brush, sizeof brush, 1000), 0);
    // The table is full, so the next object is refused and no slot is overwritten.
    EXPECT_EQ(MapMetafileObject(&table, kMetaCreateBrush, brush, sizeof brush, 1000), -1);
    // Parameters too short for a pen record nothing.
    table.slots[7].kind = 0;
    // Slot 7 is free now, so only the length can be the reason for the refusal. A pen needs 10
    // bytes, and so the 8 bytes of a whole brush fail as well.
    EXPECT_EQ(MapMetafileObject(&table, kMetaCreatePen, brush, 4, 1000), -1);
    EXPECT_EQ(table.slots[7].kind, 0);
    EXPECT_EQ(MapMetafileObject(&table, kMetaCreatePen, brush, 8, 1000), -1);
}

TEST_F(MetafileImport, AFontTakesAnObjectSlotSoLaterPensAreFoundAtTheirIndex) {
    Wmf w;
    // The font takes slot 0 and the red pen slot 1. If fonts took no slot, Select(1) would find
    // nothing.
    w.Font(-20, 700, true, "Times New Roman").Pen(0, 0, 0x0000FF).Select(1);
    // Deleting slot 0 frees it, and the green pen moves into that lowest free slot rather than
    // into slot 2.
    w.Record(kLineTo, {1, 1}).Record(kDeleteObject, {0}).Pen(0, 0, 0x00FF00).Select(0);
    w.Record(kLineTo, {2, 2});
    ASSERT_EQ(Convert(w.Placeable(0, 0, 100, 100, 1000)), 0);
    ASSERT_EQ(Objects().size(), 2u);
    EXPECT_EQ(Objects()[0].attributes.penColor,
              GetPaletteColor(FindPaletteIndex(ColorRefToCmyk(0x0000FF))));
    EXPECT_EQ(Objects()[1].attributes.penColor,
              GetPaletteColor(FindPaletteIndex(ColorRefToCmyk(0x00FF00))));
}

TEST_F(MetafileImport, TextTakesTheFontTheColourAndMovesToItsBaseline) {
    Wmf w;
    // No select record follows: a font applies to text from its creation on. One unit at 1440 per
    // inch is 72 / 1440 = 0.05 points.
    w.Font(-1, 400, false, "Courier").Record(kSetTextColor, {0x00FF, 0});
    // "Hi!" padded to two words, then y, x.
    w.Record(kTextOut, {3, 'H' | ('i' << 8), '!', 100, 50});
    w.Font(-144, 700, true, "Times New Roman").Record(kTextOut, {2, 'o' | ('k' << 8), 0, 0});
    ASSERT_EQ(Convert(w.Placeable(0, 0, 1440, 1440, 1440)), 0);
    ASSERT_EQ(Objects().size(), 2u);
    const Appended& small = Objects()[0];
    EXPECT_EQ(small.kind, 12);
    EXPECT_EQ(small.text, "Hi!");
    EXPECT_STREQ(small.font.faceName, "Courier");
    EXPECT_FLOAT_EQ(small.font.size, 4.0f); // 0.05 points raised to the smallest size
    EXPECT_EQ(small.font.style, 0);
    EXPECT_EQ(small.font.fillColor, GetPaletteColor(FindPaletteIndex(ColorRefToCmyk(0xFF))));
    // y' = 100 - 1440, then down by the 4-point cell: 1440 x 4 / 72 = 80.
    EXPECT_EQ(small.points, (Points{{50, 100 - 1440 + 80}}));
    const Appended& big = Objects()[1];
    EXPECT_STREQ(big.font.faceName, "Times New Roman");
    // 144 x 72 / 1440 = 7.2 points; the sign of the height does not reach the size.
    EXPECT_FLOAT_EQ(big.font.size, 7.2f);
    EXPECT_EQ(big.font.style, FontStyleBold | FontStyleItalic);
    EXPECT_EQ(big.text, "ok");
}

TEST_F(MetafileImport, ShapesTakeTheirPoints) {
    Wmf w;
    // The right and bottom edges are exclusive, so 20 becomes 19. The points come out as bottom
    // left and top right, with the box's height of 100 taken off y.
    w.Rectangle(10, 10, 20, 20);
    // The corner's height and width come first and must be skipped to reach the edges.
    w.Record(kRoundRect, {5, 5, 40, 30, 20, 10}); // l 10 t 20 r 30 b 40
    w.Record(kEllipse, {30, 50, 10, 10});         // l 10 t 10 r 50 b 30
    w.Record(kPolygon, {3, 0, 0, 10, 0, 10, 10});
    w.Record(kPolyline, {2, 1, 2, 3, 4});
    // The two point counts stand together before the points, which are x then y here. Each polygon
    // becomes an object of its own, which brings the total to 8.
    w.Record(kPolyPolygon, {2, 2, 1, 7, 7, 8, 8, 9, 9}); // second has one point
    w.Record(kSetPolyFillMode, {2}).Record(kPolygon, {1, 4, 4});
    ASSERT_EQ(Convert(w.Placeable(0, 0, 100, 100, 1000)), 0);
    ASSERT_EQ(Objects().size(), 8u);
    EXPECT_EQ(Objects()[0].kind, 10);
    EXPECT_EQ(Objects()[0].points, (Points{{10, 19 - 100}, {19, 10 - 100}}));
    EXPECT_EQ(Objects()[1].points, (Points{{10, 39 - 100}, {29, 20 - 100}}));
    EXPECT_EQ(Objects()[2].kind, 3);
    // The centre converted, then the radii.
    EXPECT_EQ(Objects()[2].points, (Points{{30, 20 - 100}, {20, 10}}));
    EXPECT_EQ(Objects()[3].kind, 9);
    EXPECT_EQ(Objects()[3].points, (Points{{0, -100}, {10, -100}, {10, -90}}));
    EXPECT_EQ(Objects()[4].points, (Points{{1, -98}, {3, -96}}));
    EXPECT_EQ(Objects()[5].points, (Points{{7, -93}, {8, -92}}));
    EXPECT_EQ(Objects()[6].points, (Points{{9, -91}}));
    // Without a fill mode record the mode is 0; the record's value 2 gives 1.
    EXPECT_EQ(Objects()[6].attributes.fillMode, 0);
    EXPECT_EQ(Objects()[7].points, (Points{{4, -96}}));
    EXPECT_EQ(Objects()[7].attributes.fillMode, 1);
}

TEST_F(MetafileImport, BareMetafilesTakeTheirUnitsFromTheMapMode) {
    Wmf w;
    w.Record(kLineTo, {100, 200});
    // Twips: 1440 per inch, y upwards from the extent's height.
    ASSERT_EQ(Convert(w.Bare(), 6, 1440), 0);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Objects()[0].unitsPerInch, 1440);
    // The line starts at the origin, as no move came before it, and y = 100 becomes 1440 - 100.
    EXPECT_EQ(Objects()[0].points, (Points{{0, 1440}, {200, 1440 - 100}}));

    Objects().clear();
    Wmf v;
    // Origin and extent are y then x as well: the origin is x = 20, y = 10 and the height is -50.
    v.Record(kSetMapMode, {8}).Record(kSetWindowOrg, {10, 20}).Record(kSetWindowExt, {-50, 100});
    v.Record(kLineTo, {30, 40}).Record(kSetMapMode, {2}).Record(kLineTo, {30, 40});
    ASSERT_EQ(Convert(v.Bare(), 8, 0), 0);
    ASSERT_EQ(Objects().size(), 2u);
    EXPECT_EQ(Objects()[0].unitsPerInch, 1000);
    // A negative extent turns y upwards: y' = h + orgY - y.
    EXPECT_EQ(Objects()[0].points, (Points{{-20, -50 + 10 - 0}, {20, -50 + 10 - 30}}));
    // Mode 2 counts tenths of a millimetre, 254 to the inch; the units change in the middle of the
    // file.
    EXPECT_EQ(Objects()[1].unitsPerInch, 254);
}

TEST_F(MetafileImport, TheOldLinesComeFirstThenOneGroup) {
    DrawingContext* document = GetDrawingDocument();
    InsertLine(&document->drawing, nullptr, ";EOH", 0, 1);
    InsertLine(&document->drawing, document->drawing, "RE 0,0,1,1", 0, 1);
    Wmf w;
    w.Rectangle(0, 0, 5, 5).Record(kLineTo, {1, 1});
    ASSERT_EQ(Convert(w.Placeable(0, 0, 10, 10, 1000)), 0);
    EXPECT_EQ(DocumentLines(),
              (std::vector<std::string>{";EOH", "RE 0,0,1,1", ";EOH", "object 10", "object 6"}));
    // One group is made after the objects are written, not one for each object.
    EXPECT_EQ(Operations(), (std::vector<int>{kEditDeselect, kEditGroupAll}));
}

TEST_F(MetafileImport, ARefusedLineKeepsTheCurrentPointAndAPolyPolygonStopsAtARefusal) {
    // Call 0 is the line to (5, 5) and call 2 the first polygon of the pair.
    refused = {0, 2};
    Wmf w;
    w.Record(kMoveTo, {1, 1}).Record(kLineTo, {5, 5}).Record(kLineTo, {7, 7});
    w.Record(kPolyPolygon, {2, 1, 1, 0, 0, 1, 1}).Record(kPolygon, {1, 2, 2});
    ASSERT_EQ(Convert(w.Placeable(0, 0, 10, 10, 1000)), 0);
    ASSERT_EQ(Objects().size(), 2u);
    // The line starts at (1, 1) because the refused one did not move the current point to (5, 5).
    EXPECT_EQ(Objects()[0].points, (Points{{1, -9}, {7, -3}}));
    EXPECT_EQ(Objects()[1].points, (Points{{2, -8}}));
    // The second polygon of the pair was not offered to the writer; otherwise there would be a
    // fifth call.
    EXPECT_EQ(calls, 4);
}

TEST_F(MetafileImport, BrokenRecordsNeverReadPastTheEnd) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t objects;
    };
    Wmf good;
    good.Rectangle(0, 0, 5, 5);
    Wmf zero = good;
    // Reading stops here, so the rectangle after it makes no object and the case expects 1.
    zero.Raw(0, kLineTo); // a record without size would never advance
    zero.Rectangle(1, 1, 2, 2);
    Wmf past = good;
    past.Raw(1000, kLineTo);
    Wmf shortPoly;
    // Each count promises more than the record holds: 50 points with one there, three polygons
    // with two count words, and 9 points with one there.
    shortPoly.Record(kPolygon, {50, 1, 1})
        .Record(kPolyPolygon, {3, 1, 1})
        .Record(kPolyPolygon, {1, 9, 1, 1});
    Wmf shortText;
    // The first text claims 40 characters and has two bytes; the second has no room for its
    // position.
    shortText.Record(kTextOut, {40, 'a'}).Record(kTextOut, {0});
    Wmf shortRecords;
    shortRecords.Record(kLineTo, {1})
        .Record(0x041B, {1, 2})
        .Record(0x02FA, {0})
        .Record(0x012D, {0});
    Wmf selectOutside;
    // Slots below 0 and beyond the fifty are ignored, and the rectangle after them still converts.
    selectOutside.Record(0x012D, {-1})
        .Record(0x012D, {60})
        .Record(0x01F0, {99})
        .Rectangle(0, 0, 1, 1);
    // A total of 12 words leaves 3 after the header, while the rectangle needs 7. Cutting 10 bytes
    // removes the 6 of the end record and the rectangle's last two parameters.
    const std::string whole = good.Placeable(0, 0, 10, 10, 1000);
    const Case cases[] = {
        {"size zero", zero.Placeable(0, 0, 10, 10, 1000), 1},
        {"past the end", past.Placeable(0, 0, 10, 10, 1000), 1},
        {"total larger than the bytes", good.Placeable(0, 0, 10, 10, 1000, 100000), 1},
        {"total smaller than a record", good.Placeable(0, 0, 10, 10, 1000, 12), 0},
        {"cut in a record", whole.substr(0, whole.size() - 10), 0},
        {"short point lists", shortPoly.Placeable(0, 0, 10, 10, 1000), 0},
        {"short texts", shortText.Placeable(0, 0, 10, 10, 1000), 0},
        {"short records", shortRecords.Placeable(0, 0, 10, 10, 1000), 0},
        {"slots outside the table", selectOutside.Placeable(0, 0, 10, 10, 1000), 1},
    };
    for (const Case& c : cases) {
        Objects().clear();
        ClearDrawing(GetDrawingDocument(), 1);
        // A broken record ends or skips reading without failing the import, so the result is 0
        // even when no object came out.
        EXPECT_EQ(Convert(c.bytes), 0) << c.what;
        EXPECT_EQ(Objects().size(), c.objects) << c.what;
    }
}

TEST_F(MetafileImport, BytesWithoutAMetafileAreRefusedAndChangeNothing) {
    DrawingContext* document = GetDrawingDocument();
    InsertLine(&document->drawing, nullptr, ";EOH", 0, 1);
    // The second and third have the placeable key: one is nothing else, the other has 12 bytes
    // after that header, fewer than the 18 a metafile header takes. The forty zero bytes are long
    // enough but hold no valid header.
    const std::string cases[] = {"", "\xD7\xCD\xC6\x9A",
                                 std::string("\xD7\xCD\xC6\x9A", 4) + std::string(30, '\0'),
                                 std::string(10, '\1'), std::string(40, '\0')};
    for (const std::string& bytes : cases) {
        EXPECT_EQ(Convert(bytes), -1) << bytes.size();
        EXPECT_EQ(DocumentLines(), (std::vector<std::string>{";EOH"}));
    }
    EXPECT_EQ(ConvertMetafile(document, nullptr, 0, 0, 0, 0), -1);
    EXPECT_TRUE(Objects().empty());
}

TEST_F(MetafileImport, FilesAreReadWhole) {
    TempFolder folder;
    Wmf w;
    w.Rectangle(0, 0, 5, 5);
    WriteFile(folder.File("in.wmf"), w.Placeable(0, 0, 10, 10, 1000));
    char dos[260], name[32] = "in.wmf", missing[32] = "missing.wmf";
    std::snprintf(dos, sizeof dos, "%s", folder.Dos().c_str());
    // The missing file comes first, while Objects() is still empty, so the check after it means
    // something.
    EXPECT_EQ(ImportMetafileFile(GetDrawingDocument(), dos, missing), -1);
    EXPECT_TRUE(Objects().empty());
    ASSERT_EQ(ImportMetafileFile(GetDrawingDocument(), dos, name), 0);
    EXPECT_EQ(Objects().size(), 1u);
}

// LibreOffice's file of the scene (drawn at 96 dpi, cropped 13.5 pixels from the top left, at
// 2540 units per inch): it makes three fonts among its pens and brushes, so the shapes find
// their colours only when the fonts take their table slots as well.
TEST_F(MetafileImport, AnotherProgramsMetafileBecomesItsShapes) {
    const std::string fixture =
        enginetest::ReadFile(TESSALYNE_FIXTURES_DIR "/metafiles/libreoffice_scene.wmf");
    ASSERT_FALSE(fixture.empty());
    ASSERT_EQ(Convert(fixture), 0);
    // Dividing by this turns metafile units back into the scene's pixels, so the tolerances below
    // are in pixels.
    const double unitsPerPixel = 2540.0 / 96;
    // The reader snaps colours to the palette, so the expected ones must go through the same
    // search to compare equal.
    auto nearest = [](std::uint32_t rgb) {
        return GetPaletteColor(FindPaletteIndex(ColorRefToCmyk(rgb)));
    };
    const Appended* rectangle = nullptr;
    const Appended* ellipse = nullptr;
    const Appended* text = nullptr;
    for (const Appended& a : Objects()) {
        EXPECT_EQ(a.unitsPerInch, 2540);
        // Both shapes arrive as polygons, so the fill colour tells them apart. The first match is
        // kept for each; for the text the last one is.
        if (a.kind == 9 && a.attributes.fillColor == nearest(RGB(255, 0, 0)) && !rectangle)
            rectangle = &a;
        if (a.kind == 9 && a.attributes.fillColor == nearest(RGB(0, 0, 255)) && !ellipse)
            ellipse = &a;
        if (a.kind == 12) text = &a;
    }
    ASSERT_TRUE(rectangle && ellipse && text);
    // The limits start reversed, so the first point replaces all four.
    int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
    for (const auto& [x, y] : rectangle->points) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    EXPECT_NEAR((maxX - minX) / unitsPerPixel, 150, 2);
    EXPECT_NEAR((maxY - minY) / unitsPerPixel, 100, 2);
    // The scene draws the rectangle at x = 20, and the crop moves it to 6.5 pixels.
    EXPECT_NEAR(minX / unitsPerPixel, 20 - 13.5, 1);
    EXPECT_GT(ellipse->points.size(), 100u); // the outline as a polygon
    EXPECT_EQ(text->text, "Tessa");
    EXPECT_STREQ(text->font.faceName, "Liberation Sans");
    EXPECT_NEAR(text->font.size, 18.0f, 0.01f); // 24 pixels at 96 dpi
    EXPECT_NEAR(text->points[0].first / unitsPerPixel, 220 - 13.5, 1);
}

} // namespace
