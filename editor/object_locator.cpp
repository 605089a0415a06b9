/*
 * Runs the drawing's lines through the interpreter to find the object under a point, inside the
 * marquee or at a given line, or to gather the bounds of the whole drawing. LocateObject builds a
 * Scan, whose Run calls Step for each line until one is hit; FrameLine and ShapeLine do the
 * testing and fill the handles. After a hit, KeepObjectState must settle the context before one of
 * the Complete methods collects the object's lines in the record. That last stage can also edit
 * the drawing, giving a bare shape its own SaveState, Translate and Scale lines. Context, record
 * and run state are shared by all of these steps.
 */
#include "editor/object_locator.h"

#include "editor/cursors.h"
#include "editor/new_objects.h"
#include "editor/selection_marks.h"
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/font_metrics.h"
#include "engine/qek_command_table.h"
#include "engine/qek_command_writer.h"
#include "engine/qek_interpreter.h"
#include "engine/qek_run_state.h"
#include "engine/qek_statements.h"
#include "engine/smart_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

struct Point {
    LONG x;
    LONG y;
};

Point Map(const DrawingContext* context, double x, double y) {
    Point p{};
    WorldToDevice(&context->state, static_cast<float>(x), static_cast<float>(y), &p.x, &p.y);
    return p;
}

// The remainder of a negative number is negative in C++, so -30 has to be lifted to 330 before it
// can index the sine and cosine tables.
int Degrees(int angle) {
    angle %= 360;
    return angle < 0 ? angle + 360 : angle;
}

float Sin(int degrees) {
    return GetSettings()->sinTable[Degrees(degrees)];
}
float Cos(int degrees) {
    return GetSettings()->cosTable[Degrees(degrees)];
}

// Halves go upward on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
long Round(double v) {
    return static_cast<long>(std::floor(v + 0.5));
}

void SetCorner(SelectionRecord* r, int i, LONG x, LONG y) {
    r->handleX[i] = x;
    r->handleY[i] = y;
}

// Kinds of the handle sets.
void SetKinds(SelectionRecord* r, std::uint16_t centre, std::uint16_t corners, std::uint16_t edges,
              std::uint16_t rotation) {
    // Handle 0 is the centre, 1 to 4 the corners, 5 to 8 the edges and 9 the rotation mark. A kind
    // of 0 means that the handle is absent, and code that reads the positions must check this
    // first.
    r->handleKind[0] = centre;
    for (int i = 1; i <= 4; ++i) r->handleKind[i] = corners;
    for (int i = 5; i <= 8; ++i) r->handleKind[i] = edges;
    r->handleKind[9] = rotation;
}

void SetFrameKinds(SelectionRecord* r, bool rotationMark) {
    SetKinds(r, 0x1018, 0x2012, 0x0012, rotationMark ? 0x0014 : 0);
}

// The marquee or click test on corners 1-4 of the record.
bool TestCorners(const SelectionRecord* r, int px, int py, int flags) {
    const std::int32_t* x = r->handleX;
    const std::int32_t* y = r->handleY;
    if (flags & LocateMarquee)
        return IsInsideMarquee(x[1], y[1], x[2], y[2], x[3], y[3], x[4], y[4]) != 0;
    return IsNearFrame(px, py, x[1], y[1], x[2], y[2], x[3], y[3], x[4], y[4]) != 0;
}

// The same test on the first four points of the point array.
bool TestPoints(SelectionRecord* r, int px, int py, int flags) {
    if (flags & LocateMarquee)
        return IsInsideMarquee(PointX(r, 0), PointY(r, 0), PointX(r, 1), PointY(r, 1), PointX(r, 2),
                               PointY(r, 2), PointX(r, 3), PointY(r, 3)) != 0;
    return IsNearFrame(px, py, PointX(r, 0), PointY(r, 0), PointX(r, 1), PointY(r, 1), PointX(r, 2),
                       PointY(r, 2), PointX(r, 3), PointY(r, 3)) != 0;
}

void SetPoint(SelectionRecord* r, int i, Point p) {
    PointX(r, i) = p.x;
    PointY(r, i) = p.y;
}

std::int16_t Opcode(const TextLine* line) {
    return GetNodeOpcode(line, 0);
}

// A line formatted by the command writer; false when it has no written form.
bool Format(DrawingContext* context, QekCommand* command, std::int16_t type, std::uint16_t flags,
            std::initializer_list<double> numbers, const char* text = nullptr) {
    command->type = type;
    command->flags = flags;
    // Only the numbers given are set and the later ones keep their old values, so a caller that
    // reuses a command must pass every number its statement needs. The text is left in
    // command->line until the next call.
    int i = 0;
    for (double v : numbers) command->numbers[i++] = v;
    command->text = text;
    return FormatQekCommand(context, command) == 0 && command->line[0] != '\0';
}

TextLine* InsertText(DrawingContext* context, TextLine* at, const char* text, int where) {
    return InsertLine(&context->drawing, at, text, 0, where);
}

// The parsed values of a line, read with a scratch run of its own.
bool ParseOnly(DrawingContext* context, TextLine* line, QekRunState* out) {
    std::memset(out, 0, sizeof *out);
    out->line = GetLineText(line);
    out->node = line;
    return line && RunQekLine(context, out, kRunParse) == 0;
}

// These are the statements that FoldAttributeLines deletes. A kind may be listed here only if its
// value is also among those written into the GxSet line, or the object would lose it.
bool IsAttributeLine(std::int16_t op) {
    return op == QekPaintstyle || op == QekOlColor || op == QekFiColor || op == QekLinestyle ||
           op == QekLinewidth || op == QekBezier;
}

// One locator scan: its run, its state stack and what it found.
class Scan {
public:
    Scan(DrawingContext* context, SelectionRecord* record, int* px, int* py, int flags)
        : c_(context), r_(record), px_(px), py_(py), flags_(flags) {}

