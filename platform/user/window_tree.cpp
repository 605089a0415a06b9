// Queries over the window tree, window text and the window longs.
#include "platform/user/message_dispatch.h"
#include "platform/user/window.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {

// Takes a null link as well, so an absent parent or owner comes out as a null handle.
HWND HandleOf(const Window* w) {
    return w ? w->handle : nullptr;
}

// The sign test comes first, because a negative index cast to size_t would turn into a huge number
// and could wrap in the sum. With 8 extra bytes and a size of 4, index 4 passes (4 + 4 = 8) and
// index 5 fails (9 > 8).
bool ExtraIndexValid(const Window* w, int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) + size <= w->extra.size();
}

// Copies bytes, since index may be any byte offset and so unaligned for T. Like WriteExtra it
// checks no range: ExtraIndexValid has to pass first.
template <typename T> T ReadExtra(const Window* w, int index) {
    T value{};
    std::memcpy(&value, w->extra.data() + index, sizeof(T));
    return value;
}

template <typename T> void WriteExtra(Window* w, int index, T value) {
    std::memcpy(w->extra.data() + index, &value, sizeof(T));
}

// The named indexes are negative and select a field; any other value is a byte offset into the
// window's extra bytes. Only there does size matter, as it picks a LONG or a LONG_PTR read.
LONG_PTR GetLongFor(Window* w, int index, size_t size) {
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        // A child reports its parent, a top-level window its owner.
        return reinterpret_cast<LONG_PTR>(HandleOf(w->parent ? w->parent : w->owner));
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        // The cast through LONG sign-extends the high bit, so a WS_POPUP style compares equal
        // whether it was read as LONG or as LONG_PTR.
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    default:
        break;
    }
    // Unknown negative indexes end here too and read as 0.
    if (!ExtraIndexValid(w, index, size)) return 0;
    return size == sizeof(LONG) ? ReadExtra<LONG>(w, index) : ReadExtra<LONG_PTR>(w, index);
}

// Reads the old value through GetLongFor before it writes, and returns it. A rejected index also
// gives 0, so the result alone does not tell a failure from an old value of 0.
LONG_PTR SetLongFor(Window* w, int index, LONG_PTR value, size_t size) {
    LONG_PTR old = GetLongFor(w, index, size);
    switch (index) {
    case GWLP_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_HWNDPARENT:
        // Only a top-level window has an owner to change. For a child the value is ignored and its
        // parent handle is returned.
        if (IsTopLevel(w)) {
            Window* owner = LookupWindow(reinterpret_cast<HWND>(value));
            // A child passed as owner stands for its top-level window. An unknown or null handle
            // clears the owner.
            w->owner = owner ? TopLevelOf(owner) : nullptr;
            // Passing w or one of its own children resolves to w itself. A window that owned
            // itself would make the walks up the owner chain, as in GetAncestor, run forever.
            if (w->owner == w) w->owner = nullptr;
        }
        return old;
    case GWLP_ID:
        w->id = value;
        return old;
    case GWL_STYLE:
        w->style = static_cast<DWORD>(value);
        return old;
    case GWL_EXSTYLE:
        // Stores the bits only. The topmost flag and the place in the stacking are left to
        // SetTopmost.
        w->exStyle = static_cast<DWORD>(value);
        return old;
    case GWLP_USERDATA:
        w->userData = value;
        return old;
    default:
        break;
    }
    if (!ExtraIndexValid(w, index, size)) return 0;
    if (size == sizeof(LONG))
        WriteExtra<LONG>(w, index, static_cast<LONG>(value));
    else
        WriteExtra<LONG_PTR>(w, index, value);
    return old;
}

} // namespace

BOOL IsWindow(HWND hwnd) {
    return LookupWindow(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    return w && IsShown(w);
}

// Looks at the window's own style bit; a disabled parent does not count.
BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// A window is not its own child, so equal handles give FALSE.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = LookupWindow(parent);
    Window* w = LookupWindow(hwnd);
    return p && w && w != p && IsSelfOrDescendant(w, p);
}

// A top-level window names its owner here only if it has WS_POPUP; GetWindow with GW_OWNER gives
// the owner whatever the style.
HWND GetParent(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return nullptr;
    if (w->parent) return w->parent->handle;
    return (w->style & WS_POPUP) ? HandleOf(w->owner) : nullptr;
}

// GA_PARENT follows the parent link alone, so unlike GetParent it gives null for an owned popup.
HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return nullptr;
    switch (flags) {
    case GA_PARENT:
        return HandleOf(w->parent);
    case GA_ROOT:
        return TopLevelOf(w)->handle;
    // Climbs to the top-level window first, then along the owners: a button in a dialog owned by
    // the main window gives the main window.
    case GA_ROOTOWNER: {
        Window* t = TopLevelOf(w);
        while (t->owner) t = t->owner;
        return t->handle;
    }
    default:
        return nullptr;
    }
}

