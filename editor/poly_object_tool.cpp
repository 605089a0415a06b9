/*
 * Computes the outline of a shape from its centre and a drag point, and runs the gesture that
 * draws it out. OutlineNodes places nodes by angle and radius; ComputePolyObjectPoints returns
 * them as they are or turns them into Bezier segments. RunPolyObjectTool repeats this for each
 * pointer event, drawing the outline in XOR once to show it and once more to remove it. The points
 * of the last event go to AppendToolObject unless the gesture is cancelled.
 */
#include "editor/poly_object_tool.h"

#include "base/numbers.h"
#include "editor/drawing_tools.h"
#include "editor/new_objects.h"
#include "editor/pointer_events.h"
#include "editor/rubber_bands.h"
#include "editor/tool_support.h"
#include "engine/app_settings.h"
#include "engine/graphics_kernel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The angle is kept in whole degrees and may pass 360; it gives the tangent direction when the
// outline is curved.
struct Node {
    POINT at;
    int angle;
};

// The sine is subtracted because canvas y grows downwards: at 90 degrees and radius 80 the node
// lies 80 pixels above the centre.
Node OnCircle(POINT centre, int angle, float radius) {
    const AppSettings* s = GetSettings();
    const int a = NormalizeAngle(angle);
    return Node{POINT{centre.x + RoundToLong(radius * s->cosTable[a]),
                      centre.y - RoundToLong(radius * s->sinTable[a])},
                angle};
}

// Each angle is rounded from its own index instead of being added up, so the error never grows: 7
// points give 51, 103, 154 and so on, and i = m gives exactly 360. m must not be zero.
int Step(int i, int m) {
    return RoundToLong(360.0f * static_cast<float>(i) / static_cast<float>(m));
}

std::vector<Node> OutlineNodes(POINT centre, POINT drag, const PolyObjectParams& params) {
    const int m = PolyObjectPointCount(params);
    // The radius is the larger of the two distances, not the diagonal: a drag by (30, 40) gives
    // 40, not 50.
    const float r =
        static_cast<float>(std::max(std::abs(drag.x - centre.x), std::abs(drag.y - centre.y)));
    const float inner = r * static_cast<float>(params.innerPercent) / 100.0f;
    // With the extra 45 degrees a horizontal drag puts the square's corners on the diagonals, so
    // its sides run level and upright.
    const int a0 = GetLineAngle(centre.x, centre.y, drag.x, drag.y) +
                   (params.shape == PolyShapeSquare ? 45 : 0);
    std::vector<Node> nodes;
    nodes.reserve(static_cast<size_t>(m) + 1);
    if (params.shape == PolyShapeGear) {
        // Half-teeth, outer and inner in turn, each an arc of two points on one radius.
        for (int h = 0; h < m / 2; ++h) {
            // With 9 vertices m is 36, giving 18 half-teeth of 20 degrees: outer nodes at 0 and
            // 20, inner ones at 20 and 40. Two nodes at the same angle but different radii make
            // the flank of a tooth.
            const float radius = h % 2 == 0 ? r : inner;
            nodes.push_back(OnCircle(centre, a0 + 2 * Step(h, m), radius));
            nodes.push_back(OnCircle(centre, a0 + 2 * Step(h + 1, m), radius));
        }
        // The closing node copies the first point and brings the count to m + 1.
        nodes.push_back(Node{nodes.front().at, nodes.front().angle + 360});
        return nodes;
    }
    for (int i = 0; i <= m; ++i) {
        float radius = r;
        // With r = 80, innerPercent 50 and secondPercent 50 the radii run 80, 40, 60, 40 and then
        // repeat.
        if (params.shape == PolyShapeStar) {
            if (i % 2 == 1)
                radius = inner;
            else if (i % 4 == 2)
                radius = inner + (r - inner) * static_cast<float>(params.secondPercent) / 100.0f;
        }
        nodes.push_back(OnCircle(centre, a0 + Step(i, m), radius));
    }
    return nodes;
}

} // namespace

// Stars, gears and polygons pass through unchanged. The percentages set here have no effect on the
// outline, as OutlineNodes uses them for stars and gears alone.
void ApplyForcedPolyObjectValues(PolyObjectParams* params) {
    if (params->shape == PolyShapeCircle) {
        params->curved = 1;
        params->vertices = 8;
        params->innerPercent = params->secondPercent = 100;
    } else if (params->shape == PolyShapeSquare) {
        params->curved = 0;
        params->vertices = 4;
        params->innerPercent = params->secondPercent = 100;
    }
}

int PolyObjectPointCount(const PolyObjectParams& params) {
    if (params.shape == PolyShapeGear) return params.vertices * 4;
    if (params.shape == PolyShapeStar) return params.vertices * 2;
    return params.vertices;
}

