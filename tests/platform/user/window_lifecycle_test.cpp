// Creation and destruction of windows: message orders, failures, handles and the tree.
#include "wm_test_support.h"

#include <set>

using namespace wmtest;
using platform::testing::LoggedMessages;
using platform::testing::MessageLog;
using platform::testing::StartMessageLog;

namespace {

// Pins down what a window's procedure is told, and in which order, from creation to destruction,
// and what its handle answers afterwards. Tests start the message log, create or destroy windows,
// and compare the logged sequence with an expected list. Handlers make a creation fail or destroy
// a window from inside its own procedure. Further tests cover handle values, ownership, sibling
// order, class registration and the extra bytes of a window.
class WindowLifecycle : public WmTest {};

// Keeps the order and any repeats of the input, so a wanted message that arrives twice makes the
// comparison fail instead of being merged.
std::vector<UINT> Only(const std::vector<UINT>& messages, const std::vector<UINT>& keep) {
    std::vector<UINT> out;
    for (UINT m : messages)
        if (std::find(keep.begin(), keep.end(), m) != keep.end()) out.push_back(m);
    return out;
}

TEST_F(WindowLifecycle, CreationSendsWin32sMessagesInOrderBeforeReturning) {
    StartMessageLog();
    HWND top = Top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(top, nullptr);
    std::vector<UINT> all = LoggedMessages(top);
    ASSERT_FALSE(all.empty());
    // Checked on the unfiltered list because it has to precede even WM_NCCREATE. It is absent from
    // the filter below, so later repeats of the query do not disturb that comparison.
    EXPECT_EQ(all.front(), static_cast<UINT>(WM_GETMINMAXINFO));
    std::vector<UINT> got =
        Only(all, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                   WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_ACTIVATE, WM_SETFOCUS});
    std::vector<UINT> expected = {
        WM_NCCREATE,   WM_NCCALCSIZE,        WM_CREATE,           WM_SIZE,     WM_MOVE,
        WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_ACTIVATE, WM_SETFOCUS};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
    char title[16];
    EXPECT_EQ(GetWindowTextA(top, title, sizeof title), 4);
    EXPECT_STREQ(title, "Main");
}

TEST_F(WindowLifecycle, ChildCreationHasNoMinMaxQueryNorActivation) {
    HWND top = Top();
    StartMessageLog();
    HWND child = Child(top, 7, {10, 10, 60, 40});
    // WM_GETMINMAXINFO and WM_ACTIVATE are in the filter but not in the expected list, which is
    // how their absence is tested.
    std::vector<UINT> got =
        Only(LoggedMessages(child), {WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE,
                                     WM_SHOWWINDOW, WM_ACTIVATE});
    EXPECT_EQ(got, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetDlgItem(top, 7), child);
}

TEST_F(WindowLifecycle, FailingNcCreateOrCreateGivesNoWindow) {
    for (UINT failing : {static_cast<UINT>(WM_NCCREATE), static_cast<UINT>(WM_CREATE)}) {
        // The handle is unknown until creation returns, so only the class-wide handler can reach
        // these messages.
        ClassHandler() = [failing](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
            if (m != failing) return false;
            // The two messages signal failure differently: WM_NCCREATE by returning 0, WM_CREATE
            // by returning -1, since 0 means success there.
            r = failing == WM_NCCREATE ? 0 : -1;
            return true;
        };
        StartMessageLog();
        platform::testing::ClearMessageLog();
        EXPECT_EQ(Top(), nullptr);
        bool sawNcDestroy = false;
        // Top returned null, so the log is the one source of the handle the failed window had for
        // a while.
        for (const auto& m : MessageLog()) {
            if (m.message == WM_NCDESTROY) sawNcDestroy = true;
            EXPECT_FALSE(IsWindow(m.hwnd));
        }
        EXPECT_TRUE(sawNcDestroy);
        // The handler lives in a static that outlasts the test; left in place, it would make later
        // window creations fail too.
        ClassHandler() = nullptr;
    }
}

