/*
 * Exports a drawing as PostScript or Illustrator text by running the renderer and framing its
 * output with a template file. ExportPostScript opens the template and the output, then starts the
 * render, which reaches WritePsProlog through the host hooks; the lines go out through
 * WritePsLine. The open files and the current line width sit in one shared state, so one export
 * can run at a time. The template's read position carries over from the prolog to the final copy,
 * which picks up right after "%%Begin_Program". The hooks must be installed before an export
 * starts.
 */
#include "engine/postscript_export.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/safe_save.h"
#include "base/strings.h"
#include "base/text_files.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/host_hooks.h"
#include "engine/postscript_writer.h"
#include "engine/render_entries.h"
#include "platform/win32.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The one export in progress: the new file, the template being copied, the width last written
// and the prolog's own status (the render reports a failed prolog only as -1).
struct PsExport {
    // Set only while both files are open; WritePsProlog and WritePsLine refuse to work without it.
    bool active;
    SafeSave output;
    FILE* templateFile;
    float lastWidth;
    int prologStatus;
};

PsExport& Export() {
    static PsExport state{};
    return state;
}

// One template line without its line end (LF or CR LF); false at the end with nothing read.
// Lines are taken whole, whatever their length, so nothing of the template is cut.
bool ReadTemplateLine(FILE* file, std::string& line) {
    line.clear();
    // An int is needed to tell EOF from a byte of 0xFF. The file is opened in binary, so "abc\r\n"
    // arrives with its CR, which is removed below. An empty line still returns true, and so does a
    // last line without a line end.
    int c = 0;
    bool any = false;
    while ((c = std::getc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// An index outside 0 to 5 falls back to letter.
const char* PaperName(int index) {
    static const char* const names[6] = {"letter", "legal", "tabloid", "a3", "a4", "a5"};
    return index >= 0 && index < 6 ? names[index] : "letter";
}

// Illustrator output is never turned, whatever the orientation setting.
bool TurnsLandscape(const DrawingContext* context) {
    return !(context->outputKind & kOutputIllustrator) && GetSettings()->orientation == 1;
}

// The page the marks land on, in points. A landscape PostScript page is turned onto the paper
// after the prolog, so its marks lie on the paper in its own (portrait) orientation.
void OutputPageSize(const DrawingContext* context, float* width, float* height) {
    const AppSettings* s = GetSettings();
    if (TurnsLandscape(context)) {
        *width = s->pageWidth * 72.0f;
        *height = s->pageHeight * 72.0f;
    } else {
        *width = context->state.pageWidth;
        *height = context->state.pageHeight;
    }
}

// The line written for a template line of the prolog (the placeholders filled in).
std::string FillPlaceholder(const DrawingContext* context, const std::string& line) {
    // A placeholder has to be the whole line: "%%Title:" is filled in, while a line with anything
    // after the colon passes through unchanged.
    const AppSettings* s = GetSettings();
    char text[320];
    float width = 0.0f, height = 0.0f;
    OutputPageSize(context, &width, &height);
    if (line == "%%Title:") return line + "Tessaly";
    if (line == "%%CreationDate:") {
        const std::time_t now = CrtTime(nullptr);
        // asctime ends its 24 characters with a newline, and taking at most 24 keeps that out of
        // the comment line.
        const std::tm* local = CrtLocalTime(&now);
        const char* stamp = local ? CrtAsctime(local) : nullptr;
        return line + (stamp ? std::string(stamp, std::min<std::size_t>(24, std::strlen(stamp)))
                             : std::string());
    }
    if (line == "%%BoundingBox:" || line == "%%TemplateBox:" || line == "%%PrinterRect:") {
        std::snprintf(text, sizeof text, "%s0 0 %d %d", line.c_str(),
                      static_cast<int>(RoundToLong(width)), static_cast<int>(RoundToLong(height)));
        return text;
    }
    if (line == "%%copies") {
        std::snprintf(text, sizeof text, "%d #C", static_cast<int>(s->copies));
        return text;
    }
    if (line == "%%papersize") {
        // For a3 this writes "/a3 where {pop a3} {letter} ifelse": the interpreter uses the paper
        // operator if it knows it and letter if not.
        const char* paper = PaperName(s->paperSize);
        std::snprintf(text, sizeof text, "/%s where {pop %s} {letter} ifelse", paper, paper);
        return text;
    }
    // The width and height are in points, so 612 becomes "/cxPaper 8.5 inch def".
    if (line == "/cxPaper" || line == "/cyPaper") {
        std::snprintf(text, sizeof text, "%s %.1f inch def", line.c_str(),
                      static_cast<double>((line == "/cxPaper" ? width : height) / 72.0f));
        return text;
    }
    return line;
}

// Copies the rest of the template after the body.
void CopyTemplateRest(DrawingContext* context, FILE* file) {
    // Placeholders are not filled in here; lines after the marker are copied as they stand.
    std::string line;
    while (context->status == 0 && ReadTemplateLine(file, line)) WritePsLine(context, line.c_str());
}

} // namespace

int WritePsProlog(DrawingContext* context) {
    PsExport& e = Export();
    if (!context) return ErrorOpen;
    if (!e.active || !e.templateFile) {
        if (context->status == 0) context->status = ErrorOpen;
        return context->status;
    }
    e.lastWidth = 0.0f;
    std::string line;
    bool marker = false;
    while (context->status == 0 && ReadTemplateLine(e.templateFile, line)) {
        WritePsLine(context, FillPlaceholder(context, line).c_str());
        // The test looks at the template's own line, after it has been written, so the marker
        // itself is in the output and the next read starts behind it.
        if (line == "%%Begin_Program") {
            marker = true;
            break;
        }
    }
    // Running out of template without the marker would leave no place for the body, so it counts
    // as a corrupted file. An earlier error keeps its own status.
    if (!marker && context->status == 0) context->status = ErrorFileCorrupted;
    if (context->status == 0 && TurnsLandscape(context)) {
        char text[64];
        // The origin moves to the paper's top left corner and the axes turn clockwise, so a point
        // (x, y) lands at (y, height - x). On paper 792 points high, (100, 50) lands at (50, 692).
        std::snprintf(text, sizeof text, "0 %d translate",
                      static_cast<int>(RoundToLong(GetSettings()->pageHeight * 72.0f)));
        WritePsLine(context, text);
        WritePsLine(context, "-90 rotate");
    }
    e.prologStatus = context->status;
    return context->status;
}

void WritePsLine(DrawingContext* context, const char* text, bool noNewline) {
    PsExport& e = Export();
    // The status acts as a latch: after the first failure later calls do nothing, so the error box
    // appears once and not for each remaining line.
    if (!context || !text || context->status != 0) return;
    if (!e.active || !e.output.stream) {
        context->status = ErrorWrite;
        return;
    }
    const bool written = SafeSaveWrite(&e.output, text, std::strlen(text)) &&
                         (noNewline || SafeSaveWrite(&e.output, "\r\n", 2));
    if (!written) {
        context->status = ErrorWrite;
        ShowError(text, ErrorWrite);
    }
}

float GetPsLastWidth() {
    return Export().lastWidth;
}

void SetPsLastWidth(float width) {
    Export().lastWidth = width;
}

int ExportPostScript(DrawingContext* context, char* folder, char* name, std::uint16_t outputKind) {
    PsExport& e = Export();
    // A second export started while one is running is turned away here, since it would overwrite
    // the shared state of the first.
    if (!context || !folder || !name || e.active) return ErrorOpen;
    char programFolder[kPathBufferSize];
    char templateName[8];
    CopyString(programFolder, GetSettings()->programFolder, kPathBufferSize - 1);
    CopyString(templateName, (outputKind & kOutputIllustrator) ? "ai.txt" : "ps.txt", 7);
    // The template is opened before the output, so a missing template ends the export before the
    // target is touched.
    FILE* templateFile = OpenPathFile(programFolder, templateName, nullptr, "rb");
    if (!templateFile) return ErrorOpen;
    char path[kPathBufferSize] = "";
    // With an empty folder the name is used as the full path. A name too long for the buffer
    // leaves the path empty and is refused below.
    if (!folder[0] && std::strlen(name) < kPathBufferSize) std::strcpy(path, name);
    if (folder[0] && JoinPath(folder, name, path) != 0) path[0] = '\0';
    if (!path[0] || BeginSafeSave(&e.output, path) != 0) {
        std::fclose(templateFile);
        return ErrorOpen;
    }
    e.active = true;
    e.templateFile = templateFile;
    e.lastWidth = 0.0f;
    e.prologStatus = 0;

    int status = RenderDrawing(nullptr, nullptr, outputKind, context->drawing, 0, 0, 0, 0);
    // The render reports a failed prolog only as -1, so the saved status is put back to tell a
    // corrupted template from a write failure.
    if (status == -1 && e.prologStatus != 0) status = e.prologStatus;
    if (status == 0) {
        // The render's own context is gone; the rest goes through a context of this export.
        DrawingContext tail{};
        // This context only carries the output kind and a status starting at 0; WritePsLine takes
        // the stream from the shared state, which is why the export has to stay active until the
        // rest is copied.
        tail.outputKind = outputKind;
        CopyTemplateRest(&tail, templateFile);
        status = tail.status;
    }
    std::fclose(templateFile);
    e.templateFile = nullptr;
    if (status == 0) {
        // The new file replaces the target only here, after body and template have both been
        // written, and a failure at this step still turns the result into a write error.
        if (EndSafeSave(&e.output) != 0) {
            status = ErrorWrite;
            ShowError(path, ErrorWrite);
        }
    } else {
        CancelSafeSave(&e.output);
    }
    e.active = false;
    return status;
}

// Has to run before the first ExportPostScript, because the render finds the prolog and command
// writers only through these two hooks.
void InstallPostScriptHooks() {
    HostHooks* hooks = GetHostHooks();
    hooks->writePsProlog = WritePsProlog;
    hooks->writePsCommand = WritePsCommand;
}
