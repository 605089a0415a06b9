/*
 * Reads and writes one property of the selected object, chosen by a key, by working on the
 * drawing's text lines and on the selection record that points into them. Reads copy from the
 * context state, the record or a block's lines into the caller's buffer. Writes replace, insert or
 * delete lines and then run the reselect operation, so that the record matches the changed
 * drawing. A replaced line may move, so replacement goes through a helper that also corrects the
 * pointers in the record and in the selection entries. The header key is the exception: it
 * concerns the whole drawing and needs no selection.
 */
#include "editor/object_properties.h"

#include "base/strings.h"
#include "base/text_files.h"
#include "editor/drawing_header.h"
#include "editor/edit_operations.h"
#include "editor/new_objects.h"
#include "editor/selection_seam.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "engine/error_messages.h"
#include "engine/graphics_kernel.h"
#include "engine/qek_command_table.h"
#include "engine/qek_command_writer.h"
#include "engine/qek_line_parser.h"
#include "engine/qek_run_state.h"
#include "engine/text_style_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

namespace {

constexpr std::uint32_t kQekFileType = 0x100;
constexpr int kChartDataFileError = 22;

// A null line counts as QekNone, so callers can pass a pointer they have not checked.
std::int16_t Opcode(const TextLine* line) {
    return line ? GetNodeOpcode(line, 0) : std::int16_t{QekNone};
}

const char* Keyword(std::int16_t opcode) {
    return GetQekKeyword(opcode, 0);
}

// A fresh parse-only run of one line; its opcode (QekNone for a comment or a refused line).
struct LineParse {
    std::unique_ptr<QekRunState> run = std::make_unique<QekRunState>();
    std::int16_t Parse(const char* text) {
        // The same run serves many lines, so it is zeroed before each parse; otherwise arguments
        // of the line before could be taken for those of this one.
        std::memset(run.get(), 0, sizeof *run);
        // The run needs a writable line, so it gets a copy. The copy ends with this call, and
        // run->line must not be read afterwards.
        std::string copy(text);
        run->line = copy.data();
        if (ParseQekLine(run.get()) != 0) return QekNone;
        return run->opcode;
    }
};

// Halves go upward on both sides of zero: 2.5 gives floor(3.0) = 3, while -2.5 gives floor(-2.0) =
// -2.
long RoundToLong(double v) {
    return static_cast<long>(std::floor(v + 0.5));
}

// One header line into the block; false when the header ends here.
bool ReadHeaderLine(LineParse& parse, const char* text, DrawingHeaderBlock* header) {
    // A header line begins with a semicolon. Such a line that parses to nothing is stepped over as
    // a comment, while an opcode other than the three below, the end-of-header line included,
    // stops the reading.
    if (text[0] != ';') return false;
    switch (parse.Parse(text)) {
    case QekBRect:
        header->left = static_cast<std::int32_t>(RoundToLong(parse.run->argX[0]));
        header->top = static_cast<std::int32_t>(RoundToLong(parse.run->argY[0]));
        header->right = static_cast<std::int32_t>(RoundToLong(parse.run->argX[1]));
        header->bottom = static_cast<std::int32_t>(RoundToLong(parse.run->argY[1]));
        return true;
    case QekDesc1:
        CopyString(header->desc1, parse.run->desc1, 63);
        return true;
    case QekDesc2:
        CopyString(header->desc2, parse.run->desc2, 63);
        return true;
    case QekNone:
        return true;
    default:
        return false;
    }
}

// The path in the block picks the source: an empty one means the open drawing, any other names a
// file. Bounds and descriptions are cleared first, so whatever the header lacks stays zero or
// empty, also when the result is -1.
std::int16_t ReadHeader(DrawingHeaderBlock* header) {
    header->left = header->top = header->right = header->bottom = 0;
    header->desc1[0] = header->desc2[0] = '\0';
    // The path is input from the caller, so it gets its terminator before it is read as a string.
    header->path[sizeof header->path - 1] = '\0';
    LineParse parse;
    if (header->path[0] == '\0') {
        const TextLine* line = GetDrawingDocument()->drawing;
        if (!line) return -1;
        for (; line; line = line->next) {
            // A line of the drawing may be longer than the buffer; 255 characters of it are parsed
            // at most.
            char text[256];
            CopyString(text, GetLineText(line), 255);
            if (!ReadHeaderLine(parse, text, header)) break;
        }
        return 0;
    }
    // The type is checked before opening, so a file of another kind is refused and not searched
    // for header lines.
    if (GetFileType(header->path) != kQekFileType) return -1;
    char folder[1] = "", path[260], opened[260];
    CopyString(path, header->path, 259);
    std::FILE* file = OpenPathFile(folder, path, opened, "rb");
    if (!file) return -1;
    char text[253];
    // The limit passed is 252, so a call stores at most 251 characters, line end included. A
    // longer line arrives without its end and stops the loop.
    while (std::fgets(text, sizeof text - 1, file)) {
        std::size_t length = std::strlen(text);
        // A line without its end is the file's cut-off last line, or longer than a header line.
        if (length == 0 || text[length - 1] != '\n') break;
        text[--length] = '\0';
        // The file is opened in binary mode, so a carriage return before the line feed is still
        // there and has to go before the parse.
        if (length > 0 && text[length - 1] == '\r') text[--length] = '\0';
        if (!ReadHeaderLine(parse, text, header)) break;
    }
    std::fclose(file);
    return 0;
}

// The line fields of the record and of every selection entry follow a line that moved.
void Retarget(DrawingContext* c, SelectionRecord* r, const TextLine* old, TextLine* now) {
    // The replacement may hand back the same line, and then every pointer is still right.
    if (old == now) return;
    RetargetRecordLines(r, old, now);
    // The entries hold records of their own. If only r were corrected, they would keep pointing at
    // a line that is no longer in the drawing.
    for (TextLine* e = c->selection; e; e = e->next)
        RetargetRecordLines(&EntryOf(e)->record, old, now);
}

// Returns the line that now holds the text. Callers must go on from this pointer, because the one
// they passed in may have left the list.
TextLine* Replace(DrawingContext* c, SelectionRecord* r, TextLine* line, const char* text) {
    TextLine* now = ReplaceLineText(&c->drawing, line, text, 0);
    Retarget(c, r, line, now);
    return now;
}

// Removes a line; the fields that named it are cleared.
void Remove(DrawingContext* c, SelectionRecord* r, TextLine* line) {
    DeleteLine(&c->drawing, line);
    Retarget(c, r, line, nullptr);
}

std::string Quoted(std::int16_t opcode, const char* text) {
    return std::string(Keyword(opcode)) + " \"" + text + "\"";
}

// The line that stands for the drawn body; WriteRotation inserts in front of it. A path may have
// been located at a later LineTo or CurveTo, so its first MoveTo is used instead.
TextLine* BodyLine(const SelectionRecord* r) {
    const bool path = r->kind == QekMoveTo || r->kind == QekCurveTo || r->kind == QekLineTo;
    return path ? r->firstMoveToLine : r->locatedLine;
}

// Empties a block's body, or makes a new empty block before the anchor. False when neither the
// block nor the anchor exists or the new lines cannot be stored.
bool ResetBlockBody(DrawingContext* c, SelectionRecord* r, TextLine** blockLine, TextLine** endLine,
                    std::int16_t startOpcode, TextLine* anchor) {
    if (*blockLine && *endLine) {
        // When the end follows the start directly, the body is empty. Cutting then would take the
        // end line as first and the start line as last, which is no valid range.
        if ((*blockLine)->next != *endLine) {
            TextLine* first = (*blockLine)->next;
            TextLine* last = (*endLine)->prev;
            // The pointers are cleared while the lines still exist and can be walked. The test for
            // the last line comes after the work, so a body of a single line is covered too.
            for (TextLine* l = first;; l = l->next) {
                Retarget(c, r, l, nullptr);
                if (l == last) break;
            }
            LineList cut = CutLineRange(&c->drawing, first, last);
            FreeLineList(&cut);
        }
        return true;
    }
    if (!anchor) return false;
    // Both lines are inserted before the same anchor, start first, which gives the order start,
    // end, anchor.
    TextLine* start = InsertLine(&c->drawing, anchor, Keyword(startOpcode), 0, 0);
    if (!start) return false;
    TextLine* end = InsertLine(&c->drawing, anchor, Keyword(QekEndBlock), 0, 0);
    if (!end) {
        // Without its end the start line would leave an open block in the drawing, so it is taken
        // out again.
        DeleteLine(&c->drawing, start);
        return false;
    }
    *blockLine = start;
    *endLine = end;
    return true;
}

// Body lines go in before the block's end, keeping their order.
struct BodyWriter {
    DrawingContext* c;
    TextLine* end;
    bool Add(const char* text) { return InsertLine(&c->drawing, end, text, 0, 0) != nullptr; }
    // The form the chart format hook calls. The cookie must point to a BodyWriter that lives until
    // the hook returns.
    static void Emit(void* cookie, const char* text) {
        static_cast<BodyWriter*>(cookie)->Add(text);
    }
};

// Expects a buffer that is already zeroed, as ReadObjectProperty provides: for an object without
// text nothing is written, and the length at the end is then 0.
std::int16_t ReadText(const SelectionRecord* r, char* out, int size) {
    if (r->kind == QekPrint) {
        CopyString(out, r->text, static_cast<std::int16_t>(std::min(size - 1, 255)));
    } else if (r->kind == QekFrame && r->subkind == FrameTextBlock && r->dataBlockLine &&
               r->dataBlockEndLine) {
        int length = 0;
        for (const TextLine* l = r->dataBlockLine->next; l && l != r->dataBlockEndLine;
             l = l->next) {
            const char* text = GetLineText(l);
            const int n = static_cast<int>(std::strlen(text));
            // Lines go in whole or not at all. A line needs its n characters, two for the line end
            // and a terminator, and the test keeps one more in reserve: with size 64 and length
            // 50, a line of 9 fits (63) and one of 10 (64) ends the loop.
            if (length + n + 4 >= size) break;
            std::memcpy(out + length, text, static_cast<std::size_t>(n));
            length += n;
            out[length++] = '\r';
            out[length++] = '\n';
            out[length] = '\0';
        }
    }
    return static_cast<std::int16_t>(std::strlen(out));
}

void CopyFileName(char* out, int size, const char* name) {
    CopyString(out, name, static_cast<std::int16_t>(std::min(size - 1, 259)));
}

} // namespace

