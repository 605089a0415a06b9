/*
 * Keeps a client-side copy of a window's picture, scaled up from the program's buffer, and sends
 * parts of it to the server. Resize has to succeed first, since Update and Put do nothing without
 * an image; Update then writes changed rectangles into the copy and Put shows them. The copy lives
 * in memory shared with the server where that works and on the heap otherwise. With shared memory
 * the server may read the pixels after Put has returned, so putPending_ makes later writes and the
 * release wait for it.
 */
#include "platform/backend/x11/x11_image.h"

#include "platform/backend/x11/x11_connection.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

int HostByteOrder() {
    const std::uint16_t probe = 1;
    return *reinterpret_cast<const unsigned char*>(&probe) == 1 ? LSBFirst : MSBFirst;
}

// The shift that puts an 8-bit channel under a mask's top bits.
int ChannelShift(unsigned long mask) {
    // For a 5-6-5 visual the masks 0xF800, 0x07E0 and 0x001F have top bits 15, 10 and 4, giving
    // shifts of 8, 3 and -3. Negative means a shift to the right.
    int top = 31;
    while (top >= 0 && !(mask & (1UL << top))) --top;
    return top - 7;
}

unsigned long ToServerPixel(std::uint32_t rgb, const Visual* v) {
    auto channel = [](unsigned long value, unsigned long mask) {
        int shift = ChannelShift(mask);
        // The mask cuts off the low bits the server has no room for: with 5-6-5, red 0xFF becomes
        // 0xFF00 and then 0xF800, blue 0xFF becomes 0x1F.
        unsigned long bits = shift >= 0 ? value << shift : value >> -shift;
        return bits & mask;
    };
    return channel((rgb >> 16) & 0xFF, v->red_mask) | channel((rgb >> 8) & 0xFF, v->green_mask) |
           channel(rgb & 0xFF, v->blue_mask);
}

} // namespace

// rect counts source pixels, destinationWidth and destinationHeight count scaled ones, and both
// strides are in pixels, not bytes. Only source pixels whose whole block fits are drawn: a width
// of 101 at scale 2 takes 50 and leaves the last column alone.
void ScalePixels(const PixelView& source, const RECT& rect, int scale, std::uint32_t* destination,
                 int destinationWidth, int destinationHeight, int destinationStride) {
    LONG left = std::max<LONG>(rect.left, 0);
    LONG top = std::max<LONG>(rect.top, 0);
    LONG right = std::min<LONG>(
        {rect.right, static_cast<LONG>(source.width), static_cast<LONG>(destinationWidth / scale)});
    LONG bottom = std::min<LONG>({rect.bottom, static_cast<LONG>(source.height),
                                  static_cast<LONG>(destinationHeight / scale)});
    for (LONG y = top; y < bottom; ++y) {
        const std::uint32_t* from =
            source.pixels + static_cast<size_t>(y) * static_cast<size_t>(source.stride);
        std::uint32_t* row = destination + static_cast<size_t>(y) * static_cast<size_t>(scale) *
                                               static_cast<size_t>(destinationStride);
        if (scale == 1) {
            std::memcpy(row + left, from + left, static_cast<size_t>(right - left) * 4);
            continue;
        }
        for (LONG x = left; x < right; ++x)
            std::fill_n(row + static_cast<size_t>(x) * static_cast<size_t>(scale), scale, from[x]);
        // Only the first row of a block is built pixel by pixel. At scale 3, source row 2 fills
        // row 6 and is copied to rows 7 and 8.
        for (int copy = 1; copy < scale; ++copy)
            std::memcpy(row + static_cast<size_t>(copy) * static_cast<size_t>(destinationStride) +
                            static_cast<size_t>(left) * static_cast<size_t>(scale),
                        row + static_cast<size_t>(left) * static_cast<size_t>(scale),
                        static_cast<size_t>(right - left) * static_cast<size_t>(scale) * 4);
    }
}

X11ShownImage::X11ShownImage(Display* display, Visual* visual, int depth, bool useShm)
    : display_(display), visual_(visual), depth_(depth), tryShm_(useShm) {}

X11ShownImage::~X11ShownImage() {
    Release();
}

void X11ShownImage::WaitForServer() {
    if (!putPending_) return;
    // One round trip is enough for several puts, because the server handles requests in order.
    XSync(display_, False);
    putPending_ = false;
}

void X11ShownImage::Release() {
    if (image_ == nullptr) return;
    WaitForServer();
    if (shm_.shmaddr != nullptr) {
        // The server lets go first, and the sync confirms it before the memory is unmapped.
        // Clearing data leaves XDestroyImage no pointer to the segment.
        XShmDetach(display_, &shm_);
        XSync(display_, False);
        shmdt(shm_.shmaddr);
        shm_ = {};
        image_->data = nullptr;
    }
    XDestroyImage(image_);
    image_ = nullptr;
}

