// Shared set-up of the editor tests: a headless back end at 96 dpi, the program's cursor ids as
// small test cursors, a top-level test window with a canvas, two rulers and two scroll bars
// placed as the main window places them, fresh settings and an empty drawing; and scripted input
// that the gesture loops take one step at a time whenever they wait on the queue.
#pragma once

#include "base/line_list.h"
#include "editor/canvas_window.h"
#include "editor/cursors.h"
#include "editor/drawing_tools.h"
#include "editor/editor_hook_setup.h"
#include "editor/selection_seam.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "engine/editor_hooks.h"
#include "engine/host_hooks.h"
#include "platform/kernel/resource_table.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/loop_driver.h"
#include "platform/testing/window_inspection.h"
#include "platform/testing/window_pixels.h"
#include "platform/win32.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/window_registry.h"
#include "toolkit/xlib_window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace editor_test {

inline HINSTANCE TestInstance() {
    return reinterpret_cast<HINSTANCE>(0x400000);
}

// 32 x 32 cursors for every id the editor loads; their pictures do not matter here.
inline const platform::ResourceModule& CursorResources() {
    static const std::vector<std::uint8_t> andMask(4 * 32, 0xFF);
    static const std::vector<std::uint8_t> xorMask(4 * 32, 0x00);
    static const std::vector<platform::CursorResource> cursors = [] {
        std::vector<platform::CursorResource> list;
        const int ids[] = {26, 40, 90,  91,  92,  93,  94,  95,  96,  97,
                           98, 99, 100, 101, 102, 400, 401, 402, 403, 404};
        for (int id : ids)
            list.push_back({static_cast<std::uint16_t>(id), 32, 32, 16, 16, andMask, xorMask});
        return list;
    }();
    static const platform::ResourceModule module{{}, {}, {}, cursors, {}};
    return module;
}

// The stand-in main window: records the commands and button notices the canvas sends.
class TestMainWindow : public XLibWindow {
public:
    TestMainWindow() : XLibWindow(TestInstance(), nullptr, "Main") {}
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) commands.push_back(static_cast<int>(LOWORD(wParam)));
        if (message == WM_LBUTTONUP && window == hwnd) ++buttonUps;
        return XLibWindow::HandleMessage(window, message, wParam, lParam);
    }
    void FillWindowClass(WNDCLASSA* windowClass) override {
        windowClass->lpszClassName = "TestMainWindow";
    }
    std::vector<int> commands;
    int buttonUps = 0;
};

class TestRuler : public XLibWindow {
public:
    TestRuler(WindowBase* parentObject, int left, int top, int width, int height)
        : XLibWindow(parentObject, "") {
        x = left;
        y = top;
        w = width;
        h = height;
    }
    void FillWindowClass(WNDCLASSA* windowClass) override {
        windowClass->lpszClassName = "TestRuler";
    }
};

constexpr int kRuler = 24;
constexpr int kBar = 16;

class EditorTest : public ::testing::Test {
protected:
    // The back end a test runs on; 96 dpi both ways unless a test says otherwise.
    virtual platform::HeadlessConfig Config() const { return platform::HeadlessConfig{}; }

    void SetUp() override {
        platform::testing::UseHeadless(Config());
        platform::testing::ResetLoopDriver();
        platform::testing::Headless().SetStallLimit(2000);
        platform::testing::Headless().SetStallHandler([this](const std::string& what) {
            ADD_FAILURE() << "stalled: " << what;
            stalled = true;
            script.clear();
            platform::testing::PressKey(VK_ESCAPE);
        });
        previousModule = platform::RegisterResourceModule(&CursorResources());
        ClearWindowRegistry();
        GetWindowRegistry().instance = TestInstance();
        AppSettings* s = GetSettings();
        SetDefaultSettings(s);
        s->instance = TestInstance();
        ClearDrawing(GetDrawingDocument(), 1);
        *GetSelectionSeam() = SelectionSeam{};
        GetEditorHooks()->runEditOperation = [](int operation) {
            Operations().push_back(operation);
            return 0;
        };
        Operations().clear();
        InstallEditorHooks();
        LoadCursors(TestInstance());
    }
    void TearDown() override {
        platform::testing::SetPollHook(nullptr);
        platform::RegisterResourceModule(previousModule);
    }

    // The edit operations run so far.
    static std::vector<int>& Operations() {
        static std::vector<int> operations;
        return operations;
    }

