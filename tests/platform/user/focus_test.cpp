// Focus and activation.
#include "wm_test_support.h"

using namespace wmtest;
namespace pt = platform::testing;

namespace {

// Drives focus and activation changes between a few real windows and checks who holds them
// afterwards and which messages announced the change. SetUp builds one top-level window with two
// children that do not overlap, and pumps so that the creation messages are out of the way. Tests
// that must look or act in the middle of a change put a lambda into Handlers(), while the others
// read the end state or the message log.
class Focus : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        main = Top("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
        a = Child(main, 1, {0, 0, 50, 50});
        b = Child(main, 2, {60, 0, 110, 50});
        Pump();
    }

    // Goes through the whole current log in order, so a caller starts the log right before the
    // action it wants to examine.
    std::vector<std::pair<HWND, UINT>> FocusMessages() {
        std::vector<std::pair<HWND, UINT>> out;
        for (const auto& m : pt::MessageLog())
            if (m.message == WM_SETFOCUS || m.message == WM_KILLFOCUS)
                out.emplace_back(m.hwnd, m.message);
        return out;
    }

    HWND main = nullptr;
    HWND a = nullptr;
    HWND b = nullptr;
};

TEST_F(Focus, FocusChangesFirstThenKillThenSet) {
    SetFocus(a);
    // Sampled while a handles WM_KILLFOCUS: finding b here proves that the focus has moved before
    // the loser is told.
    HWND focusSeenInKill = nullptr;
    WPARAM killParam = 0, setParam = 0;
    Handlers()[a] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT&) {
        if (m == WM_KILLFOCUS) {
            focusSeenInKill = GetFocus();
            killParam = w;
        }
        return false;
    };
    Handlers()[b] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT&) {
        if (m == WM_SETFOCUS) setParam = w;
        return false;
    };
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(focusSeenInKill, b);
    EXPECT_EQ(reinterpret_cast<HWND>(killParam), b);
    EXPECT_EQ(reinterpret_cast<HWND>(setParam), a);
}

TEST_F(Focus, SetFocusInsideKillFocusWinsAndTheClickedWindowGetsNothing) {
    SetFocus(a);
    // The grid's cell editor gives the focus back when it loses it.
    Handlers()[a] = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_KILLFOCUS) SetFocus(main);
        return false;
    };
    // Started after the focus is on a, so only the messages caused by SetFocus(b) are examined.
    pt::StartMessageLog();
    SetFocus(b);
    EXPECT_EQ(GetFocus(), main);
    for (const auto& [hwnd, message] : FocusMessages())
        EXPECT_FALSE(hwnd == b && message == WM_SETFOCUS);
}

TEST_F(Focus, SetFocusInsideSetFocusPassesItOn) {
    HWND container = Child(main, 3, {0, 60, 100, 160});
    HWND inner = Child(container, 31, {0, 0, 20, 20});
    Handlers()[container] = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        // The nested call takes the focus from container, which gets WM_KILLFOCUS and no second
        // WM_SETFOCUS, so the handler does not recurse.
        if (m == WM_SETFOCUS) SetFocus(inner);
        return false;
    };
    SetFocus(container);
    EXPECT_EQ(GetFocus(), inner);
}

TEST_F(Focus, HidingDisablingOrDestroyingTheFocusMovesItToTheParent) {
    HWND container = Child(main, 3, {0, 60, 100, 160});
    HWND inner = Child(container, 31, {0, 0, 20, 20});
    SetFocus(inner);
    ShowWindow(inner, SW_HIDE);
    // The direct parent takes over, not the top-level window; a and b below are direct children of
    // main, so main is right for them.
    EXPECT_EQ(GetFocus(), container);
    SetFocus(a);
    EnableWindow(a, FALSE);
    EXPECT_EQ(GetFocus(), main);
    EnableWindow(a, TRUE);
    SetFocus(b);
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(Focus, FocusIntoAnotherTopLevelActivatesIt) {
    HWND bar = Top("bar", WS_POPUP | WS_VISIBLE, {500, 0, 600, 40}, main);
    HWND button = Child(bar, 1, {0, 0, 20, 20});
    Pump();
    EXPECT_EQ(GetActiveWindow(), bar);
    SetFocus(a); // a bar button hands the focus back to the main window
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetFocus(), a);
    SetFocus(button);
    EXPECT_EQ(GetActiveWindow(), bar);
}

TEST_F(Focus, NoActivationWithShowNaOrForADisabledPopup) {
    // Both popups start hidden, so ShowWindow with SW_SHOWNA is the step that shows them and the
    // one that must leave main active.
    HWND hint = Top("hint", 0x88000028 & ~WS_VISIBLE, {10, 10, 50, 30}, main);
    ShowWindow(hint, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(hint));
    EXPECT_EQ(GetActiveWindow(), main);
    HWND bar = Top("bar", WS_POPUP, {500, 0, 600, 40}, main);
    ShowWindow(bar, SW_SHOWNA);
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(Focus, ActivationMessagesAndTheOwnerGetsItBackWhenAWindowGoes) {
    HWND dialog = Top("dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, {50, 50, 250, 200}, main);
    EXPECT_EQ(GetActiveWindow(), dialog);
    HWND other = Top("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {300, 300, 400, 400});
    EXPECT_EQ(GetActiveWindow(), other);
    // Only the loss of the active window moves the activation, so the dialog has to be active
    // again before it is destroyed.
    SetActiveWindow(dialog);
    pt::StartMessageLog();
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), main) << "the owner first, not the window on top";
    bool sawActivate = false;
    // The low word holds the kind of activation and the high word the minimised flag. WA_ACTIVE
    // means activated by something other than a click.
    for (const auto& m : pt::MessageLog())
        if (m.hwnd == main && m.message == WM_ACTIVATE && LOWORD(m.wParam) == WA_ACTIVE)
            sawActivate = true;
    EXPECT_TRUE(sawActivate);
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(Focus, ClickOnAnInactiveWindowActivatesIt) {
    HWND other = Top("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {500, 300, 700, 500});
    EXPECT_EQ(GetActiveWindow(), other);
    POINT p = Screen(a, 10, 10);
    // The pointer is moved and the queue drained before logging, otherwise the hit test of the
    // move could stand first in the list.
    pt::MoveMouse(p.x, p.y);
    Pump();
    pt::StartMessageLog();
    pt::PressButton(p.x, p.y);
    pt::ReleaseButton(p.x, p.y);
    Pump();
    EXPECT_EQ(GetActiveWindow(), main);
    std::vector<UINT> got =
        pt::LoggedMessages(nullptr, {WM_NCHITTEST, WM_MOUSEACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN});
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], static_cast<UINT>(WM_NCHITTEST));
    EXPECT_EQ(got[1], static_cast<UINT>(WM_MOUSEACTIVATE));
}

} // namespace
