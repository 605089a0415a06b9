// Costs of the canvas: a full repaint of a drawing of 10,000 objects (rectangles, circles and
// curves with their attributes) at zoom 1 and 4, and one step of a rubber-band drag (the old
// band erased, the new one drawn, both in XOR).
#include "base/line_list.h"
#include "editor/canvas_window.h"
#include "editor/drawing_tools.h"
#include "editor/editor_hook_setup.h"
#include "editor/rubber_bands.h"
#include "editor/view_geometry.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "engine/graphics_kernel.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"
#include "toolkit/window_registry.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

HINSTANCE Instance() {
    return reinterpret_cast<HINSTANCE>(0x400000);
}

class Frame : public XLibWindow {
public:
    Frame() : XLibWindow(Instance(), nullptr, "bench") {
        x = y = 0;
        w = 1240;
        h = 940;
    }
};

// A shown frame with a 1200 x 900 canvas, the view at 1:1 and an empty drawing.
struct CanvasSetup {
    CanvasSetup() {
        platform::testing::UseHeadless(platform::HeadlessConfig{1600, 1200, 96, 96});
        ClearWindowRegistry();
        GetWindowRegistry().instance = Instance();
        SetDefaultSettings(GetSettings());
        GetSettings()->instance = Instance();
        InstallEditorHooks();
        frame = new Frame();
        canvas = new XDrawingWin(frame, "", &params);
        canvas->x = canvas->y = 0;
        canvas->w = 1200;
        canvas->h = 900;
        frame->Create();
        ShowWindow(canvas->hwnd, SW_SHOW);
        SetAppWindows(Instance(), frame->hwnd, canvas->hwnd, nullptr, nullptr, nullptr, nullptr);
        ClearDrawing(GetDrawingDocument(), 1);
        GetSettings()->zoom = 1.0f;
        platform::testing::PumpUntilIdle();
    }
    ~CanvasSetup() {
        ClearDrawing(GetDrawingDocument(), 1);
        frame->Destroy();
    }
    Frame* frame = nullptr;
    XDrawingWin* canvas = nullptr;
    PolyObjectParams params;
};

// 10,000 objects over an A4 page: a grid of 100 x 100 cells, each with one shape.
void FillDrawing() {
    DrawingContext* doc = GetDrawingDocument();
    auto add = [doc](const char* line) {
        InsertLine(&doc->drawing, GetLastLine(doc->drawing), line, 0, 1);
    };
    add(";EOH");
    char line[128];
    for (int i = 0; i < 10000; ++i) {
        const int x = 100 + (i % 100) * 80, y = 100 + (i / 100) * 110;
        add("SS");
        std::snprintf(line, sizeof line, "TR %d,%d", x, y);
        add(line);
        add("SC 1,1");
        std::snprintf(line, sizeof line, "GX %d,1677721600,%d,0,0,0,1,0", i % 3 == 0 ? 1 : 0,
                      (i % 7) << 8);
        add(line);
        switch (i % 3) {
        case 0:
            add("RE -30,40,30,-40,0");
            break;
        case 1:
            add("CI 0,0,30,40,0");
            break;
        default:
            add("CU -30,-40,-30,40,30,40,30,-40");
            break;
        }
        add("RS");
    }
}

void BM_RepaintTenThousandObjects(benchmark::State& state) {
    CanvasSetup setup;
    FillDrawing();
    AppSettings* s = GetSettings();
    s->zoom = static_cast<float>(state.range(0));
    // The page's lower-left corner at the canvas's: at zoom 4 a sixteenth of the objects shows.
    s->scrollX = s->scrollY = 0.0f;
    for (auto _ : state) {
        InvalidateRect(setup.canvas->hwnd, nullptr, TRUE);
        UpdateWindow(setup.canvas->hwnd);
    }
    state.counters["objects"] = 10000;
}
BENCHMARK(BM_RepaintTenThousandObjects)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// One step of TrackRectangle: erase the band at the old corner, draw it at the new one.
void BM_RubberBandStep(benchmark::State& state) {
    CanvasSetup setup;
    DrawingContext* doc = GetDrawingDocument();
    HDC dc = GetDC(setup.canvas->hwnd);
    InitDrawingContext(setup.canvas->hwnd, dc, doc, kOutputWindow);
    SetClipMode(nullptr, 4);
    SetRubberBandAttributes(state.range(0) != 0);
    int x = 400, y = 300;
    DrawXorRect(doc, 100, 100, x, y);
    for (auto _ : state) {
        DrawXorRect(doc, 100, 100, x, y);
        x = 400 + (x + 7) % 500;
        y = 300 + (y + 5) % 400;
        DrawXorRect(doc, 100, 100, x, y);
    }
    DrawXorRect(doc, 100, 100, x, y);
    ReleaseDC(setup.canvas->hwnd, dc);
    doc->deviceContext = nullptr;
}
BENCHMARK(BM_RubberBandStep)->Arg(0)->Arg(1);

// The ellipse band of the Circle tool, with its two axis lines.
void BM_RubberEllipseStep(benchmark::State& state) {
    CanvasSetup setup;
    DrawingContext* doc = GetDrawingDocument();
    HDC dc = GetDC(setup.canvas->hwnd);
    InitDrawingContext(setup.canvas->hwnd, dc, doc, kOutputWindow);
    SetClipMode(nullptr, 4);
    SetRubberBandAttributes(false);
    auto band = [doc](int r) {
        DrawXorEllipse(doc, 600, 450, r, r, 0);
        DrawXorLine(doc, 600 - r, 450, 600 + r, 450);
        DrawXorLine(doc, 600, 450 - r, 600, 450 + r);
    };
    int r = 100;
    band(r);
    for (auto _ : state) {
        band(r);
        r = 50 + (r + 3) % 300;
        band(r);
    }
    band(r);
    ReleaseDC(setup.canvas->hwnd, dc);
    doc->deviceContext = nullptr;
}
BENCHMARK(BM_RubberEllipseStep);

} // namespace
