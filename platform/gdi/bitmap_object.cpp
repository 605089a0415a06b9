/*
 * Creates GDI bitmaps and reads them back as device-independent bits. A bitmap either has a
 * surface with storage of its own or, as a DIB section, a surface that points into memory_, which
 * the program writes to directly. The creating calls check their arguments, build and register the
 * object and return its handle; later calls find it again by that handle. Pixels are held one
 * Pixel each, even in mono bitmaps, so packed rows are converted on the way in and out.
 */
#include "platform/gdi/bitmap_object.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_format.h"

#include <algorithm>
#include <cstring>

namespace platform {

BitmapObject::BitmapObject(int width, int height, bool mono)
    : GdiObject(ObjectKind::Bitmap), surface_(std::make_shared<Surface>(width, height, mono)) {}

BitmapObject::BitmapObject(int width, int height, bool topDown, std::vector<Pixel> memory)
    : GdiObject(ObjectKind::Bitmap), memory_(std::move(memory)) {
    // The surface counts rows from the top, so a bottom-up section starts at the last row in
    // memory and steps back. With width 4 and height 3, row 0 is at pixel 8, row 1 at 4 and row 2
    // at 0. memory_ must not be resized afterwards, as the surface keeps this pointer.
    Pixel* first = topDown ? memory_.data() : memory_.data() + std::size_t(height - 1) * width;
    surface_ = std::make_shared<Surface>(first, width, height, topDown ? width : -width);
}

// Without a buffer the result is the size needed; otherwise it is the number of bytes copied, cut
// to the caller's size and 0 for a negative one.
int BitmapObject::GetObjectData(int size, void* buffer) const {
    if (!buffer) return int(sizeof(BITMAP));
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = Width();
    bm.bmHeight = Height();
    // Section rows are 4 bytes a pixel. Other rows are rounded up to 16 bits: a mono row of 17
    // pixels takes 4 bytes.
    bm.bmWidthBytes = IsDibSection() ? Width() * 4 : ((Width() * BitsPixel() + 15) / 16) * 2;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = WORD(BitsPixel());
    bm.bmBits = IsDibSection() ? const_cast<BitmapObject*>(this)->DibBits() : nullptr;
    int n = std::clamp(size, 0, int(sizeof bm));
    std::memcpy(buffer, &bm, std::size_t(n));
    return n;
}

// One shared 1 x 1 mono bitmap, made on first use and returned for zero-sized requests. The
// pointer is never deleted, so the bitmap outlives the destruction of statics at exit.
std::shared_ptr<BitmapObject> DefaultBitmap() {
    static std::shared_ptr<BitmapObject>* bitmap = [] {
        auto* b = new std::shared_ptr<BitmapObject>(std::make_shared<BitmapObject>(1, 1, true));
        RegisterObject(*b, true);
        return b;
    }();
    return *bitmap;
}

// The shared path for bitmaps that are not sections. Null when the size is not allowed; Handle
// passes that on as a null handle.
std::shared_ptr<BitmapObject> NewBitmap(int width, int height, bool mono) {
    if (!BitmapSizeAllowed(width, height)) return nullptr;
    auto bitmap = std::make_shared<BitmapObject>(width, height, mono);
    RegisterObject(bitmap);
    return bitmap;
}

} // namespace platform

using namespace platform;

