// The printers one can print to: the CUPS queues, found through the CUPS command-line tools
// (lpstat for the queues, their device URIs and the default; lpoptions for the paper sizes;
// the queue's PPD, where readable, for the margins), and always a "PDF file" destination, so
// printing works on a machine without printers. When the back end is headless, fake queues set
// by the tests stand in for CUPS.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr const char* kPdfFileDestination = "PDF file";
constexpr const char* kCupsDriver = "CUPS";
constexpr const char* kPdfDriver = "PDF";

// A paper size: dmPaperSize code, portrait width and length in 0.1 mm, CUPS media name.
struct PaperKind {
    short code;
    int width;
    int length;
    const char* mediaName;
};
// Letter, Legal, A3, A4 and A5.
const std::vector<PaperKind>& KnownPapers();
const PaperKind* FindPaper(short code);
// A CUPS page size or PWG media name ("A4", "Letter", "iso_a4_210x297mm", ...), or null.
const PaperKind* FindPaperByMediaName(std::string_view name);
// The paper of PAPERSIZE or /etc/papersize, else Letter.
short LocalDefaultPaper();

// Unprintable strips of the paper in portrait orientation, in points.
struct PaperMargins {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct QueuePaper {
    short code;
    PaperMargins margins;
};

struct PrinterQueue {
    std::string name;   // the queue name, or kPdfFileDestination
    std::string driver; // kCupsDriver or kPdfDriver
    std::string output; // the queue's device URI, or the PDF file's default DOS path
    bool isDefault = false;
    bool fake = false; // a test's stand-in: jobs are kept, not submitted
    int dpi = 600;
    std::vector<QueuePaper> papers; // never empty
    short defaultPaper = 1;

    bool IsPdfFile() const { return driver == kPdfDriver; }
    const QueuePaper* Paper(short code) const;
};

// Every destination: the queues (one marked default when the system has one: LPDEST, then
// PRINTER, then CUPS's own default) and last the PDF file, which is the default when no queue
// is. Fake queues replace CUPS while fakes are in use.
std::vector<PrinterQueue> ListPrinters();
// The destination called name; a name cut to 31 characters finds the queue it starts; else the
// default one.
const PrinterQueue& FindPrinter(const std::vector<PrinterQueue>& printers, std::string_view name);

// Fakes are in use when the back end is headless, unless a test says otherwise.
void UseFakePrinters(bool on);
// The fake queues (each needs a name and papers; dpi and margins as the test wants).
void SetFakePrinters(std::vector<PrinterQueue> queues);
// The default folder of the PDF file destination (a DOS name); the file is "print.pdf" there.
void SetPdfFileFolder(std::string dosFolder);

// Parsers of the tools' output (in the C locale), for the catalogue and its tests.
// lpstat -e: one destination per line.
std::vector<std::string> ParseLpstatDestinations(std::string_view text);
// lpstat -d: "system default destination: NAME".
std::string ParseLpstatDefault(std::string_view text);
// lpstat -v: "device for NAME: URI"; the URI of name, or empty.
std::string ParseLpstatDevice(std::string_view text, std::string_view name);
// lpoptions -l: the PageSize line gives the known papers offered and the starred default.
void ParsePageSizes(std::string_view text, PrinterQueue& queue);
// A PPD's *PaperDimension and *ImageableArea lines give the margins of the papers.
void ParsePpdMargins(std::string_view ppd, PrinterQueue& queue);
// The default among the queues: LPDEST, then PRINTER (when they name a queue), then lpstat's.
std::string ChooseDefaultQueue(const std::vector<std::string>& queues,
                               std::string_view lpstatDefault, const char* lpdest,
                               const char* printer);

} // namespace platform
