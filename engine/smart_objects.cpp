/*
 * Carries a change of one named object over to the objects that listen to it, by rewriting lines
 * of the drawing. AddSmartObject puts a record on the queue, and each call of UpdateSmartObjects
 * takes the first one and runs the drawing to keep names, variables and state current. At each
 * SmartObject block ProcessBlock matches the Listen lines against the record, and ApplyRule edits
 * the Translate or Print line after the block. A rewritten object may queue a record of its own,
 * so a chain advances one link per call. ParseSmartConstraint fills the context's constraint
 * fields from the block's other lines.
 */
#include "engine/smart_objects.h"

#include "base/line_list.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "base/user_abort.h"
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/drawing_context.h"
#include "engine/editor_hooks.h"
#include "engine/error_messages.h"
#include "engine/host_hooks.h"
#include "engine/qek_command_table.h"
#include "engine/qek_command_writer.h"
#include "engine/qek_interpreter.h"
#include "engine/qek_line_parser.h"
#include "engine/qek_run_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// The text after the key when the line starts with it (ignoring case), else null.
const char* AfterKey(const char* text, const char* key) {
    // A text shorter than the key stops here too, because its terminating zero differs from the
    // key's next character, so nothing past the end is read.
    for (; *key; ++key, ++text)
        if (Upper(*text) != Upper(*key)) return nullptr;
    return text;
}

const char* SkipBlanks(const char* text) {
    while (*text == ' ') ++text;
    return text;
}

// A decimal fraction with '.'; the text after it goes to *end.
float ReadNumber(const char* text, const char** end) {
    text = SkipBlanks(text);
    const char* start = text;
    bool negative = false;
    // The sign is taken by hand because from_chars does not accept a leading plus.
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    double value = 0;
    auto result =
        std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    // When no digits follow, *end goes back to before the sign and the result is 0, so the caller
    // can tell that nothing was consumed.
    if (end) *end = result.ptr == text ? start : result.ptr;
    return static_cast<float>(negative ? -value : value);
}

// The two values are separated by blanks, and a missing one reads as 0: "100 500" gives 100 and
// 500, "100" gives 100 and 0.
void ReadTwo(const char* text, float out[2]) {
    const char* rest = text;
    out[0] = ReadNumber(rest, &rest);
    out[1] = ReadNumber(rest, &rest);
}

// A range key: the two values (the second first when swapped) and their canvas pixels.
enum class RangeKind { ConstrainX, ConstrainY, SizeX, SizeY };

// Positions take in the origin and the scroll offset, sizes only scale and zoom. With dpi 100,
// scale 0.1, zoom 1, originX 0 and scrollX 1, ConstrainX 2000 becomes 0 + 200 - 100 = pixel 100,
// while SizeX 2000 becomes 200.
float RangePixel(const GraphicsState& state, RangeKind kind, float v) {
    const AppSettings* s = GetSettings();
    const float dpi = static_cast<float>(state.dpi);
    switch (kind) {
    case RangeKind::ConstrainX:
        return state.originX + v * state.deviceScaleX * s->zoom - dpi * s->scrollX * s->zoom;
    case RangeKind::ConstrainY:
        // The signs are opposite to the X case because drawing units grow upward and pixel rows
        // grow downward.
        return state.originY - v * state.deviceScaleY * s->zoom + dpi * s->scrollY * s->zoom;
    case RangeKind::SizeX:
        return v * s->zoom * state.deviceScaleX;
    default:
        return v * s->zoom * state.deviceScaleY;
    }
}

void SetRange(const GraphicsState& state, SmartRange& range, const char* text, RangeKind kind) {
    float values[2];
    ReadTwo(text, values);
    // For "ConstrainY=100 500" value[0] becomes 500 and value[1] 100. With positive scale and zoom
    // the larger Y has the smaller pixel row, so pixel[0] is then the upper limit on the canvas.
    const bool swapped = kind == RangeKind::ConstrainY || kind == RangeKind::SizeY;
    range.set = 1;
    range.value[0] = swapped ? values[1] : values[0];
    range.value[1] = swapped ? values[0] : values[1];
    for (int i = 0; i < 2; ++i)
        range.pixel[i] = RoundToLong(RangePixel(state, kind, range.value[i]));
}

// Listener rule: mode (1 Tie, 2 Min, 3 Max, 4 Val), source and target (1 L ... 10 P).
struct ListenRule {
    std::int16_t command = 0;
    int mode = 0;
    int source = 0;
    int target = 0;
    float offset = 0;
};

