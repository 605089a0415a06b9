// Window and client rectangles, SetWindowPos and its messages, show states, coordinates.
#include "wm_test_support.h"

using namespace wmtest;
namespace pt = platform::testing;

namespace {

// Checks the rectangles, messages and hit-test answers of windows that are created, moved, sized,
// maximised, minimised or stacked. Tests build windows through the fixture's helpers or
// CreateWindowExA, make a call and compare the outcome with sums over the creation rectangles.
// Where messages matter, the log is started or cleared just before the call, which keeps set-up
// traffic out of the comparison. A handler registered for a window sees its messages before
// DefWindowProcA does.
class WindowGeometry : public WmTest {};

// Right and bottom edges are exclusive, so nothing is added: 40 to 440 is 400 wide. It also holds
// for the negative left edge AdjustWindowRectEx produces.
int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

TEST_F(WindowGeometry, NonClientAreaFollowsTheStyle) {
    struct Case {
        const char* name;
        DWORD style;
        int dx; // window width minus client width
        int dy;
    };
    // The 19 in the captioned rows is the title bar, kept apart from the frame. The first row
    // masks out WS_MAXIMIZE because a maximized window would not keep the 300 by 200 asked for.
    std::vector<Case> cases = {
        {"main frame", 0x13CF0000 & ~WS_MAXIMIZE & ~WS_VISIBLE, 8, 8 + 19},
        {"dialog", 0x80C80080, 6, 6 + 19},
        {"bordered popup", WS_POPUP | WS_BORDER, 2, 2},
        {"bare popup", WS_POPUP, 0, 0},
        {"popup with scroll bars", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 16, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND h = CreateWindowExA(0, "TestWindow", "", c.style, 10, 10, 300, 200, nullptr, nullptr,
                                 TestInstance(), nullptr);
        ASSERT_NE(h, nullptr);
        RECT wr, cr;
        GetWindowRect(h, &wr);
        GetClientRect(h, &cr);
        EXPECT_EQ(Width(wr), 300);
        EXPECT_EQ(Width(wr) - Width(cr), c.dx);
        EXPECT_EQ(Height(wr) - Height(cr), c.dy);
        // Runs the sum backwards: the main frame's client of 292 by 173 must grow back to 300 by
        // 200.
        RECT adjusted{0, 0, Width(cr), Height(cr)};
        // AdjustWindowRectEx does not count scroll bars, so styles with them cannot make the round
        // trip.
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            AdjustWindowRectEx(&adjusted, c.style, FALSE, 0);
            EXPECT_EQ(Width(adjusted), 300);
            EXPECT_EQ(Height(adjusted), 200);
        }
        DestroyWindow(h);
    }
}

TEST_F(WindowGeometry, MenuBarAddsItsHeightAndReplacingIt) {
    HWND h = Top("m", WS_OVERLAPPEDWINDOW, {0, 0, 400, 300});
    RECT before;
    GetClientRect(h, &before);
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 10, "&File");
    pt::StartMessageLog();
    SetMenu(h, menu);
    RECT after;
    GetClientRect(h, &after);
    EXPECT_EQ(Height(before) - Height(after), 19);
    EXPECT_EQ(pt::LoggedMessages(h, {WM_SIZE}).size(), 1u);
    // Drops the WM_SIZE of the first SetMenu, so the emptiness check sees just the replacement.
    pt::ClearMessageLog();
    HMENU other = CreateMenu();
    AppendMenuA(other, MF_STRING, 11, "&Edit");
    SetMenu(h, other);
    EXPECT_TRUE(pt::LoggedMessages(h, {WM_SIZE}).empty()) << "same height: no WM_SIZE";
    // SetMenu does not destroy the menu it replaces, so the detached one has to be freed here.
    DestroyMenu(menu);
}

TEST_F(WindowGeometry, WindowPosChangingMayChangeTheRequestAndChangedBecomesMoveAndSize) {
    HWND bar = Top("bar", WS_POPUP | WS_VISIBLE, {0, 0, 100, 40});
    Handlers()[bar] = [](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
        if (m == WM_WINDOWPOSCHANGING) {
            auto* wp = reinterpret_cast<WINDOWPOS*>(l);
            // Integer division rounds down: 130 / 24 is 5, so the width becomes 120.
            wp->cx = (wp->cx / 24) * 24; // a floating bar snaps to whole buttons
        }
        // Reporting the message as not handled lets DefWindowProcA run, which turns
        // WM_WINDOWPOSCHANGED into WM_MOVE and WM_SIZE.
        return false;
    };
    pt::StartMessageLog();
    MoveWindow(bar, 30, 40, 130, 40, TRUE);
    RECT r;
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(Width(r), 120);
    std::vector<UINT> got =
        pt::LoggedMessages(bar, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE});
    EXPECT_EQ(got,
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
    for (const auto& m : pt::MessageLog())
        if (m.message == WM_SIZE) {
            EXPECT_EQ(LOWORD(m.lParam), 120);
        }
}

