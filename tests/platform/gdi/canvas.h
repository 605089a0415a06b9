// A white bitmap in a memory DC for drawing tests, shown as rows of characters: '.' white,
// '#' black, 'o' any other colour. When a test fails its canvas is saved as a PNG.
#pragma once

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/png_writer.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gditest {

// Owns the DC and the bitmap for its lifetime. Tests draw through dc() and check through At(),
// which reads the surface directly, so the DC's clip and mapping cannot hide a wrong pixel.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255))
        : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(width, height, 1, 32, nullptr);
        old_ = SelectObject(dc_, bitmap_);
        // A new bitmap starts black, so the background has to be painted.
        Fill(fill);
    }
    ~Canvas() {
        if (::testing::Test::HasFailure()) {
            // The file is named after the test alone. If a failing test has several canvases, the
            // one destroyed last leaves its picture.
            std::string name =
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                ".png";
            platform::WritePng(Pixels(), name.c_str());
        }
        // The bitmap is deselected first, so that deleting it takes effect at once.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A copy would delete the same handles a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Refers to the bitmap's own surface, so writes through it bypass the DC and its clip.
    platform::Surface& Pixels() const {
        return platform::LookupAs<platform::BitmapObject>(bitmap_, platform::ObjectKind::Bitmap)
            ->Pixels();
    }
    COLORREF At(int x, int y) const { return platform::PixelToColor(Pixels().At(x, y)); }
    void Fill(COLORREF colour) { Pixels().Fill(platform::ColorToPixel(colour)); }

    std::vector<std::string> Ascii() const {
        std::vector<std::string> rows;
        for (int y = 0; y < height_; ++y) {
            std::string row;
            for (int x = 0; x < width_; ++x) {
                COLORREF c = At(x, y);
                row += c == RGB(255, 255, 255) ? '.' : c == 0 ? '#' : 'o';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Pixels that differ from colour.
    int CountNot(COLORREF colour) const {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) n += At(x, y) != colour;
        return n;
    }

    // Raw pixels row by row: (x, y) is at index y * width + x.
    std::vector<platform::Pixel> Snapshot() const {
        std::vector<platform::Pixel> out;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) out.push_back(Pixels().At(x, y));
        return out;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// A pen or brush selected for the life of the object, then deleted.
class Selected {
public:
    // Takes over object and deletes it at the end. Declare it after the canvas, so that it goes
    // before the DC does.
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), old_(SelectObject(dc, object)) {}
    ~Selected() {
        SelectObject(dc_, old_);
        DeleteObject(object_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ old_;
};

} // namespace gditest
