// The printer catalogue: what the CUPS tools report, the default queue, and a whole job through
// stand-ins for lpstat, lpoptions and lp that record how they were run.
#include "pdf_tools.h"

#include "platform/gdi/printer_catalog.h"
#include "platform/gdi/printer_device.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

using namespace printtest;
using platform::PrinterQueue;

// Blank lines, a trailing carriage return and lpstat's own message are no queues, while an
// instance such as "Labels/thick" keeps its full name. The other parsers return an empty string
// when there is nothing to find.
TEST(PrinterCatalog, ReadsWhatLpstatReports) {
    EXPECT_EQ(platform::ParseLpstatDestinations("Office\nLabels/thick\r\n\nlpstat: No destinations "
                                                "added.\n"),
              (std::vector<std::string>{"Office", "Labels/thick"}));
    EXPECT_EQ(platform::ParseLpstatDefault("system default destination: Office\n"), "Office");
    EXPECT_EQ(platform::ParseLpstatDefault("no system default destination\n"), "");
    // Two names with the same beginning each get their own URI, and a queue without a line gets
    // none.
    const char* devices = "device for Office: ipp://printer.local/ipp/print\n"
                          "device for Office2: socket://10.0.0.9\n";
    EXPECT_EQ(platform::ParseLpstatDevice(devices, "Office"), "ipp://printer.local/ipp/print");
    EXPECT_EQ(platform::ParseLpstatDevice(devices, "Office2"), "socket://10.0.0.9");
    EXPECT_EQ(platform::ParseLpstatDevice(devices, "Other"), "");
}

// LPDEST comes first, then PRINTER, then what lpstat says. A name that is not among the queues is
// passed over: with LPDEST "Gone" and PRINTER "Labels" the choice is Labels.
TEST(PrinterCatalog, DefaultQueueHonoursLpdestThenPrinter) {
    std::vector<std::string> queues = {"Office", "Labels", "lp"};
    // A null pointer stands for a variable that is not set, and "" for one set to nothing. PRINTER
    // as "lp" is ignored although a queue of that name is in the list, so Office from lpstat wins.
    const struct {
        const char *lpdest, *printer, *lpstat, *chosen;
    } cases[] = {
        {nullptr, nullptr, "Office", "Office"},  {"Labels", nullptr, "Office", "Labels"},
        {nullptr, "Labels", "Office", "Labels"}, {"Labels", "Office", "", "Labels"},
        {"Gone", "Labels", "Office", "Labels"},  {nullptr, "lp", "Office", "Office"},
        {nullptr, nullptr, "Gone", ""},          {"", "", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ChooseDefaultQueue(queues, c.lpstat, c.lpdest, c.printer), c.chosen)
            << (c.lpdest ? c.lpdest : "-") << " " << (c.printer ? c.printer : "-");
}

// The two parsers fill one queue in turn: the page sizes create the papers, then the PPD text adds
// margins to those papers, so the order matters.
TEST(PrinterCatalog, PaperSizesAndMarginsOfAQueue) {
    PrinterQueue q;
    platform::ParsePageSizes("ColorModel/Color Mode: *RGB Gray\n"
                             "PageSize/Media Size: Letter Legal *A4 Env10 A4.Borderless "
                             "iso_a5_148x210mm Custom.WIDTHxHEIGHT\n",
                             q);
    // Seven names give four papers: Env10, A4.Borderless and the Custom pattern add none. The
    // asterisk marks the default, and the one on the ColorModel line has no say in it.
    ASSERT_EQ(q.papers.size(), 4u);
    EXPECT_EQ(q.papers[0].code, DMPAPER_LETTER);
    EXPECT_EQ(q.papers[1].code, DMPAPER_LEGAL);
    EXPECT_EQ(q.papers[2].code, DMPAPER_A4);
    EXPECT_EQ(q.papers[3].code, DMPAPER_A5);
    EXPECT_EQ(q.defaultPaper, DMPAPER_A4);

    // An imageable area is left, bottom, right, top in points from the lower left corner, and the
    // margins are the strips around it. For A4 the right one is 595 - 577 = 18 and the top one 842
    // - 806 = 36.
    platform::ParsePpdMargins("*PaperDimension A4/A4: \"595 842\"\n"
                              "*ImageableArea A4/A4: \"18 36 577 806\"\n"
                              "*ImageableArea Letter/US Letter: \"12.5 12 599.5 780\"\n"
                              "*ImageableArea Legal/Legal: \"broken\"\n",
                              q);
    const platform::PaperMargins& a4 = q.Paper(DMPAPER_A4)->margins;
    EXPECT_DOUBLE_EQ(a4.left, 18);
    EXPECT_DOUBLE_EQ(a4.top, 36);
    EXPECT_DOUBLE_EQ(a4.right, 18);
    EXPECT_DOUBLE_EQ(a4.bottom, 36);
    const platform::PaperMargins& letter = q.Paper(DMPAPER_LETTER)->margins;
    EXPECT_NEAR(letter.left, 12.5, 1e-9);
    // The text gives no dimension for Letter, so its known height of 792 points is used.
    EXPECT_NEAR(letter.top, 792 - 780, 0.01);
    // An area that cannot be read leaves the margins at zero, and the paper stays in the list.
    EXPECT_EQ(q.Paper(DMPAPER_LEGAL)->margins.left, 0);
}

// The PDF file is appended after the queues. A lookup tries the name, then the name as cut to fit
// a DEVMODE, and otherwise falls back to the default.
TEST(PrinterCatalog, FindsQueuesByFullOrCutName) {
    platform::UseFakePrinters(true);
    PrinterQueue longName, other;
    longName.name = "A-very-long-queue-name-of-the-office-printer";
    other.name = "Labels";
    other.isDefault = true;
    platform::SetFakePrinters({longName, other});
    std::vector<PrinterQueue> all = platform::ListPrinters();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.back().name, platform::kPdfFileDestination);
    EXPECT_FALSE(all.back().isDefault) << "a queue is the default";
    EXPECT_EQ(platform::FindPrinter(all, "Labels").name, "Labels");
    // The device name in a DEVMODE has 32 bytes with its terminator, so a long queue name comes
    // back as its first 31 characters.
    EXPECT_EQ(platform::FindPrinter(all, longName.name.substr(0, 31)).name, longName.name);
    EXPECT_EQ(platform::FindPrinter(all, "A-very").name, "Labels") << "a short prefix is no match";
    EXPECT_EQ(platform::FindPrinter(all, "").name, "Labels");

    platform::SetFakePrinters({});
    all = platform::ListPrinters();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].isDefault) << "without queues the PDF file is the default";
}

