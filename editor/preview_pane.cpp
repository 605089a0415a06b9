/*
 * Prepares a pane for drawing, calls the given function on it and releases the device context
 * whether or not that function ran.
 */
#include "editor/preview_pane.h"

#include "engine/drawing_context.h"
#include "engine/graphics_kernel.h"
#include "toolkit/ui_drawing.h"

void DrawInPreviewPane(
    HWND pane, const std::function<void(DrawingContext& context, int width, int height)>& draw) {
    RECT client{};
    GetClientRect(pane, &client);
    const int width = client.right, height = client.bottom;
    HDC dc = GetDC(pane);
    DrawingContext context{};
    if (InitDrawingContext(pane, dc, &context, kOutputPlainWindow) == 0) {
        FillUiRect(pane, dc, 2, 2, width - 4, height - 4, 5);
        const RECT clip{2, 2, width - 3, height - 3};
        SetClipMode(&clip, 1);
        // The context is a local of this call, so draw must not keep a reference to it.
        draw(context, width, height);
    }
    ReleaseDC(pane, dc);
}