int EdgeCode(char c) {
    // The position in this string is the code that SourceValue and ApplyRule switch on, so the
    // order must match their cases: L is 1, R is 2, X is 5, P is 10.
    const char* codes = "LRTBXYWHAP";
    const char* at = std::strchr(codes, Upper(c));
    // strchr also finds the terminating zero, so an absent letter needs the separate test of c to
    // give 0.
    return c && at ? static_cast<int>(at - codes) + 1 : 0;
}

// "FR OpCode=Tie/R/L Offset=100 ..." after the listened object's name.
ListenRule ReadRule(const char* text) {
    ListenRule rule;
    text = SkipBlanks(text);
    char word[8] = "";
    std::size_t length = std::strcspn(text, " ");
    if (length < sizeof word) {
        std::memcpy(word, text, length);
        word[length] = '\0';
        rule.command = GetTextOpcode(word, 0);
    }
    for (const char* p = text; *p; ++p) {
        // Keys count only at the start of a word, not in the middle of one.
        if (p != text && p[-1] != ' ') continue;
        if (const char* op = AfterKey(p, "OpCode=")) {
            static const char* const modes[] = {"Tie/", "Min/", "Max/", "Val/"};
            for (int m = 0; m < 4; ++m) {
                if (const char* rest = AfterKey(op, modes[m])) {
                    rule.mode = m + 1;
                    rule.source = EdgeCode(rest[0]);
                    // With one letter the same edge serves both sides, so "Tie/R" ties right edge
                    // to right edge. Testing rest[0] first keeps rest[1] from being read past the
                    // end of the text.
                    rule.target = rest[0] && rest[1] == '/' ? EdgeCode(rest[2]) : rule.source;
                }
            }
        } else if (const char* offset = AfterKey(p, "Offset=")) {
            rule.offset = ReadNumber(offset, nullptr);
        }
    }
    return rule;
}

float SourceValue(const SmartObject& s, int code) {
    switch (code) {
    case 1:
        return s.x1;
    case 2:
        return s.x2;
    case 3:
        return s.y1;
    case 4:
        return s.y2;
    case 5:
        return (s.x1 + s.x2) / 2;
    case 6:
        return (s.y1 + s.y2) / 2;
    case 7:
        return s.width;
    case 8:
        return s.height;
    case 9:
        return s.width * s.height;
    case 10:
        return 2 * (s.width + s.height);
    default:
        return 0;
    }
}

struct Box {
    float x1, y1, x2, y2;
};

// One listener line's effect, worked out on the lines after the block.
struct BlockWork {
    DrawingContext* document;
    QekRunState* run;
    const SmartObject* source;
    bool rewritten = false;
    bool haveOldBox = false;
    Box oldBox{};
    Box newBox{};
    bool selectionChanged = false;
};

// Reads a line's first point (parse only) with a scratch copy of the run's variables.
bool ParseArguments(const QekRunState* run, TextLine* line, double* x, double* y) {
    // Parsing writes the line and its arguments into the run, so a copy is used and the run's own
    // values stay intact for the rest of the pass.
    QekRunState scratch = *run;
    scratch.line = GetLineText(line);
    if (ParseQekLine(&scratch) != 0) return false;
    *x = scratch.argX[0];
    *y = scratch.argY[0];
    return true;
}

void Rewrite(BlockWork& work, TextLine* line, const char* text) {
    // The line pointer should not be used after this call. The hook gets both the old and the new
    // line, and a nonzero answer makes UpdateSmartObjects tell the editor that its selection is
    // gone.
    TextLine* now = ReplaceLineText(&work.document->drawing, line, text, 0);
    if (GetHostHooks()->lineReplaced && GetHostHooks()->lineReplaced(line, now))
        work.selectionChanged = true;
    work.rewritten = true;
}

