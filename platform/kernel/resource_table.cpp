#include "platform/kernel/resource_table.h"

namespace platform {

namespace {

const ResourceModule* registeredModule = nullptr;

// The compiler emits every list sorted by id, but a hand-made module (a test's) need not be, and
// the lists are short: a plain scan finds the first entry with the id.
template <typename Resource> const Resource* FindById(std::span<const Resource> list, unsigned id) {
    for (const Resource& resource : list) {
        if (resource.id == id) return &resource;
    }
    return nullptr;
}

} // namespace

const ResourceModule* RegisterResourceModule(const ResourceModule* module) {
    const ResourceModule* previous = registeredModule;
    registeredModule = module;
    return previous;
}

const ResourceModule* GetResourceModule() {
    return registeredModule;
}

const MenuResource* FindMenuResource(unsigned id) {
    return registeredModule ? FindById(registeredModule->menus, id) : nullptr;
}

const AcceleratorTableResource* FindAcceleratorTableResource(unsigned id) {
    return registeredModule ? FindById(registeredModule->acceleratorTables, id) : nullptr;
}

const BitmapResource* FindBitmapResource(unsigned id) {
    return registeredModule ? FindById(registeredModule->bitmaps, id) : nullptr;
}

const CursorResource* FindCursorResource(unsigned id) {
    return registeredModule ? FindById(registeredModule->cursors, id) : nullptr;
}

const IconResource* FindIconResource(unsigned id) {
    return registeredModule ? FindById(registeredModule->icons, id) : nullptr;
}

const IconImageResource* FindIconImage(const IconResource& icon, int width, int height) {
    for (const IconImageResource& image : icon.images) {
        if (image.width == width && image.height == height) return &image;
    }
    return nullptr;
}

} // namespace platform
