/*
 * Keeps one table of cursor and icon handles and answers the drawing code's questions about them.
 * The load functions turn a numeric id into an entry and hand out its key as the handle. System
 * shapes are cached and shared, while a program resource gets a new handle per load. Cursors and
 * icons share one number range, so lookups check the icon flag before they trust an entry.
 * SetCursor describes the new cursor to the back end and remembers it as the current one, and the
 * pictures for DrawIcon are built on first use.
 */
#include "platform/user/cursors.h"

#include "platform/gdi/blits.h"
#include "platform/kernel/resource_table.h"
#include "platform/user/failure_points.h"

#include <map>
#include <memory>

namespace platform {
namespace {

constexpr int kSystemCursorIds[] = {32512, 32513, 32514, 32515, 32516, 32642,
                                    32643, 32644, 32645, 32646, 32648};
constexpr int kSystemIconIds[] = {32512, 32513, 32514, 32515, 32516};

// Either systemId is set, or resourceId with one of the two resource pointers. The resource data
// is borrowed, not owned, so destroying a handle frees just the entry and its built pictures.
struct CursorEntry {
    bool icon = false;
    int systemId = 0;
    int resourceId = 0;
    const CursorResource* cursor = nullptr;
    const IconImageResource* iconResource = nullptr;
    std::shared_ptr<Surface> iconMask; // DrawIcon's pictures, built when first drawn
    std::shared_ptr<Surface> iconColour;
};

struct CursorTable {
    std::map<UINT_PTR, CursorEntry> entries;
    // Counts upwards without reuse, so a destroyed handle stays stale instead of naming a later
    // cursor.
    UINT_PTR next = 0x20000;
    HCURSOR current = nullptr;
    std::map<int, HCURSOR> systemCursors;
    std::map<int, HICON> systemIcons;
};

CursorTable& T() {
    static CursorTable t;
    return t;
}

CursorEntry* Find(HCURSOR h) {
    auto it = T().entries.find(reinterpret_cast<UINT_PTR>(h));
    return it == T().entries.end() ? nullptr : &it->second;
}

bool IsSystemId(int id, const int* ids, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (ids[i] == id) return true;
    return false;
}

// DrawIcon's view of an icon: the AND mask (white keeps the screen) and the colour image.
bool ResolveIcon(HICON h, IconImages& images) {
    // A system icon has no iconResource and is refused here, as is a cursor handle.
    CursorEntry* e = Find(h);
    if (e == nullptr || !e->icon || e->iconResource == nullptr) return false;
    if (!e->iconMask) {
        const IconImageResource& res = *e->iconResource;
        e->iconMask = std::make_shared<Surface>(res.width, res.height, true);
        e->iconColour = std::make_shared<Surface>(res.width, res.height, false);
        int stride = MaskStride(res.width);
        for (int y = 0; y < res.height; ++y) {
            for (int x = 0; x < res.width; ++x) {
                // Mask rows are padded to whole strides with the leftmost pixel in the high bit: x
                // = 10 reads byte 1 of the row, shifted right by 7 - 2 = 5.
                size_t bit = static_cast<size_t>(y * stride + x / 8);
                bool transparent = (res.mask[bit] >> (7 - x % 8)) & 1;
                e->iconMask->Row(y)[x] = transparent ? kPixelWhite : kPixelBlack;
                // A transparent pixel is black here and white in the mask, so an AND with the mask
                // followed by an XOR with this image leaves the screen as it was.
                e->iconColour->Row(y)[x] =
                    transparent ? kPixelBlack : res.pixels[static_cast<size_t>(y * res.width + x)];
            }
        }
    }
    // The entry keeps ownership; these pointers hold until the icon is destroyed.
    images.mask = e->iconMask.get();
    images.image = e->iconColour.get();
    return true;
}

HCURSOR Add(const CursorEntry& e) {
    // The resolver is installed with the first handle, before an icon handle can exist to be
    // drawn.
    static bool resolverSet = false;
    if (!resolverSet) {
        SetIconResolver(ResolveIcon);
        resolverSet = true;
    }
    UINT_PTR h = T().next++;
    T().entries[h] = e;
    return reinterpret_cast<HCURSOR>(h);
}

} // namespace

bool DescribeCursor(HCURSOR h, CursorImage* image) {
    const CursorEntry* e = Find(h);
    if (e == nullptr || e->icon) return false;
    // A system cursor is described by its id alone with null masks; a program cursor has id 0 and
    // pointers into its resource.
    if (e->systemId) {
        *image = {e->systemId, 0, 0, 0, 0, nullptr, nullptr};
        return true;
    }
    const CursorResource& c = *e->cursor;
    *image = {0, c.width, c.height, c.hotspotX, c.hotspotY, c.andMask.data(), c.xorMask.data()};
    return true;
}

int CursorIdOf(HCURSOR h) {
    const CursorEntry* e = Find(h);
    return e ? (e->systemId ? e->systemId : e->resourceId) : 0;
}

bool DescribeIcon(HICON h, IconPicture* picture) {
    const CursorEntry* e = Find(h);
    if (e == nullptr || !e->icon || e->iconResource == nullptr) return false;
    const IconImageResource& r = *e->iconResource;
    *picture = {r.width, r.height, r.pixels.data(), r.mask.data()};
    return true;
}

} // namespace platform

