// The pixels of windows for tests: what is in a top-level window's buffer (the program's
// drawing, whatever covers it) and what the headless back end was shown of it, for any window's
// client area or whole rectangle; and a PNG of either for a person to look at.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <vector>

namespace platform::testing {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows from the top
    // 0xFFFFFFFF (CLR_INVALID) outside the image.
    std::uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    COLORREF ColorAt(int x, int y) const;
};

// The window's area of its top-level buffer; empty for a stale handle.
PixelImage ReadWindowPixels(HWND hwnd, bool clientOnly = true);
// The same area of what the back end has been shown (presented) so far.
PixelImage ShownWindowPixels(HWND hwnd, bool clientOnly = true);
bool SaveWindowPng(HWND hwnd, const char* path, bool clientOnly = true);

} // namespace platform::testing
