/*
 * Picks the mouse cursor for the current tool and for what lies under the pointer, and draws the
 * crosshair by inverting pixels. SetCursorById drives one update: it erases the old crosshair,
 * lets ChooseCursorId test the pointer against the selected object, sets the cursor from the
 * loaded table and draws the crosshair again. The cursor table and the crosshair state live in
 * function-local statics shared by these functions. LoadCursors has to run first; until then
 * SetCursorById only handles the crosshair.
 */
#include "editor/cursors.h"

#include "editor/pointer_events.h"
#include "editor/selection_seam.h"
#include "engine/app_settings.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kCursorCount = 23;
// The program's own cursors come first in the table; the last three are the system's.
constexpr int kOwnCursors = 20;

struct CursorTable {
    bool loaded = false;
    HCURSOR handles[kCursorCount] = {};
};

CursorTable& Cursors() {
    static CursorTable table;
    return table;
}

// Table slot of a cursor id: resources 90-102, 40, 26, 400-404, then arrow, cross and wait.
int SlotOf(int id) {
    if (id >= kCursorFirstTool && id <= kCursorLastTool) return id - kCursorFirstTool;
    if (id == kCursorZoomTool) return 13;
    if (id == kCursorSelectTool) return 14;
    // Id 402 gives 15 + 402 - 400 = slot 17. These offsets must match the order of kOwnIds in
    // LoadCursors.
    if (id >= kCursorMove && id <= kCursorNode) return 15 + id - kCursorMove;
    if (id >= kCursorArrow && id <= kCursorWaitId) return 20 + id - kCursorArrow;
    // Unknown ids share the arrow's slot, so the index stays inside the table.
    return 20;
}

// Records what was last painted, not the current options, so that erasing repeats the same parts
// even if an option has changed since.
struct Crosshair {
    int x = kNoCrosshair;
    int y = 0;
    bool canvasLines = false;
    bool rulerMarks = false;
};

Crosshair& TheCrosshair() {
    static Crosshair crosshair;
    return crosshair;
}

void InvertLine(HWND window, int x0, int y0, int x1, int y1) {
    if (!window || !IsWindow(window)) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    HPEN pen = CreatePen(PS_SOLID, 1, 0x800000);
    HGDIOBJ old = SelectObject(dc, pen);
    // This mode gives NOT (screen XOR pen), so the same line drawn twice restores the pixels, and
    // on white the line shows in the pen's own colour.
    SetROP2(dc, R2_NOTXORPEN);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(window, dc);
}

// Draws (or, drawn again, erases) the crosshair's parts.
void PaintCrosshair(const Crosshair& c) {
    const AppSettings* s = GetSettings();
    if (c.canvasLines) {
        RECT r{};
        GetClientRect(s->canvasWindow, &r);
        InvertLine(s->canvasWindow, 0, c.y, r.right, c.y);
        InvertLine(s->canvasWindow, c.x, 0, c.x, r.bottom);
    }
    if (c.rulerMarks) {
        InvertLine(s->verticalRuler, 0, c.y, 24, c.y);
        InvertLine(s->horizontalRuler, c.x, 0, c.x, 24);
    }
}

int PickTolerance() {
    const std::uint32_t options = GetSettings()->options;
    if (options & OptionPick2) return 2;
    if (options & OptionPick4) return 4;
    return 3;
}

// The tolerance is a square with its edges included: t = 3 accepts 7 x 7 pixels around the point.
bool Near(int x, int y, int hx, int hy, int t) {
    return std::abs(x - hx) <= t && std::abs(y - hy) <= t;
}

// The cursor the selected object's handles or points choose, 0 when none applies.
int SelectionCursor(int x, int y) {
    SelectionHandles h;
    if (QuerySelectionKey(kSelectionKind) == 0 || !ReadSelectionHandles(&h)) return 0;
    const int t = PickTolerance();
    if (h.mode == 1) {
        bool any = false;
        int minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (int i = 0; i < kSelectionHandles; ++i) {
            const std::uint16_t kind = h.handleKind[i];
            if (kind == 0) continue;
            const int hx = h.handleX[i], hy = h.handleY[i];
            // Only handles 0-8 span the object's box; the rotation handle at index 9 would stretch
            // it. Hidden handles still count here, though they cannot be hit below.
            if (i <= 8) {
                minX = any ? std::min(minX, hx) : hx;
                maxX = any ? std::max(maxX, hx) : hx;
                minY = any ? std::min(minY, hy) : hy;
                maxY = any ? std::max(maxY, hy) : hy;
                any = true;
            }
            if (Near(x, y, hx, hy, t) && !(kind & kHandleHidden)) {
                if (i == 9) return kCursorRotate;
                if (kind & (kHandleResize | kHandleRotation)) return kCursorResize;
                return kCursorMove;
            }
        }
        // No handle was hit, but a pointer inside the box, widened by the tolerance, still moves
        // the object.
        if (any && x >= minX - t && x <= maxX + t && y >= minY - t && y <= maxY + t)
            return kCursorMove;
    } else if (h.mode == 2 && h.points) {
        // Points are stored as x, y pairs, with a node at every third index: 0, 3 and 6 are nodes,
        // 1, 2, 4 and 5 control points. The first match wins.
        for (int i = 0; i < h.pointCount; ++i)
            if (Near(x, y, h.points[2 * i], h.points[2 * i + 1], t))
                return i % 3 == 0 ? kCursorNode : kCursorControlPoint;
    }
    return 0;
}

} // namespace

