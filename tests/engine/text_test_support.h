// The text tests' drawing surface: a white memory device context with a plain-window drawing
// context on it (96 dpi, square pixels), clipped to the whole surface, on the fixed test font
// set; and the box of the pixels drawn.
#pragma once

#include "engine/drawing_context.h"
#include "engine/graphics_kernel.h"
#include "platform/gdi/font_library.h"
#include "test_surface.h"

#include <gtest/gtest.h>

#include <cstring>

namespace enginetest {

inline void UseFixtureFonts() {
    platform::FontUseConfigFile(TESSALYNE_FIXTURES_DIR "/fonts/fonts.conf");
}

struct InkBox {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1; // inclusive
    int bottom = -1;
    int count = 0;
    bool Empty() const { return count == 0; }
};

inline InkBox FindInk(const TestSurface& surface, int x0 = 0, int y0 = 0, int x1 = -1,
                      int y1 = -1) {
    if (x1 < 0) x1 = surface.Width() - 1;
    if (y1 < 0) y1 = surface.Height() - 1;
    InkBox box;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (surface.IsWhite(x, y)) continue;
            ++box.count;
            if (x < box.left) box.left = x;
            if (x > box.right) box.right = x;
            if (y < box.top) box.top = y;
            if (y > box.bottom) box.bottom = y;
        }
    return box;
}

class TextSurface {
public:
    TextSurface(int width, int height) : surface_(width, height) {
        std::memset(&context_, 0, sizeof context_);
        EXPECT_EQ(InitDrawingContext(nullptr, surface_.Dc(), &context_, kOutputPlainWindow), 0);
        const RECT all{0, 0, width, height};
        SetClipMode(&all, 1);
    }
    DrawingContext* Context() { return &context_; }
    const TestSurface& Surface() const { return surface_; }
    HDC Dc() const { return surface_.Dc(); }
    InkBox Ink() const { return FindInk(surface_); }
    void Clear() {
        RECT all{0, 0, surface_.Width(), surface_.Height()};
        FillRect(surface_.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }

private:
    TestSurface surface_;
    DrawingContext context_;
};

} // namespace enginetest
