#include "platform/user/system_classes.h"

#include "platform/user/menu_tracking.h"
#include "platform/user/message_box.h"

#if __has_include("platform/user/controls/system_classes.h")
#include "platform/user/controls/system_classes.h"
#define TESSALYNE_HAVE_SYSTEM_CONTROLS 1
#endif

namespace platform {

void EnsureSystemClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterMessageBoxClass();
    RegisterMenuWindowClass();
#ifdef TESSALYNE_HAVE_SYSTEM_CONTROLS
    RegisterSystemControlClasses();
#endif
}

} // namespace platform
