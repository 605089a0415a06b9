// The window record and the handle table. A handle is (generation << 16) | slot: slots are given
// out in rotation and each reuse of a slot bumps its generation, so handles are never reused in a
// run, and a handle whose high word is 0 still resolves by its slot (the toolkit packs the low 16
// bits of handles into lParams). A destroyed window stops resolving at once; its record lives on
// until the outermost call into its procedure has returned.
#pragma once

#include "platform/gdi/region.h"
#include "platform/win32.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct WindowClass;
struct DialogState;
struct TopLevelState;

struct Window {
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND handle = nullptr;
    WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    Window* parent = nullptr;      // the parent of a child window
    Window* owner = nullptr;       // the owner of a top-level window
    std::vector<Window*> children; // creation order: paint order, tab order, GW_HWNDNEXT order
    RECT rect{};   // window rectangle: parent client coordinates (children) or screen (top-levels)
    RECT client{}; // client rectangle in the same coordinates
    std::string text;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    std::vector<unsigned char> extra; // cbWndExtra bytes
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr; // the menu bar of a top-level window
    bool topmost = false;
    bool minimized = false;
    bool maximized = false;
    RECT normalRect{};       // the rectangle to restore a maximised window to
    bool isDialog = false;   // created by the dialog manager
    bool created = false;    // CreateWindowExA has finished
    bool destroying = false; // DestroyWindow has begun
    bool destroyed = false;  // the handle no longer resolves
    int callDepth = 0;       // calls into the procedure under way
    Region update;           // the client area to repaint, client coordinates
    bool erasePending = false;
    bool ncPaintPending = false;
    std::unique_ptr<DialogState> dialog;
    std::unique_ptr<TopLevelState> top;
};

// Resolves a handle (also by its low 16 bits alone); null for stale or foreign handles.
Window* LookupWindow(HWND hwnd);

// Makes a record with a fresh handle; it resolves until ReleaseWindowHandle.
Window* AllocateWindow();
// Makes the handle stop resolving; the record is freed when no call into it is under way.
void ReleaseWindowHandle(Window* window);

// Keeps a record alive while its procedure runs (the window may be destroyed meanwhile).
class WindowCallGuard {
public:
    explicit WindowCallGuard(Window* window);
    ~WindowCallGuard();
    WindowCallGuard(const WindowCallGuard&) = delete;
    WindowCallGuard& operator=(const WindowCallGuard&) = delete;

private:
    Window* window_;
};

// Top-level windows from the top of the stacking order down.
std::vector<Window*>& TopLevelWindows();

inline bool IsTopLevel(const Window* w) {
    return w->parent == nullptr;
}
inline bool IsAlive(const Window* w) {
    return w != nullptr && !w->destroyed;
}
Window* TopLevelOf(Window* w);
// True when w is ancestor itself or one of its descendants.
bool IsSelfOrDescendant(const Window* w, const Window* ancestor);
// Visible with every ancestor.
bool IsShown(const Window* w);
// w and all its ancestors are enabled.
bool IsEnabledChain(const Window* w);

// Every descendant of w, depth-first in creation order (w itself not included).
std::vector<Window*> Descendants(Window* w);

} // namespace platform
