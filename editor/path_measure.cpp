/*
 * Measures a Bezier path by flattening it to a polygon: width and height come from its bounds, the
 * perimeter from its edges, and the area from counting the pixels of a region made from it.
 * MeasurePath takes the points from the current selection and hands them to MeasurePathPoints,
 * which does the work. The polygon lies in the kernel's path buffer, so that buffer must not be
 * rebuilt between FlattenPath and the end of the perimeter loop. The area scan walks down the
 * bounds in rows of square tiles whose size adapts from row to row.
 */
#include "editor/path_measure.h"

#include "base/numbers.h"
#include "base/user_abort.h"
#include "editor/cursors.h"
#include "editor/selection_seam.h"
#include "engine/app_settings.h"
#include "engine/graphics_kernel.h"
#include "platform/win32.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kCurveFineness = 3;
constexpr int kFirstTileSize = 20;
constexpr int kPathSubkind = 2;
constexpr int kWaitCursor = 502;

struct Box {
    int minX, minY, maxX, maxY;
};

// Flattens the path into the kernel's path buffer, each point divided by the zoom.
void FlattenPath(const std::int32_t* points, int pointCount, float zoom) {
    auto scaled = [&](int i, int axis) { return RoundToLong(points[2 * i + axis] / zoom); };
    GxAttributes* gx = GetGxAttributes();
    gx->currentX = scaled(0, 0);
    gx->currentY = scaled(0, 1);
    ClearPath();
    BeginPathContour(gx->currentX, gx->currentY);
    // Each segment adds three points, so 7 points make two segments, ending at 3 and 6. Points
    // left over that do not complete a segment are ignored.
    for (int end = 3; end < pointCount; end += 3) {
        const std::int32_t* p = points + 2 * (end - 3);
        // A segment is a line when each control point coincides with its nearer end point. The
        // unscaled values are compared, so rounding at a high zoom cannot turn a small curve into
        // a line.
        const bool straight = p[2] == p[0] && p[3] == p[1] && p[4] == p[6] && p[5] == p[7];
        const int x = scaled(end, 0), y = scaled(end, 1);
        if (straight)
            AddPathPoint(x, y);
        else
            FlattenBezier(gx->currentX, gx->currentY, scaled(end - 2, 0), scaled(end - 2, 1),
                          scaled(end - 1, 0), scaled(end - 1, 1), x, y, kCurveFineness);
        // The end point becomes the start of the next segment, which FlattenBezier is given from
        // here.
        gx->currentX = x;
        gx->currentY = y;
    }
}

// Needs at least one point, as the first one seeds the box.
Box BoundsOf(const POINT* polygon, int count) {
    Box b{polygon[0].x, polygon[0].y, polygon[0].x, polygon[0].y};
    for (int i = 1; i < count; ++i) {
        b.minX = std::min<int>(b.minX, polygon[i].x);
        b.maxX = std::max<int>(b.maxX, polygon[i].x);
        b.minY = std::min<int>(b.minY, polygon[i].y);
        b.maxY = std::max<int>(b.maxY, polygon[i].y);
    }
    return b;
}

// The pixels of the rectangle's outer ring that lie inside the region.
int RingPixelsInside(HRGN region, const RECT& r) {
    int t = 0;
    for (int x = r.left; x < r.right; ++x) {
        t += PtInRegion(region, x, r.top) ? 1 : 0;
        t += PtInRegion(region, x, r.bottom - 1) ? 1 : 0;
    }
    // The columns leave out the corners already counted by the rows. A 4 by 4 ring gives 8 + 4 =
    // 12, the 4 * n - 4 that CountTile tests for.
    for (int y = r.top + 1; y <= r.bottom - 2; ++y) {
        t += PtInRegion(region, r.left, y) ? 1 : 0;
        t += PtInRegion(region, r.right - 1, y) ? 1 : 0;
    }
    return t;
}

// Counts one tile of size n ring by ring; a complete outer ring counts the tile as full.
float CountTile(HRGN region, RECT r, int n, bool* full) {
    *full = false;
    float sum = 0;
    while (RectInRegion(region, &r)) {
        const int t = RingPixelsInside(region, r);
        if (t == 0) break;
        sum += static_cast<float>(t);
        // Here n remains the full tile size, so only the outermost ring can meet this test. For n
        // = 20 that ring has 76 pixels and the inside adds 18 * 18 = 324, together 400.
        if (t == 4 * n - 4) {
            *full = true;
            sum += static_cast<float>((n - 2) * (n - 2));
            break;
        }
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        // Tile sizes are even, so the ring widths run down to 2 and the next would be 0, where the
        // count ends.
        if (!(r.left < r.right - 1)) break;
    }
    return sum;
}

