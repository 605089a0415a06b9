// List boxes: items, sorting and searching; selection by click, keys and typed prefixes in the
// three selection modes; notifications; the scroll bar that comes and goes; WM_VKEYTOITEM.
#include "controls_test_support.h"

#include "platform/testing/window_pixels.h"

using namespace ctltest;

namespace {

constexpr int kId = 200;
constexpr DWORD kList = 0x50210100; // WS_CHILD WS_VISIBLE WS_VSCROLL WS_TABSTOP NOINTEGRALHEIGHT

class ListBox : public ControlsTest {
protected:
    // Fills the list in the order given, then drops the notices gathered so far, so a test sees
    // only what its own actions cause. The default height of 100 can be lowered to make items
    // overflow.
    HWND List(DWORD extra, std::initializer_list<const char*> items, int height = 100) {
        HWND h = Make("LISTBOX", kList | extra, {10, 10, 160, 10 + height}, kId);
        for (const char* s : items) SendMessageA(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        Pump();
        notices.clear();
        return h;
    }
    // A client point inside an item.
    static POINT ItemPoint(HWND list, int index) {
        // The rectangle is in client coordinates and follows the scrolling, so the item should be
        // in view when its point is clicked.
        RECT r;
        SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&r));
        return {r.left + 10, (r.top + r.bottom) / 2};
    }
    static void ClickItem(HWND list, int index) {
        POINT p = ItemPoint(list, index);
        ClickAt(list, p.x, p.y);
    }
    static std::string Item(HWND list, int index) {
        // The length leaves out the terminator, which LB_GETTEXT also writes; it lands on the null
        // that the string keeps past its end. The index must be valid, since LB_ERR turned into a
        // size_t would be an impossible length.
        std::string s(
            static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0)),
            '\0');
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(s.data()));
        return s;
    }
    static int Cur(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)); }
};

TEST_F(ListBox, SortedItemsGoInCaseBlindOrderAfterTheirEquals) {
    // "Apple" is added before "apple" and the two compare equal, so they keep that order. The
    // bracketed entry sorts ahead of the letters.
    HWND list = List(LBS_SORT, {"pear", "Apple", "banana", "apple", "[-c-]", "Zed"});
    std::vector<std::string> got;
    for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) got.push_back(Item(list, i));
    EXPECT_EQ(got, (std::vector<std::string>{"[-c-]", "Apple", "apple", "banana", "pear", "Zed"}));
    // Six items end at index 5, so 9 is out of range.
    EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 9, 0), LB_ERR);
}

TEST_F(ListBox, FindSearchesAfterTheStartAndWraps) {
    HWND list = List(0, {"alpha", "beta", "Alpine", "gamma"});
    // The search begins with the item after the given index, and -1 begins at the top. From 0,
    // "al" passes over "alpha" and finds "Alpine" at 2; from 2 it wraps round to 0. Both messages
    // ignore case, but the exact one needs the whole text, so "alp" finds nothing.
    auto find = [&](UINT m, int after, const char* s) {
        return SendMessageA(list, m, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(s));
    };
    EXPECT_EQ(find(LB_FINDSTRING, -1, "AL"), 0);
    EXPECT_EQ(find(LB_FINDSTRING, 0, "al"), 2);
    EXPECT_EQ(find(LB_FINDSTRING, 2, "al"), 0);
    EXPECT_EQ(find(LB_FINDSTRING, 3, "x"), LB_ERR);
    EXPECT_EQ(find(LB_FINDSTRINGEXACT, -1, "ALPINE"), 2);
    EXPECT_EQ(find(LB_FINDSTRINGEXACT, -1, "alp"), LB_ERR);
    EXPECT_EQ(find(LB_FINDSTRINGEXACT, 2, "alpha"), 0);
}

