// Colour swatches and the palette grid of the colour dialogs: a rectangle of a window filled with
// one CMYK colour, and the 256 palette entries as 32 columns by 8 rows of cells.
#pragma once

#include "engine/cmyk_color.h"
#include "platform/win32.h"

// Passed to PaintPaletteGrid for a grid without a marked cell.
inline constexpr CmykColor kNoGridMark = 0xFFFFFFFF;
inline constexpr int kPaletteGridColumns = 32;
inline constexpr int kPaletteGridRows = 8;

// The palette index of a grid cell: even columns hold entries 0-127 in rows of 16, odd columns
// entries 128-255; -1 outside the grid.
int PaletteGridIndex(int column, int row);
// The palette index under a point of the grid window's client area (cells of cellWidth x
// cellHeight from (0, 0)), clamped into the grid.
int PaletteGridIndexAt(int x, int y, int cellWidth, int cellHeight);
// Fills left, top .. right, bottom of the window's client area with the colour, drawn by the
// graphics kernel; the kernel's attributes are kept as they were.
void PaintColorSwatch(HWND window, int left, int top, int right, int bottom, CmykColor color);
// The grid from (2, 2) of the window's client area (the rectangle only says the caller's inner
// area); the cell nearest to mark is outlined in black unless mark is kNoGridMark.
void PaintPaletteGrid(HWND window, int left, int top, int right, int bottom, int cellWidth,
                      int cellHeight, CmykColor mark);
