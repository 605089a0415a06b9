// Message boxes: scripted answers, keys, clicks, task-modal disabling, and their pixels.
#include "wm_test_support.h"

#include "platform/testing/window_pixels.h"
#include "platform/user/message_box.h"

using namespace wmtest;
namespace pt = platform::testing;

namespace {

// Opens message boxes through MessageBoxA and checks the answer, the recorded content, the pixels
// and the state of the windows around them. The call blocks until the box is answered, so whatever
// has to happen meanwhile is arranged first: as a queued answer, or as a poll hook that runs
// inside the box's modal loop and finds the box in its PollInfo. The fixture's second window is
// owned by the first, which lets the tests tell owner-only disabling from task-modal disabling.
class MessageBoxes : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        main = Top("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 640, 480});
        tool = Top("tool", WS_POPUP | WS_VISIBLE, {700, 0, 760, 60}, main);
        Pump();
    }
    HWND main = nullptr;
    HWND tool = nullptr;
};

TEST_F(MessageBoxes, ScriptedAnswersAreRecordedWithTextCaptionAndFlags) {
    // Answers are used up in the order they were queued: IDNO goes to the first box, IDOK to the
    // second.
    pt::QueueMessageBoxAnswer(IDNO);
    pt::QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(MessageBoxA(main, "Save changes?", "Tessalyne", MB_YESNOCANCEL | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "TSLYA.TXT missing or corrupted", nullptr, MB_OK | MB_ICONERROR),
              IDOK);
    const auto& boxes = pt::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Save changes?");
    EXPECT_EQ(boxes[0].caption, "Tessalyne");
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(boxes[0].answer, IDNO);
    EXPECT_EQ(boxes[1].caption, "Error") << "a box without a caption says Error";
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_NE(GetActiveWindow(), nullptr);
}

TEST_F(MessageBoxes, AnUnansweredBoxFailsTheTestWithItsText) {
    std::string failure;
    pt::Headless().SetStallHandler([&](const std::string& what) {
        failure = what;
        // The quit ends the box's own loop; without it MessageBoxA would have no reason to return
        // here.
        PostQuitMessage(0);
    });
    MessageBoxA(main, "Nobody answers this", "Question", MB_YESNO);
    EXPECT_NE(failure.find("Nobody answers this"), std::string::npos);
    MSG msg;
    // The box's loop consumed the WM_QUIT to get out, so it has to post it again for the program's
    // outer loop to end too.
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit went on";
}

TEST_F(MessageBoxes, KeysAndClicksAnswerAsWin32Does) {
    struct Case {
        const char* name;
        UINT type;
        std::function<void(HWND box)> input;
        int expected;
    };
    auto buttonCentre = [](HWND box, int index, int count) {
        RECT c;
        GetClientRect(box, &c);
        // Buttons are 75 x 23 with 6 between, centred at the bottom with a 12-pixel margin.
        int total = count * 75 + (count - 1) * 6;
        // The step of 81 is a 75-pixel button plus the 6-pixel gap, and 37 is half a button. For
        // index 1 of 2 the row is 156 wide and x lands 118 pixels into it, inside the second
        // button's 81 to 156.
        int x = (c.right - total) / 2 + index * 81 + 37;
        int y = c.bottom - 12 - 11;
        POINT p{x, y};
        ClientToScreen(box, &p);
        return p;
    };
    std::vector<Case> cases = {
        {"Enter presses the first button", MB_YESNOCANCEL, [](HWND) { pt::PressKey(VK_RETURN); },
         IDYES},
        {"Esc cancels", MB_YESNOCANCEL, [](HWND) { pt::PressKey(VK_ESCAPE); }, IDCANCEL},
        {"Esc is OK for a plain box", MB_OK, [](HWND) { pt::PressKey(VK_ESCAPE); }, IDOK},
        {"Esc does nothing for yes/no", MB_YESNO,
         [](HWND) {
             // A yes/no box has no cancel answer, so Esc must leave it open. Tab then moves the
             // focus from Yes to No and Enter presses it; IDNO therefore also shows that the two
             // later keys still reached the box.
             pt::PressKey(VK_ESCAPE);
             pt::PressKey(VK_TAB);
             pt::PressKey(VK_RETURN);
         },
         IDNO},
        {"the close box", MB_OKCANCEL, [](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); },
         IDCANCEL},
        {"a mnemonic", MB_YESNO, [](HWND) { pt::TypeText("n"); }, IDNO},
        {"a click on the second button", MB_OKCANCEL,
         [&](HWND box) {
             POINT p = buttonCentre(box, 1, 2);
             pt::Click(p.x, p.y);
         },
         IDCANCEL},
        {"the default button", MB_YESNO | MB_DEFBUTTON2, [](HWND) { pt::PressKey(VK_RETURN); },
         IDNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ownerDisabled = false;
        bool toolEnabled = false;
        // The hook can be polled again before the box closes, so done limits the input to one go.
        // It is captured by value in a mutable lambda, which gives every case a fresh flag.
        pt::SetPollHook([&, input = c.input, done = false](const platform::PollInfo& info) mutable {
            if (done || info.modal != platform::ModalLoopKind::MessageBox) return;
            done = true;
            // These states have to be read while the box is up, because the owner is enabled again
            // by the time MessageBoxA returns.
            ownerDisabled = !IsWindowEnabled(main);
            toolEnabled = IsWindowEnabled(tool);
            input(info.modalWindow);
        });
        EXPECT_EQ(MessageBoxA(main, "Text", "Caption", c.type), c.expected);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(toolEnabled) << "only the owner, without MB_TASKMODAL";
        EXPECT_TRUE(IsWindowEnabled(main));
    }
}

