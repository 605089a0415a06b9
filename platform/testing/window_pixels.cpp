/*
 * Cuts a window's area out of a larger picture so that a test can examine or save it. The area is
 * first worked out in the coordinates of the top-level's buffer, then copied either from that
 * buffer or from what the headless back end was last shown. When the window, its buffer or the
 * record cannot be found, the image comes back empty.
 */
#include "platform/testing/window_pixels.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/png_writer.h"
#include "platform/user/top_level.h"
#include "platform/user/window_paint.h"

namespace platform::testing {
namespace {

// The window's rectangle in its top-level buffer.
bool AreaOf(HWND hwnd, bool clientOnly, Window** top, RECT* area) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return false;
    *top = TopLevelOf(w);
    // A top-level without a surface has no pixels to read, so it is treated like a stale handle.
    if (!(*top)->top || !(*top)->top->surface) return false;
    POINT o = SurfaceOrigin(w, clientOnly);
    RECT r{0, 0, 0, 0};
    if (clientOnly)
        GetClientRect(hwnd, &r);
    else {
        GetWindowRect(hwnd, &r);
        // Moves the screen rectangle to 0,0, so that right and bottom are the width and height, as
        // they already are for a client rectangle. An origin of (8, 30) and a size of 200 x 100
        // then give the area 8, 30, 208, 130.
        OffsetRect(&r, -r.left, -r.top);
    }
    *area = {o.x, o.y, o.x + r.right, o.y + r.bottom};
    return true;
}

PixelImage Copy(const std::uint32_t* pixels, int width, int height, int stride, RECT area) {
    PixelImage image;
    image.width = area.right - area.left;
    image.height = area.bottom - area.top;
    // Filled with 0 first, so parts of the area that lie outside the source read as black and the
    // image keeps its full size.
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            int sx = area.left + x, sy = area.top + y;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
            image.pixels[static_cast<size_t>(y * image.width + x)] =
                pixels[static_cast<size_t>(sy) * static_cast<size_t>(stride) +
                       static_cast<size_t>(sx)];
        }
    return image;
}

} // namespace

COLORREF PixelImage::ColorAt(int x, int y) const {
    std::uint32_t p = At(x, y);
    // The "outside the image" value is passed on unconverted, so callers can still compare with
    // CLR_INVALID.
    return p == 0xFFFFFFFF ? p : PixelToColor(p);
}

PixelImage ReadWindowPixels(HWND hwnd, bool clientOnly) {
    Window* top = nullptr;
    RECT area;
    if (!AreaOf(hwnd, clientOnly, &top, &area)) return {};
    Surface& s = *top->top->surface;
    // Passing the width as stride relies on the surface's rows lying one after another from row 0.
    return Copy(s.Row(0), s.Width(), s.Height(), s.Width(), area);
}

PixelImage ShownWindowPixels(HWND hwnd, bool clientOnly) {
    Window* top = nullptr;
    RECT area;
    HeadlessBackend* headless = CurrentHeadless();
    if (headless == nullptr || !AreaOf(hwnd, clientOnly, &top, &area)) return {};
    const HeadlessBackend::TopLevelRecord* r = headless->Find(top->handle);
    if (r == nullptr || r->shown.empty()) return {};
    // Bounded by the size recorded with the shown pixels, which need not be the buffer's present
    // size.
    return Copy(r->shown.data(), r->shownWidth, r->shownHeight, r->shownWidth, area);
}

bool SaveWindowPng(HWND hwnd, const char* path, bool clientOnly) {
    PixelImage image = ReadWindowPixels(hwnd, clientOnly);
    // Also catches the empty image of a failed read, so no file is written for it.
    if (image.width <= 0 || image.height <= 0) return false;
    Surface surface(image.width, image.height, false);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) surface.Row(y)[x] = image.At(x, y);
    return WritePng(surface, path);
}

} // namespace platform::testing
