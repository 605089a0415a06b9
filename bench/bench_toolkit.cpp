// Costs of the toolkit's hot paths: looking a window up in a full registry (the cached entry and
// the last one), dispatching a message to a toolkit window, and painting a framed text button.
#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"
#include "toolkit/text_button.h"
#include "toolkit/window_registry.h"

#include <benchmark/benchmark.h>

namespace {

HINSTANCE Instance() {
    return reinterpret_cast<HINSTANCE>(0x400000);
}

class Frame : public XLibWindow {
public:
    Frame() : XLibWindow(Instance(), nullptr, "bench") {
        x = y = 0;
        w = 400;
        h = 300;
    }
};

// A shown window with 999 buttons: a full registry.
struct FullRegistry {
    FullRegistry() {
        platform::testing::UseHeadless();
        ClearWindowRegistry();
        GetWindowRegistry().instance = Instance();
        frame = new Frame();
        for (int i = 1; i < kWindowRegistrySize; ++i)
            last = new XLibTButton(frame, "Button", i, (i % 20) * 20, (i / 20) * 6, 80, 24,
                                   kTButtonPush | kTButtonFrame, 0, 0, 0);
        frame->Create();
        platform::testing::PumpUntilIdle();
    }
    ~FullRegistry() { frame->Destroy(); }
    Frame* frame = nullptr;
    XLibTButton* last = nullptr;
};

void BM_FindCachedWindow(benchmark::State& state) {
    FullRegistry windows;
    for (auto _ : state) benchmark::DoNotOptimize(FindWindowObject(windows.last->hwnd));
}
BENCHMARK(BM_FindCachedWindow);

// Alternating between the first and the last entry: every lookup walks the table.
void BM_FindWindowWalkingTheTable(benchmark::State& state) {
    FullRegistry windows;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindWindowObject(windows.last->hwnd));
        benchmark::DoNotOptimize(FindWindowObject(windows.frame->hwnd));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FindWindowWalkingTheTable);

void BM_SendMessageToAToolkitWindow(benchmark::State& state) {
    FullRegistry windows;
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(windows.last->hwnd, WM_NULL, 0, 0));
}
BENCHMARK(BM_SendMessageToAToolkitWindow);

void BM_DrawTextButton(benchmark::State& state) {
    FullRegistry windows;
    for (auto _ : state) windows.last->Draw(-1);
}
BENCHMARK(BM_DrawTextButton);

} // namespace
