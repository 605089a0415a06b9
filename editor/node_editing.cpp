/*
 * Edits the selected object with the pointer and writes the outcome back into its QEK lines.
 * RunNodeEdit is the entry: it reads the modifier keys, may insert a path segment, runs the drag
 * loop of RunRotateScale, then calls WriteBackObject or, on a Ctrl click, deletes. During the drag
 * just the selection record and the mirror and rotation of the drawing state change; the text is
 * rewritten once, after the loop ends. One static Drag carries start values from the loop to the
 * write-back, so the two must run in that order.
 */
#include "editor/node_editing.h"

#include "editor/object_locator.h"
#include "editor/path_rebuild.h"
#include "editor/pointer_events.h"
#include "editor/rubber_bands.h"
#include "editor/selection_marks.h"
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/graphics_kernel.h"
#include "engine/qek_command_table.h"
#include "engine/qek_command_writer.h"
#include "engine/qek_interpreter.h"
#include "engine/qek_run_state.h"
#include "engine/qek_statements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Results of a drag or edit: nothing selected, no pointer movement, and record or text changed.
constexpr int kRefused = -1;
constexpr int kNoChange = -2;
constexpr int kChanged = -3;

// Kinds whose points form a chain of segments; their write-back goes through RebuildAsCurveObject
// in both selection modes.
bool IsPath(int kind) {
    return kind == QekMoveTo || kind == QekCurveTo || kind == QekLineTo;
}

// Objects whose points lie beside the frame handles in the record, so a move or turn of the frame
// has to carry the points along.
bool CurveLike(const SelectionRecord* r) {
    return r->kind == QekCurve || r->kind == QekLine || (r->kind == QekPrint && r->textPathLine);
}

// Halves go up for both signs (2.5 gives 3, -2.5 gives -2), so rounding does not change direction
// at zero as a plain cast would.
long Round(double v) {
    return static_cast<long>(std::floor(v + 0.5));
}

// The angle is normalized before the table lookup, so callers may pass sums and differences such
// as a + d.a0 or a negative turn.
float Sin(int degrees) {
    return GetSettings()->sinTable[NormalizeAngle(degrees)];
}
float Cos(int degrees) {
    return GetSettings()->cosTable[NormalizeAngle(degrees)];
}

// Distance in canvas pixels. Between handles 5 and 7 it is the object's width, between 6 and 8 its
// height, also when the object is rotated.
float HandleDistance(const SelectionRecord* r, int i, int j) {
    return GetDistance(r->handleX[i], r->handleY[i], r->handleX[j], r->handleY[j]);
}

// Puts one handle opposite another through the centre, handle 0: with the centre at x 100 and the
// source at 130, the target lands at 70.
void Reflect(SelectionRecord* r, int to, int from) {
    r->handleX[to] = 2 * r->handleX[0] - r->handleX[from];
    r->handleY[to] = 2 * r->handleY[0] - r->handleY[from];
}

// Sets a handle at an angle and distance from the centre. The sine is subtracted because canvas y
// runs down: from centre (100,100), 90 degrees and length 50 give (100,50).
void Place(SelectionRecord* r, int i, int angle, double length) {
    r->handleX[i] = static_cast<std::int32_t>(r->handleX[0] + Round(Cos(angle) * length));
    r->handleY[i] = static_cast<std::int32_t>(r->handleY[0] - Round(Sin(angle) * length));
}

// The state of one drag.
struct Drag {
    // Directions from the centre to the grabbed handle and to a neighbouring corner. For the
    // rotation handle they belong to corners 1 and 2, with the current rotation taken off.
    int a0 = 0;
    int a1 = 0;
    // Last rotation applied, so that a step turns the points by the difference alone.
    int lastAngle = 0;
    // Distance from the centre to corner 1, held constant while rotating.
    double radius = 0.0;
    // Set by the first movement; until then the angles and the radius above are not valid.
    bool started = false;
    // Mirror bits before the drag: 1 for X, 2 for Y.
    std::int16_t startMirror = 0;
    // Which side handle 5 had of 7, and 8 of 6, at the start; a changed sign means the edge was
    // pulled across the opposite one.
    int signX = 0;
    int signY = 0;
    // Centre in pixels before the drag, read by MoveTranslate after the loop has ended.
    LONG startCentreX = 0;
    LONG startCentreY = 0;
};
// The single drag state, reset by RunRotateScale at the start of each drag.
Drag& TheDrag() {
    static Drag drag;
    return drag;
}

