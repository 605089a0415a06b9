// Input from the X server, driven by xdotool: clicks, double clicks and the wheel arrive as the
// mouse messages at the right client points; typed keys arrive with PC scan codes, the virtual
// keys of the layout and their Windows-1252 characters, on a US and on other keymaps.
#include "xvfb_session.h"

namespace x11test {
namespace {

struct KeySeen {
    UINT message;
    UINT vk;
    UINT scan;
    bool extended;
};

class X11InputTest : public X11Test {
protected:
    HWND window = nullptr;
    POINT origin{0, 0};

    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) return;
        window = MakeWindow({100, 100, 500, 400});
        ASSERT_TRUE(PumpUntil([&] { return GetFocus() == window && paints > 0; }));
        ClientToScreen(window, &origin);
    }
    void TearDown() override {
        if (window) DestroyWindow(window);
        X11Test::TearDown();
    }

    void Tool(const std::vector<std::string>& args) { ASSERT_EQ(Run(args), 0) << args[0]; }
    void Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        Tool(args);
    }
    // Waits until this many messages of these numbers arrived.
    // A loaded machine (a full parallel test run) may take seconds to bring a burst of keys.
    void WaitFor(const std::vector<UINT>& messages, size_t count) {
        EXPECT_TRUE(PumpUntil([&] { return Messages(window, messages).size() >= count; }, 10000))
            << "got " << Messages(window, messages).size() << " of " << count;
    }
    std::vector<KeySeen> Keys(UINT message) {
        std::vector<KeySeen> out;
        for (const Seen& s : seen)
            if (s.hwnd == window && s.message == message)
                out.push_back({s.message, static_cast<UINT>(s.wParam),
                               static_cast<UINT>((s.lParam >> 16) & 0xFF),
                               ((s.lParam >> 24) & 1) != 0});
        return out;
    }
    std::string Chars() {
        std::string out;
        for (const Seen& s : seen)
            if (s.hwnd == window && s.message == WM_CHAR) out += static_cast<char>(s.wParam);
        return out;
    }
};

TEST_F(X11InputTest, ClicksArriveAtTheirClientPoints) {
    std::string x = std::to_string(origin.x + 37), y = std::to_string(origin.y + 21);
    Xdotool({"mousemove", x, y, "click", "1", "click", "3"});
    WaitFor({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}, 4);
    std::vector<UINT> buttons =
        Messages(window, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP});
    EXPECT_EQ(buttons,
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}));
    for (const Seen& s : seen)
        if (s.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(static_cast<short>(LOWORD(s.lParam)), 37);
            EXPECT_EQ(static_cast<short>(HIWORD(s.lParam)), 21);
        }
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, origin.x + 37);

    // A quick second click is a double click (the window's class asks for them).
    Xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
    WaitFor({WM_LBUTTONDBLCLK}, 1);
    // The wheel turns for the focus window.
    Xdotool({"click", "4", "click", "5"});
    WaitFor({WM_MOUSEWHEEL}, 2);
    std::vector<int> deltas;
    for (const Seen& s : seen)
        if (s.message == WM_MOUSEWHEEL) deltas.push_back(static_cast<short>(HIWORD(s.wParam)));
    EXPECT_EQ(deltas, (std::vector<int>{120, -120}));
}

TEST_F(X11InputTest, TypedTextArrivesAsCharactersWithScanCodes) {
    Xdotool({"type", "--delay", "5", "aZ1 "});
    Xdotool({"key", "Return", "ctrl+c", "BackSpace", "Escape"});
    WaitFor({WM_CHAR}, 8);
    EXPECT_EQ(Chars(), std::string("aZ1 \r\x03\b\x1b"));
    std::vector<KeySeen> downs = Keys(WM_KEYDOWN);
    ASSERT_FALSE(downs.empty());
    EXPECT_EQ(downs[0].vk, static_cast<UINT>('A'));
    EXPECT_EQ(downs[0].scan, 0x1Eu);
    EXPECT_FALSE(downs[0].extended);
    // Shift and Control come as their generic keys with the left keys' codes.
    bool sawShift = false, sawControl = false;
    for (const KeySeen& k : downs) {
        if (k.vk == VK_SHIFT) sawShift = k.scan == 0x2A;
        if (k.vk == VK_CONTROL) sawControl = k.scan == 0x1D && !k.extended;
    }
    EXPECT_TRUE(sawShift);
    EXPECT_TRUE(sawControl);
    // Every key that went down came up.
    WaitFor({WM_KEYUP}, downs.size());
}

