/*
 * Prints the catalogue in one pass: a print job is opened, a drawing context and a header font are
 * set up on its printer, positions are worked out in printer pixels, and the font list is then
 * walked page by page. Each sample font is loaded just before its line and released after it, so
 * the header font and one sample are held at most. A failed setup or a user's stop is recorded
 * with SetPrintAborted, and the job is ended in either case.
 */
#include "editor/font_samples.h"

#include "base/strings.h"
#include "base/user_abort.h"
#include "editor/font_list.h"
#include "editor/print_job.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/font_cache.h"
#include "engine/graphics_kernel.h"
#include "engine/loaded_font.h"
#include "engine/palette.h"
#include "engine/text_drawing.h"

#include <cstdio>
#include <string>

namespace {

constexpr float kHeaderPoints = 10.0f;

// Font styles in bit order with the header texts that name them (64-68).
constexpr std::int16_t kStyleBits[5] = {FontStyleFilled, FontStyleOutlined, FontStyleBold,
                                        FontStyleLight, FontStyleItalic};

// Kind 1 is looked up by folder and file name, since its entry has a file. The system kinds have
// an empty file name and are looked up by face with no folder. The caller releases the font it
// gets.
LoadedFont* LoadEntryFont(const FontListEntry& entry) {
    if (entry.kind == 1) {
        char folder[260];
        CopyString(folder, GetSettings()->fontsFolder, sizeof folder - 1);
        return GetFont(folder, entry.file, 1);
    }
    return GetFont(nullptr, entry.face, 1);
}

// Names joined as the header lists them: each but the last followed by three blanks.
std::string JoinNames(const char* const* texts, const int* entries, const bool* on, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (!on[i]) continue;
        out += texts[entries[i]];
        if (i < n - 1) out += "   ";
    }
    return out;
}

// All values are printer pixels, measured from the origin of the printable area.
struct SheetLayout {
    float left, top, bottom, headerStep, lineStep, secondColumn, sampleColumn;
};

// Keeps the sheet by reference and the job by pointer without owning either, so both must outlive
// the printer object.
class SamplePrinter {
public:
    SamplePrinter(HWND dialog, const FontSampleSheet& sheet, PrintJob* job)
        : dialog_(dialog), sheet_(sheet), job_(job) {}

    void Print() {
        POINT offset{}, page{};
        // Both escapes must succeed, because the margins are measured from the edge of the paper
        // while the device context starts at the printable area.
        if (Escape(job_->printerDc, GETPRINTINGOFFSET, 0, nullptr, &offset) <= 0 ||
            Escape(job_->printerDc, GETPHYSPAGESIZE, 0, nullptr, &page) <= 0 ||
            InitDrawingContext(nullptr, job_->printerDc, &context_,
                               kOutputPrinter | kOutputColor) != 0) {
            SetPrintAborted(1);
            return;
        }
        header_ = GetFont(nullptr, "Arial", 1);
        if (!header_) {
            SetPrintAborted(1);
            return;
        }
        header_->spec.size = kHeaderPoints;
        header_->spec.style = FontStyleFilled;
        header_->spec.penColor = header_->spec.fillColor = GetPaletteColor(255);
        header_->spec.fill2Color = GetPaletteColor(0);
        const RECT clip{0, 0, page.x, page.y};
        SetClipMode(&clip, 1);
        const float d = context_.state.dpi;
        const float a = context_.state.aspect;
        // At 600 dpi, with an aspect of 1 and an unprintable margin of 100 pixels, left is 300 -
        // 100 = 200, which lies half an inch from the paper's edge. Vertical distances are also
        // multiplied by the aspect.
        layout_.left = 0.5f * d - offset.x;
        layout_.top = 0.5f * d * a - offset.y;
        layout_.bottom = page.y - d * a;
        layout_.headerStep = 0.166f * d * a;
        // Points become pixels at 72 to the inch, with a quarter added as spacing: 12 points at
        // 600 dpi and aspect 1 give 100 * 1.25 = 125.
        layout_.lineStep = d * (a * sheet_.spec->size) / 72.0f * 1.25f;
        layout_.secondColumn = layout_.left + d;
        layout_.sampleColumn = layout_.left + 2.5f * d;
        PrintPages();
        ReleaseFont(&header_);
    }

private:
    void Line(float x, float y, const std::string& text) {
        if (!text.empty()) DrawString(&context_, header_, x, y, text.c_str());
    }

