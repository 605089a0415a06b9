// The interactive primitives of the drawing gestures: the cursor confined to the canvas (or the
// page), points kept inside the clip rectangle and snapped to the ruler guides, XOR lines,
// rectangles, ellipses and Bezier curves (drawn twice they vanish), and the drags of a
// rectangle, an ellipse, a line and a curve handle. All in canvas pixels, on a drawing context
// set up for the canvas.
#pragma once

#include "platform/win32.h"

struct DrawingContext;

void ReleaseCursorClip();
// Confines the cursor to the window's client area; for the canvas in page mode to the margin
// rectangle, kept inside the client area.
void ClipCursorToWindow(HWND window);

// Keeps a canvas point inside the kernel's clip rectangle.
void ClampToClipRect(int* x, int* y);
// Snaps a canvas point to the ruler guides (rulers shown, snapping on); an axis without guides
// is left alone.
void SnapToGuides(int* x, int* y);

// The rubber-band look: outline, solid or dotted, in the raw blue pen.
void SetRubberBandAttributes(bool dotted);

void DrawXorLine(DrawingContext* context, int x1, int y1, int x2, int y2);
void DrawXorRect(DrawingContext* context, int x1, int y1, int x2, int y2);
void DrawXorEllipse(DrawingContext* context, int cx, int cy, int rx, int ry, int rotation);
void DrawXorBezier(DrawingContext* context, int x0, int y0, int x1, int y1, int x2, int y2, int x3,
                   int y3);

// Drags a rectangle from the pointer until the button is released; mode 'e' keeps it square
// on the page. The corners come back normalised. Returns the last pointer event: 0 after a
// normal release, 2 or 8 when the right button or Esc cancelled.
int TrackRectangle(DrawingContext* context, int* px, int* py, int* x1, int* y1, int* x2, int* y2,
                   char mode);
// Drags an ellipse from its centre; mode '[' keeps a circle on the page.
int TrackEllipse(DrawingContext* context, int* px, int* py, int* cx, int* cy, int* rx, int* ry,
                 char mode);
// Mode 1: a line from the press to the release; mode 0: from the given start to the next click.
int TrackLine(DrawingContext* context, int* px, int* py, int* x0, int* y0, int* x1, int* y1,
              int mode);
// Drags the second control point of a curve whose first two points are given; the end point is
// the pointer's start position (returned in x3, y3).
int TrackCurve(DrawingContext* context, int* px, int* py, int* x0, int* y0, int* x1, int* y1,
               int* x2, int* y2, int* x3, int* y3);
