/*
 * Runs QEK lines and lists. RunQekLine parses a line and does what list and file runs share:
 * variables, saving and restoring the state, and applying statements. RunQekList walks a linked
 * list and gives each successful line to StepListRun, which handles jumps, blocks, calls and
 * drawing and returns the next line. BeginQekRun and EndQekRun must enclose a run, since they push
 * and pop its base state. Errors travel in the context's status, where -2 ends a run on a user
 * abort or Exit, and the loops test it after each step.
 */
#include "engine/qek_interpreter.h"

#include "base/strings.h"
#include "base/user_abort.h"
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/graphics_kernel.h"
#include "engine/host_hooks.h"
#include "engine/qek_blocks.h"
#include "engine/qek_command_table.h"
#include "engine/qek_file_run.h"
#include "engine/qek_line_parser.h"
#include "engine/qek_run_state.h"
#include "engine/qek_variables.h"
#include "engine/smart_objects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// One count for the whole program, not per context, changed only by EnterQekNesting and
// LeaveQekNesting.
int nesting = 0;

// Asked only for lines without an opcode: it separates assignments from empty, label, comment and
// text lines by the first character.
bool IsVariableStatement(const char* text) {
    const char c = text[0];
    return c != '\0' && c != ':' && c != ';' && c != '*' && c != '"';
}

bool HasQuotedText(const QekRunState* run) {
    return std::strchr(run->line, '"') != nullptr;
}

// Shows an error of a variable line when the line is really run.
std::int16_t VariableError(const QekRunState* run, int flags, int code) {
    if (flags & kRunExecute) {
        // Room for a full line, the two brackets and the terminator.
        char text[kQekStringLength + 3];
        std::snprintf(text, sizeof text, "[%s]", run->line);
        ShowError(text, code);
    }
    // The status is not set here; the run ends because its loop stops on a non-zero result.
    return -2;
}

bool IsWindowOutput(const DrawingContext* context) {
    return (context->outputKind & (kOutputWindow | kOutputPlainWindow)) != 0;
}

std::int16_t SaveStateLine(DrawingContext* context, QekRunState* run, int flags) {
    if (flags & kRunExecute) {
        // The abort poll needs window output and the setting; other outputs go straight to the
        // save.
        if (IsWindowOutput(context) && (GetSettings()->options & OptionAbortPolling) &&
            CheckUserAbort()) {
            context->status = -2;
            return -2;
        }
        SaveGraphicsState(context, run);
        // The result is 0 although the save failed, because the status carries the error to the
        // caller.
        if (context->status != 0) return 0;
    }
    // Done after the save, so the name goes to the new level and not to the state just stored.
    if ((flags & kRunApply) && HasQuotedText(run))
        CopyString(context->state.objectName, run->argText, sizeof context->state.objectName - 1);
    return 0;
}

void ResetStateLine(DrawingContext* context, QekRunState* run, int flags) {
    if (!(flags & kRunExecute)) return;
    // A path built by LineTo or CurveTo is finished only here. It must be drawn before the
    // restore, which brings back the attributes of the outer level. Only the line run immediately
    // before counts, so any other statement in between means no path is closed here.
    if (run->previousOpcode == QekLineTo || run->previousOpcode == QekCurveTo) {
        if (IsPostScriptOutput(context)) {
            if (GetHostHooks()->writePsCommand) GetHostHooks()->writePsCommand(context, run);
        } else if (IsDeviceOutput(context)) {
            RenderPath(context, context->state.attributes.renderType, false);
        }
    }
    RestoreGraphicsState(context, run);
}

// The last line of the list that holds the line.
TextLine* LastLineFrom(TextLine* line) {
    while (line && line->next) line = line->next;
    return line;
}

// SmartObject in a list run: the block's constraint lines up to its "#E" are read, and the run
// goes on after the block.
void SmartObjectLine(DrawingContext* context, QekRunState* run) {
    context->state.smartFlag = 1;
    // Without quoted text the name is cleared, so none is left from an earlier object.
    CopyString(context->state.smartName, HasQuotedText(run) ? run->argText : "",
               sizeof context->state.smartName - 1);
    run->smartBlockFirst = run->node;
    TextLine* last = run->node;
    for (TextLine* line = run->node->next; line; line = line->next) {
        last = line;
        // The main loop never sees these lines, so they are counted here.
        ++run->lineNumber;
        if (GetNodeOpcode(line, 0) == QekEndBlock) break;
        ParseSmartConstraint(context, GetLineText(line), kSmartConversion | kSmartConstraints);
    }
    run->smartBlockLast = last;
    // StepListRun takes the line after run->node, so this resumes behind the block. Without a "#E"
    // the node is the list's last line and the run ends.
    run->node = last;
}

