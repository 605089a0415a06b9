/*
 * Connects the drawing tools with the settings, the pen and the pointer events. New objects take
 * the default attributes and font from the settings at the moment of the call. Finished segments
 * are drawn between two pen changes, black before and raw blue after, with XOR mode off.
 */
#include "editor/tool_support.h"

#include "editor/new_objects.h"
#include "editor/pointer_events.h"
#include "engine/app_settings.h"
#include "engine/graphics_kernel.h"

namespace {

void BlackPen(bool on) {
    SetXorMode(false);
    SetPenColor(on ? RGB(0, 0, 0) : kRawBlue, true);
}

} // namespace

HWND CanvasWindow() {
    HWND canvas = GetSettings()->canvasWindow;
    return canvas && IsWindow(canvas) ? canvas : nullptr;
}

int AppendToolObject(int kind, const POINT* points, int count, const char* text) {
    AppSettings* s = GetSettings();
    return AppendNewObject(kind, points, count, text, &s->defaultAttributes, &s->defaultFont,
                           CoordsCanvas);
}

void DrawFinishedLine(DrawingContext* context, POINT from, POINT to) {
    BlackPen(true);
    DrawPenLine(context, from.x, from.y, to.x, to.y);
    BlackPen(false);
}

void DrawFinishedCurve(DrawingContext* context, POINT p0, POINT p1, POINT p2, POINT p3) {
    BlackPen(true);
    ClearPath();
    BeginPathContour(p0.x, p0.y);
    FlattenBezier(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, GetGxAttributes()->bezier);
    RenderPath(context, RenderOutline, false);
    BlackPen(false);
}

int WaitForNextSegment(int* px, int* py) {
    for (;;) {
        char typed = 0;
        const int event = WaitPointerEvent(px, py, &typed, kWaitCrosshair);
        // Clearing the modifier bits leaves 0 for Shift with Ctrl as well as for no event, so both
        // wait on unless a character was typed.
        const bool modifierOnly = (event & ~(kEventShift | kEventCtrl | kEventAlt)) == 0;
        if (modifierOnly && typed == 0) continue;
        return event;
    }
}
