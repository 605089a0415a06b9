// Modal dialogs: how Enter, Esc, close and the OK and Cancel buttons end them, the CanClose rule,
// the edit-keeps-Enter flag, centring, the sunken frames, and failures on the way in.
#include "toolkit_test_support.h"

#include "platform/testing/failure_injection.h"
#include "toolkit/dialog.h"
#include "toolkit/text_button.h"
#include "toolkit/toolkit_settings.h"

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// Runs small modal dialogs to their end and checks the status Create returns, the events logged on
// the way and the state of the windows. ProbeDialog writes its creation, CanClose calls and
// deletion to the shared Events() log, and keeps what it saw in fields. Run hooks the polls of the
// dialog's loop and calls Create, which returns once the dialog has ended, so input and checks on
// the live dialog go in the steps. The object is deleted by then, and a step has to copy out
// whatever the test wants to compare later.
constexpr int kClientWidth = 300;
constexpr int kClientHeight = 150;
constexpr int kEditId = 300;

// Tests set withEdit and canClose before Create, as they are read while the dialog is starting or
// closing.
class ProbeDialog : public XLibDialog {
public:
    explicit ProbeDialog(WindowBase* owner, std::int16_t centreIt = 1)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, centreIt) {
        ok = new XLibTButton(this, "OK", IdOk, 10, 100, 80, 24, 0x200, 0, 0, 0);
        cancel = new XLibTButton(this, "Cancel", IdCancel, 100, 100, 80, 24, 0x200, 0, 0, 0);
    }
    ~ProbeDialog() override { Events().push_back("delete dialog"); }
    void OnCreated() override {
        Events().push_back("created dialog");
        // Recorded here rather than checked later, because the point is whether the buttons have
        // their windows by the time OnCreated is called.
        createdWithControls = IsWindow(ok->hwnd) && IsWindow(cancel->hwnd);
        const int frame = GetSystemMetrics(SM_CXDLGFRAME);
        // The size is given as a client area plus frames and caption. The centring test relies on
        // it being set here, before the dialog is placed.
        SetWindowPos(hwnd, nullptr, 0, 0, kClientWidth + 2 * frame,
                     kClientHeight + 2 * frame + GetSystemMetrics(SM_CYCAPTION),
                     SWP_NOMOVE | SWP_NOZORDER);
        SetWindowTextA(hwnd, "Probe");
        // A plain window with no toolkit object behind it. For a child window the menu argument
        // carries the control id, hence the cast.
        if (withEdit)
            edit =
                CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 100, 20,
                                hwnd, reinterpret_cast<HMENU>(kEditId), TestInstance(), nullptr);
    }
    // Logs each request, so a test can tell a refused close from one where the dialog was not
    // asked. Returning 0 keeps the dialog open.
    int CanClose() override {
        Events().push_back("canclose dialog");
        return canClose;
    }
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM) override {
        if (message == WM_INITDIALOG) sawInitDialog = true;
        // The window is kept along with the id, because a command from a focused edit arrives with
        // the edit's window.
        if (message == WM_COMMAND) commands.push_back({LOWORD(wParam), window});
        return 0;
    }

    XLibTButton* ok = nullptr;
    XLibTButton* cancel = nullptr;
    HWND edit = nullptr;
    bool withEdit = false;
    int canClose = 1;
    bool createdWithControls = false;
    bool sawInitDialog = false;
    struct Command {
        int id;
        HWND hwnd;
    };
    std::vector<Command> commands;
};

LRESULT CALLBACK EditProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Asks for characters but not for all keys, so the dialog keeps Enter and Esc and turns them
    // into IDOK and IDCANCEL. With DLGC_WANTALLKEYS they would go to the edit instead.
    if (m == WM_GETDLGCODE) return DLGC_WANTCHARS | DLGC_HASSETSEL;
    return DefWindowProcA(h, m, w, l);
}

class DialogTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // With no flags set, Enter in an edit ends the dialog; the test of the other behaviour
        // sets its flag itself.
        GetToolkitSettings().flags = 0;
        WNDCLASSA wc{};
        wc.lpfnWndProc = EditProc;
        wc.hInstance = TestInstance();
        // Class names ignore case, so this is the class that ProbeDialog asks for as "EDIT".
        wc.lpszClassName = "Edit";
        ASSERT_NE(RegisterClassA(&wc), 0);
        owner = MakeTop("owner");
        ASSERT_EQ(owner->Create(), 0);
        Pump();
        // Drops what creating the owner logged, so that tests can compare the whole list.
        Events().clear();
    }
    void TearDown() override {
        owner->Destroy();
        ToolkitTest::TearDown();
    }
    // Runs the dialog; steps[i] runs at the i-th poll of its loop (the dialog idle, painted).
    WindowStatus Run(WindowBase* dialog, std::vector<std::function<void(HWND)>> steps) {
        // The hook holds its own copy of the steps and shares the index, so it depends on no
        // locals of this function.
        auto index = std::make_shared<size_t>(0);
        pt::SetPollHook([steps, index](const platform::PollInfo& info) {
            // Once the steps are used up the hook does nothing more. The last step must therefore
            // make the dialog end, or Create does not return.
            if (info.modal != platform::ModalLoopKind::Dialog || *index >= steps.size()) return;
            steps[(*index)++](info.modalWindow);
        });
        WindowStatus result = dialog->Create();
        pt::SetPollHook(nullptr);
        return result;
    }
    ProbeWindow* owner = nullptr;
};

void Key(UINT vk) {
    pt::PressKey(vk);
}

// A click in the middle of a window, queued for the loop that runs.
void Click(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    pt::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST_F(DialogTest, EnterEndsWithOkAfterCanCloseAndEscWithCancelWithoutIt) {
    auto* dialog = new ProbeDialog(owner);
    EXPECT_EQ(Run(dialog, {[](HWND) { Key(VK_RETURN); }}), StatusOk);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"created dialog", "canclose dialog", "delete dialog"}));
    // Cleared so that the second list shows Esc alone: the dialog is deleted without CanClose
    // being asked.
    Events().clear();
    EXPECT_EQ(Run(new ProbeDialog(owner), {[](HWND) { Key(VK_ESCAPE); }}), StatusCancel);
    EXPECT_EQ(Events(), (std::vector<std::string>{"created dialog", "delete dialog"}));
    EXPECT_TRUE(IsWindowEnabled(owner->hwnd));
}

TEST_F(DialogTest, CloseAndSystemEscEndWithCancel) {
    EXPECT_EQ(Run(new ProbeDialog(owner), {[](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); }}),
              StatusCancel);
    EXPECT_EQ(
        Run(new ProbeDialog(owner), {[](HWND d) { PostMessageA(d, WM_SYSKEYUP, VK_ESCAPE, 0); }}),
        StatusCancel);
    // The log was not cleared between the two runs, so this covers both ways of closing.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "canclose dialog"), 0);
}

TEST_F(DialogTest, TheOkAndCancelButtonsEndTheDialog) {
    auto* dialog = new ProbeDialog(owner);
    EXPECT_EQ(Run(dialog, {[dialog](HWND) { Click(dialog->ok->hwnd); }}), StatusOk);
    auto* other = new ProbeDialog(owner);
    EXPECT_EQ(Run(other, {[other](HWND) { Click(other->cancel->hwnd); }}), StatusCancel);
}

TEST_F(DialogTest, AVetoOfCanCloseKeepsTheDialogOpen) {
    auto* dialog = new ProbeDialog(owner);
    dialog->canClose = 0;
    bool stillOpen = false;
    // Enter is refused by CanClose, so a second poll comes and finds the dialog still visible. Esc
    // then ends it without asking, which is why the count below is 1 and not 2.
    EXPECT_EQ(Run(dialog, {[](HWND) { Key(VK_RETURN); },
                           [&stillOpen](HWND d) {
                               stillOpen = IsWindowVisible(d) != FALSE;
                               Key(VK_ESCAPE);
                           }}),
              StatusCancel);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "canclose dialog"), 1);
}