std::vector<POINT> ComputePolyObjectPoints(POINT centre, POINT drag,
                                           const PolyObjectParams& params) {
    const std::vector<Node> nodes = OutlineNodes(centre, drag, params);
    std::vector<POINT> points;
    if (!params.curved) {
        for (const Node& n : nodes) points.push_back(n.at);
        return points;
    }
    // Each node gets control points on its tangent, 2R / m away; the first control point of a
    // segment mirrors the previous segment's second one through their node.
    const AppSettings* s = GetSettings();
    const int m = static_cast<int>(nodes.size()) - 1;
    const float r =
        static_cast<float>(std::max(std::abs(drag.x - centre.x), std::abs(drag.y - centre.y)));
    // Eight nodes at radius 100 give a distance of 25. The outer radius r is used for inner nodes
    // of a star too.
    const float k = m > 0 ? 2.0f * r / static_cast<float>(m) : 0.0f;
    std::vector<POINT> second(static_cast<size_t>(std::max(m, 0)));
    for (int i = 0; i < m; ++i) {
        const Node& end = nodes[static_cast<size_t>(i) + 1];
        const int a = NormalizeAngle(end.angle);
        // The outline runs with growing angles: along (-sin a, -cos a) on the canvas.
        second[static_cast<size_t>(i)] = POINT{end.at.x + RoundToLong(k * s->sinTable[a]),
                                               end.at.y + RoundToLong(k * s->cosTable[a])};
    }
    auto mirror = [](POINT node, POINT control) {
        return POINT{2 * node.x - control.x, 2 * node.y - control.y};
    };
    points.push_back(nodes[0].at);
    // The first segment has no predecessor, so it mirrors the last control through the closing
    // node, which makes the join at the start smooth as well. Eight nodes give 25 points in all.
    for (int i = 0; i < m; ++i) {
        const POINT first =
            i == 0 ? mirror(nodes[static_cast<size_t>(m)].at, second.back())
                   : mirror(nodes[static_cast<size_t>(i)].at, second[static_cast<size_t>(i) - 1]);
        points.insert(points.end(), {first, second[static_cast<size_t>(i)],
                                     nodes[static_cast<size_t>(i) + 1].at});
    }
    return points;
}

// Drawing the same points a second time takes the outline off the screen again. XOR mode is
// switched off on return, whatever it was before.
void DrawPolyObjectOutline(DrawingContext* context, const std::vector<POINT>& points, bool curved) {
    if (points.empty()) return;
    SetXorMode(true);
    ClearPath();
    BeginPathContour(points[0].x, points[0].y);
    if (curved) {
        // Neighbouring segments share a node, so the index moves by 3 over groups of 4 points.
        for (size_t i = 0; i + 3 < points.size(); i += 3)
            FlattenBezier(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                          points[i + 2].x, points[i + 2].y, points[i + 3].x, points[i + 3].y, 3);
    } else {
        for (size_t i = 1; i < points.size(); ++i) AddPathPoint(points[i].x, points[i].y);
    }
    RenderPath(context, RenderOutline, false);
    SetXorMode(false);
}

int RunPolyObjectTool(DrawingContext* context, PolyObjectParams* params) {
    ApplyForcedPolyObjectValues(params);
    // Fewer than two vertices make no outline, and a count of zero would divide by zero in Step.
    if (params->vertices < 2) return kGestureCancelled;
    int px = 0, py = 0;
    GetPointerOnCanvas(&px, &py);
    int cx = px, cy = py;
    ClampToClipRect(&cx, &cy);
    SnapToGuides(&cx, &cy);
    const POINT centre{cx, cy};
    HWND main = GetSettings()->mainWindow;
    // The window title shows the angle during the drag, so the old text is kept and put back
    // before any of the later returns.
    char savedTitle[256] = "";
    if (main) GetWindowTextA(main, savedTitle, sizeof savedTitle);
    ClipCursorToWindow(CanvasWindow());
    SetRubberBandAttributes(false);
    POINT drag = centre;
    std::vector<POINT> points = ComputePolyObjectPoints(centre, drag, *params);
    const bool curved = params->curved != 0;
    int event;
    do {
        if (main) {
            char title[32];
            std::snprintf(title, sizeof title, "%d  degrees",
                          GetLineAngle(centre.x, centre.y, drag.x, drag.y));
            SetWindowTextA(main, title);
        }
        DrawPolyObjectOutline(context, points, curved);
        event = WaitPointerEvent(&px, &py, nullptr, kWaitDrag);
        // The erasing pass must use the points just drawn, so it comes before they are recomputed.
        DrawPolyObjectOutline(context, points, curved);
        int x = px, y = py;
        ClampToClipRect(&x, &y);
        drag = POINT{x, y};
        // This also runs for the event that ends the loop, so the object takes the position at
        // release.
        points = ComputePolyObjectPoints(centre, drag, *params);
    } while (event == 1);
    if (main) SetWindowTextA(main, savedTitle);
    ReleaseCursorClip();
    if (event == kEventRightButton || event == kEventEscape) return kGestureCancelled;
    // A drag of (3, 3) counts as a mere click and is dropped, while (4, 0) makes an object.
    if (std::abs(drag.x - centre.x) < 4 && std::abs(drag.y - centre.y) < 4)
        return kGestureCancelled;
    return AppendToolObject(curved ? NewPolyCurve : NewPolyLine, points.data(),
                            static_cast<int>(points.size()));
}
