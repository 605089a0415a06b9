/*
 * Keeps the window classes in one static list and looks them up by name. Public lookups go through
 * Find, which first makes sure the system classes exist and then scans in registration order.
 * Entries are never erased, because an entry's index gives its atom; unregistering blanks the
 * entry instead.
 */
#include "platform/user/window_class.h"

#include "platform/user/failure_points.h"
#include "platform/user/system_classes.h"
#include "platform/user/window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {
namespace {

// The list holds pointers, so its growth moves no WindowClass, and a WindowClass* kept by a window
// stays valid.
std::vector<std::unique_ptr<WindowClass>>& Classes() {
    static std::vector<std::unique_ptr<WindowClass>> classes;
    return classes;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

WindowClass* Find(const char* name, bool system, HINSTANCE instance, bool anyInstance) {
    EnsureSystemClasses();
    for (auto& c : Classes()) {
        // System and program classes are searched apart, so a program may register a name that a
        // system class already has.
        if (c->system != system || !ClassNameEquals(c->name.c_str(), name)) continue;
        if (system || anyInstance || c->instance == instance) return c.get();
    }
    return nullptr;
}

bool ValidName(const char* name) {
    // The IS_INTRESOURCE test must precede *name: such a value is a small integer, not an address
    // to read.
    return name != nullptr && !IS_INTRESOURCE(name) && *name;
}

WindowClass* MakeClass(const WNDCLASSA& wc, bool system) {
    auto c = std::make_unique<WindowClass>();
    c->name = wc.lpszClassName;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->classExtra = std::max(0, wc.cbClsExtra);
    c->windowExtra = std::max(0, wc.cbWndExtra);
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    c->system = system;
    Classes().push_back(std::move(c));
    return Classes().back().get();
}

ATOM AtomOf(const WindowClass* c) {
    auto& classes = Classes();
    // The first entry gets 0xC000 and the third 0xC002; 0 is left to mean failure.
    for (size_t i = 0; i < classes.size(); ++i)
        if (classes[i].get() == c) return static_cast<ATOM>(0xC000 + i);
    return 0;
}

} // namespace

bool ClassNameEquals(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b)) return false;
        // Both strings end here, since the characters were just found equal. "Edit" and "EDITX"
        // differ one step earlier, at 0 against 'x'.
        if (*a == 0) return true;
    }
}

bool RegisterSystemClass(const WNDCLASSA& wc) {
    if (!ValidName(wc.lpszClassName) || wc.lpfnWndProc == nullptr) return false;
    // Scans the list directly instead of using Find, which would call EnsureSystemClasses.
    for (auto& c : Classes())
        if (c->system && ClassNameEquals(c->name.c_str(), wc.lpszClassName)) return false;
    MakeClass(wc, true);
    return true;
}

WindowClass* FindClassForCreate(const char* name, HINSTANCE instance) {
    if (!ValidName(name)) return nullptr;
    if (WindowClass* c = Find(name, false, instance, false)) return c;
    if (WindowClass* c = Find(name, false, instance, true)) return c;
    return Find(name, true, nullptr, true);
}

} // namespace platform

using namespace platform;

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (wc == nullptr || !ValidName(wc->lpszClassName) || wc->lpfnWndProc == nullptr) return 0;
    if (ConsumeFailure(FailurePoint::RegisterClass)) return 0;
    // Only a duplicate within the same instance fails; another instance may use the same name.
    if (Find(wc->lpszClassName, false, wc->hInstance, false)) return 0;
    return AtomOf(MakeClass(*wc, false));
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    if (!ValidName(className)) return FALSE;
    WindowClass* c = Find(className, false, instance, false);
    if (c == nullptr || c->windowCount > 0) return FALSE;
    auto& classes = Classes();
    // Keep the slots of the other classes (their atoms) stable: clear the name instead of erasing.
    for (auto& p : classes) {
        if (p.get() != c) continue;
        // ValidName rejects empty names, so no lookup finds this entry again. Registering the name
        // anew appends an entry with a new atom.
        p->name.clear();
        p->proc = nullptr;
    }
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA out) {
    if (!ValidName(className) || out == nullptr) return FALSE;
    // A null instance skips the program's classes and asks for system classes only.
    WindowClass* c = instance ? Find(className, false, instance, false) : nullptr;
    if (c == nullptr) c = Find(className, true, nullptr, true);
    if (c == nullptr) return FALSE;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->classExtra;
    out->cbWndExtra = c->windowExtra;
    out->hInstance = c->system ? nullptr : c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    out->lpszMenuName = nullptr;
    // This is the caller's own pointer, so it keeps the caller's spelling and lives only as long
    // as that string.
    out->lpszClassName = className;
    return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR className, int maxCount) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr || className == nullptr || maxCount <= 0) return 0;
    const std::string& name = w->windowClass->name;
    // One byte is kept for the terminator: "Button" with maxCount 4 gives "But" and returns 3.
    int n = std::min(static_cast<int>(name.size()), maxCount - 1);
    std::memcpy(className, name.data(), static_cast<size_t>(n));
    className[n] = 0;
    return n;
}
