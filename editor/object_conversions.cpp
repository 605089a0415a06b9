/*
 * Reshapes every segment of a path by moving only its control points, while the anchors stay where
 * they are. ConvertPathSegments checks the record, switches a framed path to its points if needed,
 * sets the control points directly or through SmoothAnchor, and then has the object rebuilt from
 * the point array. Anchors stand at indices 0, 3, 6 and so on, with two control points between
 * neighbours. InstallObjectConversions puts the function into the edit workers' table if that slot
 * is still empty.
 */
#include "editor/object_conversions.h"

#include "editor/edit_operations.h"
#include "editor/path_rebuild.h"
#include "editor/selection_marks.h"
#include "engine/app_settings.h"
#include "engine/graphics_kernel.h"
#include "engine/qek_command_table.h"

#include <cmath>
#include <utility>

namespace {

bool IsPath(int kind) {
    return kind == QekMoveTo || kind == QekCurveTo || kind == QekLineTo;
}

long Round(double v) {
    return static_cast<long>(std::floor(v + 0.5));
}

float Sin(int degrees) {
    return GetSettings()->sinTable[NormalizeAngle(degrees)];
}
float Cos(int degrees) {
    return GetSettings()->cosTable[NormalizeAngle(degrees)];
}

// Places the control point after anchor p (index `after`) along the mean direction of the
// anchors q -> p -> r, and the one before it (index `before`) mirrored through p; loops exchange
// the two so the curve crosses itself at the anchor.
void SmoothAnchor(SelectionRecord* r, int p, int q, int next, int before, int after, double factor,
                  bool loop) {
    const int px = PointX(r, p), py = PointY(r, p);
    const double d1 = GetDistance(PointX(r, q), PointY(r, q), px, py);
    const int a1 = GetLineAngle(PointX(r, q), PointY(r, q), px, py);
    const double d2 = GetDistance(px, py, PointX(r, next), PointY(r, next));
    const int a2 = GetLineAngle(px, py, PointX(r, next), PointY(r, next));
    // Both distances count, so two neighbours 100 pixels away give control arms of 25 pixels at
    // factor 0.125 and 50 at 0.25.
    const double length = (d1 + d2) * factor;
    int turn = NormalizeAngle((a1 + a2) >> 1);
    // The plain mean of two angles points backwards when they lie on either side of zero: 350 and
    // 10 give 180, which this turns to 0.
    if (std::abs(a1 - a2) > 180) turn = NormalizeAngle(turn + 180);
    std::int32_t ax = static_cast<std::int32_t>(px + Round(Cos(turn) * length));
    std::int32_t ay = static_cast<std::int32_t>(py - Round(Sin(turn) * length));
    std::int32_t bx = 2 * px - ax, by = 2 * py - ay;
    if (loop) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    PointX(r, after) = ax;
    PointY(r, after) = ay;
    PointX(r, before) = bx;
    PointY(r, before) = by;
}

} // namespace

int ConvertPathSegments(DrawingContext* c, SelectionRecord* r, int code) {
    if (!c || !r || !r->points) return kEditRefused;
    if (code != EditToCurves && code != EditToLines && code != EditToLoops) return kEditRefused;
    if (r->kind == QekFrame && r->subkind == 2 && r->mode == SelectionFrame) {
        int zero = 0;
        if (ToggleEditMode(c, r, &zero, &zero) != 0) return kEditRefused;
    }
    if (!IsPath(r->kind) || r->mode != SelectionPoints) return kEditRefused;
    // The count comes from the record; it never reaches past the point array.
    const int count = r->pointCount;
    if (count < 4 || count > kSelectionPointCount) return kEditRefused;
    // Smoothing needs an anchor between two segments, so at least 7 points; 4 points are a single
    // segment.
    if (code != EditToLines && count <= 6) return kEditRefused;
    InvalidateSelectionArea(c, r);
    EraseSelectionMarks(c, r);
    DropSelectionList(c, r);
    if (code == EditToLines) {
        for (int i = 0; i + 3 < count; i += 3) {
            PointX(r, i + 1) = PointX(r, i);
            PointY(r, i + 1) = PointY(r, i);
            PointX(r, i + 2) = PointX(r, i + 3);
            PointY(r, i + 2) = PointY(r, i + 3);
        }
    } else {
        const double factor = code == EditToCurves ? 0.125 : 0.25;
        const bool loop = code == EditToLoops;
        for (int i = 3; i + 3 < count; i += 3)
            SmoothAnchor(r, i, i - 3, i + 3, i - 1, i + 1, factor, loop);
        // In a closed path the first anchor also has two neighbours. With 10 points the anchor
        // before it is 6 and the control points around it are 8 and 1.
        if (r->pathClosed) SmoothAnchor(r, 0, count - 4, 3, count - 2, 1, factor, loop);
    }
    RebuildAsCurveObject(c, r);
    InvalidateSelectionArea(c, r);
    ReenterSelectionEntry(c, r);
    return kEditChanged;
}

void InstallObjectConversions() {
    EditWorkers* workers = GetEditWorkers();
    if (!workers->convertPathSegments) workers->convertPathSegments = ConvertPathSegments;
}
