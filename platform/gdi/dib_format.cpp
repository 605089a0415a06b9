/*
 * Turns packed DIB memory into Surface pixels and back. ReadDibLayout checks a BITMAPINFO and
 * condenses it into a DibLayout; DecodeDib then works from that layout without checking it again,
 * so the layout must have passed ReadDibLayout first. DibBitsSize runs the same check on a bare
 * header to learn the size of its bits. EncodeDibRows takes no layout and shares the row padding
 * rule with the others.
 */
#include "platform/gdi/dib_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {
namespace {

// Rounds a row up to whole 32-bit units: 3 pixels at 24 bpp are 72 bits, (72 + 31) / 32 gives 3
// units, so 12 bytes.
std::size_t RowBytes(std::int64_t width, int bitCount) {
    return std::size_t(((width * bitCount + 31) / 32) * 4);
}

// The 8-bit value of a masked field.
unsigned Field(DWORD value, DWORD mask) {
    // The early return also matters for the shift: countr_zero of 0 is 32, too far to shift a
    // DWORD.
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    DWORD bits = (value & mask) >> shift;
    int width = std::popcount(mask >> shift);
    if (width >= 8) return unsigned(bits >> (width - 8));
    // Spread a narrow field over 8 bits (5-bit 31 becomes 255).
    unsigned v = unsigned(bits) << (8 - width);
    // Copies the top bits into the empty low ones: a 5-bit 16 gives 128, then 128 | 4 = 132.
    return v | (v >> width);
}

} // namespace

bool BitmapSizeAllowed(std::int64_t width, std::int64_t height) {
    // Testing the sides first keeps the 64-bit product far from overflow. 8192 x 8192 is exactly
    // 2^26 pixels and passes.
    return width >= 1 && height >= 1 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           width * height <= kMaxBitmapPixels;
}

// Pass a fresh layout and use it only after true: fields are filled while the checks run, and the
// colour table is set only for depths up to 8. The colours pointer aims into info, so info must
// outlive the layout.
bool ReadDibLayout(const BITMAPINFO* info, UINT usage, DibLayout& layout) {
    if (!info || usage != DIB_RGB_COLORS) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Known headers run from 40 bytes (BITMAPINFOHEADER) to 124 (BITMAPV5HEADER); a larger size
    // from a file would send the colour table anywhere.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > kMaxDibHeaderSize || h.biPlanes != 1)
        return false;
    // Widened before the sign is dropped, since the most negative biHeight has no positive 32-bit
    // counterpart.
    std::int64_t height = h.biHeight;
    layout.topDown = height < 0;
    if (height < 0) height = -height;
    if (!BitmapSizeAllowed(h.biWidth, height)) return false;
    layout.width = h.biWidth;
    layout.height = int(height);
    layout.bitCount = h.biBitCount;
    layout.compression = h.biCompression;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (h.biCompression != BI_RGB) return false;
        break;
    case 16:
    case 32:
        if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return false;
        break;
    default:
        return false;
    }
    const BYTE* base = reinterpret_cast<const BYTE*>(info);
    if (h.biBitCount <= 8) {
        int max = 1 << h.biBitCount;
        // A biClrUsed of 0 means a full table; a count beyond what the depth can index is cut, so
        // 300 at 8 bpp becomes 256.
        layout.colourCount = h.biClrUsed == 0 ? max : int(std::min<DWORD>(h.biClrUsed, DWORD(max)));
        layout.colours = reinterpret_cast<const RGBQUAD*>(base + h.biSize);
    } else if (h.biCompression == BI_BITFIELDS) {
        // The masks follow a 40-byte header and are the next fields of the longer ones.
        std::memcpy(layout.masks, base + sizeof(BITMAPINFOHEADER), sizeof layout.masks);
    } else if (h.biBitCount == 16) {
        layout.masks[0] = 0x7C00;
        layout.masks[1] = 0x03E0;
        layout.masks[2] = 0x001F;
    } else {
        layout.masks[0] = 0xFF0000;
        layout.masks[1] = 0x00FF00;
        layout.masks[2] = 0x0000FF;
    }
    layout.stride = RowBytes(layout.width, layout.bitCount);
    layout.imageBytes = layout.stride * std::size_t(layout.height);
    return true;
}

