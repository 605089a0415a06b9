// A modal dialog with one control of each kind, driven only by injected keys and clicks: the
// user types into the edits, moves between the controls with Tab and Shift+Tab, picks from the
// list and the combo box by keys, type-ahead and mouse, scrolls with the bar's arrows, keys and
// thumb, and ends the dialog with Enter; Enter and Esc reach the controls that want them.
#include "controls_test_support.h"

#include <deque>
#include <functional>

using namespace ctltest;

namespace {

enum : int { kName = 101, kNotes = 102, kList = 103, kCombo = 104, kBar = 105 };

struct Outcome {
    HWND dialog = nullptr;
    std::map<int, HWND> controls;
    std::string name, notes, combo;
    int list = -1, comboIndex = -1, bar = -1;
    std::vector<std::pair<int, int>> notices; // (id, code)
    std::vector<int> barCodes;
};
Outcome* outcome = nullptr;

INT_PTR CALLBACK DialogProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    Outcome& o = *outcome;
    switch (m) {
    case WM_INITDIALOG: {
        o.dialog = h;
        SetWindowPos(h, nullptr, 0, 0, 420, 300, SWP_NOMOVE | SWP_NOZORDER);
        auto make = [&](const char* cls, int id, DWORD style, RECT r, const char* text = "") {
            HWND c = CreateWindowExA(
                0, cls, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top, h,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
            o.controls[id] = c;
            return c;
        };
        make("EDIT", kName, 0x50810080, {10, 10, 200, 32});
        make("EDIT", kNotes, 0x50B110C4, {10, 40, 200, 140});
        HWND list = make("LISTBOX", kList, 0x50210100 | WS_BORDER | LBS_NOTIFY | LBS_SORT,
                         {210, 10, 330, 110});
        for (const char* s : {"oak", "ash", "birch", "beech", "elm", "fir", "lime", "pine", "yew"})
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        HWND combo = make("COMBOBOX", kCombo, 0x50210400 | CBS_DROPDOWNLIST, {210, 120, 330, 240});
        for (const char* s : {"Small", "Medium", "Large", "Huge"})
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        HWND bar = make("SCROLLBAR", kBar, 0x50010000 | SBS_VERT, {340, 10, 356, 210});
        SetScrollRange(bar, SB_CTL, 0, 20, FALSE);
        return TRUE;
    }
    case WM_VSCROLL: {
        HWND bar = reinterpret_cast<HWND>(l);
        int pos = GetScrollPos(bar, SB_CTL);
        o.barCodes.push_back(LOWORD(w));
        switch (LOWORD(w)) {
        case SB_LINEUP:
            --pos;
            break;
        case SB_LINEDOWN:
            ++pos;
            break;
        case SB_PAGEUP:
            pos -= 5;
            break;
        case SB_PAGEDOWN:
            pos += 5;
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            pos = 20;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            pos = static_cast<SHORT>(HIWORD(w));
            break;
        default:
            break;
        }
        SetScrollPos(bar, SB_CTL, pos, TRUE);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {
            auto text = [&](int id) {
                char s[256] = {0};
                GetDlgItemTextA(h, id, s, sizeof s);
                return std::string(s);
            };
            o.name = text(kName);
            o.notes = text(kNotes);
            o.combo = text(kCombo);
            o.list = static_cast<int>(SendDlgItemMessageA(h, kList, LB_GETCURSEL, 0, 0));
            o.comboIndex = static_cast<int>(SendDlgItemMessageA(h, kCombo, CB_GETCURSEL, 0, 0));
            o.bar = GetScrollPos(GetDlgItem(h, kBar), SB_CTL);
            EndDialog(h, LOWORD(w));
        } else {
            o.notices.emplace_back(LOWORD(w), static_cast<SHORT>(HIWORD(w)));
        }
        return TRUE;
    default:
        return FALSE;
    }
}

class ControlsDialog : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefDlgProcA;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hInstance = wmtest::TestInstance();
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        wc.lpszClassName = "XLibDialog";
        ASSERT_NE(RegisterClassA(&wc), 0);
        outcome = &result;
    }
    void TearDown() override {
        pt::SetPollHook(nullptr);
        outcome = nullptr;
        ControlsTest::TearDown();
    }

    // Runs the dialog; each step runs when the dialog's loop finds the queue empty.
    INT_PTR Run(std::deque<std::function<void()>> steps) {
        pt::SetPollHook([steps](const platform::PollInfo& info) mutable {
            if (info.modal != platform::ModalLoopKind::Dialog || steps.empty()) return;
            auto step = steps.front();
            steps.pop_front();
            step();
        });
        return DialogBoxParamA(wmtest::TestInstance(), MAKEINTRESOURCEA(12001), top, DialogProc, 0);
    }
    HWND C(int id) { return result.controls[id]; }
    static void ClickScreen(HWND h, int x, int y) {
        POINT p = Screen(h, x, y);
        pt::Click(p.x, p.y);
    }
    int Focused() { return GetDlgCtrlID(GetFocus()); }

    Outcome result;
};

