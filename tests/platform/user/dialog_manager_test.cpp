// Modal dialogs on the blank template, driven by injected keys and clicks.
#include "wm_test_support.h"

#include "platform/testing/failure_injection.h"

#include <string>

using namespace wmtest;
namespace pt = platform::testing;

namespace {

// The button ids differ from IDOK and IDCANCEL, so the recorded commands show whether a dialog was
// ended by a click or by Enter or Esc.
constexpr int kOk = 10001;
constexpr int kCancel = 10002;
constexpr int kEdit = 100;
constexpr int kNested = 10003;

// A push button that reports its click to the parent, as the toolkit's buttons do.
LRESULT CALLBACK ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The command is sent, not posted, so the dialog procedure has handled it, and may have called
    // EndDialog, before this call returns.
    if (m == WM_LBUTTONUP)
        SendMessageA(GetParent(h), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(h)),
                     reinterpret_cast<LPARAM>(h));
    return DefWindowProcA(h, m, w, l);
}

// An edit field: takes characters, keeps Enter only when multi-line, selects all on EM_SETSEL.
struct EditState {
    std::string text;
    int selectAll = 0;
};
// Keyed by window and kept for the whole run of the program, so that a test can still read an
// edit's text after its dialog has been destroyed.
std::map<HWND, EditState>& Edits() {
    static std::map<HWND, EditState> edits;
    return edits;
}
LRESULT CALLBACK EditProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_GETDLGCODE: {
        // DLGC_WANTTAB is left out, so Tab still moves the focus. DLGC_HASSETSEL makes the dialog
        // manager select the text when Tab brings the focus here.
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        auto* msg = reinterpret_cast<MSG*>(l);
        // The message pointer is null when the dialog manager asks in general and not about one
        // key, hence the check. All keys are claimed for Enter alone, so Esc still cancels the
        // dialog.
        if ((GetWindowLongA(h, GWL_STYLE) & 0x1000) && msg && msg->wParam == VK_RETURN)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_CHAR:
        Edits()[h].text += static_cast<char>(w);
        return 0;
    case 0x00B1:
        ++Edits()[h].selectAll;
        return 0;
    default:
        return DefWindowProcA(h, m, w, l);
    }
}

// What one dialog is told to do and what was seen of it. A test sets endInInit and editStyle
// before the run; the procedure fills in the handles and commands. visibleAtInit starts as true so
// that finding false proves that WM_INITDIALOG was handled.
struct DialogRun {
    HWND hwnd = nullptr;
    HWND edit = nullptr;
    HWND ok = nullptr;
    HWND cancel = nullptr;
    HWND nestedButton = nullptr;
    bool ownerDisabledWhileShown = false;
    bool visibleAtInit = true;
    bool endInInit = false;
    DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
    std::vector<UINT> commands;
};
DialogRun* current = nullptr;
// A stack of the dialogs under way, innermost last. It holds pointers to local variables, so each
// push needs its pop before the variable goes out of scope.
std::vector<DialogRun*> runs;