// Works on a copy with masks right behind the header, because ReadDibLayout reads 12 bytes from
// offset 40 for BI_BITFIELDS and the caller's header may end there.
std::size_t DibBitsSize(const BITMAPINFOHEADER& header) {
    // Only the fixed header is looked at; a colour table need not follow it here.
    struct {
        BITMAPINFOHEADER h;
        DWORD masks[3];
    } copy{header, {0xFF0000, 0xFF00, 0xFF}};
    copy.h.biSize = sizeof(BITMAPINFOHEADER);
    DibLayout layout;
    if (!ReadDibLayout(reinterpret_cast<const BITMAPINFO*>(&copy), DIB_RGB_COLORS, layout))
        return 0;
    return layout.imageBytes;
}

// bits must hold layout.imageBytes bytes. When the sizes differ, only the overlap with out is
// written, starting at the top left.
void DecodeDib(const DibLayout& layout, const void* bits, Surface& out) {
    const BYTE* base = static_cast<const BYTE*>(bits);
    Pixel palette[256];
    // Filling all 256 entries makes every index a pixel can hold valid, even past a short colour
    // table.
    for (int i = 0; i < 256; ++i) {
        if (i < layout.colourCount) {
            const RGBQUAD& q = layout.colours[i];
            palette[i] = (Pixel(q.rgbRed) << 16) | (Pixel(q.rgbGreen) << 8) | q.rgbBlue;
        } else {
            palette[i] = kPixelBlack;
        }
    }
    const bool mono = out.IsMono();
    for (int y = 0; y < layout.height && y < out.Height(); ++y) {
        int memoryRow = layout.topDown ? y : layout.height - 1 - y;
        const BYTE* row = base + std::size_t(memoryRow) * layout.stride;
        Pixel* dst = out.Row(y);
        int width = std::min(layout.width, out.Width());
        for (int x = 0; x < width; ++x) {
            Pixel p = 0;
            switch (layout.bitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
                p = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                p = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
                break;
            case 8:
                p = palette[row[x]];
                break;
            case 16:
            case 32: {
                DWORD v = layout.bitCount == 16
                              ? DWORD(row[2 * x] | (row[2 * x + 1] << 8))
                              : DWORD(row[4 * x]) | DWORD(row[4 * x + 1]) << 8 |
                                    DWORD(row[4 * x + 2]) << 16 | DWORD(row[4 * x + 3]) << 24;
                p = (Pixel(Field(v, layout.masks[0])) << 16) |
                    (Pixel(Field(v, layout.masks[1])) << 8) | Field(v, layout.masks[2]);
                break;
            }
            case 24:
                p = (Pixel(row[3 * x + 2]) << 16) | (Pixel(row[3 * x + 1]) << 8) | row[3 * x];
                break;
            }
            dst[x] = mono ? MonoPixel(p) : p;
        }
    }
}

// The first encoded scan lands at the start of bits, whatever firstScan is. The caller must keep
// firstScan + scans within the image height and supply scans times the stride in bytes.
void EncodeDibRows(const Surface& image, int bitCount, bool topDown, int firstScan, int scans,
                   void* bits) {
    const int w = image.Width(), h = image.Height();
    const std::size_t stride = RowBytes(w, bitCount);
    BYTE* out = static_cast<BYTE*>(bits);
    for (int s = 0; s < scans; ++s) {
        int scan = firstScan + s;
        int y = topDown ? scan : h - 1 - scan;
        BYTE* row = out + std::size_t(s) * stride;
        // Clears the padding and gives the 1 bpp case zero bits to set white pixels in.
        std::memset(row, 0, stride);
        const Pixel* src = image.Row(y);
        for (int x = 0; x < w; ++x) {
            Pixel p = src[x];
            switch (bitCount) {
            case 1:
                if (MonoPixel(p) == kPixelWhite) row[x >> 3] |= BYTE(0x80 >> (x & 7));
                break;
            case 24:
                row[3 * x] = BYTE(p);
                row[3 * x + 1] = BYTE(p >> 8);
                row[3 * x + 2] = BYTE(p >> 16);
                break;
            case 32:
                row[4 * x] = BYTE(p);
                row[4 * x + 1] = BYTE(p >> 8);
                row[4 * x + 2] = BYTE(p >> 16);
                row[4 * x + 3] = 0;
                break;
            }
        }
    }
}

} // namespace platform
