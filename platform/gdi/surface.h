// A 32-bit pixel buffer that device contexts draw into: a bitmap's pixels, a DIB section's memory
// or a top-level window's back buffer. Pixels are 0x00RRGGBB words (the byte order a 32-bit
// TrueColor X image and a 32-bpp DIB use); the top byte is always 0. A mono surface holds only
// black (0) and white (0x00FFFFFF) and reports 1 bit per pixel.
//
// Rows are addressed through an origin and a stride in pixels, so a bottom-up DIB section is a
// surface with a negative stride over its own memory. A surface can note the rectangles drawing
// touched (opt-in), so that the window manager presents them.
#pragma once

#include "platform/include/win32_types.h"

#include <cstdint>
#include <vector>

namespace platform {

using Pixel = std::uint32_t;

constexpr Pixel kPixelBlack = 0x000000;
constexpr Pixel kPixelWhite = 0xFFFFFF;
constexpr Pixel kPixelMask = 0xFFFFFF;

// COLORREF (0x00BBGGRR) to pixel (0x00RRGGBB) and back.
constexpr Pixel ColorToPixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF PixelToColor(Pixel p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}
// The mono rendering of a colour: white when it is nearer white than black.
constexpr Pixel MonoPixel(Pixel p) {
    return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) >= 383 ? kPixelWhite : kPixelBlack;
}

class Surface {
public:
    // An owned buffer, all black. Sizes below 1 become 1.
    Surface(int width, int height, bool mono);
    // A view of memory the caller owns (a DIB section): rowStride pixels from one row to the next,
    // negative for bottom-up memory whose first row is the bottom one.
    Surface(Pixel* firstRow, int width, int height, std::ptrdiff_t rowStride);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsMono() const { return mono_; }
    bool OwnsPixels() const { return !pixels_.empty(); }

    Pixel* Row(int y) { return origin_ + y * stride_; }
    const Pixel* Row(int y) const { return origin_ + y * stride_; }
    Pixel At(int x, int y) const { return Row(y)[x]; }

    // Keeps the top-left part that still fits; new pixels are black. Owned buffers only.
    bool Resize(int width, int height);
    void Fill(Pixel value);

    // Touched rectangles, in surface coordinates; only noted while tracking is on.
    void SetDirtyTracking(bool on);
    bool DirtyTracking() const { return trackDirty_; }
    void MarkDirty(const RECT& r);
    // The touched rectangles since the last call (merged into a few), cleared.
    std::vector<RECT> TakeDirty();

private:
    int width_;
    int height_;
    bool mono_;
    std::vector<Pixel> pixels_;
    Pixel* origin_;
    std::ptrdiff_t stride_;
    bool trackDirty_ = false;
    std::vector<RECT> dirty_;
};

} // namespace platform