void ApplyRule(BlockWork& work, const ListenRule& rule) {
    if (rule.command != QekFrame && rule.command != QekPrint) return;
    if (rule.mode == 0 || rule.source == 0) return;
    // Each search starts from the line found before it, first Translate, then Scale, then the
    // Frame or Print, and a missing one cancels the rule. Searching anew for each rule picks up a
    // line that an earlier rule of the same block has replaced.
    TextLine* translate =
        FindMatchingLine(nullptr, work.run->smartBlockLast, QekTranslate, 1, nullptr, 0);
    TextLine* scale =
        translate ? FindMatchingLine(nullptr, translate, QekScale, 1, nullptr, 0) : nullptr;
    TextLine* target =
        scale ? FindMatchingLine(nullptr, scale, rule.command, 1, nullptr, 0) : nullptr;
    if (!target) return;
    double tx, ty, sx, sy, w = 0, h = 0;
    if (!ParseArguments(work.run, translate, &tx, &ty) ||
        !ParseArguments(work.run, scale, &sx, &sy) ||
        (rule.command == QekFrame && !ParseArguments(work.run, target, &w, &h)))
        return;
    float v = SourceValue(*work.source, rule.source);
    if (rule.offset != 0) v += rule.offset;
    char text[kQekLineLength + 1];
    if (rule.command == QekFrame) {
        // The Translate gives one corner and the Frame's point times the Scale gives the extent:
        // Translate 100,200, Scale 2,2 and Frame 50,30 span 100 to 200 in x and 200 to 260 in y.
        const Box old{static_cast<float>(tx), static_cast<float>(ty),
                      static_cast<float>(tx + w * sx), static_cast<float>(ty + h * sy)};
        // Only the first rule that gets here sets the old box, so after several moves the repaint
        // still covers the place where the object stood before the block was handled.
        if (!work.haveOldBox) {
            work.oldBox = old;
            work.haveOldBox = true;
        }
        double edge = 0;
        bool moveX = true;
        switch (rule.target) {
        case 1:
            edge = tx;
            break;
        case 2:
            edge = tx + w * sx;
            break;
        case 5:
            edge = tx + w * sx / 2;
            break;
        case 3:
            edge = ty + h * sy;
            moveX = false;
            break;
        case 4:
            edge = ty;
            moveX = false;
            break;
        case 6:
            edge = ty + h * sy / 2;
            moveX = false;
            break;
        default:
            return;
        }
        // Tie moves either way, Min only upward in value and Max only downward, and differences
        // under 10 units are ignored. A rule that is already met thus rewrites nothing and queues
        // nothing. With the right edge at 200 and v at 600, Tie adds 400 to tx; at v 205 nothing
        // moves.
        const double diff = v - edge;
        const bool move = (rule.mode == 1 && std::fabs(diff) >= 10) ||
                          (rule.mode == 2 && diff >= 10) || (rule.mode == 3 && diff <= -10);
        if (!move) return;
        (moveX ? tx : ty) += diff;
        // The same limits as every written Translate.
        tx = std::clamp(tx, -1000000.0, 1000000.0);
        ty = std::clamp(ty, -1000000.0, 1000000.0);
        char x[32], y[32];
        FormatQekNumber(x, sizeof x, tx, 0);
        FormatQekNumber(y, sizeof y, ty, 0);
        std::snprintf(text, sizeof text, "TR %s,%s", x, y);
        work.newBox = Box{static_cast<float>(tx), static_cast<float>(ty),
                          static_cast<float>(tx + w * sx), static_cast<float>(ty + h * sy)};
        // Only the Translate line changes, so the object shifts as a whole and keeps its size even
        // when the rule targets its right or top edge.
        Rewrite(work, translate, text);
        return;
    }
    // The text is not measured; a fixed area of 800 by 200 units from the Translate point stands
    // for it when repainting.
    const Box old{static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(tx + 800),
                  static_cast<float>(ty + 200)};
    if (!work.haveOldBox) {
        work.oldBox = old;
        work.haveOldBox = true;
    }
    if (rule.mode != 4) return;
    char value[48];
    // The offset is already in v, so it is scaled too: width 400, offset 100 and factor 0.5 print
    // 250.
    FormatQekNumber(value, sizeof value, work.document->state.smart.conversionFactor * v, 2);
    // A Print with a position keeps it; the value replaces only the text.
    const char* line = GetLineText(target);
    const char* quote = std::strchr(line, '"');
    const std::size_t head = quote ? static_cast<std::size_t>(quote - line) : 0;
    // The 2 counts the quotes around the value. A result that would exceed the line length falls
    // back to the plain form without the position.
    if (head > 0 && head + std::strlen(value) + 2 <= kQekLineLength)
        std::snprintf(text, sizeof text, "%.*s\"%s\"", static_cast<int>(head), line, value);
    else
        std::snprintf(text, sizeof text, "PR \"%s\"", value);
    work.newBox = old;
    Rewrite(work, target, text);
}

