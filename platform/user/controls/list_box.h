// The "ListBox" control class and "ComboLBox", the drop-down list of a combo box. A list box
// keeps single, multiple (LBS_MULTIPLESEL) or extended (LBS_EXTENDEDSEL) selection, sorts with
// LBS_SORT, notifies LBN_SELCHANGE and LBN_DBLCLK with LBS_NOTIFY, asks its parent about keys
// with LBS_WANTKEYBOARDINPUT (WM_VKEYTOITEM), selects by click, drag, arrow keys and typed
// prefixes, expands tabs, and shows its vertical scroll bar only while it has more items than
// fit (unless LBS_DISABLENOSCROLL). A drop-down list shows its combo box's items with a hot item
// that follows the pointer; it holds the mouse capture while open and tells the combo box what
// was chosen.
#pragma once

#include "platform/user/controls/list_items.h"

#include <memory>

namespace platform {

void RegisterListBoxClasses();

// Opens a drop-down list under (or above) a combo box, of the given screen rectangle, showing
// the combo box's items with the item `hot` highlighted; the list takes the mouse capture. The
// `held` flag says the button that opened it is still down (a release on an item chooses it).
HWND OpenDropDownList(HWND combo, std::shared_ptr<ListItems> items, const RECT& screen, HFONT font,
                      int hot, bool held);
// The highlighted item of an open drop-down list (-1 for none), and moving it.
int DropDownHotItem(HWND list);
void SetDropDownHotItem(HWND list, int index);
// The items changed: the list shows them again.
void RefreshDropDownList(HWND list);

} // namespace platform
