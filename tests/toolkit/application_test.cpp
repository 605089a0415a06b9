// The application object and its loop: the order of the init calls, shutting down in registry
// order, idle mode, accelerators for the main window's family only, and the splash window.
#include "toolkit_test_support.h"

#include "base/strings.h"
#include "platform/kernel/clock.h"
#include "platform/testing/failure_injection.h"
#include "toolkit/application.h"
#include "toolkit/bitmap_window.h"

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// Drives Application's message loop with scripted steps: RunWith or a poll hook acts between
// messages, while TestApp and the probe windows append their life-cycle events to the shared
// Events() list, which tests compare in order. Run deletes the application object before it
// returns, so tests allocate it with new and copy what they need into locals while the loop is
// still running. The last two tests work on windows directly, without an application.
ProbeWindow* NewMain() {
    auto* main = new ProbeWindow(TestInstance(), nullptr, "main");
    main->x = 100;
    main->y = 100;
    main->w = 400;
    main->h = 300;
    return main;
}

class TestApp : public Application {
public:
    explicit TestApp(HINSTANCE previous = nullptr, int idle = 0, int splash = 0, int seconds = 0)
        : Application(TestInstance(), previous, "drawing.qek", SW_SHOW, idle, splash, seconds) {}
    ~TestApp() override { Events().push_back("delete app"); }
    int InitApplication() override {
        Events().push_back("init application");
        return applicationResult;
    }
    int InitInstance() override {
        Events().push_back("init instance");
        main = NewMain();
        mainWindow = main;
        // Runs before Create, so children constructed here are made together with the main window
        // and need no Create call of their own.
        if (buildMain) buildMain(main);
        return main->Create();
    }
    // True asks for another idle call. With busyIdleCalls at 5, calls 1 to 4 return true and the
    // fifth returns false; with the default 0 the first call already reports nothing left to do.
    bool OnIdle() override {
        ++idleCalls;
        return idleCalls < busyIdleCalls;
    }

    int applicationResult = 0;
    ProbeWindow* main = nullptr;
    std::function<void(ProbeWindow*)> buildMain;
    int idleCalls = 0;
    int busyIdleCalls = 0;
};

class ApplicationTest : public ToolkitTest {
protected:
    // Runs steps[i] at the i-th poll of the main loop (outside modal loops).
    static int RunWith(Application* app, std::vector<std::function<void()>> steps) {
        // The lambda is not mutable, so its captures are const; behind a shared pointer the
        // position can still advance, and copies of the hook share it.
        auto index = std::make_shared<size_t>(0);
        pt::SetPollHook([steps, index](const platform::PollInfo& info) {
            // Polls from a modal loop do not use up a step, and once the steps run out the hook
            // does nothing.
            if (info.modal != platform::ModalLoopKind::None || *index >= steps.size()) return;
            // The index moves on before the step runs, so a step that causes another poll reaches
            // the next step instead of itself.
            steps[(*index)++]();
        });
        const int code = app->Run();
        // Steps may capture the test's locals by reference, so the hook must not outlive this
        // call.
        pt::SetPollHook(nullptr);
        return code;
    }
};

TEST_F(ApplicationTest, TheFirstInstanceInitialisesTheApplicationThenTheInstance) {
    auto* app = new TestApp();
    EXPECT_STREQ(app->commandLine, "drawing.qek");
    EXPECT_EQ(GetAppInstance(), TestInstance());
    // The main window exists only after InitInstance has run inside Run, so the close has to be
    // posted from a step.
    const int code = RunWith(app, {[app] { PostMessageA(app->main->hwnd, WM_CLOSE, 0, 0); }});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"init application", "init instance", "created main",
                                        "canclose main", "delete main", "delete app"}));
    EXPECT_EQ(GetAppInstance(), nullptr);
}

TEST_F(ApplicationTest, ASecondInstanceSkipsTheApplicationSetUp) {
    // The non-null previous instance is what marks this run as a second instance.
    auto* app = new TestApp(reinterpret_cast<HINSTANCE>(0x300000));
    RunWith(app, {[app] { PostMessageA(app->main->hwnd, WM_CLOSE, 0, 0); }});
    EXPECT_EQ(Events().front(), "init instance");
}

TEST_F(ApplicationTest, AFailingSetUpEndsTheProgram) {
    auto* app = new TestApp();
    app->applicationResult = 1;
    // The result 1 stops the set-up before InitInstance, so there is no main window to delete, yet
    // Run returns 0 rather than that result.
    EXPECT_EQ(RunWith(app, {}), 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"init application", "delete app"}));
}

TEST_F(ApplicationTest, AMainWindowThatFailsToCreateIsDeletedOnce) {
    auto* app = new TestApp();
    pt::FailNext(platform::FailurePoint::CreateWindow);
    EXPECT_EQ(RunWith(app, {}), 0);
    // A second "delete main" here would mean that both the failed creation and the shutdown had
    // deleted the window.
    EXPECT_EQ(Events(), (std::vector<std::string>{"init application", "init instance",
                                                  "delete main", "delete app"}));
}