TEST_F(WindowLifecycle, DestructionHidesThenOwnedFirstThenDestroyTopDownNcDestroyBottomUp) {
    HWND owner = Top("owner");
    HWND owned = Top("owned", WS_POPUP | WS_VISIBLE, {10, 10, 50, 50}, owner);
    HWND child = Child(owner, 1, {0, 0, 20, 20});
    HWND grandChild = Child(child, 2, {0, 0, 5, 5});
    StartMessageLog();
    ASSERT_TRUE(DestroyWindow(owner));
    std::vector<std::pair<HWND, UINT>> order;
    // Position changes count for the owner alone, as the sign of its being hidden; those of other
    // windows would clutter the expected order.
    for (const auto& m : MessageLog())
        if (m.message == WM_DESTROY || m.message == WM_NCDESTROY ||
            (m.message == WM_WINDOWPOSCHANGED && m.hwnd == owner))
            order.emplace_back(m.hwnd, m.message);
    std::vector<std::pair<HWND, UINT>> expected = {
        {owner, WM_WINDOWPOSCHANGED}, {owned, WM_DESTROY},   {owned, WM_NCDESTROY},
        {owner, WM_DESTROY},          {child, WM_DESTROY},   {grandChild, WM_DESTROY},
        {grandChild, WM_NCDESTROY},   {child, WM_NCDESTROY}, {owner, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {owner, owned, child, grandChild}) EXPECT_FALSE(IsWindow(h));
    // Filled with non-zero values so that the zeros below prove the failing call cleared the
    // rectangle.
    RECT r{1, 2, 3, 4};
    EXPECT_FALSE(GetClientRect(child, &r));
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
}

TEST_F(WindowLifecycle, DestroyInsideOwnHandlerKeepsTheRecordUntilTheHandlerReturns) {
    HWND top = Top();
    bool stillWindowInDestroy = false;
    bool afterDestroy = true;
    // DestroyWindow sends WM_DESTROY synchronously, so this handler is entered a second time while
    // it is still busy with WM_CLOSE. The handle must count as a window in that inner call and no
    // longer once DestroyWindow has returned. Both flags start at the opposite of the expected
    // value, so a handler that never ran would fail the test.
    Handlers()[top] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m == WM_DESTROY) stillWindowInDestroy = IsWindow(h);
        if (m != WM_CLOSE) return false;
        DestroyWindow(h);
        afterDestroy = IsWindow(h);
        // The record is still there: reading from it fails harmlessly.
        char text[8];
        EXPECT_EQ(GetWindowTextA(h, text, sizeof text), 0);
        // Claiming the message keeps DefWindowProcA from answering WM_CLOSE with a second
        // DestroyWindow.
        r = 0;
        return true;
    };
    PostMessageA(top, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_TRUE(stillWindowInDestroy);
    EXPECT_FALSE(afterDestroy);
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(WindowLifecycle, HandlesResolveFromTheirLow16BitsAndAreNeverReused) {
    std::set<HWND> seen;
    HWND last = nullptr;
    for (int i = 0; i < 3000; ++i) {
        HWND h = Top("t", WS_POPUP);
        ASSERT_NE(h, nullptr);
        // insert reports true only for a value not yet in the set, so any handle given out twice
        // fails here.
        EXPECT_TRUE(seen.insert(h).second);
        EXPECT_LE(reinterpret_cast<UINT_PTR>(h), 0xFFFFFFFFu);
        // Drops the upper bits, as code that stores handles in 16 bits would; the shortened value
        // must find the same window while it lives and nothing afterwards.
        HWND low = reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(h) & 0xFFFF);
        EXPECT_TRUE(IsWindow(low));
        EXPECT_EQ(GetWindowLongA(low, GWL_STYLE), GetWindowLongA(h, GWL_STYLE));
        DestroyWindow(h);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_FALSE(IsWindow(low));
        last = h;
    }
    EXPECT_FALSE(PostMessageA(last, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(last, WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(WindowLifecycle, PopupWithAParentIsOwnedByItsTopLevelAncestor) {
    HWND top = Top();
    HWND control = Child(top, 3, {0, 0, 10, 10});
    // The parent passed is a child window, which cannot own a popup, so ownership moves up to top.
    HWND hint = CreateWindowExA(0, "TestWindow", "", 0x88000028, 0, 0, 10, 10, control, nullptr,
                                TestInstance(), nullptr);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(GetParent(hint), top);
    EXPECT_EQ(GetWindow(hint, GW_OWNER), top);
    EXPECT_EQ(GetParent(control), top);
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_EQ(GetAncestor(control, GA_ROOT), top);
}

TEST_F(WindowLifecycle, ChildrenKeepCreationOrderForEnumerationAndNextWindow) {
    HWND top = Top();
    HWND a = Child(top, 1, {0, 0, 10, 10});
    HWND a1 = Child(a, 11, {0, 0, 5, 5});
    HWND b = Child(top, 2, {0, 0, 10, 10});
    HWND c = Child(top, 3, {0, 0, 10, 10});
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
    std::vector<HWND> all;
    // The callback has no captures, so the vector travels through the LPARAM; returning TRUE keeps
    // the enumeration going. It descends into a before moving on to b.
    EnumChildWindows(
        top,
        [](HWND h, LPARAM p) {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    EXPECT_EQ(all, (std::vector<HWND>{a, a1, b, c}));
}

TEST_F(WindowLifecycle, UnregisterClassFailsWhileWindowsOfTheClassLive) {
    HWND top = Top();
    // Class names compare without regard to case, so the refusal is due to the living window and
    // not to the spelling.
    EXPECT_FALSE(UnregisterClassA("TESTWINDOW", TestInstance()));
    DestroyWindow(top);
    EXPECT_TRUE(UnregisterClassA("TestWindow", TestInstance()));
    WNDCLASSA wc{};
    EXPECT_FALSE(GetClassInfoA(TestInstance(), "TestWindow", &wc));
    // Top creates its windows from this class and would return null without it.
    RegisterTestClass("TestWindow", CS_DBLCLKS);
    EXPECT_NE(Top(), nullptr);
}

TEST_F(WindowLifecycle, WindowLongsAndExtraBytes) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = TestProc;
    wc.cbWndExtra = 30;
    wc.hInstance = TestInstance();
    wc.lpszClassName = "WithExtra";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND h = CreateWindowExA(0, "withextra", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             TestInstance(), nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(h, 8), 0);
    SetWindowLongPtrA(h, 8, 0x1234567);
    EXPECT_EQ(GetWindowLongPtrA(h, 8), 0x1234567);
    // With 8-byte values, offset 24 would need bytes up to 32 but there are 30, while offset 8
    // ends at 16 and fits.
    EXPECT_EQ(GetWindowLongPtrA(h, 24), 0) << "a long past the extra bytes reads as 0";
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)), static_cast<DWORD>(WS_POPUP));
    // Answers 77 to whatever it gets, so the SendMessageA result shows which procedure ran. The
    // plus sign below turns the lambda into a plain function pointer that can be stored as a
    // LONG_PTR.
    auto other = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 77; };
    WNDPROC old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+other)));
    EXPECT_EQ(old, &TestProc);
    EXPECT_EQ(SendMessageA(h, WM_USER, 0, 0), 77);
    char name[32];
    EXPECT_EQ(GetClassNameA(h, name, sizeof name), 9);
    EXPECT_STREQ(name, "WithExtra");
}

} // namespace
