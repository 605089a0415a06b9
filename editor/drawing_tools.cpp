/*
 * Turns one press on the canvas into a finished object. RunToolGesture checks the pointer, binds
 * the document's context to a window DC and picks the tool; the tool then blocks in its own
 * tracking loop, gathers points in canvas pixels and hands them to AppendToolObject, whose result
 * travels back as the gesture result. XOR feedback is drawn twice with the same coordinates, once
 * to show and once to erase, so points may change only after the second drawing. A cursor clipped
 * to the canvas has to be released on each way out of a tool.
 */
#include "editor/drawing_tools.h"

#include "base/numbers.h"
#include "editor/new_objects.h"
#include "editor/pointer_events.h"
#include "editor/rubber_bands.h"
#include "editor/selection_seam.h"
#include "editor/tool_support.h"
#include "editor/view_geometry.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/drawing_document.h"
#include "engine/graphics_kernel.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// A segment adds three points to the start node, so the count runs 1, 4, 7 and so on. With the
// limit of 4093 the last accepted segment takes it from 4090 to 4093, after 1364 segments.
constexpr int kPolyCurveSegmentPoints = kToolPoints - 3;

bool Cancelled(int event) {
    return event == kEventRightButton || event == kEventEscape;
}

// Both extents under 4 pixels.
bool Tiny(int dx, int dy) {
    return std::abs(dx) < 4 && std::abs(dy) < 4;
}