TEST_F(WindowGeometry, MinimumTrackSizeClampsSizing) {
    HWND main = Top("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 800, 600});
    // Installed after Top has shown the window, so the minimum recorded at that time is still the
    // system default. Sizing asks again and gets 450 by 320.
    Handlers()[main] = [](HWND, UINT m, WPARAM, LPARAM l, LRESULT& r) {
        if (m != WM_GETMINMAXINFO) return false;
        reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {450, 320};
        r = 0;
        return true;
    };
    SetWindowPos(main, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    RECT r;
    GetWindowRect(main, &r);
    EXPECT_EQ(Width(r), 450);
    EXPECT_EQ(Height(r), 320);
    EXPECT_EQ(pt::Headless().Find(main)->minTrack.cx, GetSystemMetrics(SM_CXMINTRACK))
        << "asked at show, before the handler was there";
    ShowWindow(main, SW_HIDE);
    ShowWindow(main, SW_SHOW);
    EXPECT_EQ(pt::Headless().Find(main)->minTrack.cx, 450);
}

TEST_F(WindowGeometry, MaximiseMinimiseAndRestore) {
    HWND main = Top("main", WS_OVERLAPPEDWINDOW, {40, 40, 440, 340});
    pt::StartMessageLog();
    ShowWindow(main, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(main));
    RECT cr;
    GetClientRect(main, &cr);
    EXPECT_EQ(Width(cr), GetSystemMetrics(SM_CXSCREEN));
    // The maximized frame lies outside the screen, so just the title bar reduces the client
    // height.
    EXPECT_EQ(Height(cr), GetSystemMetrics(SM_CYSCREEN) - 19);
    bool maximizedSize = false;
    for (const auto& m : pt::MessageLog())
        if (m.message == WM_SIZE && m.wParam == SIZE_MAXIMIZED) maximizedSize = true;
    EXPECT_TRUE(maximizedSize);
    ShowWindow(main, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(main));
    HWND child = Child(main, 1, {0, 0, 10, 10});
    EXPECT_FALSE(IsIconic(child)) << "a child answers for itself only";
    // This restore undoes the minimize alone and returns to the maximized state; the second one
    // gets back to the creation rectangle.
    ShowWindow(main, SW_RESTORE);
    EXPECT_FALSE(IsIconic(main));
    EXPECT_TRUE(IsZoomed(main));
    ShowWindow(main, SW_RESTORE);
    RECT wr;
    GetWindowRect(main, &wr);
    EXPECT_EQ(wr.left, 40);
    EXPECT_EQ(Width(wr), 400);
}

TEST_F(WindowGeometry, ScreenAndClientCoordinatesOfNestedChildren) {
    HWND main = Top("main", WS_POPUP | WS_BORDER | WS_VISIBLE, {100, 50, 500, 350});
    HWND page = Child(main, 1, {20, 30, 220, 230}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    HWND control = Child(page, 2, {5, 6, 50, 26});
    POINT p{0, 0};
    ClientToScreen(control, &p);
    // Adds window origin, border, child offset, child border and grandchild offset: 127 across and
    // 88 down.
    EXPECT_EQ(p.x, 100 + 1 + 20 + 1 + 5);
    EXPECT_EQ(p.y, 50 + 1 + 30 + 1 + 6);
    ScreenToClient(main, &p);
    EXPECT_EQ(p.x, 20 + 1 + 5);
    POINT q{3, 4};
    // The client origins of control and main lie 26 and 37 apart, so {3, 4} maps to {29, 41}.
    MapWindowPoints(control, main, &q, 1);
    EXPECT_EQ(q.x, 29);
    EXPECT_EQ(q.y, 41);
    RECT r;
    GetWindowRect(control, &r);
    EXPECT_EQ(r.left, 127);
    POINT inParent{10, 10};
    EXPECT_EQ(ChildWindowFromPoint(page, inParent), control);
    EXPECT_EQ(ChildWindowFromPoint(page, {150, 150}), page);
    EXPECT_EQ(ChildWindowFromPoint(page, {900, 150}), nullptr);
}

TEST_F(WindowGeometry, LaterSiblingsAreOnTopForHitTests) {
    HWND main = Top("main", WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
    HWND first = Child(main, 1, {0, 0, 100, 100});
    HWND second = Child(main, 2, {50, 50, 150, 150});
    // Created last and covering 70, 70, but without WS_VISIBLE, so the hit test has to pass over
    // it.
    HWND hidden = Child(main, 3, {60, 60, 80, 80}, WS_CHILD);
    (void)hidden;
    EXPECT_EQ(WindowFromPoint({70, 70}), second);
    EXPECT_EQ(WindowFromPoint({20, 20}), first);
    EXPECT_EQ(WindowFromPoint({200, 200}), main);
    HWND owned = Top("owned", WS_POPUP | WS_VISIBLE, {60, 60, 90, 90}, main);
    EXPECT_EQ(WindowFromPoint({70, 70}), owned) << "owned windows stack above their owner";
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint({70, 70}), owned) << "raising the owner raises what it owns";
}

TEST_F(WindowGeometry, TitlesReachTheBackEnd) {
    HWND main = Top("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetWindowTextA(main, "10  degrees");
    EXPECT_EQ(pt::Headless().Find(main)->desc.title, "10  degrees");
    // Holds three characters and the terminating null, so the 11-character title is cut after its
    // first space.
    char buffer[4];
    EXPECT_EQ(GetWindowTextA(main, buffer, sizeof buffer), 3) << "size n gives n-1 bytes";
    EXPECT_STREQ(buffer, "10 ");
    EXPECT_EQ(GetWindowTextLengthA(main), 11);
}

} // namespace
