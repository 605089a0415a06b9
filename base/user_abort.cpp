#include "base/user_abort.h"

#include "platform/win32.h"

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