using namespace platform;

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    int id = static_cast<int>(reinterpret_cast<UINT_PTR>(name));
    if (instance == nullptr) {
        if (!IsSystemId(id, kSystemCursorIds, std::size(kSystemCursorIds))) return nullptr;
        // The slot is a reference into the cache: the first load fills it, and later loads of the
        // same id return the same handle.
        HCURSOR& h = T().systemCursors[id];
        if (h == nullptr) {
            CursorEntry e;
            e.systemId = id;
            h = Add(e);
        }
        return h;
    }
    if (ConsumeFailure(FailurePoint::ResourceLoad)) return nullptr;
    const CursorResource* c = FindCursorResource(static_cast<unsigned>(id));
    if (c == nullptr) return nullptr;
    CursorEntry e;
    e.cursor = c;
    e.resourceId = id;
    return Add(e);
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    int id = static_cast<int>(reinterpret_cast<UINT_PTR>(name));
    if (instance == nullptr) {
        if (!IsSystemId(id, kSystemIconIds, std::size(kSystemIconIds))) return nullptr;
        HICON& h = T().systemIcons[id];
        if (h == nullptr) {
            CursorEntry e;
            e.icon = true;
            e.systemId = id;
            h = Add(e);
        }
        return h;
    }
    if (ConsumeFailure(FailurePoint::ResourceLoad)) return nullptr;
    const IconResource* icon = FindIconResource(static_cast<unsigned>(id));
    if (icon == nullptr || icon->images.empty()) return nullptr;
    // The 32 x 32 image is asked for first; failing that, the last image of the resource serves.
    const IconImageResource* image = FindIconImage(*icon, 32, 32);
    CursorEntry e;
    e.icon = true;
    e.iconResource = image ? image : &icon->images.back();
    e.resourceId = id;
    return Add(e);
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = T().current;
    // Setting the same cursor again, as happens on repeated mouse moves, returns before the back
    // end is called.
    if (cursor == previous) return previous;
    CursorImage image{};
    // A stale handle or an icon changes nothing, and the caller still gets the current cursor.
    if (cursor != nullptr && !DescribeCursor(cursor, &image)) return previous;
    T().current = cursor;
    if (cursor != nullptr) CurrentBackend().SetCursorImage(image);
    return previous;
}

HCURSOR GetCursor() {
    return T().current;
}

BOOL DestroyCursor(HCURSOR cursor) {
    const CursorEntry* e = Find(cursor);
    if (e == nullptr || e->icon) return FALSE;
    if (e->systemId) return TRUE; // shared: stays valid
    // Cleared before the entry goes, so GetCursor does not return a dead handle.
    if (T().current == cursor) T().current = nullptr;
    T().entries.erase(reinterpret_cast<UINT_PTR>(cursor));
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    const CursorEntry* e = Find(icon);
    if (e == nullptr || !e->icon) return FALSE;
    if (e->systemId) return TRUE;
    T().entries.erase(reinterpret_cast<UINT_PTR>(icon));
    return TRUE;
}
