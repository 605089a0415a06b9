/*
 * Turns Win32 cursor and icon pictures into the forms X takes: bitmaps for pixmap cursors, font
 * shapes for system ids and long items for the icon property. X11Cursors::Get looks a picture up
 * in its map first and converts it only on a miss, and the map owns the cursors until the
 * destructor frees them. The display must therefore stay open longer than the X11Cursors object.
 */
#include "platform/backend/x11/x11_cursors.h"

#include "platform/kernel/resource_table.h"

#include <X11/cursorfont.h>

#include <algorithm>

namespace platform {

CursorBitmaps CursorBitmapsFor(const CursorImage& image, int scale) {
    CursorBitmaps b;
    // Unusable input gives an empty result with width 0, which Get tests before it makes pixmaps.
    if (image.andMask == nullptr || image.xorMask == nullptr || image.width <= 0 ||
        image.height <= 0 || scale <= 0)
        return b;
    b.width = image.width * scale;
    b.height = image.height * scale;
    int rowBytes = (b.width + 7) / 8;
    b.source.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(b.height), 0);
    b.mask.assign(b.source.size(), 0);
    int stride = MaskStride(image.width);
    for (int y = 0; y < b.height; ++y) {
        int sy = y / scale;
        for (int x = 0; x < b.width; ++x) {
            int sx = x / scale;
            size_t byte = static_cast<size_t>(sy * stride + sx / 8);
            // The masks have their first pixel in the highest bit, X bitmaps in the lowest. At
            // scale 2, x = 6 comes from sx = 3, read with shift 4 and written as bit 1 << 6.
            int shift = 7 - sx % 8;
            bool andBit = (image.andMask[byte] >> shift) & 1;
            bool xorBit = (image.xorMask[byte] >> shift) & 1;
            size_t out = static_cast<size_t>(y * rowBytes + x / 8);
            auto bit = static_cast<unsigned char>(1u << (x % 8));
            if (!andBit || xorBit) b.mask[out] |= bit;   // all but transparent pixels show
            if (!andBit && xorBit) b.source[out] |= bit; // white; black and inverted stay 0
        }
    }
    return b;
}

std::vector<long> NetWmIconOf(const IconPicture& picture) {
    std::vector<long> items;
    if (picture.pixels == nullptr || picture.mask == nullptr || picture.width <= 0 ||
        picture.height <= 0)
        return items;
    items.reserve(2 + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    items.push_back(picture.width);
    items.push_back(picture.height);
    int stride = MaskStride(picture.width);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            bool transparent = (picture.mask[y * stride + x / 8] >> (7 - x % 8)) & 1;
            std::uint32_t rgb = picture.pixels[y * picture.width + x] & 0xFFFFFF;
            // Xlib takes 32-bit property items as long whatever its size, hence the vector's type.
            // The pixel's own top byte was masked off and is replaced by full opacity.
            items.push_back(transparent ? 0 : static_cast<long>(0xFF000000u | rgb));
        }
    return items;
}

// An id without a case falls to the left arrow, so there is a shape for any id.
unsigned SystemCursorShape(int systemId) {
    switch (systemId) {
    case 32513:
        return XC_xterm;
    case 32514:
        return XC_watch;
    case 32515:
        return XC_crosshair;
    case 32516:
        return XC_sb_up_arrow;
    case 32642:
        return XC_bottom_right_corner;
    case 32643:
        return XC_bottom_left_corner;
    case 32644:
        return XC_sb_h_double_arrow;
    case 32645:
        return XC_sb_v_double_arrow;
    case 32646:
        return XC_fleur;
    case 32648:
        return XC_circle;
    default:
        return XC_left_ptr;
    }
}

X11Cursors::X11Cursors(Display* display, ::Window root, int scale)
    : display_(display), root_(root), scale_(scale) {}

X11Cursors::~X11Cursors() {
    for (auto& [key, cursor] : cursors_)
        if (cursor != None) XFreeCursor(display_, cursor);
}

Cursor X11Cursors::Get(const CursorImage& image) {
    // A system id alone is the key; other pictures are told apart by the addresses of their masks,
    // their size and hotspot. The bits are not compared, so masks must stay in place and unchanged
    // as long as this object lives. scale_ is fixed for the object and needs no part in the key.
    Key key =
        image.systemId ? Key{image.systemId, nullptr, nullptr, 0, 0, 0, 0} : Key{0,
                                                                                 image.andMask,
                                                                                 image.xorMask,
                                                                                 image.width,
                                                                                 image.height,
                                                                                 image.hotspotX,
                                                                                 image.hotspotY};
    auto it = cursors_.find(key);
    if (it != cursors_.end()) return it->second;
    Cursor cursor = None;
    if (image.systemId) {
        cursor = XCreateFontCursor(display_, SystemCursorShape(image.systemId));
    } else {
        CursorBitmaps b = CursorBitmapsFor(image, scale_);
        if (b.width > 0) {
            auto w = static_cast<unsigned>(b.width);
            auto h = static_cast<unsigned>(b.height);
            Pixmap source = XCreateBitmapFromData(
                display_, root_, reinterpret_cast<const char*>(b.source.data()), w, h);
            Pixmap mask = XCreateBitmapFromData(display_, root_,
                                                reinterpret_cast<const char*>(b.mask.data()), w, h);
            XColor white{}, black{};
            white.red = white.green = white.blue = 0xFFFF;
            white.flags = black.flags = DoRed | DoGreen | DoBlue;
            // X refuses a hotspot outside the bitmap, so it is clamped: at scale 2 on a 32 pixel
            // wide picture, 10 becomes 20 and 40 becomes 63 rather than 80.
            int hx = std::min(std::max(image.hotspotX * scale_, 0), b.width - 1);
            int hy = std::min(std::max(image.hotspotY * scale_, 0), b.height - 1);
            cursor = XCreatePixmapCursor(display_, source, mask, &white, &black,
                                         static_cast<unsigned>(hx), static_cast<unsigned>(hy));
            // The cursor does not depend on the pixmaps once it is made, so they can go at once.
            XFreePixmap(display_, source);
            XFreePixmap(display_, mask);
        }
    }
    // A failure is stored as None too, so the same picture is not tried again.
    cursors_[key] = cursor;
    return cursor;
}

} // namespace platform