// The selection follows "b", not its number: an insertion above moves it from 1 to 2, a deletion
// above brings it back to 1, and deleting "b" itself leaves nothing selected. LB_DELETESTRING
// returns the count that remains.
TEST_F(ListBox, InsertDeleteAndDataKeepTheSelectionOnItsItem) {
    HWND list = List(0, {"a", "b", "c"});
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first"));
    EXPECT_EQ(Cur(list), 2);
    SendMessageA(list, LB_SETITEMDATA, 2, 77);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 77);
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(Cur(list), 1);
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 1, 0), 2);
    EXPECT_EQ(Cur(list), LB_ERR);
    // Two items remain, so index 5 is refused rather than moved to the end; -1 is the way to
    // append, here at index 2.
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 5, reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("end")),
              2);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ListBox, SetCurSelSendsNoNoticeAndMinusOneClears) {
    HWND list = List(LBS_NOTIFY, {"a", "b"});
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(Cur(list), 1);
    // Clearing returns LB_ERR although it succeeds, so the result alone can't tell it from a
    // failure; the next line checks the selection itself.
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(Cur(list), LB_ERR);
    EXPECT_TRUE(Codes(kId).empty());
}

TEST_F(ListBox, ClicksSelectAndNotifyOnlyWithNotify) {
    HWND quiet = List(0, {"a", "b", "c"});
    ClickItem(quiet, 1);
    EXPECT_EQ(Cur(quiet), 1);
    EXPECT_EQ(GetFocus(), quiet);
    // The focus notice arrives even without LBS_NOTIFY; the selection change does not.
    EXPECT_EQ(Codes(kId), (std::vector<int>{LBN_SETFOCUS}));
    // Both lists use the same id, so the first goes before the second is made.
    DestroyWindow(quiet);
    HWND list = List(LBS_NOTIFY, {"a", "b", "c"});
    ClickItem(list, 2);
    ClickItem(list, 2); // the second click is a double click
    EXPECT_EQ(Cur(list), 2);
    // The second click lands on the item already selected, so it adds a double click but no
    // further LBN_SELCHANGE.
    EXPECT_EQ(Codes(kId), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK}));
}

TEST_F(ListBox, DraggingMovesTheSelection) {
    HWND list = List(LBS_NOTIFY, {"a", "b", "c", "d"});
    // The mouse calls take screen coordinates, while ItemPoint gives client ones.
    POINT a = Screen(list, ItemPoint(list, 0).x, ItemPoint(list, 0).y);
    POINT d = Screen(list, ItemPoint(list, 3).x, ItemPoint(list, 3).y);
    pt::MoveMouse(a.x, a.y);
    pt::PressButton(a.x, a.y);
    pt::MoveMouse(d.x, d.y);
    pt::ReleaseButton(d.x, d.y);
    Pump();
    EXPECT_EQ(Cur(list), 3);
    // The list must let go of the mouse on release, or other windows would get no mouse input.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListBox, KeysMoveTheSelection) {
    HWND list = List(LBS_NOTIFY, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}, 60);
    SetFocus(list);
    // Taking the focus sends a notice of its own, which would upset the counts below.
    notices.clear();
    Key(VK_DOWN);
    // With nothing selected, the first Down picks item 0 rather than stepping past it.
    EXPECT_EQ(Cur(list), 0);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(Cur(list), 2);
    Key(VK_UP);
    EXPECT_EQ(Cur(list), 1);
    Key(VK_END);
    EXPECT_EQ(Cur(list), 11);
    EXPECT_GT(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
    Key(VK_HOME);
    EXPECT_EQ(Cur(list), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
    // A page is the number of whole items in view less one, so from the top VK_NEXT lands on the
    // last item fully shown. If items were 16 high, 60 / 16 = 3 would fit and the page would be 2.
    int page = 60 / static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)) - 1;
    Key(VK_NEXT);
    EXPECT_EQ(Cur(list), page);
    // Seven keys so far, each of which changed the selection: three Down, then Up, End, Home and
    // Next.
    EXPECT_EQ(Codes(kId), std::vector<int>(7, LBN_SELCHANGE));
    Key(VK_HOME);
    Key(VK_HOME); // no change: no notice
    EXPECT_EQ(Codes(kId).size(), 8u);
}

