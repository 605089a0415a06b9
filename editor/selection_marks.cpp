/*
 * Draws the frames, curves and handles of selected objects in XOR, so that drawing an unchanged
 * record again removes its marks. The draw and erase entry points open a temporary context on the
 * canvas and send records through one dispatcher, which picks frame or point marks by the record's
 * mode. Because marks are recomputed from the record's points and handles, they must be erased
 * before those values change or the record is freed. Other functions here place the handles, mark
 * the area to repaint and write the command lines that wrap a group.
 */
#include "editor/selection_marks.h"

#include "editor/rubber_bands.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "engine/graphics_kernel.h"
#include "engine/palette.h"
#include "engine/qek_command_table.h"
#include "engine/qek_command_writer.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr COLORREF kRawRed = 0x0000FF;
constexpr COLORREF kRawBlue = 0xFF0000;
constexpr COLORREF kRawLightGrey = 0xC0C0C0;

// The canvas's device context and a window context for the marks; the kernel's attributes and
// the device context's state come back when it ends. The marks keep to the kernel's current
// clip (a repaint's area when the marks are put back after it), in page mode within the page.
class MarksCanvas {
public:
    // The attributes are copied before anything else touches the kernel. Without a canvas or
    // device context the object stays unusable, so callers check Usable() before they draw.
    MarksCanvas() : saved_(*GetGxAttributes()) {
        canvas_ = GetSettings()->canvasWindow;
        dc_ = canvas_ ? GetDC(canvas_) : nullptr;
        if (!dc_) return;
        savedDc_ = SaveDC(dc_);
        InitDrawingContext(canvas_, dc_, &context_, kOutputWindow);
        if (GetSettings()->options & OptionPageMode) {
            // The kernel is switched to the page's clip so that its edges can be read back, then
            // set to the overlap with the earlier clip: 0-500 and a page at 100-800 leave 100-500.
            SetClipMode(nullptr, 3);
            const GxAttributes* page = GetGxAttributes();
            const RECT r{std::max(saved_.clipLeft, page->clipLeft),
                         std::max(saved_.clipTop, page->clipTop),
                         std::min(saved_.clipRight, page->clipRight),
                         std::min(saved_.clipBottom, page->clipBottom)};
            SetClipMode(&r, 1);
        }
    }
    ~MarksCanvas() {
        // The kernel's state is put back even when no device context was obtained, since it was
        // saved in either case.
        SetXorMode(false);
        SetGxAttributes(&saved_);
        const RECT clip{saved_.clipLeft, saved_.clipTop, saved_.clipRight, saved_.clipBottom};
        SetClipMode(&clip, 1);
        if (!dc_) return;
        // RestoreDC has to come before ReleaseDC, while the handle is still held; it undoes
        // whatever was selected into it since SaveDC.
        if (savedDc_) RestoreDC(dc_, savedDc_);
        ReleaseDC(canvas_, dc_);
    }
    MarksCanvas(const MarksCanvas&) = delete;
    MarksCanvas& operator=(const MarksCanvas&) = delete;

    DrawingContext* Context() { return &context_; }
    bool Usable() const { return dc_ != nullptr; }

private:
    GxAttributes saved_;
    HWND canvas_ = nullptr;
    HDC dc_ = nullptr;
    int savedDc_ = 0;
    DrawingContext context_{};
};

// Replaces the whole attribute set, so a raw pen or fill colour has to be set after this call.
void SetMarkAttributes(int renderType, int pen, int fill) {
    GxAttributes a{};
    a.renderType = static_cast<std::int16_t>(renderType);
    a.penColor = GetPaletteColor(pen);
    a.fillColor = a.fill2Color = GetPaletteColor(fill);
    // One fixed bezier setting for all marks, so a curve is flattened the same way when drawn and
    // when erased.
    a.bezier = 3;
    SetGxAttributes(&a);
}

void RedPen() {
    SetMarkAttributes(RenderOutline, 0, 0);
    SetPenColor(kRawRed, true);
}

void BluePen() {
    SetMarkAttributes(RenderOutline, 0, 0);
    SetPenColor(kRawBlue, true);
}

int X(SelectionRecord* r, int i) {
    return PointX(r, i);
}
int Y(SelectionRecord* r, int i) {
    return PointY(r, i);
}

bool SamePoint(SelectionRecord* r, int i, int j) {
    return X(r, i) == X(r, j) && Y(r, i) == Y(r, j);
}