TEST_F(ApplicationTest, AtTheEndLiveWindowsGoInRegistryOrderThenTheMainWindowThenTheApp) {
    auto* app = new TestApp();
    app->buildMain = [](ProbeWindow* main) { new ProbeWindow(main, "child"); };
    ProbeWindow* stray = nullptr;
    ProbeWindow* owned = nullptr;
    const int code =
        RunWith(app, {[&] {
                          stray = NewMain();
                          // NewMain titles its window "main", so this one is renamed to tell its
                          // events apart.
                          CopyString(stray->title, "stray", 63);
                          stray->noQuit = 1;
                          stray->Create();
                          owned = new ProbeWindow(TestInstance(), app->main->hwnd, "owned");
                          owned->Create();
                          // Drops the events of the set-up, leaving just the shutdown to compare.
                          Events().clear();
                      },
                      [] { PostQuitMessage(7); }});
    // Quitting without closing the main window leaves all four windows alive, so Run has to take
    // them down itself; the 7 given to PostQuitMessage comes back as its result.
    EXPECT_EQ(code, 7);
    // The owned window belongs to the main window and goes with it.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"canclose main", "canclose child", "delete child",
                                        "canclose owned", "delete owned", "canclose stray",
                                        "delete stray", "delete main", "delete app"}));
}

TEST_F(ApplicationTest, IdleWorkRunsWhileItHasSomethingToDoThenTheLoopWaits) {
    auto* app = new TestApp(nullptr, 1);
    app->busyIdleCalls = 5;
    int idleWhenWaiting = -1;
    int waits = 0;
    pt::SetPollHook([&](const platform::PollInfo& info) {
        // GetMessage is the blocking call, so waits counts just the turns on which the loop has no
        // idle work left.
        if (info.call != platform::PollCall::GetMessage) return;
        // The first wait records the idle count, the third wakes the loop with a message and the
        // fourth ends it. Idle calls made between waits would push the count seen by the WM_USER
        // handler above 5.
        if (++waits == 1) idleWhenWaiting = app->idleCalls;
        if (waits == 3) PostMessageA(app->main->hwnd, WM_USER, 0, 0);
        if (waits == 4) PostMessageA(app->main->hwnd, WM_CLOSE, 0, 0);
    });
    int afterMessage = 0;
    app->buildMain = [&](ProbeWindow* main) {
        main->onMessage = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
            if (m == WM_USER) afterMessage = app->idleCalls;
            // False leaves the message to the window's normal handling, which WM_CLOSE needs to
            // end the loop.
            return false;
        };
    };
    app->Run();
    pt::SetPollHook(nullptr);
    EXPECT_EQ(idleWhenWaiting, 5) << "idle work until it reported nothing left";
    EXPECT_EQ(afterMessage, 5) << "no idle calls while waiting";
    EXPECT_GE(waits, 4);
}

TEST_F(ApplicationTest, IdleModeSwitchesAtTheNextTurn) {
    auto* app = new TestApp(nullptr, 0);
    // High enough that OnIdle keeps reporting more work for the whole test.
    app->busyIdleCalls = 1000000;
    int blocking = -1, idling = -1;
    RunWith(app, {[&] {
                      blocking = app->idleCalls;
                      app->SetIdleMode(1);
                      // A blocking loop would sleep on, so this message gives it the turn on which
                      // the new mode takes hold.
                      PostMessageA(app->main->hwnd, WM_USER, 0, 0);
                  },
                  [] {}, // idle calls run between the polls of idle mode
                  [&] {
                      idling = app->idleCalls;
                      app->SetIdleMode(0);
                      PostMessageA(app->main->hwnd, WM_CLOSE, 0, 0);
                  }});
    EXPECT_EQ(blocking, 0);
    // How many idle calls fit between two polls is not fixed here, so any positive count passes.
    EXPECT_GT(idling, 0);
}

