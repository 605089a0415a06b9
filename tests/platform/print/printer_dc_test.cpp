// Printer DCs: their page geometry, the job calls, and printed pages checked with poppler.
#include "pdf_tools.h"

#include "platform/gdi/printer_device.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>

namespace {

using namespace printtest;
using platform::PrinterQueue;
using platform::PrinterSetup;

// Gives every known paper the same margins, with left equal to right and top equal to bottom. The
// margins are in points, and 18 points are 150 dots at 600 dpi.
PrinterQueue FakeQueue(double leftPt, double topPt, int dpi = 600) {
    PrinterQueue q;
    q.name = "Office";
    q.driver = platform::kCupsDriver;
    q.fake = true;
    q.isDefault = true;
    q.dpi = dpi;
    for (const platform::PaperKind& p : platform::KnownPapers())
        q.papers.push_back({p.code, {leftPt, topPt, leftPt, topPt}});
    return q;
}

// Taken from the catalogue, not built by hand, so the tests use the destination as a program would
// get it. Its jobs go to the path in PrinterSetup::output.
PrinterQueue PdfQueue() {
    std::vector<PrinterQueue> all = platform::ListPrinters();
    return platform::FindPrinter(all, platform::kPdfFileDestination);
}

// The device is always "Office", the name FakeQueue gives. Tests that print to a file pass
// PdfQueue to CreatePrinterDC and set output themselves.
PrinterSetup ChoiceOf(short paper, short orientation = DMORIENT_PORTRAIT, short copies = 1) {
    PrinterSetup s;
    s.device = "Office";
    s.paperSize = paper;
    s.orientation = orientation;
    s.copies = copies;
    return s;
}

// Fake printers and recorded jobs are global, so each test starts from one queue without margins
// and an empty job list. That is why the tests can take job 0 as their own.
class PrinterDcTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseFakePrinters(true);
        platform::SetFakePrinters({FakeQueue(0, 0)});
        platform::ClearFakePrintJobs();
    }
};

// The paper, margins and resolution go in; the rest is expected back from the DC, in dots. The
// printable size is the physical size less the margins on both sides.
struct GeometryCase {
    const char* name;
    short paper;
    short orientation;
    double marginLeftPt, marginTopPt;
    int dpi;
    int physWidth, physHeight, offsetX, offsetY, horzRes, vertRes, logPixels;
};

// A4 is 210 mm, or 4960.6 dots at 600 dpi, rounded to 4961. Margins of 18 points take 150 dots
// from each side, which leaves 4661 printable.
TEST_F(PrinterDcTest, AnswersCapsAndEscapesOfItsPaper) {
    const GeometryCase cases[] = {
        {"letter", DMPAPER_LETTER, DMORIENT_PORTRAIT, 0, 0, 600, 5100, 6600, 0, 0, 5100, 6600, 600},
        {"a4 with margins", DMPAPER_A4, DMORIENT_PORTRAIT, 18, 36, 600, 4961, 7016, 150, 300, 4661,
         6416, 600},
        // Landscape: the portrait bottom strip (36 pt) becomes the left one.
        {"a4 landscape", DMPAPER_A4, DMORIENT_LANDSCAPE, 18, 36, 600, 7016, 4961, 300, 150, 6416,
         4661, 600},
        {"a3 at 300 dpi", DMPAPER_A3, DMORIENT_PORTRAIT, 0, 0, 300, 3508, 4961, 0, 0, 3508, 4961,
         300},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterQueue q = FakeQueue(c.marginLeftPt, c.marginTopPt, c.dpi);
        HDC dc = platform::CreatePrinterDC(q, ChoiceOf(c.paper, c.orientation));
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.logPixels);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.logPixels);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.physWidth);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.physHeight);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), c.offsetX);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), c.offsetY);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.horzRes);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.vertRes);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 24);
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
        // The old escapes have to agree with GetDeviceCaps, as programs use either way to place a
        // page.
        POINT size{}, offset{};
        EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
        EXPECT_EQ(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 1);
        EXPECT_EQ(size.x, c.physWidth);
        EXPECT_EQ(size.y, c.physHeight);
        EXPECT_EQ(offset.x, c.offsetX);
        EXPECT_EQ(offset.y, c.offsetY);
        // An escape that is not supported answers 0.
        EXPECT_EQ(Escape(dc, 99, 0, nullptr, &size), 0);
        DeleteDC(dc);
    }
}