// Typed letters gather into a prefix until a pause. A repeated single letter steps through the
// items that begin with it instead of searching for "bb".
TEST_F(ListBox, TypedPrefixesSelect) {
    HWND list = List(0, {"apple", "banana", "blueberry", "blackberry", "cherry"});
    SetFocus(list);
    Type("b");
    EXPECT_EQ(Cur(list), 1);
    Type("b"); // the same letter again steps on
    EXPECT_EQ(Cur(list), 2);
    Type("b");
    EXPECT_EQ(Cur(list), 3);
    // The pause makes the next letter start a new prefix.
    pt::AdvanceClock(1500);
    Type("bl");
    EXPECT_EQ(Cur(list), 2); // "b" from blackberry wraps to banana, "bl" stays on blueberry
    pt::AdvanceClock(1500);
    // "c" selects "cherry"; "cz" matches nothing and leaves the selection there.
    Type("cz");
    EXPECT_EQ(Cur(list), 4);
}

TEST_F(ListBox, MultipleSelectionTogglesByClickAndSpace) {
    HWND list = List(LBS_MULTIPLESEL | LBS_NOTIFY, {"a", "b", "c", "d"});
    ClickItem(list, 1);
    ClickItem(list, 3);
    EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 2);
    // The last click left the caret on item 3. Up moves only the caret, to 2, and Space then
    // toggles that item, giving 1, 2 and 3.
    Key(VK_UP);
    Key(VK_SPACE);
    int items[4] = {};
    EXPECT_EQ(SendMessageA(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items)), 3);
    EXPECT_EQ(std::vector<int>(items, items + 3), (std::vector<int>{1, 2, 3}));
    // Time passes so that the next click stands apart from the earlier ones. It toggles item 1
    // off.
    pt::AdvanceClock(1000);
    ClickItem(list, 1);
    EXPECT_EQ(SendMessageA(list, LB_GETSEL, 1, 0), 0);
    // LB_SETCURSEL is for single selection and fails here; LB_SETSEL with index -1 applies to the
    // whole list.
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_SETSEL, TRUE, -1), LB_OKAY);
    EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 4);
}

TEST_F(ListBox, ExtendedSelectionByClickShiftAndCtrl) {
    HWND list = List(LBS_EXTENDEDSEL | LBS_NOTIFY, {"a", "b", "c", "d", "e"});
    // Reads the selected indices in ascending order; the buffer has room for all five items.
    auto selected = [&] {
        int items[5] = {};
        int n = static_cast<int>(
            SendMessageA(list, LB_GETSELITEMS, 5, reinterpret_cast<LPARAM>(items)));
        return std::vector<int>(items, items + n);
    };
    // A plain click selects item 1 and sets the anchor there, so the Shift click on 3 takes the
    // range between them.
    ClickItem(list, 1);
    pt::KeyDown(VK_SHIFT);
    ClickItem(list, 3);
    pt::KeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
    pt::AdvanceClock(1000);
    pt::KeyDown(VK_CONTROL);
    // Ctrl adds item 0 without clearing the others and moves the anchor to it. The Shift+Down that
    // follows replaces the whole selection with the range from that anchor.
    ClickItem(list, 0);
    pt::KeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2, 3}));
    Key(VK_DOWN, true); // from the anchor at item 0 to item 1
    EXPECT_EQ(selected(), (std::vector<int>{0, 1}));
    Key(VK_END);
    EXPECT_EQ(selected(), (std::vector<int>{4}));
    EXPECT_EQ(SendMessageA(list, LB_GETCARETINDEX, 0, 0), 4);
}