void ProcessBlock(BlockWork& work) {
    DrawingContext* document = work.document;
    const SmartObject& source = *work.source;
    const char* ownName = document->state.objectName;
    // Lines are taken in order, so a Conv_Factor line read here applies to the Listen lines below
    // it.
    for (TextLine* line = work.run->smartBlockFirst->next; line && line != work.run->smartBlockLast;
         line = line->next) {
        const char* text = SkipBlanks(GetLineText(line));
        const char* listen = AfterKey(text, "Listen=");
        if (!listen) {
            ParseSmartConstraint(document, text, kSmartConversion | kSmartConstraints);
            continue;
        }
        const char* p = SkipBlanks(listen);
        while (*p) {
            const std::size_t length = std::strcspn(p, " ");
            // Names match as whole words, ignoring case, so "Box" does not match "Box2". An empty
            // source name matches nothing.
            if (length == std::strlen(source.name) && length > 0 &&
                strncasecmp(p, source.name, length) == 0)
                break;
            p = SkipBlanks(p + length);
        }
        if (!*p) continue;
        const char* rest = SkipBlanks(p + std::strlen(source.name));
        if (lstrcmpiA(work.run->desc1, "DEBUG") == 0) {
            char title[128];
            std::snprintf(title, sizeof title, "Smart Name = %s  :  Listen Name = %s", ownName,
                          source.name);
            if (GetSettings()->mainWindow) SetWindowTextA(GetSettings()->mainWindow, title);
            SoundBeep();
            WaitHundredths(10);
        }
        // An object does not follow itself, and a name with no rule after it has nothing to apply.
        if (lstrcmpiA(ownName, source.name) == 0 || !*rest) continue;
        ApplyRule(work, ReadRule(rest));
    }
    if (!work.rewritten) return;
    // Both places need repainting: the old one to remove the former image, the new one to show the
    // result.
    InvalidateWorldRect(document, work.oldBox.x1, work.oldBox.y2, work.oldBox.x2, work.oldBox.y1);
    InvalidateWorldRect(document, work.newBox.x1, work.newBox.y2, work.newBox.x2, work.newBox.y1);
    // Only a named object can be listened to, so an unnamed one ends the chain. A record of
    // generation 15 still queues one of generation 16, which is applied but queues nothing
    // further.
    if (ownName[0] && lstrcmpiA(ownName, source.name) != 0 &&
        source.generation < kSmartPropagationLimit) {
        SmartObject moved{};
        moved.kind = source.kind;
        moved.generation = static_cast<std::int16_t>(source.generation + 1);
        CopyString(moved.name, ownName, sizeof moved.name - 1);
        CopyString(moved.sourceName, source.name, sizeof moved.sourceName - 1);
        moved.x1 = work.newBox.x1;
        moved.y1 = work.newBox.y1;
        moved.x2 = work.newBox.x2;
        moved.y2 = work.newBox.y2;
        moved.width = std::fabs(moved.x2 - moved.x1);
        moved.height = std::fabs(moved.y1 - moved.y2);
        InsertLine(&document->smartObjects, nullptr, &moved, sizeof moved, 1);
    }
}

} // namespace

// Fields whose key does not occur keep their earlier values, and an unknown line is ignored.
// Conv_Factor is tested first and needs its own flag; the other keys are skipped unless
// kSmartConstraints is set.
int ParseSmartConstraint(DrawingContext* context, const char* line, int flags) {
    if (!context || !line) return 0;
    SmartConstraints& smart = context->state.smart;
    const char* text = SkipBlanks(line);
    if (flags & kSmartConversion) {
        if (const char* value = AfterKey(text, "Conv_Factor=")) {
            smart.conversionFactor = ReadNumber(value, nullptr);
            return 0;
        }
    }
    if (!(flags & kSmartConstraints)) return 0;
    const GraphicsState& state = context->state;
    if (AfterKey(text, "LockObject")) {
        smart.lockFlag = 1;
    } else if (const char* words = AfterKey(text, "NailObject=")) {
        char upper[kQekLineLength + 1];
        std::size_t n = 0;
        for (; words[n] && n < kQekLineLength; ++n) upper[n] = Upper(words[n]);
        upper[n] = '\0';
        // Every word adds its bits; the order of the words does not matter.
        std::int16_t bits = 0;
        if (std::strstr(upper, "LEFT")) bits |= 1;
        if (std::strstr(upper, "RIGHT")) bits |= 2;
        if (std::strstr(upper, "TOP")) bits |= 4;
        if (std::strstr(upper, "BOTTOM")) bits |= 8;
        if (std::strstr(upper, "ALL")) bits |= 0xF;
        // The new set replaces the earlier one: "Left Top" gives 1 + 4 = 5.
        smart.nailBits = bits;
    } else if (const char* x = AfterKey(text, "ConstrainX=")) {
        SetRange(state, smart.constrainX, x, RangeKind::ConstrainX);
    } else if (const char* y = AfterKey(text, "ConstrainY=")) {
        SetRange(state, smart.constrainY, y, RangeKind::ConstrainY);
    } else if (const char* sx = AfterKey(text, "SizeX=")) {
        SetRange(state, smart.sizeX, sx, RangeKind::SizeX);
    } else if (const char* sy = AfterKey(text, "SizeY=")) {
        SetRange(state, smart.sizeY, sy, RangeKind::SizeY);
    }
    return 0;
}