// Serves the outer and the nested dialog alike. A window that is already known is looked up by its
// handle; one still being created belongs to the last entry of runs, so that entry must be pushed
// before DialogBoxParamA is called.
INT_PTR CALLBACK TestDialogProc(HWND h, UINT m, WPARAM w, LPARAM) {
    DialogRun& run = *runs.back();
    for (DialogRun* r : runs)
        if (r->hwnd == h) current = r;
    switch (m) {
    case WM_INITDIALOG: {
        // Recorded before anything else, so that the dialog hook and later messages can find this
        // run.
        run.hwnd = h;
        current = &run;
        run.visibleAtInit = IsWindowVisible(h);
        if (run.endInInit) {
            EndDialog(h, -7);
            return TRUE;
        }
        SetWindowPos(h, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
        auto make = [h](const char* cls, int id, DWORD style, int x) {
            return CreateWindowExA(0, cls, "", style, x, 10, 60, 24, h,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   TestInstance(), nullptr);
        };
        // The order of creation is the tab order: edit, OK, Cancel. The last button has no
        // WS_TABSTOP and can be reached by a click only.
        run.edit = make("TestEdit", kEdit, run.editStyle, 10);
        run.ok = make("TestButton", kOk, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 80);
        run.cancel = make("TestButton", kCancel, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 150);
        run.nestedButton = make("TestButton", kNested, WS_CHILD | WS_VISIBLE, 220);
        // TRUE leaves it to the dialog manager to put the focus on the first tab stop.
        return TRUE;
    }
    case WM_COMMAND: {
        // Binds the run now, because the messages of a nested dialog change current before the
        // nested case gets to store its result.
        DialogRun& self = *current;
        self.commands.push_back(LOWORD(w));
        switch (LOWORD(w)) {
        case IDOK:
        case kOk:
            EndDialog(h, 1);
            break;
        case IDCANCEL:
        case kCancel:
            EndDialog(h, 2);
            break;
        case kNested: {
            DialogRun inner;
            runs.push_back(&inner);
            // Blocks until the inner dialog ends, so the local run outlives it. Its result is
            // logged with 1000 added to keep it apart from command ids: Esc returns 2 and is
            // logged as 1002.
            INT_PTR r =
                DialogBoxParamA(TestInstance(), MAKEINTRESOURCEA(12001), h, TestDialogProc, 0);
            runs.pop_back();
            self.commands.push_back(static_cast<UINT>(1000 + r));
            break;
        }
        default:
            break;
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

class Dialogs : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefDlgProcA;
        // DefDlgProcA keeps its state in these extra window bytes. The two control classes reuse
        // the structure, so the count is set back to 0 for them.
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hInstance = TestInstance();
        wc.lpszClassName = "XLibDialog";
        ASSERT_NE(RegisterClassA(&wc), 0);
        wc.cbWndExtra = 0;
        wc.lpfnWndProc = ButtonProc;
        wc.lpszClassName = "TestButton";
        ASSERT_NE(RegisterClassA(&wc), 0);
        wc.lpfnWndProc = EditProc;
        wc.lpszClassName = "TestEdit";
        ASSERT_NE(RegisterClassA(&wc), 0);
        owner = Top("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 640, 480});
        Pump();
    }

    // Runs a dialog; step is called once it shows to queue the input that drives it.
    INT_PTR Run(DialogRun& run, std::function<void(DialogRun&)> step, HWND ownerWindow = nullptr) {
        // Must come before the dialog is created, since TestDialogProc takes its run from the end
        // of the list.
        runs.push_back(&run);
        // The hook is called for nested dialogs too, so it finds the run by window and calls step
        // for the outer one only. Checking the owner here catches the moment when the dialog is up
        // and the owner must be disabled.
        pt::SetDialogHook([&](HWND dialog, const std::string& cls) {
            EXPECT_EQ(cls, "XLibDialog");
            DialogRun* r = nullptr;
            for (DialogRun* candidate : runs)
                if (candidate->hwnd == dialog) r = candidate;
            ASSERT_NE(r, nullptr);
            r->ownerDisabledWhileShown = !IsWindowEnabled(owner);
            if (r == &run) step(run);
        });
        INT_PTR result = DialogBoxParamA(TestInstance(), MAKEINTRESOURCEA(12001),
                                         ownerWindow ? ownerWindow : owner, TestDialogProc, 0);
        runs.pop_back();
        return result;
    }

    // The result is in screen coordinates, which is what the injected clicks take.
    static POINT Center(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    HWND owner = nullptr;
};

TEST_F(Dialogs, TabTypingAndEnterEndWithOk) {
    DialogRun run;
    INT_PTR result = Run(run, [](DialogRun& r) {
        EXPECT_EQ(GetFocus(), r.edit) << "the first tab stop has the focus";
        pt::TypeText("ab");
        pt::PressKey(VK_TAB);
        pt::PressKey(VK_TAB, true); // back to the edit, which selects its text
        pt::TypeText("c");
        pt::PressKey(VK_RETURN);
    });
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(run.visibleAtInit);
    EXPECT_TRUE(run.ownerDisabledWhileShown);
    // The test's edit only counts selections and doesn't replace the selected text, so the "c" is
    // appended and doesn't overwrite "ab".
    EXPECT_EQ(Edits()[run.edit].text, "abc");
    // One selection, for the return by Shift+Tab.
    EXPECT_EQ(Edits()[run.edit].selectAll, 1);
    EXPECT_EQ(run.commands, (std::vector<UINT>{IDOK}));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_FALSE(IsWindow(run.hwnd));
}

TEST_F(Dialogs, TabReachesTheButtonsAndEscCancels) {
    DialogRun run;
    HWND focusAfterTabs = nullptr;
    INT_PTR result = Run(run, [&](DialogRun&) {
        pt::PressKey(VK_TAB);
        pt::PressKey(VK_TAB);
        // The tabs are only queued at this point. The poll hook runs later, from the dialog's
        // loop, and can read the focus they lead to; the null check makes it press Esc once.
        pt::SetPollHook([&](const platform::PollInfo&) {
            if (focusAfterTabs == nullptr) {
                focusAfterTabs = GetFocus();
                pt::PressKey(VK_ESCAPE);
            }
        });
    });
    // The hook refers to local variables of this test, so it is removed before they go away.
    pt::SetPollHook(nullptr);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(focusAfterTabs, run.cancel) << "the button without WS_TABSTOP is skipped";
    EXPECT_EQ(run.commands, (std::vector<UINT>{IDCANCEL}));
}

TEST_F(Dialogs, ClickOnAButtonEndsTheDialogAndClicksOnTheOwnerBeep) {
    DialogRun run;
    unsigned beepsBefore = pt::Headless().BeepCount();
    INT_PTR result = Run(run, [&](DialogRun& r) {
        // This point is inside the 640 by 480 owner. The beep count rises by one and the command
        // list holds the Cancel click alone, so the first click must not reach any button.
        POINT inOwner{600, 400};
        pt::Click(inOwner.x, inOwner.y); // disabled by the dialog: a beep, nothing else
        POINT c = Center(r.cancel);
        pt::Click(c.x, c.y);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(pt::Headless().BeepCount(), beepsBefore + 1);
    EXPECT_EQ(run.commands, (std::vector<UINT>{kCancel}));
}

TEST_F(Dialogs, MultiLineEditKeepsEnter) {
    DialogRun run;
    run.editStyle |= 0x1000 | 0x4; // ES_WANTRETURN | ES_MULTILINE
    INT_PTR result = Run(run, [](DialogRun&) {
        // The "\r" is Enter in the middle of the typing. If the edit didn't claim it, the dialog
        // would end with 1 and the "y" would be lost.
        pt::TypeText("x\ry");
        pt::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Edits()[run.edit].text, "x\ry");
}

TEST_F(Dialogs, NestedDialogsEachReturnTheirOwnValue) {
    DialogRun run;
    INT_PTR result = Run(run, [&](DialogRun& r) {
        POINT c = Center(r.nestedButton);
        pt::Click(c.x, c.y);
        // Driven once the inner dialog shows: Esc ends it, then Enter the outer one.
        pt::SetDialogHook([&](HWND inner, const std::string&) {
            EXPECT_NE(inner, r.hwnd);
            EXPECT_FALSE(IsWindowEnabled(r.hwnd)) << "the outer dialog owns the inner one";
            pt::PressKey(VK_ESCAPE);
            pt::SetPollHook([&](const platform::PollInfo& info) {
                // Waits until the outer dialog's own loop is polling and its window is active
                // again; an Enter pressed earlier could go to the inner dialog. The hook removes
                // itself first, so the key is pressed once.
                if (info.modal == platform::ModalLoopKind::Dialog && info.modalWindow == r.hwnd &&
                    GetActiveWindow() == r.hwnd) {
                    pt::SetPollHook(nullptr);
                    pt::PressKey(VK_RETURN);
                }
            });
        });
    });
    EXPECT_EQ(result, 1);
    // The click on the nested button, the inner result 2 plus 1000, then Enter in the outer
    // dialog.
    EXPECT_EQ(run.commands, (std::vector<UINT>{kNested, 1002, IDOK}));
}

TEST_F(Dialogs, EndDialogInsideInitDialogNeverShows) {
    DialogRun run;
    run.endInInit = true;
    bool hookRan = false;
    INT_PTR result = Run(run, [&](DialogRun&) { hookRan = true; });
    // A negative value passed to EndDialog must come back unchanged.
    EXPECT_EQ(result, -7);
    EXPECT_FALSE(hookRan);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(Dialogs, QuitEndsTheLoopAndIsPostedAgain) {
    DialogRun run;
    INT_PTR result = Run(run, [](DialogRun&) { PostQuitMessage(5); });
    // No EndDialog was called, so the result is 0. The quit message must be back in the queue with
    // its exit code, or the program's outer loop would never learn that it should end.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(Dialogs, OwnerThatIsGoneGivesAnOwnerlessDialogAndFailuresGiveMinusOne) {
    // The handle is destroyed before it is used as the owner; the dialog must still run and end
    // normally on Enter.
    HWND gone = Top("gone");
    DestroyWindow(gone);
    DialogRun run;
    INT_PTR result = Run(
        run, [](DialogRun&) { pt::PressKey(VK_RETURN); }, gone);
    EXPECT_EQ(result, 1);
    pt::FailNext(platform::FailurePoint::DialogBox);
    EXPECT_EQ(DialogBoxParamA(TestInstance(), MAKEINTRESOURCEA(12001), owner, TestDialogProc, 0),
              -1);
    // This -1 comes without an injected failure, from the template id 12002.
    EXPECT_EQ(DialogBoxParamA(TestInstance(), MAKEINTRESOURCEA(12002), owner, TestDialogProc, 0),
              -1);
}

TEST_F(Dialogs, BlankTemplateGivesA400By200ClientTitledByNobody) {
    INT_PTR result = DialogBoxParamA(
        TestInstance(), MAKEINTRESOURCEA(12001), owner,
        [](HWND h, UINT m, WPARAM, LPARAM) -> INT_PTR {
            if (m != WM_INITDIALOG) return FALSE;
            RECT r;
            GetClientRect(h, &r);
            EXPECT_EQ(r.right, 400);
            EXPECT_EQ(r.bottom, 200);
            // WS_VISIBLE is set on both sides, so the comparison holds whether or not the window
            // is shown yet.
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) | WS_VISIBLE,
                      0x80C80080u | WS_VISIBLE);
            EXPECT_EQ(GetWindowTextLengthA(h), 0);
            EndDialog(h, 3);
            return TRUE;
        },
        0);
    EXPECT_EQ(result, 3);
}

} // namespace

namespace {

// Global because the dialog procedure is a plain function and can't capture it.
HBRUSH redBrush = nullptr;

INT_PTR CALLBACK ColouredDialogProc(HWND h, UINT m, WPARAM, LPARAM) {
    // For this message the procedure's return value is the brush itself, not a handled flag with
    // the result stored elsewhere.
    if (m == WM_CTLCOLORDLG) return reinterpret_cast<INT_PTR>(redBrush);
    if (m == WM_INITDIALOG) return TRUE;
    (void)h;
    return FALSE;
}

TEST_F(Dialogs, BackgroundIsTheBrushOfCtlColorDlg) {
    redBrush = CreateSolidBrush(RGB(255, 0, 0));
    COLORREF seen = 0;
    pt::SetDialogHook([&](HWND dialog, const std::string&) {
        // The pixel is read from the dialog's own loop, not from the dialog hook. Once a colour
        // has been seen the hook does nothing, so the dialog is ended only once.
        pt::SetPollHook([&, dialog](const platform::PollInfo&) {
            if (seen != 0) return;
            HDC dc = GetDC(dialog);
            // The middle of the 400 by 200 client area; this procedure creates no controls that
            // could cover it.
            seen = GetPixel(dc, 200, 100);
            ReleaseDC(dialog, dc);
            EndDialog(dialog, 9);
        });
    });
    EXPECT_EQ(
        DialogBoxParamA(TestInstance(), MAKEINTRESOURCEA(12001), owner, ColouredDialogProc, 0), 9);
    pt::SetPollHook(nullptr);
    EXPECT_EQ(seen, RGB(255, 0, 0));
    // The brush must outlive the dialog that paints with it, so it is deleted last.
    DeleteObject(redBrush);
}

} // namespace
