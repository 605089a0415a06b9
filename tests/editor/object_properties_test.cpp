// Properties of the selected object read from and written to its lines on small drawings.
#include "dialog_test_support.h"
#include "selection_test_support.h"

#include "editor/new_objects.h"
#include "editor/object_properties.h"
#include "engine/app_settings.h"
#include "engine/qek_command_table.h"
#include "engine/text_style_sheet.h"

#include <cstdio>
#include <cstring>
#include <fstream>

using namespace selection_test;

namespace {

// Builds small drawings as lists of text lines, selects objects by the index of their first line,
// reads or writes a property and compares the lines that result. The property hooks act on the
// current selection, so a test calls SetDrawing and SelectAt before them; the header belongs to
// the drawing or a file and needs no selection. Indexes count from 0 and shift when a write
// inserts or removes a line, so a new snapshot is taken with Lines after a write.
class ObjectProperties : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        InstallObjectProperties();
    }
    // Selects the object that starts at the line, as a click would.
    void SelectAt(int line) {
        int zero = 0;
        // A failed ASSERT leaves only this helper, so the calling test goes on; the line number in
        // the message tells which call failed.
        ASSERT_EQ(LocateObject(Doc(), Record(), &zero, &zero, 0x22, LineAt(line)), 0) << line;
        // The located object joins what is already selected: three SelectAt calls in a row make
        // key 2 report 3.
        Record()->mode = SelectionFrame;
        ReenterSelectionEntry(Doc(), Record());
    }
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (TextLine* l = Doc()->drawing; l; l = l->next) out.emplace_back(GetLineText(l));
        return out;
    }
};

// A text block of two lines, a Print, a placed image and a chart, each in object form.
std::vector<std::string> Objects() {
    return {";EOH",
            "SS",
            "TR 1000,2000",
            "SC 1,1",
            "FR 2000,1000,6",
            "TB",
            "four",
            "second line",
            "#E",
            "RS",
            "SS",
            "TR 1000,2000",
            "SC 1,1",
            "FT \"Arial\",18.0,1,0,0,0",
            "PR \"solo\"",
            "RS",
            "SS",
            "TR 1000,2000",
            "SC 1,1",
            "FR 2000,1000,4",
            "IM \"C:\\pic.bmp\"",
            "RS",
            "SS",
            "TR 1000,2000",
            "SC 1,1",
            "FR 2000,1000,5",
            "CS",
            "#E",
            "CB",
            "#E",
            "RS"};
}
// Index of the SS line of each object in Objects(). The tests add offsets to them: kPrint + 3 is
// 13, the FT line, and kImage + 4 is 20, the IM line. A line added to Objects() moves the
// constants after it.
constexpr int kTextBlock = 1, kPrint = 10, kImage = 16, kChart = 22;

TEST_F(ObjectProperties, QueriesCountKindAndSubkind) {
    SetDrawing(ThreeRectangles());
    EXPECT_EQ(QuerySelectionKey(3), 0);
    EXPECT_EQ(QuerySelectionKey(2), 0);
    SelectAt(1);
    SelectAt(7);
    SelectAt(13);
    EXPECT_EQ(QuerySelectionKey(2), 3);
    EXPECT_EQ(QuerySelectionKey(3), QekRect);
    SetDrawing(Objects());
    SelectAt(kTextBlock);
    // The text block is stored as a frame, so key 3 gives the kind of a frame and key 4 is needed
    // to tell which sort it is.
    EXPECT_EQ(QuerySelectionKey(3), QekFrame);
    EXPECT_EQ(QuerySelectionKey(4), FrameTextBlock);
}