namespace {

// Whether a bitmap made compatible with hdc is mono: only for a memory DC holding a mono bitmap.
bool CompatibleIsMono(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    return dc && dc->Device() == DcKind::Memory && dc->State().bitmap &&
           dc->State().bitmap->IsMono();
}

HBITMAP Handle(const std::shared_ptr<BitmapObject>& b) {
    return b ? HBITMAP(b->Handle()) : nullptr;
}

} // namespace

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                            const void* bits) {
    if (width < 0 || height < 0 || planes == 0 || bitsPerPixel == 0) return nullptr;
    if (width == 0 || height == 0) return Handle(DefaultBitmap());
    // Multiplied in 64 bits: in 32, two counts of 0xFFFFFFFF would wrap to 1 and pass as mono.
    std::uint64_t depth = std::uint64_t(planes) * bitsPerPixel;
    bool mono = depth == 1;
    if (!mono && depth != 24 && depth != 32) return nullptr;
    std::shared_ptr<BitmapObject> bitmap = NewBitmap(width, height, mono);
    if (!bitmap || !bits) return Handle(bitmap);
    // Initial bits in device-dependent rows, each padded to 2 bytes.
    const BYTE* src = static_cast<const BYTE*>(bits);
    // Three pixels of 24 bits use 9 bytes, and the row takes 10.
    int stride = int(((std::int64_t(width) * depth + 15) / 16) * 2);
    Surface& s = bitmap->Pixels();
    for (int y = 0; y < height; ++y) {
        const BYTE* row = src + std::size_t(y) * stride;
        Pixel* dst = s.Row(y);
        for (int x = 0; x < width; ++x) {
            if (mono) {
                // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1. A set bit is
                // white.
                dst[x] = (row[x >> 3] >> (7 - (x & 7)) & 1) ? kPixelWhite : kPixelBlack;
            } else {
                int bytes = int(depth / 8);
                const BYTE* p = row + std::size_t(x) * bytes;
                // Bytes come as blue, green, red: 10 20 30 (hex) becomes 0x302010. The fourth byte
                // of 32-bit pixels is not read.
                dst[x] = (Pixel(p[2]) << 16) | (Pixel(p[1]) << 8) | p[0];
            }
        }
    }
    return Handle(bitmap);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
    if (!LookupDc(hdc) || width < 0 || height < 0) return nullptr;
    if (width == 0 || height == 0) return Handle(DefaultBitmap());
    return Handle(NewBitmap(width, height, CompatibleIsMono(hdc)));
}

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits,
                                HANDLE section, DWORD) {
    // Cleared first, so the caller has a null pointer after any failure below.
    if (bits) *bits = nullptr;
    DibLayout layout;
    if (section || !ReadDibLayout(info, usage, layout) || layout.bitCount != 32) return nullptr;
    // The program and the surface share this memory without conversion, so the masks must match
    // the 0x00RRGGBB layout of a Pixel.
    if (layout.compression == BI_BITFIELDS &&
        (layout.masks[0] != 0xFF0000 || layout.masks[1] != 0xFF00 || layout.masks[2] != 0xFF))
        return nullptr;
    std::vector<Pixel> memory(std::size_t(layout.width) * layout.height, kPixelBlack);
    // Moving the vector hands over its block without copying the pixels.
    auto bitmap = std::make_shared<BitmapObject>(layout.width, layout.height, layout.topDown,
                                                 std::move(memory));
    RegisterObject(bitmap);
    if (bits) *bits = bitmap->DibBits();
    return Handle(bitmap);
}

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage) {
    if (!header || header->biWidth <= 0 || header->biHeight == 0) return nullptr;
    // Negated in 64 bits, because the lowest 32-bit height has no positive counterpart. The size
    // check below sees the full value before it is narrowed to int.
    std::int64_t height = header->biHeight < 0 ? -std::int64_t(header->biHeight) : header->biHeight;
    if (!BitmapSizeAllowed(header->biWidth, height)) return nullptr;
    DibLayout layout;
    // header gives the size of the bitmap, info the format of the bits. info is read only when
    // bits are to be loaded, and before the bitmap is made, so a bad description leaves no
    // registered object behind.
    if ((init & CBM_INIT) && (!bits || !ReadDibLayout(info, usage, layout))) return nullptr;
    std::shared_ptr<BitmapObject> bitmap =
        NewBitmap(header->biWidth, int(height), CompatibleIsMono(hdc));
    if (!bitmap) return nullptr;
    if (init & CBM_INIT) DecodeDib(layout, bits, bitmap->Pixels());
    return Handle(bitmap);
}

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
                     UINT usage) {
    auto bitmap = LookupAs<BitmapObject>(hbm, ObjectKind::Bitmap);
    if (!LookupDc(hdc) || !bitmap || !info || usage != DIB_RGB_COLORS) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    const int width = bitmap->Width(), height = bitmap->Height();
    if (h.biBitCount == 0) {
        // Only the description is asked for.
        if (bits) return 0;
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = WORD(bitmap->IsMono() ? 1 : 24);
        h.biCompression = BI_RGB;
        // DIB rows are padded to 4 bytes: five pixels of 24 bits use 15 bytes and take 16.
        h.biSizeImage = DWORD(((std::int64_t(width) * h.biBitCount + 31) / 32) * 4 * height);
        return height;
    }
    if (h.biBitCount != 1 && h.biBitCount != 24 && h.biBitCount != 32) return 0;
    if (h.biCompression != BI_RGB) return 0;
    // The sign of the caller's height chooses the row order. It is read before the header is
    // overwritten with the bitmap's real size, and kept there.
    bool topDown = h.biHeight < 0;
    h.biWidth = width;
    h.biHeight = topDown ? -height : height;
    h.biPlanes = 1;
    h.biSizeImage = DWORD(((std::int64_t(width) * h.biBitCount + 31) / 32) * 4 * height);
    if (h.biBitCount == 1) {
        RGBQUAD* colours = info->bmiColors; // the caller's table holds two entries
        colours[0] = RGBQUAD{0, 0, 0, 0};
        colours[1] = RGBQUAD{255, 255, 255, 0};
        // 0 stands for the full table of the depth, here two colours.
        h.biClrUsed = 0;
    }
    // Without a buffer the call only completes the header, and the colour table for 1 bit.
    if (!bits) return height;
    if (start >= UINT(height)) return 0;
    // Cut to the rows that exist: start 90 and 20 lines of a height of 100 give 10. The check
    // above keeps the subtraction from wrapping.
    int scans = int(std::min<UINT>(lines, UINT(height) - start));
    EncodeDibRows(bitmap->Pixels(), h.biBitCount, topDown, int(start), scans, bits);
    return scans;
}
