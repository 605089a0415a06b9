/*
 * Turns a printer setup into page geometry, records drawing as PDF pages and delivers the document
 * when the job ends. CreatePrinterDC measures the page once and gives the same geometry to the
 * device capabilities and to the PrinterDevice. A job then runs StartDoc, StartPage and EndPage
 * for each page, and EndDoc; docOpen_ and page_ hold its state, and drawing while no page is open
 * is dropped. EndDoc delivers the document, while AbortDoc and the destructor throw it away. Jobs
 * on fake queues end up in one process-wide list, whichever way they end.
 */
#include "platform/gdi/printer_device.h"

#include "platform/gdi/device_context.h"
#include "platform/include/win32_gdi.h"
#include "platform/include/win32_print.h"
#include "platform/kernel/dos_namespace.h"
#include "platform/kernel/shell_process.h"
#include "platform/kernel/text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::vector<FakePrintJob>& FakeJobs() {
    static std::vector<FakePrintJob> jobs;
    return jobs;
}

// An inch is 254 tenths of a millimetre, so Letter's width of 2159 at 600 dpi gives 5100 dots.
int Dots(double tenthMm, int dpi) {
    return int(std::lround(tenthMm * dpi / 254.0));
}

// An inch is 72 points, so a margin of 18 points at 600 dpi gives 150 dots.
int PointsToDots(double points, int dpi) {
    return int(std::lround(points * dpi / 72.0));
}

// Keeps a tenth only when there is one: 1000 gives "100" and 1005 gives "100.5".
std::string MillimetreText(int tenthMm) {
    std::string s = std::to_string(tenthMm / 10);
    if (tenthMm % 10) s += "." + std::to_string(tenthMm % 10);
    return s;
}

} // namespace

// A known paper code overrides the setup's own width and length and brings the queue's margins;
// other codes use the setup's size with zero margins. A size that is not positive returns early
// with a printable area of 0 by 0, which CreatePrinterDC takes as failure.
PrinterGeometry MeasurePrinterPage(const PrinterQueue& queue, const PrinterSetup& setup) {
    PrinterGeometry g;
    int width = setup.paperWidth, length = setup.paperLength;
    PaperMargins margins;
    if (const PaperKind* kind = FindPaper(setup.paperSize)) {
        width = kind->width;
        length = kind->length;
        g.media = kind->mediaName;
        if (const QueuePaper* paper = queue.Paper(kind->code)) margins = paper->margins;
    } else {
        g.media = "Custom." + MillimetreText(width) + "x" + MillimetreText(length) + "mm";
    }
    if (width <= 0 || length <= 0) return g;
    // Halving keeps the longer side within 32767 dots: a 2 m length (20000) gives 47244 dots at
    // 600 dpi, so 300 dpi and 23622 dots are used. Halving stops once dpi is 75 or less. The
    // margins below must use this reduced dpi too.
    int dpi = std::max(queue.dpi, 1);
    while (dpi > 75 && std::max(Dots(width, dpi), Dots(length, dpi)) > 32767) dpi /= 2;
    g.frame.dpi = dpi;
    g.frame.paperWidth = Dots(width, dpi);
    g.frame.paperHeight = Dots(length, dpi);
    int left = PointsToDots(margins.left, dpi), top = PointsToDots(margins.top, dpi),
        right = PointsToDots(margins.right, dpi), bottom = PointsToDots(margins.bottom, dpi);
    if (setup.orientation == DMORIENT_LANDSCAPE) {
        // The portrait page turned a quarter to the left: its bottom edge becomes the left.
        std::swap(g.frame.paperWidth, g.frame.paperHeight);
        // All four values are taken before any is assigned, since each margin is also a source.
        // Portrait margins of left 10, top 20, right 30 and bottom 40 become left 40, top 10,
        // right 20 and bottom 30.
        int l = bottom, t = left, r = top, b = right;
        left = l, top = t, right = r, bottom = b;
    }
    g.frame.offsetX = left;
    g.frame.offsetY = top;
    // Margins wider than the paper give 0 here, not a negative size.
    g.printableWidth = std::max(0, g.frame.paperWidth - left - right);
    g.printableHeight = std::max(0, g.frame.paperHeight - top - bottom);
    return g;
}

