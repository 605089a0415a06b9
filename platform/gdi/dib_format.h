// Device-independent bitmap layouts: reading the header and colour table of a BITMAPINFO,
// decoding its bits (1, 4, 8, 16, 24 and 32 bpp; BI_RGB, and BI_BITFIELDS at 16 and 32 bpp) into
// pixels, and encoding pixels as 1, 24 or 32 bpp rows. Rows are padded to 4 bytes; a positive
// height means bottom-up rows.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/include/win32_gdi.h"

#include <cstddef>

namespace platform {

// The largest bitmap accepted anywhere: each side and the pixel count.
constexpr int kMaxBitmapSide = 65535;
constexpr std::int64_t kMaxBitmapPixels = std::int64_t(1) << 26;
bool BitmapSizeAllowed(std::int64_t width, std::int64_t height);
constexpr DWORD kMaxDibHeaderSize = 124;

struct DibLayout {
    int width = 0;
    int height = 0; // rows, always positive
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    std::size_t stride = 0;     // bytes per row
    std::size_t imageBytes = 0; // stride * height
    int colourCount = 0;
    const RGBQUAD* colours = nullptr;
    DWORD masks[3] = {0, 0, 0}; // red, green, blue for BI_BITFIELDS
};

// Checks the header (biSize >= 40, one plane, a known depth and compression, a sane size) and
// finds the colour table and bit masks after it. Only DIB_RGB_COLORS is understood.
bool ReadDibLayout(const BITMAPINFO* info, UINT usage, DibLayout& layout);
// Bytes of bits a header describes (0 when it is not acceptable): what a file must hold.
std::size_t DibBitsSize(const BITMAPINFOHEADER& header);

// Decodes the image into out (width x height, top row first); mono targets get black or white.
void DecodeDib(const DibLayout& layout, const void* bits, Surface& out);
// Encodes rows [firstRow, firstRow + rows) of the image (counted in the DIB's own scan order)
// at 1, 24 or 32 bpp.
void EncodeDibRows(const Surface& image, int bitCount, bool topDown, int firstScan, int scans,
                   void* bits);

} // namespace platform
