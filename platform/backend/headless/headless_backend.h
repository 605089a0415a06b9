// The back end without a display: top-level windows exist only as records and buffers, input is
// injected by tests (platform/testing/input_injection.h), time runs on the virtual clock, and
// everything the program asks of the desktop (titles, cursors, warps, the cursor clip, beeps,
// presented rectangles) is recorded for inspection.
//
// An empty poll that would wait advances the virtual clock by the wait (so a loop waiting for a
// timer reaches it at once). A program that keeps polling without progress (more than the stall
// limit of empty polls since the last message that was not WM_TIMER) is stopped through the stall
// handler instead of hanging the test.
#pragma once

#include "platform/backend/backend.h"

#include <functional>
#include <map>

namespace platform {

struct HeadlessConfig {
    int screenWidth = 1024;
    int screenHeight = 768;
    int dpiX = 96;
    int dpiY = 96;
    unsigned long long stallLimit = 20000;
    long long freeDiskBytes = -1; // what the disk calls report; -1: the file system's own
};

class HeadlessBackend : public Backend {
public:
    // What the back end knows of one top-level window.
    struct TopLevelRecord {
        TopLevelDesc desc;
        bool visible = false;
        bool maximized = false;
        bool minimized = false;
        SIZE minTrack{0, 0};
        std::vector<std::uint32_t> shown; // the pixels presented so far, content-sized
        int shownWidth = 0;
        int shownHeight = 0;
        unsigned presentCount = 0;
    };

    explicit HeadlessBackend(const HeadlessConfig& config);

    const char* Name() const override { return "headless"; }
    ScreenInfo Screen() const override;
    void CreateTopLevel(const TopLevelDesc& desc) override;
    void DestroyTopLevel(HWND hwnd) override;
    void ShowTopLevel(HWND hwnd, bool visible, bool activate) override;
    void PlaceTopLevel(HWND hwnd, const RECT& frame, const RECT& content) override;
    void SetTopLevelState(HWND hwnd, bool maximized, bool minimized) override;
    void RaiseTopLevel(HWND hwnd) override;
    void ActivateTopLevel(HWND hwnd) override;
    void SetTitle(HWND hwnd, const std::string& title) override;
    void SetMinTrackSize(HWND hwnd, SIZE size) override;
    void Present(HWND hwnd, const PixelView& buffer, const RECT* rects, size_t count) override;
    void SetCursorImage(const CursorImage& cursor) override;
    void WarpPointer(POINT screen) override;
    void ConfinePointer(const RECT* rect) override;
    void Beep() override;
    void ClipboardChanged(const std::vector<UINT>& formats) override;
    bool ForeignClipboardFormats(std::vector<UINT>* formats) override;
    bool ForeignClipboardData(UINT format, std::string* bytes) override;
    void PumpEvents(long long waitMs) override;

    // Set-up.
    void SetScreen(int width, int height, int dpiX, int dpiY);
    void SetStallLimit(unsigned long long polls) { config_.stallLimit = polls; }
    // The free disk space the disk calls report (-1: the file system's own).
    void SetFreeDiskSpace(long long bytes);
    // Called with a description when the program stalls; the default prints it and aborts.
    void SetStallHandler(std::function<void(const std::string&)> handler);
    // Reports a test that cannot go on (a stall, an unanswered message box).
    void ReportStall(const std::string& what);
    // Another program's clipboard: what it offers until the program puts data of its own.
    void SetForeignClipboard(std::map<UINT, std::string> data);

    // Records.
    const TopLevelRecord* Find(HWND hwnd) const;
    const std::vector<std::string>& TitleChanges() const { return titles_; }
    const std::vector<POINT>& Warps() const { return warps_; }
    // Each ClipCursor as the back end saw it; an empty rectangle for a release.
    const std::vector<RECT>& ConfineCalls() const { return confines_; }
    unsigned BeepCount() const { return beeps_; }
    const CursorImage& Cursor() const { return cursor_; }
    HWND LastActivationRequest() const { return activated_; }
    const std::vector<UINT>& OwnedClipboardFormats() const { return ownedFormats_; }

private:
    HeadlessConfig config_;
    std::map<HWND, TopLevelRecord> windows_;
    std::vector<std::string> titles_;
    std::vector<POINT> warps_;
    std::vector<RECT> confines_;
    unsigned beeps_ = 0;
    CursorImage cursor_{32512, 0, 0, 0, 0, nullptr, nullptr};
    HWND activated_ = nullptr;
    std::function<void(const std::string&)> stallHandler_;
    std::map<UINT, std::string> foreignClipboard_;
    std::vector<UINT> ownedFormats_;
};

// The headless back end in use, or null when another one runs.
HeadlessBackend* CurrentHeadless();

} // namespace platform
