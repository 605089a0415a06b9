/*
 * Stands in for a desktop in tests: requests from the program are stored in records and lists that
 * a test can read back, and no real window appears. Present copies pixels into a window's record,
 * which CreateTopLevel has to make first; calls for unknown windows change no record. PumpEvents
 * replaces waiting by moving the virtual clock and reports a program that polls without progress.
 */
#include "platform/backend/headless/headless_backend.h"

#include "platform/gdi/device_context.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/free_space_override.h"
#include "platform/user/loop_observer.h"
#include "platform/user/message_queue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

// Construction already switches to the virtual clock and sets the disk space override, even if the
// object is never installed.
HeadlessBackend::HeadlessBackend(const HeadlessConfig& config) : config_(config) {
    ClockUseVirtual();
    SetFreeDiskSpace(config.freeDiskBytes);
}

void HeadlessBackend::SetFreeDiskSpace(long long bytes) {
    config_.freeDiskBytes = bytes;
    if (bytes < 0)
        SetFreeSpaceOverride(std::nullopt);
    else
        SetFreeSpaceOverride(static_cast<std::uint64_t>(bytes));
}

ScreenInfo HeadlessBackend::Screen() const {
    return {config_.screenWidth, config_.screenHeight, config_.dpiX, config_.dpiY};
}

namespace {

// What the desktop shows of a window starts black, at the content's size.
void SizeShown(HeadlessBackend::TopLevelRecord& r) {
    // At least 1 x 1, even for empty content. Pixels common to both sizes survive: going from 100
    // x 50 to 80 x 60 keeps the left 80 columns and adds 10 black rows.
    int w = std::max<int>(1, r.desc.content.right - r.desc.content.left);
    int h = std::max<int>(1, r.desc.content.bottom - r.desc.content.top);
    if (w == r.shownWidth && h == r.shownHeight) return;
    std::vector<std::uint32_t> shown(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < std::min(h, r.shownHeight); ++y)
        for (int x = 0; x < std::min(w, r.shownWidth); ++x)
            shown[static_cast<size_t>(y * w + x)] =
                r.shown[static_cast<size_t>(y * r.shownWidth + x)];
    r.shown = std::move(shown);
    r.shownWidth = w;
    r.shownHeight = h;
}

} // namespace

void HeadlessBackend::CreateTopLevel(const TopLevelDesc& desc) {
    TopLevelRecord& r = windows_[desc.hwnd];
    // A handle used again starts from a fresh record, without the old pixels or present count.
    r = TopLevelRecord{};
    r.desc = desc;
    SizeShown(r);
}

void HeadlessBackend::DestroyTopLevel(HWND hwnd) {
    windows_.erase(hwnd);
}

void HeadlessBackend::ShowTopLevel(HWND hwnd, bool visible, bool activate) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    it->second.visible = visible;
    if (visible && activate) activated_ = hwnd;
}

void HeadlessBackend::PlaceTopLevel(HWND hwnd, const RECT& frame, const RECT& content) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    it->second.desc.frame = frame;
    it->second.desc.content = content;
    SizeShown(it->second);
}

void HeadlessBackend::SetTopLevelState(HWND hwnd, bool maximized, bool minimized) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    it->second.maximized = maximized;
    it->second.minimized = minimized;
}

void HeadlessBackend::RaiseTopLevel(HWND) {}

void HeadlessBackend::ActivateTopLevel(HWND hwnd) {
    activated_ = hwnd;
}

void HeadlessBackend::SetTitle(HWND hwnd, const std::string& title) {
    // The change is listed even when the window is unknown.
    titles_.push_back(title);
    auto it = windows_.find(hwnd);
    if (it != windows_.end()) it->second.desc.title = title;
}

void HeadlessBackend::SetMinTrackSize(HWND hwnd, SIZE size) {
    auto it = windows_.find(hwnd);
    if (it != windows_.end()) it->second.minTrack = size;
}