// Sets its pen on each call, because a blue line or handle drawn before it has replaced the
// attributes.
void RedLine(DrawingContext* c, SelectionRecord* r, int i, int j) {
    RedPen();
    DrawXorLine(c, X(r, i), Y(r, i), X(r, j), Y(r, j));
}

void BlueLine(DrawingContext* c, SelectionRecord* r, int i, int j) {
    BluePen();
    DrawXorLine(c, X(r, i), Y(r, i), X(r, j), Y(r, j));
}

// Takes points i to i + 3; the caller makes sure that they exist.
void RedBezier(DrawingContext* c, SelectionRecord* r, int i) {
    RedPen();
    DrawXorBezier(c, X(r, i), Y(r, i), X(r, i + 1), Y(r, i + 1), X(r, i + 2), Y(r, i + 2),
                  X(r, i + 3), Y(r, i + 3));
}

void PointHandle(DrawingContext* c, SelectionRecord* r, int i) {
    DrawHandle(c, X(r, i), Y(r, i), kHandleStylePoint);
}

bool InArray(const SelectionRecord* r, int i) {
    return i >= 0 && i < r->pointCount;
}

// A kind may combine several bits: resize wins over rotation and rotation over move, while the
// diamond bit overrides all three.
int StyleOf(std::uint16_t kind) {
    int style = 0;
    if (kind & kHandleKindResize)
        style = kHandleStyleResize;
    else if (kind & kHandleKindRotation)
        style = kHandleStylePoint;
    else if (kind & kHandleKindMove)
        style = kHandleStyleMove;
    if (kind & kHandleKindDiamond) style = kHandleStyleDiamond;
    return style;
}

void DrawFrameMarks(DrawingContext* c, SelectionRecord* r) {
    RedPen();
    const std::int32_t* x = r->handleX;
    const std::int32_t* y = r->handleY;
    // Corners 1 and 2 are the top edge, 3 and 4 the bottom one. The four sides are drawn
    // separately, so the frame may also be rotated.
    DrawXorLine(c, x[1], y[1], x[2], y[2]);
    DrawXorLine(c, x[3], y[3], x[4], y[4]);
    DrawXorLine(c, x[1], y[1], x[3], y[3]);
    DrawXorLine(c, x[2], y[2], x[4], y[4]);
    // Handle 9, when in use, is tied to the centre by a line.
    if (r->handleKind[9]) DrawXorLine(c, x[0], y[0], x[9], y[9]);
    for (int i = 0; i < kHandleCount; ++i) {
        const std::uint16_t kind = r->handleKind[i];
        if (!kind || (kind & kHandleKindHidden)) continue;
        // Two equal squares on one spot would cancel each other in XOR, so a handle on top of the
        // one before it is skipped.
        if (i > 0 && x[i] == x[i - 1] && y[i] == y[i - 1]) continue;
        DrawHandle(c, x[i], y[i], StyleOf(kind));
    }
}

// The closing segment of a closed path (its last four points).
void ClosingSegment(DrawingContext* c, SelectionRecord* r) {
    const int n = r->pointCount;
    if (n < 4) return;
    // With 7 points the curve runs from point 3 to point 6, and control point 5 gets the blue line
    // and the handle.
    RedBezier(c, r, n - 4);
    BlueLine(c, r, n - 2, n - 1);
    PointHandle(c, r, n - 2);
}

void DrawWholePath(DrawingContext* c, SelectionRecord* r) {
    // Point 0 is the start and each segment adds two control points and an end, so the ends lie at
    // 3, 6, 9 and so on. Straight segments have no control lines to show.
    for (int i = 3; i < r->pointCount; i += 3) {
        if (GetPathPointKind(r, i) != QekCurveTo) continue;
        BlueLine(c, r, i - 3, i - 2);
        BlueLine(c, r, i - 1, i);
    }
    if (r->pointCount > 0) PointHandle(c, r, 0);
    // Coinciding points get one handle, or the pair would vanish in XOR. In a straight segment
    // 0-3, point 1 lies on 0 and point 3 on 2, so only 0 and 2 are marked; a closing point on the
    // start is skipped too.
    for (int i = 1; i < r->pointCount; ++i)
        if (!SamePoint(r, i, 0) && !SamePoint(r, i, i - 1)) PointHandle(c, r, i);
}

