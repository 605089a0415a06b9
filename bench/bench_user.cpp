// Window-manager costs on the headless back end: the queue (post, retrieve, dispatch), an empty
// poll of a gesture loop, hit tests through a deep tree, and a window DC on a crowded dialog.
#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

namespace {

// Handles nothing itself, so the timings show the window manager and the default handling alone.
LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProcA(h, m, w, l);
}

// Returns the one top-level window that the benchmarks share. children is a minimum: windows are
// added up to that number and none is destroyed.
HWND Setup(int children) {
    // The static initializer runs once, so back end, class and window are set up by the first call
    // only.
    static HWND top = [] {
        platform::HeadlessConfig config;
        config.stallLimit = ~0ull; // a benchmark polls an empty queue on purpose
        platform::testing::UseHeadless(config);
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = reinterpret_cast<HINSTANCE>(1);
        wc.lpszClassName = "BenchWindow";
        RegisterClassA(&wc);
        return CreateWindowExA(0, "BenchWindow", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                               800, 600, nullptr, nullptr, reinterpret_cast<HINSTANCE>(1), nullptr);
    }();
    static int made = 0;
    // Rows of 20, starting from the number already made: child 45 lands at x = 5 * 38 = 190, y = 2
    // * 20 = 40.
    for (; made < children; ++made)
        CreateWindowExA(0, "BenchWindow", "", WS_CHILD | WS_VISIBLE, (made % 20) * 38,
                        (made / 20) * 20, 36, 18, top,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(made + 1)),
                        reinterpret_cast<HINSTANCE>(1), nullptr);
    // Drains what creation queued, so that timing starts on an empty queue.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return top;
}

void PostAndDispatch(benchmark::State& state) {
    HWND top = Setup(0);
    MSG msg;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) PostMessageA(top, WM_USER, i, 0);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    // One item is a message posted, retrieved and dispatched.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(PostAndDispatch);

void FilteredPeekOnAQuietQueue(benchmark::State& state) {
    HWND top = Setup(static_cast<int>(state.range(0)));
    MSG msg;
    for (auto _ : state) benchmark::DoNotOptimize(PeekMessageA(&msg, top, 0, 0, PM_REMOVE));
}
BENCHMARK(FilteredPeekOnAQuietQueue)->Arg(0)->Arg(200);

// Sweeps x from 10 to 709 and wraps, so each pass moves the pointer to a new place.
void MouseMoveThroughHitTest(benchmark::State& state) {
    HWND top = Setup(static_cast<int>(state.range(0)));
    (void)top;
    MSG msg;
    int x = 0;
    for (auto _ : state) {
        platform::testing::MoveMouse(10 + (x++ % 700), 100);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
}
BENCHMARK(MouseMoveThroughHitTest)->Arg(0)->Arg(200);

void WindowDcOnACrowdedWindow(benchmark::State& state) {
    HWND top = Setup(static_cast<int>(state.range(0)));
    // Clipping children makes the DC's visible region depend on their number. The style stays set
    // on the shared window afterwards.
    SetWindowLongA(top, GWL_STYLE, GetWindowLongA(top, GWL_STYLE) | WS_CLIPCHILDREN);
    for (auto _ : state) {
        HDC dc = GetDC(top);
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 799, 579);
        ReleaseDC(top, dc);
    }
}
BENCHMARK(WindowDcOnACrowdedWindow)->Arg(0)->Arg(200);

} // namespace
