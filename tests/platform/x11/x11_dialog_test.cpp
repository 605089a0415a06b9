// Modal loops on a real X server: a message box is a focused dialog window answered from the
// keyboard; a menu drops down as an override-redirect popup holding the pointer, and a click on
// its item becomes the command.
// The platform's headers come before the X headers (whose None macro would clash).
#include "platform/testing/loop_driver.h"

#include "xvfb_session.h"

#include <X11/Xatom.h>

namespace x11test {
namespace {

// Answers modal loops from inside, through a poll hook that inspects the X server while
// MessageBoxA or the menu is still running. Each hook returns early until the expected window is
// ready, notes what it found in the test's local flags, and starts xdotool once to end the loop;
// the test checks the flags afterwards. Because the hooks refer to those locals, the fixture's
// TearDown resets the loop driver after each test. The menu test tells its popup from other
// override-redirect windows by the window type read here.
bool IsDropDown(Display* d, ::Window w) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool yes = false;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), 0, 4, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        data && count > 0)
        yes = reinterpret_cast<unsigned long*>(data)[0] ==
              XInternAtom(d, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False);
    if (data) XFree(data);
    return yes;
}

class X11DialogTest : public X11Test {
protected:
    void TearDown() override {
        platform::testing::ResetLoopDriver();
        X11Test::TearDown();
    }
};

TEST_F(X11DialogTest, MessageBoxIsAFocusedDialogAnsweredFromTheKeyboard) {
    HWND main = MakeWindow({100, 100, 500, 400});
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == main; }));
    bool focusedDialog = false;
    bool typed = false;
    platform::testing::SetPollHook([&](const platform::PollInfo& info) {
        // After the first Return, later polls must not start another one.
        if (info.modal != platform::ModalLoopKind::MessageBox || typed) return;
        ::Window box = XWindow(info.modalWindow);
        ::Window focused = None;
        int revert = 0;
        XGetInputFocus(Dpy(), &focused, &revert);
        // xdotool sends the key to whichever window has the focus, so it waits until that is the
        // box.
        if (box == None || focused != box) return;
        ::Window transientFor = None;
        focusedDialog =
            XGetTransientForHint(Dpy(), box, &transientFor) && transientFor == XWindow(main);
        typed = true;
        // Started without waiting, because the loop can take the key only after this hook returns.
        Start({"xdotool", "key", "Return"});
    });
    int answer = MessageBoxA(main, "Saved?", "Tessalyne", MB_OKCANCEL);
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(focusedDialog);
    DestroyWindow(main);
}

TEST_F(X11DialogTest, MenuDropsDownHoldingThePointerAndAClickChoosesAnItem) {
    HWND main = MakeWindow({100, 100, 500, 400});
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 101, "&Open");
    AppendMenuA(file, MF_STRING, 102, "&Save");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    SetMenu(main, bar);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == main && paints > 0; }));
    PumpFor(30);
    POINT client{0, 0};
    ClientToScreen(main, &client);

    // A second connection is needed: X reports AlreadyGrabbed only to a client other than the one
    // that holds the pointer.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    bool grabbed = false, clicked = false;
    platform::testing::SetPollHook([&](const platform::PollInfo& info) {
        if (info.modal != platform::ModalLoopKind::Menu || clicked) return;
        ::Window root, parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(Dpy(), DefaultRootWindow(Dpy()), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(Dpy(), children[i], &a) || a.map_state != IsViewable ||
                !a.override_redirect || !IsDropDown(Dpy(), children[i]))
                continue;
            // Nobody else can take the pointer while the menu is open.
            int result = XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask,
                                      GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
            grabbed = result == AlreadyGrabbed;
            // A grab that succeeds is given back at once, so the click still reaches the menu and
            // the test fails on the flag instead of hanging.
            if (result == GrabSuccess) XUngrabPointer(other, CurrentTime);
            XFlush(other);
            clicked = true;
            // The window is a child of the root, so a.x and a.y are screen coordinates; 20 right
            // and 8 down lies in the first item, 101.
            Start({"xdotool", "mousemove", std::to_string(a.x + 20), std::to_string(a.y + 8),
                   "click", "1"});
            break;
        }
        if (children) XFree(children);
    });
    // The menu bar lies directly above the client area, so 9 pixels up and 12 in from the left
    // hits File.
    Start({"xdotool", "mousemove", std::to_string(client.x + 12), std::to_string(client.y - 9),
           "click", "1"});
    bool chosen = PumpUntil([&] {
        for (const Seen& s : seen)
            if (s.hwnd == main && s.message == WM_COMMAND) return true;
        return false;
    });
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(grabbed);
    for (const Seen& s : seen)
        if (s.hwnd == main && s.message == WM_COMMAND) {
            EXPECT_EQ(LOWORD(s.wParam), 101);
        }
    XCloseDisplay(other);
    DestroyWindow(main);
}

} // namespace
} // namespace x11test
