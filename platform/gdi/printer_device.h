// The printer device: a vector DC of the chosen paper whose pages become a PDF document. It
// answers GetDeviceCaps and the GETPHYSPAGESIZE and GETPRINTINGOFFSET escapes, runs the job
// (StartDoc, StartPage, EndPage, EndDoc, AbortDoc) and delivers the finished document: written
// to the PDF file destination's path, handed to a CUPS queue with lp, or kept for the tests by a
// fake queue.
#pragma once

#include "platform/gdi/pdf_content.h"
#include "platform/gdi/printer_catalog.h"
#include "platform/include/win32_types.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One printer choice, as DEVMODEA and DEVNAMES carry it.
struct PrinterSetup {
    std::string device;     // the destination's name
    std::string output;     // the PDF file destination's DOS path
    short orientation = 1;  // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE
    short paperSize = 1;    // a dmPaperSize code; DMPAPER_USER takes the width and length below
    int paperWidth = 2159;  // 0.1 mm, portrait
    int paperLength = 2794; // 0.1 mm, portrait
    short copies = 1;
};

// What the page looks like in device units: paper, resolution, printable area.
struct PrinterGeometry {
    PdfPageFrame frame;
    int printableWidth = 0; // dots
    int printableHeight = 0;
    std::string media; // the CUPS media name ("A4", "Custom.100x150mm")
};
// The geometry of a setup on a queue. The resolution is the queue's (600 dpi), halved as often
// as needed for the paper to stay within 16-bit device coordinates.
PrinterGeometry MeasurePrinterPage(const PrinterQueue& queue, const PrinterSetup& setup);

// A printer DC for the setup on the queue; null when the setup's paper makes no page.
HDC CreatePrinterDC(const PrinterQueue& queue, const PrinterSetup& setup);

// The lp command that submits a document: -d queue, -n copies, -t title, -o media=...,
// -o print-scaling=none; the document comes on standard input. title is Windows-1252.
std::vector<std::string> LpArguments(const std::string& queue, int copies, const std::string& title,
                                     const std::string& media);

// The job calls on a printer DC (the Win32 calls look the device up and use these).
class PrinterDevice : public VectorDevice {
public:
    PrinterDevice(const PrinterQueue& queue, const PrinterSetup& setup,
                  const PrinterGeometry& geometry);
    ~PrinterDevice() override;

    void FillPolygons(const Contours& contours, int fillMode, COLORREF colour,
                      const Region& clip) override;
    void StrokePolyline(const std::vector<PointD>& points, bool closed, const VectorPen& pen,
                        const Region& clip) override;
    void DrawImage(const RECT& dest, const Surface& image, const Region& clip) override;
    int Escape(int code, int inSize, const void* in, void* out) override;

    int StartDoc(const char* documentName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

private:
    void Discard(const char* call);
    bool Deliver(const std::string& pdf);

    std::string queueName_;
    bool fake_ = false;
    bool toFile_ = false;
    std::string pdfPath_; // DOS name
    short copies_ = 1;
    PrinterGeometry geometry_;
    bool docOpen_ = false;
    std::string documentName_;
    std::optional<PdfWriter> writer_;
    std::unique_ptr<PdfContent> page_;
    std::vector<std::string> calls_;
};

// The printer device of a DC, or null.
PrinterDevice* LookupPrinterDevice(HDC hdc);

// What a job on a fake queue leaves for the tests (aborted jobs too).
struct FakePrintJob {
    std::string printer;
    std::string document;
    std::vector<std::string> calls; // "StartDoc <name>", "StartPage", "EndPage", "EndDoc", ...
    std::vector<std::string> lp;    // the lp command that a real queue would have run
    std::string pdf;                // empty when aborted or without pages
};
const std::vector<FakePrintJob>& FakePrintJobs();
void ClearFakePrintJobs();

// Writes data to a file through a temporary file in the same folder and a rename, checking
// every write and the close; the old file is untouched on failure. linuxPath is a Linux path.
bool WriteFileReplacing(const std::string& linuxPath, const std::string& data);

} // namespace platform
