// Creation and destruction of windows. Destruction hides the window (the focus and the
// activation leave), destroys its owned windows, sends WM_DESTROY from the top of the tree down
// and WM_NCDESTROY from the bottom up; then timers, capture and queued messages go and the handle
// stops resolving. It may run inside the window's own handler.
#pragma once

#include "platform/user/window.h"

namespace platform {

void DestroyWindowTree(Window* w);

// While an object of this class lives, windows being created are dialogs of the dialog manager
// (DS_MODALFRAME counts as a dialog frame, DefDlgProcA behaviour applies).
class DialogCreationScope {
public:
    DialogCreationScope();
    ~DialogCreationScope();
    DialogCreationScope(const DialogCreationScope&) = delete;
    DialogCreationScope& operator=(const DialogCreationScope&) = delete;

private:
    bool previous_;
};

bool CreatingDialog();

} // namespace platform
