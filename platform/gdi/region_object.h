// Region objects (HRGN): a Region in the handle table. Their coordinates are device units when
// they serve as clips.
#pragma once

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"

namespace platform {

class RegionObject : public GdiObject {
public:
    explicit RegionObject(Region r) : GdiObject(ObjectKind::Region), region(std::move(r)) {}
    Region region;
};

HRGN NewRegionHandle(Region region);
// The region of a live HRGN, or null.
RegionObject* LookupRegion(HRGN handle);

} // namespace platform
