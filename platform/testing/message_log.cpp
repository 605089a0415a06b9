/*
 * Keeps a list of the messages reported by the dispatcher's tap, for tests to read back or filter.
 * The list outlives stopping and starting; only clearing empties it.
 */
#include "platform/testing/message_log.h"

#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace platform::testing {
namespace {

std::vector<LoggedMessage>& Log() {
    static std::vector<LoggedMessage> log;
    return log;
}

void Record(MessageEventKind kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The class name is stored now because the window may be destroyed before the log is read; it
    // is empty if the handle no longer resolves.
    Window* w = LookupWindow(hwnd);
    Log().push_back(
        {kind, hwnd, w ? w->windowClass->name : std::string(), message, wParam, lParam});
}

} // namespace

void StartMessageLog() {
    SetMessageTap(Record);
}
void StopMessageLog() {
    SetMessageTap(nullptr);
}
void ClearMessageLog() {
    Log().clear();
}
const std::vector<LoggedMessage>& MessageLog() {
    return Log();
}

std::vector<UINT> LoggedMessages(HWND hwnd, const std::vector<UINT>& only) {
    std::vector<UINT> out;
    for (const LoggedMessage& m : Log()) {
        // A null hwnd switches this filter off, as an empty list does for the next one.
        if (hwnd && m.hwnd != hwnd) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), m.message) == only.end()) continue;
        out.push_back(m.message);
    }
    return out;
}

} // namespace platform::testing
