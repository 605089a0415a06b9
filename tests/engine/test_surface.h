// A white 32-bit memory device context for pixel tests.
#pragma once

#include "platform/win32.h"

#include <cstdint>

namespace enginetest {

// Owns a memory device context with its own 32-bit bitmap, painted white on construction, so
// whatever a test draws through Dc() can be read back by Pixel, IsWhite and CountNonWhite. The
// explicit depth keeps colours exact whatever the display.
class TestSurface {
public:
    TestSurface(int width, int height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The previous bitmap is kept because the destructor must select it back: a bitmap still
        // selected into a device context cannot be deleted.
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, width, height};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~TestSurface() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // GetPixel gives CLR_INVALID outside the bitmap, which the mask turns into 0xFFFFFF, so such a
    // point reads as white.
    COLORREF Pixel(int x, int y) const { return GetPixel(dc_, x, y) & 0xFFFFFF; }
    bool IsWhite(int x, int y) const { return Pixel(x, y) == 0xFFFFFF; }
    int CountNonWhite() const {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) n += IsWhite(x, y) ? 0 : 1;
        return n;
    }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

} // namespace enginetest