void DrawCurrentSegment(DrawingContext* c, SelectionRecord* r) {
    // Moves from a control point to the end of its segment: 4, 5 and 6 all give 6. The current
    // segment is then g - 3 to g, the one before starts at g - 6 and the next ends at g + 3.
    int g = r->currentPoint;
    if (g % 3 == 1) g += 2;
    if (g % 3 == 2) g += 1;
    const bool closed = r->pathClosed != 0;
    auto segment = [&](int kind, int from) {
        // At the start of a path g is 0, so from is -3 and nothing is drawn.
        if (!InArray(r, from) || !InArray(r, from + 3)) return;
        if (kind == QekLineTo) {
            RedLine(c, r, from, from + 3);
        } else if (kind == QekCurveTo) {
            RedBezier(c, r, from);
            BlueLine(c, r, from, from + 1);
            BlueLine(c, r, from + 2, from + 3);
        }
    };
    // Before: only its control line at the grabbed end.
    if (r->prevOpcode == QekLineTo && InArray(r, g - 6)) {
        RedLine(c, r, g - 6, g - 3);
    } else if (r->prevOpcode == QekCurveTo && InArray(r, g - 6)) {
        RedBezier(c, r, g - 6);
        BlueLine(c, r, g - 4, g - 3);
    } else if (r->prevOpcode == QekMoveTo && closed) {
        // The first segment of a closed path is preceded by the closing one, so the neighbour is
        // found at the end of the array.
        ClosingSegment(c, r);
    }
    // On the start point of a closed path the closing segment stands in as the current one, since
    // no segment ends at point 0.
    if (r->kind == QekMoveTo && closed)
        ClosingSegment(c, r);
    else
        segment(r->kind, g - 3);
    if (r->nextOpcode == QekLineTo && InArray(r, g + 3)) {
        RedLine(c, r, g, g + 3);
    } else if (r->nextOpcode == QekCurveTo && InArray(r, g + 3)) {
        RedBezier(c, r, g);
        BlueLine(c, r, g, g + 1);
    } else if (r->nextOpcode == 0 && closed && r->prevOpcode != QekMoveTo && r->pointCount >= 4) {
        // After the last segment of a closed path comes the first one again, so its curve and
        // first control point are shown as the next neighbour.
        RedBezier(c, r, 0);
        BlueLine(c, r, 0, 1);
        PointHandle(c, r, 1);
    }
    // Handles reach two points to each side of the current one, cut to the array: point 6 shows 4
    // to 8. Repeated points are left out as in the whole path, and so is the last point of a
    // closed one.
    const int first = std::max(0, r->currentPoint - 2);
    const int last = std::min(r->pointCount - 1, r->currentPoint + 2);
    for (int i = first; i <= last; ++i) {
        if (i > 0 && SamePoint(r, i, i - 1)) continue;
        if (closed && i == r->pointCount - 1) continue;
        PointHandle(c, r, i);
    }
}

void DrawPointMarks(DrawingContext* c, SelectionRecord* r, int currentSegmentOnly) {
    if (r->pointCount < 1) return;
    switch (r->kind) {
    case QekCurve:
    case QekPrint:
        // Text has point marks only when it runs along a path; its four points are then treated as
        // a curve.
        if (r->kind == QekPrint && !r->textPathLine) return;
        if (r->pointCount < 4) return;
        RedBezier(c, r, 0);
        BlueLine(c, r, 0, 1);
        BlueLine(c, r, 2, 3);
        for (int i = 0; i < 4; ++i) PointHandle(c, r, i);
        return;
    case QekLine:
        // A line is also stored as four points, with its ends at 0 and 3.
        if (r->pointCount < 4) return;
        RedLine(c, r, 0, 3);
        PointHandle(c, r, 0);
        PointHandle(c, r, 3);
        return;
    case QekMoveTo:
    case QekCurveTo:
    case QekLineTo:
        if (currentSegmentOnly)
            DrawCurrentSegment(c, r);
        else
            DrawWholePath(c, r);
        return;
    default:
        return;
    }
}

void DrawMarksOn(DrawingContext* c, SelectionRecord* r, int currentSegmentOnly) {
    // A record of kind 0, or with a mode other than the two below, draws nothing, so a pass over
    // the list can include it.
    if (r->kind == 0) return;
    if (r->mode == SelectionFrame)
        DrawFrameMarks(c, r);
    else if (r->mode == SelectionPoints)
        DrawPointMarks(c, r, currentSegmentOnly);
}

} // namespace