bool Equal(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

int RunRectangleTool(DrawingContext* context, int* px, int* py, int tool) {
    const bool dotted = tool == ToolChart || tool == ToolFrame;
    SetRubberBandAttributes(dotted);
    int x1, y1, x2, y2;
    const int event =
        TrackRectangle(context, px, py, &x1, &y1, &x2, &y2, tool == ToolSquare ? 'e' : 'd');
    if (Cancelled(event)) return kGestureCancelled;
    // A chart is refused when both sides are under 80 pixels, the others when both are under 4;
    // one long side is enough, so a 100 by 10 chart is made.
    const int least = tool == ToolChart ? 79 : 3;
    if (x2 - x1 <= least && y2 - y1 <= least) return kGestureNothing;
    const int kind = tool == ToolChart ? NewChart : tool == ToolFrame ? NewFrame : NewRectangle;
    const POINT corners[2] = {{x1, y1}, {x2, y2}};
    return AppendToolObject(kind, corners, 2);
}

int RunEllipseTool(DrawingContext* context, int* px, int* py, int tool) {
    SetRubberBandAttributes(false);
    int cx, cy, rx, ry;
    const int event =
        TrackEllipse(context, px, py, &cx, &cy, &rx, &ry, tool == ToolCircle ? '[' : 'e');
    if (Cancelled(event)) return kGestureCancelled;
    if (rx <= 3 && ry <= 3) return kGestureNothing;
    // The second point holds the radii, not a position: centre (100, 80) with radii 30 and 20 goes
    // out as (100, 80), (30, 20).
    const POINT points[2] = {{cx, cy}, {rx, ry}};
    return AppendToolObject(NewCircle, points, 2);
}

int RunLineTool(DrawingContext* context, int* px, int* py) {
    SetRubberBandAttributes(false);
    int x0, y0, x1, y1;
    const int event = TrackLine(context, px, py, &x0, &y0, &x1, &y1, 1);
    if (Cancelled(event)) return kGestureCancelled;
    if (std::abs(x1 - x0) <= 3 && std::abs(y1 - y0) <= 3) return kGestureNothing;
    const POINT ends[2] = {{x0, y0}, {x1, y1}};
    return AppendToolObject(NewLine, ends, 2);
}

// A line from the press gives the start and the first control point, a click the end point,
// and a drag from there the second control point.
int RunCurveTool(DrawingContext* context, int* px, int* py) {
    SetRubberBandAttributes(false);
    int sx, sy, ex, ey;
    int event = TrackLine(context, px, py, &sx, &sy, &ex, &ey, 1);
    if (Cancelled(event)) return kGestureCancelled;
    if (Tiny(ex - sx, ey - sy)) return kGestureNothing;
    ClipCursorToWindow(CanvasWindow());
    int qx = *px, qy = *py;
    ClampToClipRect(&qx, &qy);
    do {
        // Until the end point is clicked, (qx, qy) serves both as second control point and as end;
        // (ex, ey) is the first control point, not the end.
        DrawXorBezier(context, sx, sy, ex, ey, qx, qy, qx, qy);
        event = WaitPointerEvent(px, py, nullptr, kWaitMoveOrClick);
        DrawXorBezier(context, sx, sy, ex, ey, qx, qy, qx, qy);
        if (Cancelled(event)) {
            ReleaseCursorClip();
            return kGestureCancelled;
        }
        qx = *px;
        qy = *py;
        ClampToClipRect(&qx, &qy);
    } while (event == 0);
    ReleaseCursorClip();
    int c2x, c2y, x3, y3;
    event = TrackCurve(context, px, py, &sx, &sy, &ex, &ey, &c2x, &c2y, &x3, &y3);
    if (Cancelled(event)) return kGestureCancelled;
    const POINT points[4] = {{sx, sy}, {ex, ey}, {c2x, c2y}, {x3, y3}};
    return AppendToolObject(NewCurve, points, 4);
}

// Freehand: a point at every spacing step of the pointer; straight runs keep only their ends.
int RunPencilTool(DrawingContext* context, int* px, int* py) {
    SetRubberBandAttributes(false);
    std::vector<POINT> points;
    points.reserve(kToolPoints);
    int x = *px, y = *py;
    ClampToClipRect(&x, &y);
    SnapToGuides(&x, &y);
    points.push_back(POINT{x, y});
    ClipCursorToWindow(CanvasWindow());
    // At least 1, since a spacing of 0 would record the same pixel again while the pointer rests.
    const int spacing = std::clamp<int>(GetSettings()->defaultAttributes.freehandSpacing, 1, 100);
    int event;
    do {
        event = WaitPointerEvent(px, py, nullptr, kWaitDrag);
        if (Cancelled(event)) {
            ReleaseCursorClip();
            return kGestureCancelled;
        }
        if (event != 1) break;
        x = *px;
        y = *py;
        ClampToClipRect(&x, &y);
        SnapToGuides(&x, &y);
        const POINT last = points.back();
        // A step counts once either axis reaches the spacing: with 5, a move of (3, 4) is skipped
        // and (5, 0) is taken. A full buffer drops further points but tracking goes on until the
        // drag ends, so the stroke so far is kept.
        if (points.size() >= static_cast<size_t>(kToolPoints) ||
            (std::abs(x - last.x) < spacing && std::abs(y - last.y) < spacing))
            continue;
        DrawPenLine(context, last.x, last.y, x, y);
        points.push_back(POINT{x, y});
        const size_t n = points.size();
        // Equal angles mean the middle point adds nothing: (0, 0), (5, 0), (10, 0) becomes (0, 0),
        // (10, 0). The new end takes its slot, so the next step is compared with the lengthened
        // run.
        if (n >= 3 &&
            GetLineAngle(points[n - 3].x, points[n - 3].y, points[n - 2].x, points[n - 2].y) ==
                GetLineAngle(points[n - 2].x, points[n - 2].y, points[n - 1].x, points[n - 1].y)) {
            points[n - 2] = points[n - 1];
            points.pop_back();
        }
    } while (true);
    ReleaseCursorClip();
    if (points.size() < 2) return kGestureCancelled;
    return AppendToolObject(NewPolyLine, points.data(), static_cast<int>(points.size()));
}

// The smooth tangent through node n between the incoming and the outgoing direction.
struct Tangent {
    POINT incoming;
    POINT outgoing;
};

// Both control points lie on one line through n, each at a third of the distance to the neighbour
// on its side, which keeps the joint smooth. Screen y grows downwards, hence the minus sign of the
// outgoing sine term.
Tangent SmoothTangent(POINT previous, POINT n, POINT p) {
    const AppSettings* s = GetSettings();
    int in = GetLineAngle(previous.x, previous.y, n.x, n.y);
    const int out = GetLineAngle(n.x, n.y, p.x, p.y);
    const float dIn = GetDistance(previous.x, previous.y, n.x, n.y);
    const float dOut = GetDistance(n.x, n.y, p.x, p.y);
    // Directions on either side of 0 need unwrapping before they are averaged: 10 and 350 differ
    // by 340, so 10 becomes 370 and the mean is 360, not the backward 180.
    if (std::abs(out - in) > 180) in += 360;
    const int t = NormalizeAngle(RoundToLong(static_cast<float>(in + out) / 2.0f));
    const float c = s->cosTable[t], sn = s->sinTable[t];
    return Tangent{POINT{n.x + RoundToLong(-c * dIn / 3.0f), n.y + RoundToLong(sn * dIn / 3.0f)},
                   POINT{n.x + RoundToLong(c * dOut / 3.0f), n.y + RoundToLong(-sn * dOut / 3.0f)}};
}

// The path is built segment by segment, each a press, drag and release; nodes between
// segments get a smooth tangent unless Ctrl makes them corners.
int RunPolyCurveTool(DrawingContext* context, int* px, int* py) {
    SetRubberBandAttributes(false);
    std::vector<POINT> points;
    points.reserve(kToolPoints);
    ClipCursorToWindow(CanvasWindow());
    int x = *px, y = *py;
    ClampToClipRect(&x, &y);
    SnapToGuides(&x, &y);
    POINT node{x, y};
    points.push_back(node);
    for (bool first = true;; first = false) {
        // points runs node, control, control, node. From the second segment on, at - 3 is the
        // previous node, at - 2 its outgoing control and at - 1 the control entering the current
        // node; after one segment at is 3.
        const size_t at = points.size() - 1; // the node this segment starts from
        POINT incoming = first ? node : points[at - 1];
        const POINT previousNode = first ? node : points[at - 3];
        POINT c1 = node, p = node;
        // Run again after each pointer step, because the tangent follows p and Ctrl can be pressed
        // or let go during the drag. The first segment has no incoming direction, so its control
        // point stays on the node.
        auto shape = [&] {
            if (first) return;
            const Tangent t = SmoothTangent(previousNode, node, p);
            const bool corner = (GetModifierKeys() & kModifierCtrl) != 0;
            c1 = corner ? node : t.outgoing;
            incoming = (corner && Equal(points[at - 1], node)) ? points[at - 1] : t.incoming;
        };
        // The previous curve is redrawn with the current one, since its entering control point
        // moves with the pointer as well.
        auto feedback = [&] {
            if (!first)
                DrawXorBezier(context, points[at - 3].x, points[at - 3].y, points[at - 2].x,
                              points[at - 2].y, incoming.x, incoming.y, node.x, node.y);
            DrawXorBezier(context, node.x, node.y, c1.x, c1.y, p.x, p.y, p.x, p.y);
            if (!first) {
                SetPenColor(kRawRed, true);
                DrawXorLine(context, incoming.x, incoming.y, c1.x, c1.y);
                SetPenColor(kRawBlue, true);
            }
        };
        shape();
        int event;
        do {
            feedback();
            event = WaitPointerEvent(px, py, nullptr, kWaitDrag);
            feedback();
            if (Cancelled(event)) {
                ReleaseCursorClip();
                return kGestureCancelled;
            }
            int qx = *px, qy = *py;
            ClampToClipRect(&qx, &qy);
            p = POINT{qx, qy};
            shape();
        } while (event == 1);
        if (first && Tiny(p.x - node.x, p.y - node.y)) {
            ReleaseCursorClip();
            return kGestureNothing;
        }
        if (points.size() + 3 > static_cast<size_t>(kPolyCurveSegmentPoints)) break;
        if (!first) {
            // Only now is the tangent at this node settled, so the provisional control point is
            // overwritten and the previous curve can be drawn for good.
            points[at - 1] = incoming;
            DrawFinishedCurve(context, points[at - 3], points[at - 2], incoming, node);
        }
        // The second control point starts out on the end node; the next segment replaces it, and
        // the last segment keeps it there.
        points.insert(points.end(), {c1, p, p});
        node = p;
        if (WaitForNextSegment(px, py) != kEventLeftButton) break;
    }
    ReleaseCursorClip();
    if (points.size() < 2) return kGestureCancelled;
    return AppendToolObject(NewPolyCurve, points.data(), static_cast<int>(points.size()));
}

} // namespace

