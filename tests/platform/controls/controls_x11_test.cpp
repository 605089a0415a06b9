// A combo box on a real X server: a click drops the list down as an override-redirect window
// that holds the pointer, and a click on one of its items chooses it.
// The platform's headers come before the X headers (whose None macro would clash).
#include "platform/x11/xvfb_session.h"

namespace x11test {
namespace {

class X11ControlsTest : public X11Test {};

TEST_F(X11ControlsTest, AComboBoxListDropsDownHoldingThePointerAndAClickChooses) {
    HWND main = MakeWindow({100, 100, 500, 400});
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", 0x50210400 | CBS_DROPDOWNLIST, 20, 20, 200, 120,
                                 main, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    for (const char* s : {"alpha", "beta", "gamma"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == main && paints > 0; }));
    PumpFor(30);
    POINT at{60, 8};
    ClientToScreen(combo, &at);
    Start({"xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"});
    ASSERT_TRUE(PumpUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    HWND list = GetCapture();
    ASSERT_NE(list, nullptr);
    ::Window x = XWindow(list);
    ASSERT_NE(x, 0u);
    ASSERT_TRUE(PumpUntil([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(Dpy(), x, &a) && a.map_state == IsViewable;
    }));
    XWindowAttributes a{};
    XGetWindowAttributes(Dpy(), x, &a);
    EXPECT_TRUE(a.override_redirect);
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    int result = XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask,
                              GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    EXPECT_EQ(result, AlreadyGrabbed);
    if (result == GrabSuccess) XUngrabPointer(other, CurrentTime);
    XCloseDisplay(other);
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    POINT pick{10, (item.top + item.bottom) / 2};
    ClientToScreen(list, &pick);
    Start({"xdotool", "mousemove", std::to_string(pick.x), std::to_string(pick.y), "click", "1"});
    ASSERT_TRUE(PumpUntil([&] { return SendMessageA(combo, CB_GETCURSEL, 0, 0) == 2; }));
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    DestroyWindow(main);
}

} // namespace
} // namespace x11test
