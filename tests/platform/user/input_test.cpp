// Mouse and keyboard input as the program sees it.
#include "wm_test_support.h"

#include "platform/kernel/clock.h"

#include <functional>

using namespace wmtest;
namespace pt = platform::testing;

namespace {

// Injects mouse and keyboard input and checks the messages, key states and pointer positions the
// program sees. Injected input waits in the queue until a test pumps or peeks, and Delivered pumps
// before it reads the log that SetUp started. Most button tests use canvas, while plain has a
// class without CS_DBLCLKS. The last tests confine the pointer and run modal loops, where a poll
// hook acts while the loop is waiting.
class Input : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        main = Top("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
        canvas = Child(main, 1, {10, 10, 210, 160});
        plain = Child(main, 2, {220, 10, 320, 110}, WS_CHILD | WS_VISIBLE, "PlainWindow");
        Pump();
        pt::StartMessageLog();
    }

    // The mouse and key messages windows got, after dispatching everything.
    std::vector<Seen> Delivered(std::vector<UINT> kinds) {
        // Clearing first drops what was logged before this pump, so a second call in the same test
        // does not count old messages again. Input has to be injected before the call, because the
        // pump inside is what delivers it.
        pt::ClearMessageLog();
        Pump();
        std::vector<Seen> out;
        for (const auto& m : pt::MessageLog())
            if (m.kind == platform::MessageEventKind::Dispatched &&
                std::find(kinds.begin(), kinds.end(), m.message) != kinds.end())
                out.push_back({m.hwnd, m.message, m.wParam, m.lParam});
        return out;
    }

    HWND main = nullptr;
    HWND canvas = nullptr;
    HWND plain = nullptr;
};

const std::vector<UINT> kButtons = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                                    WM_RBUTTONUP};

TEST_F(Input, MouseMessagesCarryClientCoordinatesAndButtonState) {
    POINT p = Screen(canvas, 30, 40);
    // All four events are queued before anything is pumped, yet each message must show the state
    // at its own moment: the press carries Shift, and the release, which follows the Shift
    // release, carries 0.
    pt::KeyDown(VK_SHIFT);
    pt::PressButton(p.x, p.y);
    pt::KeyUp(VK_SHIFT);
    pt::ReleaseButton(p.x, p.y);
    auto got = Delivered(kButtons);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].hwnd, canvas);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 40);
    EXPECT_EQ(got[1].wParam, 0u);
}

