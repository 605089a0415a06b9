// Painting: each top-level window owns a 32-bit buffer (a GDI surface) over its content
// rectangle, and child windows are areas of it. Windows keep update regions; WM_PAINT is made for
// them by the queue (parents first), BeginPaint erases (WM_ERASEBKGND with the class brush) and
// validates, UpdateWindow and RedrawWindow paint at once. A window DC (GetDC, GetWindowDC,
// BeginPaint) draws into the buffer clipped to the window's visible area: the parents' client
// areas, later siblings only with WS_CLIPSIBLINGS, children only with WS_CLIPCHILDREN. What is
// drawn is presented at ReleaseDC and EndPaint and before the program polls or waits.
#pragma once

#include "platform/gdi/region.h"
#include "platform/user/window.h"

namespace platform {

// Makes (or resizes, keeping the top-left pixels) the buffer of a top-level window.
void SizeSurface(Window* top);

// Adds a client-coordinate region to a window's update region; without WS_CLIPCHILDREN the
// children under it are invalidated too.
void InvalidateClient(Window* w, const Region& region, bool erase);
// The whole window: client and non-client area, and every descendant.
void InvalidateWhole(Window* w);

// The first window (parents first) in the filter's family that needs painting; null for none.
Window* FindWindowToPaint(Window* filter);
// Sends WM_PAINT to the window and then to its descendants that need it.
void PaintNow(Window* w, bool children);

// The window's visible area in its top-level's buffer coordinates (client area or whole window).
Region VisibleRegion(Window* w, bool clientOnly);
// Where the window's client area (or its window rectangle) starts in the buffer.
POINT SurfaceOrigin(Window* w, bool client);

// Hands the touched rectangles of every buffer to the back end.
void PresentPendingDrawing();

// After a move, resize, show or hide: the window's new area and what it uncovered are invalid.
void RepaintAfterGeometryChange(Window* w, const RECT& oldRect, const RECT& oldClient,
                                bool wasShown, bool noRedraw);

// DefWindowProcA's painting messages (WM_PAINT, WM_ERASEBKGND, WM_NCPAINT, WM_CTLCOLOR*); false
// for other messages.
bool DefaultPaintMessage(Window* w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// The controls draw the built-in scroll bars of WS_HSCROLL and WS_VSCROLL windows: the painter
// is called from the default WM_NCPAINT with a window DC and the bar's rectangle in window
// coordinates.
using ScrollBarPainter = void (*)(HWND hwnd, HDC windowDc, const RECT& bar, bool vertical);
void SetScrollBarPainter(ScrollBarPainter painter);

} // namespace platform