TEST_F(ApplicationTest, AcceleratorsApplyToTheMainWindowAndItsChildrenOnly) {
    auto* app = new TestApp();
    // A failed load returns a status and leaves the handle null, and a valid load still works
    // afterwards.
    EXPECT_EQ(app->LoadAccelerators(5), StatusNoAccelerators);
    EXPECT_EQ(app->accelerators, nullptr);
    EXPECT_EQ(app->LoadAccelerators(kTestAcceleratorTable), 0);
    ProbeWindow* inMain = nullptr;
    app->buildMain = [&](ProbeWindow* main) {
        main->watch = {WM_COMMAND};
        inMain = new ProbeWindow(main, "field");
        inMain->watch = {WM_KEYDOWN};
    };
    ProbeWindow* elsewhere = nullptr;
    std::vector<Received> mainCommandsAfterFirst, mainCommandsAfterSecond;
    RunWith(app, {[&] {
                      auto* other = new ProbeWindow(TestInstance(), app->main->hwnd, "movie");
                      // A popup owned by the main window is not its child, so keys typed in its
                      // edit field must stay keys.
                      other->style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
                      elsewhere = new ProbeWindow(other, "edit");
                      elsewhere->watch = {WM_KEYDOWN};
                      other->Create();
                      SetFocus(inMain->hwnd);
                      pt::PressKey(VK_DELETE);
                  },
                  [&] {
                      // The key from the previous step has been dispatched by now; its command is
                      // read before the focus moves to the other window.
                      mainCommandsAfterFirst = app->main->Got(WM_COMMAND);
                      SetFocus(elsewhere->hwnd);
                      pt::PressKey(VK_DELETE);
                  },
                  [&] {
                      mainCommandsAfterSecond = app->main->Got(WM_COMMAND);
                      EXPECT_EQ(inMain->Got(WM_KEYDOWN).size(), 0u) << "the key became a command";
                      EXPECT_EQ(elsewhere->Got(WM_KEYDOWN).size(), 1u);
                      PostMessageA(app->main->hwnd, WM_CLOSE, 0, 0);
                  }});
    ASSERT_EQ(mainCommandsAfterFirst.size(), 1u);
    EXPECT_EQ(LOWORD(mainCommandsAfterFirst[0].wParam), kDeleteCommand);
    // In Win32 a high word of 1 marks a command that came from an accelerator; a menu sends 0.
    EXPECT_EQ(HIWORD(mainCommandsAfterFirst[0].wParam), 1);
    EXPECT_EQ(mainCommandsAfterSecond.size(), 1u) << "no command from the other window's key";
}

TEST_F(ApplicationTest, TheSplashShowsCentredAndClosesItselfWithoutEndingTheProgram) {
    auto* app = new TestApp(nullptr, 0, kFaceBitmap, 2);
    // The constructor has already shown the splash, so it can be examined before Run starts.
    HWND splash = pt::FindWindowOfClass("XLibBitmapWin");
    ASSERT_NE(splash, nullptr);
    RECT r{};
    GetWindowRect(splash, &r);
    // On a 1024 by 768 screen the 24-pixel bitmap lands at left 500 and top 372.
    EXPECT_EQ(r.left, (1024 - 24) >> 1);
    EXPECT_EQ(r.top, (768 - 24) >> 1);
    EXPECT_EQ(r.right - r.left, 24);
    EXPECT_EQ(Pixels(splash).ColorAt(2, 2), RGB(255, 0, 0));
    bool goneAfterTwoSeconds = false;
    std::uint64_t start = platform::ClockNowMs();
    std::uint64_t closedAt = 0;
    pt::SetPollHook([&](const platform::PollInfo&) {
        if (closedAt == 0 && !IsWindow(splash)) {
            closedAt = platform::ClockNowMs();
            goneAfterTwoSeconds = true;
            // The main window is closed only once the splash has gone, so reaching this shows that
            // the loop outlived the splash.
            PostMessageA(app->main->hwnd, WM_CLOSE, 0, 0);
        }
    });
    app->Run();
    pt::SetPollHook(nullptr);
    EXPECT_TRUE(goneAfterTwoSeconds);
    EXPECT_GE(closedAt - start, 2000u);
    EXPECT_LT(closedAt - start, 2100u);
}

TEST_F(ApplicationTest, SplashDurationsAreClampedToOneToSixtySeconds) {
    for (int seconds : {0, 90}) {
        auto* splash = new XLibBitmapWin(TestInstance(), nullptr, "", kFaceBitmap, seconds);
        EXPECT_EQ(splash->durationMs, seconds == 0 ? 1000 : 60000);
        ASSERT_EQ(splash->Create(), 0);
        Pump();
        HWND hwnd = splash->hwnd;
        // Stops one millisecond short of the clamped duration: 0 seconds becomes 1000 ms and 90
        // becomes 60000 ms, so the next single millisecond must close the window.
        pt::AdvanceClock(static_cast<unsigned long long>(seconds == 0 ? 999 : 59999));
        EXPECT_TRUE(IsWindow(hwnd));
        pt::AdvanceClock(1);
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_FALSE(TakeQuit());
    }
    // Without a timer nothing would close the splash later, so it closes during creation and
    // Create reports a cancel.
    pt::FailNext(platform::FailurePoint::SetTimer);
    auto* failing = new XLibBitmapWin(TestInstance(), nullptr, "", kFaceBitmap, 5);
    EXPECT_EQ(failing->Create(), StatusCancel) << "it closed itself while it was made";
    EXPECT_EQ(pt::FindWindowOfClass("XLibBitmapWin"), nullptr) << "no timer: closed at once";
}

TEST_F(ApplicationTest, EndingTheSessionClosesTheMainWindowUnlessItRefuses) {
    ProbeWindow* main = NewMain();
    ASSERT_EQ(main->Create(), 0);
    main->canClose = 0;
    EXPECT_EQ(SendMessageA(main->hwnd, WM_QUERYENDSESSION, 0, 0), 0);
    EXPECT_TRUE(IsWindow(main->hwnd));
    main->canClose = 1;
    // Closing deletes the object along with its window, so the handle is copied first.
    HWND hwnd = main->hwnd;
    EXPECT_EQ(SendMessageA(hwnd, WM_QUERYENDSESSION, 0, 0), 1);
    EXPECT_FALSE(IsWindow(hwnd));
}

} // namespace