    std::int16_t Run(TextLine* fromLine);

private:
    void SetUp();
    void Unwind();
    // Runs one line; false ends the scan. line moves on to the next line to run.
    bool Step(TextLine*& line);
    void FrameLine(TextLine* line, bool& stop);
    void ShapeLine(std::int16_t op);
    void FoldBounds();
    void CheckSmartNails();
    void KeepObjectState();
    std::int16_t CompleteFramed();
    std::int16_t CompleteBody();
    std::int16_t CompleteBare();
    void FoldAttributeLines();
    void ConvertBrectToBoundingBox(TextLine* line);
    void Replace(TextLine*& field, const char* text);

    DrawingContext* c_;
    SelectionRecord* r_;
    int* px_;
    int* py_;
    int flags_;
    QekRunState run_{};
    // The storage behind run_.stateStack. The entry at stateDepth - 1 is what the innermost open
    // SaveState saved.
    GraphicsState states_[kQekSavedStates]{};
    // A copy of run_ taken at the hit, from which the Complete methods read the opcode and
    // arguments of the located line after the state stack has been unwound.
    QekRunState stopRun_{};
    // The graphics state exactly as it was at the stop, before KeepObjectState puts the parent's
    // mapping into the context.
    GraphicsState fullState_{};
    int lineCount_ = 1;
    // Lines run since the last Frame; a MoveTo counts as the body of a frame only while this is
    // below 7.
    int sinceFrame_ = 1;
    bool found_ = false;
    bool ended_ = false;
    // The end of the previous path segment in output coordinates, needed because LineTo and
    // CurveTo do not name their starting point.
    LONG currentX_ = 0, currentY_ = 0;
    TextLine* stopLine_ = nullptr;
};

void Scan::SetUp() {
    // The point array hangs on the record by this pointer, which has to be carried across the
    // clearing below.
    std::int32_t* points = r_->points;
    TextLine* header[4] = {r_->headerBRectLine, r_->headerDesc1Line, r_->headerDesc2Line,
                           r_->headerEohLine};
    std::memset(r_, 0, sizeof *r_);
    // A scan that begins behind the header does not meet the header lines again, so their pointers
    // are put back; other scans find them anew.
    if (flags_ & LocateAfterLine) {
        r_->headerBRectLine = header[0];
        r_->headerDesc1Line = header[1];
        r_->headerDesc2Line = header[2];
        r_->headerEohLine = header[3];
    }
    r_->points = points;
    r_->boundsMinX = r_->boundsMinY = r_->boundsMaxX = r_->boundsMaxY = kNoBoundsYet;
    if (!(flags_ & LocateBounds)) ReleaseCurrentFont(c_);
    c_->state.font = nullptr;
    // A bounds scan works in drawing units and the others in window pixels, so the same handle
    // code yields either kind of coordinate.
    InitDrawingContext(GetSettings()->canvasWindow, nullptr, c_,
                       (flags_ & LocateBounds) ? kOutputWorld : kOutputWindow);
    std::memset(&run_, 0, sizeof run_);
    run_.stateStack = states_;
    // This pushes a base state before the first line. A SaveState of the drawing therefore brings
    // the depth to at least 2, which KeepObjectState relies on.
    SaveGraphicsState(c_, &run_);
    currentX_ = currentY_ = 0;
    lineCount_ = 1;
    sinceFrame_ = 1;
    found_ = false;
    ended_ = false;
    stopLine_ = nullptr;
}

void Scan::Unwind() {
    while (run_.stateDepth > 0) {
        // The status of the scan is held over each restore, so that unwinding does not replace it.
        const std::int16_t status = c_->status;
        RestoreGraphicsState(c_, &run_);
        c_->status = status;
    }
    ReleaseCurrentFont(c_);
}

void Scan::FoldBounds() {
    for (int i = 0; i <= 8; ++i) {
        if (!r_->handleKind[i]) continue;
        const float x = static_cast<float>(r_->handleX[i]);
        const float y = static_cast<float>(r_->handleY[i]);
        // The first handle found sets all four bounds, since the starting marker is no coordinate
        // and must not take part in the comparisons. Handle 9 is left out, as the rotation mark is
        // no part of the drawing.
        if (r_->boundsMinX == kNoBoundsYet) {
            r_->boundsMinX = r_->boundsMaxX = x;
            r_->boundsMinY = r_->boundsMaxY = y;
            continue;
        }
        r_->boundsMinX = std::min(r_->boundsMinX, x);
        r_->boundsMaxX = std::max(r_->boundsMaxX, x);
        r_->boundsMinY = std::min(r_->boundsMinY, y);
        r_->boundsMaxY = std::max(r_->boundsMaxY, y);
    }
}

// A nailed object: nailed on all four sides it is passed over; otherwise only the handles of
// its free sides stay.
void Scan::CheckSmartNails() {
    if (!(GetSettings()->options & OptionIdleMode) || !run_.smartBlockFirst) return;
    // The bits gather over all lines of the block, so they have to start from zero for each
    // object.
    c_->state.smart.nailBits = 0;
    for (TextLine* l = run_.smartBlockFirst->next; l && l != run_.smartBlockLast; l = l->next)
        ParseSmartConstraint(c_, GetLineText(l), kSmartConversion | kSmartConstraints);
    const int nails = c_->state.smart.nailBits & 15;
    if (nails == 15) {
        // Clearing found_ lets the scan continue, so a click can reach another object that lies at
        // the same place.
        found_ = false;
        return;
    }
    if (nails == 0) return;
    // A single nail already rules out moving, rotating and dragging a corner. With nails = 1 edge
    // 7 goes too and 5, 6 and 8 stay; with nails = 5 only 5 and 6 are left.
    for (int i : {0, 1, 2, 3, 4, 9}) r_->handleKind[i] = 0;
    if (nails & 1) r_->handleKind[7] = 0;
    if (nails & 2) r_->handleKind[5] = 0;
    if (nails & 4) r_->handleKind[8] = 0;
    if (nails & 8) r_->handleKind[6] = 0;
}

