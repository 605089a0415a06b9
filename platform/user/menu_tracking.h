// The menu loop of a top-level window's menu bar: entered by a click on the bar, by Alt or F10
// (the bar item highlighted) or by Alt and a mnemonic (its popup open). Popups are topmost
// windows of their own class; the loop holds the mouse capture, dispatches every other message,
// and sends WM_INITMENU, WM_INITMENUPOPUP before each popup opens, WM_MENUSELECT on each
// highlight (and with 0xFFFF and no menu when it closes). A chosen item posts WM_COMMAND once the
// loop has ended.
#pragma once

#include "platform/user/window.h"

#include <vector>

namespace platform {

void TrackMenuBarByMouse(Window* w, POINT screen);
// ch = 0: Alt or F10 alone; otherwise the mnemonic typed with Alt.
void TrackMenuBarByKey(Window* w, unsigned char ch);
// Ends a menu loop of w (its menu is being replaced or it goes away).
void EndMenuTrackingFor(Window* w);

// The highlighted bar item of w's menu bar while its loop runs (-1 otherwise).
int MenuBarSelection(const Window* w);
// Redraws the menu bar at once.
void RedrawMenuBar(Window* w);

// The class of the popup windows.
void RegisterMenuWindowClass();

// For tests: the open popups of the running loop, outermost first, with their highlighted item.
struct OpenPopup {
    HMENU menu;
    HWND window;
    int selected;
};
std::vector<OpenPopup> OpenMenuPopups();

} // namespace platform