// Each case clicks twice and looks at the second press. With the first press at x 20, one at 22
// still makes a double click and one at 23 does not; 100 ms is quick enough and 501 ms is too
// slow.
TEST_F(Input, DoubleClicksNeedTheClassStyleTimeAndDistance) {
    struct Case {
        const char* name;
        HWND window;
        int dx;
        unsigned waitMs;
        UINT secondPress;
    };
    std::vector<Case> cases = {
        {"quick second press", canvas, 0, 100, WM_LBUTTONDBLCLK},
        {"two pixels away", canvas, 2, 100, WM_LBUTTONDBLCLK},
        {"three pixels away", canvas, 3, 100, WM_LBUTTONDOWN},
        {"too slow", canvas, 0, 501, WM_LBUTTONDOWN},
        {"class without CS_DBLCLKS", plain, 0, 100, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A pause longer than the slowest case keeps the last press of one case from pairing with
        // the first press of the next.
        platform::ClockAdvance(2000);
        POINT p = Screen(c.window, 20, 20);
        pt::Click(p.x, p.y);
        // The clock moves while the first click is still queued, so the time between presses has
        // to be taken from when they were injected, not from when they are retrieved.
        platform::ClockAdvance(c.waitMs);
        pt::Click(p.x + c.dx, p.y);
        auto got = Delivered({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
        EXPECT_EQ(got[1].message, c.secondPress);
    }
    platform::ClockAdvance(2000);
    POINT p = Screen(canvas, 20, 20);
    // Three clicks at one instant give down, double click, down: the pair is used up, and the
    // third press starts a new one.
    for (int i = 0; i < 3; ++i) pt::Click(p.x, p.y);
    auto got = Delivered({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].message, static_cast<UINT>(WM_LBUTTONDOWN)) << "a third press is plain";
}

TEST_F(Input, HitTestAndSetCursorComeBeforeEachMouseMessage) {
    POINT p = Screen(canvas, 5, 5);
    pt::MoveMouse(p.x, p.y);
    pt::ClearMessageLog();
    Pump();
    std::vector<std::pair<HWND, UINT>> order;
    LPARAM setCursorParam = 0;
    for (const auto& m : pt::MessageLog()) {
        // Main gets WM_SETCURSOR too, passed on by the default handling of canvas, so only the
        // message sent to canvas is kept. Its low word is the hit-test code and its high word the
        // mouse message that caused it.
        if (m.message == WM_SETCURSOR && m.hwnd == canvas) setCursorParam = m.lParam;
        order.emplace_back(m.hwnd, m.message);
    }
    std::vector<std::pair<HWND, UINT>> expected = {{canvas, WM_NCHITTEST},
                                                   {canvas, WM_SETCURSOR},
                                                   {main, WM_SETCURSOR},
                                                   {canvas, WM_MOUSEMOVE}};
    EXPECT_EQ(order, expected) << "DefWindowProcA asks the parent first";
    EXPECT_EQ(LOWORD(setCursorParam), HTCLIENT);
    EXPECT_EQ(HIWORD(setCursorParam), static_cast<WORD>(WM_MOUSEMOVE));
}

TEST_F(Input, CaptureGetsEveryMouseMessageAlsoFromOutsideAnyWindow) {
    EXPECT_EQ(SetCapture(canvas), nullptr);
    // SetCapture returns the previous holder, which is canvas itself the second time.
    EXPECT_EQ(SetCapture(canvas), canvas);
    // Main ends at 400 by 300, so this point lies outside it and only the capture can bring the
    // move to canvas.
    pt::MoveMouse(900, 700);
    auto got = Delivered({WM_MOUSEMOVE});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, canvas);
    POINT origin = Screen(canvas, 0, 0);
    // The coordinates stay relative to the capturing window even when they fall far outside its
    // client area.
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 900 - origin.x);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, PointOnlyOverADisabledChildReachesNobodyButItsParentGetsTheCursor) {
    HWND group = Child(main, 3, {10, 170, 210, 260}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    HWND button = Child(main, 4, {20, 180, 80, 200});
    HWND groupOnTop = Child(main, 5, {15, 175, 100, 250}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    (void)groupOnTop;
    Pump();
    // (30, 190) lies in both disabled groups and in the button, while (150, 240) lies in the first
    // group alone, since the second ends at x 100.
    POINT onButton = Screen(main, 30, 190);
    POINT onGroup = Screen(main, 150, 240);
    pt::Click(onButton.x, onButton.y);
    pt::Click(onGroup.x, onGroup.y);
    pt::ClearMessageLog();
    Pump();
    std::vector<std::pair<HWND, UINT>> clicks;
    bool parentCursor = false;
    for (const auto& m : pt::MessageLog()) {
        if (m.message == WM_LBUTTONDOWN) clicks.emplace_back(m.hwnd, m.message);
        // The wParam names the window under the pointer. Comparing it with main leaves out
        // messages that the button merely passed up to its parent.
        if (m.message == WM_SETCURSOR && m.hwnd == main && reinterpret_cast<HWND>(m.wParam) == main)
            parentCursor = true;
        EXPECT_NE(m.hwnd, group);
    }
    EXPECT_EQ(clicks, (std::vector<std::pair<HWND, UINT>>{{button, WM_LBUTTONDOWN}}))
        << "the enabled button under a disabled frame gets its click, the frame alone nothing";
    EXPECT_TRUE(parentCursor);
    EXPECT_EQ(WindowFromPoint(onGroup), main);
    EXPECT_EQ(WindowFromPoint(onButton), button);
}

TEST_F(Input, KeyMessagesCarryScanCodesAndGoToTheFocus) {
    SetFocus(canvas);
    pt::KeyDown(VK_LEFT);
    pt::KeyDown(VK_LEFT); // held: repeats without a release
    pt::KeyUp(VK_LEFT);
    pt::KeyDown(VK_MENU);
    pt::KeyDown('F');
    pt::KeyUp('F');
    pt::KeyUp(VK_MENU);
    auto got = Delivered({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
    // Left gives two downs and one up, then come Alt down, F down, F up and Alt up: seven
    // messages, at indexes 0 to 6.
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0].hwnd, canvas);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_KEYDOWN));
    // In the lParam of a key message, bits 16 to 23 hold the scan code, bit 24 marks an extended
    // key, bit 29 Alt held, bit 30 a key that was already down and bit 31 a release.
    DWORD lp = static_cast<DWORD>(got[0].lParam);
    EXPECT_EQ((lp >> 16) & 0xFF, 75u) << "set-1 scan code of Left";
    EXPECT_TRUE(lp & (1u << 24)) << "extended key";
    EXPECT_FALSE(lp & (1u << 30));
    EXPECT_TRUE(static_cast<DWORD>(got[1].lParam) & (1u << 30)) << "repeat: previously down";
    EXPECT_TRUE(static_cast<DWORD>(got[2].lParam) & (1u << 31));
    EXPECT_EQ(got[3].message, static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(got[4].message, static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_TRUE(static_cast<DWORD>(got[4].lParam) & (1u << 29)) << "Alt held";
    EXPECT_EQ((static_cast<DWORD>(got[4].lParam) >> 16) & 0xFF, 33u);
    EXPECT_EQ(got[6].message, static_cast<UINT>(WM_SYSKEYUP));
}

TEST_F(Input, TranslatedCharacterGoesToTheKeysWindowEvenWhenTheFocusMoved) {
    SetFocus(canvas);
    // Like the grid: the key-down hands the focus to another window.
    Handlers()[canvas] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT& r) {
        if (m != WM_KEYDOWN || w != 'Q') return false;
        // The focus moves while the key-down is being dispatched. Its character must still go to
        // canvas, the window of the key message, while keys retrieved later go to plain.
        SetFocus(plain);
        r = 0;
        return true;
    };
    pt::KeyDown(VK_SHIFT);
    pt::KeyDown('Q');
    pt::KeyUp('Q');
    pt::KeyUp(VK_SHIFT);
    pt::KeyDown(VK_CONTROL);
    pt::PressKey('C');
    pt::KeyUp(VK_CONTROL);
    auto got = Delivered({WM_CHAR});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].hwnd, canvas);
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>('Q'));
    // The character message carries the key data of its key-down; 16 is the set-1 scan code of Q.
    EXPECT_EQ((static_cast<DWORD>(got[0].lParam) >> 16) & 0xFF, 16u);
    EXPECT_EQ(got[1].hwnd, plain);
    // Ctrl with a letter gives the letter's code less 64, so C, which is 67, becomes 3.
    EXPECT_EQ(got[1].wParam, 3u) << "Ctrl+C is character 3";
}