int RunPolyLineTool(DrawingContext* context) {
    SetRubberBandAttributes(false);
    std::vector<POINT> points;
    points.reserve(kToolPoints);
    int px = 0, py = 0;
    GetPointerOnCanvas(&px, &py);
    while (points.size() < static_cast<size_t>(kToolPoints)) {
        if (!points.empty()) {
            // Each segment runs on from the last end point.
            px = points.back().x;
            py = points.back().y;
        }
        int x0, y0, x1, y1;
        const int event = TrackLine(context, &px, &py, &x0, &y0, &x1, &y1, 1);
        // Cancelling during a drag throws the whole polyline away, whereas the same events between
        // two segments, tested below, finish it and keep its points.
        if (Cancelled(event)) return kGestureCancelled;
        if (points.empty()) {
            if (Tiny(x1 - x0, y1 - y0)) return kGestureNothing;
            points.push_back(POINT{x0, y0});
        }
        const POINT end{x1, y1};
        if (!Equal(end, points.back())) {
            DrawFinishedLine(context, points.back(), end);
            points.push_back(end);
        }
        const int next = WaitForNextSegment(&px, &py);
        if (next == kEventRightButton || next == kEventEscape) break;
    }
    if (points.size() < 2) return kGestureCancelled;
    return AppendToolObject(NewPolyLine, points.data(), static_cast<int>(points.size()));
}