// One set shared by the whole program, with every hook null at first. The chart reads and writes
// therefore test a hook before calling it.
ChartPropertyHooks* GetChartPropertyHooks() {
    static ChartPropertyHooks hooks{};
    return &hooks;
}

// Returns a pointer into name, so the result lives no longer than name does. Case is ignored: with
// the folder C:\APP, the name c:\app\DRAWINGS\A gives DRAWINGS\A. A folder stored with its closing
// backslash works as well, since the extra skip is made only when a backslash follows.
const char* StripProgramFolder(const char* name) {
    const char* folder = GetSettings()->programFolder;
    const std::size_t length = std::strlen(folder);
    if (length == 0 || strncasecmp(name, folder, length) != 0) return name;
    name += length;
    if (*name == '\\') ++name;
    return name;
}

std::int16_t ReadObjectProperty(int key, std::int16_t* shortOut, std::int32_t* longOut, void* block,
                                int size) {
    // Handled before the outputs are cleared, because the header block carries the path in;
    // zeroing it first would lose that path.
    if (key == PropertyHeader) {
        if (!block || size < static_cast<int>(sizeof(DrawingHeaderBlock))) return -1;
        return ReadHeader(static_cast<DrawingHeaderBlock*>(block));
    }
    // From here on a missing selection, an unknown key or a block that is too small leaves zeros
    // for the caller, not old contents.
    if (shortOut) *shortOut = 0;
    if (longOut) *longOut = 0;
    if (block) std::memset(block, 0, static_cast<std::size_t>(size));
    DrawingContext* c = GetDrawingDocument();
    SelectionRecord* r = GetSelectionRecord();
    if (!r || r->kind == 0) return 0;
    char* text = static_cast<char*>(block);
    switch (key) {
    case PropertyName:
        if (!block) return 0;
        CopyString(text, c->state.objectName, static_cast<std::int16_t>(std::min(size - 1, 31)));
        return static_cast<std::int16_t>(std::strlen(text));
    case PropertyRotation:
        // Rotation is the only key answered through shortOut; the block stays zeroed.
        if (shortOut) *shortOut = static_cast<std::int16_t>(QuerySelection(PropertyRotation));
        return 0;
    case PropertyAttributes:
        // A block too small for the structure is not filled in part. The font below follows the
        // same rule.
        if (block && size >= static_cast<int>(sizeof(GxAttributes)))
            std::memcpy(block, &c->state.attributes, sizeof(GxAttributes));
        return 0;
    case PropertyFont:
        if (block && size >= static_cast<int>(sizeof(FontSpec)))
            std::memcpy(block, &c->state.fontSpec, sizeof(FontSpec));
        return 0;
    case PropertyTextStyle: {
        if (!block || size < static_cast<int>(sizeof(TextStyleSheet))) return 0;
        auto* sheet = static_cast<TextStyleSheet*>(block);
        // Runs before the test for a style block, so an object without one still yields an
        // initialised sheet.
        InitTextStyleSheet(sheet);
        if (!r->styleBlockLine || !r->styleBlockEndLine) return 0;
        // Kept outside the loop and passed by address, so that the parser can carry the current
        // tag from one line to the next. It starts at -1, before any tag has been met.
        std::int16_t tag = -1;
        for (const TextLine* l = r->styleBlockLine->next; l && l != r->styleBlockEndLine;
             l = l->next)
            ParseTextStyleLine(sheet, GetLineText(l), &tag);
        return 0;
    }
    case PropertyText:
        return block ? ReadText(r, text, size) : 0;
    case PropertyChartStyle: {
        ChartPropertyHooks* hooks = GetChartPropertyHooks();
        if (block && hooks->readStyle)
            hooks->readStyle(block, size, r->styleBlockLine, r->styleBlockEndLine);
        return 0;
    }
    case PropertyChartData: {
        ChartPropertyHooks* hooks = GetChartPropertyHooks();
        if (!block || !hooks->readData) return 0;
        char path[260], folder[260], name[260];
        CopyString(path, r->fileName, 259);
        const bool found = path[0] && LocateFile(path, folder, name, GetSettings()->programFolder,
                                                 "DRAWINGS") == 0;
        // An empty path tells the hook that no file was found. The lines of the data block are
        // passed in both cases, and either may be null.
        return static_cast<std::int16_t>(
            hooks->readData(block, size, found ? path : "", r->dataBlockLine, r->dataBlockEndLine));
    }
    case PropertyChartFile:
    case PropertyCallFile:
    case PropertyImageFile:
        if (!block) return 0;
        // Chart, call and image objects share the record's one file name field.
        CopyFileName(text, size, r->fileName);
        return static_cast<std::int16_t>(std::strlen(text));
    default:
        return 0;
    }
}

