// Menus: item states, the menu bar chosen by mouse and by keyboard, accelerators.
#include "wm_test_support.h"

#include "platform/kernel/resource_table.h"
#include "platform/testing/window_pixels.h"

#include <deque>

using namespace wmtest;
namespace pt = platform::testing;

namespace {

// Operates menus by mouse, keyboard and accelerator keys and checks the commands and menu messages
// the owning window receives. BuildMenu makes the menu bar that SetUp attaches to the main window,
// whose handler records the messages in vectors for the tests to compare. A menu runs its own
// modal loop, so tests either queue all keys in advance or pass steps to Drive, which runs them
// from inside that loop. The accelerator tests add a second window with the focus and a message
// loop of their own.
constexpr UINT kOpen = 101, kExit = 102, kRecent1 = 201, kCopy = 301, kPaste = 302;

// File: Open, Exit (greyed), separator, Recent > (Recent1); Edit: Copy (checked), Paste.
HMENU BuildMenu() {
    // Popups are built from the inside out, because AppendMenuA needs the handle of the finished
    // submenu. An attached popup then belongs to its parent and is destroyed with it.
    HMENU recent = CreatePopupMenu();
    AppendMenuA(recent, MF_STRING, kRecent1, "&1 plan.qek");
    HMENU file = CreatePopupMenu();
    // The ampersand marks the mnemonic letter. The text after the tab is only shown; the shortcut
    // itself needs an accelerator table.
    AppendMenuA(file, MF_STRING, kOpen, "&Open...\tCtrl+O");
    AppendMenuA(file, MF_STRING | MF_GRAYED, kExit, "E&xit");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
    HMENU edit = CreatePopupMenu();
    AppendMenuA(edit, MF_STRING | MF_CHECKED, kCopy, "&Copy\tCtrl+C");
    AppendMenuA(edit, MF_STRING, kPaste, "&Paste\tCtrl+V");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    return bar;
}

POINT Center(RECT r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class Menus : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        main = Top("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 500, 400});
        SetMenu(main, BuildMenu());
        // Returns false for every message, so the recording does not replace the default handling,
        // which runs the menu.
        Handlers()[main] = [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT&) {
            // The whole wParam is kept, because its high word tells the source: 0 for a menu
            // choice, 1 for an accelerator.
            if (m == WM_COMMAND) commands.push_back(static_cast<UINT>(w));
            if (m == WM_INITMENUPOPUP) popupsInitialised.push_back(reinterpret_cast<HMENU>(w));
            if (m == WM_MENUSELECT) selects.push_back({LOWORD(w), HIWORD(w), l});
            return false;
        };
        Pump();
    }

    // Runs steps one per empty poll of the menu loop, then pumps everything.
    void Drive(std::deque<std::function<void()>> steps) {
        pt::SetPollHook([&steps](const platform::PollInfo&) {
            if (steps.empty()) return;
            // The step is copied and taken off the queue before it runs, because it may poll
            // again, and the hook would then start the same step twice.
            auto step = steps.front();
            steps.pop_front();
            step();
        });
        // The first step runs from here, as no menu is open yet. Pumping its input enters the menu
        // loop, whose polls run the following steps through the hook; steps still left when the
        // menu closes are run here.
        for (int i = 0; i < 20 && !steps.empty(); ++i) {
            auto step = steps.front();
            steps.pop_front();
            step();
            Pump();
        }
        Pump();
        // The hook refers to the steps parameter, which ends with this call.
        pt::SetPollHook(nullptr);
    }

    // One WM_MENUSELECT taken apart: item id or popup position, MF_ flags and menu handle.
    struct Select {
        WORD item;
        WORD flags;
        LPARAM menu;
    };
    HWND main = nullptr;
    std::vector<UINT> commands;
    std::vector<HMENU> popupsInitialised;
    std::vector<Select> selects;
};

TEST_F(Menus, ItemStatesByPositionAndByCommand) {
    HMENU bar = GetMenu(main);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetSubMenu(bar, 5), nullptr);
    // The value is -1 seen as unsigned, and a position past the end gives the same.
    EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFFFFFu) << "a popup has no id";
    EXPECT_EQ(GetMenuItemID(file, 0), kOpen);
    EXPECT_EQ(GetMenuItemID(file, 9), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    // For a popup the item count sits above the low byte: Recent has one entry, so the state is
    // MF_POPUP plus 1 shifted left by 8.
    EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION), static_cast<UINT>(MF_POPUP | (1 << 8)));
    EXPECT_EQ(GetMenuState(file, 7, MF_BYPOSITION), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuState(bar, kCopy, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED))
        << "found in a popup";
    // CheckMenuItem and EnableMenuItem return the state from before the call, so each pair of
    // calls checks the other's effect and leaves the item as it was.
    EXPECT_EQ(CheckMenuItem(bar, kCopy, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(bar, kCopy, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(EnableMenuItem(file, 1, MF_BYPOSITION | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(file, 1, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(bar, 999, MF_GRAYED), -1);
    AppendMenuA(file, MF_STRING, 14, "&4 last.qek");
    EXPECT_EQ(GetMenuItemCount(file), 5);
    char text[32];
    // The result is the length without the terminating zero, and it counts the ampersand: 11
    // characters here.
    EXPECT_EQ(GetMenuStringA(file, 14, text, sizeof text, MF_BYCOMMAND), 11);
    EXPECT_STREQ(text, "&4 last.qek");
}

TEST_F(Menus, ChosenByMouse) {
    RECT fileItem = pt::MenuBarItemRect(main, 0);
    RECT editItem = pt::MenuBarItemRect(main, 1);
    ASSERT_LT(fileItem.left, editItem.left);
    RECT client;
    GetClientRect(main, &client);
    POINT clientOrigin = Screen(main, 0, 0);
    EXPECT_EQ(fileItem.bottom, clientOrigin.y) << "the bar sits right above the client area";
    bool popupOpen = false;
    POINT file = Center(fileItem);
    Drive({
        [&] { pt::Click(file.x, file.y); },
        [&] {
            auto popups = pt::MenuPopups();
            ASSERT_EQ(popups.size(), 1u);
            // Kept for a check after Drive, where it also proves that this step ran at all.
            popupOpen = IsWindowVisible(popups[0].window);
            EXPECT_NE(GetActiveWindow(), popups[0].window) << "popups never take the activation";
            // Hovering the greyed Exit and clicking it changes nothing; then Open.
            POINT exit = Center(pt::MenuPopupItemRect(0, 1));
            // The popup must stay open after this click, which the next step checks before it
            // picks Open.
            pt::Click(exit.x, exit.y);
        },
        [&] {
            ASSERT_EQ(pt::MenuPopups().size(), 1u) << "a greyed item is not chosen";
            POINT open = Center(pt::MenuPopupItemRect(0, 0));
            pt::Click(open.x, open.y);
        },
    });
    EXPECT_TRUE(popupOpen);
    EXPECT_TRUE(pt::MenuPopups().empty());
    // Exactly one command, so the click on the greyed Exit sent none. The high word 0 marks a menu
    // choice.
    EXPECT_EQ(commands, (std::vector<UINT>{MAKEWPARAM(kOpen, 0)}));
    ASSERT_FALSE(popupsInitialised.empty());
    EXPECT_EQ(popupsInitialised[0], GetSubMenu(GetMenu(main), 0));
    ASSERT_FALSE(selects.empty());
    EXPECT_EQ(selects.back().flags, 0xFFFF) << "closing reports 0xFFFF";
    EXPECT_EQ(selects.back().menu, 0);
    bool hoveredExit = false;
    // A greyed item is still highlighted under the pointer, so both flags have to come in the same
    // message.
    for (const Select& s : selects)
        if (s.item == kExit && (s.flags & MF_GRAYED) && (s.flags & MF_HILITE)) hoveredExit = true;
    EXPECT_TRUE(hoveredExit);
}

TEST_F(Menus, ClickOutsideClosesAndIsEaten) {
    POINT file = Center(pt::MenuBarItemRect(main, 0));
    // Inside the main window's client area but away from the popup, so the click would reach the
    // window if the menu did not swallow it.
    POINT outside = Screen(main, 400, 300);
    pt::StartMessageLog();
    Drive({[&] { pt::Click(file.x, file.y); }, [&] { pt::Click(outside.x, outside.y); }});
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(pt::MenuPopups().empty());
    for (const auto& m : pt::MessageLog())
        EXPECT_FALSE(m.kind == platform::MessageEventKind::Dispatched &&
                     m.message == WM_LBUTTONDOWN);
}

TEST_F(Menus, ChosenByKeyboard) {
    SetFocus(main);
    struct Case {
        const char* name;
        // Queues all keys of a case before the single Pump, and the menu loop then reads the rest
        // from the queue, so Drive is not needed.
        std::function<void()> keys;
        std::vector<UINT> expected;
    };
    std::vector<Case> cases = {
        {"Alt, Down, Enter",
         [] {
             pt::PressKey(VK_MENU);
             pt::PressKey(VK_DOWN);
             pt::PressKey(VK_RETURN);
         },
         {MAKEWPARAM(kOpen, 0)}},
        {"F10, Right, Down, Down, Enter",
         [] {
             // F10 selects File and Right moves to Edit. The first Down opens the popup on Copy,
             // the second goes to Paste, and Enter chooses it.
             pt::PressKey(VK_F10);
             pt::PressKey(VK_RIGHT);
             pt::PressKey(VK_DOWN);
             pt::PressKey(VK_DOWN);
             pt::PressKey(VK_RETURN);
         },
         {MAKEWPARAM(kPaste, 0)}},
        {"Alt+F and the item's mnemonic",
         [] {
             // The flags after the key are Shift, Ctrl and Alt, in that order.
             pt::PressKey('F', false, false, true);
             pt::TypeText("o");
         },
         {MAKEWPARAM(kOpen, 0)}},
        {"into a submenu with its mnemonic",
         [] {
             pt::PressKey('F', false, false, true);
             // The r opens the Recent submenu, and the 1 is the mnemonic of its only entry.
             pt::TypeText("r1");
         },
         {MAKEWPARAM(kRecent1, 0)}},
        {"Esc twice backs out",
         [] {
             pt::PressKey('E', false, false, true);
             pt::PressKey(VK_ESCAPE);
             pt::PressKey(VK_ESCAPE);
         },
         {}},
        {"a greyed item's mnemonic does nothing",
         [] {
             pt::PressKey('F', false, false, true);
             pt::TypeText("x");
             // The refused mnemonic leaves the popup open, so two Escapes are still needed to
             // close popup and bar.
             pt::PressKey(VK_ESCAPE);
             pt::PressKey(VK_ESCAPE);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        c.keys();
        Pump();
        EXPECT_EQ(commands, c.expected);
        EXPECT_TRUE(pt::MenuPopups().empty());
        // A capture left behind by the menu would send later mouse input to the wrong window.
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(Menus, MenuBarIsDrawnWithTheHighlightedItem) {
    RECT item = pt::MenuBarItemRect(main, 1);
    RECT wr;
    GetWindowRect(main, &wr);
    // A pixel inside the Edit item, in window coordinates.
    POINT corner{item.left + 1 - wr.left, item.top + 1 - wr.top};
    auto barPixel = [&] {
        HDC dc = GetWindowDC(main);
        COLORREF c = GetPixel(dc, corner.x, corner.y);
        ReleaseDC(main, dc);
        return c;
    };
    COLORREF highlighted = 0;
    Drive({
        [&] { pt::PressKey(VK_MENU); },
        [&] { pt::PressKey(VK_RIGHT); },
        [&] {
            // Read while the menu is still active, since the highlight goes away when Escape ends
            // it.
            highlighted = barPixel();
            pt::PressKey(VK_ESCAPE);
        },
    });
    EXPECT_EQ(highlighted, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(barPixel(), GetSysColor(COLOR_MENU));
    // Compares what is shown for the window with the window's own pixels, so a bar that was drawn
    // but never presented fails here.
    EXPECT_EQ(pt::ShownWindowPixels(main, false).ColorAt(corner.x, corner.y),
              pt::ReadWindowPixels(main, false).ColorAt(corner.x, corner.y));
}

TEST_F(Menus, LoadMenuBuildsFromTheResources) {
    // The tables refer to each other and are used after registration, so they are static and built
    // from the innermost level outwards.
    static const platform::MenuItemResource fileItems[] = {
        {0, 40, "&New\tCtrl+N", {}},
        {platform::kMenuItemSeparator, 0, "", {}},
        {platform::kMenuItemGrayed, 41, "&Close", {}},
    };
    static const platform::MenuItemResource barItems[] = {
        {platform::kMenuItemPopup, 0, "&File", fileItems},
    };
    static const platform::MenuResource menus[] = {{1, barItems}};
    static const platform::ResourceModule module{menus, {}, {}, {}, {}};
    const platform::ResourceModule* previous = platform::RegisterResourceModule(&module);
    HMENU m = LoadMenuA(TestInstance(), MAKEINTRESOURCEA(1));
    ASSERT_NE(m, nullptr);
    // Fetched before DestroyMenu, because the popup cannot be reached through its parent
    // afterwards.
    HMENU file = GetSubMenu(m, 0);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(file, 41, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(LoadMenuA(TestInstance(), MAKEINTRESOURCEA(2)), nullptr);
    EXPECT_TRUE(DestroyMenu(m));
    EXPECT_FALSE(IsMenu(file)) << "destroying a menu destroys its popups";
    // Puts the earlier module back, so later tests do not find this menu.
    platform::RegisterResourceModule(previous);
}

// Extends the menu fixture with an accelerator table and a second top-level window whose child has
// the focus. Keys are thus addressed to a window other than main, which is the one that should
// receive the commands.
class Accelerators : public Menus {
protected:
    void SetUp() override {
        Menus::SetUp();
        ACCEL entries[] = {
            {FVIRTKEY | FCONTROL, 'O', static_cast<WORD>(kOpen)},
            {FVIRTKEY, VK_DELETE, 900},
            {FVIRTKEY | FSHIFT, VK_NEXT, 901},
            {FVIRTKEY | FALT, VK_F4, static_cast<WORD>(kExit)},
        };
        table = CreateAcceleratorTableA(entries, 4);
        other = Top("movie", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {600, 0, 800, 200}, main);
        edit = Child(other, 1, {0, 0, 100, 20});
        Handlers()[edit] = [this](HWND, UINT m, WPARAM w, LPARAM, LRESULT&) {
            if (m == WM_KEYDOWN) editKeys.push_back(static_cast<UINT>(w));
            return false;
        };
        SetFocus(edit);
        Pump();
    }

    // The main loop's order: the accelerators first, else translate and dispatch.
    void Loop() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A translated key skips the rest, so it gives no character and never reaches the
            // focused window. Main is passed instead of the message's own window, as the commands
            // are meant for it.
            if (TranslateAcceleratorA(main, table, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    HACCEL table = nullptr;
    HWND other = nullptr;
    HWND edit = nullptr;
    std::vector<UINT> editKeys;
};

TEST_F(Accelerators, KeysOfAnyWindowBecomeTheMainWindowsCommands) {
    pt::PressKey('O', false, true);
    pt::PressKey(VK_DELETE);
    pt::PressKey(VK_NEXT, true);
    pt::PressKey(VK_NEXT); // without Shift: no entry
    Loop();
    // The high word 1 marks a command that came from an accelerator.
    EXPECT_EQ(commands,
              (std::vector<UINT>{MAKEWPARAM(kOpen, 1), MAKEWPARAM(900, 1), MAKEWPARAM(901, 1)}));
    EXPECT_EQ(std::count(editKeys.begin(), editKeys.end(), static_cast<UINT>(VK_DELETE)), 0)
        << "a translated key is used up";
    // Page Down was pressed twice, but the press with Shift was translated, so the edit window
    // sees only the plain one.
    EXPECT_EQ(std::count(editKeys.begin(), editKeys.end(), static_cast<UINT>(VK_NEXT)), 1);
}

TEST_F(Accelerators, GreyedMenuItemsAndADisabledWindowGiveNoCommand) {
    // Forgets earlier popup messages, so the check below sees only those caused by the
    // accelerator.
    popupsInitialised.clear();
    pt::PressKey(VK_F4, false, false, true); // Exit is greyed in the File menu
    Loop();
    EXPECT_TRUE(commands.empty());
    ASSERT_FALSE(popupsInitialised.empty()) << "the window could update the menu first";
    // While main is disabled TranslateAcceleratorA leaves the key alone, so Loop dispatches it to
    // the edit window.
    EnableWindow(main, FALSE);
    pt::PressKey('O', false, true);
    Loop();
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(std::count(editKeys.begin(), editKeys.end(), static_cast<UINT>('O')), 1)
        << "not translated: the key goes on to its window";
}

} // namespace