int Sign(int v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Ignores indexes outside the point list, so StepPoint can name neighbours of a point without
// testing each one.
void MovePoint(SelectionRecord* r, int i, int dx, int dy) {
    if (i < 0 || i >= r->pointCount) return;
    PointX(r, i) += dx;
    PointY(r, i) += dy;
}

// Turns a point about the centre by the angle (degrees, counter-clockwise on the screen).
void TurnPoint(SelectionRecord* r, int i, int degrees) {
    // Both offsets are taken before either coordinate is stored, since each result needs the two
    // old values. An offset of (10,0) turned by 90 degrees becomes (0,-10), which is up on the
    // canvas.
    const double dx = PointX(r, i) - r->handleX[0], dy = PointY(r, i) - r->handleY[0];
    const double c = Cos(degrees), s = Sin(degrees);
    PointX(r, i) = static_cast<std::int32_t>(r->handleX[0] + Round(dx * c + dy * s));
    PointY(r, i) = static_cast<std::int32_t>(r->handleY[0] + Round(-dx * s + dy * c));
}

// Runs once, before the first step alters a handle. The width and height stored here in scaleX and
// scaleY are later the divisors for the new Scale line, so they must be the sizes from before the
// drag.
void FirstFrameMovement(DrawingContext* c, SelectionRecord* r, int handle) {
    Drag& d = TheDrag();
    InvalidateSelectionArea(c, r);
    r->scaleX = HandleDistance(r, 5, 7);
    r->scaleY = HandleDistance(r, 6, 8);
    const std::int32_t* x = r->handleX;
    const std::int32_t* y = r->handleY;
    auto angleTo = [&](int i) { return GetLineAngle(x[0], y[0], x[i], y[i]); };
    // Without the rotation, the corner angles can simply be added to each new pointer angle in
    // StepFrame.
    if (handle == kHandleCount - 1) {
        d.a0 = NormalizeAngle(angleTo(1) - c->state.rotation);
        d.a1 = NormalizeAngle(angleTo(2) - c->state.rotation);
        d.radius = HandleDistance(r, 0, 1);
        d.lastAngle = c->state.rotation;
    } else {
        d.a0 = angleTo(handle);
        d.a1 = angleTo(handle == 1 || handle == 4 ? 2 : 1);
    }
    // In an unrotated box corners 1 and 2 are mirror images about the vertical, so the second
    // angle is derived exactly from the first (35 gives 145) and rounding cannot skew the box.
    if (c->state.rotation == 0 && (handle == 1 || handle == 2 || handle == 9))
        d.a1 = NormalizeAngle(180 - d.a0);
    d.started = true;
}

// Applies one pointer movement to the frame. Handle 0 moves, 1 to 4 are corners (1 opposite 4, 2
// opposite 3), 5 to 8 are edges (5 opposite 7, 6 opposite 8), and the last one rotates.
void StepFrame(DrawingContext* c, SelectionRecord* r, int handle, int px, int py, int dx, int dy) {
    Drag& d = TheDrag();
    if (!d.started) FirstFrameMovement(c, r, handle);
    std::int32_t* x = r->handleX;
    std::int32_t* y = r->handleY;
    switch (handle) {
    case 0:
        for (int i = 0; i < kHandleCount; ++i) {
            x[i] += dx;
            y[i] += dy;
        }
        if (CurveLike(r))
            for (int i = 0; i < r->pointCount; ++i) MovePoint(r, i, dx, dy);
        return;
    case 1:
    case 2:
    case 3:
    case 4: {
        // A uniform scale about the centre: the grabbed corner follows the pointer's distance.
        const double length = GetDistance(x[0], y[0], px, py);
        // The neighbour must not be the opposite corner: two adjacent corners and their
        // reflections give all four. The angles stay fixed and just the length varies, so the
        // proportions hold.
        const int neighbour = handle == 1 || handle == 4 ? 2 : 1;
        Place(r, handle, d.a0, length);
        Place(r, neighbour, d.a1, length);
        const int opposite[5] = {0, 4, 3, 2, 1};
        Reflect(r, opposite[handle], handle);
        Reflect(r, opposite[neighbour], neighbour);
        SetHandlePositions(c, r, false, true);
        return;
    }
    case 5:
    case 6:
    case 7:
    case 8: {
        // The pointer is projected onto the line from the centre through the edge handle, so
        // movement along the edge has no effect. With the centre at (100,100), angle 0 and the
        // pointer at (160,130), the handle goes to (160,100).
        const double ux = Cos(d.a0), uy = -Sin(d.a0);
        const double along = (px - x[0]) * ux + (py - y[0]) * uy;
        x[handle] = static_cast<std::int32_t>(x[0] + Round(along * ux));
        y[handle] = static_cast<std::int32_t>(y[0] + Round(along * uy));
        // Rebuilds a corner on the dragged edge from the corner on the fixed edge plus the vector
        // between the two edge handles. The opposite edge therefore stays in place.
        auto shift = [&](int to, int from, int a, int b) {
            x[to] = x[from] + (x[a] - x[b]);
            y[to] = y[from] + (y[a] - y[b]);
        };
        if (handle == 5) {
            shift(2, 1, 5, 7);
            shift(4, 3, 5, 7);
        } else if (handle == 6) {
            shift(1, 3, 6, 8);
            shift(2, 4, 6, 8);
        } else if (handle == 7) {
            shift(1, 2, 7, 5);
            shift(3, 4, 7, 5);
        } else {
            shift(3, 1, 8, 6);
            shift(4, 2, 8, 6);
        }
        SetHandlePositions(c, r, true, true);
        const bool horizontal = handle == 5 || handle == 7;
        const std::int16_t bit = horizontal ? 1 : 2;
        // The start mirror is combined with the crossing as an exclusive or: pulling an already
        // mirrored object across its opposite edge clears the bit, and pulling back sets it again.
        const bool crossed =
            horizontal ? Sign(x[5] - x[7]) != d.signX : Sign(y[8] - y[6]) != d.signY;
        const bool wasSet = (d.startMirror & bit) != 0;
        if (crossed != wasSet)
            c->state.mirror = static_cast<std::int16_t>(c->state.mirror | bit);
        else
            c->state.mirror = static_cast<std::int16_t>(c->state.mirror & ~bit);
        return;
    }
    default: {
        const int a = GetLineAngle(x[0], y[0], px, py);
        // A pointer movement that leaves the angle unchanged skips the turn; the rotation handle
        // itself still follows the pointer below.
        if (a != d.lastAngle) {
            Place(r, 1, a + d.a0, d.radius);
            Place(r, 2, a + d.a1, d.radius);
            Reflect(r, 4, 1);
            Reflect(r, 3, 2);
            SetHandlePositions(c, r, false, false);
            if (CurveLike(r))
                for (int i = 0; i < r->pointCount; ++i) TurnPoint(r, i, a - d.lastAngle);
            c->state.rotation = static_cast<std::int16_t>(a);
            d.lastAngle = a;
        }
        x[9] = px;
        y[9] = py;
        return;
    }
    }
}

// Moves the grabbed point with the control points that depend on it. In a path the anchors sit at
// indexes 0, 3, 6 and so on, with two control points between neighbouring anchors.
void StepPoint(SelectionRecord* r, int dx, int dy, int modifiers) {
    const int g = r->currentPoint, n = r->pointCount;
    MovePoint(r, g, dx, dy);
    if (CurveLike(r)) {
        // A curve has four points; each end takes its own control point along, which keeps the
        // tangent there.
        if (g == 0) MovePoint(r, 1, dx, dy);
        if (g == 3) MovePoint(r, 2, dx, dy);
        return;
    }
    if (g == 0) {
        MovePoint(r, 1, dx, dy);
        // In a closed path the last point coincides with the first, so it and its control point
        // have to move too or the path would open.
        if (r->pathClosed) {
            MovePoint(r, n - 1, dx, dy);
            MovePoint(r, n - 2, dx, dy);
        }
    } else if (g == n - 1) {
        MovePoint(r, n - 2, dx, dy);
    } else if (g % 3 == 0) {
        MovePoint(r, g - 1, dx, dy);
        MovePoint(r, g + 1, dx, dy);
    }
    if (!(modifiers & kModifierShift)) return;
    // A smooth node: the control point on the other side of the anchor mirrors the dragged one.
    auto mirror = [r](int to, int anchor, int from) {
        if (to < 0 || to >= r->pointCount) return;
        PointX(r, to) = 2 * PointX(r, anchor) - PointX(r, from);
        PointY(r, to) = 2 * PointY(r, anchor) - PointY(r, from);
    };
    // With Shift, dragging control point 4 mirrors it about anchor 3 onto point 2, and dragging 2
    // does the reverse. In a closed path, points 1 and n - 2 are such a pair about the start.
    if (g % 3 == 1 && g != 1)
        mirror(g - 2, g - 1, g);
    else if (g == 1 && r->pathClosed)
        mirror(n - 2, 0, 1);
    else if (g % 3 == 2 && g < n - 2)
        mirror(g + 2, g + 1, g);
    else if (g == n - 2 && r->pathClosed)
        mirror(1, 0, n - 2);
}

// Line helpers of the write-back.
bool Format(DrawingContext* c, QekCommand* command, std::int16_t type, std::uint16_t flags,
            std::initializer_list<double> numbers) {
    *command = QekCommand{};
    command->type = type;
    command->flags = flags;
    int i = 0;
    for (double v : numbers) command->numbers[i++] = v;
    // True just when the writer succeeded and produced text; callers use this to leave the old
    // line alone otherwise.
    return FormatQekCommand(c, command) == 0 && command->line[0] != '\0';
}

// Replaces a line's text and points the record at the resulting line. The field is a reference
// into the record, so the old pointer is kept in a local before retargeting can change it.
void Rewrite(DrawingContext* c, SelectionRecord* r, TextLine*& field, const char* text) {
    if (!field) return;
    TextLine* old = field;
    RetargetRecordLines(r, old, ReplaceLineText(&c->drawing, old, text, 0));
}

void Drop(DrawingContext* c, SelectionRecord* r, TextLine*& field) {
    if (!field) return;
    TextLine* old = field;
    // The record lets go of the line before it is deleted, so no field is left pointing at it.
    RetargetRecordLines(r, old, nullptr);
    DeleteLine(&c->drawing, old);
}

// Runs one line in parse mode on a fresh run state, leaving its arguments in argX and argY. A null
// line or a failed run gives false.
bool Parse(DrawingContext* c, TextLine* line, QekRunState* run) {
    *run = QekRunState{};
    if (!line) return false;
    run->line = GetLineText(line);
    return RunQekLine(c, run, kRunParse) == 0;
}

// No rotation is expressed by having no Rotate line. A new one is placed relative to the Scale
// line, so without either line nothing is written.
void WriteRotation(DrawingContext* c, SelectionRecord* r) {
    const int rotation = NormalizeAngle(c->state.rotation);
    if (rotation == 0) {
        Drop(c, r, r->rotateLine);
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%s %d", GetQekKeyword(QekRotate, 0), rotation);
    if (r->rotateLine)
        Rewrite(c, r, r->rotateLine, text);
    else if (r->scaleLine)
        r->rotateLine = InsertLine(&c->drawing, r->scaleLine, text, 0, 1);
}

// Hands canvas pixels to the writer with kQekDevicePoints, whereas MoveTranslate converts to
// drawing units itself and passes no flag.
void WriteTranslateAt(DrawingContext* c, SelectionRecord* r, LONG x, LONG y) {
    QekCommand command;
    if (Format(c, &command, QekTranslate, kQekDevicePoints, {double(x), double(y)}))
        Rewrite(c, r, r->translateLine, command.line);
}

// The Translate moved by the centre's way from the start of the drag, in drawing units.
void MoveTranslate(DrawingContext* c, SelectionRecord* r) {
    // The old Translate is shifted rather than replaced by the centre, because its point need not
    // be the centre. A Translate x of 1000 and a centre moved by 250 units give 1250.
    QekRunState run;
    if (!Parse(c, r->translateLine, &run)) return;
    const Drag& d = TheDrag();
    float x0 = static_cast<float>(d.startCentreX), y0 = static_cast<float>(d.startCentreY);
    float x1 = static_cast<float>(r->handleX[0]), y1 = static_cast<float>(r->handleY[0]);
    DeviceToWorld(&c->state, &x0, &y0);
    DeviceToWorld(&c->state, &x1, &y1);
    QekCommand command;
    if (Format(c, &command, QekTranslate, 0, {run.argX[0] + (x1 - x0), run.argY[0] + (y1 - y0)}))
        Rewrite(c, r, r->translateLine, command.line);
}

// Brings the two invert lines into step with the mirror bits: a missing line is inserted, a
// superfluous one dropped, and a matching one stays untouched.
void WriteInvertLines(DrawingContext* c, SelectionRecord* r, TextLine* before) {
    for (int bit : {1, 2}) {
        TextLine*& line = bit == 1 ? r->invertXLine : r->invertYLine;
        const bool set = (c->state.mirror & bit) != 0;
        if (set && !line && before)
            line = InsertLine(&c->drawing, before,
                              GetQekKeyword(bit == 1 ? QekInvertX : QekInvertY, 0), 0, 0);
        else if (!set && line)
            Drop(c, r, line);
    }
}

// A Curve or Line written back from its points, about the middle of their box.
void WriteBackCurvePoints(DrawingContext* c, SelectionRecord* r) {
    const bool line = r->kind == QekLine;
    double wx[4], wy[4];
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        float x = static_cast<float>(PointX(r, i)), y = static_cast<float>(PointY(r, i));
        DeviceToWorld(&c->state, &x, &y);
        wx[i] = x;
        wy[i] = y;
    }
    // A Line counts its two ends alone, points 0 and 3; its unused middle points must not widen
    // the box.
    const int used[2][4] = {{0, 1, 2, 3}, {0, 3, 0, 3}};
    for (int k = 0; k < 4; ++k) {
        const int i = used[line ? 1 : 0][k];
        if (k == 0 || wx[i] < minX) minX = wx[i];
        if (k == 0 || wx[i] > maxX) maxX = wx[i];
        if (k == 0 || wy[i] < minY) minY = wy[i];
        if (k == 0 || wy[i] > maxY) maxY = wy[i];
    }
    // The middle is floored to whole units and then subtracted from the points, so nothing is
    // lost. A line from (1000,2000) to (2001,3000) gets Translate 1500,2500 and the ends
    // (-500,-500) and (501,500).
    const double mx = std::floor((minX + maxX) / 2.0), my = std::floor((minY + maxY) / 2.0);
    QekCommand command;
    if (line)
        Format(c, &command, QekLine, 0, {wx[0] - mx, wy[0] - my, wx[3] - mx, wy[3] - my});
    else
        Format(c, &command, QekCurve, 0,
               {wx[0] - mx, wy[0] - my, wx[1] - mx, wy[1] - my, wx[2] - mx, wy[2] - my, wx[3] - mx,
                wy[3] - my});
    Rewrite(c, r, r->locatedLine, command.line);
    if (Format(c, &command, QekTranslate, 0, {mx, my}))
        Rewrite(c, r, r->translateLine, command.line);
    // The points already include the old scale and rotation, so Scale becomes neutral and Rotate
    // goes; keeping either would apply it twice.
    if (Format(c, &command, QekScale, kQekNeutralForm, {}))
        Rewrite(c, r, r->scaleLine, command.line);
    Drop(c, r, r->rotateLine);
    // The frame handles still describe the old shape, so they are computed again from the new one.
    ComputeFrameHandlesWide(c, r);
}

} // namespace

