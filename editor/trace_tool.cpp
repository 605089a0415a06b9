/*
 * Turns the edge of a coloured area into a PolyLine. From the press the search goes straight up to
 * the first pixel of another colour, and the area of that colour is then walked along its boundary
 * pixels. At each step a look-ahead judges whether the direction really changes there, and only
 * such points, far enough from the last kept one, stay. Pixels are read through a cache, so the
 * canvas must not change during a trace.
 */
#include "editor/trace_tool.h"

#include "editor/drawing_tools.h"
#include "editor/new_objects.h"
#include "editor/pointer_events.h"
#include "editor/tool_support.h"
#include "engine/app_settings.h"
#include "engine/graphics_kernel.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Cannot collide with a stored colour, because those are masked to 24 bits.
constexpr std::uint32_t kUnread = 0xFFFFFFFF;
// Direction n steps by (kDx[n], kDy[n]): 0 is right, 2 up, 4 left and 6 down, with the diagonals
// at odd numbers. The order is anticlockwise on screen, as y grows downwards.
constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
constexpr int kLookAhead = 10;

struct Position {
    int x;
    int y;
};

// The next boundary step from p heading d: directions d - 2 ... d + 5; -1 when there is none.
int NextDirection(CanvasPixels& pixels, Position p, int d, COLORREF k) {
    // All eight directions are tried, starting a quarter turn clockwise of the heading: for d = 4
    // the order is 2, 3, 4, 5, 6, 7, 0, 1. Adding 8 keeps the index from going negative when d is
    // 0 or 1.
    for (int turn = -2; turn <= 5; ++turn) {
        const int n = (d + turn + 8) % 8;
        if (IsBoundaryPixel(pixels, p.x + kDx[n], p.y + kDy[n], k)) return n;
    }
    return -1;
}

int AngleDistance(int a, int b) {
    return std::abs(a - b);
}

bool Quarter(int a, int b) {
    // The difference is not wrapped around, so 6 is a quarter turn too: right (0) and down (6).
    const int d = AngleDistance(a, b);
    return d == 2 || d == 6;
}

// What the next boundary steps from a position look like.
struct LookAhead {
    int first = -1;  // direction of the first step
    int second = -1; // the next direction after the run of the first
    int run = 0;     // steps repeating the first direction, then the second
};

LookAhead Look(CanvasPixels& pixels, Position p, int d, COLORREF k) {
    LookAhead look;
    int directions[kLookAhead];
    int n = 0;
    int heading = d;
    for (; n < kLookAhead; ++n) {
        const int next = NextDirection(pixels, p, heading, k);
        if (next < 0) break;
        directions[n] = next;
        // Going straight on already tells the caller that there is no corner, so the walk stops
        // after one step.
        if (n == 0 && next == d) {
            n = 1;
            break;
        }
        p = Position{p.x + kDx[next], p.y + kDy[next]};
        heading = next;
    }
    if (n == 0) return look;
    look.first = directions[0];
    int i = 0;
    while (i < n && directions[i] == look.first) ++i;
    // Directions 0, 0, 1, 1, 2 give first 0, second 1 and run 4. If the direction never changes,
    // second equals first.
    look.second = i < n ? directions[i] : look.first;
    while (i < n && directions[i] == look.second) ++i;
    look.run = i;
    return look;
}

} // namespace

CanvasPixels::CanvasPixels(DrawingContext* context, int width, int height)
    : context_(context), width_(std::max(0, width)), height_(std::max(0, height)),
      cache_(static_cast<size_t>(width_) * static_cast<size_t>(height_), kUnread) {}

COLORREF CanvasPixels::At(int x, int y) {
    if (!Inside(x, y)) return CLR_INVALID;
    std::uint32_t& cell =
        cache_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    if (cell == kUnread) cell = GetContextPixel(context_, x, y) & 0xFFFFFF;
    return cell;
}