// A folder of stand-in tools put first on PATH. Each records its arguments, one per line, and
// lp also what it read.
class CupsTools {
public:
    // The scripts find their own folder through $0, so their records land beside them wherever the
    // test runs. lpoptions appends, as it is run once per queue; lp overwrites, so its files
    // describe the last job only.
    CupsTools() {
        Tool("lpstat", "case \"$1\" in\n"
                       "-e) printf 'Office\\nLabels\\n' ;;\n"
                       "-d) echo 'system default destination: Office' ;;\n"
                       "-v) printf 'device for Office: ipp://office/ipp\\ndevice for Labels: "
                       "usb://labels\\n' ;;\n"
                       "esac\n");
        Tool("lpoptions", "echo \"$@\" >> \"$(dirname \"$0\")/lpoptions.args\"\n"
                          "echo 'PageSize/Media Size: Letter *A4'\n");
        // The arguments and the input are recorded before lp.fail is looked at, so a failing run
        // leaves its records too.
        Tool("lp", "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/lp.args\"\n"
                   "cat > \"$(dirname \"$0\")/lp.stdin\"\n"
                   "[ -e \"$(dirname \"$0\")/lp.fail\" ] && exit 1\n"
                   "echo 'request id is Office-7 (0 file(s))'\n");
        // Copied into a string because setenv may invalidate the pointer that getenv returned.
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (folder_.Path() + ":" + oldPath_).c_str(), 1);
        // Turns the fakes off, so that the catalogue really runs the tools found on PATH.
        platform::UseFakePrinters(false);
    }
    // Both settings are process-wide and would otherwise reach the tests that run later.
    ~CupsTools() {
        setenv("PATH", oldPath_.c_str(), 1);
        platform::UseFakePrinters(true);
    }
    const TempFolder& Folder() const { return folder_; }