std::vector<std::string> LpArguments(const std::string& queue, int copies, const std::string& title,
                                     const std::string& media) {
    return {"lp",
            "-d",
            queue,
            "-n",
            std::to_string(std::clamp(copies, 1, 999)),
            "-t",
            Cp1252ToUtf8(title),
            "-o",
            "media=" + media,
            "-o",
            "print-scaling=none"};
}

// The setup's output path wins over the queue's own. For a CUPS queue pdfPath_ may hold a device
// URI, but Deliver reads it only when toFile_ is set.
PrinterDevice::PrinterDevice(const PrinterQueue& queue, const PrinterSetup& setup,
                             const PrinterGeometry& geometry)
    : queueName_(queue.name), fake_(queue.fake), toFile_(queue.IsPdfFile()),
      pdfPath_(setup.output.empty() ? queue.output : setup.output),
      copies_(std::clamp<short>(setup.copies, 1, 999)), geometry_(geometry) {}

// A DC deleted in the middle of a job delivers nothing; a fake queue still records the job, with
// "DeleteDC" as its last call.
PrinterDevice::~PrinterDevice() {
    if (docOpen_) Discard("DeleteDC");
}

void PrinterDevice::FillPolygons(const Contours& contours, int fillMode, COLORREF colour,
                                 const Region& clip) {
    if (page_) page_->Fill(contours, fillMode, colour, clip);
}

void PrinterDevice::StrokePolyline(const std::vector<PointD>& points, bool closed,
                                   const VectorPen& pen, const Region& clip) {
    if (page_) page_->Stroke(points, closed, pen, clip);
}

void PrinterDevice::DrawImage(const RECT& dest, const Surface& image, const Region& clip) {
    if (page_) page_->Image(dest, image, clip);
}

// out must have room for a POINT. The values are in dots and already turned for landscape; an
// unsupported code or a null out gives 0.
int PrinterDevice::Escape(int code, int, const void*, void* out) {
    if (!out) return 0;
    POINT* p = static_cast<POINT*>(out);
    switch (code) {
    case GETPHYSPAGESIZE:
        *p = {geometry_.frame.paperWidth, geometry_.frame.paperHeight};
        return 1;
    case GETPRINTINGOFFSET:
        *p = {geometry_.frame.offsetX, geometry_.frame.offsetY};
        return 1;
    default:
        return 0;
    }
}

// Job numbers start at 1 and are shared by all printer devices. Assigning calls_ drops the log of
// an earlier job, so one device can run several jobs in turn.
int PrinterDevice::StartDoc(const char* documentName) {
    static int lastJob = 0;
    if (docOpen_) return SP_ERROR;
    docOpen_ = true;
    documentName_ = documentName ? documentName : "";
    writer_.emplace(documentName_);
    calls_ = {"StartDoc " + documentName_};
    return ++lastJob;
}

int PrinterDevice::StartPage() {
    if (!docOpen_ || page_) return SP_ERROR;
    page_ = std::make_unique<PdfContent>(*writer_, geometry_.frame);
    calls_.push_back("StartPage");
    return 1;
}

int PrinterDevice::EndPage() {
    if (!page_) return SP_ERROR;
    page_->Finish();
    page_.reset();
    calls_.push_back("EndPage");
    return 1;
}

// Closes a page left open, then finishes the writer. A document without pages is not delivered yet
// counts as success. The job is closed even when delivery fails, so a second EndDoc returns
// SP_ERROR and does not retry.
int PrinterDevice::EndDoc() {
    if (!docOpen_) return SP_ERROR;
    if (page_) EndPage();
    calls_.push_back("EndDoc");
    bool anyPage = writer_->PageCount() > 0;
    std::string pdf = writer_->Finish();
    bool ok = !anyPage || Deliver(pdf);
    if (fake_) {
        // The PDF is moved into the record only now, after Deliver has read it.
        FakePrintJob job{queueName_, documentName_, calls_,
                         LpArguments(queueName_, copies_, documentName_, geometry_.media),
                         anyPage ? std::move(pdf) : std::string()};
        FakeJobs().push_back(std::move(job));
    }
    docOpen_ = false;
    writer_.reset();
    return ok ? 1 : SP_ERROR;
}

