// Graphics kernel and document figures: Bezier flattening, ellipse and gradient fills on a
// 1600 x 1200 memory device context, and loading a 100,000-line drawing into the document.
#include "engine/drawing_context.h"
#include "engine/drawing_document.h"
#include "engine/graphics_kernel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Times curve flattening, two kinds of fill and the loading of a drawing file. The fills draw
// through a Surface, while the path, the graphics attributes and the document are reached through
// free functions and outlive a single benchmark. Each benchmark therefore clears or sets the part
// of that shared state it depends on.
constexpr int kWidth = 1600;
constexpr int kHeight = 1200;

class Surface {
public:
    Surface() {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        // A negative height makes the bitmap top-down, with row 0 at the top.
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        std::memset(&context_, 0, sizeof context_);
        InitDrawingContext(nullptr, dc_, &context_, kOutputPlainWindow);
        const RECT clip{0, 0, kWidth, kHeight};
        SetClipMode(&clip, 1);
    }
    ~Surface() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // Points into the Surface, so it is valid only while that object lives.
    DrawingContext* Context() { return &context_; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    DrawingContext context_;
};

void BM_FlattenBezier(benchmark::State& state) {
    const int fineness = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Without this the path would keep the points of earlier iterations and grow through the
        // run.
        ClearPath();
        BeginPathContour(0, 0);
        for (int i = 0; i < 100; ++i)
            FlattenBezier(i, 0, i + 300, 900, i + 700, -400, i + 1000, 50, fineness);
        benchmark::DoNotOptimize(GetPathPoints());
    }
    state.SetItemsProcessed(state.iterations() * 100);
    state.SetLabel("items = curves");
}
BENCHMARK(BM_FlattenBezier)->DenseRange(0, 3);

void BM_EllipseFill(benchmark::State& state) {
    Surface surface;
    // Works on a copy of the current attributes, so everything except the render type keeps the
    // value it had before.
    GxAttributes a = *GetGxAttributes();
    a.renderType = RenderOutlineFill;
    SetGxAttributes(&a);
    for (auto _ : state) DrawEllipse(surface.Context(), 800, 600, 790, 590, 0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EllipseFill)->Unit(benchmark::kMillisecond);

void BM_GradientFill(benchmark::State& state) {
    Surface surface;
    GxAttributes a = *GetGxAttributes();
    a.renderType = RenderGradient;
    a.gradientType = static_cast<std::int16_t>(state.range(0));
    a.gradientSteps = 20;
    a.fill2Color = 0x00646464;
    SetGxAttributes(&a);
    for (auto _ : state)
        RenderRectPath(surface.Context(), RenderGradient, 0, 0, kWidth - 1, kHeight - 1);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "linear" : state.range(0) == 1 ? "elliptic" : "conical");
}
BENCHMARK(BM_GradientFill)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_LoadDrawing(benchmark::State& state) {
    char folder[] = "/tmp/tessalyne-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/BIG.QEK";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs(";EOH\r\n", file);
    // The header line plus 99,999 lines make the 100,000 counted below. Every seventh line, from i
    // = 0, is SS, whose format ignores the extra arguments; i = 1 gives RE 1,11,501,251,0.
    for (int i = 0; i < 99999; ++i)
        std::fprintf(file, i % 7 == 0 ? "SS\r\n" : "RE %d,%d,%d,%d,0\r\n", i, i + 10, i + 500,
                     i + 250);
    std::fclose(file);
    std::string dos = std::string("C:") + folder;
    // The loader is given a DOS path: /tmp/x becomes C:\tmp\x.
    for (char& c : dos)
        if (c == '/') c = '\\';
    DrawingContext* document = GetDrawingDocument();
    for (auto _ : state) {
        // Empties the list left by the previous round, so loads do not pile up; this release is
        // part of the measured time.
        FreeLineList(&document->drawing);
        if (LoadDrawingFile(&document->drawing, dos.c_str(), "BIG.QEK") != 0)
            state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    state.SetLabel("items = lines");
    FreeLineList(&document->drawing);
    // rmdir removes only an empty folder, so the file goes first.
    std::remove(path.c_str());
    rmdir(folder);
}
BENCHMARK(BM_LoadDrawing)->Unit(benchmark::kMillisecond);

} // namespace