void HeadlessBackend::Present(HWND hwnd, const PixelView& buffer, const RECT* rects, size_t count) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    TopLevelRecord& r = it->second;
    for (size_t i = 0; i < count; ++i) {
        // The buffer and the shown copy can differ in size, so the rectangle is cut to both: with
        // a buffer 100 wide and a copy 80 wide, columns 70 to 120 become 70 to 80.
        RECT c = rects[i];
        c.left = std::max<LONG>(c.left, 0);
        c.top = std::max<LONG>(c.top, 0);
        c.right = std::min(c.right, static_cast<LONG>(std::min(buffer.width, r.shownWidth)));
        c.bottom = std::min(c.bottom, static_cast<LONG>(std::min(buffer.height, r.shownHeight)));
        for (LONG y = c.top; y < c.bottom; ++y) {
            const std::uint32_t* from =
                buffer.pixels + static_cast<size_t>(y) * static_cast<size_t>(buffer.stride);
            std::copy(from + c.left, from + c.right,
                      r.shown.begin() + static_cast<long>(y) * r.shownWidth + c.left);
        }
    }
    // Counts calls, not rectangles.
    ++r.presentCount;
}

void HeadlessBackend::SetCursorImage(const CursorImage& cursor) {
    // Copies the mask pointers, not the masks, which stay the caller's.
    cursor_ = cursor;
}

void HeadlessBackend::WarpPointer(POINT screen) {
    warps_.push_back(screen);
}

void HeadlessBackend::ConfinePointer(const RECT* rect) {
    confines_.push_back(rect ? *rect : RECT{0, 0, 0, 0});
}

void HeadlessBackend::Beep() {
    ++beeps_;
}

void HeadlessBackend::ClipboardChanged(const std::vector<UINT>& formats) {
    // Once the program owns the clipboard, the other program's data is dropped, so both foreign
    // calls return false.
    ownedFormats_ = formats;
    foreignClipboard_.clear();
}

bool HeadlessBackend::ForeignClipboardFormats(std::vector<UINT>* formats) {
    if (foreignClipboard_.empty()) return false;
    formats->clear();
    for (const auto& [format, bytes] : foreignClipboard_) formats->push_back(format);
    return true;
}

bool HeadlessBackend::ForeignClipboardData(UINT format, std::string* bytes) {
    auto it = foreignClipboard_.find(format);
    if (it == foreignClipboard_.end()) return false;
    *bytes = it->second;
    return true;
}

// A poll with no wait does nothing. With the default limit a streak of 20000 still passes and
// 20001 is reported. A wait of 50 moves the virtual clock by 50 without sleeping; a negative wait
// returns at once and leaves the clock alone.
void HeadlessBackend::PumpEvents(long long waitMs) {
    if (waitMs == 0) return;
    if (QueueIdleStreak() > config_.stallLimit) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "the program polled the queue %llu times without input or progress "
                      "(modal loop kind %d): the test did not drive it",
                      QueueIdleStreak(), static_cast<int>(CurrentModalLoop()));
        ReportStall(text);
        return;
    }
    if (waitMs > 0 && ClockIsVirtual()) ClockAdvance(static_cast<std::uint64_t>(waitMs));
}

void HeadlessBackend::SetScreen(int width, int height, int dpiX, int dpiY) {
    config_.screenWidth = width;
    config_.screenHeight = height;
    config_.dpiX = dpiX;
    config_.dpiY = dpiY;
    // Only the back end in use may change the screen DC; for another one the new values wait in
    // config_ until it is installed.
    if (CurrentHeadless() == this) SetScreenMetrics(width, height, dpiX, dpiY);
}

void HeadlessBackend::SetStallHandler(std::function<void(const std::string&)> handler) {
    stallHandler_ = std::move(handler);
}

void HeadlessBackend::ReportStall(const std::string& what) {
    // A handler that returns lets the program go on; without one the process aborts.
    if (stallHandler_) {
        stallHandler_(what);
        return;
    }
    std::fprintf(stderr, "headless back end: %s\n", what.c_str());
    std::abort();
}

void HeadlessBackend::SetForeignClipboard(std::map<UINT, std::string> data) {
    foreignClipboard_ = std::move(data);
}

const HeadlessBackend::TopLevelRecord* HeadlessBackend::Find(HWND hwnd) const {
    // The pointer stays valid while other windows come and go, until this one is destroyed.
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : &it->second;
}

HeadlessBackend* CurrentHeadless() {
    // Goes through CurrentBackend, so it also chooses a back end when none is in use.
    return dynamic_cast<HeadlessBackend*>(&CurrentBackend());
}

} // namespace platform
