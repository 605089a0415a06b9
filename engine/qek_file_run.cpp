/*
 * Runs a QEK file straight from an open stream, so loops and returns are file offsets and a label
 * is found by reading again from the start. RunQekFile takes a place in the nesting budget,
 * allocates a FileRun, locates the file and either draws it as a picture or hands it to
 * RunLocatedFile. The loop there passes a line through RunQekLine and then through StepFileRun,
 * which does the jumps, blocks and drawing. A Call enters RunQekFile again with a fresh FileRun,
 * but the context and its status are shared, so a failure inside a called file also ends the
 * caller.
 */
#include "engine/qek_file_run.h"

#include "base/strings.h"
#include "base/zeroed_memory.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/drawing_document.h"
#include "engine/error_messages.h"
#include "engine/qek_blocks.h"
#include "engine/qek_command_table.h"
#include "engine/qek_interpreter.h"
#include "engine/qek_line_parser.h"
#include "engine/qek_run_state.h"
#include "engine/render_entries.h"
#include "engine/smart_objects.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

bool ReadQekFileLine(std::FILE* file, char* line) {
    int c = std::getc(file);
    // Only an end of file before the first character counts as the end; a lone line feed returns
    // true with an empty line.
    if (c == EOF) return false;
    std::size_t length = 0;
    while (c != EOF && c != '\n') {
        // Characters beyond the limit are still read up to the line feed, and the highest index
        // used leaves the last byte for the terminator.
        if (length < static_cast<std::size_t>(kQekStringLength))
            line[length++] = static_cast<char>(c);
        c = std::getc(file);
    }
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n')) --length;
    line[length] = '\0';
    return true;
}

