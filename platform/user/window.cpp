/*
 * Owns the window records and resolves handles to them through one static table. AllocateWindow
 * fills a slot, LookupWindow reads it and ReleaseWindowHandle empties it. A record whose procedure
 * is still running moves to the released list, and the WindowCallGuard that brings callDepth back
 * to zero frees it. The tree walks at the end follow parent pointers and ignore owners.
 */
#include "platform/user/window.h"

#include "platform/user/dialog_manager.h"
#include "platform/user/top_level.h"

#include <algorithm>

namespace platform {
namespace {

constexpr unsigned kSlotCount = 0x10000; // slot 0 is never used

struct Slot {
    std::unique_ptr<Window> window;
    WORD generation = 0;
};

struct HandleTable {
    std::vector<Slot> slots = std::vector<Slot>(kSlotCount);
    unsigned next = 1;
    std::vector<std::unique_ptr<Window>> released; // destroyed, still inside a procedure call
    std::vector<Window*> topLevels;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

unsigned SlotOf(HWND hwnd) {
    return static_cast<unsigned>(reinterpret_cast<UINT_PTR>(hwnd) & 0xFFFF);
}
unsigned GenerationOf(HWND hwnd) {
    return static_cast<unsigned>((reinterpret_cast<UINT_PTR>(hwnd) >> 16) & 0xFFFF);
}

void FreeReleased(Window* w) {
    auto& released = Table().released;
    auto it = std::find_if(released.begin(), released.end(),
                           [w](const std::unique_ptr<Window>& p) { return p.get() == w; });
    if (it != released.end()) released.erase(it);
}

} // namespace

Window::Window() = default;
Window::~Window() = default;

Window* LookupWindow(HWND hwnd) {
    UINT_PTR value = reinterpret_cast<UINT_PTR>(hwnd);
    // SlotOf and GenerationOf mask off higher bits, so a wider value could otherwise match a live
    // window by accident.
    if (value == 0 || value > 0xFFFFFFFFu) return nullptr;
    unsigned slot = SlotOf(hwnd);
    if (slot == 0) return nullptr;
    Slot& s = Table().slots[slot];
    if (!s.window || s.window->destroyed) return nullptr;
    unsigned generation = GenerationOf(hwnd);
    // With slot 5 at generation 3, 0x00030005 and plain 0x0005 resolve, but 0x00020005 is stale.
    if (generation != 0 && generation != s.generation) return nullptr;
    return s.window.get();
}

Window* AllocateWindow() {
    HandleTable& t = Table();
    for (unsigned tries = 0; tries < kSlotCount; ++tries) {
        unsigned slot = t.next;
        // Wraps from 0xFFFF to 1, skipping slot 0.
        t.next = t.next + 1 >= kSlotCount ? 1 : t.next + 1;
        Slot& s = t.slots[slot];
        if (s.window) continue;
        s.generation = static_cast<WORD>(s.generation + 1);
        // The WORD wraps from 0xFFFF to 0, which LookupWindow reads as "no generation given", so 0
        // is replaced by 1.
        if (s.generation == 0) s.generation = 1;
        s.window = std::make_unique<Window>();
        s.window->handle = reinterpret_cast<HWND>(
            static_cast<UINT_PTR>((static_cast<unsigned>(s.generation) << 16) | slot));
        return s.window.get();
    }
    // Null means that every usable slot holds a window.
    return nullptr;
}

void ReleaseWindowHandle(Window* w) {
    HandleTable& t = Table();
    w->destroyed = true;
    auto& tops = t.topLevels;
    tops.erase(std::remove(tops.begin(), tops.end(), w), tops.end());
    Slot& s = t.slots[SlotOf(w->handle)];
    // On a repeated release the slot is empty or belongs to a newer window, which must not be
    // freed.
    if (s.window.get() != w) return;
    // Moving the unique_ptr leaves the record at its address, so pointers held by running calls
    // stay valid.
    if (w->callDepth > 0)
        t.released.push_back(std::move(s.window));
    else
        s.window.reset();
}

WindowCallGuard::WindowCallGuard(Window* window) : window_(window) {
    ++window_->callDepth;
}

WindowCallGuard::~WindowCallGuard() {
    if (--window_->callDepth == 0 && window_->destroyed) FreeReleased(window_);
}

std::vector<Window*>& TopLevelWindows() {
    return Table().topLevels;
}

Window* TopLevelOf(Window* w) {
    while (w && w->parent) w = w->parent;
    return w;
}

bool IsSelfOrDescendant(const Window* w, const Window* ancestor) {
    for (; w; w = w->parent)
        if (w == ancestor) return true;
    return false;
}

// The walk starts at w itself; a null w counts as shown.
bool IsShown(const Window* w) {
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

bool IsEnabledChain(const Window* w) {
    for (; w; w = w->parent)
        if (w->style & WS_DISABLED) return false;
    return true;
}

namespace {
void CollectDescendants(Window* w, std::vector<Window*>& out) {
    for (Window* c : w->children) {
        out.push_back(c);
        CollectDescendants(c, out);
    }
}
} // namespace

// A snapshot of raw pointers: it does not follow later changes to the tree, nor keep the records
// alive.
std::vector<Window*> Descendants(Window* w) {
    std::vector<Window*> out;
    CollectDescendants(w, out);
    return out;
}

} // namespace platform
