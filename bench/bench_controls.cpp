// System controls on the headless back end: loading a 100,000-line text into a multi-line edit
// (the QEK source of a whole drawing), and a keystroke typed at its end and in its middle, each
// with its key messages, the edit's change and the repaint of the touched line.
#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/loop_driver.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kLines = 100000;

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProcA(h, m, w, l);
}

const std::string& BigText() {
    static const std::string text = [] {
        std::string s;
        for (int i = 0; i < kLines; ++i)
            s += "MoveTo " + std::to_string(i) + "," + std::to_string(i * 7 % 1000) + "\r\n";
        return s;
    }();
    return text;
}

// A top-level window holding a multi-line edit as the text editor makes it (592 x 352, the
// toolkit's UI font, no limit on typing).
HWND Edit() {
    static HWND edit = [] {
        platform::HeadlessConfig config;
        config.stallLimit = ~0ull;
        platform::testing::UseHeadless(config);
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = reinterpret_cast<HINSTANCE>(1);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        wc.lpszClassName = "BenchWindow";
        RegisterClassA(&wc);
        HWND top = CreateWindowExA(0, "BenchWindow", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                   0, 640, 480, nullptr, nullptr, wc.hInstance, nullptr);
        HWND e = CreateWindowExA(0, "EDIT", "", 0x50B110C4, 4, 84, 592, 352, top,
                                 reinterpret_cast<HMENU>(1001), wc.hInstance, nullptr);
        HFONT font = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 1, 5, 2, 2, 0, "Arial");
        SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        SendMessageA(e, EM_LIMITTEXT, 0, 0);
        SetFocus(e);
        platform::testing::PumpUntilIdle();
        return e;
    }();
    return edit;
}

void LoadHundredThousandLines(benchmark::State& state) {
    HWND edit = Edit();
    for (auto _ : state) {
        SetWindowTextA(edit, BigText().c_str());
        platform::testing::PumpUntilIdle();
    }
    state.counters["lines"] = kLines;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(BigText().size()));
}
BENCHMARK(LoadHundredThousandLines)->Unit(benchmark::kMillisecond);

// One key typed: WM_KEYDOWN, the posted WM_CHAR, WM_KEYUP and the repaint.
void TypeAt(benchmark::State& state, bool atEnd) {
    HWND edit = Edit();
    SetWindowTextA(edit, BigText().c_str());
    LRESULT at =
        atEnd ? GetWindowTextLengthA(edit) : SendMessageA(edit, EM_LINEINDEX, kLines / 2, 0);
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(at), at);
    platform::testing::PumpUntilIdle();
    for (auto _ : state) {
        platform::testing::PressKey('X');
        platform::testing::PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations());
}

void TypeAtTheEndOfHundredThousandLines(benchmark::State& state) {
    TypeAt(state, true);
}
BENCHMARK(TypeAtTheEndOfHundredThousandLines)->Unit(benchmark::kMicrosecond);

void TypeInTheMiddleOfHundredThousandLines(benchmark::State& state) {
    TypeAt(state, false);
}
BENCHMARK(TypeInTheMiddleOfHundredThousandLines)->Unit(benchmark::kMicrosecond);

void ScrollAPageDown(benchmark::State& state) {
    HWND edit = Edit();
    SetWindowTextA(edit, BigText().c_str());
    SendMessageA(edit, EM_SETSEL, 0, 0);
    platform::testing::PumpUntilIdle();
    for (auto _ : state) {
        platform::testing::PressKey(VK_NEXT);
        platform::testing::PumpUntilIdle();
    }
}
BENCHMARK(ScrollAPageDown)->Unit(benchmark::kMicrosecond);

} // namespace
