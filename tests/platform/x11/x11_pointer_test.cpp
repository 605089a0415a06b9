// ClipCursor on a real X server: xdotool cannot take the pointer out of the clip, with a button
// held (a confined grab) or without (clamped and put back); released clips, dialogs and the end
// of the program leave the pointer free.
#include "xvfb_session.h"

namespace x11test {
namespace {

class X11PointerTest : public X11Test {
protected:
    HWND window = nullptr;
    RECT clip{};

    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) return;
        window = MakeWindow({100, 100, 600, 500});
        ASSERT_TRUE(PumpUntil([&] { return paints > 0; }));
        POINT o{0, 0};
        ClientToScreen(window, &o);
        clip = {o.x + 50, o.y + 50, o.x + 250, o.y + 150};
    }
    void TearDown() override {
        if (window) DestroyWindow(window);
        X11Test::TearDown();
    }

    POINT Pointer() {
        ::Window root, child;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(Dpy(), DefaultRootWindow(Dpy()), &root, &child, &x, &y, &wx, &wy, &mask);
        return {x, y};
    }
    void MoveTo(int x, int y) {
        ASSERT_EQ(Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)}), 0);
    }
    static bool Inside(const RECT& r, POINT p) {
        return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    }
};

TEST_F(X11PointerTest, HeldButtonConfinesThePointerToTheClip) {
    MoveTo(clip.left + 10, clip.top + 10);
    ASSERT_EQ(Run({"xdotool", "mousedown", "1"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return !Messages(window, {WM_LBUTTONDOWN}).empty(); }));
    ClipCursor(&clip);
    PumpFor(20);
    MoveTo(5, 5);
    EXPECT_TRUE(Inside(clip, Pointer())) << Pointer().x << "," << Pointer().y;
    MoveTo(1200, 1000);
    POINT p = Pointer();
    EXPECT_EQ(p.x, clip.right - 1);
    EXPECT_EQ(p.y, clip.bottom - 1);
    // What the program reads stays inside as well.
    PumpFor(50);
    POINT read;
    GetCursorPos(&read);
    EXPECT_TRUE(Inside(clip, read));
    ASSERT_EQ(Run({"xdotool", "mouseup", "1"}), 0);
    PumpFor(30);
    ClipCursor(nullptr);
    PumpFor(20);
    MoveTo(5, 5);
    EXPECT_EQ(Pointer().x, 5);
}

TEST_F(X11PointerTest, WithoutAButtonThePointerIsPutBackInside) {
    MoveTo(clip.left + 10, clip.top + 10);
    PumpFor(20);
    ClipCursor(&clip);
    MoveTo(20, 900);
    PumpFor(200);
    EXPECT_TRUE(Inside(clip, Pointer())) << Pointer().x << "," << Pointer().y;
    ClipCursor(nullptr);
    MoveTo(20, 900);
    PumpFor(100);
    EXPECT_EQ(Pointer().x, 20);
}

TEST_F(X11PointerTest, ADialogAndTheEndOfTheProgramLetThePointerGo) {
    MoveTo(clip.left + 10, clip.top + 10);
    ASSERT_EQ(Run({"xdotool", "mousedown", "1"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return !Messages(window, {WM_LBUTTONDOWN}).empty(); }));
    ClipCursor(&clip);
    PumpFor(20);
    // A dialog comes up (an error box in the middle of a gesture): the desktop is free again.
    HWND fake = reinterpret_cast<HWND>(0x7FFF0001);
    platform::TopLevelDesc desc{};
    desc.hwnd = fake;
    desc.kind = platform::TopLevelKind::Dialog;
    desc.decorated = true;
    desc.frame = desc.content = {300, 300, 500, 400};
    Backend().CreateTopLevel(desc);
    Backend().ShowTopLevel(fake, true, true);
    MoveTo(1100, 900);
    PumpFor(100);
    EXPECT_EQ(Pointer().x, 1100);
    Backend().DestroyTopLevel(fake);

    // Confined again, and the program ends with the button still down.
    MoveTo(clip.left + 10, clip.top + 10);
    ClipCursor(&clip);
    ASSERT_EQ(Run({"xdotool", "mouseup", "1", "mousedown", "1"}), 0);
    PumpFor(50);
    MoveTo(1100, 900);
    EXPECT_TRUE(Inside(clip, Pointer()));
    DestroyWindow(window);
    window = nullptr;
    platform::InstallBackend(nullptr);
    MoveTo(1100, 900);
    EXPECT_EQ(Run({"xdotool", "mouseup", "1"}), 0);
    Display* d = XOpenDisplay(nullptr);
    ::Window root, child;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask);
    XCloseDisplay(d);
    EXPECT_EQ(x, 1100);
}

} // namespace
} // namespace x11test
