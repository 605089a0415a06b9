/*
 * Registers message box, menu and control classes on the first call only.
 */
#include "platform/user/system_classes.h"

#include "platform/user/menu_tracking.h"
#include "platform/user/message_box.h"

#include "platform/user/controls/system_classes.h"

namespace platform {

void EnsureSystemClasses() {
    static bool registered = false;
    if (registered) return;
    // Set first, so a call made during registration returns at once.
    registered = true;
    RegisterMessageBoxClass();
    RegisterMenuWindowClass();
    RegisterSystemControlClasses();
}

} // namespace platform
