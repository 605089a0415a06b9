// Window and client rectangles, the non-client metrics of the classic look, coordinate mapping,
// and the one road of every move, resize, stacking and show: SetWindowPos with
// WM_WINDOWPOSCHANGING (the window may change the request) and WM_WINDOWPOSCHANGED (which
// DefWindowProcA turns into WM_MOVE and WM_SIZE).
#pragma once

#include "platform/user/window.h"

namespace platform {

// The internal WINDOWPOS flags that tell WM_WINDOWPOSCHANGED the client area did not move or
// change size (Win32's values).
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;

// Distances from the window rectangle to the client rectangle for a style.
RECT NonClientInsets(DWORD style, DWORD exStyle, bool hasMenuBar, bool dialogFrame);
// The border thickness alone (frame, dialog frame or border).
int BorderThickness(DWORD style, DWORD exStyle, bool dialogFrame);
bool HasMenuBar(const Window* w);
// The client rectangle DefWindowProcA computes for a window rectangle (WM_NCCALCSIZE).
RECT DefaultClientRect(const Window* w, const RECT& windowRect);

// Screen positions of a window's rectangles.
RECT WindowRectOnScreen(const Window* w);
RECT ClientRectOnScreen(const Window* w);
POINT ClientOriginOnScreen(const Window* w);

// The menu bar rectangle in window coordinates (relative to the window's top-left corner).
RECT MenuBarRect(const Window* w);

BOOL SetWindowPosFor(Window* w, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Sends WM_GETMINMAXINFO with the defaults filled in.
MINMAXINFO QueryMinMaxInfo(Window* w);
// Recomputes the client rectangle after a change of style or menu (SWP_FRAMECHANGED).
void FrameChanged(Window* w);

} // namespace platform
