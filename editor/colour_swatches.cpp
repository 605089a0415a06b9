/*
 * Paints colour samples and maps between palette entries and grid cells. Painting the grid and
 * finding the cell under a point both go through PaletteGridIndex, so they share one cell
 * numbering. The swatch is drawn by the graphics kernel under temporarily changed attributes,
 * whereas the grid uses plain GDI calls. Both painters get their own device context, release it
 * before returning, and do nothing without a window.
 */
#include "editor/colour_swatches.h"

#include "engine/drawing_context.h"
#include "engine/graphics_kernel.h"
#include "engine/palette.h"

#include <algorithm>
#include <memory>

int PaletteGridIndex(int column, int row) {
    if (column < 0 || column >= kPaletteGridColumns || row < 0 || row >= kPaletteGridRows)
        return -1;
    // Each pair of columns shares a position within the row's 16 entries, and the odd one adds
    // 128: column 5, row 2 gives 32 + 2 + 128 = 162.
    return row * 16 + column / 2 + ((column & 1) ? 128 : 0);
}

int PaletteGridIndexAt(int x, int y, int cellWidth, int cellHeight) {
    // Guards the divisions below; a cell without size yields entry 0.
    if (cellWidth <= 0 || cellHeight <= 0) return 0;
    return PaletteGridIndex(std::clamp(x / cellWidth, 0, kPaletteGridColumns - 1),
                            std::clamp(y / cellHeight, 0, kPaletteGridRows - 1));
}

void PaintColorSwatch(HWND window, int left, int top, int right, int bottom, CmykColor color) {
    HDC dc = window ? GetDC(window) : nullptr;
    if (!dc) return;
    auto context = std::make_unique<DrawingContext>();
    if (InitDrawingContext(window, dc, context.get(), kOutputWindow) == 0) {
        // The attributes are shared kernel state, so a full copy is taken before the clip and
        // colours change and is put back after drawing.
        const GxAttributes saved = *GetGxAttributes();
        const RECT clip{left, top, right, bottom};
        SetClipMode(&clip, 1);
        GxAttributes a = saved;
        a.renderType = RenderFill;
        a.penColor = color;
        a.fillColor = color;
        a.fill2Color = GetPaletteColor(0);
        SetGxAttributes(&a);
        DrawRect(context.get(), left, top, right, bottom);
        SetGxAttributes(&saved);
        const RECT oldClip{saved.clipLeft, saved.clipTop, saved.clipRight, saved.clipBottom};
        SetClipMode(&oldClip, 1);
    }
    ReleaseDC(window, dc);
}

void PaintPaletteGrid(HWND window, int, int, int, int, int cellWidth, int cellHeight,
                      CmykColor mark) {
    HDC dc = window ? GetDC(window) : nullptr;
    if (!dc) return;
    // No cell has index -1, so nothing gets marked.
    const int nearest = mark == kNoGridMark ? -1 : FindPaletteIndex(mark);
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ oldPen = SelectObject(dc, white);
    RECT marked{};
    for (int row = 0; row < kPaletteGridRows; ++row) {
        for (int column = 0; column < kPaletteGridColumns; ++column) {
            const int index = PaletteGridIndex(column, row);
            const CmykColor entry = GetPaletteColor(index);
            const int x = 2 + column * cellWidth;
            const int y = 2 + row * cellHeight;
            HBRUSH brush =
                CreateSolidBrush(RGB(CmykToRed(entry), CmykToGreen(entry), CmykToBlue(entry)));
            HGDIOBJ oldBrush = SelectObject(dc, brush);
            // Rectangle leaves out its right and bottom edge, so the extra 1 makes neighbouring
            // cells share a border line.
            Rectangle(dc, x, y, x + cellWidth + 1, y + cellHeight + 1);
            // A brush must be deselected before it is deleted.
            SelectObject(dc, oldBrush);
            DeleteObject(brush);
            if (index == nearest) marked = {x, y, x + cellWidth + 1, y + cellHeight + 1};
        }
    }
    // Outlined after all cells are painted, since later neighbours would draw their white borders
    // over the shared edges.
    if (nearest >= 0) {
        HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        SelectObject(dc, black);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, marked.left, marked.top, marked.right, marked.bottom);
        SelectObject(dc, oldBrush);
        SelectObject(dc, white);
        DeleteObject(black);
    }
    SelectObject(dc, oldPen);
    DeleteObject(white);
    ReleaseDC(window, dc);
}
