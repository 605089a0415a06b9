// Drop-down list combo boxes: the closed and dropped sizes, opening, choosing and closing by
// mouse and keys with their notifications, the click outside that is eaten, type-ahead and the
// CB_ messages.
#include "controls_test_support.h"

using namespace ctltest;

namespace {

// Drives a drop-down list combo box through simulated mouse, keys and CB_ messages, and checks the
// selection, the popup list and the order of notifications. The parent's recorded notices are
// filtered by this control id, and the popup is found by its window class, so its presence doubles
// as the test for open or closed. Input is posted, so the message queue has to be pumped before
// results are read.
constexpr int kId = 400;
constexpr DWORD kCombo = 0x50210400 | CBS_DROPDOWNLIST;

class Combo : public ControlsTest {
protected:
    // Creates and fills the box, then drops the notices gathered so far, so a test sees only what
    // its own actions cause. The default rectangle is 120 high, which becomes the dropped height.
    HWND Box(std::initializer_list<const char*> items, RECT r = {20, 20, 220, 140}) {
        HWND h = Make("COMBOBOX", kCombo, r, kId);
        for (const char* s : items) SendMessageA(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        Pump();
        notices.clear();
        return h;
    }
    static HWND DropDown() { return pt::FindWindowOfClass("ComboLBox"); }
    // Needs an open list, since the item rectangle comes from the popup itself. The point is 10
    // pixels in from the item's left edge and halfway down it.
    static POINT ListItemOnScreen(int index) {
        HWND list = DropDown();
        RECT r;
        SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&r));
        return Screen(list, r.left + 10, (r.top + r.bottom) / 2);
    }
    static int Cur(HWND box) { return static_cast<int>(SendMessageA(box, CB_GETCURSEL, 0, 0)); }
    // Focus notifications are left out so that the expected sequences hold only opening, choosing
    // and closing, however the box got the focus.
    std::vector<int> Notes() const {
        std::vector<int> out;
        for (int code : Codes(kId))
            if (code != CBN_SETFOCUS && code != CBN_KILLFOCUS) out.push_back(code);
        return out;
    }
};