namespace {

// Applies the font or attribute write to one object (its own context state and record).
std::int16_t ApplyObjectAttributes(DrawingContext* c, GraphicsState* state, SelectionRecord* r,
                                   const ObjectAttributeRecord* work, int key,
                                   std::uint32_t flags) {
    if (!BodyLine(r)) return -1;
    std::string fontLine;
    // The font is written only when the flag asks for it. With the font key but without the flag,
    // nothing changes and the result is still 0.
    if (key == PropertyFont && (flags & kRewriteFontLines)) {
        if (!r->fontLine) return -1;
        char text[kQekLineLength + 1];
        FormatFontSpec(&work->font, text, sizeof text, "FT ");
        fontLine = text;
        r->fontLine = Replace(c, r, r->fontLine, text);
        state->fontSpec = work->font;
    }
    // Bits 4 to 17 stand for one attribute each. A caller passing 0x20 changes the pen colour and
    // keeps the other thirteen values; with none of these bits set the GxSet line is left as it
    // is.
    if (key == PropertyAttributes && (flags & 0x3FFF0)) {
        if (!r->gxSetLine) return -1;
        GxAttributes& g = state->attributes;
        const GxAttributes& n = work->attributes;
        if (flags & 0x10) g.renderType = n.renderType;
        if (flags & 0x20) g.penColor = n.penColor;
        if (flags & 0x40) g.fillColor = n.fillColor;
        if (flags & 0x80) g.fill2Color = n.fill2Color;
        if (flags & 0x100) g.lineStyle = n.lineStyle;
        if (flags & 0x200) g.lineWidth = n.lineWidth;
        if (flags & 0x400) g.bezier = n.bezier;
        if (flags & 0x800) g.fillMode = n.fillMode;
        if (flags & 0x1000) g.gradientType = n.gradientType;
        if (flags & 0x2000) g.gradientSteps = n.gradientSteps;
        if (flags & 0x4000) g.gradientXOffset = n.gradientXOffset;
        if (flags & 0x8000) g.gradientYOffset = n.gradientYOffset;
        if (flags & 0x10000) g.gradientAngle = n.gradientAngle;
        if (flags & 0x20000) g.gradientParameter = n.gradientParameter;
        QekCommand command{};
        command.type = QekGxSet;
        // The line is written anew as a whole, so all fourteen merged values go out even if one
        // flag was set. Their order here fixes the order of the numbers in the command.
        const double values[14] = {
            double(g.renderType),    double(g.penColor),         double(g.fillColor),
            double(g.fill2Color),    double(g.lineStyle),        double(g.lineWidth),
            double(g.bezier),        double(g.fillMode),         double(g.gradientType),
            double(g.gradientSteps), double(g.gradientXOffset),  double(g.gradientYOffset),
            double(g.gradientAngle), double(g.gradientParameter)};
        for (int i = 0; i < 14; ++i) command.numbers[i] = values[i];
        if (FormatQekCommand(c, &command) != 0 || !command.line[0]) return -1;
        r->gxSetLine = Replace(c, r, r->gxSetLine, command.line);
    }
    // A framed object (a group) has Font lines of its own members: they get the same font.
    if (r->kind == QekFrame && (flags & kRewriteFontLines) && !fontLine.empty() && r->startLine &&
        r->endLine) {
        // Works as a switch between 0 and 1, not as a count: the first end line sets it back to 0.
        int blockDepth = 0;
        // Runs strictly between the object's own first and last line. The replacement below
        // assigns to l, so that the step to the next line starts from one that is still in the
        // list.
        for (TextLine* l = r->startLine->next; l && l != r->endLine; l = l->next) {
            const std::int16_t op = Opcode(l);
            // Body lines of blocks are texts and keys, not statements.
            if (op == QekEndBlock)
                blockDepth = 0;
            else if (op == QekTextStyle || op == QekTextBlock || op == QekChartStyle ||
                     op == QekChartBlock || op == QekSmartObject)
                blockDepth = 1;
            else if (blockDepth == 0 && op == QekFont && l != r->fontLine)
                l = Replace(c, r, l, fontLine.c_str());
        }
    }
    return 0;
}

std::int16_t WriteHeader(DrawingContext* c, SelectionRecord* r, const DrawingHeaderBlock* h) {
    if (WriteHeaderBounds(c, h->left, h->top, h->right, h->bottom) != 0) return -1;
    char d1[64], d2[64];
    // Cut to 63 characters, which leaves room for the terminator in the 64-byte buffers.
    CopyString(d1, h->desc1, 63);
    CopyString(d2, h->desc2, 63);
    if (WriteDrawingDescription(d1, d2) != 0) return -1;
    if (!r) return 0;
    // The writes above may have replaced or added header lines, so the four pointers are dropped
    // and looked up again. One whose line is not found stays null.
    r->headerBRectLine = r->headerDesc1Line = r->headerDesc2Line = r->headerEohLine = nullptr;
    LineParse parse;
    // Starts at the first line and stops at the end of the header, or at the first line that is
    // neither a known header line nor a semicolon comment, so the drawing itself is not searched.
    for (TextLine* l = c->drawing; l; l = l->next) {
        const std::int16_t op = parse.Parse(GetLineText(l));
        if (op == QekBRect)
            r->headerBRectLine = l;
        else if (op == QekDesc1)
            r->headerDesc1Line = l;
        else if (op == QekDesc2)
            r->headerDesc2Line = l;
        else if (op == QekEoh) {
            r->headerEohLine = l;
            break;
        } else if (op != QekNone || GetLineText(l)[0] != ';')
            break;
    }
    return 0;
}

std::int16_t WriteRotation(DrawingContext* c, SelectionRecord* r, int value) {
    const int rotation = NormalizeAngle(value);
    c->state.rotation = static_cast<std::int16_t>(rotation);
    // No rotation is expressed by having no Rotate line. Going back to 0 removes the line, and an
    // object that never had one is left alone.
    if (rotation == 0) {
        if (r->rotateLine) Remove(c, r, r->rotateLine);
        return 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%s %d", Keyword(QekRotate), rotation);
    if (r->rotateLine) {
        r->rotateLine = Replace(c, r, r->rotateLine, text);
        return 0;
    }
    // A new line goes directly before the body, so that the rotation is in force when the body is
    // drawn.
    TextLine* body = BodyLine(r);
    if (!body) return -1;
    r->rotateLine = InsertLine(&c->drawing, body, text, 0, 0);
    return r->rotateLine ? 0 : -1;
}

// Changes every selected object, each with the state and record of its own entry. A failure turns
// the result to -1 but does not stop the loop, so the remaining objects are still written.
std::int16_t WriteAttributes(DrawingContext* c, SelectionRecord* r, ObjectAttributeRecord* work,
                             int key, std::uint32_t flags) {
    std::int16_t result = 0;
    for (TextLine* e = c->selection; e; e = e->next) {
        SelectionEntry* entry = EntryOf(e);
        if (ApplyObjectAttributes(c, &entry->state, &entry->record, work, key, flags) != 0)
            result = -1;
    }
    // The loop changed the entries' copies, so the context state and the shared record are brought
    // up to date from the first entry.
    if (c->selection) {
        const SelectionEntry* first = EntryOf(c->selection);
        // The loaded font and the points pointer keep their present values: both are saved before
        // the structures are copied over them and put back afterwards.
        LoadedFont* font = c->state.font;
        c->state = first->state;
        c->state.font = font;
        std::int32_t* points = r->points;
        *r = first->record;
        r->points = points;
    }
    return result;
}

// The text of a text block or Print object, or the object rebuilt as a new text.
std::int16_t WriteObjectText(DrawingContext* c, SelectionRecord* r, const char* text) {
    // Counted by carriage returns: AB gives 1, and AB, return, line feed, CD gives 2.
    int lines = 1;
    for (const char* p = text; *p; ++p)
        if (*p == '\r') ++lines;
    const bool textBlock = r->kind == QekFrame && r->subkind == FrameTextBlock;
    if (lines == 1 && text[0] == '\0') {
        if (r->startLine && r->endLine) DeleteLineRange(&c->drawing, r->startLine, r->endLine);
        // The record still names the deleted lines, so its line fields are cleared before the
        // reset operation runs.
        ClearRecordLines(r);
        RunEditOperation(EditResetSelection);
        return kEditChanged;
    }
    if (lines == 1 && r->kind == QekPrint) {
        if (!r->locatedLine) return -1;
        CopyString(r->text, text, 255);
        r->locatedLine = Replace(c, r, r->locatedLine, Quoted(QekPrint, r->text).c_str());
        RunEditOperation(EditReselect);
        return kEditChanged;
    }
    if ((textBlock && lines == 1) || (r->kind == QekPrint && lines > 1)) {
        // The box is taken from the handles while the object is still selected, before the
        // deletion and the reset. The absolute values let it extend right and down even if the
        // handles are reversed: a corner at x 100 with edges at 180 and 100 gives a second corner
        // at x 180.
        POINT corners[2];
        corners[0] = {r->handleX[HandleCorner1], r->handleY[HandleCorner1]};
        corners[1] = {
            corners[0].x + std::abs(r->handleX[HandleEdgeRight] - r->handleX[HandleEdgeLeft]),
            corners[0].y + std::abs(r->handleY[HandleEdgeBottom] - r->handleY[HandleEdgeTop])};
        if (r->startLine && r->endLine) DeleteLineRange(&c->drawing, r->startLine, r->endLine);
        ClearRecordLines(r);
        RunEditOperation(EditResetSelection);
        // The new text gets the default attributes and font of the settings.
        const AppSettings* s = GetSettings();
        AppendNewObject(NewText, corners, 2, text, &s->defaultAttributes, &s->defaultFont,
                        CoordsCanvas);
        return kEditChanged;
    }
    if (!textBlock || !r->dataBlockLine) return kEditChanged;
    // The null anchor means that only an existing block is emptied; no new one is made here.
    if (!ResetBlockBody(c, r, &r->dataBlockLine, &r->dataBlockEndLine, QekTextBlock, nullptr))
        return kEditChanged;
    BodyWriter out{c, r->dataBlockEndLine};
    const char* p = text;
    while (*p) {
        const char* end = p;
        while (*end && *end != '\r' && *end != '\n') ++end;
        // Each piece between line ends becomes one body line, limited to 255 characters and
        // without its trailing blanks. An empty piece is added as an empty line, so blank lines
        // within the text are kept.
        std::string line(p, static_cast<std::size_t>(end - p));
        if (line.size() > 255) line.resize(255);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!out.Add(line.c_str())) break;
        p = end;
        if (*p == '\r' || *p == '\n') {
            // Two different end characters in a row count as one line end, two equal ones as two.
            // A, return, line feed, B gives A and B, while A, return, return, B gives A, an empty
            // line and B. A line end closing the text adds nothing more.
            const char first = *p++;
            if ((*p == '\r' || *p == '\n') && *p != first) ++p;
        }
    }
    return kEditChanged;
}

std::int16_t WriteTextStyleBlock(DrawingContext* c, SelectionRecord* r,
                                 const TextStyleSheet* sheet) {
    // A new style block has to stand before the text it applies to: the Print line, or the data
    // block of a text block.
    TextLine* anchor = r->kind == QekPrint ? r->locatedLine : r->dataBlockLine;
    if (!sheet) {
        // Without a sheet an existing style block is emptied, but its start and end lines stay.
        if (r->styleBlockLine && r->styleBlockEndLine)
            ResetBlockBody(c, r, &r->styleBlockLine, &r->styleBlockEndLine, QekTextStyle, nullptr);
        return -1;
    }
    if (!ResetBlockBody(c, r, &r->styleBlockLine, &r->styleBlockEndLine, QekTextStyle, anchor))
        return -1;
    BodyWriter out{c, r->styleBlockEndLine};
    char text[kQekLineLength + 1];
    // The lines for the whole sheet come before those of the tags.
    for (const char* key : {"Flags=", "Tabs="}) {
        FormatTextStyleLine(sheet, text, sizeof text, 0, key);
        out.Add(text);
    }
    for (std::int16_t i = 0; i < kTextStyleTags; ++i) {
        // A slot without a name is unused and writes nothing. A named one gives four lines
        // starting with Tag=, so two named tags make 2 + 2 × 4 = 10 lines in the block.
        if (sheet->tags[i].name[0] == '\0') continue;
        for (const char* key : {"Tag=", "TFont=", "T1=", "T2="}) {
            FormatTextStyleLine(sheet, text, sizeof text, i, key);
            out.Add(text);
        }
    }
    return 0;
}

std::int16_t WriteChartBlock(DrawingContext* c, SelectionRecord* r, int key, const void* block) {
    ChartPropertyHooks* hooks = GetChartPropertyHooks();
    // These point at the record's own fields, not at copies of them, so that a newly made block is
    // entered in the record by ResetBlockBody.
    TextLine** start = key == PropertyChartStyle ? &r->styleBlockLine : &r->dataBlockLine;
    TextLine** end = key == PropertyChartStyle ? &r->styleBlockEndLine : &r->dataBlockEndLine;
    const std::int16_t opcode = key == PropertyChartStyle ? QekChartStyle : QekChartBlock;
    // The anchors keep the order style block, Chart line, data block, end of object. A data block
    // goes before the end; a style block goes before the first of the others that exists.
    TextLine* anchor = r->endLine;
    if (key == PropertyChartStyle)
        anchor = r->chartLine ? r->chartLine : r->dataBlockLine ? r->dataBlockLine : r->endLine;
    if (!block || !hooks->formatBlock) {
        if (*start && *end) ResetBlockBody(c, r, start, end, opcode, nullptr);
        return -1;
    }
    if (!ResetBlockBody(c, r, start, end, opcode, anchor)) return -1;
    // The end is read only after the reset, which may just have created it.
    BodyWriter out{c, *end};
    hooks->formatBlock(key, const_cast<void*>(block), BodyWriter::Emit, &out);
    return 0;
}

std::int16_t WriteFileName(DrawingContext* c, SelectionRecord* r, int key, const char* name) {
    // The record is filled first and the lines are built from it, so both hold the same name, cut
    // to 259 characters.
    CopyString(r->fileName, name, 259);
    if (key == PropertyChartFile) {
        // An empty name means a chart without a file: the Chart line goes, and having had none is
        // no error.
        if (r->fileName[0] == '\0') {
            if (r->chartLine) Remove(c, r, r->chartLine);
            return 0;
        }
        TextLine* anchor = r->dataBlockLine ? r->dataBlockLine : r->endLine;
        if (!anchor) return -1;
        // The drawing stores the name relative to the program folder, while the record keeps it as
        // given. Reading chart data passes that folder to LocateFile again.
        const std::string line = Quoted(QekChart, StripProgramFolder(r->fileName));
        r->chartLine = r->chartLine ? Replace(c, r, r->chartLine, line.c_str())
                                    : InsertLine(&c->drawing, anchor, line.c_str(), 0, 0);
        return r->chartLine ? 0 : -1;
    }
    // A reference to the record's field, so that the assignment below stores the new line there.
    // Unlike the Chart line, a missing Call or Image line is an error and none is inserted.
    TextLine*& line = key == PropertyCallFile ? r->callLine : r->imageLine;
    if (!line) return -1;
    line = Replace(c, r, line,
                   Quoted(key == PropertyCallFile ? QekCall : QekImage, r->fileName).c_str());
    return 0;
}

} // namespace