// Device coordinates have to fit in 16 signed bits, so a very large paper is given a lower
// resolution.
TEST_F(PrinterDcTest, LargeCustomPaperKeepsSixteenBitCoordinates) {
    PrinterSetup s = ChoiceOf(DMPAPER_USER);
    s.paperWidth = 9000; // 900 mm x 1200 mm: 21260 x 28346 dots at 600 dpi would still fit
    s.paperLength = 15000;
    HDC dc = platform::CreatePrinterDC(FakeQueue(0, 0), s);
    ASSERT_NE(dc, nullptr);
    // 1500 mm would be 35433 dots at 600 dpi, more than 32767. At 300 dpi the height is about
    // 17717 dots, and the 900 mm width is 10630.
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_LE(GetDeviceCaps(dc, PHYSICALHEIGHT), 32767);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 10630);
    DeleteDC(dc);
    // Measuring without a DC also gives the media name for lp; the setup counts in tenths of a
    // millimetre, so 9000 becomes 900 mm.
    platform::PrinterGeometry g = platform::MeasurePrinterPage(FakeQueue(0, 0), s);
    EXPECT_EQ(g.media, "Custom.900x1500mm");
}

// Draws the known page: a black box, a red ellipse, a thick blue line, text and a 2 x 2 image.
void DrawKnownPage(HDC dc) {
    // Each shape has a colour of its own, because the test finds the shapes again by colour alone.
    RECT box{600, 600, 1800, 1200};
    FillRect(dc, &box, HBRUSH(GetStockObject(BLACK_BRUSH)));

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    // Without an outline, as the default black pen would add black pixels around the ellipse and
    // widen the area found for the box.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, 2400, 600, 3600, 1800);
    // The old objects go back into the DC first: a brush or pen should not be deleted while it is
    // selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(red);

    // 60 dots wide with round ends, so the line reaches 30 dots beyond its end points and 30 to
    // either side.
    HPEN blue = CreatePen(PS_SOLID, 60, RGB(0, 0, 255));
    oldPen = SelectObject(dc, blue);
    MoveToEx(dc, 600, 3000, nullptr);
    LineTo(dc, 3000, 3000);
    SelectObject(dc, oldPen);
    DeleteObject(blue);

    LOGFONTA lf{};
    // A negative height asks for the character height without internal leading, here 400 dots.
    lf.lfHeight = -400;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 128, 0));
    TextOutA(dc, 600, 4200, "HIH", 3);
    SelectObject(dc, oldFont);
    DeleteObject(font);

    HDC memory = CreateCompatibleDC(dc);
    // Made from the printer DC and not from the new memory DC, whose initial bitmap is monochrome
    // and would give a bitmap without colours.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    SetPixel(memory, 0, 0, RGB(255, 128, 0));
    SetPixel(memory, 1, 0, RGB(0, 255, 0));
    SetPixel(memory, 0, 1, RGB(128, 0, 255));
    SetPixel(memory, 1, 1, RGB(255, 255, 0));
    // Every source pixel becomes a square of 300 x 300 dots, 36 pixels wide in the rendered page,
    // so the four colours also show whether the image is flipped.
    StretchBlt(dc, 4200, 600, 600, 600, memory, 0, 0, 2, 2, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// Goes the whole way from GDI calls to pixels: the fake queue keeps the PDF of the job, poppler's
// tools read it, and each colour is looked for where its shape was drawn.
TEST_F(PrinterDcTest, PrintedPageHasItsShapesAtTheirPlaces) {
    // Margins of 18 pt and 36 pt: the printable area starts 150 and 300 dots into the paper.
    platform::SetFakePrinters({FakeQueue(18, 36)});
    HDC dc = platform::CreatePrinterDC(FakeQueue(18, 36), ChoiceOf(DMPAPER_LETTER));
    ASSERT_NE(dc, nullptr);
    DOCINFOA doc{sizeof(DOCINFOA), "RAza Print Job", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    DrawKnownPage(dc);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    // The recorded job outlives the DC, which has already been deleted here.
    ASSERT_EQ(platform::FakePrintJobs().size(), 1u);
    TempFolder folder;
    std::string pdf = folder.File("page.pdf");
    ASSERT_TRUE(WriteFile(pdf, platform::FakePrintJobs()[0].pdf));
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    EXPECT_EQ(PdfInfo(pdf, "Page size"), "612 x 792 pts (letter)");
    EXPECT_EQ(PdfInfo(pdf, "Title"), "RAza Print Job");

    PageImage page(pdf, 1);
    // One pixel per point, so the expected values below are points from the top left corner.
    ASSERT_EQ(page.Width(), 612);
    ASSERT_EQ(page.Height(), 792);
    // Device (x, y) lies at paper dots (x + 150, y + 300), 72 / 600 of a point each.
    ExpectNear(page.BoxOf({0, 0, 0}), 90, 108, 234, 180);
    // The ellipse starts at x 2400: (2400 + 150) * 72 / 600 = 306. Its right edge at 3600 gives
    // 450 in the same way.
    ExpectNear(page.BoxOf({255, 0, 0}), 306, 108, 450, 252);
    // The round ends count: the left edge is (600 - 30 + 150) * 0.12 = 86.4 and the right one
    // (3000 + 30 + 150) * 0.12 = 381.6.
    ExpectNear(page.BoxOf({0, 0, 255}), 86, 392, 382, 400);
    // The image: orange, green / purple, yellow quadrants of (522, 108) - (594, 180).
    ExpectNear(page.BoxOf({255, 128, 0}), 522, 108, 558, 144);
    ExpectNear(page.BoxOf({0, 255, 0}), 558, 108, 594, 144);
    ExpectNear(page.BoxOf({128, 0, 255}), 522, 144, 558, 180);
    ExpectNear(page.BoxOf({255, 255, 0}), 558, 144, 594, 180);
    // The text's glyphs are filled outlines below its top at device y 4200 (px 540): "HIH" in
    // a 400-dot (48 pt) face starts at the H's stem.
    PageImage::Box text = page.BoxOf({0, 128, 0});
    // The origin of the text is at pixel 90; the space before the stem of the H accounts for the
    // rest, and the tolerance allows for another font in place of Arial.
    EXPECT_NEAR(text.left, 93, 3);
    EXPECT_NEAR(text.top, 550, 4);
    EXPECT_NEAR(text.bottom, 585, 4);
    EXPECT_GT(text.right - text.left, 60);
}

TEST_F(PrinterDcTest, PagesAndLandscapePaperReachTheFile) {
    TempFolder folder;
    PrinterSetup s = ChoiceOf(DMPAPER_A4, DMORIENT_LANDSCAPE);
    // Dos gives the path as a Windows program would write it, and File gives the host's path to
    // the same file.
    s.output = folder.Dos("out.pdf");
    HDC dc = platform::CreatePrinterDC(PdfQueue(), s);
    ASSERT_NE(dc, nullptr);
    DOCINFOA doc{sizeof(DOCINFOA), "Three pages", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_GT(StartPage(dc), 0);
        Rectangle(dc, 100 * i, 100, 100 * i + 500, 600);
        ASSERT_GT(EndPage(dc), 0);
    }
    // The file appears only when the job is complete, so a reader does not find half a document.
    EXPECT_FALSE(Exists(folder.File("out.pdf"))) << "nothing is written before EndDoc";
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(PdfInfo(folder.File("out.pdf"), "Pages"), "3");
    std::string size = PdfInfo(folder.File("out.pdf"), "Page size");
    double w = 0, h = 0;
    ASSERT_EQ(std::sscanf(size.c_str(), "%lf x %lf", &w, &h), 2) << size;
    // Landscape swaps the sides of the page itself, so the file reports the long side as its
    // width.
    EXPECT_NEAR(w, 841.89, 0.1);
    EXPECT_NEAR(h, 595.28, 0.1);
}

// Keeps names such as ".tmp" and leaves out "." and "..", so a hidden temporary file would be
// noticed. The order is that of readdir, unsorted, and a folder that cannot be opened gives an
// empty list.
std::vector<std::string> FolderEntries(const std::string& path) {
    std::vector<std::string> out;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.'))
                out.push_back(e->d_name);
        closedir(d);
    }
    return out;
}

// Aborts once over an existing file and once on a new name. The old content has to survive, and no
// temporary file may remain.
TEST_F(PrinterDcTest, AbortDocLeavesNoFileAndTheOldOneUntouched) {
    TempFolder folder;
    ASSERT_TRUE(WriteFile(folder.File("kept.pdf"), "old"));
    for (const char* name : {"kept.pdf", "new.pdf"}) {
        SCOPED_TRACE(name);
        PrinterSetup s = ChoiceOf(DMPAPER_LETTER);
        s.output = folder.Dos(name);
        HDC dc = platform::CreatePrinterDC(PdfQueue(), s);
        DOCINFOA doc{sizeof(DOCINFOA), "Aborted", nullptr, nullptr, 0};
        ASSERT_GT(StartDocA(dc, &doc), 0);
        StartPage(dc);
        Rectangle(dc, 10, 10, 500, 500);
        EXPECT_GT(AbortDoc(dc), 0);
        // After the abort, drawing is discarded harmlessly and the job is over.
        EXPECT_TRUE(Rectangle(dc, 10, 10, 500, 500));
        // The document ended with the abort, so the remaining job calls fail while the DC itself
        // still exists and has to be deleted.
        EXPECT_EQ(EndPage(dc), SP_ERROR);
        EXPECT_EQ(EndDoc(dc), SP_ERROR);
        DeleteDC(dc);
    }
    EXPECT_EQ(ReadFile(folder.File("kept.pdf")), "old");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"kept.pdf"});
}

