// What an X window shows of a top-level buffer: a copy in the server's pixel format, scaled by a
// whole number, kept so that exposes are served without the program. Shared memory (MIT-SHM)
// carries it to a local server; a remote one gets plain XPutImage requests.
#pragma once

#include "platform/backend/backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace platform {

// Copies the rectangle (source pixels, clipped to both images) of a 0x00RRGGBB view into a
// 32-bit destination, each source pixel becoming scale x scale pixels.
void ScalePixels(const PixelView& source, const RECT& rect, int scale, std::uint32_t* destination,
                 int destinationWidth, int destinationHeight, int destinationStride);

class X11ShownImage {
public:
    X11ShownImage(Display* display, Visual* visual, int depth, bool useShm);
    ~X11ShownImage();
    X11ShownImage(const X11ShownImage&) = delete;
    X11ShownImage& operator=(const X11ShownImage&) = delete;

    // Sizes the image in server pixels; what fits of the old picture stays. False when the
    // memory cannot be had (then nothing is shown).
    bool Resize(int width, int height);
    // Takes the rectangles of the buffer (buffer pixels) into the image.
    void Update(const PixelView& buffer, const RECT* rects, size_t count, int scale);
    // Sends a rectangle of the image (server pixels) to the window.
    void Put(::Window window, GC gc, int x, int y, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool UsesShm() const { return shm_.shmaddr != nullptr; }

private:
    void Release();
    void WaitForServer();
    void StoreRows(const std::uint32_t* rows, int width, int height, int x, int y);

    Display* display_;
    Visual* visual_;
    int depth_;
    bool tryShm_;
    bool direct_ = false;     // the image's pixels are 0x00RRGGBB words in this machine's order
    bool putPending_ = false; // a shared-memory put the server may still be reading
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    int width_ = 0;
    int height_ = 0;
};

} // namespace platform