// A ";BRect=" key that stands after a Frame is read as the object's box: its values become a
// BoundingBox line.
void Scan::ConvertBrectToBoundingBox(TextLine* line) {
    const char* text = GetLineText(line);
    const char* values = std::strchr(text, '=');
    char out[kQekLineLength + 1];
    std::snprintf(out, sizeof out, "%s %s", GetQekKeyword(QekBoundingBox, 0),
                  values ? values + 1 : "");
    TextLine* now = ReplaceLineText(&c_->drawing, line, out, 0);
    // Step moves on from run_.node, so it must name the line that now holds the text, and record
    // fields that named the old line have to follow.
    run_.node = now;
    RetargetRecordLines(r_, line, now);
    if (r_->startLine) r_->boundingBoxLine = now;
}

void Scan::FrameLine(TextLine* line, bool& stop) {
    r_->subkind = static_cast<std::int16_t>(std::trunc(run_.argX[1]));
    if (r_->startLine) r_->frameLine = line;
    // When the body is wanted, the frame itself is not tested; the scan walks on into the object
    // to find its first MoveTo.
    if (flags_ & LocateReadBody) {
        sinceFrame_ = 0;
        return;
    }
    LONG corners[8];
    GetFrameCorners(c_, corners);
    for (int i = 0; i < 4; ++i) SetCorner(r_, i + 1, corners[2 * i], corners[2 * i + 1]);
    const bool hit = TestCorners(r_, *px_, *py_, flags_);
    // Besides a hit, a scan for a given line and a bounds scan need the handles. Only the bounds
    // scan does not count this as found, because it has to run to the end of the drawing.
    if (hit || (flags_ & (LocateAtLine | LocateBounds))) {
        SetHandlePositions(c_, r_, true, true);
        SetFrameKinds(r_, r_->subkind == 1 || r_->subkind == 2);
    }
    if (hit || (flags_ & LocateAtLine)) found_ = true;
    // The body (and every member of a group) is never tested by itself: the scan goes on with
    // the ResetState that closes the object.
    std::int32_t count = 0;
    TextLine* open = r_->startLine ? r_->startLine : line;
    TextLine* end = FindMatchingLine(c_->drawing, open, QekResetState, 1, &count, 0);
    sinceFrame_ = 0;
    if (!end) {
        stop = true;
        return;
    }
    // Step goes on to the line after run_.node. Stopping one short of the ResetState makes sure
    // that it is run, which takes the object's saved state off the stack.
    if (end != line->next) run_.node = end->prev;
}

void Scan::ShapeLine(std::int16_t op) {
    const QekRunState& a = run_;
    bool hit = false;
    const bool handles = (flags_ & (LocateAtLine | LocateBounds)) != 0;
    switch (op) {
    case QekCurve:
    case QekLine: {
        if (op == QekCurve) {
            for (int i = 0; i < 4; ++i) SetPoint(r_, i, Map(c_, a.argX[i], a.argY[i]));
        } else {
            // A line becomes a curve whose control points lie on its ends, so both kinds share the
            // four-point test and the handle code below.
            const Point p0 = Map(c_, a.argX[0], a.argY[0]), p3 = Map(c_, a.argX[1], a.argY[1]);
            SetPoint(r_, 0, p0);
            SetPoint(r_, 1, p0);
            SetPoint(r_, 2, p3);
            SetPoint(r_, 3, p3);
        }
        r_->pointCount = 4;
        hit = TestPoints(r_, *px_, *py_, flags_);
        if (hit || handles) ComputeFrameHandlesWide(c_, r_);
        break;
    }
    case QekRect: {
        // The two given corners are expanded to four and each is mapped by itself, so the frame
        // stays right when the rectangle is rotated.
        const Point c1 = Map(c_, a.argX[0], a.argY[0]), c2 = Map(c_, a.argX[1], a.argY[0]);
        const Point c3 = Map(c_, a.argX[0], a.argY[1]), c4 = Map(c_, a.argX[1], a.argY[1]);
        SetCorner(r_, 1, c1.x, c1.y);
        SetCorner(r_, 2, c2.x, c2.y);
        SetCorner(r_, 3, c3.x, c3.y);
        SetCorner(r_, 4, c4.x, c4.y);
        hit = TestCorners(r_, *px_, *py_, flags_);
        if (hit || handles) {
            SetHandlePositions(c_, r_, true, true);
            SetFrameKinds(r_, true);
        }
        break;
    }
    case QekCirc: {
        const double cx = a.argX[0], cy = a.argY[0], rx = a.argX[1], ry = a.argY[1];
        const Point p0 = Map(c_, cx, cy), p5 = Map(c_, cx + rx, cy), p6 = Map(c_, cx, cy + ry);
        const Point p7 = Map(c_, cx - rx, cy), p8 = Map(c_, cx, cy - ry);
        SetCorner(r_, 0, p0.x, p0.y);
        SetCorner(r_, 5, p5.x, p5.y);
        SetCorner(r_, 6, p6.x, p6.y);
        SetCorner(r_, 7, p7.x, p7.y);
        SetCorner(r_, 8, p8.x, p8.y);
        const LONG vx = p8.x - p0.x, vy = p8.y - p0.y;
        // The corners are built by adding the vector from the centre to point 8 to the two side
        // points, which also holds for a rotated ellipse. With centre (100,100), p7 at (50,100),
        // p5 at (150,100) and p8 at (100,130) the vector is (0,30), corner 1 is (50,70) and corner
        // 4 is (150,130). Handle 9 lies a quarter radius outside p5, at x = 162.
        SetCorner(r_, 1, p7.x - vx, p7.y - vy);
        SetCorner(r_, 2, p5.x - vx, p5.y - vy);
        SetCorner(r_, 3, p7.x + vx, p7.y + vy);
        SetCorner(r_, 4, p5.x + vx, p5.y + vy);
        SetCorner(r_, 9, p5.x + ((p5.x - p0.x) >> 2), p5.y + ((p5.y - p0.y) >> 2));
        hit = TestCorners(r_, *px_, *py_, flags_);
        if (hit || handles) {
            // The radii are measured between mapped points, so they include every scale and do not
            // depend on the rotation.
            r_->radiusX = Round(std::hypot(double(p5.x - p0.x), double(p5.y - p0.y)));
            r_->radiusY = Round(std::hypot(double(p6.x - p0.x), double(p6.y - p0.y)));
            SetKinds(r_, 0x1018, 0x0012, 0x2012, 0x0014);
        }
        break;
    }
    case QekPie:
        hit = LocateArcObject(c_, &run_, r_, px_, py_, flags_) != 0;
        break;
    case QekPrint:
        hit = LocateTextObject(c_, &run_, r_, px_, py_, flags_) != 0;
        break;
    default:
        return;
    }
    if (hit || (flags_ & LocateAtLine)) found_ = true;
}