// Typed text comes back as typed, both cases of a letter included, when every key arrives at the
// same instant of the frozen clock (the key messages of 'r' and of Shift+'R' are then equal).
TEST_F(Input, TypedTextArrivesAsTypedInEveryCase) {
    for (const char* text : {"c:\\print\\FoebRh", "AaA", "rR Rr", "Hello, World! {x_y}"}) {
        SCOPED_TRACE(text);
        SetFocus(canvas);
        pt::TypeText(text);
        std::string typed;
        // Delivered empties the queue on each round, so no character of one text can leak into the
        // next. Comparing the joined string catches lost, doubled and swapped characters alike.
        for (const Seen& s : Delivered({WM_CHAR})) {
            EXPECT_EQ(s.hwnd, canvas);
            typed += static_cast<char>(s.wParam);
        }
        EXPECT_EQ(typed, text);
    }
}

TEST_F(Input, KeyStateFollowsRetrievalNotArrival) {
    pt::KeyDown(VK_CONTROL);
    // A key that is down sets the top bit of the returned SHORT, so negative means down and zero
    // or more means up.
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "not yet retrieved";
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    MSG msg;
    // Removing the message is what updates GetKeyState; neither translating nor dispatching is
    // needed.
    ASSERT_TRUE(PeekMessageA(&msg, main, 0, 0, PM_REMOVE)); // a non-dispatching loop
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    // The plain control key counts as the left one, so the right one must stay up.
    EXPECT_LT(GetKeyState(VK_LCONTROL), 0);
    EXPECT_GE(GetKeyState(VK_RCONTROL), 0);
    pt::KeyUp(VK_CONTROL);
    Pump();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST_F(Input, CursorPositionIsTheLastTakenStepWhileMoreWait) {
    // The three moves must stay separate in the queue. Each peek takes one, and GetCursorPos then
    // gives that step's x: first a.x, then 5 more, then 9 more.
    POINT a = Screen(canvas, 10, 10);
    pt::MoveMouse(a.x, a.y);
    pt::MoveMouse(a.x + 5, a.y);
    pt::MoveMouse(a.x + 9, a.y);
    MSG msg;
    POINT p;
    ASSERT_TRUE(PeekMessageA(&msg, main, 0, 0, PM_REMOVE));
    GetCursorPos(&p);
    EXPECT_EQ(p.x, a.x);
    ASSERT_TRUE(PeekMessageA(&msg, main, 0, 0, PM_REMOVE));
    GetCursorPos(&p);
    EXPECT_EQ(p.x, a.x + 5);
    ASSERT_TRUE(PeekMessageA(&msg, main, 0, 0, PM_REMOVE));
    GetCursorPos(&p);
    EXPECT_EQ(p.x, a.x + 9);
}

TEST_F(Input, ClipCursorHoldsThePointerInsideItsRectangle) {
    // Right and bottom are exclusive, so the pointer can reach x 100 to 199 and only y 100. A move
    // to (500, 50) therefore ends at (199, 100).
    RECT clip{100, 100, 200, 101}; // a one-pixel-high rectangle
    ASSERT_TRUE(ClipCursor(&clip));
    pt::MoveMouse(500, 50);
    Pump();
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 199);
    EXPECT_EQ(p.y, 100);
    RECT got;
    GetClipCursor(&got);
    EXPECT_EQ(got.right, 200);
    ClipCursor(nullptr);
    pt::MoveMouse(500, 50);
    Pump();
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 500);
    // One confine call for the clip and one for its release are the least expected; the last must
    // carry a rectangle whose right edge is 0.
    ASSERT_GE(pt::Headless().ConfineCalls().size(), 2u);
    EXPECT_EQ(pt::Headless().ConfineCalls().back().right, 0) << "released";
    SetCursorPos(120, 130);
    EXPECT_EQ(pt::Headless().Warps().back().x, 120);
}

