// The X11 back end: each top-level window of the program is an X window on the display that
// DISPLAY names, showing the window's buffer; the display's pointer, keys, focus, close requests
// and clipboard come in through the input sink. The program's coordinates are screen pixels at
// 96 dpi; on a HiDPI display (Xft.dpi of 144 or more) everything shown is scaled by a whole
// number and the screen the program sees is smaller by the same factor.
#pragma once

#include "platform/backend/backend.h"

struct _XDisplay;

namespace platform {

// The X11 back end, or null with a plain message when DISPLAY is unset or cannot be opened.
std::unique_ptr<Backend> CreateX11Backend(std::string* error);

class X11Backend : public Backend {
public:
    explicit X11Backend(_XDisplay* display);
    ~X11Backend() override;
    X11Backend(const X11Backend&) = delete;
    X11Backend& operator=(const X11Backend&) = delete;

    const char* Name() const override { return "x11"; }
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

    // For tests and diagnostics.
    _XDisplay* XDisplay() const;
    unsigned long XWindowOf(HWND hwnd) const; // 0 for an unknown window
    int Scale() const;
    bool UsesSharedMemory() const;
    bool HasInputMethod() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

// The X11 back end in use, or null when another one runs.
X11Backend* CurrentX11();

} // namespace platform
