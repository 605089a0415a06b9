// Tick count, system and local time, file-time conversions and the C runtime's time calls, all
// on the one platform clock.
#include "platform/include/win32_kernel.h"
#include "platform/kernel/clock.h"

#include <cstdio>
#include <cstring>

namespace {

// From 1601 to 1970 there are 369 years with 89 leap days: 134774 days of 86400 seconds.
constexpr long long kUnixEpochIn1601Seconds = 11644473600LL;
constexpr long long kTicksPerSecond = 10000000LL; // FILETIME steps of 100 ns

// std::tm counts years from 1900 and months from 0, SYSTEMTIME from year 0 and month 1. Both
// number the weekdays from Sunday as 0.
void FillSystemTime(const std::tm& t, int milliseconds, SYSTEMTIME* out) {
    out->wYear = static_cast<WORD>(t.tm_year + 1900);
    out->wMonth = static_cast<WORD>(t.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(t.tm_wday);
    out->wDay = static_cast<WORD>(t.tm_mday);
    out->wHour = static_cast<WORD>(t.tm_hour);
    out->wMinute = static_cast<WORD>(t.tm_min);
    out->wSecond = static_cast<WORD>(t.tm_sec);
    out->wMilliseconds = static_cast<WORD>(milliseconds);
}

void WallTime(bool local, SYSTEMTIME* out) {
    if (!out) return;
    long long ms = platform::ClockWallMs();
    // Rounds down before 1970 too, so the milliseconds stay within 0 to 999: -1 ms becomes second
    // -1 and rest 999, where plain division would give second 0 and rest -1.
    std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    int rest = static_cast<int>(ms - static_cast<long long>(seconds) * 1000);
    std::tm t{};
    if (local)
        localtime_r(&seconds, &t);
    else
        gmtime_r(&seconds, &t);
    FillSystemTime(t, rest, out);
}

// The high half is widened before the shift, which would otherwise lose it. Values with the top
// bit set come out negative, and the callers refuse them.
long long TicksOf(const FILETIME* ft) {
    return static_cast<long long>((static_cast<unsigned long long>(ft->dwHighDateTime) << 32) |
                                  ft->dwLowDateTime);
}

} // namespace

DWORD GetTickCount() {
    // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; unsigned subtraction
    // of two counts still gives the right interval across one wrap.
    return static_cast<DWORD>(platform::ClockNowMs());
}

void GetLocalTime(LPSYSTEMTIME systemTime) {
    WallTime(true, systemTime);
}

void GetSystemTime(LPSYSTEMTIME systemTime) {
    WallTime(false, systemTime);
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
    if (!fileTime || !localFileTime) return FALSE;
    long long ticks = TicksOf(fileTime);
    if (ticks < 0) return FALSE;
    // The offset that held at that moment, so a summer file reads in summer time.
    std::time_t seconds =
        static_cast<std::time_t>(ticks / kTicksPerSecond - kUnixEpochIn1601Seconds);
    std::tm t{};
    if (!localtime_r(&seconds, &t)) return FALSE;
    // The offset is added to the full tick count, so fractions of a second survive. Two hours east
    // of UTC adds 7200 * 10000000 = 72000000000 ticks.
    long long local = ticks + static_cast<long long>(t.tm_gmtoff) * kTicksPerSecond;
    // A time early in 1601 can fall before the epoch in a zone west of Greenwich.
    if (local < 0) return FALSE;
    localFileTime->dwLowDateTime = static_cast<DWORD>(local);
    localFileTime->dwHighDateTime =
        static_cast<DWORD>(static_cast<unsigned long long>(local) >> 32);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
    if (!fileTime || !systemTime) return FALSE;
    long long ticks = TicksOf(fileTime);
    if (ticks < 0) return FALSE;
    std::time_t seconds =
        static_cast<std::time_t>(ticks / kTicksPerSecond - kUnixEpochIn1601Seconds);
    std::tm t{};
    if (!gmtime_r(&seconds, &t)) return FALSE;
    // The part below a second is cut, not rounded: 2345678 leftover ticks give 234 ms.
    FillSystemTime(t, static_cast<int>((ticks % kTicksPerSecond) / 10000), systemTime);
    return TRUE;
}

// Reads the fields as UTC and ignores wDayOfWeek. On failure fileTime is left untouched.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
    if (!systemTime || !fileTime) return FALSE;
    const SYSTEMTIME& s = *systemTime;
    // Checked here because timegm does not refuse fields out of range but carries them over into
    // the next larger unit.
    if (s.wYear < 1601 || s.wYear > 30827 || s.wMonth < 1 || s.wMonth > 12 || s.wDay < 1 ||
        s.wDay > 31 || s.wHour > 23 || s.wMinute > 59 || s.wSecond > 59 || s.wMilliseconds > 999)
        return FALSE;
    std::tm t{};
    t.tm_year = s.wYear - 1900;
    t.tm_mon = s.wMonth - 1;
    t.tm_mday = s.wDay;
    t.tm_hour = s.wHour;
    t.tm_min = s.wMinute;
    t.tm_sec = s.wSecond;
    std::time_t seconds = timegm(&t);
    // timegm has normalised t by now: 31 April has become 1 May, so tm_mday is 1 and no longer
    // equals wDay.
    if (t.tm_mday != s.wDay) return FALSE; // such as the 31st of April
    long long ticks =
        (static_cast<long long>(seconds) + kUnixEpochIn1601Seconds) * kTicksPerSecond +
        static_cast<long long>(s.wMilliseconds) * 10000;
    fileTime->dwLowDateTime = static_cast<DWORD>(ticks);
    fileTime->dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) >> 32);
    return TRUE;
}

std::time_t CrtTime(std::time_t* out) {
    long long ms = platform::ClockWallMs();
    // Rounds down as WallTime does, so both name the same second for times before 1970.
    std::time_t now = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    if (out) *out = now;
    return now;
}

// The result lives in one static buffer that the next call overwrites; a caller who needs it
// longer must copy it.
std::tm* CrtLocalTime(const std::time_t* time) {
    static std::tm result;
    if (!time || !localtime_r(time, &result)) return nullptr;
    return &result;
}

char* CrtAsctime(const std::tm* time) {
    static char text[32];
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // These two fields index the name tables, so values outside them give null instead of text.
    if (!time || time->tm_wday < 0 || time->tm_wday > 6 || time->tm_mon < 0 || time->tm_mon > 11)
        return nullptr;
    // The remainders limit the digits so that the line fits the buffer: year 12345 prints as 2345.
    // An ordinary date takes 24 characters, the newline and the zero. The buffer is static and is
    // overwritten by the next call.
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %4d\n", kDays[time->tm_wday],
                  kMonths[time->tm_mon], time->tm_mday % 100, time->tm_hour % 100,
                  time->tm_min % 100, time->tm_sec % 100, (time->tm_year + 1900) % 10000);
    return text;
}
