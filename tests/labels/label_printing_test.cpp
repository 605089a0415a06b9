// Label numbers from the '#' mask, and sheets of labels and clip-art catalogues printed to the
// PDF printer and read back with poppler.
#include "../platform/print/pdf_tools.h"

#include "editor/print_job.h"
#include "engine/app_settings.h"
#include "labels/label_printing.h"
#include "platform/gdi/printer_catalog.h"
#include "platform/kernel/shell_process.h"
#include "platform/testing/headless_session.h"
#include "platform/user/print_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One row of the table: the mask, the number to put in and the text expected from both.
struct NumberCase {
    const char* mask;
    std::int32_t number;
    const char* text;
};

class LabelNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LabelNumbers, TheDigitsFillTheMaskFromTheRight) {
    LabelSheet sheet{};
    ResetLabels(&sheet);
    sheet.numbering = 1;
    std::snprintf(sheet.mask, sizeof sheet.mask, "%s", GetParam().mask);
    // The number is set after ResetLabels, which would otherwise overwrite it. The last argument
    // of the call below is 0 for a real label and 1 for a preview.
    sheet.nextNumber = GetParam().number;
    char out[kLabelNumberSize];
    EXPECT_EQ(FormatLabelNumber(&sheet, out, 0), 0);
    EXPECT_STREQ(out, GetParam().text);
}

// Digits go in from the last '#' backwards and other characters stay where they are. 42 in four
// places is padded to 0042; 1234 in two places loses its high digits and gives 34; 7 in A#-#B puts
// the 7 behind the dash and a 0 in front. A mask without '#' is copied as it is.
INSTANTIATE_TEST_SUITE_P(Masks, LabelNumbers,
                         ::testing::Values(NumberCase{"No. ####", 42, "No. 0042"},
                                           NumberCase{"##", 1234, "34"}, NumberCase{"", 77, ""},
                                           NumberCase{"A#-#B", 7, "A0-7B"},
                                           NumberCase{"#####", 0, "00000"},
                                           NumberCase{"Box", 5, "Box"}));

// Takes the sheet by reference because each call moves nextNumber and repeatCount on. The numbers
// follow from that state, not from the loop counter.
std::vector<std::string> Sequence(LabelSheet& sheet, int count) {
    std::vector<std::string> numbers;
    char out[kLabelNumberSize];
    for (int i = 0; i < count; ++i) {
        FormatLabelNumber(&sheet, out, 0);
        numbers.push_back(out);
    }
    return numbers;
}

TEST(LabelNumbering, RepeatAndStepGiveEachNumberToRepeatLabels) {
    LabelSheet sheet{};
    ResetLabels(&sheet);
    sheet.numbering = 1;
    std::strcpy(sheet.mask, "##");
    sheet.nextNumber = 1;
    sheet.step = 10;
    sheet.repeat = 3;
    // The number moves by the step of 10 after every third label. The seventh label is the first
    // of the group of 21, so the run stops inside a group.
    EXPECT_EQ(Sequence(sheet, 7),
              (std::vector<std::string>{"01", "01", "01", "11", "11", "11", "21"}));
    // Repeat 0 and 1 both number every label anew.
    for (std::int16_t repeat : {0, 1}) {
        // Number and repeat count are both set back, as the run before ended in the middle of a
        // group. A count left over from it could shift the first change of number. The step of -2
        // shows that numbers may also fall: 5, 3, 1.
        sheet.nextNumber = 5;
        sheet.step = -2;
        sheet.repeat = repeat;
        sheet.repeatCount = 0;
        EXPECT_EQ(Sequence(sheet, 3), (std::vector<std::string>{"05", "03", "01"}));
    }
}

TEST(LabelNumbering, APreviewCountsTheLabelButKeepsTheNumber) {
    LabelSheet sheet{};
    ResetLabels(&sheet);
    sheet.numbering = 1;
    std::strcpy(sheet.mask, "###");
    sheet.nextNumber = 9;
    sheet.step = 1;
    sheet.repeat = 1;
    char out[kLabelNumberSize];
    EXPECT_EQ(FormatLabelNumber(&sheet, out, 1), 0);
    EXPECT_STREQ(out, "009");
    // With a repeat of 1 a real label would have moved the number on to 10. The preview shows 009
    // and leaves 9 for the label that is printed.
    EXPECT_EQ(sheet.nextNumber, 9);
    EXPECT_EQ(sheet.repeatCount, 1);
}

