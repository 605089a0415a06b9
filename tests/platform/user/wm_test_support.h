// Shared set-up of the window-manager tests: a fresh headless back end, a test window class
// whose procedure can be given per window, and the message log.
#pragma once

#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/loop_driver.h"
#include "platform/testing/message_log.h"
#include "platform/testing/window_inspection.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace wmtest {

// A handler returns true when it handled the message (result set); otherwise DefWindowProcA runs.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

// Handlers by window; the class-wide handler runs for windows without their own (also during
// creation, before the test knows the handle).
inline std::map<HWND, Handler>& Handlers() {
    static std::map<HWND, Handler> handlers;
    return handlers;
}
inline Handler& ClassHandler() {
    static Handler handler;
    return handler;
}

inline LRESULT CALLBACK TestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    auto it = Handlers().find(hwnd);
    if (it != Handlers().end() && it->second) {
        Handler h = it->second; // the handler may replace itself
        if (h(hwnd, message, wParam, lParam, result)) return result;
    } else if (ClassHandler()) {
        Handler h = ClassHandler();
        if (h(hwnd, message, wParam, lParam, result)) return result;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline HINSTANCE TestInstance() {
    return reinterpret_cast<HINSTANCE>(0x400000);
}

class WmTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        platform::testing::ResetLoopDriver();
        RegisterTestClass("TestWindow", CS_DBLCLKS);
        RegisterTestClass("PlainWindow", 0);
    }
    void TearDown() override { platform::testing::StopMessageLog(); }

    static void RegisterTestClass(const char* name, UINT style) {
        WNDCLASSA wc{};
        wc.style = style;
        wc.lpfnWndProc = TestProc;
        wc.hInstance = TestInstance();
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        ASSERT_NE(RegisterClassA(&wc), 0) << name;
    }

    static HWND Top(const char* title = "top", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                    RECT r = {100, 100, 500, 400}, HWND owner = nullptr) {
        return CreateWindowExA(0, "TestWindow", title, style, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, owner, nullptr, TestInstance(), nullptr);
    }
    static HWND Child(HWND parent, int id, RECT r, DWORD style = WS_CHILD | WS_VISIBLE,
                      const char* cls = "TestWindow") {
        return CreateWindowExA(0, cls, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                               parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               TestInstance(), nullptr);
    }
    // The screen point of a client point of a window.
    static POINT Screen(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }
    static int Pump() { return platform::testing::PumpUntilIdle(); }
};

// Records the messages a handler sees, as (window, message) pairs.
struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

} // namespace wmtest