// ChartStyle, ChartBlock, TextStyle, TextBlock in a list run: the block is recorded and the run
// goes on at its "#E" line (without one, the run ends).
void RecordBlock(QekRunState* run) {
    std::int32_t count = 0;
    TextLine* end = FindMatchingLine(nullptr, run->node, QekEndBlock, 1, &count, 0);
    // The first pointer marks the opening line itself, so the drawing code starts at its
    // successor. The last pointer is null when no "#E" was found, and the block statements test it
    // before drawing.
    const bool style = run->opcode == QekChartStyle || run->opcode == QekTextStyle;
    (style ? run->styleBlockFirst : run->dataBlockFirst) = run->node;
    (style ? run->styleBlockLast : run->dataBlockLast) = end;
    run->lineNumber = static_cast<std::int16_t>(run->lineNumber + count);
    run->node = end ? end : LastLineFrom(run->node);
}

// The state run of a list: its own record and state stack, both on the stack of the run.
struct ListRun {
    QekRunState run;
    // The storage behind run.stateStack, connected in RunQekList.
    GraphicsState states[kQekSavedStates];
};

// GoTo and GoSub: the line after the label, counting the lines from the list's first one.
TextLine* FindLabel(TextLine* first, const char* label, std::int16_t* lineNumber) {
    // Counts from 1. The caller's line number is written only when the label is found, and the
    // first match wins.
    std::int16_t number = 0;
    for (TextLine* line = first; line; line = line->next) {
        ++number;
        if (IsLabelLine(GetLineText(line), label)) {
            *lineNumber = number;
            return line;
        }
    }
    return nullptr;
}

// One line of a list run after RunQekLine: the control statements and the drawing. Returns the
// line to run next.
TextLine* StepListRun(DrawingContext* context, QekRunState* run, TextLine** objectStart,
                      char* chartFile) {
    // Read after RunQekLine, which may have moved the node to the end of a block.
    TextLine* next = run->node->next;
    switch (run->opcode) {
    case QekSaveState:
        *objectStart = run->node;
        PollPrintJob(context);
        return next;
    case QekFrame: {
        // Skipping an object outside the clip box is done for window output only, and needs the
        // latest SaveState as the place to search from.
        if (!IsWindowOutput(context) || !*objectStart) return next;
        LONG left, top, right, bottom;
        GetFrameDeviceBox(context, &left, &top, &right, &bottom);
        const GxAttributes& clip = context->state.attributes;
        // The comparisons are strict, so a frame that just touches the clip box is still drawn.
        if (right < clip.clipLeft || left > clip.clipRight || bottom < clip.clipTop ||
            top > clip.clipBottom) {
            std::int32_t count = 0;
            TextLine* end = FindMatchingLine(nullptr, *objectStart, QekResetState, 1, &count, 0);
            std::int32_t passed = 0;
            for (TextLine* l = *objectStart; l && l != run->node; l = l->next) ++passed;
            // The ResetState must lie after the Frame. The latest SaveState may belong to an inner
            // object that is already closed, and jumping to its end would send the run backwards.
            if (end && count > passed) {
                // The skipped lines still count; the ResetState then runs and pops the state.
                run->lineNumber = static_cast<std::int16_t>(run->lineNumber + count - passed - 1);
                return end;
            }
        }
        return next;
    }
    case QekLoop: {
        if (run->loopDepth >= kQekStackDepth) {
            context->status = ErrorLoopNesting;
            return next;
        }
        QekLoopEntry& entry = run->loopStack[run->loopDepth++];
        const double count = std::clamp(run->argX[0], -2147483647.0, 2147483647.0);
        // Holds the passes still to come after the first, so a count of 1 stores 0 and EndLoop
        // drops the entry at once.
        entry.remaining = static_cast<std::int32_t>(count) - 1;
        entry.bodyStart = next;
        // The number of the Loop line itself: after a jump back the main loop adds 1 and is right
        // for the first body line.
        entry.lineNumber = run->lineNumber;
        return next;
    }
    case QekEndLoop: {
        if (run->loopDepth <= 0) {
            context->status = ErrorEndLoopWithoutLoop;
            return next;
        }
        QekLoopEntry& entry = run->loopStack[run->loopDepth - 1];
        if (entry.remaining <= 0) {
            --run->loopDepth;
            return next;
        }
        --entry.remaining;
        run->lineNumber = entry.lineNumber;
        // Polling at each jump lets the user break off a loop that would never end by itself.
        PollAtJump(context);
        return entry.bodyStart;
    }
    case QekGoTo:
    case QekGoSub: {
        if (run->opcode == QekGoSub) {
            if (run->goSubDepth >= kQekStackDepth) {
                context->status = ErrorGoSubNesting;
                return next;
            }
            QekGoSubEntry& entry = run->goSubStack[run->goSubDepth++];
            // Null when GoSub is the last line; the matching Return then ends the run.
            entry.returnLine = next;
            entry.lineNumber = run->lineNumber;
        }
        // Searches the whole list being run, which RunQekList has placed in context->drawing.
        TextLine* label = FindLabel(context->drawing, run->argText, &run->lineNumber);
        if (!label) {
            context->status = ErrorUndefinedLabel;
            return next;
        }
        PollAtJump(context);
        return label->next;
    }
    case QekReturn: {
        if (run->goSubDepth <= 0) {
            context->status = ErrorReturnWithoutGoSub;
            return next;
        }
        const QekGoSubEntry& entry = run->goSubStack[--run->goSubDepth];
        run->lineNumber = entry.lineNumber;
        return entry.returnLine;
    }
    case QekCall:
        RunQekFile(context, run->fileName);
        return next;
    case QekExit:
        // Ends the run through the status, with the same value as an abort. In a file run Exit
        // sets a flag instead and ends that file only.
        context->status = -2;
        return next;
    case QekChart:
        CopyString(chartFile, run->fileName, kQekFileNameLength);
        // Drawn at once only when ResetState follows directly. Otherwise the file name stays in
        // chartFile for a ChartBlock further on.
        if (next && GetNodeOpcode(next, 0) == QekResetState)
            DrawQekChart(context, run->styleBlockFirst ? run->styleBlockFirst->next : nullptr,
                         run->styleBlockLast, chartFile,
                         run->dataBlockFirst ? run->dataBlockFirst->next : nullptr,
                         run->dataBlockLast);
        return next;
    case QekChartBlock:
        if (run->dataBlockLast)
            DrawQekChart(context, run->styleBlockFirst ? run->styleBlockFirst->next : nullptr,
                         run->styleBlockLast, chartFile, run->dataBlockFirst->next,
                         run->dataBlockLast);
        return next;
    case QekTextBlock:
        if (run->dataBlockLast)
            DrawQekTextBlock(context, run->styleBlockFirst ? run->styleBlockFirst->next : nullptr,
                             run->styleBlockLast, run->dataBlockFirst->next, run->dataBlockLast);
        return next;
    // These were fully handled in RunQekLine.
    case QekResetState:
    case QekChartStyle:
    case QekTextStyle:
    case QekSmartObject:
        return next;
    default:
        // True means the statement was Pause, Stop or Prompt, so there is nothing to draw.
        if (!RunPauseStopPrompt(context, run)) ExecuteQekPrimitive(context, run);
        return next;
    }
}

} // namespace