TEST(LabelNumbering, OffGivesAnEmptyTextAndAMaskWithoutItsEndStaysInsideTheText) {
    LabelSheet sheet{};
    ResetLabels(&sheet);
    // The old text shows that a refused call still clears the buffer, so a caller that ignores the
    // -1 prints nothing stale.
    char out[kLabelNumberSize] = "old";
    EXPECT_EQ(FormatLabelNumber(&sheet, out, 0), -1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(FormatLabelNumber(nullptr, out, 0), -1);
    sheet.numbering = 1;
    // Every byte of the mask is a place for a digit, so neither the search for its end nor the
    // output may rely on a terminating zero. The text has to stop at kLabelNumberSize - 1
    // characters.
    std::memset(sheet.mask, '#', sizeof sheet.mask); // no terminating zero
    sheet.nextNumber = 2147483647;
    sheet.step = 1;
    EXPECT_EQ(FormatLabelNumber(&sheet, out, 0), 0);
    EXPECT_EQ(std::strlen(out), static_cast<std::size_t>(kLabelNumberSize - 1));
    // The ten digits stand right before the terminating zero, which is at index kLabelNumberSize -
    // 1, so they begin ten places earlier. Everything in front of them is padding.
    EXPECT_STREQ(out + kLabelNumberSize - 11, "2147483647");
    // The lowest 32-bit value is written as a difference because 2147483648 does not fit an int.
    EXPECT_EQ(sheet.nextNumber, -2147483647 - 1) << "wraps instead of overflowing";
}

// Printing: the PDF file destination of the headless printer catalogue, Letter portrait.
class LabelPrinting : public ::testing::Test {
protected:
    printtest::TempFolder folder;
    LabelSheet sheet{};
    void SetUp() override {
        platform::testing::UseHeadless();
        AppSettings* s = GetSettings();
        SetDefaultSettings(s);
        std::snprintf(s->programFolder, sizeof s->programFolder, "%s",
                      folder.Dos("").substr(0, folder.Dos("").size() - 1).c_str());
        // With an empty list of fake printers, the script below looks for the PDF file entry of
        // the catalogue by its kind and not by a fixed position.
        platform::UseFakePrinters(true);
        platform::SetFakePrinters({});
        platform::SetPdfFileFolder(folder.Dos("").substr(0, folder.Dos("").size() - 1));
        // Stands in for the user at the print dialog: picks the PDF file printer and Letter
        // portrait, then returns true to confirm. It captures the fixture, so it must not outlive
        // the test.
        platform::SetPrintDialogScript([this](platform::PrintDialogState& state) {
            for (size_t i = 0; i < state.printers.size(); ++i)
                if (state.printers[i].IsPdfFile()) state.SelectPrinter(static_cast<int>(i));
            state.setup.paperSize = DMPAPER_LETTER;
            state.setup.orientation = DMORIENT_PORTRAIT;
            if (pages) {
                state.pageNums = true;
                state.fromPage = pages;
                state.toPage = pages;
            }
            return true;
        });
        ResetLabels(&sheet);
        sheet.pageWidth = 8.5f;
        sheet.pageHeight = 11.0f;
        std::strcpy(sheet.font.faceName, "Arial");
        sheet.font.kind = FontKindTrueType;
        sheet.font.size = 12;
        sheet.fontHeight = 0.2f;
        sheet.outlineOnly = 0;
    }
    // Removes the script before the fixture it points to is destroyed.
    void TearDown() override { platform::SetPrintDialogScript({}); }
    std::string Pdf() const { return folder.File("print.pdf"); }
    // The dark pixels of a box of the page at 72 dpi (right and bottom exclusive), as a string
    // of '#' and '.' rows, so that two boxes can be compared.
    static std::string Ink(const printtest::PageImage& page, int left, int top, int right,
                           int bottom) {
        std::string ink;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const printtest::Rgb p = page.At(x, y);
                // 384 is half of 3 * 256, so a pixel counts as ink when it is darker than middle
                // grey on average. Black text passes, while pure cyan with a sum of 510 does not.
                ink += p.r + p.g + p.b < 384 ? '#' : '.';
            }
            // Ends each row, so two boxes give equal strings only if their pixels agree row by
            // row.
            ink += '\n';
        }
        return ink;
    }
    void WriteDrawing(const std::string& name) {
        // A name such as ART/D1.QEK needs its folder first, and creating one that already exists
        // is no error.
        std::filesystem::create_directories(std::filesystem::path(folder.File(name)).parent_path());
        printtest::WriteFile(folder.File(name), ";BRect=-500,-500,500,500\r\n;EOH\r\n"
                                                "GX 0,255,255,0,0,0,1,0,0,10,0,0,90,0\r\n"
                                                "RE -500,500,500,-500\r\n");
    }
    // Zero leaves the page range of the dialog alone; another value asks for just that page.
    WORD pages = 0;
};

