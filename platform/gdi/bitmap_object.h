// Bitmaps (HBITMAP): a surface that a memory DC draws into. Colour bitmaps are 32-bit inside but
// report 24 bits per pixel; mono bitmaps report 1 (1 = white). A DIB section is a 32-bpp colour
// surface over memory the caller reaches through the pointer CreateDIBSection returned.
// A bitmap is selected into one DC at a time (the stock 1 x 1 mono bitmap into any number).
#pragma once

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/surface.h"

#include <memory>
#include <vector>

namespace platform {

class DeviceContext;

class BitmapObject : public GdiObject {
public:
    // An owned surface, black; mono or colour.
    BitmapObject(int width, int height, bool mono);
    // A DIB section: 32-bpp memory, top-down or bottom-up.
    BitmapObject(int width, int height, bool topDown, std::vector<Pixel> memory);

    Surface& Pixels() { return *surface_; }
    const Surface& Pixels() const { return *surface_; }
    int Width() const { return surface_->Width(); }
    int Height() const { return surface_->Height(); }
    bool IsMono() const { return surface_->IsMono(); }
    bool IsDibSection() const { return !memory_.empty(); }
    void* DibBits() { return memory_.empty() ? nullptr : memory_.data(); }
    int BitsPixel() const { return IsMono() ? 1 : IsDibSection() ? 32 : 24; }
    int GetObjectData(int size, void* buffer) const override;

    // The DC the bitmap is selected into (in its current state or a saved one), and how many of
    // that DC's states hold it.
    DeviceContext* owner = nullptr;
    int ownerRefs = 0;

private:
    std::vector<Pixel> memory_;
    std::shared_ptr<Surface> surface_;
};

// The 1 x 1 mono bitmap every new memory DC starts with.
std::shared_ptr<BitmapObject> DefaultBitmap();

// A new colour or mono bitmap in the handle table; null when the size is not acceptable.
std::shared_ptr<BitmapObject> NewBitmap(int width, int height, bool mono);

} // namespace platform
