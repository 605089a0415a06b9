/*
 * Holds the pixel memory that drawing goes to, owned or borrowed, and collects the rectangles that
 * drawing touched. Row access runs through origin_ and stride_, so these have to be reset whenever
 * the owned buffer is replaced. MarkDirty gathers up to eight rectangles, merging when there are
 * more, and TakeDirty hands them over and starts afresh.
 */
#include "platform/gdi/surface.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

constexpr std::size_t kMaxDirtyRects = 8;

std::int64_t Area(const RECT& r) {
    return std::int64_t(r.right - r.left) * (r.bottom - r.top);
}

RECT Union(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool Contains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

} // namespace

// Members are initialised in declaration order: the sizes before pixels_, pixels_ before origin_.
// Reordering them in the class would break this.
Surface::Surface(int width, int height, bool mono)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), mono_(mono),
      pixels_(std::size_t(width_) * height_, kPixelBlack), origin_(pixels_.data()),
      stride_(width_) {}

// pixels_ stays empty, which is what marks the surface as a view and makes Resize refuse.
Surface::Surface(Pixel* firstRow, int width, int height, std::ptrdiff_t rowStride)
    : width_(width), height_(height), mono_(false), origin_(firstRow), stride_(rowStride) {}

bool Surface::Resize(int width, int height) {
    if (!OwnsPixels()) return false;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return true;
    std::vector<Pixel> fresh(std::size_t(width) * height, kPixelBlack);
    // Copied before the swap, while Row still reads the old buffer through the old stride.
    int keepW = std::min(width, width_), keepH = std::min(height, height_);
    for (int y = 0; y < keepH; ++y)
        std::copy_n(Row(y), keepW, fresh.data() + std::size_t(y) * width);
    pixels_.swap(fresh);
    width_ = width;
    height_ = height;
    origin_ = pixels_.data();
    stride_ = width;
    return true;
}

void Surface::Fill(Pixel value) {
    for (int y = 0; y < height_; ++y) std::fill_n(Row(y), width_, value);
}

void Surface::SetDirtyTracking(bool on) {
    trackDirty_ = on;
    if (!on) dirty_.clear();
}

void Surface::MarkDirty(const RECT& rect) {
    if (!trackDirty_) return;
    RECT r{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
           std::min<LONG>(rect.right, width_), std::min<LONG>(rect.bottom, height_)};
    if (r.left >= r.right || r.top >= r.bottom) return;
    for (const RECT& d : dirty_)
        if (Contains(d, r)) return;
    dirty_.push_back(r);
    if (dirty_.size() <= kMaxDirtyRects) return;
    // Too many: merge the pair whose union adds the least area.
    std::size_t bestI = 0, bestJ = 1;
    std::int64_t bestCost = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < dirty_.size(); ++i)
        for (std::size_t j = i + 1; j < dirty_.size(); ++j) {
            // Negative when the two overlap enough: 10 by 10 squares shifted sideways by 5 cost
            // 150 - 200 = -50, while a gap of 10 between them costs 300 - 200 = 100.
            std::int64_t cost =
                Area(Union(dirty_[i], dirty_[j])) - Area(dirty_[i]) - Area(dirty_[j]);
            if (cost < bestCost) {
                bestCost = cost;
                bestI = i;
                bestJ = j;
            }
        }
    dirty_[bestI] = Union(dirty_[bestI], dirty_[bestJ]);
    // bestJ is greater than bestI, so the merged entry keeps its index.
    dirty_.erase(dirty_.begin() + bestJ);
}

std::vector<RECT> Surface::TakeDirty() {
    std::vector<RECT> out;
    out.swap(dirty_);
    return out;
}

} // namespace platform