bool X11ShownImage::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (image_ != nullptr && width == width_ && height == height_) return true;
    // Keep what fits of the old picture.
    std::vector<std::uint32_t> old;
    int oldWidth = 0, oldHeight = 0;
    // Only a direct image can be kept, because StoreRows copies plain 32-bit pixels; other formats
    // start blank and need an Update. Going from 800 x 600 to 640 x 700 saves 640 x 600.
    if (image_ != nullptr && direct_) {
        WaitForServer();
        oldWidth = std::min(width_, width);
        oldHeight = std::min(height_, height);
        old.resize(static_cast<size_t>(oldWidth) * static_cast<size_t>(oldHeight));
        for (int y = 0; y < oldHeight; ++y)
            std::memcpy(&old[static_cast<size_t>(y) * static_cast<size_t>(oldWidth)],
                        image_->data + static_cast<size_t>(y) * image_->bytes_per_line,
                        static_cast<size_t>(oldWidth) * 4);
    }
    Release();
    width_ = height_ = 0;
    if (tryShm_) {
        image_ =
            XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr,
                            &shm_, static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (image_ != nullptr) {
            size_t size = static_cast<size_t>(image_->bytes_per_line) * static_cast<size_t>(height);
            shm_.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
            void* address = shm_.shmid >= 0 ? shmat(shm_.shmid, nullptr, 0) : nullptr;
            bool attached = false;
            if (address != nullptr && address != reinterpret_cast<void*>(-1)) {
                shm_.shmaddr = image_->data = static_cast<char*>(address);
                shm_.readOnly = False;
                X11ErrorTrap trap(display_);
                // A refusal by the server, for one on another machine, can come as an X error
                // later than XShmAttach returns. The sync in Failed() also means that the server
                // has attached before the segment is marked for removal.
                attached = XShmAttach(display_, &shm_) && !trap.Failed();
                if (!attached) {
                    shmdt(address);
                    shm_.shmaddr = nullptr;
                }
            }
            // Marked for removal now: it goes when both sides have detached.
            if (shm_.shmid >= 0) shmctl(shm_.shmid, IPC_RMID, nullptr);
            if (!attached) {
                image_->data = nullptr;
                XDestroyImage(image_);
                image_ = nullptr;
                shm_ = {};
                tryShm_ = false; // the server cannot share memory with us: stop trying
            }
        }
    }
    // Reached with sharing off or just failed: plain heap memory, which XDestroyImage frees
    // together with the image, hence calloc.
    if (image_ == nullptr) {
        image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                              static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
        if (image_ == nullptr) return false;
        image_->byte_order = HostByteOrder(); // Xlib swaps for the server when it must
        image_->data = static_cast<char*>(
            std::calloc(static_cast<size_t>(image_->bytes_per_line), static_cast<size_t>(height)));
        if (image_->data == nullptr) {
            XDestroyImage(image_);
            image_ = nullptr;
            return false;
        }
    } else {
        std::memset(image_->data, 0,
                    static_cast<size_t>(image_->bytes_per_line) * static_cast<size_t>(height));
    }
    width_ = width;
    height_ = height;
    // Only with this layout is a pixel of the buffer the same 32-bit word in the image, so that
    // rows can be copied without conversion.
    direct_ = image_->bits_per_pixel == 32 && image_->byte_order == HostByteOrder() &&
              visual_->red_mask == 0xFF0000 && visual_->green_mask == 0xFF00 &&
              visual_->blue_mask == 0xFF;
    if (!old.empty()) StoreRows(old.data(), oldWidth, oldHeight, 0, 0);
    return true;
}

// Places tightly packed rows at (x, y) without clipping; the caller makes sure that they fit and
// that the image is direct.
void X11ShownImage::StoreRows(const std::uint32_t* rows, int width, int height, int x, int y) {
    for (int r = 0; r < height; ++r)
        std::memcpy(image_->data + static_cast<size_t>(y + r) * image_->bytes_per_line +
                        static_cast<size_t>(x) * 4,
                    rows + static_cast<size_t>(r) * static_cast<size_t>(width),
                    static_cast<size_t>(width) * 4);
}

void X11ShownImage::Update(const PixelView& buffer, const RECT* rects, size_t count, int scale) {
    if (image_ == nullptr) return;
    WaitForServer();
    for (size_t i = 0; i < count; ++i) {
        if (direct_) {
            ScalePixels(buffer, rects[i], scale, reinterpret_cast<std::uint32_t*>(image_->data),
                        width_, height_, image_->bytes_per_line / 4);
            continue;
        }
        // Another pixel format: one pixel at a time through Xlib.
        RECT r = rects[i];
        LONG right = std::min<LONG>(
            {r.right, static_cast<LONG>(buffer.width), static_cast<LONG>(width_ / scale)});
        LONG bottom = std::min<LONG>(
            {r.bottom, static_cast<LONG>(buffer.height), static_cast<LONG>(height_ / scale)});
        for (LONG y = std::max<LONG>(r.top, 0); y < bottom; ++y)
            for (LONG x = std::max<LONG>(r.left, 0); x < right; ++x) {
                // XPutPixel deals with the image's pixel size and byte order, so only the channel
                // layout is converted here.
                unsigned long pixel = ToServerPixel(
                    buffer.pixels[static_cast<size_t>(y) * static_cast<size_t>(buffer.stride) +
                                  static_cast<size_t>(x)],
                    visual_);
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        XPutPixel(image_, static_cast<int>(x) * scale + dx,
                                  static_cast<int>(y) * scale + dy, pixel);
            }
    }
}

void X11ShownImage::Put(::Window window, GC gc, int x, int y, int width, int height) {
    if (image_ == nullptr) return;
    // right and bottom are taken before x and y are raised to 0, or the part would grow: x = -10
    // with width 50 ends at 40, not 50.
    int right = std::min(x + width, width_);
    int bottom = std::min(y + height, height_);
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (right <= x || bottom <= y) return;
    auto w = static_cast<unsigned>(right - x);
    auto h = static_cast<unsigned>(bottom - y);
    if (shm_.shmaddr != nullptr) {
        // The image mirrors the window, so source and destination positions are the same. No
        // completion event is asked for (False), hence the flag; XPutImage below copies the pixels
        // into the request and leaves nothing pending.
        XShmPutImage(display_, window, gc, image_, x, y, x, y, w, h, False);
        putPending_ = true;
    } else {
        XPutImage(display_, window, gc, image_, x, y, x, y, w, h);
    }
}

} // namespace platform
