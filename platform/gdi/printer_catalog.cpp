/*
 * Builds the list of printers from the output of the CUPS command-line tools, or from fake queues
 * when those are in use, and appends a destination that prints to a PDF file, so the list is never
 * empty. For a CUPS queue it gathers device, papers and default from tool output, then margins
 * from a PPD file if one can be read. The parsers take plain text and run nothing themselves.
 * Overrides live in one static state that has no locking, and the list is built anew on each call.
 */
#include "platform/gdi/printer_catalog.h"

#include "platform/include/win32_print.h"
#include "platform/kernel/dos_namespace.h"
#include "platform/kernel/shell_process.h"
#include "platform/kernel/text_encoding.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace platform {
namespace {

// The lpstat parsers compare with fixed English phrases, so the tools must not answer in the
// user's language.
const std::vector<std::string> kCLocale = {"LC_ALL=C", "LANG=C"};

// The views point into text, which must outlive them. Blank lines are kept, but a final line break
// adds none: "a", a blank line and "b" give three entries.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::vector<QueuePaper> AllPapers() {
    std::vector<QueuePaper> out;
    for (const PaperKind& p : KnownPapers()) out.push_back({p.code, {}});
    return out;
}

PrinterQueue HeadlessPrinter() {
    PrinterQueue q;
    q.name = "Headless Printer";
    q.driver = kCupsDriver;
    q.output = "headless:/";
    q.isDefault = true;
    q.fake = true;
    q.papers = AllPapers();
    q.defaultPaper = DMPAPER_LETTER;
    return q;
}

struct CatalogState {
    std::optional<bool> fakes; // unset: follow the back end
    std::vector<PrinterQueue> fakeQueues;
    // Tells a list that was set to empty from one that was never set; only the latter is replaced
    // by the built-in headless queue.
    bool fakeQueuesSet = false;
    std::string pdfFolder;
};

CatalogState& State() {
    static CatalogState state;
    return state;
}

bool FakesInUse() {
    CatalogState& s = State();
    if (s.fakes) return *s.fakes;
    const char* backend = std::getenv("TESSALYNE_BACKEND");
    return backend && std::strcmp(backend, "headless") == 0;
}

// Takes the folder that was set, else HOME if it is an absolute path, else /tmp. The Linux path
// must have a DOS name, and C:\tmp stands in when it has none. A separator is added only where
// missing, so C:\docs gives C:\docs\print.pdf.
std::string PdfFileDefaultPath() {
    std::string folder = State().pdfFolder;
    if (folder.empty()) {
        const char* home = std::getenv("HOME");
        if (!LinuxToDosName(home && *home == '/' ? home : "/tmp", folder)) folder = "C:\\tmp";
    }
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder + "print.pdf";
}

PrinterQueue PdfFilePrinter() {
    PrinterQueue q;
    q.name = kPdfFileDestination;
    q.driver = kPdfDriver;
    q.output = PdfFileDefaultPath();
    q.papers = AllPapers();
    q.defaultPaper = LocalDefaultPaper();
    return q;
}

// A missing file and an empty one both give an empty string, which callers treat alike.
std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<PrinterQueue> CupsQueues() {
    std::vector<PrinterQueue> out;
    ProgramRun names = RunProgram({"lpstat", "-e"}, {}, 15000, kCLocale);
    // If the names cannot be had, the CUPS list is simply empty, and ListPrinters still offers the
    // PDF destination.
    if (!names.started || names.exitCode != 0) return out;
    std::vector<std::string> queues = ParseLpstatDestinations(names.output);
    if (queues.empty()) return out;
    std::string lpstatDefault =
        ParseLpstatDefault(RunProgram({"lpstat", "-d"}, {}, 15000, kCLocale).output);
    std::string devices = RunProgram({"lpstat", "-v"}, {}, 15000, kCLocale).output;
    std::string chosen =
        ChooseDefaultQueue(queues, lpstatDefault, std::getenv("LPDEST"), std::getenv("PRINTER"));
    for (const std::string& name : queues) {
        PrinterQueue q;
        q.name = name;
        q.driver = kCupsDriver;
        // A name may carry an instance, as in office/duplex. Device and PPD file belong to the
        // queue, so only "office" is looked up; a name without a slash is used whole.
        q.output = ParseLpstatDevice(devices, name.substr(0, name.find('/')));
        q.isDefault = name == chosen;
        ProgramRun options = RunProgram({"lpoptions", "-p", name, "-l"}, {}, 15000, kCLocale);
        if (options.exitCode == 0) ParsePageSizes(options.output, q);
        // Reached when lpoptions failed or named no known paper. A queue must offer at least one,
        // so all known papers are assumed.
        if (q.papers.empty()) {
            q.papers = AllPapers();
            q.defaultPaper = LocalDefaultPaper();
        }
        std::string ppd = ReadSmallFile("/etc/cups/ppd/" + name.substr(0, name.find('/')) + ".ppd");
        // Comes after the papers are settled, because margins are stored only in entries the queue
        // already has.
        if (!ppd.empty()) ParsePpdMargins(ppd, q);
        out.push_back(std::move(q));
    }
    return out;
}

} // namespace