// Runs one line and then reacts to its opcode, so the state used for testing already includes the
// line's effect. A line that fails ends the scan with nothing found.
bool Scan::Step(TextLine*& line) {
    run_.node = line;
    run_.line = GetLineText(line);
    run_.lineNumber = static_cast<std::int16_t>(lineCount_);
    if (RunQekLine(c_, &run_, kRunAll) != 0 || c_->status != 0) {
        found_ = false;
        return false;
    }
    const std::int16_t op = run_.opcode;
    // Kinds are cleared for every line, because FoldBounds reads them after each one and would
    // otherwise count the handles of an earlier shape again.
    for (int i = 0; i < kHandleCount; ++i) r_->handleKind[i] = 0;
    bool stop = false;
    switch (op) {
    case QekBRect:
    case QekDesc1:
    case QekDesc2:
    case QekEoh:
        if (lineCount_ <= 4) {
            TextLine** fields[] = {&r_->headerBRectLine, &r_->headerDesc1Line, &r_->headerDesc2Line,
                                   &r_->headerEohLine};
            *fields[op - 1] = line;
        } else if (op == QekBRect && run_.previousOpcode == QekFrame) {
            ConvertBrectToBoundingBox(line);
        } else {
            // A header key inside the drawing is dropped.
            TextLine* next = line->next;
            DeleteLine(&c_->drawing, line);
            line = next;
            return line != nullptr;
        }
        break;
    case QekSaveState:
        // A nested SaveState overwrites the outer one, so startLine names the innermost object
        // opened so far.
        r_->startLine = line;
        break;
    case QekResetState:
        // The object has ended. Without this a following object that lacks, say, a Rotate would
        // inherit the line of this one and an edit would change the wrong object.
        r_->boundingBoxLine = r_->callLine = r_->chartLine = r_->fontLine = nullptr;
        r_->frameLine = r_->gxSetLine = r_->imageLine = r_->invertXLine = nullptr;
        r_->invertYLine = r_->firstMoveToLine = r_->endLine = r_->rotateLine = nullptr;
        r_->startLine = r_->scaleLine = r_->textPathLine = r_->translateLine = nullptr;
        // A SmartObject block belongs to the object that it stood in.
        run_.smartBlockFirst = run_.smartBlockLast = nullptr;
        break;
    case QekBoundingBox:
    case QekScale:
    case QekTranslate:
    case QekRotate:
    case QekInvertX:
    case QekInvertY:
    case QekFont:
    case QekTextPath:
    case QekGxSet:
        // Outside a SaveState these statements belong to the drawing as a whole and must not be
        // edited as part of an object.
        if (r_->startLine) {
            TextLine** field = op == QekBoundingBox ? &r_->boundingBoxLine
                               : op == QekScale     ? &r_->scaleLine
                               : op == QekTranslate ? &r_->translateLine
                               : op == QekRotate    ? &r_->rotateLine
                               : op == QekInvertX   ? &r_->invertXLine
                               : op == QekInvertY   ? &r_->invertYLine
                               : op == QekFont      ? &r_->fontLine
                               : op == QekTextPath  ? &r_->textPathLine
                                                    : &r_->gxSetLine;
            *field = line;
        }
        break;
    case QekFrame:
        FrameLine(line, stop);
        break;
    case QekMoveTo: {
        if (r_->startLine) r_->firstMoveToLine = line;
        // The line right after the Frame has sinceFrame_ = 1, so a MoveTo is accepted within six
        // lines of it.
        if ((flags_ & LocateReadBody) && sinceFrame_ < 7) found_ = true;
        const Point p = Map(c_, run_.argX[0], run_.argY[0]);
        SetCorner(r_, 1, p.x, p.y);
        // Path points are marked as handles so that a bounds scan includes them; they are not
        // tested against the pointer here.
        r_->handleKind[1] = kHandleKindOutline;
        currentX_ = p.x;
        currentY_ = p.y;
        break;
    }
    case QekLineTo: {
        const Point p = Map(c_, run_.argX[0], run_.argY[0]);
        SetCorner(r_, 1, currentX_, currentY_);
        SetCorner(r_, 4, p.x, p.y);
        r_->handleKind[1] = r_->handleKind[4] = kHandleKindOutline;
        currentX_ = p.x;
        currentY_ = p.y;
        break;
    }
    case QekCurveTo: {
        SetCorner(r_, 1, currentX_, currentY_);
        r_->handleKind[1] = kHandleKindOutline;
        for (int i = 0; i < 3; ++i) {
            const Point p = Map(c_, run_.argX[i], run_.argY[i]);
            SetCorner(r_, i + 2, p.x, p.y);
            r_->handleKind[i + 2] = kHandleKindOutline;
            currentX_ = p.x;
            currentY_ = p.y;
        }
        break;
    }
    default:
        ShapeLine(op);
        break;
    }
    TextLine* here = line;
    if (flags_ & LocateBounds) {
        FoldBounds();
    } else if (found_) {
        CheckSmartNails();
    }
    if (found_) {
        stopLine_ = here;
        // The copy is made before anything is unwound, because the completion step depends on the
        // arguments and on the previous opcode.
        stopRun_ = run_;
        return false;
    }
    if (stop) return false;
    run_.previousOpcode = op;
    // The next line comes from run_.node and not from the line passed in, since a frame may have
    // jumped to its end and a converted key may stand in a new line.
    line = run_.node ? run_.node->next : nullptr;
    ++lineCount_;
    ++sinceFrame_;
    return line != nullptr;
}