    void PrintHeader(float& y) {
        const char* const* t = sheet_.texts;
        const FontSpec& spec = *sheet_.spec;
        const FontKindFilter& filter = GetFontKindFilter();
        const int filterNames[3] = {59, 60, 61};
        const bool filterOn[3] = {filter.show[0] != 0, filter.show[1] != 0, filter.show[2] != 0};
        const int styleNames[5] = {64, 65, 66, 67, 68};
        bool styleOn[5];
        // kStyleBits, styleNames and styleOn run in parallel, so a change of order in one must be
        // made in the others.
        for (int i = 0; i < 5; ++i) styleOn[i] = (spec.style & kStyleBits[i]) != 0;
        char size[32];
        std::snprintf(size, sizeof size, "%.0f", spec.size);
        // Condensed wins if both width bits are set, and entry 72 stands for neither.
        const int width = (spec.style & FontStyleCondensed)  ? 70
                          : (spec.style & FontStyleExpanded) ? 71
                                                             : 72;
        const struct {
            int entry;
            std::string value;
        } lines[] = {
            {56, ""},
            {57, GetSettings()->title},
            {58, JoinNames(t, filterNames, filterOn, 3)},
            {62, size},
            {63, JoinNames(t, styleNames, styleOn, 5)},
            {69, t[width]},
        };
        // Each of the six lines steps down before it draws, and one more step follows the loop, so
        // the header takes seven steps in all.
        for (const auto& line : lines) {
            y += layout_.headerStep;
            Line(layout_.left, y, t[line.entry]);
            Line(layout_.secondColumn, y, line.value);
        }
        y += layout_.headerStep;
    }

    void PrintPages() {
        const FontKindFilter& filter = GetFontKindFilter();
        int pageNumber = 1;
        // Every page begun is ended once: a page change ends the old page before it begins the
        // next, and the call after the loop ends the last one, also after a break.
        BeginPrintPage(job_, pageNumber);
        float y = layout_.top;
        PrintHeader(y);
        for (int i = 0; i < sheet_.count; ++i) {
            // The test runs before each entry, so a stop takes effect between lines and never
            // inside one.
            if (CheckUserAbort() || IsPrintAborted()) {
                SetPrintAborted(1);
                break;
            }
            const FontListEntry& entry = sheet_.list[i];
            // The range test comes first because kind - 1 indexes both the filter and the tags.
            if (entry.kind < 1 || entry.kind > 3 || !filter.show[entry.kind - 1]) continue;
            // The room is tested before the step. With y at 5900, a step of 125 and the bottom at
            // 6000, the line would land at 6025, so it moves to a new page. Later pages start at
            // the top without the header.
            if (y + layout_.lineStep > layout_.bottom) {
                EndPrintPage(job_);
                BeginPrintPage(job_, ++pageNumber);
                y = layout_.top;
            }
            y += layout_.lineStep;
            LoadedFont* font = LoadEntryFont(entry);
            if (!font) break;
            SetWindowTextA(dialog_, entry.face);
            static const char* const kTags[3] = {"QOL  ", "TT   ", "PS   "};
            Line(layout_.left, y, std::string(kTags[entry.kind - 1]) + entry.face);
            // The sheet's size, style and colours are written into the loaded font, so this must
            // happen before the sample is drawn. A size below 1 is drawn as 1.
            const FontSpec& spec = *sheet_.spec;
            font->spec.size = spec.size < 1 ? 1 : spec.size;
            font->spec.style = spec.style;
            font->spec.penColor = spec.penColor;
            font->spec.fillColor = spec.fillColor;
            font->spec.fill2Color = spec.fill2Color;
            if (sheet_.sample[0])
                DrawString(&context_, font, layout_.sampleColumn, y, sheet_.sample);
            ReleaseFont(&font);
        }
        EndPrintPage(job_);
    }

    HWND dialog_;
    const FontSampleSheet& sheet_;
    PrintJob* job_;
    DrawingContext context_{};
    LoadedFont* header_ = nullptr;
    SheetLayout layout_{};
};

} // namespace

void PrintFontSamples(HWND dialog, const FontSampleSheet& sheet) {
    // An incomplete sheet is refused before a print job is begun.
    if (!sheet.list || !sheet.spec || !sheet.texts || !sheet.sample) return;
    PrintJob* job =
        BeginPrintJob(dialog, GetSettings()->title, 1, 0.0f, 0.0f, GetSettings()->orientation);
    if (!job) return;
    SamplePrinter(dialog, sheet, job).Print();
    EndPrintJob(job);
}
