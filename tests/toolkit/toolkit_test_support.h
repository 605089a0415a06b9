// Shared set-up of the toolkit tests: a fresh headless back end on the virtual clock, a small
// resource module (button faces and an accelerator table made here), the program instance, and
// a probe window that records what happens to it.
#pragma once

#include "platform/kernel/resource_table.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/loop_driver.h"
#include "platform/testing/window_inspection.h"
#include "platform/testing/window_pixels.h"
#include "platform/win32.h"
#include "toolkit/window_registry.h"
#include "toolkit/xlib_window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace toolkit_test {

inline HINSTANCE TestInstance() {
    return reinterpret_cast<HINSTANCE>(0x400000);
}

constexpr int kFaceBitmap = 500;      // 24 x 24: blue with a red top-left quarter
constexpr int kOtherFaceBitmap = 501; // 24 x 24: green
constexpr int kTestAcceleratorTable = 1;
constexpr int kTestMenu = 9;
constexpr int kDeleteCommand = 77; // Del in the test accelerator table

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);
constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The events the probes record, in order ("created main", "canclose child", "delete child").
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A plain window that records its life and the messages it is told to watch.
class ProbeWindow : public XLibWindow {
public:
    ProbeWindow(WindowBase* parentObject, const char* name) : XLibWindow(parentObject, name) {}
    ProbeWindow(HINSTANCE instanceHandle, HWND owner, const char* name)
        : XLibWindow(instanceHandle, owner, name) {}
    ~ProbeWindow() override { Events().push_back("delete " + std::string(title)); }
    void OnCreated() override {
        Events().push_back("created " + std::string(title));
        if (onCreated) onCreated(this);
    }
    int CanClose() override {
        Events().push_back("canclose " + std::string(title));
        return canClose;
    }
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        for (UINT watched : watch)
            if (watched == message) received.push_back({message, wParam, lParam});
        if (onMessage) {
            LRESULT result = 0;
            if (onMessage(message, wParam, lParam, result)) return result;
        }
        return XLibWindow::HandleMessage(window, message, wParam, lParam);
    }
    void FillWindowClass(WNDCLASSA* windowClass) override {
        windowClass->lpszClassName = className_;
    }
    // The messages of one number received so far.
    std::vector<Received> Got(UINT message) const {
        std::vector<Received> out;
        for (const Received& r : received)
            if (r.message == message) out.push_back(r);
        return out;
    }

    int canClose = 1;
    std::vector<UINT> watch;
    std::vector<Received> received;
    std::function<void(ProbeWindow*)> onCreated;
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> onMessage;
    const char* className_ = "ProbeWindow";
};

// 24 x 24 faces and an accelerator table with Del -> kDeleteCommand.
inline const platform::ResourceModule& TestResources() {
    static std::vector<std::uint32_t> face = [] {
        std::vector<std::uint32_t> p(24 * 24, 0x0000FF);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) p[static_cast<size_t>(y * 24 + x)] = 0xFF0000;
        return p;
    }();
    static std::vector<std::uint32_t> other(24 * 24, 0x00FF00);
    static std::vector<std::uint32_t> ok(24 * 24, 0xFFFFFF);
    static const std::array<platform::BitmapResource, 5> bitmaps = {{
        {static_cast<std::uint16_t>(kFaceBitmap), 24, 24, face},
        {static_cast<std::uint16_t>(kOtherFaceBitmap), 24, 24, other},
        {11101, 24, 24, ok},
        {11102, 24, 24, ok},
        {11103, 24, 24, ok},
    }};
    static const std::array<platform::AcceleratorResource, 1> keys = {
        {{platform::kAccelVirtKey, VK_DELETE, kDeleteCommand}}};
    static const std::array<platform::AcceleratorTableResource, 1> tables = {
        {{static_cast<std::uint16_t>(kTestAcceleratorTable), keys}}};
    static const std::array<platform::MenuItemResource, 1> fileItems = {{{0, 3, "&Open", {}}}};
    static const std::array<platform::MenuItemResource, 1> bar = {
        {{platform::kMenuItemPopup, 0, "&File", fileItems}}};
    static const std::array<platform::MenuResource, 1> menus = {
        {{static_cast<std::uint16_t>(kTestMenu), bar}}};
    static const platform::ResourceModule module{menus, tables, bitmaps, {}, {}};
    return module;
}

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        platform::testing::ResetLoopDriver();
        platform::RegisterResourceModule(&TestResources());
        ClearWindowRegistry();
        GetWindowRegistry().instance = TestInstance();
        Events().clear();
        TakeQuit(); // left over by an earlier test of the same process
    }
    void TearDown() override { platform::RegisterResourceModule(nullptr); }

    static int Pump() { return platform::testing::PumpUntilIdle(); }
    // The screen point of a client point of a window.
    static POINT Screen(HWND hwnd, int px, int py) {
        POINT p{px, py};
        ClientToScreen(hwnd, &p);
        return p;
    }
    static void ClickAt(HWND hwnd, int px, int py) {
        POINT p = Screen(hwnd, px, py);
        platform::testing::Click(p.x, p.y);
        Pump();
    }
    static void MoveTo(HWND hwnd, int px, int py) {
        POINT p = Screen(hwnd, px, py);
        platform::testing::MoveMouse(p.x, p.y);
        Pump();
    }
    static platform::testing::PixelImage Pixels(HWND hwnd) {
        return platform::testing::ReadWindowPixels(hwnd, true);
    }
    // A shown top-level probe window (owner-less, 400 x 300 at (100, 100)).
    static ProbeWindow* MakeTop(const char* name = "main") {
        auto* top = new ProbeWindow(TestInstance(), nullptr, name);
        top->x = 100;
        top->y = 100;
        top->w = 400;
        top->h = 300;
        return top;
    }
    // Posts and removes a pending WM_QUIT; true when there was one.
    static bool TakeQuit() {
        MSG msg;
        return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    }
};

} // namespace toolkit_test
