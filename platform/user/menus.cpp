/*
 * Keeps the process's menus in one table keyed by handle and implements the Win32 menu calls on
 * top of it. A call turns its handle into a Menu through LookupMenu, and calls that take an item
 * id go on through Address, which finds the item by position or by command. Submenus are held as
 * handles rather than pointers, so walks over a tree look up each level again and pass over a
 * popup that is gone. Window bars refer to menus by handle too, so changes that affect a bar
 * search the top-level windows for it.
 */
#include "platform/user/menus.h"

#include "platform/kernel/resource_table.h"
#include "platform/user/failure_points.h"
#include "platform/user/menu_tracking.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace platform {
namespace {

// The bits an item stores and GetMenuState reports. MF_BYPOSITION is left out because it describes
// how a call addresses an item, not the item's state.
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_BITMAP | MF_CHECKED | MF_POPUP |
                             MF_MENUBARBREAK | MF_MENUBREAK | MF_HILITE | MF_OWNERDRAW |
                             MF_SEPARATOR;

// The table owns the menus. Each sits behind a unique_ptr, so a Menu pointer stays valid while
// other menus come and go, until its own DestroyMenu.
struct MenuTable {
    std::map<UINT_PTR, std::unique_ptr<Menu>> menus;
    UINT_PTR next = 0x30000;
};

MenuTable& T() {
    static MenuTable t;
    return t;
}

HMENU NewMenu(bool popup) {
    auto m = std::make_unique<Menu>();
    UINT_PTR h = T().next++;
    m->handle = reinterpret_cast<HMENU>(h);
    m->popup = popup;
    T().menus[h] = std::move(m);
    return reinterpret_cast<HMENU>(h);
}

// The item a call addresses: by position or by command (searching the popups too).
MenuItem* Address(HMENU menu, UINT id, UINT flags) {
    Menu* m = LookupMenu(menu);
    if (m == nullptr) return nullptr;
    // A position counts only within this menu and never descends into popups. MF_BYCOMMAND is
    // zero, so a call without MF_BYPOSITION searches by command.
    if (flags & MF_BYPOSITION) {
        if (id >= m->items.size()) return nullptr;
        return &m->items[id];
    }
    return FindMenuCommand(menu, id, nullptr, nullptr);
}

// Matches only windows whose bar is this very menu; a popup's own handle redraws nothing.
void Redraw(HMENU menu) {
    for (Window* t : TopLevelWindows())
        if (t->menu == menu) DrawMenuBar(t->handle);
}

HMENU BuildMenu(std::span<const MenuItemResource> items, bool popup) {
    HMENU m = popup ? CreatePopupMenu() : CreateMenu();
    for (const MenuItemResource& item : items) {
        if (item.flags & kMenuItemPopup) {
            // The submenu is built first because AppendMenuA refuses a popup item whose handle is
            // not a live menu. The resource's own popup bit is then swapped for MF_POPUP.
            HMENU sub = BuildMenu(item.items, true);
            AppendMenuA(m, (item.flags & ~kMenuItemPopup) | MF_POPUP,
                        reinterpret_cast<UINT_PTR>(sub), item.text);
        } else if (item.flags & kMenuItemSeparator) {
            AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuA(m, item.flags, item.id, item.text);
        }
    }
    return m;
}

} // namespace

Menu* LookupMenu(HMENU menu) {
    auto it = T().menus.find(reinterpret_cast<UINT_PTR>(menu));
    return it == T().menus.end() ? nullptr : it->second.get();
}

// A popup item never matches itself, only the commands below it, and with duplicate ids the first
// one depth first wins. The holder and position are optional and are written only on success. The
// returned pointer lasts until the holding menu gains an item or is destroyed.
MenuItem* FindMenuCommand(HMENU menu, UINT id, HMENU* holder, int* position) {
    Menu* m = LookupMenu(menu);
    if (m == nullptr) return nullptr;
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& item = m->items[i];
        if (item.flags & MF_POPUP) {
            if (MenuItem* found = FindMenuCommand(item.submenu, id, holder, position)) return found;
            continue;
        }
        if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            if (holder) *holder = menu;
            if (position) *position = static_cast<int>(i);
            return &item;
        }
    }
    return nullptr;
}

// Unlike in FindMenuCommand, parent and position must not be null. The root itself is never
// reported, as only items below it are compared.
bool FindPopupParent(HMENU root, HMENU popup, HMENU* parent, int* position) {
    Menu* m = LookupMenu(root);
    if (m == nullptr) return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        if (!(item.flags & MF_POPUP)) continue;
        if (item.submenu == popup) {
            *parent = root;
            *position = static_cast<int>(i);
            return true;
        }
        if (FindPopupParent(item.submenu, popup, parent, position)) return true;
    }
    return false;
}

unsigned char MenuMnemonic(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        // A doubled ampersand is a literal one and both characters are skipped: "Save && E&xit"
        // passes over the pair and gives 'x'. A single ampersand at the very end gives 0, since
        // the loop stops before the last character.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(text[i + 1]);
        return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    }
    return 0;
}

} // namespace platform

using namespace platform;

HMENU CreateMenu() {
    return NewMenu(false);
}

HMENU CreatePopupMenu() {
    return NewMenu(true);
}

BOOL IsMenu(HMENU menu) {
    return LookupMenu(menu) != nullptr;
}