TEST_F(ObjectProperties, HeaderWrittenIntoADrawingWithoutOne) {
    SetDrawing({"SS", "RE 0,0,10,10,0", "RS"});
    DrawingHeaderBlock h{};
    h.left = 10, h.top = 20, h.right = 3000, h.bottom = 4000;
    std::strcpy(h.desc1, "First");
    EXPECT_EQ(SetSelectionPropertyHook(PropertyHeader, &h, sizeof h, 0), 0);
    // With no ;EOH in the drawing, the header lines and the ;EOH itself go in ahead of the first
    // object. The empty desc2 gets no line.
    EXPECT_EQ(Lines(), (std::vector<std::string>{";BRect=10,20,3000,4000", ";Desc1=First", ";EOH",
                                                 "SS", "RE 0,0,10,10,0", "RS"}));
    EXPECT_TRUE(GetSettings()->redrawFlags & kRedrawModified);
    // Empty descriptions keep the lines there are.
    DrawingHeaderBlock again{};
    again.left = 1, again.top = 2, again.right = 3, again.bottom = 4;
    EXPECT_EQ(SetSelectionPropertyHook(PropertyHeader, &again, sizeof again, 0), 0);
    EXPECT_EQ(Lines()[0], ";BRect=1,2,3,4");
    EXPECT_EQ(Lines()[1], ";Desc1=First");
    DrawingHeaderBlock read{};
    EXPECT_EQ(GetSelectionPropertyHook(PropertyHeader, &read, sizeof read), 0);
    EXPECT_EQ(read.right, 3);
    EXPECT_STREQ(read.desc1, "First");
    EXPECT_STREQ(read.desc2, "");
}

TEST_F(ObjectProperties, HeaderReadFromFiles) {
    const std::string dir = ::testing::TempDir();
    // A path in the block makes the read go to that file. eoh.qek has no bounds and still succeeds
    // with zeros; full.qek mixes both line ends; cut.qek has no ;EOH and yet its BRect counts;
    // plain.txt has no header line and fails.
    struct Case {
        const char* name;
        const char* content;
        int result;
        std::int32_t right;
        const char* desc2;
    } cases[] = {
        {"eoh.qek", ";EOH\r\nRE 0,0,1,1,0\r\n", 0, 0, ""},
        {"full.qek", ";BRect=0,1,2501,300\r\n;Desc2=Two\n;EOH\r\n", 0, 2501, "Two"},
        // A last line without its end is not read.
        {"cut.qek", ";BRect=0,0,5,5\r\n;Desc2=Lost", 0, 5, ""},
        {"plain.txt", "hello\r\n", -1, 0, ""},
    };
    for (const Case& c : cases) {
        const std::string path = dir + c.name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read.
        std::ofstream(path, std::ios::binary) << c.content;
        DrawingHeaderBlock h{};
        std::strcpy(h.path, dialogtest::ToDos(path).c_str());
        // A value no case expects, so that a right of 0 proves the block was cleared, on failure
        // too.
        h.right = 77;
        EXPECT_EQ(GetSelectionPropertyHook(PropertyHeader, &h, sizeof h), c.result) << c.name;
        EXPECT_EQ(h.right, c.result == 0 ? c.right : 0) << c.name;
        EXPECT_STREQ(h.desc2, c.desc2) << c.name;
    }
    DrawingHeaderBlock missing{};
    std::strcpy(missing.path, dialogtest::ToDos(dir + "none.qek").c_str());
    EXPECT_EQ(GetSelectionPropertyHook(PropertyHeader, &missing, sizeof missing), -1);
}

TEST_F(ObjectProperties, NameWrittenToTheSaveStateLine) {
    SetDrawing(ThreeRectangles());
    SelectAt(7);
    const char name[64] = "Box";
    SetSelectionPropertyHook(PropertyName, name, sizeof name, 0);
    // The name is kept as a quoted operand of the SS line; the read below returns it without
    // quotes, length 3.
    EXPECT_EQ(Lines()[7], "SS \"Box\"");
    char read[64];
    EXPECT_EQ(GetSelectionPropertyHook(PropertyName, read, sizeof read), 3);
    EXPECT_STREQ(read, "Box");
}

