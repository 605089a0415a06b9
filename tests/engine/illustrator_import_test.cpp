// The Illustrator and EPS reader: the operators it understands and the objects it hands to the
// object writer (recorded here), the prolog, the trailer and the line ends, and broken files,
// which leave the drawing as it was.
#include "base/line_list.h"
#include "engine/app_settings.h"
#include "engine/cmyk_color.h"
#include "engine/drawing_document.h"
#include "engine/editor_hooks.h"
#include "engine/error_messages.h"
#include "engine/font_description.h"
#include "engine/graphics_kernel.h"
#include "engine/illustrator_import.h"
#include "engine/palette.h"
#include "engine_test_support.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enginetest::TempFolder;
using enginetest::WriteFile;
using platform::testing::MessageBoxes;
using platform::testing::QueueMessageBoxAnswer;
using Points = std::vector<std::pair<int, int>>;

// One object as the reader handed it over.
struct Appended {
    int kind;
    Points points;
    std::string text;
    GxAttributes attributes;
    FontSpec font;
    int coords;
};

std::vector<Appended>& Objects() {
    static std::vector<Appended> objects;
    return objects;
}
std::vector<int>& Operations() {
    static std::vector<int> operations;
    return operations;
}
int refuseAt = -1; // the object (0-based) the writer refuses

// Records the object and, as the object writer does, appends a line for it to the document.
int RecordObject(int kind, const POINT* points, int count, const char* text,
                 const GxAttributes* attributes, const FontSpec* font, int coords, int, int) {
    if (static_cast<int>(Objects().size()) == refuseAt) return -1;
    Appended a{kind,
               {},
               text ? text : "",
               attributes ? *attributes : GxAttributes{},
               font ? *font : FontSpec{},
               coords};
    for (int i = 0; i < count; ++i) a.points.push_back({points[i].x, points[i].y});
    Objects().push_back(a);
    LineList* drawing = &GetDrawingDocument()->drawing;
    if (!*drawing) InsertLine(drawing, nullptr, ";EOH", 0, 1);
    InsertLine(drawing, GetLastLine(*drawing), ("object " + std::to_string(kind)).c_str(), 0, 1);
    GetSettings()->redrawFlags |= kRedrawModified;
    return -3;
}

int RecordOperation(int operation) {
    Operations().push_back(operation);
    return 0;
}

std::vector<std::string> DocumentLines() {
    std::vector<std::string> lines;
    for (const TextLine* l = GetDrawingDocument()->drawing; l; l = l->next)
        lines.push_back(GetLineText(l));
    return lines;
}

class IllustratorImport : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        GetEditorHooks()->appendNewObject = RecordObject;
        GetEditorHooks()->runEditOperation = RecordOperation;
        Objects().clear();
        Operations().clear();
        refuseAt = -1;
        ClearDrawing(GetDrawingDocument(), 1);
        GetSettings()->redrawFlags &= ~kRedrawModified;
    }
    void TearDown() override { ClearDrawing(GetDrawingDocument(), 1); }

    // Imports the bytes as a file; the reader's result.
    int Import(const std::string& bytes) {
        WriteFile(folder_.File("in.ai"), bytes);
        char folder[260], name[260] = "in.ai";
        std::snprintf(folder, sizeof folder, "%s", folder_.Dos().c_str());
        return ImportIllustrator(GetDrawingDocument(), folder, name);
    }
    // The lines after a header and an empty prolog, each ended by a carriage return.
    int ImportBody(const std::vector<std::string>& lines) {
        std::string bytes = "%!PS-Adobe-3.0\r%%EndProlog\r";
        for (const std::string& l : lines) bytes += l + "\r";
        return Import(bytes);
    }

    TempFolder folder_;
};

