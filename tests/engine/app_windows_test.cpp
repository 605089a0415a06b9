// The settings' window handles, redraw requests and the canvas mapping on real windows of the
// headless back end.
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/drawing_document.h"
#include "platform/testing/headless_session.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class AppWindows : public ::testing::Test {
protected:
    // The headless back end has to be chosen before the first window call. The settings are one
    // shared object, so a full copy is taken before a test stores its handles there.
    void SetUp() override {
        platform::testing::UseHeadless();
        saved_ = *GetSettings();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "XEngineTest";
        // The result is ignored: the class may still be registered from an earlier test, and that
        // registration serves as well.
        RegisterClassA(&wc);
        main_ = CreateWindowA("XEngineTest", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                              480, nullptr, nullptr, nullptr, nullptr);
        canvas_ = CreateWindowA("XEngineTest", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, main_,
                                nullptr, nullptr, nullptr);
        rulerH_ = CreateWindowA("XEngineTest", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 20, main_,
                                nullptr, nullptr, nullptr);
        rulerV_ = CreateWindowA("XEngineTest", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 200, main_,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(canvas_, nullptr);
    }
    void TearDown() override {
        // Destroying the parent destroys its three children too. Putting the saved settings back
        // then drops the handles, which would otherwise outlive their windows.
        DestroyWindow(main_);
        *GetSettings() = saved_;
    }
    // Asks whether a window has an unpainted area. GetUpdateRect does not validate it, so a test
    // may ask repeatedly and must call Validate to start afresh.
    static bool Pending(HWND window) {
        RECT r{};
        return GetUpdateRect(window, &r, FALSE) != 0;
    }
    static void Validate(HWND window) { ValidateRect(window, nullptr); }

    AppSettings saved_;
    HWND main_ = nullptr, canvas_ = nullptr, rulerH_ = nullptr, rulerV_ = nullptr;
};

TEST_F(AppWindows, KeepsOnlyRealWindowsAndInvalidatesThem) {
    // A value that belongs to no window. The call still succeeds, but the horizontal scroll bar is
    // expected to be stored as null.
    HWND bogus = reinterpret_cast<HWND>(0x7777);
    EXPECT_EQ(SetAppWindows(nullptr, main_, canvas_, rulerH_, rulerV_, nullptr, nullptr), -1);
    ASSERT_EQ(SetAppWindows(reinterpret_cast<HINSTANCE>(1), main_, canvas_, rulerH_, rulerV_, bogus,
                            nullptr),
              0);
    const AppSettings* s = GetSettings();
    EXPECT_EQ(s->canvasWindow, canvas_);
    EXPECT_EQ(s->horizontalScrollBar, nullptr);
    EXPECT_TRUE(s->redrawFlags & kRedrawCanvas);
    EXPECT_TRUE(Pending(canvas_));
    EXPECT_TRUE(Pending(rulerH_));
    EXPECT_EQ(GetCanvasWidth(nullptr), 300);
    EXPECT_EQ(GetCanvasHeight(nullptr), 200);
    EXPECT_EQ(GetDrawingDocument()->outputKind, kOutputWindow);
}

TEST_F(AppWindows, RedrawRequestsInvalidateTheirWindows) {
    ASSERT_EQ(SetAppWindows(reinterpret_cast<HINSTANCE>(1), main_, canvas_, rulerH_, rulerV_,
                            nullptr, nullptr),
              0);
    // SetAppWindows has itself set flags and invalidated the windows, so both are cleared before
    // single requests are judged.
    GetSettings()->redrawFlags = 0;
    for (HWND w : {canvas_, rulerH_, rulerV_}) Validate(w);
    RequestRedraw(kRedrawTitle | 0x3); // only the request bits are recorded
    EXPECT_EQ(GetSettings()->redrawFlags, kRedrawTitle);
    EXPECT_FALSE(Pending(canvas_));
    RequestRedraw(kRedrawRulers);
    EXPECT_TRUE(Pending(rulerV_));
    EXPECT_FALSE(Pending(canvas_));
    RequestRedraw(kRedrawCanvas);
    EXPECT_TRUE(Pending(canvas_));
}

TEST_F(AppWindows, InvalidateWorldRectTakesCornersInAnyOrder) {
    ASSERT_EQ(SetAppWindows(reinterpret_cast<HINSTANCE>(1), main_, canvas_, rulerH_, rulerV_,
                            nullptr, nullptr),
              0);
    DrawingContext context;
    std::memset(&context, 0, sizeof context);
    ASSERT_EQ(InitDrawingContext(canvas_, nullptr, &context, kOutputPlainWindow), 0);
    // The origin is the canvas height of 200, because world y runs up and device y runs down.
    EXPECT_FLOAT_EQ(context.state.originY, 200.0f);
    for (bool reversed : {false, true}) {
        Validate(canvas_);
        // One inch square from (0.5, 0.5) in: device 48..144 across, 200 - 144 .. 200 - 48.
        if (reversed)
            InvalidateWorldRect(&context, 1500, 500, 500, 1500);
        else
            InvalidateWorldRect(&context, 500, 1500, 1500, 500);
        // The update area is wider than the square's 48..144 by 56..152: 4 pixels are added on the
        // left and top, 5 on the right and bottom. That gives 44, 52, 149 and 157 in both passes,
        // so swapped corners must be sorted first.
        RECT r{};
        ASSERT_TRUE(GetUpdateRect(canvas_, &r, FALSE)) << reversed;
        EXPECT_EQ(r.left, 44);
        EXPECT_EQ(r.top, 52);
        EXPECT_EQ(r.right, 149);
        EXPECT_EQ(r.bottom, 157);
    }
}

} // namespace
