/*
 * Keeps timers in one shared table and turns those that are due into WM_TIMER messages when asked.
 * Nothing here runs in the background: TakeDueTimer and AnyTimerDue compare due times with the
 * clock at each call, and MsUntilNextTimer tells how long a caller may wait. Window and id
 * together identify a timer, so SetTimer restarts a match and KillTimer removes it.
 */
#include "platform/user/timers.h"

#include "platform/kernel/clock.h"
#include "platform/user/failure_points.h"

#include <algorithm>

namespace platform {
namespace {

// In milliseconds; keeps an interval of 0 from being due at every call.
constexpr UINT kMinimumInterval = 10;
constexpr UINT_PTR kFirstThreadTimerId = 0x7FF0;

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT interval;
    // A point on the ClockNowMs clock, not the time left.
    std::uint64_t due;
    TIMERPROC proc;
};

struct TimerTable {
    std::vector<Timer> timers; // in order of creation: the order due timers are served
    UINT_PTR nextThreadId = kFirstThreadTimerId;
};

TimerTable& Table() {
    static TimerTable table;
    return table;
}

// With a filter, the timer's window must still exist and be the filter or lie below it.
bool InFilter(const Timer& t, Window* filter) {
    if (filter == nullptr) return true;
    Window* w = LookupWindow(t.hwnd);
    return w != nullptr && IsSelfOrDescendant(w, filter);
}

} // namespace

// With remove false the timer stays due and the next call can find it again. msg is written only
// when the result is true.
bool TakeDueTimer(Window* filter, bool remove, MSG* msg) {
    std::uint64_t now = ClockNowMs();
    for (Timer& t : Table().timers) {
        if (t.due > now || !InFilter(t, filter)) continue;
        if (t.hwnd != nullptr && LookupWindow(t.hwnd) == nullptr) continue;
        msg->hwnd = t.hwnd;
        msg->message = WM_TIMER;
        msg->wParam = t.id;
        msg->lParam = reinterpret_cast<LPARAM>(t.proc);
        msg->time = static_cast<DWORD>(now);
        // Counted from now, so missed ticks merge into one: a 100 ms timer due at 1000 but taken
        // at 1350 is next due at 1450.
        if (remove) t.due = now + t.interval;
        return true;
    }
    return false;
}

bool AnyTimerDue(Window* filter) {
    std::uint64_t now = ClockNowMs();
    for (const Timer& t : Table().timers)
        if (t.due <= now && InFilter(t, filter)) return true;
    return false;
}

long long MsUntilNextTimer(Window* filter) {
    std::uint64_t next = UINT64_MAX;
    for (const Timer& t : Table().timers)
        if (InFilter(t, filter)) next = std::min(next, t.due);
    if (next == UINT64_MAX) return -1;
    std::uint64_t now = ClockNowMs();
    // Testing first keeps the unsigned subtraction from wrapping for an overdue timer.
    return next <= now ? 0 : static_cast<long long>(next - now);
}

void KillWindowTimers(Window* w) {
    auto& timers = Table().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [w](const Timer& t) { return t.hwnd == w->handle; }),
                 timers.end());
}

// Turns false once the timer is killed or restarted with another procedure, so a pointer from an
// older WM_TIMER can be checked before it is called.
bool IsTimerProcCurrent(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
    for (const Timer& t : Table().timers)
        if (t.hwnd == hwnd && t.id == id && t.proc == proc) return true;
    return false;
}

std::vector<TimerInfo> ListTimers() {
    std::vector<TimerInfo> out;
    for (const Timer& t : Table().timers) out.push_back({t.hwnd, t.id, t.interval, t.due, t.proc});
    return out;
}

} // namespace platform

using namespace platform;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
    if (hwnd != nullptr && LookupWindow(hwnd) == nullptr) return 0;
    if (ConsumeFailure(FailurePoint::SetTimer)) return 0;
    // Stores the window's own handle, the form KillTimer and KillWindowTimers compare with.
    hwnd = hwnd ? LookupWindow(hwnd)->handle : nullptr;
    UINT interval = std::max(elapse, kMinimumInterval);
    std::uint64_t due = ClockNowMs() + interval;
    auto& table = Table();
    if (hwnd == nullptr) {
        // Thread timers get an id of their own unless an existing one is given to restart.
        bool exists = std::any_of(table.timers.begin(), table.timers.end(),
                                  [&](const Timer& t) { return t.hwnd == nullptr && t.id == id; });
        // Replaces the id asked for: a first call with 5 and no window gets 0x7FF0, and passing
        // 0x7FF0 later restarts that timer.
        if (!exists) id = table.nextThreadId++;
    }
    for (Timer& t : table.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            // A restart begins a full new interval but keeps the timer's place in the serving
            // order.
            t.interval = interval;
            t.due = due;
            t.proc = timerProc;
            return hwnd ? (id ? id : 1) : id;
        }
    }
    table.timers.push_back({hwnd, id, interval, due, timerProc});
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    if (hwnd != nullptr) {
        Window* w = LookupWindow(hwnd);
        if (w == nullptr) return FALSE;
        hwnd = w->handle;
    }
    auto& timers = Table().timers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    return TRUE;
}
