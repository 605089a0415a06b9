/*
 * Gives out handles for shared objects and implements the GDI calls that work on any kind of
 * object. RegisterObject enters an object in the table, LookupObject turns a handle back into a
 * shared reference, and UnregisterObject ends the handle and tells the deletion hook. Stock
 * objects are made on first request, registered with the stock mark and kept in a second map, so
 * an index keeps its handle for the whole run.
 */
#include "platform/gdi/gdi_object.h"

#include "platform/gdi/font_object.h"
#include "platform/gdi/pen_brush.h"

#include <map>
#include <unordered_map>

namespace platform {
namespace {

struct HandleTable {
    // Counts up by one and is not turned back: the first object gets 0x1000, the next 0x1001.
    std::uintptr_t next = 0x1000;
    std::unordered_map<std::uintptr_t, std::shared_ptr<GdiObject>> objects;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable; // lives for the run, past static destruction
    return *table;
}

// There is room for one hook; setting another replaces it and null switches it off.
ObjectDeletedHook deletedHook = nullptr;

std::uintptr_t Key(HGDIOBJ handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

std::shared_ptr<GdiObject> MakeStock(int index) {
    auto brush = [](UINT style, COLORREF colour) {
        return std::make_shared<BrushObject>(LOGBRUSH{style, colour, 0});
    };
    auto pen = [](UINT style, COLORREF colour) {
        return std::make_shared<PenObject>(LOGPEN{style, {0, 0}, colour});
    };
    switch (index) {
    case WHITE_BRUSH:
        return brush(BS_SOLID, 0xFFFFFF);
    case LTGRAY_BRUSH:
        return brush(BS_SOLID, 0xC0C0C0);
    case GRAY_BRUSH:
        return brush(BS_SOLID, 0x808080);
    case DKGRAY_BRUSH:
        return brush(BS_SOLID, 0x404040);
    case BLACK_BRUSH:
        return brush(BS_SOLID, 0);
    case NULL_BRUSH:
        return brush(BS_NULL, 0);
    case WHITE_PEN:
        return pen(PS_SOLID, 0xFFFFFF);
    case BLACK_PEN:
        return pen(PS_SOLID, 0);
    case NULL_PEN:
        return pen(PS_NULL, 0);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
        return MakeStockFont(index);
    default:
        return nullptr;
    }
}

} // namespace

// The answer for kinds that have no description; others override it.
int GdiObject::GetObjectData(int, void*) const {
    return 0;
}

HGDIOBJ RegisterObject(std::shared_ptr<GdiObject> object, bool stock) {
    // An object that already has a handle keeps it, and the stock argument is then ignored.
    if (!object || object->handle_) return object ? object->handle_ : nullptr;
    HandleTable& table = Table();
    std::uintptr_t key = table.next++;
    object->handle_ = reinterpret_cast<HGDIOBJ>(key);
    object->stock_ = stock;
    table.objects.emplace(key, std::move(object));
    return reinterpret_cast<HGDIOBJ>(key);
}

bool UnregisterObject(HGDIOBJ handle) {
    HandleTable& table = Table();
    auto it = table.objects.find(Key(handle));
    if (it == table.objects.end() || it->second->stock_) return false;
    // The local reference keeps the object alive past the erase, so the hook gets a whole object.
    // Its handle is already null by then and no longer found in the table. If nothing else holds
    // the object, it is destroyed on return.
    std::shared_ptr<GdiObject> object = std::move(it->second);
    table.objects.erase(it);
    object->handle_ = nullptr;
    if (deletedHook) deletedHook(*object);
    return true;
}

// The caller's reference keeps the object alive even if its handle is deleted meanwhile.
std::shared_ptr<GdiObject> LookupObject(HGDIOBJ handle) {
    if (!handle) return nullptr;
    HandleTable& table = Table();
    auto it = table.objects.find(Key(handle));
    return it == table.objects.end() ? nullptr : it->second;
}

void SetObjectDeletedHook(ObjectDeletedHook hook) {
    deletedHook = hook;
}

std::shared_ptr<GdiObject> StockObject(int index) {
    static std::map<int, std::shared_ptr<GdiObject>>* stock =
        new std::map<int, std::shared_ptr<GdiObject>>;
    auto it = stock->find(index);
    if (it != stock->end()) return it->second;
    std::shared_ptr<GdiObject> object = MakeStock(index);
    // Unknown indices are not remembered and are asked for again each time.
    if (!object) return nullptr;
    RegisterObject(object, true);
    stock->emplace(index, object);
    return object;
}

} // namespace platform

using namespace platform;

HGDIOBJ WINAPI GetStockObject(int index) {
    std::shared_ptr<GdiObject> object = StockObject(index);
    return object ? object->Handle() : nullptr;
}

BOOL WINAPI DeleteObject(HGDIOBJ handle) {
    std::shared_ptr<GdiObject> object = LookupObject(handle);
    // Device contexts share the table but cannot be deleted through this call.
    if (!object || object->Kind() == ObjectKind::Dc) return FALSE;
    // Must come before UnregisterObject, which reports false for stock objects, while the program
    // is to see success.
    if (object->IsStock()) return TRUE;
    return UnregisterObject(handle) ? TRUE : FALSE;
}

int WINAPI GetObjectA(HANDLE handle, int size, LPVOID buffer) {
    std::shared_ptr<GdiObject> object = LookupObject(handle);
    // A negative size is refused here, before it reaches an object's own copying code.
    if (!object || size < 0) return 0;
    return object->GetObjectData(size, buffer);
}

DWORD WINAPI GetObjectType(HGDIOBJ handle) {
    std::shared_ptr<GdiObject> object = LookupObject(handle);
    return object ? object->ObjectType() : 0;
}