void LoadCursors(HINSTANCE instance) {
    CursorTable& table = Cursors();
    if (table.loaded) return;
    static const int kOwnIds[kOwnCursors] = {90,  91,  92,  93, 94, 95,  96,  97,  98,  99,
                                             100, 101, 102, 40, 26, 400, 401, 402, 403, 404};
    for (int i = 0; i < kOwnCursors; ++i)
        table.handles[i] = LoadCursorA(instance, MAKEINTRESOURCEA(kOwnIds[i]));
    table.handles[20] = LoadCursorA(nullptr, IDC_ARROW);
    table.handles[21] = LoadCursorA(nullptr, IDC_CROSS);
    table.handles[22] = LoadCursorA(nullptr, IDC_WAIT);
    table.loaded = true;
}

void DestroyCursors() {
    CursorTable& table = Cursors();
    if (!table.loaded) return;
    // The system cursors are shared and stay.
    for (int i = 0; i < kOwnCursors; ++i)
        if (table.handles[i]) DestroyCursor(table.handles[i]);
    // Clears the loaded flag along with the handles, so LoadCursors can fill the table again.
    table = CursorTable{};
}

// Drawing tools, the zoom tool, the rotation mark and the system cursors keep their id whatever is
// selected. Other ids depend on the selection: 400 away from the selected object becomes the
// arrow.
int ChooseCursorId(int id, int x, int y) {
    if ((id >= kCursorArrow && id <= kCursorWaitId) ||
        (id >= kCursorFirstTool && id <= kCursorLastTool) || id == kCursorZoomTool ||
        id == kCursorRotate)
        return id;
    if (const int chosen = SelectionCursor(x, y)) return chosen;
    return id == kCursorSelectTool ? kCursorSelectTool : kCursorArrow;
}

HCURSOR SetCursorById(int id) {
    // Comes before the id test, so an id of 0 still removes the crosshair.
    EraseCrosshair();
    if (id <= 0) return nullptr;
    int x = 0, y = 0;
    GetPointerOnCanvas(&x, &y);
    const CursorTable& table = Cursors();
    HCURSOR cursor = table.loaded ? table.handles[SlotOf(ChooseCursorId(id, x, y))] : nullptr;
    HCURSOR previous = GetCursor();
    if (cursor && cursor != previous) SetCursor(cursor);
    if (id != kCursorWaitId) DrawCrosshair(x, y);
    return previous;
}

void DrawCrosshair(int x, int y) {
    EraseCrosshair();
    const AppSettings* s = GetSettings();
    HWND canvas = s->canvasWindow;
    if (!canvas || !IsWindow(canvas)) return;
    POINT screen{x, y};
    ClientToScreen(canvas, &screen);
    // Draws nothing when the point lies outside the canvas or another window covers it; the old
    // crosshair is already gone by then.
    if (WindowFromPoint(screen) != canvas) return;
    Crosshair& c = TheCrosshair();
    c.x = x;
    c.y = y;
    // With both options off nothing is painted, yet the position is kept and GetCrosshairPosition
    // reports it.
    c.canvasLines = (s->options & OptionCrosshair) != 0;
    c.rulerMarks = (s->options & OptionRulers) != 0;
    PaintCrosshair(c);
}

void EraseCrosshair() {
    Crosshair& c = TheCrosshair();
    if (c.x == kNoCrosshair) return;
    // Painting again erases only while the pixels beneath are unchanged, so call this before the
    // canvas is redrawn or scrolled. The reset afterwards keeps a second call from drawing the
    // lines anew.
    PaintCrosshair(c);
    c = Crosshair{};
}

POINT GetCrosshairPosition() {
    const Crosshair& c = TheCrosshair();
    return POINT{c.x, c.y};
}
