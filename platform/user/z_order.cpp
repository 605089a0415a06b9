/*
 * Keeps the list of top-level windows ordered from the top of the stacking down, in two bands:
 * topmost windows first, normal ones after them. A move takes the windows out and then puts them
 * back at a place worked out on the shortened list. Child lists run the other way, with the
 * highest child at the back. Only RaiseTopLevel, and SetTopmost through it, passes the new order
 * to the back end.
 */
#include "platform/user/z_order.h"

#include "platform/backend/backend.h"

#include <algorithm>

namespace platform {
namespace {

// Follows the whole owner chain, so windows owned indirectly count too.
bool OwnedBy(const Window* w, const Window* owner) {
    for (const Window* o = w->owner; o; o = o->owner)
        if (o == owner) return true;
    return false;
}

// Index of the first window below the topmost band.
size_t BandStart(const std::vector<Window*>& tops, bool topmost) {
    if (topmost) return 0;
    size_t i = 0;
    while (i < tops.size() && tops[i]->topmost) ++i;
    return i;
}

void Remove(std::vector<Window*>& tops, const std::vector<Window*>& group) {
    std::erase_if(
        tops, [&](Window* w) { return std::find(group.begin(), group.end(), w) != group.end(); });
}

void TellBackend(const std::vector<Window*>& group) {
    if (!HaveBackend()) return;
    // Bottom of the group first, so each call lands above the one before.
    for (auto it = group.rbegin(); it != group.rend(); ++it)
        if ((*it)->top) CurrentBackend().RaiseTopLevel((*it)->handle);
}

} // namespace

void InsertTopLevel(Window* w) {
    auto& tops = TopLevelWindows();
    tops.insert(tops.begin() + static_cast<long>(BandStart(tops, w->topmost)), w);
}

void RaiseTopLevel(Window* w) {
    auto& tops = TopLevelWindows();
    // The group keeps its stacking: the owned windows above w, in their present order.
    std::vector<Window*> group;
    // Owned windows of the other band stay where they are. With X, D, F from the top and F owning
    // D, raising F collects D, F and gives D, F, X.
    for (Window* t : tops)
        if (t != w && OwnedBy(t, w) && t->topmost == w->topmost) group.push_back(t);
    group.push_back(w);
    Remove(tops, group);
    // Counted after the removal, since taking out topmost windows shifts the band's start.
    size_t at = BandStart(tops, w->topmost);
    tops.insert(tops.begin() + static_cast<long>(at), group.begin(), group.end());
    TellBackend(group);
}

void LowerTopLevel(Window* w) {
    auto& tops = TopLevelWindows();
    std::erase(tops, w);
    // The lowest place for a topmost window is just above the first normal one.
    size_t end = w->topmost ? BandStart(tops, false) : tops.size();
    tops.insert(tops.begin() + static_cast<long>(end), w);
}

void SetTopmost(Window* w, bool topmost) {
    if (topmost)
        w->exStyle |= WS_EX_TOPMOST;
    else
        w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    // Must be set before the raise, which chooses the band by it.
    w->topmost = topmost;
    RaiseTopLevel(w);
}

void PlaceTopLevelBelow(Window* w, Window* insertAfter) {
    auto& tops = TopLevelWindows();
    // A window of the other band is refused, as it would break the band order. insertAfter must
    // not be null.
    if (insertAfter == w || insertAfter->topmost != w->topmost) return;
    std::erase(tops, w);
    auto it = std::find(tops.begin(), tops.end(), insertAfter);
    tops.insert(it == tops.end() ? tops.end() : it + 1, w);
}

void RaiseChild(Window* child) {
    auto& siblings = child->parent->children;
    std::erase(siblings, child);
    siblings.push_back(child);
}

void LowerChild(Window* child) {
    auto& siblings = child->parent->children;
    std::erase(siblings, child);
    siblings.insert(siblings.begin(), child);
}

} // namespace platform