namespace {

// The run's buffer: its record, its state stack and the line being run.
struct FileRun {
    QekRunState run;
    // The storage behind run.stateStack, which RunLocatedFile connects before the first save.
    GraphicsState states[kQekSavedStates];
    // Overwritten by every read, including those of SeekLabel and CollectBlock; run.line points
    // here.
    char line[kQekStringLength + 1];
    FILE* file;
    // Set by Exit. It ends this file's loop without touching the status, so a calling file goes
    // on.
    bool exited;
};

// GoTo and GoSub: from the start of the file to the line after the label.
bool SeekLabel(FileRun* f, const char* label) {
    // On success the stream stands just after the label line, so the main loop continues there,
    // and the line number has been counted afresh from the top. The first matching label wins.
    std::rewind(f->file);
    f->run.lineNumber = 0;
    while (ReadQekFileLine(f->file, f->line)) {
        ++f->run.lineNumber;
        if (IsLabelLine(f->line, label)) return true;
    }
    return false;
}

// last starts as null, which adds at the end of the list, and then follows each added line. A
// failure leaves it and the list as they were, so the caller can still free the list.
bool AppendLine(LineList* list, TextLine** last, const char* text) {
    TextLine* added = InsertLine(list, *last, text, 0, 1);
    if (!added) return false;
    *last = added;
    return true;
}

// A chart (ChartStyle, ChartBlock, Chart) or a text block (TextStyle, TextBlock) of a file run:
// the block lines are gathered up to the object's ResetState, which is left for the main loop;
// the other lines on the way are run. Returns the result of a failing line, else 0.
std::int16_t CollectBlock(DrawingContext* context, FileRun* f, bool chart) {
    QekRunState& run = f->run;
    const std::int16_t styleCode = chart ? QekChartStyle : QekTextStyle;
    const std::int16_t dataCode = chart ? QekChartBlock : QekTextBlock;
    LineList style = nullptr, data = nullptr;
    TextLine* styleLast = nullptr;
    TextLine* dataLast = nullptr;
    char dataFile[kQekFileNameLength + 1] = "";
    // 1 means inside a style block, 2 inside a data block, 0 between blocks. The line that led
    // here has already been read, so its opcode sets the starting state; a Chart line starts at 0.
    int open = run.opcode == styleCode ? 1 : run.opcode == dataCode ? 2 : 0;
    if (run.opcode == QekChart) CopyString(dataFile, run.fileName, kQekFileNameLength);
    std::int16_t result = 0;
    for (;;) {
        // Remembered before each read so that a ResetState can be handed back unread.
        const long position = std::ftell(f->file);
        if (!ReadQekFileLine(f->file, f->line)) break;
        ++run.lineNumber;
        const std::int16_t opcode = GetTextOpcode(f->line, 0);
        // Inside a block only the "#E" line has a meaning. Everything else is stored as text and
        // not run, even if it looks like a command.
        if (open != 0) {
            if (opcode == QekEndBlock) {
                open = 0;
            } else if (!(open == 1 ? AppendLine(&style, &styleLast, f->line)
                                   : AppendLine(&data, &dataLast, f->line))) {
                context->status = ErrorOutOfMemory;
                break;
            }
            continue;
        }
        if (opcode == styleCode || opcode == dataCode) {
            open = opcode == styleCode ? 1 : 2;
            continue;
        }
        if (opcode == QekResetState) {
            std::fseek(f->file, position, SEEK_SET);
            // The main loop will read this line again and count it then.
            --run.lineNumber;
            break;
        }
        run.line = f->line;
        result = RunQekLine(context, &run, kRunAll);
        if (result != 0 || context->status != 0) break;
        if (chart && run.opcode == QekChart) CopyString(dataFile, run.fileName, kQekFileNameLength);
        run.previousOpcode = run.opcode;
    }
    // A file that ends without a ResetState still draws what was gathered; a status that is set
    // prevents it.
    if (context->status == 0) {
        if (chart)
            DrawQekChart(context, style, nullptr, dataFile, data, nullptr);
        else
            DrawQekTextBlock(context, style, nullptr, data, nullptr);
    }
    // Both lists belong to this function, which is why the loop above leaves by break and not by
    // return.
    FreeLineList(&style);
    FreeLineList(&data);
    return result;
}

// One line of a file run after RunQekLine. Returns a failing result of a line run on the way.
std::int16_t StepFileRun(DrawingContext* context, FileRun* f) {
    QekRunState& run = f->run;
    switch (run.opcode) {
    case QekSaveState:
        PollPrintJob(context);
        return 0;
    case QekLoop: {
        if (run.loopDepth >= kQekStackDepth) {
            context->status = ErrorLoopNesting;
            return 0;
        }
        QekLoopEntry& entry = run.loopStack[run.loopDepth++];
        // The clamp keeps the cast and the subtraction of 1 within 32 bits. A count of 3 stores 2:
        // EndLoop jumps back at 2 and at 1 and drops the entry at 0, giving three passes. A count
        // of zero or less still gives one pass, as the test is at the end.
        const double count = std::clamp(run.argX[0], -2147483647.0, 2147483647.0);
        entry.remaining = static_cast<std::int32_t>(count) - 1;
        // The stream is already past the Loop line, so this is the start of the body.
        entry.fileOffset = std::ftell(f->file);
        return 0;
    }
    case QekEndLoop: {
        if (run.loopDepth <= 0) {
            context->status = ErrorEndLoopWithoutLoop;
            return 0;
        }
        QekLoopEntry& entry = run.loopStack[run.loopDepth - 1];
        if (entry.remaining <= 0) {
            --run.loopDepth;
            return 0;
        }
        --entry.remaining;
        std::fseek(f->file, static_cast<long>(entry.fileOffset), SEEK_SET);
        PollAtJump(context);
        return 0;
    }
    case QekGoSub:
        if (run.goSubDepth >= kQekStackDepth) {
            context->status = ErrorGoSubNesting;
            return 0;
        }
        // The return position has to be taken before the label search rewinds the stream.
        run.goSubStack[run.goSubDepth++].fileOffset = std::ftell(f->file);
        [[fallthrough]];
    case QekGoTo:
        if (!SeekLabel(f, run.argText))
            context->status = ErrorUndefinedLabel;
        else
            PollAtJump(context);
        return 0;
    case QekReturn:
        if (run.goSubDepth <= 0) {
            context->status = ErrorReturnWithoutGoSub;
            return 0;
        }
        std::fseek(f->file, static_cast<long>(run.goSubStack[--run.goSubDepth].fileOffset),
                   SEEK_SET);
        return 0;
    case QekCall:
        RunQekFile(context, run.fileName);
        return 0;
    case QekExit:
        f->exited = true;
        return 0;
    case QekSmartObject:
        // A file run has no line node, so RunQekLine leaves the constraint lines alone and they
        // are consumed here, up to and including "#E".
        while (ReadQekFileLine(f->file, f->line)) {
            ++run.lineNumber;
            if (GetTextOpcode(f->line, 0) == QekEndBlock) break;
            ParseSmartConstraint(context, f->line, kSmartConversion | kSmartConstraints);
        }
        return 0;
    case QekChartStyle:
    case QekChartBlock:
    case QekChart:
        return CollectBlock(context, f, true);
    case QekTextStyle:
    case QekTextBlock:
        return CollectBlock(context, f, false);
    // The restore was already done in RunQekLine.
    case QekResetState:
        return 0;
    default:
        if (!RunPauseStopPrompt(context, &run)) ExecuteQekPrimitive(context, &run);
        return 0;
    }
}

// A called WMF or BMP file: drawn into the current frame when it is larger than 8 device units.
void PlacePicture(DrawingContext* context, char* path, std::uint32_t type) {
    // A frame that is too small is passed over without an error.
    if (!FrameLargeEnough(context)) return;
    LONG left, top, right, bottom;
    GetFrameDeviceBox(context, &left, &top, &right, &bottom);
    const int result =
        DrawFileInRect(context->window, context->deviceContext, context->outputKind, left, top,
                       right, bottom, nullptr, path, context->state.mirror, 0, nullptr, type);
    const std::int16_t status = PlacedPictureStatus(result, ErrorQekCall);
    // An earlier status is kept, so the first failure is the one reported.
    if (status != 0 && context->status == 0) context->status = status;
}

void RunLocatedFile(DrawingContext* context, FileRun* f, const char* path) {
    // Binary mode keeps ftell and fseek offsets exact; the CR it leaves in is removed by
    // ReadQekFileLine. A failed open returns before BeginQekRun, so there is no state to restore.
    f->file = CrtFopen(path, "rb");
    if (!f->file) {
        context->status = ErrorQekCall;
        return;
    }
    QekRunState& run = f->run;
    run.stateStack = f->states;
    BeginQekRun(context, &run);
    while (context->status == 0 && !f->exited && ReadQekFileLine(f->file, f->line)) {
        ++run.lineNumber;
        run.line = f->line;
        // A non-zero result ends the run even when the status is still 0, as after a failing
        // variable line.
        if (RunQekLine(context, &run, kRunAll) != 0 || context->status != 0) break;
        if (StepFileRun(context, f) != 0 || context->status != 0) break;
        run.previousOpcode = run.opcode;
    }
    std::fclose(f->file);
    EndQekRun(context, &run);
}

} // namespace

// After EnterQekNesting has succeeded, every way out must call LeaveQekNesting, or later runs
// would find the budget used up.
void RunQekFile(DrawingContext* context, const char* fileName) {
    if (!context || !EnterQekNesting(context)) return;
    // On the heap, because Calls nest and each level carries a full stack of graphics states.
    // Zeroed memory also gives empty loop, GoSub and state stacks.
    FileRun* f = static_cast<FileRun*>(AllocZeroed(static_cast<std::int32_t>(sizeof(FileRun))));
    if (!f) {
        context->status = ErrorOutOfMemory;
        LeaveQekNesting();
        return;
    }
    char path[260], folder[260], name[260];
    CopyString(path, fileName ? fileName : "", 259);
    if (LocateFile(path, folder, name, GetSettings()->programFolder, "DRAWINGS") != 0) {
        context->status = ErrorQekCall;
    } else {
        // The type found for the name decides: WMF and BMP are pictures, anything else is run as
        // QEK text.
        const std::uint32_t type = GetFileType(name);
        if (type == kFileTypeWmf || type == kFileTypeBmp)
            PlacePicture(context, path, type);
        else
            RunLocatedFile(context, f, path);
    }
    FreeMemory(&f);
    LeaveQekNesting();
}