// The parent's answer decides what a key does: -1 leaves it to the list, -2 means the parent has
// dealt with it, and an index of 0 or more makes the list apply the key's usual action to that
// item.
TEST_F(ListBox, WantKeyboardInputAsksTheParentFirst) {
    HWND list = List(LBS_WANTKEYBOARDINPUT, {"a", "b", "c"});
    std::vector<std::pair<WPARAM, HWND>> asked;
    LRESULT answer = -1;
    // answer is captured by reference, so changing it between keys changes the reply. Returning
    // false lets the other messages through.
    wmtest::Handlers()[top] = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
        if (m != WM_VKEYTOITEM) return false;
        asked.emplace_back(w, reinterpret_cast<HWND>(l));
        r = answer;
        return true;
    };
    SetFocus(list);
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    Key(VK_DOWN);
    EXPECT_EQ(Cur(list), 2);
    answer = -2;
    Key(VK_UP);
    EXPECT_EQ(Cur(list), 2);
    answer = 0; // act on item 0
    Key(VK_DOWN);
    // Down counts from item 0, the one the parent named, and not from the current 2, so it ends on
    // 1.
    EXPECT_EQ(Cur(list), 1);
    ASSERT_EQ(asked.size(), 3u);
    // The low word is the key and the high word the caret's index before the key acts.
    EXPECT_EQ(asked[0], std::make_pair(MAKEWPARAM(VK_DOWN, 1), list));
    EXPECT_EQ(asked[1], std::make_pair(MAKEWPARAM(VK_UP, 2), list));
}

TEST_F(ListBox, TheScrollBarShowsOnlyWhileItemsOverflow) {
    HWND list = List(0, {"a"}, 60);
    RECT before;
    GetClientRect(list, &before);
    // The list is created with WS_VSCROLL, but one item fits, so the bar is hidden and the style
    // bit cleared with it.
    EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
    for (int i = 0; i < 10; ++i)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("more"));
    EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
    RECT after;
    GetClientRect(list, &after);
    // The bar takes its width out of the client area.
    EXPECT_EQ(before.right - after.right, GetSystemMetrics(SM_CXVSCROLL));
    SendMessageA(list, LB_SETTOPINDEX, 10, 0);
    int visible = 60 / static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    // Index 10 can't be the top, as that would leave space below the last item. The top stops
    // where the last page begins: with three items in view, 11 - 3 = 8.
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 11 - visible);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 11 - visible);
    // One notch away from the user scrolls up three items.
    SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 11 - visible - 3);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
}

// A stop is given in quarters of the average character width, measured from where the text begins,
// 2 pixels in. A stop of 20 is five average characters: at a width of 6 the "x" would begin at 2 +
// 30 = 32.
TEST_F(ListBox, TabsExpandAtTheStopsInDialogUnits) {
    HWND list = List(LBS_USETABSTOPS, {"1\tx"});
    int stop = 20;
    EXPECT_TRUE(SendMessageA(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop)));
    Pump();
    TEXTMETRICA tm;
    HDC dc = GetDC(list);
    // The font must be selected first, or the metrics would describe the DC's default font.
    SelectObject(dc, font);
    GetTextMetricsA(dc, &tm);
    ReleaseDC(list, dc);
    int x = 2 + 20 * tm.tmAveCharWidth / 4; // where the "x" begins
    platform::testing::PixelImage image = pt::ReadWindowPixels(list);
    // Looks at the first row only, with right exclusive; with nothing selected, a pixel that isn't
    // white is text.
    auto inkIn = [&](int left, int right) {
        for (int px = left; px < right; ++px)
            for (int py = 0; py < tm.tmHeight; ++py)
                if (image.ColorAt(px, py) != RGB(255, 255, 255)) return true;
        return false;
    };
    // Blank before the stop and ink after it pins the "x" to the stop from both sides.
    EXPECT_FALSE(inkIn(x - 8, x));
    EXPECT_TRUE(inkIn(x, x + 8));
}

} // namespace
