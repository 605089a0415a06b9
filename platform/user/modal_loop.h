// The dispatching loop of modal dialogs and message boxes: every window's messages are
// dispatched (a movie plays on under a message box) until the loop is done; WM_QUIT ends it and
// is posted again for the loop outside.
#pragma once

#include "platform/user/loop_observer.h"

#include <functional>

namespace platform {

// filter may take a message before it is translated and dispatched (returns true when used).
void RunModalLoop(ModalLoopKind kind, HWND window, const std::function<bool()>& done,
                  const std::function<bool(MSG&)>& filter);

} // namespace platform