TEST_F(ObjectProperties, FillColourOfTwoObjectsKeepsEachPen) {
    SetDrawing({";EOH", "SS", "TR 1000,3000", "SC 1,1", "GX 0,255,255,0,0,0,1,0",
                "RE -500,-500,500,500,0", "RS", "SS", "TR 3000,3000", "SC 1,1",
                "GX 0,128,255,0,0,0,1,0", "RE -500,-500,500,500,0", "RS"});
    SelectAt(1);
    SelectAt(7);
    GxAttributes a{};
    a.fillColor = 99;
    a.penColor = 5;
    // 0x40 limits the write to the fill colour, so the pen colour 5 in the block is ignored. In
    // the first object 255,255 becomes 255,99 and in the second 128,255 becomes 128,99.
    SetSelectionPropertyHook(PropertyAttributes, &a, sizeof a, 0x40);
    const auto lines = Lines();
    EXPECT_EQ(lines[4], "GX 0,255,99,0,0,0,1,0");
    EXPECT_EQ(lines[10], "GX 0,128,99,0,0,0,1,0");
    GxAttributes read{};
    GetSelectionPropertyHook(PropertyAttributes, &read, sizeof read);
    EXPECT_EQ(read.fillColor, 99);
}

TEST_F(ObjectProperties, FontLinesOfAPrintRewritten) {
    SetDrawing(Objects());
    SelectAt(kPrint);
    FontSpec f{};
    GetSelectionPropertyHook(PropertyFont, &f, sizeof f);
    EXPECT_STREQ(f.faceName, "Arial");
    std::strcpy(f.faceName, "Courier New");
    f.size = 12;
    SetSelectionPropertyHook(PropertyFont, &f, sizeof f, kRewriteFontLines);
    // rfind with position 0 matches only at the start, so a result of 0 means the line begins with
    // this text.
    EXPECT_EQ(Lines()[kPrint + 3].rfind("FT \"Courier New\",12.0,", 0), 0u) << Lines()[kPrint + 3];
}

TEST_F(ObjectProperties, RotationLineInsertedAndRemoved) {
    SetDrawing(ThreeRectangles());
    SelectAt(7);
    // A full turn is taken off before writing: 390 - 360 gives 30. The result is -3 although the
    // line is written.
    EXPECT_EQ(WriteObjectProperty(PropertyRotation, 390, nullptr, 0, 0), -3);
    EXPECT_EQ(Lines()[11], "RO 30");
    EXPECT_EQ(QuerySelectionKey(12), 30);
    const int zero = 0;
    // An angle of 0 is stored as no line at all, so the drawing is back to its first state.
    SetSelectionPropertyHook(PropertyRotation, &zero, sizeof zero, 0);
    EXPECT_EQ(Lines(), ThreeRectangles());
}

TEST_F(ObjectProperties, TextOfATextBlockReadIntoSmallBuffers) {
    SetDrawing(Objects());
    SelectAt(kTextBlock);
    char small[10];
    // Lines are delivered whole: after the 6 characters of the first line the next 13 do not fit
    // in 10 bytes, so they are left out entirely. The larger buffer gets 6 + 13 = 19.
    EXPECT_EQ(GetSelectionPropertyHook(PropertyText, small, sizeof small), 6);
    EXPECT_STREQ(small, "four\r\n");
    char large[64];
    EXPECT_EQ(GetSelectionPropertyHook(PropertyText, large, sizeof large), 19);
    EXPECT_STREQ(large, "four\r\nsecond line\r\n");
    // With its line end "sixsix" has 8 characters, and for a buffer of 10 that already counts as
    // too long: the reader wants more spare room than the null alone, and returns 0.
    SetDrawing(
        {";EOH", "SS", "TR 1000,2000", "SC 1,1", "FR 2000,1000,6", "TB", "sixsix", "#E", "RS"});
    SelectAt(1);
    EXPECT_EQ(GetSelectionPropertyHook(PropertyText, small, sizeof small), 0);
}

