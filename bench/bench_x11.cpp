// Presenting buffers on the X display that DISPLAY names (run it under Xvfb or a desktop):
// whole windows and small touched rectangles, through shared memory where the server offers it.
#include "platform/backend/x11/x11_backend.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <vector>

namespace {

struct Shown {
    std::unique_ptr<platform::Backend> backend;
    HWND hwnd = reinterpret_cast<HWND>(0x10001);
    std::vector<std::uint32_t> pixels;
    platform::PixelView view{};
};

bool Open(Shown& s, benchmark::State& state, int width, int height) {
    std::string error;
    s.backend = platform::CreateX11Backend(&error);
    if (!s.backend) {
        state.SkipWithError(error.c_str());
        return false;
    }
    platform::TopLevelDesc desc{};
    desc.hwnd = s.hwnd;
    desc.kind = platform::TopLevelKind::Tooltip; // unmanaged: shown at once where asked
    desc.frame = desc.content = {0, 0, width, height};
    s.backend->CreateTopLevel(desc);
    s.backend->ShowTopLevel(s.hwnd, true, false);
    s.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0x336699);
    s.view = {s.pixels.data(), width, height, width};
    return true;
}

void Sync(Shown& s) {
    XSync(static_cast<Display*>(static_cast<platform::X11Backend*>(s.backend.get())->XDisplay()),
          False);
}

void BM_PresentWholeWindow(benchmark::State& state) {
    Shown s;
    if (!Open(s, state, 1280, 1024)) return;
    RECT all{0, 0, 1280, 1024};
    for (auto _ : state) {
        s.backend->Present(s.hwnd, s.view, &all, 1);
        Sync(s);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1280 * 1024 * 4);
}
BENCHMARK(BM_PresentWholeWindow)->Unit(benchmark::kMillisecond);

void BM_PresentRubberBandRects(benchmark::State& state) {
    Shown s;
    if (!Open(s, state, 1280, 1024)) return;
    // The four thin sides of a rubber band, as a drag presents them at each step.
    RECT sides[4] = {
        {100, 100, 700, 101}, {100, 600, 700, 601}, {100, 100, 101, 601}, {699, 100, 700, 601}};
    for (auto _ : state) {
        s.backend->Present(s.hwnd, s.view, sides, 4);
        Sync(s);
    }
}
BENCHMARK(BM_PresentRubberBandRects)->Unit(benchmark::kMicrosecond);

} // namespace
