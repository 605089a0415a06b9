/*
 * Copies the state of windows, menus and the cursor into plain values for a test. The window list
 * is a snapshot made by walking the tree from each top-level, and later changes do not show in it.
 * Menu item rectangles are laid out anew on each call and then moved to screen coordinates; a bad
 * handle, level or index gives an all-zero rectangle.
 */
#include "platform/testing/window_inspection.h"

#include "platform/user/cursors.h"
#include "platform/user/menu_painting.h"
#include "platform/user/menu_tracking.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "platform/user/window_geometry.h"

namespace platform::testing {
namespace {

void Describe(Window* w, int depth, std::vector<WindowInfo>& out) {
    WindowInfo info;
    info.hwnd = w->handle;
    info.parent = w->parent ? w->parent->handle : nullptr;
    info.owner = w->owner ? w->owner->handle : nullptr;
    info.depth = depth;
    info.className = w->windowClass->name;
    info.title = w->text;
    info.style = w->style;
    info.exStyle = w->exStyle;
    info.windowRect = WindowRectOnScreen(w);
    info.clientRect = ClientRectOnScreen(w);
    info.visible = IsShown(w);
    // Looks at the window's own style only: a child of a disabled parent still reads as enabled.
    info.enabled = !(w->style & WS_DISABLED);
    out.push_back(info);
    // The window is added before its children, so an entry's parent is the nearest earlier one
    // with a depth one less.
    for (Window* c : w->children) Describe(c, depth + 1, out);
}

} // namespace

std::vector<WindowInfo> DescribeWindows() {
    std::vector<WindowInfo> out;
    for (Window* t : TopLevelWindows()) Describe(t, 0, out);
    return out;
}

HWND FindWindowOfClass(const char* className, const char* title) {
    // Searches a fresh snapshot, so hidden windows and children at any depth can match too. The
    // title must match exactly, case included.
    for (const WindowInfo& w : DescribeWindows())
        if (ClassNameEquals(w.className.c_str(), className) && (!title || w.title == title))
            return w.hwnd;
    return nullptr;
}

std::vector<TimerInfo> Timers() {
    return ListTimers();
}

int CurrentCursorId() {
    return CursorIdOf(GetCursor());
}

RECT MenuBarItemRect(HWND hwnd, int index) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr || !HasMenuBar(w)) return {0, 0, 0, 0};
    RECT bar = MenuBarRect(w);
    MenuLayout layout = LayoutMenuBar(w->menu, bar.right - bar.left);
    if (index < 0 || index >= static_cast<int>(layout.items.size())) return {0, 0, 0, 0};
    RECT r = layout.items[static_cast<size_t>(index)];
    RECT wr = WindowRectOnScreen(w);
    // Item rectangles count from the bar's corner, and the bar from the window's corner, so both
    // are added: window left 100, bar left 4 and item left 10 give 114.
    OffsetRect(&r, wr.left + bar.left, wr.top + bar.top);
    return r;
}

std::vector<MenuPopupInfo> MenuPopups() {
    std::vector<MenuPopupInfo> out;
    for (const OpenPopup& p : OpenMenuPopups()) out.push_back({p.menu, p.window, p.selected});
    return out;
}

RECT MenuPopupItemRect(size_t level, int index) {
    std::vector<OpenPopup> popups = OpenMenuPopups();
    // Level 0 is the outermost popup; with no menu open the list is empty and every level ends
    // here.
    if (level >= popups.size()) return {0, 0, 0, 0};
    MenuLayout layout = LayoutPopup(popups[level].menu);
    if (index < 0 || index >= static_cast<int>(layout.items.size())) return {0, 0, 0, 0};
    RECT r = layout.items[static_cast<size_t>(index)];
    RECT wr;
    GetWindowRect(popups[level].window, &wr);
    // A popup has no bar to add: its items count from the corner of the popup window itself.
    OffsetRect(&r, wr.left, wr.top);
    return r;
}

} // namespace platform::testing
