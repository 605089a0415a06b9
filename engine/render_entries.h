// Putting a drawing on an output: a whole drawing on a window, printer, metafile or PostScript
// target, and a drawing, placeable metafile or bitmap file fitted into a device rectangle
// (previews, placed pictures, label cells, movie frames).
#pragma once

#include "base/line_list.h"
#include "platform/win32.h"

#include <cstdint>

// Runs the drawing on the output: for a window the four values are the device rectangle to
// repaint; for a metafile a box in drawing units (x1, y1 lower left, x2, y2 upper right); the
// printer and PostScript outputs take their area from the device. Returns -1 when the device
// cannot be set up (or the PostScript prolog cannot be written), else the run's status (0 when
// the whole drawing ran), which the caller reports. Plain-window previews go through
// DrawFileInRect.
int RenderDrawing(HWND window, HDC deviceContext, std::uint16_t outputKind, TextLine* first,
                  LONG left, LONG top, LONG right, LONG bottom);

// What DrawFileInRect reports about the picture it drew.
struct PictureInfo {
    std::int32_t x;      // drawing: the ";BRect=" box's x1; metafile: its box left; bitmap 0
    std::int32_t y;      // drawing: y1; metafile: top; bitmap 0
    std::int32_t width;  // drawing: x2 - x1 + 1; metafile, bitmap: the picture's width
    std::int32_t height; // likewise
    std::int32_t colors; // bitmap: its colour count; otherwise 0
};

// Mirror bits of DrawFileInRect.
inline constexpr int kMirrorHorizontal = 1;
inline constexpr int kMirrorVertical = 2;

// Draws a QEK drawing (the list from `first`, or the named file), a placeable metafile or a
// bitmap into the device rectangle (inclusive corners). A named file is located in DRAWINGS
// under the program folder. A drawing needs a ";BRect=" first line and is fitted by it
// (keepAspect keeps its proportions, centred). Returns 0 drawn (for a drawing: its run's status,
// 21 beyond the nesting budget), 1 a named file not found, -1 nothing could be drawn (no list,
// an unreadable or broken file, another file type, no device). A file type of 0 draws nothing.
int DrawFileInRect(HWND window, HDC deviceContext, std::uint16_t outputKind, LONG left, LONG top,
                   LONG right, LONG bottom, TextLine* first, const char* fileName, int mirror,
                   int keepAspect, PictureInfo* info, std::uint32_t fileType);