// Renames the corners after an edge was dragged across its opposite: bit 1 swaps left and right,
// bit 2 top and bottom, both swap the diagonals. The mirror is then cleared and its lines dropped,
// leaving a plain unmirrored box.
void FlipByMirrorFlags(DrawingContext* c, SelectionRecord* r) {
    DrawSelectionMarks(r, 1);
    auto swap = [r](int a, int b) {
        std::swap(r->handleX[a], r->handleX[b]);
        std::swap(r->handleY[a], r->handleY[b]);
    };
    const int mirror = c->state.mirror & 3;
    if (mirror == 1) {
        swap(1, 2);
        swap(3, 4);
    } else if (mirror == 2) {
        swap(1, 3);
        swap(2, 4);
    } else if (mirror == 3) {
        swap(1, 4);
        swap(2, 3);
    }
    c->state.mirror = 0;
    SetHandlePositions(c, r, true, true);
    DrawSelectionMarks(r, 1);
    Drop(c, r, r->invertXLine);
    Drop(c, r, r->invertYLine);
}

// Turns the dragged record into text, choosing the lines to rewrite by kind, mode and handle. It
// relies on the start values in TheDrag and on scaleX and scaleY from the first movement.
void WriteBackObject(DrawingContext* c, SelectionRecord* r, int handle) {
    const bool rotation = r->mode == SelectionFrame && handle == kHandleCount - 1;
    if (IsPath(r->kind)) {
        RebuildAsCurveObject(c, r);
        return;
    }
    if (r->mode == SelectionPoints) {
        if (r->kind == QekCurve || r->kind == QekLine) WriteBackCurvePoints(c, r);
        return;
    }
    if (r->kind == QekFrame) {
        if (rotation) {
            // The Translate of a frame is its corner 3, which travels around the centre when the
            // frame turns, so a rotation rewrites it as well.
            WriteTranslateAt(c, r, r->handleX[3], r->handleY[3]);
            WriteRotation(c, r);
            return;
        }
        // Subkinds 1 to 4 (group, path, call, image) skip the flip: their mirror bits survive and
        // become invert lines below.
        if (r->subkind < 1 || r->subkind > 4) FlipByMirrorFlags(c, r);
        WriteTranslateAt(c, r, r->handleX[3], r->handleY[3]);
        if (handle != 0) {
            QekCommand command;
            // The whole new size goes into the Frame line as width 3 to 4 and height 3 to 1, hence
            // a neutral Scale.
            if (Format(c, &command, QekScale, kQekNeutralForm, {}))
                Rewrite(c, r, r->scaleLine, command.line);
            if (Format(c, &command, QekFrame, kQekDevicePoints,
                       {HandleDistance(r, 3, 4), HandleDistance(r, 3, 1), double(r->subkind)})) {
                Rewrite(c, r, r->frameLine, command.line);
                r->locatedLine = r->frameLine;
            }
        }
        WriteInvertLines(c, r, r->frameLine);
        return;
    }
    // Shapes and texts: the Translate follows the centre; a resize scales.
    MoveTranslate(c, r);
    if (rotation) {
        WriteRotation(c, r);
        return;
    }
    if (r->kind != QekPrint) FlipByMirrorFlags(c, r);
    // A plain move needs no new Scale. A width or height of zero at the start, as with a
    // horizontal line, would divide by zero, so Scale stays as it was.
    if (handle == 0 || r->scaleX == 0.0f || r->scaleY == 0.0f) {
        if (r->kind == QekPrint) WriteInvertLines(c, r, r->locatedLine);
        return;
    }
    QekRunState run;
    if (!Parse(c, r->scaleLine, &run)) return;
    QekCommand command;
    // The old factor is multiplied by new size over old size: a factor of 1 and a width going from
    // 200 to 300 pixels give 1.5.
    if (Format(c, &command, QekScale, 0,
               {run.argX[0] * HandleDistance(r, 5, 7) / r->scaleX,
                run.argY[0] * HandleDistance(r, 6, 8) / r->scaleY}))
        Rewrite(c, r, r->scaleLine, command.line);
    if (r->kind == QekPrint) WriteInvertLines(c, r, r->locatedLine);
}