TEST_F(X11InputTest, NavigationAndKeypadKeysCarryTheirPcScanCodes) {
    // A loaded machine may hold a key down past the repeat delay: no repeats in this test.
    XAutoRepeatOff(Dpy());
    Sync();
    Xdotool({"key", "Home", "Up", "Prior", "Left", "Right", "End", "Down", "Next", "Insert",
             "Delete", "KP_Home", "KP_Enter", "KP_Divide", "KP_Add", "F5"});
    WaitFor({WM_KEYUP}, 15);
    std::vector<KeySeen> downs = Keys(WM_KEYDOWN);
    const KeySeen expected[] = {
        {WM_KEYDOWN, VK_HOME, 0x47, true},   {WM_KEYDOWN, VK_UP, 0x48, true},
        {WM_KEYDOWN, VK_PRIOR, 0x49, true},  {WM_KEYDOWN, VK_LEFT, 0x4B, true},
        {WM_KEYDOWN, VK_RIGHT, 0x4D, true},  {WM_KEYDOWN, VK_END, 0x4F, true},
        {WM_KEYDOWN, VK_DOWN, 0x50, true},   {WM_KEYDOWN, VK_NEXT, 0x51, true},
        {WM_KEYDOWN, VK_INSERT, 0x52, true}, {WM_KEYDOWN, VK_DELETE, 0x53, true},
        {WM_KEYDOWN, VK_HOME, 0x47, false},  {WM_KEYDOWN, VK_RETURN, 0x1C, true},
        {WM_KEYDOWN, VK_DIVIDE, 0x35, true}, {WM_KEYDOWN, VK_ADD, 0x4E, false},
        {WM_KEYDOWN, VK_F5, 0x3F, false},
    };
    ASSERT_EQ(downs.size(), std::size(expected)) << [&] {
        std::string all;
        for (const KeySeen& k : downs)
            all += std::to_string(k.vk) + "/" + std::to_string(k.scan) + (k.extended ? "e " : " ");
        return all;
    }();
    for (size_t i = 0; i < downs.size(); ++i) {
        EXPECT_EQ(downs[i].vk, expected[i].vk) << i;
        EXPECT_EQ(downs[i].scan, expected[i].scan) << i;
        EXPECT_EQ(downs[i].extended, expected[i].extended) << i;
    }
    // Delete types nothing; keypad Enter and / do.
    EXPECT_EQ(Chars(), "\r/+");
    // The right Control key is the extended one.
    seen.clear();
    Xdotool({"key", "Control_R"});
    WaitFor({WM_KEYUP}, 1);
    bool right = false;
    for (const KeySeen& k : Keys(WM_KEYDOWN)) right |= k.vk == VK_CONTROL && k.extended;
    EXPECT_TRUE(right);
    XAutoRepeatOn(Dpy());
    Sync();
}

TEST_F(X11InputTest, HeldKeysRepeatWithoutReleasesAndComeUpWhenTheFocusReturns) {
    Xdotool({"keydown", "x"});
    PumpFor(900); // past the server's repeat delay
    Xdotool({"keyup", "x"});
    WaitFor({WM_KEYUP}, 1);
    std::vector<Seen> downs;
    for (const Seen& s : seen)
        if (s.hwnd == window && s.message == WM_KEYDOWN) downs.push_back(s);
    ASSERT_GE(downs.size(), 2u);
    EXPECT_EQ(downs[0].lParam & (1 << 30), 0);
    EXPECT_NE(downs[1].lParam & (1 << 30), 0); // held before
    EXPECT_EQ(Messages(window, {WM_KEYUP}).size(), 1u);

    // Shift goes up while another program has the focus: when the focus comes back, the
    // program sees it up too.
    seen.clear();
    Xdotool({"keydown", "shift"});
    WaitFor({WM_KEYDOWN}, 1);
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    ::Window w = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 50, 50, 0, 0, 0);
    XSelectInput(other, w, StructureNotifyMask);
    XMapWindow(other, w);
    XEvent e;
    do XNextEvent(other, &e);
    while (e.type != MapNotify);
    XSetInputFocus(other, w, RevertToParent, CurrentTime);
    XFlush(other);
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == nullptr; }));
    Xdotool({"keyup", "shift"});
    XSetInputFocus(other, XWindow(window), RevertToParent, CurrentTime);
    XFlush(other);
    WaitFor({WM_KEYUP}, 1);
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    XCloseDisplay(other);
}

TEST_F(X11InputTest, AccentedLettersArriveAsTypedOnOtherKeymaps) {
    Tool({"setxkbmap", "fr"});
    PumpFor(50);
    Xdotool({"key", "eacute", "a", "q"});
    WaitFor({WM_CHAR}, 3);
    EXPECT_EQ(Chars(), "\xE9"
                       "aq");
    std::vector<KeySeen> downs = Keys(WM_KEYDOWN);
    ASSERT_GE(downs.size(), 3u);
    // On the French layout the e-acute key is the 2 key; A and Q trade places.
    EXPECT_EQ(downs[0].vk, static_cast<UINT>('2'));
    EXPECT_EQ(downs[0].scan, 0x03u);
    EXPECT_EQ(downs[1].vk, static_cast<UINT>('A'));
    EXPECT_EQ(downs[1].scan, 0x10u);
    EXPECT_EQ(downs[2].vk, static_cast<UINT>('Q'));
    EXPECT_EQ(downs[2].scan, 0x1Eu);

    // A dead key and a letter make one character, as typed on a German keyboard.
    seen.clear();
    Tool({"setxkbmap", "de"});
    PumpFor(50);
    Xdotool({"key", "dead_acute", "e", "odiaeresis", "z"});
    WaitFor({WM_CHAR}, 3);
    EXPECT_EQ(Chars(), "\xE9\xF6z");
    std::vector<UINT> dead = Messages(window, {WM_DEADCHAR});
    if (Backend().HasInputMethod()) {
        ASSERT_EQ(dead.size(), 1u);
        for (const Seen& s : seen)
            if (s.message == WM_DEADCHAR) {
                EXPECT_EQ(s.wParam, 0xB4u);
            }
    }
    Tool({"setxkbmap", "us"});
}

} // namespace
} // namespace x11test
