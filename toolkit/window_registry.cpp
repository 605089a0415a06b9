/*
 * Links toolkit objects to their windows in one table shared by the whole program. An entry is
 * filled in two steps: AddRegistryEntry claims a slot with a null window, and SetRegistryHwnd
 * supplies the handle later; only then can FindWindowObject resolve it. The lookup and
 * SetRegistryHwnd share lastHit, which is just a search hint.
 */
#include "toolkit/window_registry.h"

WindowRegistry& GetWindowRegistry() {
    static WindowRegistry registry;
    return registry;
}

void ClearWindowRegistry() {
    WindowRegistry& r = GetWindowRegistry();
    for (WindowRegistryEntry& entry : r.entries) entry = WindowRegistryEntry{};
    // Index 0 is a valid hint even for an empty table. The instance member is not reset, so
    // GetAppInstance returns the same handle after a clear.
    r.lastHit = 0;
    r.dialogBeingCreated = nullptr;
    r.mainWindowObject = nullptr;
}

int AddRegistryEntry(WindowBase* object) {
    WindowRegistry& r = GetWindowRegistry();
    for (int i = 0; i < kWindowRegistrySize; ++i) {
        if (r.entries[i].object) continue;
        r.entries[i].object = object;
        r.entries[i].hwnd = nullptr;
        return i;
    }
    return -1;
}

void RemoveRegistryEntry(WindowBase* object) {
    WindowRegistry& r = GetWindowRegistry();
    for (WindowRegistryEntry& entry : r.entries) {
        if (entry.object != object) continue;
        entry = WindowRegistryEntry{};
        return;
    }
}

bool SetRegistryHwnd(WindowBase* object, HWND hwnd) {
    WindowRegistry& r = GetWindowRegistry();
    for (int i = 0; i < kWindowRegistrySize; ++i) {
        if (r.entries[i].object != object) continue;
        r.entries[i].hwnd = hwnd;
        r.lastHit = static_cast<std::int16_t>(i);
        return true;
    }
    return false;
}

bool IsRegisteredObject(const WindowBase* object) {
    if (!object) return false;
    for (const WindowRegistryEntry& entry : GetWindowRegistry().entries)
        if (entry.object == object) return true;
    return false;
}

WindowBase* FindWindowObject(HWND hwnd) {
    if (!hwnd) return nullptr;
    WindowRegistry& r = GetWindowRegistry();
    // The hinted entry may have been freed or reused since, so both its fields are tested before
    // it is trusted.
    const WindowRegistryEntry& cached = r.entries[r.lastHit];
    if (cached.hwnd == hwnd && cached.object) return cached.object;
    for (int i = 0; i < kWindowRegistrySize; ++i) {
        if (r.entries[i].hwnd != hwnd || !r.entries[i].object) continue;
        r.lastHit = static_cast<std::int16_t>(i);
        return r.entries[i].object;
    }
    return nullptr;
}

HINSTANCE GetAppInstance() {
    return GetWindowRegistry().instance;
}
