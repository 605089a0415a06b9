// Driving the program's loops from a test. A poll hook runs whenever a loop finds the queue empty
// or polls it (GetMessage, PeekMessage, GetQueueStatus, inside modal dialogs, message boxes,
// menus, the move/size loop and the program's own gesture loops): it can inject the next step,
// end a dialog or inspect. A dialog hook runs once each modal dialog is shown. Message boxes are
// recorded and answered from a queue of scripted answers; one that finds no answer (and no poll
// hook to drive it) fails the test with its text through the stall handler.
#pragma once

#include "platform/user/loop_observer.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

using PollHook = std::function<void(const PollInfo&)>;
void SetPollHook(PollHook hook);
// The hook runs once each dialog is shown, with the dialog and its class name.
using DialogHook = std::function<void(HWND dialog, const std::string& className)>;
void SetDialogHook(DialogHook hook);

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT flags;
    int answer; // 0 while unanswered
};
void QueueMessageBoxAnswer(int answer);
const std::vector<MessageBoxRecord>& MessageBoxes();

// Runs every message that is due now, due timers included, without moving the clock; returns
// how many were dispatched. A WM_QUIT met on the way is posted again and stops the pump.
int PumpUntilIdle();
// Moves the virtual clock to the next timer (if any) and pumps; false when no timer runs.
bool AdvanceToNextTimer();
// Moves the virtual clock forward by ms in steps from timer to timer, pumping at each.
void AdvanceClock(unsigned long long ms);

// Removes the hooks and forgets scripted answers (called by a fresh headless session too).
void ResetLoopDriver();

} // namespace platform::testing