// Derives the other handles from corners 1 to 4, which must be set first: 6 top, 8 bottom, 5 right
// and 7 left. Using midpoints of the sides keeps this right for rotated frames.
void SetHandlePositions(const DrawingContext* context, SelectionRecord* r, bool withCentre,
                        bool withRotationMark) {
    std::int32_t* x = r->handleX;
    std::int32_t* y = r->handleY;
    x[6] = (x[1] + x[2]) >> 1;
    y[6] = (y[1] + y[2]) >> 1;
    x[8] = (x[3] + x[4]) >> 1;
    y[8] = (y[3] + y[4]) >> 1;
    x[5] = (x[2] + x[4]) >> 1;
    y[5] = (y[2] + y[4]) >> 1;
    x[7] = (x[1] + x[3]) >> 1;
    y[7] = (y[1] + y[3]) >> 1;
    if (withCentre) {
        x[0] = (x[5] + x[7]) >> 1;
        y[0] = (y[5] + y[7]) >> 1;
    }
    // The mark lies beyond the side by a quarter of the distance from the centre: centre 100 and
    // side 180 give 200. It reads handle 0, so without withCentre the caller must have set that.
    // With mirror bit 1 it goes to the left side.
    if (withRotationMark) {
        const int m = (context && (context->state.mirror & 1)) ? 7 : 5;
        x[9] = x[m] + ((x[m] - x[0]) >> 2);
        y[9] = y[m] + ((y[m] - y[0]) >> 2);
    }
}

// Needs at least four points in the record. Their bounding box is widened by the size of the
// ascent, whatever its sign: x 100-300 with ascent -20 gives corners at 80 and 320.
void ComputeFrameHandles(const DrawingContext* context, SelectionRecord* r) {
    int minX = PointX(r, 0), maxX = minX, minY = PointY(r, 0), maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, PointX(r, i));
        maxX = std::max(maxX, PointX(r, i));
        minY = std::min(minY, PointY(r, i));
        maxY = std::max(maxY, PointY(r, i));
    }
    const int margin = static_cast<int>(r->textAscent < 0 ? -r->textAscent : r->textAscent);
    r->handleX[1] = minX - margin;
    r->handleY[1] = minY - margin;
    r->handleX[2] = maxX + margin;
    r->handleY[2] = minY - margin;
    r->handleX[3] = minX - margin;
    r->handleY[3] = maxY + margin;
    r->handleX[4] = maxX + margin;
    r->handleY[4] = maxY + margin;
    SetHandlePositions(context, r, true, false);
    for (int i = 0; i <= 8; ++i) r->handleKind[i] = 0x0018;
    // Kind 0 keeps the rotation mark and its line from being drawn, as its position is not
    // computed here.
    r->handleKind[9] = 0;
}

// A second call with the same record and the same currentSegmentOnly erases the marks; a different
// flag would draw another set over them.
void DrawSelectionMarks(SelectionRecord* record, int currentSegmentOnly) {
    if (!record || record->kind == 0) return;
    MarksCanvas canvas;
    if (!canvas.Usable()) return;
    DrawMarksOn(canvas.Context(), record, currentSegmentOnly);
}

void DrawHandle(DrawingContext* context, int x, int y, int style) {
    // The square extends this far each way from the point, so the tolerance must be the same when
    // the handle is erased.
    const int t = PickTolerance();
    switch (style) {
    case kHandleStyleResize:
        SetMarkAttributes(RenderFill, 0, 255);
        break;
    case kHandleStylePoint:
        SetMarkAttributes(RenderOutline, 255, 0);
        break;
    case kHandleStyleMove:
    case kHandleStyleDiamond:
        SetMarkAttributes(RenderFill, 0, 0);
        SetFillColor(kRawLightGrey, true);
        break;
    default:
        return;
    }
    DrawXorRect(context, x - t, y - t, x + t, y + t);
    if (style != kHandleStyleDiamond) return;
    // The diamond is filled over the square in XOR, so the overlap cancels. With t = 4 it reaches
    // 6 pixels from the centre, leaving its tips and the corners of the square visible.
    const int d = t + 2;
    SetXorMode(true);
    ClearPath();
    BeginPathContour(x - d, y);
    AddPathPoint(x, y - d);
    AddPathPoint(x + d, y);
    AddPathPoint(x, y + d);
    AddPathPoint(x - d, y);
    RenderPath(context, RenderFill, true);
    SetXorMode(false);
}