const std::vector<PaperKind>& KnownPapers() {
    // Width and length are in tenths of a millimetre: A4 is 2100 by 2970.
    static const std::vector<PaperKind> papers = {
        {DMPAPER_LETTER, 2159, 2794, "Letter"},
        {5, 2159, 3556, "Legal"},
        {8, 2970, 4200, "A3"},
        {9, 2100, 2970, "A4"},
        {11, 1480, 2100, "A5"},
    };
    return papers;
}

const PaperKind* FindPaper(short code) {
    for (const PaperKind& p : KnownPapers())
        if (p.code == code) return &p;
    return nullptr;
}

// Takes the short name in any letter case, or the long PWG name exactly as written. The codes in
// the small table must also occur in KnownPapers, where the entry is looked up.
const PaperKind* FindPaperByMediaName(std::string_view name) {
    static const struct {
        const char* pwg;
        short code;
    } pwg[] = {{"na_letter_8.5x11in", 1},
               {"na_legal_8.5x14in", 5},
               {"iso_a3_297x420mm", 8},
               {"iso_a4_210x297mm", 9},
               {"iso_a5_148x210mm", 11}};
    for (const PaperKind& p : KnownPapers())
        if (Cp1252EqualNoCase(name, p.mediaName)) return &p;
    for (const auto& entry : pwg)
        if (name == entry.pwg) return FindPaper(entry.code);
    return nullptr;
}

// A PAPERSIZE that is not empty wins over /etc/papersize, even if its value is unknown. Only the
// first line counts, and an unknown or missing name gives Letter.
short LocalDefaultPaper() {
    std::string name;
    if (const char* env = std::getenv("PAPERSIZE"); env && *env)
        name = env;
    else
        name = ReadSmallFile("/etc/papersize");
    std::vector<std::string_view> lines = Lines(name);
    const PaperKind* paper = FindPaperByMediaName(lines.empty() ? "" : Trim(lines[0]));
    return paper ? paper->code : DMPAPER_LETTER;
}

const QueuePaper* PrinterQueue::Paper(short code) const {
    for (const QueuePaper& p : papers)
        if (p.code == code) return &p;
    return nullptr;
}

std::vector<std::string> ParseLpstatDestinations(std::string_view text) {
    std::vector<std::string> out;
    for (std::string_view line : Lines(text)) {
        line = Trim(line);
        // A destination name has no blanks; anything else is a message of the tool.
        if (!line.empty() && line.find_first_of(" \t") == std::string_view::npos)
            out.emplace_back(line);
    }
    return out;
}

// Other output, such as a message that there is no default, gives an empty string.
std::string ParseLpstatDefault(std::string_view text) {
    constexpr std::string_view prefix = "system default destination: ";
    for (std::string_view line : Lines(text))
        if (StartsWith(line, prefix)) return std::string(Trim(line.substr(prefix.size())));
    return {};
}

std::string ParseLpstatDevice(std::string_view text, std::string_view name) {
    // The colon after the name keeps a search for "lab" from matching the line of "lab2".
    std::string prefix = "device for " + std::string(name) + ": ";
    for (std::string_view line : Lines(text))
        if (StartsWith(line, prefix)) return std::string(Trim(line.substr(prefix.size())));
    return {};
}

// Reads the first line that describes the page size, where a star marks the current choice:
// "PageSize/Media Size: Letter *A4 Legal" gives three papers with A4 as default. Names of unknown
// sizes are skipped, and later lines are not read.
void ParsePageSizes(std::string_view text, PrinterQueue& queue) {
    for (std::string_view line : Lines(text)) {
        if (!StartsWith(line, "PageSize/") && !StartsWith(line, "media/")) continue;
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::istringstream words{std::string(line.substr(colon + 1))};
        std::string word;
        queue.papers.clear();
        while (words >> word) {
            bool chosen = word[0] == '*';
            const PaperKind* paper = FindPaperByMediaName(chosen ? word.substr(1) : word);
            if (!paper) continue;
            // Several names can lead to the same paper, which is listed once.
            if (!queue.Paper(paper->code)) queue.papers.push_back({paper->code, {}});
            if (chosen) queue.defaultPaper = paper->code;
        }
        // The default must be one of the listed papers; if no known paper was starred and the old
        // default is not listed, the first takes its place.
        if (!queue.papers.empty() && !queue.Paper(queue.defaultPaper))
            queue.defaultPaper = queue.papers[0].code;
        return;
    }
}

