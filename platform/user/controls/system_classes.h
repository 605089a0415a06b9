// The system control classes, registered with the window manager's own classes before the
// first class lookup: "Edit", "ListBox", "ComboBox", "ComboLBox" (a combo box's drop-down list)
// and "ScrollBar", and the painter of the built-in scroll bars.
#pragma once

namespace platform {

void RegisterSystemControlClasses();

} // namespace platform