// The context keeps the state current at the stop, with the mapping (device, scale,
// translation, frame) of the state the object's own SaveState saved; rotation and mirror stay
// the object's.
void Scan::KeepObjectState() {
    GraphicsState kept = c_->state;
    fullState_ = kept;
    // At depth 2 or more the top of the stack was saved by the object's SaveState and so holds the
    // mapping around the object. A shape outside any SaveState keeps its own state whole.
    if (found_ && run_.stateDepth >= 2) {
        const GraphicsState& parent = states_[run_.stateDepth - 1];
        kept.originX = parent.originX;
        kept.originY = parent.originY;
        kept.flipX = parent.flipX;
        kept.flipY = parent.flipY;
        kept.pageWidth = parent.pageWidth;
        kept.pageHeight = parent.pageHeight;
        kept.deviceScaleX = parent.deviceScaleX;
        kept.deviceScaleY = parent.deviceScaleY;
        kept.scaleX = parent.scaleX;
        kept.scaleY = parent.scaleY;
        kept.translateX = parent.translateX;
        kept.translateY = parent.translateY;
        kept.frameWidth = parent.frameWidth;
        kept.frameHeight = parent.frameHeight;
    }
    // Unwinding overwrites the context's state and releases its font. The copy is therefore put
    // back afterwards, with the font pointers cleared so that neither copy refers to the released
    // one.
    Unwind();
    kept.font = nullptr;
    fullState_.font = nullptr;
    c_->state = kept;
}

// Scans until something is hit. A scan that began in the middle of the drawing and found nothing
// is repeated once from the first line, which lets the search wrap round; a marquee or bounds scan
// is not repeated. Returns 0 with the record filled, or -1 with the kind set to 0.
std::int16_t Scan::Run(TextLine* fromLine) {
    SetCursorById(502);
    DrawingContext saved{};
    SelectionRecord savedRecord{};
    const bool bounds = (flags_ & LocateBounds) != 0;
    // A bounds scan is only a question about the drawing, so the context and the selection are
    // kept to be put back at the end.
    if (bounds) {
        saved = *c_;
        savedRecord = *r_;
    }
    for (;;) {
        SetUp();
        if (!c_->drawing) {
            Unwind();
            if (bounds) break;
            SetCursorById(0);
            r_->kind = 0;
            return -1;
        }
        TextLine* line = fromLine ? fromLine : c_->drawing;
        while (line && Step(line)) {
        }
        if (found_ || bounds || (flags_ & (LocateFromStart | LocateMarquee))) break;
        Unwind();
        // Setting this flag makes the second pass the last one, whatever it finds.
        flags_ |= LocateFromStart;
        fromLine = nullptr;
    }
    SetCursorById(0);
    if (bounds) {
        Unwind();
        if (r_->boundsMinX == kNoBoundsYet)
            r_->boundsMinX = r_->boundsMinY = r_->boundsMaxX = r_->boundsMaxY = 0.0f;
        const float b[4] = {r_->boundsMinX, r_->boundsMinY, r_->boundsMaxX, r_->boundsMaxY};
        TextLine* header[4] = {r_->headerBRectLine, r_->headerDesc1Line, r_->headerDesc2Line,
                               r_->headerEohLine};
        // The scan may have replaced or deleted lines, even the first. The list as it is now must
        // survive the restoring of the context, or the context would go back to a line that no
        // longer exists.
        LineList drawing = c_->drawing;
        *c_ = saved;
        c_->drawing = drawing;
        *r_ = savedRecord;
        r_->headerBRectLine = header[0];
        r_->headerDesc1Line = header[1];
        r_->headerDesc2Line = header[2];
        r_->headerEohLine = header[3];
        r_->boundsMinX = b[0];
        r_->boundsMinY = b[1];
        r_->boundsMaxX = b[2];
        r_->boundsMaxY = b[3];
        return 0;
    }
    KeepObjectState();
    if (!found_) {
        r_->kind = 0;
        return -1;
    }
    r_->kind = stopRun_.opcode;
    r_->locatedLine = stopLine_;
    r_->prevOpcode = stopRun_.previousOpcode;
    std::int16_t result;
    switch (r_->kind) {
    case QekFrame:
        result = CompleteFramed();
        break;
    case QekMoveTo:
    case QekCurveTo:
    case QekLineTo:
        result = CompleteBody();
        if (result == 0) FoldAttributeLines();
        break;
    default:
        result = CompleteBare();
        if (result == 0) FoldAttributeLines();
        break;
    }
    // A kind of 0 is how the record says that nothing is selected, so an object that could not be
    // completed is not left half selected.
    if (result != 0) r_->kind = 0;
    return result;
}