// The caller fills in the box, kind and generation before the call. A fresh change needs
// generation 0 to get the full propagation length.
int AddSmartObject(DrawingContext* context, SmartObject* record) {
    if (!context || !record) return ErrorOutOfMemory;
    CopyString(record->name, context->state.objectName, sizeof record->name - 1);
    record->width = std::fabs(record->x2 - record->x1);
    record->height = std::fabs(record->y1 - record->y2);
    return InsertLine(&context->smartObjects, nullptr, record, sizeof *record, 1)
               ? 0
               : ErrorOutOfMemory;
}

int UpdateSmartObjects(DrawingContext* document) {
    if (!document) return -1;
    AppSettings* settings = GetSettings();
    if (!(settings->options & OptionIdleMode)) return -1;
    if (!document->smartObjects) return -2;
    // Setting up the context for the canvas window overwrites the document's own, so the whole of
    // it is kept and put back on every way out from here.
    const DrawingContext saved = *document;
    if (InitDrawingContext(settings->canvasWindow, nullptr, document, kOutputWindow) != 0) {
        *document = saved;
        // The whole queue is dropped, not just its first record, so these changes are not tried
        // again on a later call.
        FreeLineList(&document->smartObjects);
        return -1;
    }
    SmartObject source;
    // A record is stored as the bytes of a list line. The local copy serves the whole pass while
    // ProcessBlock appends new records to the same list.
    std::memcpy(&source, GetLineText(document->smartObjects), sizeof source);

    struct Storage {
        QekRunState run;
        GraphicsState states[kQekSavedStates];
    } storage{};
    bool selectionChanged = false;
    QekRunState& run = storage.run;
    // The saved states live in the same local storage as the run, so the pointer stays valid for
    // the whole pass.
    run.stateStack = storage.states;
    SaveGraphicsState(document, &run);
    for (TextLine* node = document->drawing; node && document->status == 0;) {
        run.node = node;
        ++run.lineNumber;
        run.line = GetLineText(node);
        // The lines are really run, not just searched, because the block handling depends on the
        // object name, variables and block limits that the run has reached.
        if (RunQekLine(document, &run, kRunAll) != 0 || document->status != 0) break;
        // The block is handled once, at its first line and after it has run, when smartBlockLast
        // is known. The lines rewritten below it are then run in their new form.
        if (run.opcode == QekSmartObject && run.smartBlockFirst == node) {
            BlockWork work{document, &run, &source};
            ProcessBlock(work);
            selectionChanged = selectionChanged || work.selectionChanged;
        }
        run.previousOpcode = run.opcode;
        // Taken from run.node rather than node, so that reading goes on from wherever the command
        // left the run.
        node = run.node->next;
    }
    while (run.stateDepth > 0) RestoreGraphicsState(document, &run);
    // Rewriting and queueing can change the heads of both lists, so the current ones are carried
    // over the restored context; the saved heads could be stale.
    LineList drawing = document->drawing;
    LineList queue = document->smartObjects;
    *document = saved;
    document->drawing = drawing;
    document->smartObjects = queue;
    // New records were appended behind it, so the first one is still the record just handled.
    // Removing it lets the next call take the following one.
    DeleteLine(&document->smartObjects, document->smartObjects);
    if (selectionChanged) {
        if (GetEditorHooks()->runEditOperation)
            GetEditorHooks()->runEditOperation(kEditSelectionGone);
        RequestRedraw(kRedrawCanvas);
    }
    RequestRedraw(kRedrawMain);
    return document->smartObjects ? -2 : 0;
}
