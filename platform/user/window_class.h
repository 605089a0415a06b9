// Window classes: the program's own (RegisterClassA) and the system classes of the controls.
// Names compare without regard to case.
#pragma once

#include "platform/win32.h"

#include <string>

namespace platform {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    bool system = false;
    int windowCount = 0; // live windows of the class
};

// Registers a system class (a control class of the platform); false when the name is taken.
bool RegisterSystemClass(const WNDCLASSA& wndClass);

// The class a window of this name and instance is created from: the instance's own class, any
// program class of that name, then a system class. Null when none.
WindowClass* FindClassForCreate(const char* name, HINSTANCE instance);

// Case-blind comparison of class names in Windows-1252 (ASCII letters only, as class names are).
bool ClassNameEquals(const char* a, const char* b);

} // namespace platform
