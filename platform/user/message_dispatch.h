// Calls into window procedures: sent messages, dispatched ones and CallWindowProcA all go through
// CallWindowProcedure, which keeps the record alive for the call and reports each message to the
// tap that tests use to record message orders.
#pragma once

#include "platform/user/window.h"

namespace platform {

enum class MessageEventKind { Sent, Posted, Dispatched };

using MessageTap = void (*)(MessageEventKind kind, HWND hwnd, UINT message, WPARAM wParam,
                            LPARAM lParam);
void SetMessageTap(MessageTap tap);
void TapMessage(MessageEventKind kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Calls proc for window w (alive or being destroyed); 0 when there is no procedure.
LRESULT CallWindowProcedure(Window* w, WNDPROC proc, UINT message, WPARAM wParam, LPARAM lParam,
                            MessageEventKind kind);

// SendMessageA for a record already looked up; 0 for a window that is gone.
LRESULT SendTo(Window* w, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