TEST_F(ObjectProperties, TextWrittenToATextBlockAndAPrint) {
    SetDrawing(Objects());
    SelectAt(kTextBlock);
    const char text[] = "a\r\n\r\nb  \r\n";
    SetSelectionPropertyHook(PropertyText, text, sizeof text, 0);
    auto lines = Lines();
    // The empty line in the middle is kept and the blanks after b are dropped; the closing line
    // end adds no further line.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.begin() + 10),
              (std::vector<std::string>{"TB", "a", "", "b", "#E"}));
    SetDrawing(Objects());
    SelectAt(kPrint);
    const char one[] = "new words";
    SetSelectionPropertyHook(PropertyText, one, sizeof one, 0);
    EXPECT_EQ(Lines()[kPrint + 4], "PR \"new words\"");
    char read[64];
    EXPECT_EQ(GetSelectionPropertyHook(PropertyText, read, sizeof read), 9);
}

TEST_F(ObjectProperties, OneLineWrittenToATextBlockMakesAPrintAtTheEnd) {
    SetDrawing(Objects());
    SelectAt(kTextBlock);
    const char text[] = "single";
    SetSelectionPropertyHook(PropertyText, text, sizeof text, 0);
    const auto lines = Lines();
    // A single line turns the block into a Print. The 9 lines of the block go and a 6-line object
    // is appended, so 31 - 9 + 6 = 28 lines remain, and the old Print moves up to index 1 with its
    // font line at 4.
    ASSERT_EQ(lines.size(), Objects().size() - 9 + 6);
    EXPECT_EQ(lines[1], "SS");
    EXPECT_EQ(lines[4], "FT \"Arial\",18.0,1,0,0,0");
    EXPECT_EQ(lines[lines.size() - 2], "PR \"single\"");
    EXPECT_EQ(lines[lines.size() - 3].rfind("FT ", 0), 0u);
}

TEST_F(ObjectProperties, StyleSheetBlockWrittenAndReadBack) {
    SetDrawing(Objects());
    SelectAt(kTextBlock);
    TextStyleSheet sheet;
    InitTextStyleSheet(&sheet);
    // Tags without a name are not written, so one tag is left and the closing #E lands at index
    // 12.
    for (TextStyleTag& tag : sheet.tags) tag.name[0] = '\0';
    std::strcpy(sheet.tags[0].name, "Body");
    std::strcpy(sheet.tags[0].font.faceName, "Arial");
    sheet.tags[0].font.size = 11;
    SetSelectionPropertyHook(PropertyTextStyle, &sheet, sizeof sheet, 0);
    const auto lines = Lines();
    EXPECT_EQ(lines[5], "TS");
    EXPECT_EQ(lines[6].rfind("Flags=", 0), 0u);
    EXPECT_EQ(lines[7].rfind("Tabs=", 0), 0u);
    EXPECT_EQ(lines[8], "Tag= Body");
    EXPECT_EQ(lines[12], "#E");
    EXPECT_EQ(lines[13], "TB");
    TextStyleSheet read{};
    GetSelectionPropertyHook(PropertyTextStyle, &read, sizeof read);
    EXPECT_STREQ(read.tags[0].name, "Body");
    EXPECT_STREQ(read.tags[0].font.faceName, "Arial");
    // Written again, the body is replaced, not added to.
    SetSelectionPropertyHook(PropertyTextStyle, &sheet, sizeof sheet, 0);
    EXPECT_EQ(Lines(), lines);
}

