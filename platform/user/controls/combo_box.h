// The "ComboBox" control class as a drop-down list (CBS_DROPDOWNLIST; CBS_DROPDOWN and
// CBS_SIMPLE behave the same, without an edit field): a sunken field showing the selected item
// with a button at its right, one item high; the height it was created or sized with is the
// height it has while dropped. The list opens with a press on the box, F4 or Alt+Down, and closes
// with a click on an item or Enter (CBN_SELENDOK), Esc, a click elsewhere (which is eaten) or the
// loss of the focus (CBN_SELENDCANCEL), each followed by CBN_CLOSEUP; arrows, Home, End, PgUp,
// PgDn, the wheel and typed prefixes change the selection whether the list is open or not
// (CBN_SELCHANGE on each change the user makes).
#pragma once

#include "platform/win32.h"

namespace platform {

void RegisterComboBoxClass();

// The drop-down list reports: an item was chosen (click), or the list was dismissed.
void DropDownChose(HWND combo, int index);
void DropDownDismissed(HWND combo);

} // namespace platform
