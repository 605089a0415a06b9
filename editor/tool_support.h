// What the drawing tools share: the canvas, the new object with the default attributes, the
// pens of the feedback, segments drawn for good, and the wait between the segments of a path.
#pragma once

#include "platform/win32.h"

struct DrawingContext;

inline constexpr COLORREF kRawBlue = 0xFF0000;
inline constexpr COLORREF kRawRed = 0x0000FF;

HWND CanvasWindow();

// AppendNewObject of canvas points with the default attributes and font.
int AppendToolObject(int kind, const POINT* points, int count, const char* text = nullptr);

// A finished segment drawn in black over the feedback; the rubber-band pen comes back.
void DrawFinishedLine(DrawingContext* context, POINT from, POINT to);
void DrawFinishedCurve(DrawingContext* context, POINT p0, POINT p1, POINT p2, POINT p3);

// Waits between the segments of a path (key mode, crosshair following) for the event that
// decides what comes next; events that only report a modifier key (pressed or released) and
// key releases are passed over.
int WaitForNextSegment(int* px, int* py);