// Runs the drag until the pointer wait returns something other than 1. The result is kNoChange if
// no movement came, which RunNodeEdit treats as a click.
int RunRotateScale(DrawingContext* c, SelectionRecord* r, int* px, int* py, int handle,
                   int modifiers) {
    AppSettings* s = GetSettings();
    Drag& d = TheDrag();
    d = Drag{};
    // These start values must be taken before the first step moves a handle or changes the mirror.
    d.startMirror = c->state.mirror;
    d.signX = Sign(r->handleX[5] - r->handleX[7]);
    d.signY = Sign(r->handleY[8] - r->handleY[6]);
    d.startCentreX = r->handleX[0];
    d.startCentreY = r->handleY[0];
    const bool frame = r->mode == SelectionFrame;
    const bool move = frame && handle == 0;
    HWND canvas = s->canvasWindow;
    // Except for a move, the pointer is first set exactly on the handle or point, so the first
    // difference does not contain the distance by which the click missed it. A move works with
    // differences from the click itself.
    if (!move) {
        if (frame) {
            *px = r->handleX[handle];
            *py = r->handleY[handle];
        } else {
            *px = PointX(r, r->currentPoint);
            *py = PointY(r, r->currentPoint);
        }
        ClampToClipRect(px, py);
        if (s->options & OptionSnapToGrid) SnapToGuides(px, py);
        POINT screen{*px, *py};
        if (canvas) ClientToScreen(canvas, &screen);
        SetCursorPos(screen.x, screen.y);
    }
    const bool rotating = frame && handle == kHandleCount - 1;
    // The window title shows the angle while rotating; the old title is saved here and put back
    // after the loop.
    char title[128] = "";
    if (rotating && s->mainWindow) GetWindowTextA(s->mainWindow, title, sizeof title);
    ClipCursorToWindow(canvas);
    int result = kNoChange;
    int lastX = *px, lastY = *py;
    for (;;) {
        if (rotating && s->mainWindow) {
            char text[32];
            std::snprintf(text, sizeof text, "%d  degrees",
                          GetLineAngle(r->handleX[0], r->handleY[0], *px, *py));
            SetWindowTextA(s->mainWindow, text);
        }
        if (WaitPointerEvent(px, py, nullptr, kWaitDrag) != 1) break;
        result = kChanged;
        // The two limit pixels can come in either order, and std::clamp needs the lower one first.
        // The clip rectangle is applied afterwards and so has the last word.
        if ((s->options & OptionIdleMode) && c->state.smartFlag) {
            const SmartConstraints& k = c->state.smart;
            if (k.constrainX.set)
                *px = std::clamp<int>(*px, std::min(k.constrainX.pixel[0], k.constrainX.pixel[1]),
                                      std::max(k.constrainX.pixel[0], k.constrainX.pixel[1]));
            if (k.constrainY.set)
                *py = std::clamp<int>(*py, std::min(k.constrainY.pixel[0], k.constrainY.pixel[1]),
                                      std::max(k.constrainY.pixel[0], k.constrainY.pixel[1]));
        }
        ClampToClipRect(px, py);
        // Each change to the handles or points lies between two identical mark calls, one with the
        // old positions and one with the new.
        DrawSelectionMarks(r, 1);
        if (frame)
            StepFrame(c, r, handle, *px, *py, *px - lastX, *py - lastY);
        else
            StepPoint(r, *px - lastX, *py - lastY, modifiers);
        DrawSelectionMarks(r, 1);
        lastX = *px;
        lastY = *py;
    }
    if (rotating && s->mainWindow) SetWindowTextA(s->mainWindow, title);
    ReleaseCursorClip();
    return result;
}

