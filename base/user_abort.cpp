#include "base/user_abort.h"

#include "platform/win32.h"

#include <initializer_list>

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

std::int16_t CheckUserAbort() {
    const DWORD queued = HIWORD(GetQueueStatus(QS_KEY | QS_MOUSEBUTTON));
    MSG msg;
    if (queued & QS_MOUSEBUTTON) {
        for (UINT kind : {WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, WM_RBUTTONDOWN, WM_NCRBUTTONDOWN}) {
            if (PeekMessageA(&msg, nullptr, kind, kind, PM_NOREMOVE)) return 1;
        }
        return 0;
    }
    if (queued & QS_KEY) {
        if (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) &&
            msg.wParam == VK_ESCAPE)
            return 1;
    }
    return 0;
}

std::int16_t WaitHundredths(std::int16_t n) {
    const bool abortable = n >= 0;
    int remaining = abortable ? n : -static_cast<int>(n);
    std::int16_t previous = 0;
    GetTimeOfDay(nullptr, nullptr, nullptr, &previous);
    for (;;) {
        if (abortable && CheckUserAbort()) return -2;
        std::int16_t current = 0;
        GetTimeOfDay(nullptr, nullptr, nullptr, &current);
        if (current == previous) continue;
        int elapsed = current - previous;
        if (current < previous) elapsed += 100;
        remaining -= elapsed;
        if (remaining <= 0) return 0;
        previous = current;
    }
}

void SoundBeep() {
    MessageBeep(0);
}