// The same list step means opposite things: GW_HWNDNEXT goes down the stacking for top-level
// windows, but to the child stacked above for children.
HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return nullptr;
    const std::vector<Window*>& siblings = w->parent ? w->parent->children : TopLevelWindows();
    // Top-levels are listed from the top of the stacking down; children in creation order.
    auto at = std::find(siblings.begin(), siblings.end(), w);
    switch (cmd) {
    case GW_HWNDFIRST:
        return siblings.empty() ? nullptr : siblings.front()->handle;
    case GW_HWNDLAST:
        return siblings.empty() ? nullptr : siblings.back()->handle;
    case GW_HWNDNEXT:
        // The first test guards at + 1, which must not be formed from the end iterator when w is
        // not in the list.
        return (at == siblings.end() || at + 1 == siblings.end()) ? nullptr : (*(at + 1))->handle;
    case GW_HWNDPREV:
        return (at == siblings.end() || at == siblings.begin()) ? nullptr : (*(at - 1))->handle;
    case GW_OWNER:
        return HandleOf(w->owner);
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front()->handle;
    // Takes the highest window directly owned by w that is visible and enabled; without one the
    // answer is null, not w.
    case GW_ENABLEDPOPUP:
        for (Window* t : TopLevelWindows())
            if (t->owner == w && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED))
                return t->handle;
        return nullptr;
    default:
        return nullptr;
    }
}

// A null handle stands for the desktop and gives the highest top-level window. For a parent the
// result equals GetWindow with GW_CHILD.
HWND GetTopWindow(HWND hwnd) {
    if (hwnd == nullptr)
        return TopLevelWindows().empty() ? nullptr : TopLevelWindows().front()->handle;
    Window* w = LookupWindow(hwnd);
    return (w && !w->children.empty()) ? w->children.front()->handle : nullptr;
}

// Collects the handles before the first call, because the callback may create or destroy windows
// and so change the child lists. Windows created meanwhile are not visited.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* p = LookupWindow(parent);
    if (p == nullptr || proc == nullptr) return FALSE;
    std::vector<HWND> handles;
    for (Window* d : Descendants(p)) handles.push_back(d->handle);
    for (HWND h : handles) {
        // An earlier callback may have destroyed this one.
        if (LookupWindow(h) == nullptr) continue;
        if (!proc(h, lParam)) return FALSE;
    }
    return TRUE;
}

// Works on a copy of the handles like EnumChildWindows, in the stacking order at the time of the
// call, even if a callback raises a window.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (proc == nullptr) return FALSE;
    std::vector<HWND> handles;
    for (Window* t : TopLevelWindows()) handles.push_back(t->handle);
    for (HWND h : handles) {
        if (LookupWindow(h) == nullptr) continue;
        if (!proc(h, lParam)) return FALSE;
    }
    return TRUE;
}

// Searches direct children only; among equal ids the first in the child list wins.
HWND GetDlgItem(HWND dialog, int id) {
    Window* d = LookupWindow(dialog);
    if (d == nullptr) return nullptr;
    for (Window* c : d->children)
        if (static_cast<int>(c->id) == id) return c->handle;
    return nullptr;
}

// A top-level window gives 0 whatever its id field holds.
int GetDlgCtrlID(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    return (w && w->parent) ? static_cast<int>(w->id) : 0;
}

int GetWindowTextA(HWND hwnd, LPSTR text, int maxCount) {
    Window* w = LookupWindow(hwnd);
    if (text == nullptr || maxCount <= 0) return 0;
    // Terminated before the lookup and the message, so the caller has an empty string even for a
    // bad handle or a window procedure that writes nothing.
    text[0] = 0;
    if (w == nullptr) return 0;
    return static_cast<int>(
        SendTo(w, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthA(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    return w ? static_cast<int>(SendTo(w, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return FALSE;
    return SendTo(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

// Cuts the value to a LONG, so pointer-sized values such as the window procedure need
// GetWindowLongPtrA.
LONG GetWindowLongA(HWND hwnd, int index) {
    Window* w = LookupWindow(hwnd);
    return w ? static_cast<LONG>(GetLongFor(w, index, sizeof(LONG))) : 0;
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    Window* w = LookupWindow(hwnd);
    return w ? static_cast<LONG>(SetLongFor(w, index, value, sizeof(LONG))) : 0;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = LookupWindow(hwnd);
    return w ? GetLongFor(w, index, sizeof(LONG_PTR)) : 0;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = LookupWindow(hwnd);
    return w ? SetLongFor(w, index, value, sizeof(LONG_PTR)) : 0;
}
