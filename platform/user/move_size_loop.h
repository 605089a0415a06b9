// Our own move and size loop for windows the desktop does not frame (floating tool bars): a
// press on a caption or sizing border (WM_NCHITTEST) moves or sizes the window with the pointer,
// each step through SetWindowPos (WM_GETMINMAXINFO and WM_WINDOWPOSCHANGING apply), until the
// button is released; Esc puts the window back. Other windows' messages are dispatched meanwhile.
#pragma once

#include "platform/user/window.h"

namespace platform {

// command: SC_MOVE or SC_SIZE + WMSZ edge (1 left ... 8 bottom right); start: screen point.
void RunMoveSizeLoop(Window* w, UINT command, POINT start);

} // namespace platform