std::int16_t RunQekLine(DrawingContext* context, QekRunState* run, int flags) {
    if (!context || !run || !run->line) return -2;
    const std::int16_t parsed = ParseQekLine(run);
    // Passed on without a message, unlike -2, which is reported as an undefined variable when the
    // line is really run.
    if (parsed == -1) return -1;
    if (parsed == -2) return VariableError(run, flags, ErrorUndefinedVariable);
    // Counted whatever the flags say, so the depth is also kept when lines are parsed without
    // being executed.
    if (run->opcode == QekSaveState) ++run->blockDepth;
    if (run->opcode == QekResetState) --run->blockDepth;
    const bool execute = (flags & kRunExecute) != 0;
    switch (run->opcode) {
    case QekNone:
        if (!IsVariableStatement(run->line)) return 0;
        [[fallthrough]];
    case QekEndBlock: {
        // A first word that is no code, and a "#E" outside any block, is an assignment.
        const std::int16_t error = RunAssignment(run);
        return error ? VariableError(run, flags, error) : 0;
    }
    case QekQDef: {
        const std::int16_t error = RunQDefStatement(run);
        return error ? VariableError(run, flags, error) : 0;
    }
    case QekSaveState:
        return SaveStateLine(context, run, flags);
    case QekResetState:
        ResetStateLine(context, run, flags);
        return 0;
    case QekSmartObject:
        // Without a node the line comes from a file, and the file run reads the block itself. The
        // same holds for the chart and text blocks below.
        if (execute && run->node) SmartObjectLine(context, run);
        return 0;
    case QekChartStyle:
    case QekChartBlock:
    case QekTextStyle:
    case QekTextBlock:
        if (execute && run->node) RecordBlock(run);
        return 0;
    default: {
        const std::int16_t result = ApplyQekStatement(context, run, flags);
        return result;
    }
    }
}