std::int16_t WriteObjectProperty(int key, int value, const void* block, int size,
                                 std::uint32_t flags) {
    DrawingContext* c = GetDrawingDocument();
    SelectionRecord* r = GetSelectionRecord();
    if (key == PropertyHeader) {
        if (!block || size < static_cast<int>(sizeof(DrawingHeaderBlock))) return -1;
        return WriteHeader(c, r, static_cast<const DrawingHeaderBlock*>(block));
    }
    // Other keys need a located object and at least one selection entry; without them the call
    // does nothing and returns 0.
    if (!r || r->kind == 0 || !c->selection) return 0;
    // Starts from the current attributes and font, so both parts hold usable values when the key
    // or a short block fills only one of them or neither.
    ObjectAttributeRecord work;
    work.attributes = c->state.attributes;
    work.font = c->state.fontSpec;
    std::int16_t result = kEditChanged;
    // A null block becomes an empty string, which is a request of its own for some keys: it
    // deletes the object for PropertyText and removes the Chart line for PropertyChartFile.
    const char* text = static_cast<const char*>(block);
    // Texts from a caller's block end within it.
    std::string bounded =
        text ? std::string(text, strnlen(text, static_cast<std::size_t>(size))) : std::string();
    switch (key) {
    case PropertyName: {
        CopyString(c->state.objectName, bounded.c_str(), 31);
        // The name is stored on the SaveState line that opens the object, so an object without
        // that line cannot take one.
        if (!r->startLine) return -1;
        r->startLine =
            Replace(c, r, r->startLine, Quoted(QekSaveState, c->state.objectName).c_str());
        break;
    }
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        break;
    case PropertyRotation:
        if (WriteRotation(c, r, value) != 0) return -1;
        break;
    case PropertyAttributes:
    case PropertyFont:
        if (key == PropertyAttributes && size >= static_cast<int>(sizeof(GxAttributes)))
            std::memcpy(&work.attributes, block, sizeof(GxAttributes));
        if (key == PropertyFont && size >= static_cast<int>(sizeof(FontSpec)))
            std::memcpy(&work.font, block, sizeof(FontSpec));
        // A failure is only noted, because other selected objects may have been changed and the
        // reselect below must still run.
        if (WriteAttributes(c, r, &work, key, flags) != 0) result = -1;
        break;
    case PropertyTextStyle:
        result = WriteTextStyleBlock(c, r,
                                     size >= static_cast<int>(sizeof(TextStyleSheet))
                                         ? static_cast<const TextStyleSheet*>(block)
                                         : nullptr);
        break;
    case PropertyText:
        result = WriteObjectText(c, r, bounded.c_str());
        break;
    case PropertyChartStyle:
    case PropertyChartData:
        result = WriteChartBlock(c, r, key, block);
        break;
    case PropertyChartFile:
    case PropertyCallFile:
    case PropertyImageFile:
        if (WriteFileName(c, r, key, bounded.c_str()) != 0) return -1;
        result = 0;
        break;
    default:
        return -1;
    }
    // Also reached when result is -1, since lines may have changed before the failure. The direct
    // returns above leave without it.
    RunEditOperation(EditReselect);
    return result;
}