private:
    // The tool has to be executable, or the search along PATH would not run it.
    void Tool(const std::string& name, const std::string& body) {
        std::string path = folder_.File(name);
        WriteFile(path, "#!/bin/sh\n" + body);
        chmod(path.c_str(), 0755);
    }
    TempFolder folder_;
    std::string oldPath_;
};

// A final newline adds no empty entry: "a\nb\n" gives two lines.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(PrinterCatalog, ListsCupsQueuesThroughTheTools) {
    CupsTools tools;
    // LPDEST would win over PRINTER if the environment of the test run had it set.
    unsetenv("LPDEST");
    setenv("PRINTER", "Labels", 1);
    std::vector<PrinterQueue> all = platform::ListPrinters();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "Office");
    EXPECT_EQ(all[0].output, "ipp://office/ipp");
    EXPECT_FALSE(all[0].isDefault);
    EXPECT_EQ(all[1].name, "Labels");
    EXPECT_EQ(all[1].output, "usb://labels");
    EXPECT_TRUE(all[1].isDefault) << "PRINTER names the default";
    EXPECT_FALSE(all[0].fake);
    EXPECT_EQ(all[0].papers.size(), 2u);
    EXPECT_EQ(all[0].defaultPaper, DMPAPER_A4);
    // Read before ListPrinters is called again below, since each listing appends its calls to the
    // same file.
    EXPECT_EQ(LinesOf(ReadFile(tools.Folder().File("lpoptions.args"))),
              (std::vector<std::string>{"-p Office -l", "-p Labels -l"}));
    // With neither variable set, the answer of lpstat -d decides, which is Office.
    unsetenv("PRINTER");
    EXPECT_TRUE(platform::ListPrinters()[0].isDefault) << "lpstat's default";
}

TEST(PrinterCatalog, SubmitsWithLpFromAnArgumentVector) {
    CupsTools tools;
    std::vector<PrinterQueue> all = platform::ListPrinters();
    platform::PrinterSetup setup;
    setup.device = "Office";
    setup.paperSize = DMPAPER_A4;
    setup.copies = 2;
    // A document name full of shell syntax reaches lp as one plain argument.
    const char* title = "plan; touch pwned $(id) `id` \"q\" 'x' \xE9";
    // The working run has to come first: lp.fail stays in the folder once it has been written.
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "lp fails" : "lp works");
        if (fail) WriteFile(tools.Folder().File("lp.fail"), "");
        HDC dc = platform::CreatePrinterDC(platform::FindPrinter(all, "Office"), setup);
        ASSERT_NE(dc, nullptr);
        DOCINFOA doc{sizeof(DOCINFOA), title, nullptr, nullptr, 0};
        ASSERT_GT(StartDocA(dc, &doc), 0);
        StartPage(dc);
        Rectangle(dc, 100, 100, 1000, 1000);
        EndPage(dc);
        // The exit status of lp becomes the result of EndDoc, so the caller learns of a refused
        // job there.
        EXPECT_EQ(EndDoc(dc), fail ? SP_ERROR : 1);
        DeleteDC(dc);
    }
    // The title's byte E9 arrives as the UTF-8 pair C3 A9, and everything else in it is unchanged.
    EXPECT_EQ(LinesOf(ReadFile(tools.Folder().File("lp.args"))),
              (std::vector<std::string>{"-d", "Office", "-n", "2", "-t",
                                        "plan; touch pwned $(id) `id` \"q\" 'x' \xC3\xA9", "-o",
                                        "media=A4", "-o", "print-scaling=none"}));
    // A shell that interpreted the title would have run touch and left this file in the working
    // directory.
    EXPECT_FALSE(Exists("pwned"));
    std::string pdf = tools.Folder().File("lp.stdin");
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    // 210 mm is 4961 whole dots at 600 dpi, and 4961 * 72 / 600 is 595.32 points; the page size
    // follows the rounded dots.
    EXPECT_EQ(PdfInfo(pdf, "Page size").substr(0, 6), "595.32");
}

} // namespace
