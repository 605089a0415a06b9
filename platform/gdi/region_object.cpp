/*
 * Implements the Win32 region calls on handles. The create calls wrap a new Region in a handle.
 * Calls that take a handle look it up, return their failure value if it isn't a live region, and
 * otherwise read or change the object in place, leaving the geometry to Region.
 */
#include "platform/gdi/region_object.h"

#include "platform/gdi/scan_converter.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

HRGN NewRegionHandle(Region region) {
    return HRGN(RegisterObject(std::make_shared<RegionObject>(std::move(region))));
}

RegionObject* LookupRegion(HRGN handle) {
    // The raw pointer owns nothing, so the callers use it within the call and don't keep it.
    return LookupAs<RegionObject>(handle, ObjectKind::Region).get();
}

} // namespace platform

using namespace platform;

namespace {

// FromRect treats swapped corners as empty, so they are put in order first: (10, 10, 0, 0) means
// the same as (0, 0, 10, 10).
Region NormalisedRect(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return Region::FromRect(left, top, right, bottom);
}

} // namespace

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
    return NewRegionHandle(NormalisedRect(left, top, right, bottom));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (!points || count < 0 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
    return NewRegionHandle(ScanPolygons(points, &count, 1, fillMode, UnlimitedRect()));
}

HRGN WINAPI CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons,
                                 int fillMode) {
    if (!points || !counts || polygons < 0 || (fillMode != ALTERNATE && fillMode != WINDING))
        return nullptr;
    // ScanPolygons would stop at a negative count and return a partial area; checking them first
    // makes the call fail as a whole.
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 0) return nullptr;
    return NewRegionHandle(ScanPolygons(points, counts, polygons, fillMode, UnlimitedRect()));
}

BOOL WINAPI SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
    RegionObject* r = LookupRegion(handle);
    if (!r) return FALSE;
    r->region = NormalisedRect(left, top, right, bottom);
    return TRUE;
}

int WINAPI CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
    RegionObject* d = LookupRegion(dest);
    RegionObject* a = LookupRegion(source1);
    if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    // A copy ignores source2, so it is handled before that handle is looked up, which may then be
    // null.
    if (mode == RGN_COPY) {
        d->region = a->region;
        return d->region.Type();
    }
    RegionObject* b = LookupRegion(source2);
    if (!b) return ERROR;
    // dest may also be a source: Combine builds a separate region before the assignment replaces
    // the old one.
    d->region = Region::Combine(a->region, b->region, mode);
    return d->region.Type();
}

int WINAPI OffsetRgn(HRGN handle, int dx, int dy) {
    RegionObject* r = LookupRegion(handle);
    if (!r) return ERROR;
    r->region.Offset(dx, dy);
    return r->region.Type();
}

int WINAPI GetRgnBox(HRGN handle, LPRECT rect) {
    RegionObject* r = LookupRegion(handle);
    if (!r || !rect) return ERROR;
    *rect = r->region.Bounds();
    return r->region.Type();
}

BOOL WINAPI EqualRgn(HRGN region1, HRGN region2) {
    RegionObject* a = LookupRegion(region1);
    RegionObject* b = LookupRegion(region2);
    // ERROR is 0 in Win32, so a bad handle reads as FALSE.
    if (!a || !b) return ERROR;
    return a->region == b->region ? TRUE : FALSE;
}

BOOL WINAPI PtInRegion(HRGN handle, int x, int y) {
    RegionObject* r = LookupRegion(handle);
    return r && r->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL WINAPI RectInRegion(HRGN handle, const RECT* rect) {
    RegionObject* r = LookupRegion(handle);
    if (!r || !rect) return FALSE;
    // Ordered on a copy, because IntersectsRect answers false for swapped edges and the caller's
    // rectangle is const.
    RECT n = *rect;
    if (n.left > n.right) std::swap(n.left, n.right);
    if (n.top > n.bottom) std::swap(n.top, n.bottom);
    return r->region.IntersectsRect(n) ? TRUE : FALSE;
}
