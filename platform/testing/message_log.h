// An opt-in record of messages as they reach window procedures (sent and dispatched) or enter
// the queue (posted), to pin down orders of creation, destruction, focus and painting.
#pragma once

#include "platform/user/message_dispatch.h"

#include <string>
#include <vector>

namespace platform::testing {

struct LoggedMessage {
    MessageEventKind kind;
    HWND hwnd;
    std::string className;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

void StartMessageLog();
void StopMessageLog();
void ClearMessageLog();
const std::vector<LoggedMessage>& MessageLog();
// The logged messages of one window (or all when null) with the given numbers, in order; an
// empty list of numbers takes every message.
std::vector<UINT> LoggedMessages(HWND hwnd, const std::vector<UINT>& only = {});

} // namespace platform::testing