TEST_F(MessageBoxes, TaskModalDisablesEveryWindowAndTimersGoOnMeanwhile) {
    int ticks = 0;
    Handlers()[tool] = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_TIMER) ++ticks;
        return false;
    };
    SetTimer(tool, 1, 100, nullptr);
    bool allDisabled = false;
    pt::SetPollHook([&](const platform::PollInfo& info) {
        // Enter is held back until three ticks have arrived, so the box is answered only if its
        // modal loop keeps delivering timers to the disabled window.
        if (info.modal != platform::ModalLoopKind::MessageBox || ticks < 3) return;
        allDisabled = !IsWindowEnabled(main) && !IsWindowEnabled(tool);
        pt::PressKey(VK_RETURN);
    });
    EXPECT_EQ(
        MessageBoxA(nullptr, "Printing", "Tessalyne", MB_OK | MB_TASKMODAL | MB_ICONINFORMATION),
        IDOK);
    EXPECT_TRUE(allDisabled);
    EXPECT_GE(ticks, 3) << "a movie plays on under a message box";
    EXPECT_TRUE(IsWindowEnabled(tool));
}

TEST_F(MessageBoxes, TextWrapsExpandsTabsAndShowsTheIcon) {
    std::string text = "First line\nName:\tplan.qek\n";
    // Five hundred more characters without a line break, enough to force wrapping.
    for (int i = 0; i < 100; ++i) text += "word ";
    HWND shown = nullptr;
    RECT client{};
    COLORREF iconPixel = 0, face = 0;
    pt::SetPollHook([&](const platform::PollInfo& info) {
        // The handle doubles as a once-only flag: after the first poll of the box it is set and
        // the hook does nothing more.
        if (info.modal != platform::ModalLoopKind::MessageBox || shown) return;
        shown = info.modalWindow;
        GetClientRect(shown, &client);
        // Pixels and client size are taken before Enter is pressed, since the window is gone once
        // the box is answered.
        pt::PixelImage image = pt::ReadWindowPixels(shown);
        iconPixel = image.ColorAt(12 + 16, 12 + 16);
        face = image.ColorAt(2, 2);
        pt::SaveWindowPng(shown, TESSALYNE_BIN_DIR "/../message_box.png");
        pt::PressKey(VK_RETURN);
    });
    EXPECT_EQ(MessageBoxA(main, text.c_str(), "Info", MB_OK | MB_ICONERROR), IDOK);
    ASSERT_NE(shown, nullptr);
    // On a screen 1024 pixels wide this allows 640 + 80 = 720 pixels.
    EXPECT_LE(client.right, GetSystemMetrics(SM_CXSCREEN) * 5 / 8 + 80) << "long lines wrap";
    EXPECT_GT(client.bottom, 3 * 13) << "several lines";
    EXPECT_EQ(iconPixel, RGB(255, 0, 0));
    EXPECT_EQ(face, GetSysColor(COLOR_3DFACE));
    EXPECT_FALSE(IsWindow(shown));
    // A handle whose box has closed must be refused, not described from leftover data.
    platform::MessageBoxContent content;
    EXPECT_FALSE(platform::DescribeMessageBox(shown, &content));
}

} // namespace
