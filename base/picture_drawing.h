// Drawing a bitmap or a metafile into a device rectangle, mirrored and with its aspect ratio kept
// when asked, and turning a metafile into a device-independent bitmap.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// Where a picture lands: the origin and the signed extents of the blit or viewport (a negative
// extent mirrors). The rectangle's corners are inclusive; the picture covers the same pixels
// mirrored or not.
struct PicturePlacement {
    int x;
    int y;
    int width;
    int height;
};
PicturePlacement PlacePicture(int pictureWidth, int pictureHeight, int left, int top, int right,
                              int bottom, bool flipX, bool flipY, bool keepAspect);

// StretchBlt of the whole bitmap (nearest neighbour, exact colours) into the rectangle on dc
// (else secondDc, else the window's DC). 0, 5 without a bitmap, 6 for a picture below 8 pixels.
std::int16_t DrawBitmapInRect(HWND window, HBITMAP bitmap, int bitmapWidth, int bitmapHeight,
                              HDC dc, HDC secondDc, int left, int top, int right, int bottom,
                              int flipX, int flipY, int keepAspect);
// Plays the metafile with its box (mfLeft, mfTop, mfWidth, mfHeight) as the window and the
// rectangle as the viewport; a caller that passes secondDc prepares the viewport itself. The
// DC's state is saved and restored around it. 0, 5, 6 as DrawBitmapInRect.
std::int16_t DrawMetafileInRect(HWND window, HMETAFILE metafile, int mfLeft, int mfTop, int mfWidth,
                                int mfHeight, HDC dc, HDC secondDc, int left, int top, int right,
                                int bottom, int flipX, int flipY, int keepAspect);
// Plays the metafile into a white screen-compatible bitmap of (width rounded down to a multiple
// of 16) x height and returns it with its DIB: a header block (BITMAPINFOHEADER and, up to 8
// bits, the palette) and a bits block of rows padded to 4 bytes. 0, 4 on any failure (nothing
// returned), 6 for a size below 8.
std::int16_t RenderMetafileToDib(HMETAFILE metafile, int extentX, int extentY, HBITMAP* bitmap,
                                 HGLOBAL* header, HGLOBAL* bits, int width, int height);