// Alt on a path point adds a segment, Alt on a frame drags while a copy remains, and Ctrl without
// movement deletes. An empty record is refused.
int RunNodeEdit(DrawingContext* c, SelectionRecord* r, int* px, int* py, int handle) {
    if (r->kind == 0) return kRefused;
    int m = GetModifierKeys() & 0xF;
    if (r->mode == SelectionPoints && (m & kModifierAlt) && IsPath(r->kind) &&
        r->pointCount + 3 <= kSelectionPointCount) {
        // A new straight segment after the grabbed point's segment.
        DrawSelectionMarks(r, 1);
        int g = r->currentPoint;
        if (r->kind == QekMoveTo) {
            // The previous kind is recorded before the kind itself becomes QekLineTo below.
            r->prevOpcode = QekMoveTo;
            g = 3;
        } else {
            r->prevOpcode = r->kind;
            // Finds the end anchor of the new segment, three past the end of the grabbed one:
            // points 4, 5 and 6 all lead to 9. Point 0 gives 3, a segment right after the start.
            g += g % 3 == 1 ? 5 : g % 3 == 2 ? 4 : 3;
        }
        g = std::min(g, r->pointCount + 2);
        r->kind = QekLineTo;
        r->pointCount = static_cast<std::int16_t>(r->pointCount + 3);
        // Shifts the later points up by three, from the end downwards so that none is overwritten
        // before it is read.
        for (int i = r->pointCount - 1; i > g; --i) {
            PointX(r, i) = PointX(r, i - 3);
            PointY(r, i) = PointY(r, i - 3);
        }
        // The three new points all lie on the preceding anchor, so the segment starts with no
        // length and opens as its end is dragged.
        for (int i = g - 2; i <= g; ++i) {
            PointX(r, i) = PointX(r, g - 3);
            PointY(r, i) = PointY(r, g - 3);
        }
        r->currentPoint = static_cast<std::int16_t>(g);
        DrawSelectionMarks(r, 1);
        // Alt has been used up; left set, the modifiers would also affect the drag or the click
        // that follows.
        m = 0;
    }
    const int result = RunRotateScale(c, r, px, py, handle, m);
    if (result != kNoChange) {
        if ((m & kModifierAlt) && r->mode == SelectionFrame && r->startLine && r->endLine) {
            // The copy stays where the object was.
            LineList copy = CopyLineRange(r->startLine, r->endLine);
            if (copy) {
                PasteLines(&c->drawing, r->startLine, copy, -1);
                FreeLineList(&copy);
            }
        }
        WriteBackObject(c, r, handle);
        InvalidateSelectionArea(c, r);
        return kChanged;
    }
    if (!(m & kModifierCtrl)) return kNoChange;
    // Ctrl and a click: the grabbed object, or the grabbed point's segment, goes.
    DrawSelectionMarks(r, 1);
    InvalidateSelectionArea(c, r);
    if (r->mode == SelectionFrame || !IsPath(r->kind)) {
        if (r->startLine && r->endLine) DeleteLineRange(&c->drawing, r->startLine, r->endLine);
        // Kind 0 marks the record as empty, so the next call returns kRefused, and its pointers to
        // the deleted lines are cleared.
        r->kind = 0;
        ClearRecordLines(r);
        return kChanged;
    }
    // Four points are a single segment, which is never removed.
    if (r->pointCount <= 4) return kChanged;
    int g = r->currentPoint;
    if (g == 0) {
        // Removing the first segment makes anchor 3 the new start.
        for (int i = 0; i + 3 < r->pointCount; ++i) {
            PointX(r, i) = PointX(r, i + 3);
            PointY(r, i) = PointY(r, i + 3);
        }
    } else {
        // Steps back to the first control point of the segment: 5 and 6 both give 4. Point 4 is
        // laid on anchor 3 and the later points move down by three, so anchor 6 disappears and the
        // curve runs from 3 straight to the former 9, keeping control point 8.
        g -= g % 3 == 2 ? 1 : g % 3 == 0 ? 2 : 0;
        PointX(r, g) = PointX(r, g - 1);
        PointY(r, g) = PointY(r, g - 1);
        for (int i = g + 1; i + 3 < r->pointCount; ++i) {
            PointX(r, i) = PointX(r, i + 3);
            PointY(r, i) = PointY(r, i + 3);
        }
    }
    r->pointCount = static_cast<std::int16_t>(r->pointCount - 3);
    // The old index may lie beyond the shortened list, so the start is selected before the path is
    // rebuilt.
    r->currentPoint = 0;
    RebuildAsCurveObject(c, r);
    return kChanged;
}
