// The program's cursors as X cursors, and its icons as window icons: system ids become the desktop
// theme's cursors (through the core cursor shapes, which libX11 takes from the theme when
// libXcursor is present), two-colour resource pictures become pixmap cursors with their hotspots.
// Made once, kept until the end.
#pragma once

#include "platform/backend/backend.h"
#include "platform/user/cursors.h"

#include <X11/Xlib.h>

#include <map>
#include <tuple>
#include <vector>

namespace platform {

// The two X bitmaps of a Win32 two-colour cursor, rows of (width * scale + 7) / 8 bytes with
// the first pixel in the lowest bit (X's bitmap order): source (1 = white) and mask (1 = shown).
// Inverted pixels, which a core cursor cannot show, are drawn black.
struct CursorBitmaps {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> source;
    std::vector<unsigned char> mask;
};
CursorBitmaps CursorBitmapsFor(const CursorImage& image, int scale);

// The _NET_WM_ICON value of an icon picture: width, height, then one 0xAARRGGBB word per
// pixel (fully transparent where the mask is set), as the property's 32-bit items.
std::vector<long> NetWmIconOf(const IconPicture& picture);

// The core cursor shape that stands for a system cursor id (IDC_ARROW ...).
unsigned SystemCursorShape(int systemId);

class X11Cursors {
public:
    X11Cursors(Display* display, ::Window root, int scale);
    ~X11Cursors();
    X11Cursors(const X11Cursors&) = delete;
    X11Cursors& operator=(const X11Cursors&) = delete;

    // The X cursor for a picture (None when it cannot be made).
    Cursor Get(const CursorImage& image);

private:
    using Key = std::tuple<int, const void*, const void*, int, int, int, int>;
    Display* display_;
    ::Window root_;
    int scale_;
    std::map<Key, Cursor> cursors_;
};

} // namespace platform
