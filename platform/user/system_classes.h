// Registration of the system window classes: the platform's own (message boxes, menu popups) and
// the controls of platform/user/controls when they are built. The controls plug in by providing
// platform/user/controls/system_classes.h with
//     namespace platform { void RegisterSystemControlClasses(); }
// which calls RegisterSystemClass for each control class.
#pragma once

namespace platform {

// Registers every system class once; called before any class lookup.
void EnsureSystemClasses();

} // namespace platform