// The target folder does not exist, yet StartDoc and the page calls succeed. The error comes out
// of EndDoc, where the file is written.
TEST_F(PrinterDcTest, FailedWriteIsReportedAndReplacesNothing) {
    TempFolder folder;
    PrinterSetup s = ChoiceOf(DMPAPER_LETTER);
    s.output = folder.Dos("missing-folder\\out.pdf");
    HDC dc = platform::CreatePrinterDC(PdfQueue(), s);
    DOCINFOA doc{sizeof(DOCINFOA), "Nowhere", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    StartPage(dc);
    EndPage(dc);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    DeleteDC(dc);
    // The missing folder is not created either.
    EXPECT_TRUE(FolderEntries(folder.Path()).empty());
}

// Goes through the calls in the wrong order and the right one on a single DC. A refused call
// returns SP_ERROR and leaves the job as it was, so the job can still be finished.
TEST_F(PrinterDcTest, JobCallsKeepTheirOrder) {
    HDC dc = platform::CreatePrinterDC(FakeQueue(0, 0), ChoiceOf(DMPAPER_A4, DMORIENT_PORTRAIT, 3));
    DOCINFOA doc{sizeof(DOCINFOA), "RAza Print Job", nullptr, nullptr, 0};
    EXPECT_EQ(StartPage(dc), SP_ERROR) << "no document yet";
    ASSERT_GT(StartDocA(dc, &doc), 0);
    EXPECT_EQ(StartDocA(dc, &doc), SP_ERROR) << "one document at a time";
    EXPECT_EQ(EndPage(dc), SP_ERROR) << "no page open";
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    Rectangle(dc, 0, 0, 100, 100);
    // EndDoc ends the open page itself.
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    ASSERT_EQ(platform::FakePrintJobs().size(), 1u);
    const platform::FakePrintJob& job = platform::FakePrintJobs()[0];
    // Only accepted calls are recorded: the second StartDoc and the early page calls are missing,
    // and the EndPage here was made by EndDoc.
    EXPECT_EQ(job.calls, (std::vector<std::string>{"StartDoc RAza Print Job", "StartPage",
                                                   "EndPage", "EndDoc"}));
    // The command line that a real queue would get, with the three copies left to lp and not drawn
    // into the PDF.
    EXPECT_EQ(job.lp,
              (std::vector<std::string>{"lp", "-d", "Office", "-n", "3", "-t", "RAza Print Job",
                                        "-o", "media=A4", "-o", "print-scaling=none"}));
    EXPECT_FALSE(job.pdf.empty());

    // Deleting a DC in the middle of a job aborts it.
    dc = platform::CreatePrinterDC(FakeQueue(0, 0), ChoiceOf(DMPAPER_A4));
    StartDocA(dc, &doc);
    StartPage(dc);
    DeleteDC(dc);
    ASSERT_EQ(platform::FakePrintJobs().size(), 2u);
    // The job is still recorded, but with DeleteDC as its last call and without a PDF, so nothing
    // would have been sent.
    EXPECT_EQ(platform::FakePrintJobs()[1].calls.back(), "DeleteDC");
    EXPECT_TRUE(platform::FakePrintJobs()[1].pdf.empty());
}

TEST_F(PrinterDcTest, ClipRegionsAndClipPathsCutTheFills) {
    TempFolder folder;
    PrinterSetup s = ChoiceOf(DMPAPER_LETTER);
    s.output = folder.Dos("clip.pdf");
    HDC dc = platform::CreatePrinterDC(PdfQueue(), s);
    DOCINFOA doc{sizeof(DOCINFOA), "Clip", nullptr, nullptr, 0};
    StartDocA(dc, &doc);
    StartPage(dc);
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    // The saved state brings the unclipped page back; otherwise the triangle would be cut by the
    // rectangle, which it does not even touch.
    SaveDC(dc);
    IntersectClipRect(dc, 1200, 1200, 2400, 1800);
    // Larger than both clips, so the shapes on the page come from the clipping and not from the
    // fill.
    RECT all{0, 0, 5000, 6000};
    FillRect(dc, &all, black);
    RestoreDC(dc, -1);
    // A triangle as clip path, filled through a blue box.
    POINT triangle[] = {{600, 3000}, {3000, 3000}, {600, 4800}};
    BeginPath(dc);
    Polygon(dc, triangle, 3);
    EndPath(dc);
    // Turns the finished path into a clip, combined with the current one. It needs EndPath first,
    // and the path is used up by it.
    SelectClipPath(dc, RGN_AND);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &all, blue);
    DeleteObject(blue);
    EndPage(dc);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    PageImage page(folder.File("clip.pdf"), 1);
    // This destination has no margins, so dots convert directly: 1200 * 0.12 = 144 and 2400 * 0.12
    // = 288.
    ExpectNear(page.BoxOf({0, 0, 0}), 144, 144, 288, 216);
    ExpectNear(page.BoxOf({0, 0, 255}), 72, 360, 360, 576);
    // A bounding box alone could not tell the triangle from a rectangle. Both points lie in the
    // box, but at x 340 the slanted side is already crossed at y 375, so y 560 has to stay white.
    EXPECT_EQ(page.At(80, 370), (Rgb{0, 0, 255}));
    EXPECT_EQ(page.At(340, 560), (Rgb{255, 255, 255})) << "outside the triangle";
}

} // namespace