int GetPathPointKind(const SelectionRecord* record, int i) {
    // Indexes -2 to 0 count as the start of the path, while anything outside the array gives 0.
    if (i < -2 || i > record->pointCount - 1) return 0;
    if (i <= 0) return QekMoveTo;
    int j = i;
    if (j % 3 == 1) j += 2;
    if (j % 3 == 2) j += 1;
    // A last segment without all its points has no kind.
    if (j > record->pointCount - 1) return 0;
    const std::int32_t* p = record->points;
    auto same = [p](int a, int b) { return p[2 * a] == p[2 * b] && p[2 * a + 1] == p[2 * b + 1]; };
    // A segment is a line when each control point lies on its neighbouring end, as in (0,0) (0,0)
    // (9,0) (9,0). Nothing else records the difference, so a curve with such control points also
    // counts as a line.
    return same(j - 3, j - 2) && same(j - 1, j) ? QekLineTo : QekCurveTo;
}

void InvalidateSelectionArea(DrawingContext* context, SelectionRecord* r) {
    if (!context || !r) return;
    bool any = false;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    auto add = [&](int x, int y) {
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    // Text on a path can have both frame handles and points on the screen, so both sets enter the
    // area whatever the mode.
    const bool textPath = r->kind == QekPrint && r->textPathLine;
    if (r->mode == SelectionFrame || textPath)
        for (int i = 0; i < kHandleCount; ++i)
            if (r->handleKind[i]) add(r->handleX[i], r->handleY[i]);
    if (r->mode == SelectionPoints || textPath)
        for (int i = 0; i < r->pointCount; ++i) add(PointX(r, i), PointY(r, i));
    if (!any) return;
    HWND window = context->window ? context->window : GetSettings()->canvasWindow;
    if (!window) return;
    // Four pixels are added on each side, plus one because the right and bottom edges of a RECT
    // are exclusive: x 10-50 gives 6-55, which covers pixels 6 to 54.
    const RECT area{std::max(0, minX - 4), std::max(0, minY - 4),
                    std::min(GetCanvasWidth(window), maxX + 5),
                    std::min(GetCanvasHeight(window), maxY + 5)};
    InvalidateRect(window, &area, TRUE);
}

int WriteGroupWrapper(DrawingContext* context, TextLine* anchorLine, long tx, long ty, long width,
                      long height, long bb1, long bb2, long bb3, long bb4) {
    char lines[5][kQekLineLength + 1];
    int count = 0;
    std::snprintf(lines[count++], sizeof lines[0], "%s", GetQekKeyword(QekSaveState, 0));
    std::snprintf(lines[count++], sizeof lines[0], "%s %ld,%ld", GetQekKeyword(QekTranslate, 0), tx,
                  ty);
    std::snprintf(lines[count++], sizeof lines[0], "%s 1,1", GetQekKeyword(QekScale, 0));
    std::snprintf(lines[count++], sizeof lines[0], "%s %ld,%ld,%d", GetQekKeyword(QekFrame, 0),
                  width, height, 1);
    // The bounding box line is left out when all four values are 0, so four or five lines are
    // written and the array holds just enough.
    if (bb1 || bb2 || bb3 || bb4)
        std::snprintf(lines[count++], sizeof lines[0], "%s %ld,%ld,%ld,%ld",
                      GetQekKeyword(QekBoundingBox, 0), bb1, bb2, bb3, bb4);
    // Each line is anchored on the one inserted before it, which keeps their order. Without an
    // anchor the first goes in at the head of the drawing with flag 0.
    TextLine* at = anchorLine;
    for (int i = 0; i < count; ++i) {
        TextLine* line =
            InsertLine(&context->drawing, at ? at : context->drawing, lines[i], 0, at ? 1 : 0);
        // Lines inserted before a failure stay in the drawing.
        if (!line) return 9;
        at = line;
    }
    // The reset pairs with the save-state line above, and the result of appending it is the
    // function's result.
    QekCommand command{};
    command.type = QekResetState;
    return AppendQekCommand(context, &command);
}

// Each entry's marks go with its own record, so they are erased even when the current object
// has just been lost (a failed locate, a reset).
void EraseSelectionMarks(DrawingContext* context, SelectionRecord* record) {
    // The record only has to be non-null; what is erased comes from the list.
    if (!context || !record || !context->selection) return;
    MarksCanvas canvas;
    if (!canvas.Usable()) return;
    // XOR toggles, so this must run only while the marks are on the screen; otherwise it would
    // draw them.
    for (TextLine* line = context->selection; line; line = line->next)
        DrawMarksOn(canvas.Context(), &EntryOf(line)->record, 0);
}

void DropSelectionList(DrawingContext* context, SelectionRecord* record) {
    // Erasing comes first because the records needed for it belong to the list entries freed next.
    // The context must not be null.
    EraseSelectionMarks(context, record);
    FreeLineList(&context->selection);
}