TEST_F(DialogTest, WithEditKeepsEnterOkAndCancelFromAFocusedEditGoToTheHandler) {
    GetToolkitSettings().flags = kEditKeepsEnter;
    auto* dialog = new ProbeDialog(owner);
    dialog->withEdit = true;
    std::vector<ProbeDialog::Command> seen;
    HWND edit = nullptr;
    // Under the flag neither Enter nor Esc ends the dialog; both become commands to the handler,
    // and WM_CLOSE has to finish it. The commands and the edit's handle are copied out first, as
    // the dialog is deleted before Run returns.
    EXPECT_EQ(Run(dialog, {[dialog](HWND) {
                               SetFocus(dialog->edit);
                               Key(VK_RETURN);
                           },
                           [](HWND) { Key(VK_ESCAPE); },
                           [&](HWND d) {
                               seen = dialog->commands;
                               edit = dialog->edit;
                               PostMessageA(d, WM_CLOSE, 0, 0);
                           }}),
              StatusCancel);
    // Stops the test here on any other count, since the lines below index both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].id, IDOK);
    EXPECT_EQ(seen[0].hwnd, edit) << "the handler gets the edit's window";
    EXPECT_EQ(seen[1].id, IDCANCEL);

    // Without the flag Enter in the edit ends the dialog.
    GetToolkitSettings().flags = 0;
    auto* plain = new ProbeDialog(owner);
    plain->withEdit = true;
    EXPECT_EQ(Run(plain, {[plain](HWND) {
                      SetFocus(plain->edit);
                      Key(VK_RETURN);
                  }}),
              StatusOk);
}

TEST_F(DialogTest, TheDialogIsCentredWithTheSizeItGaveItself) {
    auto* dialog = new ProbeDialog(owner);
    RECT r{};
    EXPECT_EQ(Run(dialog, {[&r](HWND d) {
                      // Measured while the dialog is up, as the window is gone once Run returns.
                      GetWindowRect(d, &r);
                      Key(VK_ESCAPE);
                  }}),
              StatusCancel);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    EXPECT_EQ(w, kClientWidth + 2 * GetSystemMetrics(SM_CXDLGFRAME));
    // The screen is 1024 by 768. The width is 300 plus two frames, so the left edge comes to 362
    // minus one frame; a frame of 3 gives a width of 306 and a left edge of 359.
    EXPECT_EQ(r.left, (1024 - w) >> 1);
    EXPECT_EQ(r.top, (768 - h) >> 1);
}

TEST_F(DialogTest, ControlsExistBeforeOnCreatedAndTheObjectNeverSeesWmInitDialog) {
    auto* dialog = new ProbeDialog(owner);
    // Both start with the opposite of the expected value, so the test fails if the step does not
    // run.
    bool withControls = false, sawInit = true;
    Run(dialog, {[&](HWND) {
            withControls = dialog->createdWithControls;
            sawInit = dialog->sawInitDialog;
            Key(VK_ESCAPE);
        }});
    EXPECT_TRUE(withControls);
    EXPECT_FALSE(sawInit);
}

TEST_F(DialogTest, FramesArePaintedSunkenOverTheBackground) {
    auto* dialog = new ProbeDialog(owner);
    // The frame covers 10 to 59 across and 10 to 29 down in dark grey along its top and left. The
    // white edges lie just past that, at 10 + 50 = 60 and 10 + 20 = 30.
    dialog->AddFrame(10, 10, 50, 20);
    // The button is at 10, 100 and measures 80 by 24, so its frame starts one pixel outside at 9,
    // 99 and has its white corner at 90, 124.
    dialog->AddControlFrame(dialog->ok);
    pt::PixelImage image;
    Run(dialog, {[&image](HWND d) {
            image = Pixels(d);
            Key(VK_ESCAPE);
        }});
    ASSERT_GT(image.width, 0);
    EXPECT_EQ(image.ColorAt(10, 10), kDarkGrey);
    EXPECT_EQ(image.ColorAt(10, 29), kDarkGrey);
    EXPECT_EQ(image.ColorAt(59, 10), kDarkGrey);
    EXPECT_EQ(image.ColorAt(10, 30), kWhite);
    EXPECT_EQ(image.ColorAt(60, 30), kWhite);
    EXPECT_EQ(image.ColorAt(60, 10), kWhite);
    // Inside the frame the background shows through, so just the outline is drawn.
    EXPECT_EQ(image.ColorAt(30, 20), kGrey);
    EXPECT_EQ(image.ColorAt(9, 99), kDarkGrey) << "one pixel outside the OK button";
    EXPECT_EQ(image.ColorAt(90, 124), kWhite);
}