void ParsePpdMargins(std::string_view ppd, PrinterQueue& queue) {
    // *PaperDimension A4/A4: "595 842" and *ImageableArea A4/A4: "18 36 577 806" (points).
    struct Box {
        double v[4] = {0, 0, 0, 0};
        int count = 0;
    };
    auto entry = [](std::string_view line, std::string_view keyword, std::string& option, Box& box,
                    int want) {
        if (!StartsWith(line, keyword)) return false;
        std::string_view rest = line.substr(keyword.size());
        std::size_t end = rest.find_first_of("/:");
        if (end == std::string_view::npos) return false;
        option = std::string(Trim(rest.substr(0, end)));
        std::size_t open = rest.find('"'), close = rest.rfind('"');
        // With a single quote mark both searches find the same place, and the line is refused.
        if (open == std::string_view::npos || close <= open) return false;
        std::istringstream numbers{std::string(rest.substr(open + 1, close - open - 1))};
        // PPD numbers use a decimal point, whatever the global locale says.
        numbers.imbue(std::locale::classic());
        for (box.count = 0; box.count < want && numbers >> box.v[box.count];) ++box.count;
        return box.count == want;
    };
    std::vector<std::pair<std::string, Box>> dims, areas;
    for (std::string_view line : Lines(ppd)) {
        std::string option;
        Box box;
        if (entry(line, "*PaperDimension ", option, box, 2)) dims.push_back({option, box});
        if (entry(line, "*ImageableArea ", option, box, 4)) areas.push_back({option, box});
    }
    for (QueuePaper& paper : queue.papers) {
        const PaperKind* kind = FindPaper(paper.code);
        for (const auto& [option, area] : areas) {
            if (FindPaperByMediaName(option) != kind) continue;
            // The table's size serves when the PPD has no dimension for this option: 2100 tenths
            // of a millimetre are about 595.3 points.
            double w = kind->width * 72 / 254.0, h = kind->length * 72 / 254.0;
            for (const auto& [dimOption, dim] : dims)
                if (dimOption == option) w = dim.v[0], h = dim.v[1];
            // The area is given from the lower left corner, so right and top are subtracted from
            // the page size. For a 595 by 842 page, "18 36 577 806" gives left 18, top 36, right
            // 18 and bottom 36.
            PaperMargins m{area.v[0], h - area.v[3], w - area.v[2], area.v[1]};
            // An area that reaches beyond the page or leaves no room to print is ignored, and the
            // paper keeps the margins it had.
            if (m.left >= 0 && m.top >= 0 && m.right >= 0 && m.bottom >= 0 &&
                m.left + m.right < w && m.top + m.bottom < h)
                paper.margins = m;
        }
    }
}

// Tries LPDEST, then PRINTER, then the system default. Each counts only if it names a listed
// queue, so an outdated variable falls through to the next. An empty result means that no queue is
// the default.
std::string ChooseDefaultQueue(const std::vector<std::string>& queues,
                               std::string_view lpstatDefault, const char* lpdest,
                               const char* printer) {
    auto listed = [&](std::string_view name) {
        for (const std::string& q : queues)
            if (q == name) return true;
        return false;
    };
    if (lpdest && *lpdest && listed(lpdest)) return lpdest;
    // As CUPS does, PRINTER=lp is taken for the old default name and ignored.
    if (printer && *printer && std::strcmp(printer, "lp") != 0 && listed(printer)) return printer;
    if (listed(lpstatDefault)) return std::string(lpstatDefault);
    return {};
}

std::vector<PrinterQueue> ListPrinters() {
    std::vector<PrinterQueue> out;
    if (FakesInUse()) {
        CatalogState& s = State();
        out = s.fakeQueuesSet ? s.fakeQueues : std::vector<PrinterQueue>{HeadlessPrinter()};
    } else {
        out = CupsQueues();
    }
    bool anyDefault = false;
    for (const PrinterQueue& q : out) anyDefault = anyDefault || q.isDefault;
    out.push_back(PdfFilePrinter());
    // The PDF destination becomes the default only when no queue has claimed that place, so the
    // list always has one.
    out.back().isDefault = !anyDefault;
    return out;
}

// The list must not be empty and must outlive the result, which refers to one of its elements. An
// unknown name falls back to the default printer.
const PrinterQueue& FindPrinter(const std::vector<PrinterQueue>& printers, std::string_view name) {
    for (const PrinterQueue& q : printers)
        if (q.name == name) return q;
    // A device name in a DEVMODE holds 31 characters and a terminator, so a name of that length
    // may have been cut and is compared by prefix.
    if (name.size() >= 31)
        for (const PrinterQueue& q : printers)
            if (StartsWith(q.name, name.substr(0, 31))) return q;
    for (const PrinterQueue& q : printers)
        if (q.isDefault) return q;
    return printers.back();
}

void UseFakePrinters(bool on) {
    // Once set, this overrides the environment variable in both directions.
    State().fakes = on;
}

// Completes each queue to meet the rules of a discovered one: a driver, at least one paper, and a
// default among them. Fake queues are not switched on here; that takes UseFakePrinters or the
// environment.
void SetFakePrinters(std::vector<PrinterQueue> queues) {
    for (PrinterQueue& q : queues) {
        q.fake = true;
        if (q.driver.empty()) q.driver = kCupsDriver;
        if (q.papers.empty()) q.papers = AllPapers();
        if (!q.Paper(q.defaultPaper)) q.defaultPaper = q.papers[0].code;
    }
    State().fakeQueues = std::move(queues);
    State().fakeQueuesSet = true;
}

void SetPdfFileFolder(std::string dosFolder) {
    State().pdfFolder = std::move(dosFolder);
}

} // namespace platform