std::int16_t GetSelectionProperty(int key, void* block, int size) {
    if (!block || size < 2) return 0;
    // ReadObjectProperty gives the rotation through shortOut, which this form does not pass on, so
    // the block is only cleared.
    if (key == PropertyRotation) {
        std::memset(block, 0, static_cast<std::size_t>(size));
        return 0;
    }
    return ReadObjectProperty(key, nullptr, nullptr, block, size);
}

std::int16_t SetSelectionProperty(int key, const void* block, int size, std::uint32_t flags) {
    if (!block || size < 1) return 0;
    // Raised before the write and not taken back, so it stays set whatever the write returns.
    GetSettings()->redrawFlags |= kRedrawModified;
    return WriteObjectProperty(key, 0, block, size, flags);
}

// Fills only empty slots, so functions installed earlier stay in place and a second call changes
// nothing. The lambdas widen the 16-bit results to the int the slots return.
void InstallObjectProperties() {
    SelectionSeam* seam = GetSelectionSeam();
    if (!seam->getSelectionProperty)
        seam->getSelectionProperty = [](int key, void* block, int size) {
            return static_cast<int>(GetSelectionProperty(key, block, size));
        };
    if (!seam->setSelectionProperty)
        seam->setSelectionProperty = [](int key, const void* block, int size, std::uint32_t flags) {
            return static_cast<int>(SetSelectionProperty(key, block, size, flags));
        };
}