TEST_F(Combo, TheClosedBoxIsOneItemHighAndTheGivenHeightIsTheDroppedOne) {
    HWND box = Box({"a", "b"});
    RECT r;
    GetWindowRect(box, &r);
    // Index -1 asks for the height of the selection field, index 0 for that of a list item; the
    // field is 2 pixels taller.
    int field = static_cast<int>(SendMessageA(box, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    EXPECT_EQ(r.bottom - r.top, field + 4);
    EXPECT_EQ(field, SendMessageA(box, CB_GETITEMHEIGHT, 0, 0) + 2);
    RECT dropped;
    SendMessageA(box, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 120);
    MoveWindow(box, 20, 20, 200, 200, TRUE); // a new size is a new dropped height
    GetWindowRect(box, &r);
    EXPECT_EQ(r.bottom - r.top, field + 4);
    SendMessageA(box, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 200);
    // The creation style has the WS_VSCROLL bit set, but the box itself must not keep it.
    EXPECT_FALSE(GetWindowLongA(box, GWL_STYLE) & WS_VSCROLL);
    char name[32];
    GetClassNameA(box, name, sizeof name);
    EXPECT_STREQ(name, "ComboBox");
}

TEST_F(Combo, AClickOpensTheListBelowAndAClickOnAnItemChoosesIt) {
    HWND box = Box({"alpha", "beta", "gamma"});
    ClickAt(box, 50, 8);
    EXPECT_EQ(GetFocus(), box);
    HWND list = DropDown();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0));
    RECT boxRect, listRect;
    GetWindowRect(box, &boxRect);
    GetWindowRect(list, &listRect);
    EXPECT_EQ(listRect.top, boxRect.bottom);
    EXPECT_EQ(listRect.right - listRect.left, boxRect.right - boxRect.left);
    // The open list holds the mouse capture, so it also receives clicks made outside it.
    EXPECT_EQ(GetCapture(), list);
    POINT p = ListItemOnScreen(1);
    pt::Click(p.x, p.y);
    Pump();
    EXPECT_EQ(Cur(box), 1);
    // CBN_SELCHANGE comes last, after the list has closed.
    EXPECT_EQ(Notes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    EXPECT_EQ(DropDown(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(TextOf(box), "beta");
}

// The button stays down from the box to the item, so the release alone makes the choice.
TEST_F(Combo, PressDragAndReleaseOnAnItemChoosesIt) {
    HWND box = Box({"alpha", "beta", "gamma"});
    POINT press = Screen(box, 50, 8);
    pt::MoveMouse(press.x, press.y);
    pt::PressButton(press.x, press.y);
    Pump();
    POINT p = ListItemOnScreen(2);
    pt::MoveMouse(p.x, p.y);
    pt::ReleaseButton(p.x, p.y);
    Pump();
    EXPECT_EQ(Cur(box), 2);
    EXPECT_EQ(DropDown(), nullptr);
}

TEST_F(Combo, AClickOutsideCancelsAndIsEaten) {
    HWND box = Box({"alpha", "beta"});
    SendMessageA(box, CB_SETCURSEL, 0, 0);
    int pressesOnTop = 0;
    // This handler notes WM_COMMAND itself, so that Notes() has entries to compare while it also
    // counts the presses reaching the parent.
    wmtest::Handlers()[top] = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT&) {
        if (m == WM_LBUTTONDOWN) ++pressesOnTop;
        if (m == WM_COMMAND)
            notices.push_back(
                {LOWORD(w), static_cast<SHORT>(HIWORD(w)), reinterpret_cast<HWND>(l)});
        return false;
    };
    ClickAt(box, 50, 8);
    POINT hover = ListItemOnScreen(1);
    pt::MoveMouse(hover.x, hover.y); // the hot item follows the pointer, the selection stays
    Pump();
    EXPECT_EQ(Cur(box), 0);
    ClickAt(top, 500, 400);
    EXPECT_EQ(pressesOnTop, 0);
    EXPECT_EQ(DropDown(), nullptr);
    EXPECT_EQ(Cur(box), 0);
    EXPECT_EQ(Notes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    // With the list closed, the same click now reaches the parent, which shows that only the
    // closing click was swallowed.
    ClickAt(top, 500, 400);
    EXPECT_EQ(pressesOnTop, 1);
}

TEST_F(Combo, KeysChangeTheSelectionOpenAndClose) {
    HWND box = Box({"a", "b", "c", "d"});
    SetFocus(box);
    // From no selection the keys go to 0, 1 and back to 0, with one CBN_SELCHANGE for each step.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_UP);
    EXPECT_EQ(Cur(box), 0);
    EXPECT_EQ(Notes(), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}));
    notices.clear();
    Key(VK_F4);
    EXPECT_NE(DropDown(), nullptr);
    Key(VK_DOWN); // the arrows change the selection while open too
    EXPECT_EQ(Cur(box), 1);
    EXPECT_EQ(SendMessageA(DropDown(), LB_GETCURSEL, 0, 0), 1);
    // Return only confirms: the change was already notified at the arrow key, so CBN_SELCHANGE
    // precedes CBN_SELENDOK here, unlike with a mouse choice.
    Key(VK_RETURN);
    EXPECT_EQ(DropDown(), nullptr);
    EXPECT_EQ(Notes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    notices.clear();
    Key(VK_DOWN, false, false, true); // Alt+Down
    EXPECT_NE(DropDown(), nullptr);
    Key(VK_ESCAPE);
    EXPECT_EQ(DropDown(), nullptr);
    // The list is closed again, so End moves the selection directly to the last of the four items.
    Key(VK_END);
    EXPECT_EQ(Cur(box), 3);
    EXPECT_EQ(Notes(),
              (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_SELCHANGE}));
}

TEST_F(Combo, TypedPrefixesSelect) {
    HWND box = Box({"[-a-]", "[-c-]", "[-d-]", "apple"});
    SetFocus(box);
    // Matching is by prefix, so "a" skips "[-a-]" and finds "apple" at 3.
    Type("a");
    EXPECT_EQ(Cur(box), 3);
    // The pause makes the next key start a new prefix; otherwise the search would be for "a[-d",
    // which no item matches.
    pt::AdvanceClock(1500);
    Type("[-d");
    EXPECT_EQ(Cur(box), 2);
}

TEST_F(Combo, LosingTheFocusClosesTheList) {
    HWND box = Box({"a", "b"});
    HWND other = Make("EDIT", WS_CHILD | WS_VISIBLE | WS_BORDER, {300, 20, 400, 42}, 401);
    SetFocus(box);
    SendMessageA(box, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_NE(DropDown(), nullptr);
    SetFocus(other);
    Pump();
    EXPECT_EQ(DropDown(), nullptr);
    // Losing the focus counts as a cancel, with the same sequence as Escape.
    EXPECT_EQ(Notes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(Combo, TheListOpensAboveWhenThereIsNoRoomBelow) {
    int screen = GetSystemMetrics(SM_CYSCREEN);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    // Puts the box's top 80 pixels above the screen's bottom, in the parent's client coordinates.
    // A dropped height of 200 cannot fit there.
    int y = screen - 80 - origin.y;
    HWND box = Box({"a", "b"}, {20, y, 220, y + 200});
    SendMessageA(box, CB_SHOWDROPDOWN, TRUE, 0);
    RECT boxRect, listRect;
    GetWindowRect(box, &boxRect);
    GetWindowRect(DropDown(), &listRect);
    EXPECT_EQ(listRect.bottom, boxRect.top);
}

TEST_F(Combo, MessagesFindSelectAndText) {
    HWND box = Box({"[-a-]", "[-c-]", "[-x-]"});
    EXPECT_EQ(
        SendMessageA(box, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("[-C")),
        1);
    // The search begins after the given index and wraps: from 1 it finds item 2, from 2 it comes
    // round to item 0. Case is ignored, as "[-C" shows above.
    EXPECT_EQ(SendMessageA(box, CB_FINDSTRING, 1, reinterpret_cast<LPARAM>("[-")), 2);
    EXPECT_EQ(SendMessageA(box, CB_FINDSTRING, 2, reinterpret_cast<LPARAM>("[-")), 0);
    EXPECT_EQ(SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("[-X-]")),
              2);
    EXPECT_EQ(SendMessageA(box, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(TextOf(box), "[-c-]");
    char text[16];
    EXPECT_EQ(SendMessageA(box, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, "[-x-]");
    EXPECT_EQ(SendMessageA(box, CB_GETLBTEXTLEN, 7, 0), CB_ERR);
    // Index -1 clears the selection, yet the message returns CB_ERR just as for a bad index, so
    // the next two checks confirm the clearing.
    EXPECT_EQ(SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(Cur(box), CB_ERR);
    EXPECT_EQ(TextOf(box), "");
    EXPECT_TRUE(SendMessageA(box, CB_LIMITTEXT, 10, 0));
    // Changes made by message send no notifications; only user input does.
    EXPECT_TRUE(Notes().empty());
    // The result is the number of items left, 2 of 3.
    EXPECT_EQ(SendMessageA(box, CB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendMessageA(box, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessageA(box, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(Combo, SortedItemsAndTheWheel) {
    HWND box = Make("COMBOBOX", kCombo | CBS_SORT, {20, 20, 220, 140}, kId);
    for (const char* s : {"b", "C", "a"})
        SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // Sorting ignores case, giving a, b, C, so "c" is found at index 2.
    EXPECT_EQ(SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("c")),
              2);
    SetFocus(box);
    SendMessageA(box, CB_SETCURSEL, 1, 0);
    notices.clear();
    // A negative delta is one notch towards the user and moves the selection one item down, from 1
    // to 2.
    SendMessageA(box, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(Cur(box), 2);
    EXPECT_EQ(Notes(), (std::vector<int>{CBN_SELCHANGE}));
}

} // namespace