// Full and empty tiles are cheap to count, so a row with many of them makes the next tiles larger,
// and a row with few makes them smaller. From 20, a ratio of 75 gives 16, 85 gives 18 and 95 gives
// 24. Starting at 20, sizes stay even and within 8-32.
int NextTileSize(int n, int ratio) {
    if (ratio < 80 && n > 10) return n - 4;
    if (ratio < 90 && n > 8) return n - 2;
    if (ratio > 80 && n < 30) return n + 4;
    if (ratio > 70 && n < 32) return n + 2;
    return n;
}

void ShowTitle(HWND main, const char* text) {
    if (main) SetWindowTextA(main, text);
}

// The area scan; false when the user stopped it.
bool ScanArea(HRGN region, const Box& b, int width, int height, HWND main, float* area) {
    float sum = 0;
    int n = kFirstTileSize, ratio = 0;
    bool completed = true;
    for (int y = b.minY; y < b.maxY + n;) {
        // The abort is checked once per row; the sum counted so far is still handed back.
        if (CheckUserAbort()) {
            completed = false;
            break;
        }
        int empty = 0, full = 0;
        for (int x = b.minX; x < b.maxX + n; x += n) {
            const RECT tile{x, y, x + n, y + n};
            if (!RectInRegion(region, &tile)) {
                ++empty;
                continue;
            }
            bool isFull = false;
            sum += CountTile(region, tile, n, &isFull);
            if (isFull) ++full;
        }
        y += n;
        // The share of the row's width taken by full or empty tiles, in percent: 7 such tiles of
        // 20 pixels across a width of 199 give 7 * 20 * 100 / 200 = 70.
        if (y < b.maxY)
            ratio = RoundToLong(static_cast<float>(full + empty) * static_cast<float>(n) * 100.0f /
                                static_cast<float>(width + 1));
        n = NextTileSize(n, ratio);
        char text[64];
        std::snprintf(text, sizeof text, "Calculating Area... %d  [%d]", y - b.minY, height + 1);
        ShowTitle(main, text);
    }
    *area = sum;
    return completed;
}

float EdgeLength(const POINT& a, const POINT& b) {
    if (a.x == b.x && a.y == b.y) return 0.0f;
    if (a.x == b.x) return std::fabs(static_cast<float>(b.y - a.y));
    if (a.y == b.y) return std::fabs(static_cast<float>(b.x - a.x));
    const float dx = static_cast<float>(b.x - a.x), dy = static_cast<float>(b.y - a.y);
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

int MeasurePathPoints(const std::int32_t* points, int pointCount, float zoom, float* width,
                      float* height, float* area, float* perimeter) {
    *width = *height = *area = *perimeter = 0;
    // Written as a negated comparison so that a zoom that is not a number is refused along with
    // zero and negative ones, before anything is divided by it.
    if (!points || pointCount < 1 || !(zoom > 0)) return kMeasureNotAPath;
    HWND main = GetSettings()->mainWindow;
    // The title is kept here because the scan writes its progress over it; at most 79 characters
    // come back at the end.
    char savedTitle[80] = {};
    if (main) GetWindowTextA(main, savedTitle, sizeof savedTitle);
    SetCursorById(kWaitCursor);

    FlattenPath(points, pointCount, zoom);
    const POINT* polygon = GetPathPoints();
    const int count = GetPathPointCount();
    const Box b = BoundsOf(polygon, count);
    const int w = b.maxX - b.minX, h = b.maxY - b.minY;
    // With ALTERNATE, a part of the polygon enclosed twice by a self-crossing path lies outside
    // the region and adds no area.
    HRGN region = CreatePolygonRgn(polygon, count, ALTERNATE);
    // No progress has been shown yet, so only the cursor has to be put back.
    if (!region) {
        SetCursorById(0);
        return kMeasureNotAPath;
    }
    *width = static_cast<float>(w);
    *height = static_cast<float>(h);
    // An aborted area scan does not skip the perimeter; the result stays kMeasureAborted even if
    // the perimeter is then completed.
    int result = ScanArea(region, b, w, h, main, area) ? kMeasureDone : kMeasureAborted;
    DeleteObject(region);

    ShowTitle(main, "Calculating Perimeter...");
    float length = 0;
    // Only edges between consecutive points are added. An open path therefore gets no closing edge
    // here, although its region is closed for the area.
    for (int i = 1; i < count; ++i) {
        if (CheckUserAbort()) {
            result = kMeasureAborted;
            break;
        }
        length += EdgeLength(polygon[i - 1], polygon[i]);
    }
    *perimeter = length;
    SetCursorById(0);
    ShowTitle(main, savedTitle);
    return result;
}

int MeasurePath(float* width, float* height, float* area, float* perimeter) {
    *width = *height = *area = *perimeter = 0;
    SelectionHandles selection{};
    if (!ReadSelectionHandles(&selection) || selection.mode != 2 ||
        QuerySelectionKey(4) != kPathSubkind)
        return kMeasureNotAPath;
    // The selection's points are in canvas pixels at the current zoom, so that zoom is passed
    // along to be divided out.
    return MeasurePathPoints(selection.points, selection.pointCount, GetSettings()->zoom, width,
                             height, area, perimeter);
}