TEST_F(DialogTest, TheFrameListHoldsForty) {
    auto* dialog = new ProbeDialog(owner);
    // The last call, with i at 40, finds the list full and is dropped. Slot 39 still holds the 39
    // from the call before it.
    for (int i = 0; i < 41; ++i) dialog->AddFrame(i, i, 5, 5);
    EXPECT_EQ(dialog->frameCount, kMaxDialogFrames);
    EXPECT_EQ(dialog->frameLeft[39], 39);
    // Running the dialog with a full list also brings it to its end, where it is deleted.
    Run(dialog, {[](HWND) { Key(VK_ESCAPE); }});
}

TEST_F(DialogTest, ADialogThatCannotStartIsDestroyedAndReportsIt) {
    auto* dialog = new ProbeDialog(owner);
    pt::FailNext(platform::FailurePoint::DialogBox);
    EXPECT_EQ(dialog->Create(), StatusDialogFailed);
    // No "created dialog" appears, as the failure comes before OnCreated, yet the object is still
    // deleted.
    EXPECT_EQ(Events(), (std::vector<std::string>{"delete dialog"}));
    // Slot 0 is left out; the others must hold nothing of the dialog or its buttons.
    for (int i = 1; i < kWindowRegistrySize; ++i)
        EXPECT_EQ(GetWindowRegistry().entries[i].object, nullptr) << i;
    EXPECT_TRUE(IsWindowEnabled(owner->hwnd));
}

// A control whose creation fails with a status of its own.
class FailingControl : public XLibTButton {
public:
    explicit FailingControl(WindowBase* parentObject)
        : XLibTButton(parentObject, "", 400, 0, 0, 10, 10, 0, 0, 0, 0) {}
    // Sets the failure before the window is made, and the dialog must hand back this very status.
    void PreCreate() override { status = StatusCreateFailed; }
};

// Without a class name the window class cannot be registered. The dialog reports this with a
// status for child classes, unlike the failure a control sets for itself.
class NamelessControl : public XLibTButton {
public:
    explicit NamelessControl(WindowBase* parentObject)
        : XLibTButton(parentObject, "", 401, 0, 0, 10, 10, 0, 0, 0, 0) {}
    void FillWindowClass(WNDCLASSA* windowClass) override { windowClass->lpszClassName = nullptr; }
};

TEST_F(DialogTest, AControlThatFailsEndsTheDialogBeforeItShowsWithTheControlsStatus) {
    bool shown = false;
    // The hook marks a dialog being shown, so shown staying false proves that the failure came
    // first.
    pt::SetDialogHook([&shown](HWND, const std::string&) { shown = true; });
    auto* dialog = new ProbeDialog(owner);
    // The control joins the dialog through the parent pointer, so the result of new is not kept.
    new FailingControl(dialog);
    EXPECT_EQ(dialog->Create(), StatusCreateFailed);
    EXPECT_FALSE(shown);
    EXPECT_EQ(Events(), (std::vector<std::string>{"delete dialog"}));

    auto* nameless = new ProbeDialog(owner);
    new NamelessControl(nameless);
    EXPECT_EQ(nameless->Create(), StatusChildClassFailed);
    EXPECT_FALSE(shown);
    for (int i = 1; i < kWindowRegistrySize; ++i)
        EXPECT_EQ(GetWindowRegistry().entries[i].object, nullptr) << i;
}

TEST_F(DialogTest, AQuitMessageEndsTheDialogAndItsObject) {
    auto* dialog = new ProbeDialog(owner);
    EXPECT_EQ(Run(dialog, {[](HWND) { PostQuitMessage(3); }}), StatusCancel);
    EXPECT_EQ(Events().back(), "delete dialog");
    MSG msg;
    // The dialog's loop ends on the quit message but must leave it for the loop outside. It is
    // therefore still in the queue, with its exit code 3.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(DialogTest, ATopLevelDialogFindsItsOwnerObjectAndDisablesItWhileItRuns) {
    // This constructor takes the owner as a window handle instead of an object. The parent is
    // checked before Create, so the object behind the handle must be found during construction.
    auto* top = new XLibDialog(TestInstance(), owner->hwnd, kBlankDialogTemplateId, 0, 0);
    EXPECT_EQ(top->parent, owner);
    // Starts as true, so the check below fails unless the step ran and saw the owner disabled.
    bool ownerEnabled = true;
    EXPECT_EQ(Run(top, {[&](HWND) {
                      ownerEnabled = IsWindowEnabled(owner->hwnd) != FALSE;
                      Key(VK_ESCAPE);
                  }}),
              StatusCancel);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner->hwnd));
}

} // namespace