    // The main window at (0, 0) with rulers, the canvas (w x h) and scroll bars around it.
    void BuildWindows(int canvasWidth = 600, int canvasHeight = 400) {
        main = new TestMainWindow();
        main->x = 0;
        main->y = 0;
        main->w = kRuler + canvasWidth + kBar + 40;
        main->h = kRuler + canvasHeight + kBar + 80;
        horizontalRuler = new TestRuler(main, kRuler, 0, canvasWidth, kRuler);
        verticalRuler = new TestRuler(main, 0, kRuler, kRuler, canvasHeight);
        canvas = new XDrawingWin(main, "", &polyParams);
        canvas->x = kRuler;
        canvas->y = kRuler;
        canvas->w = canvasWidth;
        canvas->h = canvasHeight;
        verticalBar =
            new ScrollBar(main, "", 1002, kRuler + canvasWidth, kRuler, kBar, canvasHeight, 1);
        horizontalBar =
            new ScrollBar(main, "", 1001, kRuler, kRuler + canvasHeight, canvasWidth, kBar, 0);
        ASSERT_EQ(main->Create(), 0);
        ShowWindow(canvas->hwnd, SW_SHOW);
        SetAppWindows(TestInstance(), main->hwnd, canvas->hwnd, horizontalRuler->hwnd,
                      verticalRuler->hwnd, horizontalBar->hwnd, verticalBar->hwnd);
        Pump();
    }

    static int Pump() { return platform::testing::PumpUntilIdle(); }

    POINT Screen(int cx, int cy) const {
        POINT p{cx, cy};
        ClientToScreen(canvas->hwnd, &p);
        return p;
    }

    // Scripted input: each step runs when a loop finds the queue empty.
    void Then(std::function<void()> step) { script.push_back(std::move(step)); }
    void ThenMove(int cx, int cy) {
        Then([this, cx, cy] {
            POINT p = Screen(cx, cy);
            platform::testing::MoveMouse(p.x, p.y);
        });
    }
    void ThenPress(int cx, int cy, platform::MouseButton b = platform::MouseButton::Left) {
        Then([this, cx, cy, b] {
            POINT p = Screen(cx, cy);
            platform::testing::PressButton(p.x, p.y, b);
        });
    }
    void ThenRelease(int cx, int cy, platform::MouseButton b = platform::MouseButton::Left) {
        Then([this, cx, cy, b] {
            POINT p = Screen(cx, cy);
            platform::testing::ReleaseButton(p.x, p.y, b);
        });
    }
    void ThenKey(UINT vk, bool shift = false, bool ctrl = false) {
        Then([vk, shift, ctrl] { platform::testing::PressKey(vk, shift, ctrl); });
    }
    void ThenType(const std::string& text) {
        Then([text] { platform::testing::TypeText(text); });
    }
    // A press at the first point, moves through the others, a release at the last.
    void ThenDrag(const std::vector<POINT>& path) {
        ThenMove(path.front().x, path.front().y);
        ThenPress(path.front().x, path.front().y);
        for (size_t i = 1; i < path.size(); ++i) ThenMove(path[i].x, path[i].y);
        ThenRelease(path.back().x, path.back().y);
    }

    // Runs the script: its first step at once, the others as the program waits; true when every
    // step was taken.
    bool RunScript() {
        // Far enough from any earlier press that the first one is no double click.
        platform::testing::AdvanceClock(1000);
        platform::testing::SetPollHook([this](const platform::PollInfo&) {
            if (script.empty()) return;
            std::function<void()> step = std::move(script.front());
            script.pop_front();
            step();
        });
        while (!script.empty() && !stalled) {
            std::function<void()> step = std::move(script.front());
            script.pop_front();
            step();
            Pump();
        }
        Pump();
        platform::testing::SetPollHook(nullptr);
        return script.empty() && !stalled;
    }

    // The drawing's lines.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (TextLine* l = GetDrawingDocument()->drawing; l; l = l->next)
            out.emplace_back(static_cast<const char*>(GetLineText(l)));
        return out;
    }

    platform::testing::PixelImage CanvasImage() const {
        return platform::testing::ReadWindowPixels(canvas->hwnd, true);
    }

    TestMainWindow* main = nullptr;
    TestRuler* horizontalRuler = nullptr;
    TestRuler* verticalRuler = nullptr;
    XDrawingWin* canvas = nullptr;
    ScrollBar* verticalBar = nullptr;
    ScrollBar* horizontalBar = nullptr;
    PolyObjectParams polyParams;
    std::deque<std::function<void()>> script;
    bool stalled = false;
    const platform::ResourceModule* previousModule = nullptr;
};

} // namespace editor_test