int RunToolGesture(int tool, PolyObjectParams* params) {
    AppSettings* s = GetSettings();
    HWND canvas = CanvasWindow();
    int x = 0, y = 0;
    GetPointerOnCanvas(&x, &y);
    RECT client{};
    if (!canvas || !GetClientRect(canvas, &client) || x < 0 || y < 0 || x >= client.right ||
        y >= client.bottom)
        return kGestureNothing;
    // The test reads the tool chosen in the settings, not the argument, and clears the selection
    // before the DC is set up.
    const int current = s->currentTool;
    if ((current >= ToolChart && current <= ToolText) || current == ToolTrace)
        RunEditOperationHook(kEditOpDeselect);
    DrawingContext* doc = GetDrawingDocument();
    HDC dc = GetDC(canvas);
    InitDrawingContext(canvas, dc, doc, kOutputWindow);
    SetClipMode(nullptr, 2);
    // The document outlives the gesture, so its handle to the DC is cleared along with the
    // release.
    auto release = [&] {
        if (dc) ReleaseDC(canvas, dc);
        dc = nullptr;
        doc->deviceContext = nullptr;
    };
    PolyObjectParams defaults;
    int result;
    switch (tool) {
    case ToolChart:
    case ToolFrame:
    case ToolRectangle:
    case ToolSquare:
        result = RunRectangleTool(doc, &x, &y, tool);
        break;
    case ToolCircle:
    case ToolEllipse:
        result = RunEllipseTool(doc, &x, &y, tool);
        break;
    case ToolCurve:
        result = RunCurveTool(doc, &x, &y);
        break;
    case ToolLine:
        result = RunLineTool(doc, &x, &y);
        break;
    case ToolPencil:
        result = RunPencilTool(doc, &x, &y);
        break;
    case ToolPolyCurve:
        result = RunPolyCurveTool(doc, &x, &y);
        break;
    case ToolPolyLine:
        result = RunPolyLineTool(doc);
        break;
    case ToolPolyObject:
        result = RunPolyObjectTool(doc, params ? params : &defaults);
        break;
    case ToolText:
        result = RunTextTool(doc);
        break;
    case ToolTrace:
        result = RunTraceTool(doc);
        break;
    case ToolZoom:
        ZoomView(kZoomToRectangle, 0);
        result = kGestureNothing;
        break;
    case ToolZoomOut:
        ZoomView(kZoomRefresh, 0);
        result = kGestureNothing;
        break;
    default: {
        // The selection code works on the same document and fetches its own DC, so this one is
        // given back first.
        release();
        const int pressed = RunEditOperationHook(kEditOpPointerPress);
        return pressed;
    }
    }
    release();
    // An object made without preview is not on the screen yet, hence the canvas repaint; both
    // outcomes mark the drawing modified.
    if (result == kGestureDone || result == kGestureNoPreview) s->redrawFlags |= kRedrawModified;
    if (result == kGestureNoPreview) RequestRedraw(kRedrawCanvas);
    return result;
}