// Walks the lines from the object's SaveState to its matching ResetState, noting the lines that
// later edits need and working out what the frame holds. Translate and Scale must be there
// already, since moving and resizing rewrite them.
std::int16_t Scan::CompleteFramed() {
    if (!r_->startLine || !r_->translateLine || !r_->scaleLine) return -1;
    int nesting = 0, count = 0, guess = 0;
    TextLine* firstResetAfterBody = nullptr;
    bool bodySeen = false;
    QekRunState parse{};
    for (TextLine* l = r_->startLine->next; l; l = l->next) {
        ++count;
        const std::int16_t op = Opcode(l);
        switch (op) {
        case QekSaveState:
            ++nesting;
            break;
        case QekResetState:
            // At nesting 0 this ResetState closes the object itself. The break leaves only the
            // switch; the test after it ends the walk.
            if (nesting == 0) {
                r_->endLine = l;
                break;
            }
            --nesting;
            if (bodySeen && !firstResetAfterBody) firstResetAfterBody = l;
            break;
        case QekFrame:
            if (l == r_->frameLine)
                count = 0;
            else if (!guess)
                guess = FrameGroup;
            break;
        case QekBoundingBox:
            if (!r_->boundingBoxLine) r_->boundingBoxLine = l;
            break;
        case QekFont:
        case QekGxSet:
            (op == QekFont ? r_->fontLine : r_->gxSetLine) = l;
            parse.line = GetLineText(l);
            parse.node = l;
            // Applying the statement as well brings the context to the object's font and
            // attributes, which the scan did not reach because it stopped at the Frame.
            RunQekLine(c_, &parse, kRunParse | kRunApply);
            break;
        case QekCall:
        case QekImage:
        case QekChart:
            (op == QekCall ? r_->callLine : op == QekImage ? r_->imageLine : r_->chartLine) = l;
            parse.line = GetLineText(l);
            parse.node = l;
            if (RunQekLine(c_, &parse, kRunParse | kRunApply) == 0)
                std::snprintf(r_->fileName, sizeof r_->fileName, "%s",
                              parse.fileName[0] ? parse.fileName : parse.argText);
            if (!guess)
                guess = op == QekCall ? FrameCall : op == QekImage ? FrameImage : FrameChart;
            break;
        case QekSmartObject:
        case QekTextStyle:
        case QekChartStyle:
        case QekTextBlock:
        case QekChartBlock: {
            std::int32_t passed = 0;
            TextLine* end = FindMatchingLine(c_->drawing, l, QekEndBlock, 1, &passed, 0);
            if (op == QekSmartObject) {
                r_->smartBlockLine = l;
                r_->smartBlockEndLine = end;
                // A SmartObject block is taken out of the line count, so that a long block does
                // not push the path's MoveTo past the limit.
                count -= 1 + passed;
            } else if (op == QekTextStyle || op == QekChartStyle) {
                r_->styleBlockLine = l;
                r_->styleBlockEndLine = end;
            } else {
                r_->dataBlockLine = l;
                r_->dataBlockEndLine = end;
                if (!guess) guess = op == QekTextBlock ? FrameTextBlock : FrameChart;
            }
            // The walk resumes behind the block, so its contents are not read as statements of the
            // object.
            if (end) l = end;
            break;
        }
        case QekMoveTo:
            if (count < 7 && !r_->firstMoveToLine) r_->firstMoveToLine = l;
            if (!guess) guess = FramePath;
            bodySeen = true;
            break;
        default:
            break;
        }
        if (r_->endLine) break;
    }
    // The number written in the Frame wins; the guess serves only when it is 0.
    if (r_->subkind == 0) r_->subkind = static_cast<std::int16_t>(guess);
    if (!r_->endLine) return -1;
    // A single path has its inner ResetState directly before the object's own. If something else
    // follows the inner one, the frame holds more than the path and is treated as a group.
    if (r_->subkind == FramePath && firstResetAfterBody && firstResetAfterBody->next != r_->endLine)
        r_->subkind = FrameGroup;
    return 0;
}

std::int16_t Scan::CompleteBody() {
    std::int32_t count = 0;
    // The hit lies inside the innermost SaveState, so searching forward from it gives the
    // ResetState that belongs to startLine.
    r_->endLine = FindMatchingLine(c_->drawing, stopLine_, QekResetState, 1, &count, 0);
    return r_->startLine && r_->endLine ? 0 : -1;
}

// Replaces a line's text, keeping the field on the line that holds it.
void Scan::Replace(TextLine*& field, const char* text) {
    // The old line is remembered first because the field is itself one of those that get
    // retargeted. stopLine_ is not updated, so code after a replacement must use locatedLine.
    TextLine* old = field;
    RetargetRecordLines(r_, old, ReplaceLineText(&c_->drawing, old, text, 0));
}

// Gives a shape the lines that editing works on. If needed it is enclosed in SaveState and
// ResetState, and its position is moved out of the shape statement into a Translate, so that a
// later move has one line to change.
std::int16_t Scan::CompleteBare() {
    TextLine* body = stopLine_;
    const QekRunState& a = stopRun_;
    const std::int16_t kind = r_->kind;
    if (kind == QekPrint) {
        std::snprintf(r_->text, sizeof r_->text, "%s", a.argText);
        r_->nextOpcode = Opcode(body->next);
    }
    // Only a ResetState directly behind the shape makes the pair its own; if other statements
    // follow, the pair encloses more than this shape.
    if (body->next && Opcode(body->next) == QekResetState) r_->endLine = body->next;
    QekCommand command{};
    if (!r_->startLine || !r_->endLine) {
        // The lines noted so far belong to an enclosing object and must not be edited for this
        // shape.
        ClearRecordLines(r_);
        r_->locatedLine = body;
        const char* ss = GetQekKeyword(QekSaveState, 0);
        const char* rs = GetQekKeyword(QekResetState, 0);
        r_->startLine = InsertText(c_, body, ss, 0);
        r_->endLine = InsertText(c_, body, rs, 1);
        if (!r_->startLine || !r_->endLine) return -1;
        // With its own pair just added, the text has no parent state to separate from: the state
        // at its line is already the one outside the new SaveState.
        if (kind == QekPrint) c_->state = fullState_;
    }
    if (kind == QekPrint) {
        const double x = a.argX[0], y = a.argY[0];
        if (r_->translateLine && r_->scaleLine) {
            // The position moves into the Translate; kept as it is where a rotation or a mirror
            // stands between them.
            QekRunState t{}, s{};
            // The text position is scaled before it is added, because it stood inside the Scale.
            // Translate 100,50 with Scale 2,2 and text at 10,5 becomes Translate 120,60. With a
            // rotation or mirror in between, this sum would put the text elsewhere.
            if ((x != 0.0 || y != 0.0) && !r_->rotateLine && !r_->invertXLine && !r_->invertYLine &&
                ParseOnly(c_, r_->translateLine, &t) && ParseOnly(c_, r_->scaleLine, &s) &&
                Format(c_, &command, QekTranslate, 0,
                       {t.argX[0] + s.argX[0] * x, t.argY[0] + s.argY[0] * y})) {
                Replace(r_->translateLine, command.line);
                if (Format(c_, &command, QekPrint, kQekNeutralForm, {}, r_->text))
                    Replace(r_->locatedLine, command.line);
            }
        } else {
            if (!Format(c_, &command, QekTranslate, 0, {x, y})) return -1;
            // Both lines are inserted directly before the text, so the one inserted first stands
            // first: Translate, then Scale, then the text.
            r_->translateLine = InsertText(c_, body, command.line, 0);
            Format(c_, &command, QekScale, kQekNeutralForm, {});
            r_->scaleLine = InsertText(c_, body, command.line, 0);
            char text[sizeof r_->text + 8];
            std::snprintf(text, sizeof text, "%s \"%s\"", GetQekKeyword(QekPrint, 0), r_->text);
            Replace(r_->locatedLine, text);
        }
        return 0;
    }
    if (!r_->translateLine) {
        // The body is rewritten about a reference point that goes into a new Translate.
        double rx, ry;
        if (kind == QekCurve) {
            rx = std::floor((a.argX[0] + a.argX[3]) / 2.0);
            ry = std::floor((a.argY[0] + a.argY[3]) / 2.0);
        } else if (kind == QekLine || kind == QekRect) {
            // A line from 10,20 to 31,40 has its middle at 20.5,30, which is cut to 20,30. The
            // body becomes -10,-10 to 11,10 and the Translate 20,30, so the shape stays where it
            // was. Circles and pies use their centre.
            rx = std::floor((a.argX[0] + a.argX[1]) / 2.0);
            ry = std::floor((a.argY[0] + a.argY[1]) / 2.0);
        } else {
            rx = a.argX[0];
            ry = a.argY[0];
        }
        bool ok;
        switch (kind) {
        case QekCurve:
            ok = Format(c_, &command, QekCurve, 0,
                        {a.argX[0] - rx, a.argY[0] - ry, a.argX[1] - rx, a.argY[1] - ry,
                         a.argX[2] - rx, a.argY[2] - ry, a.argX[3] - rx, a.argY[3] - ry});
            break;
        case QekLine:
        case QekRect:
            ok = Format(c_, &command, kind, 0,
                        {a.argX[0] - rx, a.argY[0] - ry, a.argX[1] - rx, a.argY[1] - ry});
            break;
        case QekCirc:
            ok = Format(c_, &command, QekCirc, 0, {0.0, 0.0, a.argX[1], a.argY[1]});
            break;
        default:
            ok = Format(c_, &command, QekPie, 0,
                        {0.0, 0.0, a.argX[1], a.argY[1], a.argX[2], a.argY[2]});
            break;
        }
        // The shape's line is replaced only after the new text has been formed, so a failure
        // leaves its coordinates as they were.
        if (!ok) return -1;
        Replace(r_->locatedLine, command.line);
        if (!Format(c_, &command, QekTranslate, 0, {rx, ry})) return -1;
        r_->translateLine = InsertText(c_, r_->locatedLine, command.line, 0);
        if (!r_->scaleLine) {
            Format(c_, &command, QekScale, kQekNeutralForm, {});
            r_->scaleLine = InsertText(c_, r_->locatedLine, command.line, 0);
        }
    }
    return 0;
}

