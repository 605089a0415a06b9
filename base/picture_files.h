// Windows bitmap files (BMP) and placeable Windows metafiles (WMF): reading them into GDI
// objects and writing them. Files are outside input: every size and offset is checked against
// the real length before anything is read, and a failed save never harms the old file.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// Results shared by the picture functions.
enum PictureResult : std::int16_t {
    PictureOk = 0,
    PictureCannotOpen = 1,   // the file cannot be opened or created
    PictureWriteFailed = 2,  // a write, the flush, the close or the rename failed
    PictureBadFormat = 3,    // bad file format, short file or out of memory while reading
    PictureNoMemory = 4,     // out of memory, or a clipboard failure
    PictureBadArguments = 5, // missing or bad arguments
    PictureTooSmall = 6,     // a picture or size below 8 pixels, or no bitmap description
};

inline constexpr DWORD kPlaceableWmfKey = 0x9AC6CDD7;
inline constexpr int kPlaceableHeaderSize = 22;

// Reads a BMP file into a bitmap made on dc (else secondDc, else the window's DC). Accepted:
// info headers of 40 bytes or more (the bits are found from bfOffBits, so later header
// versions load too), 1, 4, 8, 16, 24 and 32 bits per pixel, BI_RGB and (at 16 and 32 bits)
// BI_BITFIELDS; the file must hold every byte of the palette and bits it declares. The colour
// count is 2 to the bit depth, 16777216 above 24 bits. 0, 1, or 3 for anything else.
std::int16_t LoadBmpFile(HWND window, const char* path, HDC dc, HDC secondDc, HBITMAP* bitmap,
                         std::int32_t* width, std::int32_t* height, std::int32_t* colorCount);
// Writes a BMP file from a DIB held as a header block (BITMAPINFOHEADER, then the bit masks of
// BI_BITFIELDS or the palette of up to 8 bits) and a bits block. 0, 1, 2, 5 (missing bitmap,
// block or path, a path of 4 characters or fewer, blocks smaller than the header says), or 6
// (no bitmap description).
std::int16_t SaveBmpFile(const char* path, HBITMAP bitmap, HGLOBAL header, HGLOBAL bits);

// The XOR of the first ten 16-bit words of a placeable header.
WORD PlaceableWmfChecksum(const BYTE header[kPlaceableHeaderSize]);
// Reads a placeable WMF: its box (width = right - left, height = bottom - top, the extents the
// metafile writer gives) and the metafile. 0, 1, or 3 (short file, wrong key, bad metafile).
std::int16_t LoadPlaceableWmf(const char* path, HMETAFILE* metafile, std::int16_t* left,
                              std::int16_t* top, std::int16_t* width, std::int16_t* height);
// Writes the metafile as a placeable WMF with the box and resolution, through a temporary file:
// the old file is replaced only by a complete new one. With bad arguments (5) or when the file
// cannot be created (1) the metafile stays with the caller; otherwise it is deleted and the
// caller's handle cleared. 0, 1, 2, 4 (no memory for its bits), 5.
std::int16_t SavePlaceableWmf(const char* path, HMETAFILE* metafile, std::int16_t left,
                              std::int16_t top, std::int16_t right, std::int16_t bottom,
                              std::uint16_t unitsPerInch);

// Shows the wait cursor while a picture function works; the previous cursor comes back.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};