void RunQekList(DrawingContext* context, TextLine* first) {
    if (!context) return;
    ListRun storage{};
    QekRunState& run = storage.run;
    run.stateStack = storage.states;
    // The list takes the place of the context's drawing so that label searches stay within it. The
    // old one is put back at the end, so the loop must be left by break, never by return.
    LineList drawing = context->drawing;
    context->drawing = first;
    BeginQekRun(context, &run);
    TextLine* objectStart = nullptr;
    char chartFile[kQekFileNameLength + 1] = "";
    run.node = first;
    while (run.node && context->status == 0) {
        ++run.lineNumber;
        run.line = GetLineText(run.node);
        if (RunQekLine(context, &run, kRunAll) != 0 || context->status != 0) break;
        TextLine* next = StepListRun(context, &run, &objectStart, chartFile);
        if (context->status != 0) break;
        // Set after the step, so that while a line runs this still names the line before it;
        // ResetStateLine depends on that.
        run.previousOpcode = run.opcode;
        run.node = next;
    }
    EndQekRun(context, &run);
    context->drawing = drawing;
}

void BeginQekRun(DrawingContext* context, QekRunState* run) {
    // The base level of the run: it brings the depth to 1, the value EndQekRun expects when every
    // SaveState has had its ResetState.
    SaveGraphicsState(context, run);
    const GxAttributes& a = context->state.attributes;
    const RECT clip{a.clipLeft, a.clipTop, a.clipRight, a.clipBottom};
    SetClipMode(&clip, 1);
}

void EndQekRun(DrawingContext* context, QekRunState* run) {
    // An unbalanced depth is reported only when no earlier error is set.
    if (context->status == 0 && run->stateDepth != 1) context->status = ErrorStateMismatch;
    while (run->stateDepth > 0) {
        // Held across each restore, so that unwinding cannot replace the result of the run.
        const std::int16_t status = context->status;
        RestoreGraphicsState(context, run);
        context->status = status;
    }
}

// On false nothing was counted, so the caller must not call LeaveQekNesting.
bool EnterQekNesting(DrawingContext* context) {
    if (nesting >= kQekNestingLimit) {
        if (context && context->status == 0) context->status = ErrorQekCallStack;
        return false;
    }
    ++nesting;
    return true;
}

void LeaveQekNesting() {
    if (nesting > 0) --nesting;
}

void PollAtJump(DrawingContext* context) {
    if (context->status != 0) return;
    if (CheckUserAbort() || ((context->outputKind & kOutputPrinter) && HostIsPrintAborted()))
        context->status = -2;
}

void PollPrintJob(DrawingContext* context) {
    if (!(context->outputKind & kOutputPrinter)) return;
    MSG msg;
    // The message stays in the queue; the call itself gives Windows the chance to deliver sent
    // messages to this thread's windows during a long print.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    if (HostIsPrintAborted()) context->status = -2;
}

// Returns true when the statement was dealt with here, even if it had no effect, so that the
// caller does not try to draw it.
bool RunPauseStopPrompt(DrawingContext* context, QekRunState* run) {
    switch (run->opcode) {
    case QekStop:
        context->status = ErrorStop;
        return true;
    case QekPause:
        // Only a device output waits. The count is limited to 0 to 6000, which fits the 16-bit
        // argument, and the result of the wait becomes the status.
        if (IsDeviceOutput(context)) {
            const double n = std::clamp(run->argX[0], 0.0, 6000.0);
            context->status = WaitHundredths(static_cast<std::int16_t>(n));
        }
        return true;
    case QekPrompt: {
        // Without an active window of its own the run ends here instead of waiting for input.
        if (!context->window || context->window != GetActiveWindow()) {
            context->status = -2;
            return true;
        }
        HostHooks* hooks = GetHostHooks();
        // With no hook installed Prompt does nothing and the run goes on.
        if (!hooks->waitPointerEvent) return true;
        POINT p{};
        GetCursorPos(&p);
        // The hook receives the pointer position in client coordinates as its starting values.
        ScreenToClient(context->window, &p);
        MessageBeep(0);
        int x = p.x, y = p.y;
        char character = 0;
        const int event = hooks->waitPointerEvent(&x, &y, &character, 1);
        // The right button and Escape end the run; any other event continues it.
        if (event == kPointerRightButton || event == kPointerEscape) context->status = -2;
        return true;
    }
    default:
        return false;
    }
}

bool IsLabelLine(const char* text, const char* label) {
    while (*text == ' ') ++text;
    // The whole rest of the line must equal the label, ignoring case: ":Top" matches "TOP", while
    // ":Top 2" does not. Only blanks before the colon are skipped.
    return text[0] == ':' && lstrcmpiA(text + 1, label) == 0;
}