// Attribute statements inside the object are folded into its GxSet line (a new one before the
// body when it has none), so that the object keeps its look without them.
void Scan::FoldAttributeLines() {
    if (!r_->startLine || !r_->endLine) return;
    bool any = false;
    // The first pass only looks, so an object without such statements is not given a GxSet line it
    // does not need.
    for (TextLine* l = r_->startLine; l && l != r_->endLine; l = l->next)
        if (IsAttributeLine(Opcode(l))) any = true;
    if (!any) return;
    // The context still holds the attributes in force at the located line, so the values include
    // every statement before it. They are listed in the argument order of GxSet.
    const GxAttributes& g = c_->state.attributes;
    QekCommand command{};
    if (!Format(c_, &command, QekGxSet, 0,
                {double(g.renderType), double(g.penColor), double(g.fillColor),
                 double(g.fill2Color), double(g.lineStyle), double(g.lineWidth), double(g.bezier),
                 double(g.fillMode), double(g.gradientType), double(g.gradientSteps),
                 double(g.gradientXOffset), double(g.gradientYOffset), double(g.gradientAngle),
                 double(g.gradientParameter)}))
        return;
    if (r_->gxSetLine) {
        Replace(r_->gxSetLine, command.line);
    } else {
        r_->gxSetLine = InsertText(c_, r_->locatedLine, command.line, 0);
        if (!r_->gxSetLine) return;
    }
    for (TextLine* l = r_->startLine; l && l != r_->endLine;) {
        // The successor is read first because the current line may be deleted.
        TextLine* next = l->next;
        if (IsAttributeLine(Opcode(l))) DeleteLine(&c_->drawing, l);
        l = next;
    }
}

} // namespace

std::int16_t LocateObject(DrawingContext* context, SelectionRecord* record, int* pointerX,
                          int* pointerY, int flags, TextLine* fromLine) {
    if (!context || !record) return -1;
    int x = pointerX ? *pointerX : 0, y = pointerY ? *pointerY : 0;
    // The scan is short and answers a click: it is not given up for the next click or key
    // (the abort polling of long renders would take them from the queue).
    AppSettings* s = GetSettings();
    // Only the bit that was set before is put back, so polling that was off stays off. Nothing may
    // leave between the clearing and the restoring.
    const std::uint32_t polling = s->options & OptionAbortPolling;
    s->options &= ~OptionAbortPolling;
    Scan scan(context, record, &x, &y, flags);
    const std::int16_t result = scan.Run(fromLine);
    s->options |= polling;
    return result;
}

// Every corner has to lie inside, and the edges count as inside; an object that is only partly
// covered is not taken.
int IsInsideMarquee(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const MarqueeRect& m = TheMarqueeRect();
    const int xs[4] = {x1, x2, x3, x4}, ys[4] = {y1, y2, y3, y4};
    for (int i = 0; i < 4; ++i)
        if (xs[i] < m.left || xs[i] > m.right || ys[i] < m.top || ys[i] > m.bottom) return 0;
    return 1;
}

// Tests the upright box around the four corners, widened by the pick tolerance, so the order of
// the corners does not matter. With a tolerance of 4, corners from 100 to 200 accept 96 to 204.
// The margin keeps thin shapes within reach of a click.
int IsNearFrame(int px, int py, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const int t = PickTolerance();
    const int left = std::min({x1, x2, x3, x4}) - t, right = std::max({x1, x2, x3, x4}) + t;
    const int top = std::min({y1, y2, y3, y4}) - t, bottom = std::max({y1, y2, y3, y4}) + t;
    return px >= left && px <= right && py >= top && py <= bottom ? 1 : 0;
}

