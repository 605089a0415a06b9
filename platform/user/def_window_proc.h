// The default handling of window messages (DefWindowProcA) for a record already looked up; the
// dialog manager falls back on it too.
#pragma once

#include "platform/user/window.h"

namespace platform {

LRESULT DefaultWindowMessage(Window* w, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
