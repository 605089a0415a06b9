// The Trace tool: the outline of a shape on the canvas, followed pixel by pixel from above the
// press and thinned to a PolyLine.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <vector>

struct DrawingContext;

// The canvas pixels the trace reads, taken from the device as they are first asked for.
class CanvasPixels {
public:
    CanvasPixels(DrawingContext* context, int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    COLORREF At(int x, int y);

private:
    DrawingContext* context_;
    int width_;
    int height_;
    std::vector<std::uint32_t> cache_;
};

// 1 when (x, y) has the colour k and lies on the canvas border or next to (right, up, left,
// down) a pixel of another colour; 0 otherwise.
int IsBoundaryPixel(CanvasPixels& pixels, int x, int y, COLORREF k);

// The kept points of the outline that the press at (x, y) finds, at most 4096; empty when the
// canvas above the press holds no other colour.
std::vector<POINT> TraceOutline(CanvasPixels& pixels, int x, int y, int spacing);