// Outline boxes of 2 x 3 labels, 3 x 2 inches, 1 inch and 0.5 inch margins, 0.25 inch gaps,
// numbered in reading order.
TEST_F(LabelPrinting, ASheetOfTwoByThreeLabelsPrintsSixCellsInReadingOrder) {
    sheet.leftMargin = 1.0f;
    sheet.topMargin = 0.5f;
    sheet.labelWidth = 3.0f;
    sheet.labelHeight = 2.0f;
    sheet.hGap = 0.25f;
    sheet.vGap = 0.25f;
    sheet.innerLeft = sheet.innerTop = sheet.innerRight = sheet.innerBottom = 0.0f;
    sheet.across = 2;
    sheet.down = 3;
    sheet.outlineOnly = 1;
    sheet.numbering = 1;
    std::strcpy(sheet.mask, "No. ##");
    sheet.nextNumber = 1;
    sheet.step = 1;
    sheet.numberX = 0.5f;
    sheet.numberY = 0.5f;
    sheet.repeat = 2; // 01 01 02 02 03 03: the pairs show the order
    ASSERT_EQ(PrintLabels(nullptr, &sheet, nullptr, nullptr), 0);
    ASSERT_TRUE(printtest::Exists(Pdf()));
    EXPECT_EQ(printtest::PdfInfo(Pdf(), "Pages"), "1");
    // Six labels at two per number use up 1, 2 and 3, and the caller's sheet is left at the next
    // free number.
    EXPECT_EQ(sheet.nextNumber, 4);
    // The outline of each cell at 72 dpi: column c from 72 + 234 c, row r from 36 + 162 r.
    printtest::PageImage page(Pdf(), 1);
    ASSERT_GT(page.Width(), 0);
    const printtest::Rgb black{0, 0, 0};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            // A column step is (3 + 0.25) * 72 = 234 pixels and a row step (2 + 0.25) * 72 = 162.
            // The label itself is 216 by 144, which gives the right and bottom edges sampled
            // below.
            const int x = 72 + 234 * c, y = 36 + 162 * r;
            EXPECT_EQ(page.At(x, y + 72), black) << r << "," << c << " left edge";
            EXPECT_EQ(page.At(x + 216, y + 72), black) << r << "," << c << " right edge";
            EXPECT_EQ(page.At(x + 108, y + 144), black) << r << "," << c << " bottom edge";
            EXPECT_NE(page.At(x + 100, y + 100), black) << r << "," << c << " inside";
        }
    // The number half an inch right of and below the cell's corner, its baseline one font
    // height further down.
    auto number = [&](int r, int c) {
        // 36 pixels are the half inch of numberX and numberY. The box is 18 pixels high because
        // the font height of 0.2 inch is 14.4, which leaves room below the baseline, and it starts
        // 2 pixels further left for glyphs that reach over their origin.
        const int x = 72 + 234 * c + 36, y = 36 + 162 * r + 36;
        return Ink(page, x - 2, y, x + 100, y + 18);
    };
    for (int r = 0; r < 3; ++r) {
        EXPECT_NE(number(r, 0).find('#'), std::string::npos) << "row " << r;
        // Comparing pixels works because the columns are a whole number of pixels apart, so the
        // same text falls on the same raster in both.
        EXPECT_EQ(number(r, 0), number(r, 1)) << "one number for both labels of row " << r;
        if (r > 0) {
            EXPECT_NE(number(r, 0), number(r - 1, 0)) << "a new number in row " << r;
        }
    }
    // Both points lie where a further column or row would be and are still on the page of 612 x
    // 792 pixels, so they would show a label too many.
    EXPECT_NE(page.At(72 + 234 * 2 + 10, 36 + 72), black) << "no third column";
    EXPECT_NE(page.At(72 + 108, 36 + 162 * 3 + 72), black) << "no fourth row";
}

TEST_F(LabelPrinting, AClipArtFolderFillsOneCellPerDrawingWithItsNameAsCaption) {
    const std::string art = folder.File("ART");
    // A folder with the extension of a drawing. It must not take a cell, and neither may the text
    // files or the hidden file below.
    std::filesystem::create_directories(art + "/SUB.QEK");
    for (int i = 1; i <= 7; ++i) WriteDrawing("ART/D" + std::to_string(i) + ".QEK");
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"})
        printtest::WriteFile(art + "/" + name, "x");
    printtest::WriteFile(art + "/.HIDDEN.QEK", "x");
    sheet.across = 2;
    sheet.down = 4;
    sheet.textLines = 1;
    sheet.captionTab = 0.5f;
    sheet.textBelow = 1;
    std::string dosArt = folder.Dos("ART");
    ASSERT_EQ(PrintLabels(nullptr, &sheet, dosArt.c_str(), nullptr), 0);
    EXPECT_EQ(printtest::PdfInfo(Pdf(), "Pages"), "1");
    // The captions one font height below each artwork area (the sheet's defaults: 3 x 2 inch
    // labels, half-inch margins, quarter-inch gaps and inner margins).
    printtest::PageImage page(Pdf(), 1);
    ASSERT_GT(page.Width(), 0);
    // The sheet has 2 x 4 = 8 cells for seven drawings, so the last cell has to stay without a
    // caption. One wrongly counted entry would fill it.
    for (int cell = 0; cell < 8; ++cell) {
        // The artwork area ends at the label height less the lower inner margin, (2 - 0.25) * 72 =
        // 126 pixels below the top of the label.
        const int x = 36 + (cell % 2) * 234, y = 36 + (cell / 2) * 162 + 126;
        const std::string caption = Ink(page, x, y, x + 150, y + 16);
        EXPECT_EQ(caption.find('#') != std::string::npos, cell < 7) << "cell " << cell << "\n"
                                                                    << caption;
    }
}

