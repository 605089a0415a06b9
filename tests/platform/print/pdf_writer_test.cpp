// The PDF writer's numbers, shared images and document structure.
#include "pdf_tools.h"

#include "platform/gdi/pdf_content.h"
#include "platform/gdi/pdf_writer.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

namespace {

using namespace printtest;

// Checks the text PdfWriter and its helpers produce, partly by searching the finished PDF string
// and partly by having pdfinfo read the file. A writer is driven in order: BeginPage, content such
// as UseImage, EndPage, then Finish for the whole document.
TEST(PdfWriter, WritesNumbersWithPointAndFewDigits) {
    // Trailing zeros go, 0.125 rounds its half up to 0.13, a value that rounds to zero loses its
    // minus sign, and 1e300 comes out as 0.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{0, 2, "0"},        {12, 2, "12"},     {-3.5, 2, "-3.5"},
                 {0.125, 2, "0.13"}, {-0.001, 2, "0"},  {1.0 / 3, 4, "0.3333"},
                 {600.0, 2, "600"},  {0.12, 6, "0.12"}, {1e300, 2, "0"}};
    for (const auto& c : cases) {
        std::string out;
        platform::AppendPdfNumber(out, c.value, c.decimals);
        EXPECT_EQ(out, c.text) << c.value;
    }
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(PdfWriter, EqualImagesShareOneObject) {
    platform::PdfWriter writer("Images");
    // Two RGB pixels each, so the same six bytes fit both a 2 x 1 and a 1 x 2 image.
    std::vector<unsigned char> red = {255, 0, 0, 255, 0, 0}, blue = {0, 0, 255, 0, 0, 255};
    writer.BeginPage(100, 100);
    std::string a = writer.UseImage(2, 1, red);
    std::string b = writer.UseImage(2, 1, red);
    std::string c = writer.UseImage(2, 1, blue);
    std::string d = writer.UseImage(1, 2, red);
    writer.EndPage();
    writer.BeginPage(100, 100);
    EXPECT_EQ(writer.UseImage(2, 1, red), a) << "shared across pages";
    // The second page is still open here, and the checks below expect Finish to include it.
    std::string pdf = writer.Finish();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a, d) << "the same bytes in another shape are another image";
    // One object each for red 2 x 1, blue 2 x 1 and red 1 x 2.
    EXPECT_EQ(Count(pdf, "/Subtype /Image"), 3u);
    EXPECT_EQ(writer.PageCount(), 2);

    TempFolder folder;
    ASSERT_TRUE(WriteFile(folder.File("images.pdf"), pdf));
    EXPECT_EQ(PdfInfo(folder.File("images.pdf"), "Pages"), "2");
}

TEST(PdfWriter, TitleOutsideAsciiIsWrittenAsUnicode) {
    platform::PdfWriter writer("Caf\xE9 \x80 (1)");
    writer.BeginPage(72, 72);
    std::string pdf = writer.Finish();
    // UTF-16 in hex after the byte order mark FEFF. The title's bytes are read as Windows-1252, so
    // 80 becomes 20AC, the euro sign.
    EXPECT_NE(pdf.find("<FEFF00430061006600E9002020AC0020002800310029>"), std::string::npos);
    platform::PdfWriter plain("a(b)c\\");
    // An ASCII title stays a literal string, with parentheses and backslashes escaped.
    EXPECT_NE(plain.Finish().find("/Title (a\\(b\\)c\\\\)"), std::string::npos);
}

TEST(PdfContent, DashesOfCosmeticPensFollowTheScreenPattern) {
    EXPECT_TRUE(platform::PdfContent::DashLengths(PS_SOLID, 600).empty());
    EXPECT_EQ(platform::PdfContent::DashLengths(PS_DASH, 96), (std::vector<double>{18, 6}));
    // Lengths alternate dash and gap and grow with the resolution: 3 * 600 / 96 = 18.75.
    EXPECT_EQ(platform::PdfContent::DashLengths(PS_DOT, 600), (std::vector<double>{18.75, 18.75}));
    EXPECT_EQ(platform::PdfContent::DashLengths(PS_DASHDOTDOT, 48),
              (std::vector<double>{9, 3, 3, 3, 3, 3}));
}

} // namespace
