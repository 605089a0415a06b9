// The one table that maps every toolkit object to its window: 1000 entries taken in
// construction order (the first free one), each freed by its object's destructor. Registry
// order is the order in which children are created and destroyed.
#pragma once

#include "platform/win32.h"

#include <cstdint>

class WindowBase;

constexpr int kWindowRegistrySize = 1000;

struct WindowRegistryEntry {
    WindowBase* object = nullptr; // null: the entry is free
    HWND hwnd = nullptr;          // null until the window exists
};

struct WindowRegistry {
    WindowRegistryEntry entries[kWindowRegistrySize];
    std::int16_t lastHit = 0;
    WindowBase* dialogBeingCreated = nullptr; // the dialog whose DialogBoxParamA runs
    HINSTANCE instance = nullptr;
    WindowBase* mainWindowObject = nullptr; // recorded by Run; Destroy never deletes it
};

WindowRegistry& GetWindowRegistry();
// Frees every entry and clears lastHit, dialogBeingCreated and mainWindowObject.
void ClearWindowRegistry();

// Takes the first free entry for object; its index, or -1 when the table is full.
int AddRegistryEntry(WindowBase* object);
// Frees the entry of object, if it holds one.
void RemoveRegistryEntry(WindowBase* object);
// Stores hwnd in the entry of object (and makes it lastHit); false when object has none.
bool SetRegistryHwnd(WindowBase* object, HWND hwnd);

// True when object holds an entry (it exists and has not been deleted).
bool IsRegisteredObject(const WindowBase* object);
// The object of the first entry whose window is hwnd (null windows never match), or null. The
// entry found last is tried first.
WindowBase* FindWindowObject(HWND hwnd);
// The program instance.
HINSTANCE GetAppInstance();