TEST_F(ObjectProperties, FileNamesOfImagesAndCharts) {
    SetDrawing(Objects());
    SelectAt(kImage);
    char name[260];
    EXPECT_EQ(GetSelectionPropertyHook(PropertyImageFile, name, sizeof name), 10);
    EXPECT_STREQ(name, "C:\\pic.bmp");
    const char other[260] = "D:\\other.bmp";
    SetSelectionPropertyHook(PropertyImageFile, other, sizeof other, 0);
    EXPECT_EQ(Lines()[kImage + 4], "IM \"D:\\other.bmp\"");
    // A called drawing on an image: no Call line, refused.
    EXPECT_EQ(SetSelectionPropertyHook(PropertyCallFile, other, sizeof other, 0), -1);

    SetDrawing(Objects());
    SelectAt(kChart);
    char file[260];
    const std::string full = std::string(GetSettings()->programFolder) + "\\DRAWINGS\\sales.qcd";
    std::strcpy(file, full.c_str());
    EXPECT_EQ(SetSelectionPropertyHook(PropertyChartFile, file, sizeof file, 0), 0);
    // A path under the program folder is stored without that folder. The new CH line goes in front
    // of CB, which moves from kChart + 6 to kChart + 7.
    EXPECT_EQ(Lines()[kChart + 6], "CH \"DRAWINGS\\sales.qcd\"");
    EXPECT_EQ(Lines()[kChart + 7], "CB");
    const char empty[2] = "";
    // An empty name removes the CH line again instead of storing an empty one.
    SetSelectionPropertyHook(PropertyChartFile, empty, sizeof empty, 0);
    EXPECT_EQ(Lines(), Objects());
}

TEST_F(ObjectProperties, NothingSelectedChangesNothing) {
    SetDrawing(ThreeRectangles());
    const char name[64] = "Box";
    // Writing with no selection is not an error: 0 is returned and no line changes. Reading also
    // empties the buffer, so the x does not survive.
    EXPECT_EQ(SetSelectionPropertyHook(PropertyName, name, sizeof name, 0), 0);
    char read[64] = "x";
    EXPECT_EQ(GetSelectionPropertyHook(PropertyName, read, sizeof read), 0);
    EXPECT_STREQ(read, "");
    EXPECT_EQ(Lines(), ThreeRectangles());
    EXPECT_EQ(StripProgramFolder("Q:\\elsewhere\\a.qcd"), std::string("Q:\\elsewhere\\a.qcd"));
}

} // namespace

namespace {

TEST_F(ObjectProperties, FontWrittenToAGroupRewritesTheFontLinesOfBothTexts) {
    SetDrawing({";EOH", "SS", "TR 1000,2000", "SC 1,1", "FT \"Arial\",18.0,1,0,0,0", "PR \"one\"",
                "RS", "SS", "TR 3000,2000", "SC 1,1", "FT \"Arial\",18.0,1,0,0,0", "PR \"two\"",
                "RS"});
    SelectAt(1);
    SelectAt(7);
    ASSERT_EQ(RunEditOperation(EditGroup), 0);
    // The selection is dropped so that the next SelectAt picks up the group alone, whose SS is now
    // at index 1.
    RunEditOperation(EditDeselect);
    SelectAt(1);
    ASSERT_EQ(QuerySelectionKey(3), QekFrame);
    FontSpec f{};
    std::strcpy(f.faceName, "Courier New");
    f.size = 10;
    SetSelectionPropertyHook(PropertyFont, &f, sizeof f, kRewriteFontLines);
    int rewritten = 0;
    // A line either has the new font or is no FT line, so an old font left behind fails; the count
    // of 2 shows that both members were reached through the group.
    for (const std::string& line : Lines())
        if (line.rfind("FT \"Courier New\",10.0,", 0) == 0)
            ++rewritten;
        else
            EXPECT_NE(line.rfind("FT ", 0), 0u) << line;
    EXPECT_EQ(rewritten, 2);
    // Index 4 is the group's own FR line, 3 after its SS: the write put no font line before it.
    EXPECT_EQ(Lines()[4].rfind("FR ", 0), 0u) << Lines()[4];
}

} // namespace
