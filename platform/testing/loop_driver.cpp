/*
 * Watches the program's loops for a test, answers its message boxes, and pumps messages and the
 * virtual clock by hand. A single Driver, registered as loop observer on first use, holds the
 * hooks, the scripted answers and the list of boxes; the free functions fill it and the loop
 * callbacks use it. The clock functions pump after each move so that due timers are handled before
 * time goes on.
 */
#include "platform/testing/loop_driver.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/kernel/clock.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/timers.h"

#include <deque>

namespace platform::testing {
namespace {

class Driver : public LoopObserver {
public:
    PollHook poll;
    DialogHook dialog;
    std::deque<int> answers;
    std::vector<MessageBoxRecord> boxes;

    void OnPoll(const PollInfo& info) override {
        if (poll) poll(info);
    }

    void OnModalShown(ModalLoopKind kind, HWND window) override {
        if (kind == ModalLoopKind::MessageBox) {
            AnswerBox(window);
            return;
        }
        if (kind == ModalLoopKind::Dialog && dialog) {
            char name[64] = {0};
            GetClassNameA(window, name, sizeof name);
            dialog(window, name);
        }
    }

private:
    void AnswerBox(HWND box) {
        MessageBoxContent content;
        if (!DescribeMessageBox(box, &content)) return;
        // Recorded with answer 0 before an answer is looked for, so a box that finds none is still
        // in the list.
        boxes.push_back({content.text, content.caption, content.flags, 0});
        // Scripted answers are used in the order queued, one for each box, and come before the
        // poll hook.
        if (!answers.empty()) {
            int answer = answers.front();
            answers.pop_front();
            boxes.back().answer = answer;
            EndMessageBox(box, answer);
            return;
        }
        if (poll) return; // the test drives the box itself
        std::string what = "unanswered message box \"" + content.caption + "\": " + content.text;
        if (HeadlessBackend* h = CurrentHeadless()) h->ReportStall(what);
    }
};

// Created once and never deleted, so the pointer held as observer stays valid to the end of the
// process.
Driver& D() {
    static Driver* driver = [] {
        auto* d = new Driver;
        SetLoopObserver(d);
        return d;
    }();
    return *driver;
}

} // namespace

void SetPollHook(PollHook hook) {
    D().poll = std::move(hook);
}
void SetDialogHook(DialogHook hook) {
    D().dialog = std::move(hook);
}
void QueueMessageBoxAnswer(int answer) {
    D().answers.push_back(answer);
}
const std::vector<MessageBoxRecord>& MessageBoxes() {
    return D().boxes;
}

int PumpUntilIdle() {
    // Registers the observer even when the test has set no hook, so boxes opened while pumping are
    // recorded.
    D();
    int count = 0;
    MSG msg;
    HWND lastPaint = nullptr;
    while (TakeMessageNow(&msg)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // A WM_PAINT that its window leaves unvalidated would come back for ever.
        if (msg.message == WM_PAINT && msg.hwnd == lastPaint) break;
        // Any other message in between clears this, so only two paints in a row for one window
        // stop the pump.
        lastPaint = msg.message == WM_PAINT ? msg.hwnd : nullptr;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        ++count;
    }
    return count;
}

bool AdvanceToNextTimer() {
    long long ms = MsUntilNextTimer(nullptr);
    if (ms < 0) return false;
    ClockAdvance(static_cast<std::uint64_t>(ms));
    PumpUntilIdle();
    return true;
}

void AdvanceClock(unsigned long long ms) {
    std::uint64_t end = ClockNowMs() + ms;
    PumpUntilIdle();
    for (;;) {
        long long next = MsUntilNextTimer(nullptr);
        std::uint64_t now = ClockNowMs();
        // With ms = 100 and a 40 ms timer, the steps end at 40 and 80; 120 is past the end, and
        // the last 20 are added below. A timer due exactly at the end still runs.
        if (next < 0 || now + static_cast<std::uint64_t>(next) > end) break;
        ClockAdvance(static_cast<std::uint64_t>(next));
        PumpUntilIdle();
    }
    std::uint64_t now = ClockNowMs();
    // The values are unsigned, so the subtraction would wrap if handlers had already moved the
    // clock past end.
    if (now < end) ClockAdvance(end - now);
    PumpUntilIdle();
}

void ResetLoopDriver() {
    Driver& d = D();
    d.poll = nullptr;
    d.dialog = nullptr;
    d.answers.clear();
    d.boxes.clear();
}

} // namespace platform::testing