TEST_F(ControlsDialog, EveryControlIsReachedAndUsedByKeysAndMouse) {
    std::vector<int> focusSeen;
    auto note = [&] { focusSeen.push_back(Focused()); };
    INT_PTR r = Run({
        [&] {
            note();
            pt::TypeText("Anna");
        },
        [&] { pt::PressKey(VK_TAB); },
        // The multi-line edit keeps Enter; its text was selected by the tab.
        [&] {
            note();
            pt::TypeText("one");
            pt::PressKey(VK_RETURN);
            pt::TypeText("two");
        },
        [&] { pt::PressKey(VK_TAB); },
        [&] {
            note();
            pt::PressKey(VK_DOWN);
            pt::PressKey(VK_DOWN);
        },                          // ash, beech
        [&] { pt::TypeText("p"); }, // pine
        [&] { pt::PressKey(VK_TAB); },
        // Alt+Down opens the combo box; Enter chooses in it and leaves the dialog open.
        [&] {
            note();
            pt::PressKey(VK_DOWN, false, false, true);
        },
        [&] {
            pt::PressKey(VK_DOWN);
            pt::PressKey(VK_DOWN);
            pt::PressKey(VK_RETURN);
        },
        [&] { pt::PressKey(VK_TAB); },
        [&] {
            note();
            pt::PressKey(VK_NEXT);
            pt::PressKey(VK_DOWN);
        }, // 5, 6
        // Mouse: the bar's down arrow, then its thumb dragged to the bottom.
        [&] { ClickScreen(C(kBar), 8, 192); }, // 7
        [&] {
            POINT grab = Screen(C(kBar), 8, 16 + 7 * (168 - 16) / 20 + 4);
            POINT end = Screen(C(kBar), 8, 199);
            pt::MoveMouse(grab.x, grab.y);
            pt::PressButton(grab.x, grab.y);
            pt::MoveMouse(end.x, end.y);
            pt::ReleaseButton(end.x, end.y);
        },
        [&] {
            pt::PressKey(VK_HOME);
            pt::PressKey(VK_DOWN);
        }, // 0, 1
        // Shift+Tab goes back to the combo box; a click opens it and a click on an item picks.
        [&] { pt::PressKey(VK_TAB, true); },
        [&] {
            note();
            ClickScreen(C(kCombo), 40, 8);
        },
        [&] {
            HWND list = pt::FindWindowOfClass("ComboLBox");
            RECT item;
            SendMessageA(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item));
            ClickScreen(list, 10, (item.top + item.bottom) / 2); // Small Medium Large Huge: Huge
        },
        // A click on the list's top item picks it (the list scrolled to show "pine": the top is
        // "birch"); a click in the name edit puts the caret after "An".
        [&] {
            RECT item;
            SendMessageA(C(kList), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
            ClickScreen(C(kList), 10, (item.top + item.bottom) / 2);
        },
        [&] {
            LRESULT at = SendMessageA(C(kName), EM_POSFROMCHAR, 2, 0);
            ClickScreen(C(kName), static_cast<SHORT>(LOWORD(at)) + 1, 8);
        },
        [&] {
            note();
            pt::TypeText("n");
            pt::PressKey(VK_END);
            pt::TypeText("!");
        },
        [&] { pt::PressKey(VK_RETURN); },
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(focusSeen, (std::vector<int>{kName, kNotes, kList, kCombo, kBar, kCombo, kName}));
    EXPECT_EQ(result.name, "Annna!");
    EXPECT_EQ(result.notes, "one\r\ntwo");
    EXPECT_EQ(result.list, 2); // ash beech birch elm fir lime oak pine yew: birch
    EXPECT_EQ(result.comboIndex, 3);
    EXPECT_EQ(result.combo, "Huge");
    EXPECT_EQ(result.bar, 1);
    EXPECT_EQ(result.barCodes,
              (std::vector<int>{SB_PAGEDOWN, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL, SB_LINEDOWN,
                                SB_ENDSCROLL, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL, SB_TOP,
                                SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL}));
    auto count = [&](int id, int code) {
        return std::count(result.notices.begin(), result.notices.end(), std::make_pair(id, code));
    };
    EXPECT_EQ(count(kList, LBN_SELCHANGE), 4);
    EXPECT_EQ(count(kCombo, CBN_DROPDOWN), 2);
    EXPECT_EQ(count(kCombo, CBN_SELENDOK), 2);
    EXPECT_EQ(count(kCombo, CBN_CLOSEUP), 2);
    EXPECT_EQ(count(kName, EN_CHANGE), 6);
    EXPECT_FALSE(IsWindow(result.dialog));
}

TEST_F(ControlsDialog, EscapeClosesAnOpenComboListFirstAndThenTheDialog) {
    INT_PTR r = Run({
        [&] { ClickScreen(C(kCombo), 40, 8); },
        [&] { pt::PressKey(VK_ESCAPE); },
        [&] {
            EXPECT_EQ(pt::FindWindowOfClass("ComboLBox"), nullptr);
            pt::PressKey(VK_ESCAPE);
        },
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(result.comboIndex, 0);
}

TEST_F(ControlsDialog, EnterInASingleLineEditIsTheDialogsOk) {
    INT_PTR r = Run({
        [&] {
            pt::TypeText("x");
            pt::PressKey(VK_RETURN);
        },
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(result.name, "x");
}

} // namespace