TEST_F(IllustratorImport, AStrokedLineBecomesOnePolyCurve) {
    ASSERT_EQ(ImportBody({"100 200 m", "300 200 l", "S", "%%Trailer", "0 0 m", "1 1 l", "S"}), 0);
    ASSERT_EQ(Objects().size(), 1u);
    const Appended& a = Objects()[0];
    EXPECT_EQ(a.kind, kNewObjectPolyCurve);
    EXPECT_EQ(a.coords, kNewObjectDrawingUnits);
    EXPECT_EQ(a.points, (Points{{1389, 2778}, {1389, 2778}, {4167, 2778}, {4167, 2778}}));
    EXPECT_EQ(a.attributes.renderType, RenderOutline);
    EXPECT_EQ(a.attributes.bezier, 2);
    EXPECT_EQ(a.attributes.fill2Color, GetPaletteColor(0));
    // Everything imported is grouped.
    EXPECT_EQ(Operations(), (std::vector<int>{kEditDeselect, kEditGroupAll}));
}

TEST_F(IllustratorImport, PaintOperatorsGiveTheRenderType) {
    ASSERT_EQ(ImportBody({"0 0 m", "72 0 l", "b", "0 0 m", "72 0 l", "F", "0 0 m", "72 0 l", "B",
                          "0 0 m", "72 72 l", "0 0 m", "36 0 l", "s", "0 0 m", "9 9 l"}),
              0);
    // Fill and stroke, fill, both again; an unpainted path is dropped when the next begins, the
    // file's last one is written all the same.
    ASSERT_EQ(Objects().size(), 5u);
    const int types[] = {RenderOutlineFill, RenderFill, RenderOutlineFill, RenderOutline,
                         RenderOutline};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Objects()[i].attributes.renderType, types[i]) << i;
    EXPECT_EQ(Objects()[3].points.back(), (std::pair<int, int>{500, 0}));
    EXPECT_EQ(Objects()[4].points.back(), (std::pair<int, int>{125, 125}));
}

TEST_F(IllustratorImport, CurvesInTheirThreeForms) {
    ASSERT_EQ(ImportBody({"0 0 m", "7.2 0 14.4 7.2 14.4 14.4 c", "21.6 14.4 28.8 28.8 v",
                          "36 36 43.2 43.2 y", "S"}),
              0);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Objects()[0].points, (Points{{0, 0},
                                           {100, 0},
                                           {200, 100},
                                           {200, 200},
                                           {200, 200},
                                           {300, 200},
                                           {400, 400},
                                           {500, 500},
                                           {600, 600},
                                           {600, 600}}));
    // Operands that are not all there add nothing.
    Objects().clear();
    ASSERT_EQ(ImportBody({"0 0 m", "7.2 0 14.4 7.2 c", "1 2 v", "3 y", "5 l", "S"}), 0);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Objects()[0].points, (Points{{0, 0}}));
}

TEST_F(IllustratorImport, ColoursAndWidthGoToTheObjects) {
    ASSERT_EQ(ImportBody({"0.0000 1.0000 1.0000 0.0000 k",
                          "0 0 m",
                          "72 0 l",
                          "f",
                          "0.5000 0.2500 0 0.75 K",
                          "s",
                          "2.6 w",
                          "0 0 m",
                          "72 0 l",
                          "0.5 g",
                          "S",
                          "1 1 1 k",
                          "0 0 m",
                          "72 0 l",
                          "S",
                          "80 w",
                          "1.5 g",
                          "0 0 m",
                          "1 0 l",
                          "S"}),
              0);
    ASSERT_EQ(Objects().size(), 4u);
    EXPECT_EQ(Objects()[0].attributes.fillColor, MakeCmyk(0, 100, 100, 0));
    EXPECT_EQ(Objects()[0].attributes.penColor, MakeCmyk(50, 25, 0, 75));
    EXPECT_EQ(Objects()[1].attributes.lineWidth, 3);
    EXPECT_EQ(Objects()[1].attributes.penColor, MakeCmyk(50, 50, 50, 50));
    // A "k" without four values leaves the colour alone.
    EXPECT_EQ(Objects()[2].attributes.penColor, MakeCmyk(50, 50, 50, 50));
    // Widths and colours out of range come into it.
    EXPECT_EQ(Objects()[3].attributes.lineWidth, 12);
    EXPECT_EQ(Objects()[3].attributes.penColor, MakeCmyk(0, 0, 0, 0));
}