int LocateArcObject(DrawingContext* context, QekRunState* run, SelectionRecord* record,
                    int* pointerX, int* pointerY, int flags) {
    const GraphicsState& s = context->state;
    const double cx = run->argX[0], cy = run->argY[0], rx = run->argX[1], ry = run->argY[1];
    const Point c = Map(context, cx, cy);
    record->radiusX = Round(rx * s.scaleX * s.deviceScaleX);
    record->radiusY = Round(ry * s.scaleY * s.deviceScaleY);
    const int start = static_cast<int>(Round(run->argX[2]));
    const int sweep = static_cast<int>(Round(run->argY[2]));
    // The stored start angle includes the object's rotation because it describes the arc as seen.
    // The end points below use the plain angle, as the mapping already turns them.
    record->arcStart = static_cast<std::int16_t>(Degrees(start + s.rotation));
    record->arcSweep = static_cast<std::int16_t>(sweep);
    const int a0 = Degrees(start), a1 = Degrees(start + sweep);
    const Point e0 = Map(context, cx + Cos(a0) * rx, cy + Sin(a0) * ry);
    const Point e1 = Map(context, cx + Cos(a1) * rx, cy + Sin(a1) * ry);
    // The frame is laid around the centre and both ends. A start of 0 with a sweep of 90 gives the
    // box of a quarter with the centre in one corner.
    const LONG minX = std::min({c.x, e0.x, e1.x}), maxX = std::max({c.x, e0.x, e1.x});
    const LONG minY = std::min({c.y, e0.y, e1.y}), maxY = std::max({c.y, e0.y, e1.y});
    SetCorner(record, 1, minX, minY);
    SetCorner(record, 2, maxX, minY);
    SetCorner(record, 3, minX, maxY);
    SetCorner(record, 4, maxX, maxY);
    bool hit;
    if (flags & LocateMarquee)
        hit = IsInsideMarquee(c.x, c.y, e0.x, e0.y, e1.x, e1.y, e1.x, e1.y) != 0;
    else
        hit = TestCorners(record, *pointerX, *pointerY, flags);
    if (hit || (flags & (LocateAtLine | LocateBounds))) {
        SetHandlePositions(context, record, true, false);
        SetKinds(record, 0x1018, 0x2012, 0x0012, 0);
    }
    return hit ? 1 : 0;
}

int LocateTextObject(DrawingContext* context, QekRunState* run, SelectionRecord* record,
                     int* pointerX, int* pointerY, int flags) {
    const GraphicsState& s = context->state;
    // Without a font the text has no measurable size, so it can be neither hit nor framed.
    if (!s.font) return 0;
    const float width = GetStringWidth(context, s.font, run->argText);
    float ascent = 0.0f, descent = 0.0f;
    GetFontAscentDescent(context, s.font, &ascent, &descent);
    int r = s.rotation;
    // The corners below are worked out for y growing downward. Where it grows upward, both heights
    // change sign and the angle runs the other way; 360 - 0 gives 360, which the sine and cosine
    // lookup wraps to 0.
    if (!s.flipY) {
        ascent = -ascent;
        descent = -descent;
        r = 360 - r;
    }
    record->textAscent = ascent;
    record->textDescent = descent;
    // Text on a path has no straight baseline, so it is framed by the four mapped points of its
    // path.
    if (record->textPathLine) {
        for (int i = 0; i < 4; ++i)
            SetPoint(record, i, Map(context, run->textPathX[i], run->textPathY[i]));
        record->pointCount = 4;
        ComputeFrameHandles(context, record);
        return TestCorners(record, *pointerX, *pointerY, flags) ? 1 : 0;
    }
    const Point o = Map(context, run->argX[0], run->argY[0]);
    // Three vectors span the frame: w along the baseline, a up to the ascent and d down to the
    // descent. Unrotated text at (100,200) with width 80, ascent 20 and descent 5 has corner 1 at
    // (100,180) and corner 4 at (180,205).
    LONG wx = Round(Cos(r) * width), wy = -Round(Sin(r) * width);
    LONG ax = Round(Sin(r) * ascent), ay = Round(Cos(r) * ascent);
    LONG dx = Round(Sin(r) * descent), dy = Round(Cos(r) * descent);
    // Bit 1 turns the direction of the baseline and bit 2 swaps above and below. The origin stays
    // fixed, so mirrored text extends to its other side.
    if (s.mirror & 1) {
        wx = -wx;
        wy = -wy;
    }
    if (s.mirror & 2) {
        ax = -ax;
        ay = -ay;
        dx = -dx;
        dy = -dy;
    }
    SetCorner(record, 1, o.x - ax, o.y - ay);
    SetCorner(record, 2, o.x + wx - ax, o.y + wy - ay);
    SetCorner(record, 3, o.x + dx, o.y + dy);
    SetCorner(record, 4, o.x + wx + dx, o.y + wy + dy);
    const bool hit = TestCorners(record, *pointerX, *pointerY, flags);
    if (hit || (flags & (LocateAtLine | LocateBounds))) {
        SetHandlePositions(context, record, true, true);
        SetKinds(record, 0x1018, 0x2012, 0x0012, 0x0014);
    }
    return hit ? 1 : 0;
}

// Sets the frame of a curve or line two pick tolerances outside its four points. A level line has
// no height, and without the margin its corner handles would fall together in pairs. There are no
// edge handles and no rotation mark, since their kinds are 0.
void ComputeFrameHandlesWide(DrawingContext* context, SelectionRecord* record) {
    const int t = 2 * PickTolerance();
    int minX = PointX(record, 0), maxX = minX, minY = PointY(record, 0), maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, PointX(record, i));
        maxX = std::max(maxX, PointX(record, i));
        minY = std::min(minY, PointY(record, i));
        maxY = std::max(maxY, PointY(record, i));
    }
    SetCorner(record, 1, minX - t, minY - t);
    SetCorner(record, 2, maxX + t, minY - t);
    SetCorner(record, 3, minX - t, maxY + t);
    SetCorner(record, 4, maxX + t, maxY + t);
    SetHandlePositions(context, record, true, false);
    SetKinds(record, 0x0018, 0x0018, 0, 0);
}
