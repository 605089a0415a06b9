// Menus: the menu bar of a top-level window and its popups, as items with Win32's MF_ flags.
// Handles are never reused in a run.
#pragma once

#include "platform/win32.h"

#include <string>
#include <vector>

namespace platform {

struct MenuItem {
    UINT flags = 0;   // MF_ bits (MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, ...)
    UINT_PTR id = 0;  // command id; for a popup its menu handle
    std::string text; // Windows-1252: '&' marks the mnemonic, '\t' starts the key text
    HMENU submenu = nullptr;
};

struct Menu {
    HMENU handle = nullptr;
    bool popup = false;
    std::vector<MenuItem> items;
};

Menu* LookupMenu(HMENU menu);

// The item for a command anywhere in the menu tree (depth first), with the menu holding it and
// its position there; null when none.
MenuItem* FindMenuCommand(HMENU menu, UINT id, HMENU* holder, int* position);

// The menu that holds popup as an item, and its position there; false when none in the tree.
bool FindPopupParent(HMENU root, HMENU popup, HMENU* parent, int* position);

// The mnemonic of an item text (after '&', lower-cased), 0 when none.
unsigned char MenuMnemonic(const std::string& text);

} // namespace platform