TEST_F(IllustratorImport, FontsAndTexts) {
    ASSERT_EQ(ImportBody({"(Default)t", "/_Helvetica 12 12 0 0 z", "[1 0 0 1 72 144]e", "0 0 1 0 k",
                          "(Hello)t", "/Times Roman 10 10 0 0 z",
                          "[0.000 0.000 0.000 0.000 7.200 -7.200]e", "  (a\\(b\\)c \\\\ \\351)t",
                          "/AVeryLongFaceNameThatGoesOnAndOnForever 2000 2000 0 0 z", "()t"}),
              0);
    ASSERT_EQ(Objects().size(), 4u);
    const Appended& first = Objects()[0];
    EXPECT_EQ(first.kind, kNewObjectText);
    EXPECT_EQ(first.text, "Default");
    EXPECT_EQ(first.points, (Points{{0, 0}}));
    EXPECT_EQ(first.font.kind, FontKindTrueType);
    EXPECT_STREQ(first.font.faceName, "Arial");
    EXPECT_EQ(first.font.size, 16.0f);
    const Appended& hello = Objects()[1];
    EXPECT_EQ(hello.text, "Hello");
    EXPECT_EQ(hello.points, (Points{{1000, 2000}}));
    EXPECT_STREQ(hello.font.faceName, "_Helvetica");
    EXPECT_EQ(hello.font.size, 12.0f);
    EXPECT_EQ(hello.font.fillColor, MakeCmyk(0, 0, 100, 0));
    EXPECT_EQ(hello.font.penColor, MakeCmyk(0, 0, 100, 0));
    EXPECT_EQ(hello.attributes.fillColor, MakeCmyk(0, 0, 100, 0));
    // Words of a face are joined again; a string's escapes are read as PostScript reads them;
    // the blanks before it go.
    const Appended& third = Objects()[2];
    EXPECT_STREQ(third.font.faceName, "Times Roman");
    EXPECT_EQ(third.text, "a(b)c \\ \xe9");
    EXPECT_EQ(third.points, (Points{{100, -100}}));
    // Tokens are cut to 31 characters; sizes come into 1-1000.
    EXPECT_STREQ(Objects()[3].font.faceName, "AVeryLongFaceNameThatGoesOnAnd");
    EXPECT_EQ(Objects()[3].font.size, 1000.0f);
    EXPECT_EQ(Objects()[3].text, "");
}

TEST_F(IllustratorImport, PrologTrailerAndLineEnds) {
    // Everything before "%%EndProlog" is the prolog, comments are skipped, and reading starts at
    // the first "%!" (an EPS file may have a binary header before it).
    const std::string body = "%%EndProlog\r%comment m\r0 0 m\r72 72 l\rS\r%%Trailer\r";
    ASSERT_EQ(Import(std::string("\xc5\xd0\xd3\xc6 binary %\0!") + "%!PS\r/m {moveto} def\r" +
                     "1 2 m\r3 4 l\rS\r" + body),
              0);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Objects()[0].points.back(), (std::pair<int, int>{1000, 1000}));
    // Line feeds end lines as carriage returns do, with or without one before them.
    for (const char* end : {"\n", "\r\n"}) {
        Objects().clear();
        std::string bytes = "%!PS";
        for (const char* l : {"%%EndProlog", "0 0 m", "72 72 l", "S", "%%Trailer"})
            bytes += std::string(end) + l;
        ASSERT_EQ(Import(bytes), 0);
        EXPECT_EQ(Objects().size(), 1u) << "line end " << static_cast<int>(end[0]);
    }
    // A line longer than 2,047 characters keeps its start; characters outside 32-127 are dropped.
    Objects().clear();
    const std::string kept = std::string(2040, ' ') + "72\t 72\x01 l";
    ASSERT_EQ(ImportBody({"0 0 m", kept + " 1 1 m", "S"}), 0);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Objects()[0].points.back(), (std::pair<int, int>{1000, 1000}));
}

