// The push button of the platform's own dialogs (Print and Print Setup): raised, its text in the
// font WM_SETFONT gave it, framed in black while it has the focus. A click, Space, or Enter
// while it has the focus (as on Win32, the focused push button is the default one) sends
// WM_COMMAND (id | BN_CLICKED << 16, the button) to its parent.
#pragma once

namespace platform {

constexpr const char* kDialogButtonClass = "TslButton";

void RegisterDialogButtonClass();

} // namespace platform