int PrinterDevice::AbortDoc() {
    if (!docOpen_) return SP_ERROR;
    Discard("AbortDoc");
    return 1;
}

void PrinterDevice::Discard(const char* call) {
    // The page was built on *writer_, so it is dropped before the writer.
    page_.reset();
    writer_.reset();
    calls_.push_back(call);
    if (fake_) FakeJobs().push_back({queueName_, documentName_, calls_, {}, {}});
    docOpen_ = false;
}

// The file case is tested first, so a fake queue with the PDF driver still writes its file. A real
// queue succeeds only if lp started and exited with 0.
bool PrinterDevice::Deliver(const std::string& pdf) {
    if (toFile_) {
        std::string linuxPath;
        return DosNameToLinux(pdfPath_, linuxPath) && WriteFileReplacing(linuxPath, pdf);
    }
    if (fake_) return true;
    ProgramRun run =
        RunProgram(LpArguments(queueName_, copies_, documentName_, geometry_.media), pdf, 60000);
    return run.started && run.exitCode == 0;
}

HDC CreatePrinterDC(const PrinterQueue& queue, const PrinterSetup& setup) {
    PrinterGeometry g = MeasurePrinterPage(queue, setup);
    if (g.printableWidth <= 0 || g.printableHeight <= 0) return nullptr;
    // The capabilities use the reduced dpi, not the queue's. The millimetre sizes cover the
    // printable area, rounded: 5100 dots at 600 dpi give 216.
    DeviceCaps caps;
    caps.Set(TECHNOLOGY, DT_RASPRINTER);
    caps.Set(BITSPIXEL, 24);
    caps.Set(PLANES, 1);
    caps.Set(LOGPIXELSX, g.frame.dpi);
    caps.Set(LOGPIXELSY, g.frame.dpi);
    caps.Set(HORZRES, g.printableWidth);
    caps.Set(VERTRES, g.printableHeight);
    caps.Set(HORZSIZE, int(std::lround(g.printableWidth * 25.4 / g.frame.dpi)));
    caps.Set(VERTSIZE, int(std::lround(g.printableHeight * 25.4 / g.frame.dpi)));
    caps.Set(PHYSICALWIDTH, g.frame.paperWidth);
    caps.Set(PHYSICALHEIGHT, g.frame.paperHeight);
    caps.Set(PHYSICALOFFSETX, g.frame.offsetX);
    caps.Set(PHYSICALOFFSETY, g.frame.offsetY);
    return CreateVectorDC(std::make_unique<PrinterDevice>(queue, setup, g), caps,
                          RECT{0, 0, g.printableWidth, g.printableHeight});
}

PrinterDevice* LookupPrinterDevice(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    return dc ? dynamic_cast<PrinterDevice*>(dc->Vector()) : nullptr;
}

// This is the live list, not a copy: a later job or ClearFakePrintJobs invalidates references to
// its elements.
const std::vector<FakePrintJob>& FakePrintJobs() {
    return FakeJobs();
}

void ClearFakePrintJobs() {
    FakeJobs().clear();
}

bool WriteFileReplacing(const std::string& linuxPath, const std::string& data) {
    std::size_t slash = linuxPath.rfind('/');
    std::string folder = slash == std::string::npos ? "." : linuxPath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? linuxPath : linuxPath.substr(slash + 1);
    if (name.empty()) return false;
    // The temporary file shares the target's folder because rename cannot cross file systems.
    std::string temp = folder + "." + name + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    struct stat old {};
    mode_t mode;
    if (stat(linuxPath.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // umask can be read only by setting it, so it is put back at once. mkstemp makes the file
        // private to its owner; a new file gets the usual mode instead, such as 0644 for a mask of
        // 022.
        mode_t mask = umask(022);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (ok && done < data.size()) {
        // write may take only part of the data, so the loop goes on from done; an interrupted call
        // is repeated.
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += std::size_t(n);
    }
    // fsync and close stand before "&& ok" so that they run even after a failed write. The data is
    // flushed before the rename puts it under the final name.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), linuxPath.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

} // namespace platform
