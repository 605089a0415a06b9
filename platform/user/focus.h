// Keyboard focus and window activation. SetFocus changes the focus first, then sends
// WM_KILLFOCUS to the old window and WM_SETFOCUS to the new one if it still has the focus, so a
// SetFocus made from inside either handler wins. Focus moved into another top-level window
// activates that window; an activated window that keeps no focus of its own takes it itself
// (DefWindowProcA), a dialog gives it back to its control (DefDlgProcA).
#pragma once

#include "platform/user/window.h"

namespace platform {

Window* FocusWindow();
Window* ActiveWindow();

enum class ActivationSource { Program, Click, Desktop };
// Makes a top-level window the active one; false when it cannot be (disabled, hidden, gone).
bool ActivateTopLevel(Window* top, ActivationSource source);
// The desktop gave the input focus to another program: nothing of ours is active.
void DeactivateAll();

// Called when w is hidden, disabled or destroyed: a focus inside it moves to its parent (none for
// a top-level), an activation held by it moves to its owner or the next window in the stacking.
void MoveFocusOutOf(Window* w);
void MoveActivationFrom(Window* top);

} // namespace platform