int IsBoundaryPixel(CanvasPixels& pixels, int x, int y, COLORREF k) {
    if (!pixels.Inside(x, y) || pixels.At(x, y) != k) return 0;
    // Testing the border first means that the four neighbours read below lie inside the canvas.
    if (x == 0 || y == 0 || x == pixels.Width() - 1 || y == pixels.Height() - 1) return 1;
    if (pixels.At(x + 1, y) != k || pixels.At(x, y - 1) != k || pixels.At(x - 1, y) != k ||
        pixels.At(x, y + 1) != k)
        return 1;
    return 0;
}

std::vector<POINT> TraceOutline(CanvasPixels& pixels, int x, int y, int spacing) {
    std::vector<POINT> kept;
    if (!pixels.Inside(x, y)) return kept;
    // With a press at (5, 10) and the same colour up to row 7, the start is (5, 6) and its colour
    // is the one traced.
    const COLORREF c0 = pixels.At(x, y);
    int sy = y - 1;
    while (sy >= 0 && pixels.At(x, sy) == c0) --sy;
    if (sy < 0) return kept;
    const Position start{x, sy};
    const COLORREF k = pixels.At(x, sy);
    kept.push_back(POINT{start.x, start.y});
    // Each boundary pixel is entered at most once per direction, so the walk ends even on an
    // outline that never leads back to its start.
    std::vector<std::uint8_t> entered(static_cast<size_t>(pixels.Width()) *
                                      static_cast<size_t>(pixels.Height()));
    Position at = start;
    int d = 4; // the pixel below the start is of another colour: walk with the shape above
    int previous = d;
    int run = 0;
    int sinceKept = 0;
    while (kept.size() < static_cast<size_t>(kToolPoints)) {
        const int next = NextDirection(pixels, at, d, k);
        if (next < 0) break;
        previous = d;
        run = next == d ? run + 1 : 1;
        d = next;
        at = Position{at.x + kDx[d], at.y + kDy[d]};
        ++sinceKept;
        std::uint8_t& mark =
            entered[static_cast<size_t>(at.y) * static_cast<size_t>(pixels.Width()) +
                    static_cast<size_t>(at.x)];
        if (mark & (1u << d)) break;
        mark = static_cast<std::uint8_t>(mark | (1u << d));
        // Back at the start, the point is added again without the spacing test, which closes the
        // outline.
        if (at.x == start.x && at.y == start.y) {
            kept.push_back(POINT{at.x, at.y});
            break;
        }
        const LookAhead look = Look(pixels, at, d, k);
        // Going straight on, or having no next step, is no corner; a quarter turn is one. For
        // gentler turns the run so far is compared with the run ahead, so that the small stairs of
        // a slanted edge do not each count.
        bool candidate;
        if (look.first == d || look.first < 0)
            candidate = false;
        else if (Quarter(look.first, previous) || Quarter(d, look.second))
            candidate = true;
        else if (run >= look.run)
            candidate = sinceKept != 1;
        else if (look.first == look.second)
            candidate = true;
        else
            candidate = d != look.second;
        const POINT last = kept.back();
        // Enough distance on one axis will do: with spacing 5, (13, 15) is kept after (10, 10). A
        // candidate that is too close is dropped, and sinceKept goes on counting.
        if (candidate &&
            (std::abs(at.x - last.x) >= spacing || std::abs(at.y - last.y) >= spacing)) {
            kept.push_back(POINT{at.x, at.y});
            sinceKept = 0;
        }
    }
    return kept;
}

int RunTraceTool(DrawingContext* context) {
    HWND canvas = CanvasWindow();
    RECT client{};
    // Without a canvas the size stays 0 by 0, the trace comes back empty and the gesture is
    // cancelled.
    if (canvas) GetClientRect(canvas, &client);
    int x = 0, y = 0;
    GetPointerOnCanvas(&x, &y);
    CanvasPixels pixels(context, client.right, client.bottom);
    const int spacing = std::clamp<int>(GetSettings()->defaultAttributes.freehandSpacing, 1, 100);
    const std::vector<POINT> points = TraceOutline(pixels, x, y, spacing);
    // A lone pixel has no next step and yields only its start, which is too little for a line.
    if (points.size() < 2) return kGestureCancelled;
    return AppendToolObject(NewPolyLine, points.data(), static_cast<int>(points.size()));
}
