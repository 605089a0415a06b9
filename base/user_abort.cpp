/*
 * Lets long work poll for a stop request by peeking at the message queue, and builds a timed wait
 * on that poll. The beep, the time of day and the stack query stand apart from it.
 */
#include "base/user_abort.h"

#include "platform/kernel/clock.h"
#include "platform/win32.h"

#include <algorithm>

namespace {

// Each turn of a wait sleeps this long at most, so the wait neither spins nor oversleeps.
constexpr std::uint64_t kWaitTurnMs = 2;

bool MessageWaiting(UINT message) {
    MSG msg;
    // The same message at both ends of the filter range limits the peek to that one kind.
    return PeekMessageA(&msg, nullptr, message, message, PM_NOREMOVE) != FALSE;
}

} // namespace

std::int16_t CheckUserAbort() {
    // The high word tells what is in the queue now; the low word would miss input already reported
    // by an earlier call.
    const DWORD queued = HIWORD(GetQueueStatus(QS_KEY | QS_MOUSEBUTTON));
    if (queued & QS_MOUSEBUTTON) {
        for (UINT message : {WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, WM_RBUTTONDOWN, WM_NCRBUTTONDOWN})
            if (MessageWaiting(message)) return 1;
        return 0;
    }
    if (queued & QS_KEY) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) &&
            msg.wParam == VK_ESCAPE)
            return 1;
    }
    return 0;
}

std::int16_t WaitHundredths(std::int16_t n) {
    const bool abortable = n >= 0;
    // n is widened to int before the negation, so -32768 gives 327680 ms without overflow.
    const std::uint64_t waitMs = static_cast<std::uint64_t>(abortable ? n : -n) * 10;
    const std::uint64_t end = platform::ClockNowMs() + waitMs;
    for (;;) {
        // The abort test comes before the time test, so even a wait of 0 polls once.
        if (abortable && CheckUserAbort()) return -2;
        const std::uint64_t now = platform::ClockNowMs();
        if (now >= end) return 0;
        platform::ClockSleep(std::min(end - now, kWaitTurnMs));
    }
}

void SoundBeep() {
    MessageBeep(0);
}

void GetTimeOfDay(std::int16_t* hour, std::int16_t* minute, std::int16_t* second,
                  std::int16_t* hundredths) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    if (hour) *hour = static_cast<std::int16_t>(now.wHour);
    if (minute) *minute = static_cast<std::int16_t>(now.wMinute);
    if (second) *second = static_cast<std::int16_t>(now.wSecond);
    if (hundredths) *hundredths = static_cast<std::int16_t>(now.wMilliseconds / 10);
}

std::int32_t GetStackAvailable() {
    return -1;
}
