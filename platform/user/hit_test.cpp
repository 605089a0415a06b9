/*
 * Finds the window at a screen point by taking the first visible, unminimised top-level that
 * contains it and descending through client areas to the deepest enabled child.
 * ChildWindowFromPoint instead checks direct children only, hidden and disabled ones included.
 */
#include "platform/user/hit_test.h"

#include "platform/user/window_geometry.h"

using namespace platform;

namespace platform {
namespace {

// Right and bottom edges lie outside: with left 0 and right 10, x = 9 hits and x = 10 misses.
bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

Window* TopLevelAt(POINT p) {
    for (Window* t : TopLevelWindows())
        if ((t->style & WS_VISIBLE) && !t->minimized && Contains(t->rect, p)) return t;
    return nullptr;
}

} // namespace

PointHit HitTestScreen(POINT p) {
    PointHit hit;
    hit.topLevel = TopLevelAt(p);
    Window* current = hit.topLevel;
    if (current == nullptr) return hit;
    for (;;) {
        // On a border or caption the children are not tried, and the window itself is the target.
        if (!Contains(ClientRectOnScreen(current), p)) break;
        Window* next = nullptr;
        bool overDisabled = false;
        for (auto it = current->children.rbegin(); it != current->children.rend(); ++it) {
            Window* c = *it;
            if (!(c->style & WS_VISIBLE) || !Contains(WindowRectOnScreen(c), p)) continue;
            if (c->style & WS_DISABLED) {
                overDisabled = true;
                // The search goes on, so an enabled sibling beneath the disabled one still gets
                // the point.
                continue;
            }
            next = c;
            break;
        }
        if (next == nullptr) {
            if (overDisabled) {
                hit.cursorWindow = current;
                return hit;
            }
            break;
        }
        current = next;
    }
    hit.target = current;
    hit.cursorWindow = current;
    return hit;
}

Window* WindowUnderPoint(POINT p) {
    return HitTestScreen(p).target;
}

} // namespace platform

HWND WindowFromPoint(POINT point) {
    PointHit hit = HitTestScreen(point);
    Window* w = hit.target ? hit.target : hit.cursorWindow;
    return w ? w->handle : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    Window* p = LookupWindow(parent);
    if (p == nullptr) return nullptr;
    POINT screen = ClientOriginOnScreen(p);
    screen.x += point.x;
    screen.y += point.y;
    if (!Contains(WindowRectOnScreen(p), screen)) return nullptr;
    for (auto it = p->children.rbegin(); it != p->children.rend(); ++it)
        if (Contains(WindowRectOnScreen(*it), screen)) return (*it)->handle;
    return p->handle;
}