BOOL DestroyMenu(HMENU menu) {
    Menu* m = LookupMenu(menu);
    if (m == nullptr) return FALSE;
    // The submenu handles are copied out first, because erasing the table entry frees the items.
    // Erasing before the recursion also means a handle met twice fails its lookup and ends there.
    std::vector<HMENU> subs;
    for (const MenuItem& item : m->items)
        if (item.flags & MF_POPUP) subs.push_back(item.submenu);
    T().menus.erase(reinterpret_cast<UINT_PTR>(menu));
    for (HMENU s : subs) DestroyMenu(s);
    for (Window* t : TopLevelWindows())
        if (t->menu == menu) t->menu = nullptr;
    return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    Menu* m = LookupMenu(menu);
    if (m == nullptr) return FALSE;
    MenuItem item;
    item.flags = flags & kStateFlags;
    // For a popup, idNewItem carries the submenu's handle, which must name a live menu; otherwise
    // nothing is appended.
    if (flags & MF_POPUP) {
        if (LookupMenu(reinterpret_cast<HMENU>(idNewItem)) == nullptr) return FALSE;
        item.submenu = reinterpret_cast<HMENU>(idNewItem);
        item.id = idNewItem;
    } else {
        item.id = idNewItem;
    }
    // Text is taken only for plain string items. For bitmap and owner-drawn items newItem need not
    // point to a string, and IS_INTRESOURCE rejects small integers passed as pointers.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && newItem && !IS_INTRESOURCE(newItem))
        item.text = newItem;
    m->items.push_back(std::move(item));
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int pos) {
    Menu* m = LookupMenu(menu);
    if (m == nullptr || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return nullptr;
    const MenuItem& item = m->items[static_cast<size_t>(pos)];
    return (item.flags & MF_POPUP) ? item.submenu : nullptr;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = LookupMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// A popup item and a position out of range both give 0xFFFFFFFF, so the result alone cannot tell
// them apart.
UINT GetMenuItemID(HMENU menu, int pos) {
    Menu* m = LookupMenu(menu);
    if (m == nullptr || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return 0xFFFFFFFF;
    const MenuItem& item = m->items[static_cast<size_t>(pos)];
    if (item.flags & MF_POPUP) return 0xFFFFFFFF;
    return static_cast<UINT>(item.id);
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    MenuItem* item = Address(menu, id, flags);
    if (item == nullptr) return 0xFFFFFFFF;
    UINT state = item->flags & kStateFlags;
    if (item->flags & MF_POPUP) {
        // A popup reports its item count in the high byte, as in Win32.
        Menu* sub = LookupMenu(item->submenu);
        // The count is capped at 255 to fit its byte. A grayed popup (0x10 | 0x01) with three
        // items reports 0x0311.
        UINT count = sub ? static_cast<UINT>(std::min<size_t>(sub->items.size(), 0xFF)) : 0;
        state = (state & 0xFF) | (count << 8);
    }
    return state;
}

int GetMenuStringA(HMENU menu, UINT id, LPSTR text, int maxCount, UINT flags) {
    MenuItem* item = Address(menu, id, flags);
    if (item == nullptr) return 0;
    int n = static_cast<int>(item->text.size());
    // Without a usable buffer the full length is returned and nothing is written. Otherwise the
    // copy is cut to leave room for the terminator: "Open" with maxCount 3 stores "Op" and returns
    // 2.
    if (text == nullptr || maxCount <= 0) return n;
    n = std::min(n, maxCount - 1);
    std::memcpy(text, item->text.data(), static_cast<size_t>(n));
    text[n] = 0;
    return n;
}

// The check argument carries both the addressing flag and the new state; without MF_CHECKED in it
// the mark is cleared.
DWORD CheckMenuItem(HMENU menu, UINT id, UINT check) {
    MenuItem* item = Address(menu, id, check);
    if (item == nullptr) return 0xFFFFFFFF;
    DWORD previous = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~static_cast<UINT>(MF_CHECKED)) | (check & MF_CHECKED);
    return previous;
}

// MF_ENABLED is zero, so passing it clears both bits. The bar is redrawn only when one of them
// really changed, and -1 marks an item that was not found.
BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable) {
    MenuItem* item = Address(menu, id, enable);
    if (item == nullptr) return -1;
    UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags = (item->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) |
                  (enable & (MF_GRAYED | MF_DISABLED));
    if (previous != (item->flags & (MF_GRAYED | MF_DISABLED))) Redraw(menu);
    return static_cast<BOOL>(previous);
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr || !IsTopLevel(w)) return FALSE;
    if (menu != nullptr && LookupMenu(menu) == nullptr) return FALSE;
    if (w->menu == menu) return TRUE;
    // Tracking ends while the window still has its old menu. The frame is recalculated only when a
    // bar appears or disappears; swapping one menu for another just redraws. The old menu is not
    // destroyed here.
    EndMenuTrackingFor(w);
    bool hadMenu = w->menu != nullptr;
    w->menu = menu;
    if (hadMenu != (menu != nullptr)) FrameChanged(w);
    DrawMenuBar(hwnd);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    return (w && IsTopLevel(w)) ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr || !HasMenuBar(w)) return FALSE;
    RedrawMenuBar(w);
    return TRUE;
}

// Only integer resource names are accepted. Each successful load builds a new tree with handles of
// its own.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
    if (instance == nullptr || !IS_INTRESOURCE(name)) return nullptr;
    if (ConsumeFailure(FailurePoint::ResourceLoad)) return nullptr;
    const MenuResource* res =
        FindMenuResource(static_cast<unsigned>(reinterpret_cast<UINT_PTR>(name)));
    if (res == nullptr) return nullptr;
    return BuildMenu(res->items, false);
}
