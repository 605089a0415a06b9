// The back-end interface: what the window manager asks of the thing that shows its top-level
// windows and delivers input. The X11 back end maps each top-level to an X window; the headless
// back end keeps everything in memory for tests. A back end never calls window procedures: it
// only reports input and desktop events through platform/backend/input_sink.h, from inside
// PumpEvents, which the queue calls whenever the program retrieves or polls messages.
//
// Coordinates: screen pixels for frames and pointer positions. Each top-level window has a 32-bit
// pixel buffer (0x00RRGGBB) that covers its content: the menu bar and client area of a decorated
// window (one with a caption, framed by the desktop), the whole window rectangle otherwise.
// Buffer pixel (0, 0) is the top-left corner of the content rectangle.
//
// The screen a back end reports is handed to the GDI (the screen DC's metrics) when it is
// installed; a back end whose screen changes later calls platform::SetScreenMetrics
// (platform/gdi/device_context.h) itself.
//
// Plugging in: a back end is a class derived from Backend. The X11 one provides
// platform/backend/x11/x11_backend.h declaring
//     namespace platform { std::unique_ptr<Backend> CreateX11Backend(std::string* error); }
// which StartBackend finds by itself; tests may install any back end with InstallBackend.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct ScreenInfo {
    int width;
    int height;
    int dpiX; // what the screen DC reports as LOGPIXELSX
    int dpiY; // LOGPIXELSY
};

// How the desktop should treat a top-level window.
enum class TopLevelKind {
    Normal,  // overlapped frames: main window, movie, labels and font editor (task bar entries)
    Dialog,  // modal dialogs and message boxes: transient for the owner, modal
    Utility, // owned popups such as floating tool bars: transient, undecorated, no task bar entry
    Tooltip, // floating hints: override-redirect, never focused
    Popup,   // menus and drop-down lists: override-redirect, with a pointer grab while open
};

struct TopLevelDesc {
    HWND hwnd;
    HWND owner; // the owner's handle or null
    TopLevelKind kind;
    bool decorated; // framed and titled by the desktop; otherwise the back end draws nothing
    bool topmost;
    RECT frame;        // the window rectangle (GetWindowRect)
    RECT content;      // the shown part, which the buffer covers
    SIZE minTrack;     // the smallest size the user may give the window (0 = no limit)
    std::string title; // Windows-1252
    HICON icon; // the class icon or null; its picture: DescribeIcon (platform/user/cursors.h)
};

// A read-only view of a top-level window's pixels.
struct PixelView {
    const std::uint32_t* pixels; // 0x00RRGGBB, rows from the top
    int width;
    int height;
    int stride; // pixels per row
};

// A cursor to show: a system cursor by id (32512 IDC_ARROW ...) or a two-colour picture with
// Win32 mask semantics per pixel (AND, XOR): (0, 0) black, (0, 1) white, (1, 0) transparent,
// (1, 1) inverted. Masks are rows from the top, one bit per pixel, most significant bit first.
struct CursorImage {
    int systemId; // non-zero for a system cursor; then the picture fields are unused
    int width;
    int height;
    int hotspotX;
    int hotspotY;
    const std::uint8_t* andMask;
    const std::uint8_t* xorMask;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* Name() const = 0;
    virtual ScreenInfo Screen() const = 0;

    // Top-level windows. Create comes before the first show; Destroy after the last use.
    virtual void CreateTopLevel(const TopLevelDesc& desc) = 0;
    virtual void DestroyTopLevel(HWND hwnd) = 0;
    // Shows or hides; activate asks for the input focus as well (never for Tooltip and Popup).
    virtual void ShowTopLevel(HWND hwnd, bool visible, bool activate) = 0;
    // The program moved or resized the window; also tells the new content rectangle.
    virtual void PlaceTopLevel(HWND hwnd, const RECT& frame, const RECT& content) = 0;
    virtual void SetTopLevelState(HWND hwnd, bool maximized, bool minimized) = 0;
    // Stacking changed: hwnd goes above every other window of the program except topmost ones
    // (owned windows follow in their own calls).
    virtual void RaiseTopLevel(HWND hwnd) = 0;
    // The program activated the window: give it the input focus (a desktop-made activation
    // comes in through InputFocusChanged and is not echoed).
    virtual void ActivateTopLevel(HWND hwnd) = 0;
    virtual void SetTitle(HWND hwnd, const std::string& title) = 0; // Windows-1252
    virtual void SetMinTrackSize(HWND hwnd, SIZE size) = 0;
    // Shows the given rectangles of the buffer (buffer coordinates, already clipped to it).
    virtual void Present(HWND hwnd, const PixelView& buffer, const RECT* rects, size_t count) = 0;

    // Pointer and bell.
    virtual void SetCursorImage(const CursorImage& cursor) = 0;
    virtual void WarpPointer(POINT screen) = 0;
    // Holds the pointer inside rect (screen, right and bottom exclusive) until called with null.
    virtual void ConfinePointer(const RECT* rect) = 0;
    virtual void Beep() = 0; // MessageBeep: a short tone, never waited for

    // Clipboard bridge. ClipboardChanged: the program closed the clipboard after putting data in
    // these formats; a desktop back end takes ownership and serves requests through
    // ClipboardDataBytes (platform/user/clipboard.h). The foreign calls read what another
    // program offers; both return false when the program itself owns the clipboard or there is
    // nothing.
    virtual void ClipboardChanged(const std::vector<UINT>& formats) = 0;
    virtual bool ForeignClipboardFormats(std::vector<UINT>* formats) = 0;
    virtual bool ForeignClipboardData(UINT format, std::string* bytes) = 0;

    // Serves pending desktop events through the input sink. waitMs = 0: do not wait; > 0: wait
    // up to that long for an event if none is pending; < 0: wait until an event arrives.
    virtual void PumpEvents(long long waitMs) = 0;
};

// The current pixels of a top-level window's buffer, for serving an expose without asking the
// program to repaint; false for a window without one. The view is valid until the program runs.
bool TopLevelPixels(HWND hwnd, PixelView* view);

// The back end in use. Chosen on first use when StartBackend was not called: headless when
// TESSALYNE_BACKEND=headless, else X11, else headless.
Backend& CurrentBackend();
bool HaveBackend();

// Chooses the back end as the program starts: headless when TESSALYNE_BACKEND=headless,
// otherwise X11 on DISPLAY. False with a plain message in error when no display can be reached.
bool StartBackend(std::string* error);

// Replaces the back end (tests); returns the previous one.
std::unique_ptr<Backend> InstallBackend(std::unique_ptr<Backend> backend);

} // namespace platform
