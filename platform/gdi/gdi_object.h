// GDI objects and their handles. Every pen, brush, font, bitmap, region and device context is a
// GdiObject owned through shared pointers: the handle table holds one reference, and every device
// context (and every saved state of one) that has the object selected holds another. DeleteObject
// drops the table's reference, so the handle dies at once while an object still selected lives
// on until nothing refers to it: deletion is deferred and RestoreDC never meets a dangling object.
//
// Handles are small non-zero numbers, never reused within a run; a stale handle makes a call
// fail harmlessly. Stock objects live for the whole run and DeleteObject on them does nothing.
//
// Other units derive their own kinds: the text unit derives FontObject (HFONT) and makes the
// stock fonts (MakeStockFont, asked once per index); the metafile unit may register its
// metafile handles in the same table.
#pragma once

#include "platform/include/win32_gdi.h"

#include <memory>

namespace platform {

enum class ObjectKind : DWORD {
    Pen = OBJ_PEN,
    Brush = OBJ_BRUSH,
    Dc = OBJ_DC,
    Font = OBJ_FONT,
    Bitmap = OBJ_BITMAP,
    Region = OBJ_REGION,
    Metafile = OBJ_METAFILE,
    EnhMetafile = OBJ_ENHMETAFILE,
};

class GdiObject;

// Puts the object in the handle table under a fresh handle. Stock objects are never deleted.
HGDIOBJ RegisterObject(std::shared_ptr<GdiObject> object, bool stock = false);
// Removes the table's reference (what DeleteObject does); false for stale and stock handles.
bool UnregisterObject(HGDIOBJ handle);

class GdiObject {
public:
    explicit GdiObject(ObjectKind kind) : kind_(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind Kind() const { return kind_; }
    // The handle while registered (null before and after).
    HGDIOBJ Handle() const { return handle_; }
    bool IsStock() const { return stock_; }

    // GetObject: copies up to size bytes of the object's description into buffer and returns the
    // bytes copied, or with a null buffer the size of the description; 0 when it has none.
    virtual int GetObjectData(int size, void* buffer) const;
    // GetObjectType.
    virtual DWORD ObjectType() const { return DWORD(kind_); }

private:
    friend HGDIOBJ RegisterObject(std::shared_ptr<GdiObject>, bool);
    friend bool UnregisterObject(HGDIOBJ);
    ObjectKind kind_;
    HGDIOBJ handle_ = nullptr;
    bool stock_ = false;
};

// The base of HFONT objects; the text unit derives its fonts from it.
class FontObject : public GdiObject {
public:
    FontObject() : GdiObject(ObjectKind::Font) {}
};

// The live object of a handle, or null.
std::shared_ptr<GdiObject> LookupObject(HGDIOBJ handle);

template <class T> std::shared_ptr<T> LookupAs(HGDIOBJ handle, ObjectKind kind) {
    std::shared_ptr<GdiObject> object = LookupObject(handle);
    if (!object || object->Kind() != kind) return nullptr;
    return std::static_pointer_cast<T>(object);
}

// Called whenever an object's handle is deleted (metafile recorders forget it then).
using ObjectDeletedHook = void (*)(GdiObject& object);
void SetObjectDeletedHook(ObjectDeletedHook hook);

// The stock object of an index as an object (null for unknown indices).
std::shared_ptr<GdiObject> StockObject(int index);

} // namespace platform
