/*
 * Shows the drawing in a child window and passes mouse input on to the tools and the main window.
 * Paint redraws only the invalid rectangle, a left press runs the current tool's gesture, and a
 * right press becomes a menu command. Mouse moves set the tool's cursor and report the position in
 * the status bar. The current tool, options and redraw flags are shared through GetSettings.
 */
#include "editor/canvas_window.h"

#include "editor/cursors.h"
#include "editor/drawing_tools.h"
#include "editor/selection_seam.h"
#include "editor/view_geometry.h"
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/drawing_document.h"
#include "engine/graphics_kernel.h"
#include "engine/render_entries.h"
#include "toolkit/ui_drawing.h"

#include <cstdio>

namespace {

constexpr int kCommandEdit = 60;
constexpr int kCommandSelectTool = 26;

// Where the canvas reports: the main window, or the parent window while there is none.
HWND MainWindowOf(const XDrawingWin* canvas) {
    // IsWindow guards against a stored handle whose window is already gone.
    const AppSettings* s = GetSettings();
    if (s->mainWindow && IsWindow(s->mainWindow)) return s->mainWindow;
    return canvas->parent ? canvas->parent->hwnd : nullptr;
}

} // namespace

XDrawingWin::XDrawingWin(WindowBase* parentObject, const char* windowTitle,
                         PolyObjectParams* params)
    : XLibWindow(parentObject, windowTitle), polyObjectParams(params) {}

void XDrawingWin::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XDrawingWin";
    windowClass->hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // The program chooses the cursor itself.
    windowClass->hCursor = nullptr;
}

void XDrawingWin::PreCreate() {
    style = WS_CHILD;
}

LRESULT XDrawingWin::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, because Paint fills it itself; erasing it first would
        // only add flicker.
        return 1;
    case WM_MOUSEMOVE:
        SetCursorById(GetSettings()->currentTool);
        // The casts to short keep the sign: 0xFFFB is -5, a position left of or above the client
        // area.
        ShowPointerPosition(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_LBUTTONDOWN: {
        // Read once, so the cursor set afterwards belongs to the tool that ran, even if the
        // gesture changes the current tool.
        const int tool = GetSettings()->currentTool;
        RunToolGesture(tool, polyObjectParams);
        SetCursorById(tool);
        SendMessageA(MainWindowOf(this), WM_LBUTTONUP, 0, 0);
        return 0;
    }
    case WM_RBUTTONDOWN: {
        const int command =
            QuerySelectionKey(kSelectionKind) != 0 ? kCommandEdit : kCommandSelectTool;
        SendMessageA(MainWindowOf(this), WM_COMMAND, static_cast<WPARAM>(command), 0);
        return 0;
    }
    default:
        return XLibWindow::HandleMessage(window, message, wParam, lParam);
    }
}

void XDrawingWin::Paint() {
    SetCursorById(-1);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client{};
    GetClientRect(hwnd, &client);
    FillUiRect(hwnd, dc, 0, 0, client.right, client.bottom, 5);
    const RECT& r = paint.rcPaint;
    // Clipping and rendering both use the invalid rectangle, so they must follow BeginPaint, which
    // supplies it.
    SetClipMode(&r, 1);
    RenderDrawing(hwnd, dc, kOutputWindow, GetDrawingDocument()->drawing,
                  static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                  static_cast<std::int16_t>(r.right), static_cast<std::int16_t>(r.bottom));
    // Only these two requests are met by this paint; the other flags stay set.
    GetSettings()->redrawFlags &= ~(kRedrawCanvas | kRedrawMain);
    EndPaint(hwnd, &paint);
    SetCursorById(GetSettings()->currentTool);
}

// The options are tried in a fixed order and the first match wins: window pixels, then world
// units, then the user's unit.
void XDrawingWin::ShowPointerPosition(int x, int y) {
    const AppSettings* s = GetSettings();
    if (!(s->options & OptionStatusBar) || !statusBar) return;
    char text[96];
    std::int16_t color;
    if (s->options & OptionCoordinates3) {
        std::snprintf(text, sizeof text, "X: %-4d  Y: %-4d", x, y);
        color = 10;
    } else if (s->options & (OptionCoordinates1 | OptionCoordinates2)) {
        float wx = static_cast<float>(x), wy = static_cast<float>(y);
        DeviceToWorld(&GetDrawingDocument()->state, &wx, &wy);
        if (s->options & OptionCoordinates1) {
            std::snprintf(text, sizeof text, "X: %-5.0f  Y: %-5.0f", wx, wy);
            color = 1;
        } else {
            // World units are thousandths of an inch. On a page 11 inches high, 2500 becomes 11000
            // - 2500 = 8500, shown as 8.5 inches in the user's unit.
            if (s->options & OptionTopDownAxis) wy = GetPageExtentY() * 1000.0f - wy;
            std::snprintf(text, sizeof text, "X: %-6.3f  Y: %-6.3f", InchesToUnit(wx * 0.001f),
                          InchesToUnit(wy * 0.001f));
            color = 6;
        }
    } else {
        return;
    }
    statusBar->SetPanelText(kStatusPanelId, text, 3, color);
}