// Returns true for WM_INITDIALOG alone, which lets the dialog set its default focus. EndDialog
// only marks the dialog as finished; the modal loop then ends and gives IDCANCEL back to the
// caller.
INT_PTR CALLBACK CancellableDialog(HWND h, UINT m, WPARAM w, LPARAM) {
    if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) EndDialog(h, IDCANCEL);
    return m == WM_INITDIALOG;
}

// While a dialog, a message box, a menu or the move/size loop runs, the pointer is free: a clip
// made for a gesture lets go and holds again once the loop is over.
TEST_F(Input, ACursorClipLetsGoWhileAModalLoopRuns) {
    WNDCLASSA wc{};
    // A private dialog class needs DefDlgProcA as its procedure and DLGWINDOWEXTRA spare bytes,
    // where the dialog manager keeps its state.
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = TestInstance();
    wc.lpszClassName = "XLibDialog";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 101, "&Open");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    SetMenu(main, bar);
    // A floating bar whose top strip is its caption.
    HWND floating = Top("bar", 0x86000000 | WS_VISIBLE, {100, 100, 196, 140}, main);
    Handlers()[floating] = [](HWND h, UINT m, WPARAM, LPARAM l, LRESULT& r) {
        if (m != WM_NCHITTEST) return false;
        RECT wr;
        GetWindowRect(h, &wr);
        // WM_NCHITTEST carries screen coordinates. The bar's top is 100, so y 104 is above 110 and
        // counts as caption, which lets the press in the last case start a move.
        r = GET_Y_LPARAM(l) < wr.top + 10 ? HTCAPTION : HTCLIENT;
        return true;
    };
    Pump();

    using platform::ModalLoopKind;
    struct Case {
        const char* name;
        ModalLoopKind kind;
        // Starts the modal loop, either through a call that blocks until the loop ends or through
        // input that is then pumped. The hook has to end the loop from inside, since control does
        // not come back before that.
        std::function<void()> run;
        std::function<void(HWND)> end; // ends the loop of this window
    };
    const Case cases[] = {
        {"message box", ModalLoopKind::MessageBox,
         [&] { MessageBoxA(main, "Stop?", "Tessalyne", MB_OK); },
         [](HWND) { pt::PressKey(VK_RETURN); }},
        {"dialog", ModalLoopKind::Dialog,
         [&] {
             DialogBoxParamA(TestInstance(), MAKEINTRESOURCEA(12001), main, CancellableDialog, 0);
         },
         [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); }},
        {"menu", ModalLoopKind::Menu,
         [&] {
             SetFocus(main);
             pt::PressKey(VK_F10);
             pt::PressKey(VK_DOWN);
             Pump();
         },
         [](HWND) {
             // The first Escape closes the popup and the second leaves the menu bar; with only one
             // the menu loop would go on.
             pt::PressKey(VK_ESCAPE);
             pt::PressKey(VK_ESCAPE);
         }},
        {"move and size", ModalLoopKind::MoveSize,
         [&] {
             pt::MoveMouse(120, 104);
             pt::PressButton(120, 104);
             Pump();
         },
         [](HWND) { pt::ReleaseButton(600, 500); }},
    };
    const RECT clip{0, 0, 300, 300};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pt::MoveMouse(150, 150);
        Pump();
        ASSERT_TRUE(ClipCursor(&clip));
        // Starts outside the screen, so a hook that never ran cannot pass for a pointer that
        // moved.
        POINT inLoop{-1, -1};
        bool acted = false;
        pt::SetPollHook([&](const platform::PollInfo& info) {
            // The hook may also be polled outside the loop under test, so it waits for the right
            // kind and acts once.
            if (acted || info.modal != c.kind) return;
            // Set before pumping, because PumpUntilIdle can poll again and enter this hook a
            // second time.
            acted = true;
            pt::MoveMouse(600, 500);
            pt::PumpUntilIdle();
            GetCursorPos(&inLoop);
            c.end(info.modalWindow);
        });
        c.run();
        Pump();
        // The hook refers to locals of this round, so it must be gone before they are.
        pt::SetPollHook(nullptr);
        EXPECT_TRUE(acted);
        EXPECT_EQ(inLoop.x, 600) << "free while the loop runs";
        EXPECT_EQ(inLoop.y, 500);
        RECT now;
        GetClipCursor(&now);
        EXPECT_EQ(now.right, clip.right) << "the clip holds again";
        POINT after;
        GetCursorPos(&after);
        EXPECT_TRUE(after.x < 300 && after.y < 300) << "the pointer is back inside";
        // With the clip back in force, x 700 is held at 299, the last column before the exclusive
        // right edge.
        pt::MoveMouse(700, 20);
        Pump();
        GetCursorPos(&after);
        EXPECT_EQ(after.x, 299);
        ClipCursor(nullptr);
    }
}