TEST_F(LabelPrinting, ACatalogueLongerThanASheetGoesOnToMorePages) {
    for (int i = 1; i <= 5; ++i) WriteDrawing("ART/D" + std::to_string(i) + ".QEK");
    sheet.across = 2;
    sheet.down = 1;
    std::string dosArt = folder.Dos("ART");
    ASSERT_EQ(PrintLabels(nullptr, &sheet, dosArt.c_str(), nullptr), 0);
    // Two cells to a page give 2 + 2 + 1 drawings on three pages.
    EXPECT_EQ(printtest::PdfInfo(Pdf(), "Pages"), "3");
    // A sheet without columns places nothing and does not loop forever.
    sheet.across = 0;
    ASSERT_EQ(PrintLabels(nullptr, &sheet, dosArt.c_str(), nullptr), 0);
}

// The sheet asks for twelve columns while there are ten artwork slots. The last two columns have
// no slot to read and must stay blank instead of reading past the arrays.
TEST_F(LabelPrinting, ColumnSlotsBeyondTheTenArtworksLeaveTheirColumnsEmpty) {
    WriteDrawing("ART/A.QEK");
    sheet.leftMargin = 0.25f;
    sheet.topMargin = 0.25f;
    sheet.labelWidth = 0.5f;
    sheet.labelHeight = 0.5f;
    sheet.hGap = sheet.vGap = 0.1f;
    sheet.innerLeft = sheet.innerTop = sheet.innerRight = sheet.innerBottom = 0.0f;
    sheet.across = 12;
    sheet.down = 1;
    sheet.artworkMode = 1;
    // Every slot gets the same drawing, so an empty column can only mean that the column has no
    // slot.
    for (int slot = 0; slot < kArtworkSlots; ++slot) {
        std::snprintf(sheet.artworkFolder[slot], 260, "%s", folder.Dos("ART").c_str());
        std::strcpy(sheet.artworkName[slot], "A.QEK");
    }
    ASSERT_EQ(PrintLabels(nullptr, &sheet, nullptr, nullptr), 0);
    printtest::PageImage page(Pdf(), 1);
    ASSERT_GT(page.Width(), 0);
    const printtest::Rgb cyan{0, 255, 255};
    // Column c spans 36 pixels from 18 + 43.2 c.
    for (int c = 0; c < 12; ++c) {
        bool drawn = false;
        // Multiplying before dividing keeps the fraction of the 43.2 pixel step: column 9 starts
        // at 18 + 388 = 406, where a step of 43 would give 405.
        const int left = 18 + c * 432 / 10;
        // The label covers rows 18 to 54. The search takes two more on either side and stops at
        // the first cyan pixel, so the exact position of the drawing does not matter.
        for (int y = 16; y < 56 && !drawn; ++y)
            for (int x = left; x < left + 36 && !drawn; ++x) drawn = page.At(x, y) == cyan;
        EXPECT_EQ(drawn, c < 10) << "column " << c + 1;
    }
}

TEST_F(LabelPrinting, AMissingArtworkAbortsTheJobAndNothingIsPrinted) {
    sheet.across = 1;
    sheet.down = 1;
    // The folder is never created in this test, so the drawing cannot be found.
    std::snprintf(sheet.artworkFolder[0], 260, "%s", folder.Dos("ART").c_str());
    std::strcpy(sheet.artworkName[0], "NONE.QEK");
    EXPECT_EQ(PrintLabels(nullptr, &sheet, nullptr, nullptr), 0);
    // The return value is 0 here as well, so only the output tells that the job was dropped.
    // Either no file at all or an empty one is accepted.
    EXPECT_TRUE(!printtest::Exists(Pdf()) || printtest::ReadFile(Pdf()).empty());
}

} // namespace
