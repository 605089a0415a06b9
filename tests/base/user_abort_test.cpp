// The abort poll and the timed wait on the message queue of the headless back end.
#include "base/user_abort.h"
#include "platform/kernel/clock.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/loop_driver.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

namespace {

namespace pt = platform::testing;

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProcA(h, m, w, l);
}

// Gives every test a visible window with the focus on a headless session, so that injected mouse
// and key input has somewhere to go.
class UserAbortTest : public ::testing::Test {
protected:
    void SetUp() override {
        pt::UseHeadless();
        pt::ResetLoopDriver();
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = reinterpret_cast<HINSTANCE>(0x400000);
        wc.lpszClassName = "AbortTest";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "AbortTest", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
        // Works off the messages that creating the window caused, so that they do not mix with the
        // input a test injects.
        pt::PumpUntilIdle();
        SetFocus(window);
    }
    void TearDown() override { DestroyWindow(window); }
    POINT Inside() const {
        POINT p{50, 50};
        ClientToScreen(window, &p);
        return p;
    }
    // Messages left in the queue: the poll removes nothing.
    int Waiting(UINT message) {
        // Counting removes the messages. The tests use this twice over: a count of 1 proves the
        // poll left the message there, and afterwards it no longer affects the next poll.
        MSG msg;
        int n = 0;
        while (PeekMessageA(&msg, nullptr, message, message, PM_REMOVE)) ++n;
        return n;
    }
    HWND window = nullptr;
};

TEST_F(UserAbortTest, NothingQueuedIsNoAbort) {
    EXPECT_EQ(CheckUserAbort(), 0);
}

TEST_F(UserAbortTest, AButtonPressOrEscIsAnAbortAndStaysInTheQueue) {
    const POINT p = Inside();
    pt::PressButton(p.x, p.y, platform::MouseButton::Right);
    EXPECT_EQ(CheckUserAbort(), 1);
    EXPECT_EQ(Waiting(WM_RBUTTONDOWN), 1);
    pt::KeyDown(VK_ESCAPE);
    EXPECT_EQ(CheckUserAbort(), 1);
    EXPECT_EQ(Waiting(WM_KEYDOWN), 1);
    pt::KeyDown('A');
    EXPECT_EQ(CheckUserAbort(), 0) << "only Esc";
}

TEST_F(UserAbortTest, AButtonReleaseAloneIsNoAbortAndHidesAKeyBehindIt) {
    const POINT p = Inside();
    pt::ReleaseButton(p.x, p.y);
    pt::KeyDown(VK_ESCAPE);
    EXPECT_EQ(CheckUserAbort(), 0) << "keys are not looked at while a button message waits";
    EXPECT_EQ(Waiting(WM_LBUTTONUP), 1);
    // With the release taken out by Waiting, the Esc queued behind it is found.
    EXPECT_EQ(CheckUserAbort(), 1);
}

TEST_F(UserAbortTest, AWaitTakesItsTimeOnTheClockAndEndsOnEsc) {
    // The unit is a hundredth of a second, so 50 is 500 ms; the upper bound allows 20 ms more.
    std::uint64_t start = platform::ClockNowMs();
    EXPECT_EQ(WaitHundredths(50), 0);
    EXPECT_GE(platform::ClockNowMs() - start, 500u);
    EXPECT_LT(platform::ClockNowMs() - start, 520u);

    // Longer than a second counts whole.
    start = platform::ClockNowMs();
    // The sign only chooses whether input can end the wait; the length is the absolute value, here
    // 2500 ms.
    EXPECT_EQ(WaitHundredths(-250), 0);
    EXPECT_GE(platform::ClockNowMs() - start, 2500u);

    pt::KeyDown(VK_ESCAPE);
    start = platform::ClockNowMs();
    EXPECT_EQ(WaitHundredths(50), -2);
    EXPECT_LT(platform::ClockNowMs() - start, 10u);
    // No new key is pressed: this counts on the Esc from above still being in the queue.
    EXPECT_EQ(WaitHundredths(-50), 0) << "a negative wait ignores Esc";
}

TEST_F(UserAbortTest, AClickDuringTheWaitEndsIt) {
    int polls = 0;
    // Clicks from inside the wait, at the twentieth poll. The test for equality makes it a single
    // click.
    pt::SetPollHook([&](const platform::PollInfo&) {
        if (++polls == 20) {
            POINT p{50, 50};
            ClientToScreen(window, &p);
            pt::PressButton(p.x, p.y);
        }
    });
    const std::uint64_t start = platform::ClockNowMs();
    // The full wait would be 10 seconds, so ending within one shows that the click stopped it.
    EXPECT_EQ(WaitHundredths(1000), -2);
    EXPECT_LT(platform::ClockNowMs() - start, 1000u);
    // The hook holds references to locals of this test, so it must be gone before they are.
    pt::SetPollHook(nullptr);
}

TEST_F(UserAbortTest, TheBeepIsTheDefaultOne) {
    // Compared as a difference, since earlier beeps may already be counted.
    const unsigned before = pt::Headless().BeepCount();
    SoundBeep();
    EXPECT_EQ(pt::Headless().BeepCount(), before + 1);
}

} // namespace