TEST_F(IllustratorImport, OldLinesComeFirst) {
    DrawingContext* document = GetDrawingDocument();
    InsertLine(&document->drawing, nullptr, ";EOH", 0, 1);
    InsertLine(&document->drawing, GetLastLine(document->drawing), "RE 0,0,1,1", 0, 1);
    ASSERT_EQ(ImportBody({"0 0 m", "1 1 l", "S", "(x)t"}), 0);
    EXPECT_EQ(DocumentLines(),
              (std::vector<std::string>{";EOH", "RE 0,0,1,1", ";EOH", "object 8", "object 12"}));
    // A painted path lies below a text that follows it.
    // A file with nothing in it leaves the drawing's lines.
    ASSERT_EQ(ImportBody({}), 0);
    EXPECT_EQ(DocumentLines().size(), 5u);
}

// Broken files change nothing: the drawing keeps its lines and its modified flag.
class BrokenIllustratorFile : public IllustratorImport {
protected:
    void SetUp() override {
        IllustratorImport::SetUp();
        DrawingContext* document = GetDrawingDocument();
        InsertLine(&document->drawing, nullptr, ";EOH", 0, 1);
        InsertLine(&document->drawing, GetLastLine(document->drawing), "RE 0,0,1,1", 0, 1);
    }
    void ExpectDrawingAlone() {
        EXPECT_EQ(DocumentLines(), (std::vector<std::string>{";EOH", "RE 0,0,1,1"}));
        EXPECT_FALSE(GetSettings()->redrawFlags & kRedrawModified);
    }
};

TEST_F(BrokenIllustratorFile, PathLongerThanTheBuffer) {
    std::vector<std::string> lines{"0 0 m", "1 0 l", "S", "0 0 m"};
    for (int i = 0; i < 1364; ++i) lines.push_back(std::to_string(i % 100) + " 5 l");
    std::vector<std::string> longer = lines;
    lines.push_back("S");
    ASSERT_EQ(ImportBody(lines), 0); // 4,093 points fit
    ASSERT_EQ(Objects().size(), 2u);
    EXPECT_EQ(Objects()[1].points.size(), 4093u);
    SetUp();
    Objects().clear();
    longer.push_back("1 1 l");
    longer.push_back("S");
    QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(ImportBody(longer), ErrorIllegalFileFormat);
    ExpectDrawingAlone();
    EXPECT_EQ(MessageBoxes().back().text, "[6] : Illegal file format\nin.ai");
}

TEST_F(BrokenIllustratorFile, LineWithoutAPath) {
    QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(ImportBody({"0 0 m", "1 1 l", "S", "(x)t", "2 2 l", "S"}), ErrorIllegalFileFormat);
    ExpectDrawingAlone();
}

TEST_F(BrokenIllustratorFile, RefusedObject) {
    for (int refused : {0, 1}) {
        refuseAt = refused;
        Objects().clear();
        QueueMessageBoxAnswer(IDOK);
        EXPECT_EQ(ImportBody({"0 0 m", "1 1 l", "S", "(text)t"}), ErrorIllegalFileFormat);
        ExpectDrawingAlone();
    }
}

TEST_F(BrokenIllustratorFile, NoPostScriptOrNoFile) {
    const std::size_t boxes = MessageBoxes().size();
    QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(Import("just text\r0 0 m\r1 1 l\rS\r"), 0);
    ExpectDrawingAlone();
    EXPECT_TRUE(Objects().empty());
    ASSERT_EQ(MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(MessageBoxes().back().text, "[6] : Illegal file format");
    char folder[260], name[260] = "missing.ai";
    std::snprintf(folder, sizeof folder, "%s", folder_.Dos().c_str());
    EXPECT_EQ(ImportIllustrator(GetDrawingDocument(), folder, name), ErrorOpen);
    ExpectDrawingAlone();
    EXPECT_EQ(MessageBoxes().size(), boxes + 1);
}

TEST_F(BrokenIllustratorFile, HugeCoordinatesStayInRange) {
    ASSERT_EQ(ImportBody({"1e30 -1e30 m", "nan 1e300 l", "S"}), 0);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Objects()[0].points,
              (Points{{1000000, -1000000}, {1000000, -1000000}, {0, 1000000}, {0, 1000000}}));
}

} // namespace