// A clip the program sets or releases during the loop stands after it.
TEST_F(Input, AClipChangedInsideAModalLoopStands) {
    // The right edges 300 and 50 and the screen width all differ, so the final check shows which
    // of the three clips is in force.
    const RECT gesture{0, 0, 300, 300}, inner{10, 10, 50, 50};
    for (bool release : {true, false}) {
        SCOPED_TRACE(release ? "released" : "set anew");
        ASSERT_TRUE(ClipCursor(&gesture));
        pt::SetPollHook([&](const platform::PollInfo& info) {
            if (info.modal != platform::ModalLoopKind::MessageBox) return;
            // Runs inside the message box loop, before Return ends it, so restoring the gesture
            // clip on the way out would undo this call and fail the test.
            ClipCursor(release ? nullptr : &inner);
            pt::PressKey(VK_RETURN);
            pt::SetPollHook(nullptr);
        });
        MessageBoxA(main, "Stop?", "Tessalyne", MB_OK);
        Pump();
        RECT now;
        GetClipCursor(&now);
        // Without a clip GetClipCursor reports the whole screen, so a release shows up as the
        // screen width.
        EXPECT_EQ(now.right, release ? GetSystemMetrics(SM_CXSCREEN) : inner.right);
        ClipCursor(nullptr);
    }
}

} // namespace
