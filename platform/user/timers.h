// Timers on the platform's one clock. WM_TIMER is made when nothing else is waiting, at most one
// per timer; once it is removed from the queue the timer is next due one interval later, so a
// slow handler leaves no backlog. Intervals below 10 ms count as 10 ms.
#pragma once

#include "platform/user/window.h"

#include <cstdint>
#include <vector>

namespace platform {

struct TimerInfo {
    HWND hwnd;
    UINT_PTR id;
    UINT interval;
    std::uint64_t due;
    TIMERPROC proc;
};

// The first due timer of a window in the filter (null: any timer); fills msg with its WM_TIMER.
// With remove, the timer's next due time becomes now + interval.
bool TakeDueTimer(Window* filter, bool remove, MSG* msg);
bool AnyTimerDue(Window* filter);
// Milliseconds until the next timer of a window in the filter (null: any) is due (0 when one is
// due now), or -1 when there is none.
long long MsUntilNextTimer(Window* filter);
void KillWindowTimers(Window* w);
bool IsTimerProcCurrent(HWND hwnd, UINT_PTR id, TIMERPROC proc);
std::vector<TimerInfo> ListTimers();

} // namespace platform
