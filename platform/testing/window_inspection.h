// What a test can read about the windows: the whole tree with classes, titles, styles,
// rectangles, visibility and order, the timers, the focus, capture and active window, and the
// cursor and its clip.
#pragma once

#include "platform/user/timers.h"

#include <string>
#include <vector>

namespace platform::testing {

struct WindowInfo {
    HWND hwnd;
    HWND parent;
    HWND owner;
    int depth; // 0 for top-levels
    std::string className;
    std::string title;
    DWORD style;
    DWORD exStyle;
    RECT windowRect; // screen
    RECT clientRect; // screen
    bool visible;    // with every ancestor
    bool enabled;
};

// Every window: top-levels from the top of the stacking down, each followed by its
// descendants depth-first in creation order.
std::vector<WindowInfo> DescribeWindows();
// The first window of a class (and title, unless null), or null.
HWND FindWindowOfClass(const char* className, const char* title = nullptr);

std::vector<TimerInfo> Timers();

// Menus on the screen: a bar item of a window's menu bar, the popups of the running menu loop
// (outermost first, with their highlighted item) and one of their items.
RECT MenuBarItemRect(HWND hwnd, int index);
struct MenuPopupInfo {
    HMENU menu;
    HWND window;
    int selected;
};
std::vector<MenuPopupInfo> MenuPopups();
RECT MenuPopupItemRect(size_t level, int index);
// The resource or system id of the current cursor (0 for none).
int CurrentCursorId();

} // namespace platform::testing
