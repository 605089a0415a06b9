// The pixel size of a bitmap export: a resolution list, the width and height in pixels, and the
// size of the file they make, refused when the drive lacks room for it.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// The pixel size of a drawing width x height (thousandths of an inch) at dpi: the width a
// multiple of 16, the height keeping the drawing's proportions; both within 1 ... 30000.
void ComputeBmpPixelSize(int dpi, std::int32_t width, std::int32_t height, std::int32_t* pixelWidth,
                         std::int32_t* pixelHeight);
// The bytes of a BMP file of that size: rows of whole bytes, and the two headers.
std::int64_t ComputeBmpFileSize(std::int32_t pixelWidth, std::int32_t pixelHeight, int bitsPerPixel,
                                int planes);
// Runs the dialog for a drawing width x height (thousandths of an inch) on a drive with
// freeBytes free; 0 with the chosen size in pixelWidth and pixelHeight, -1 when cancelled or
// without a toolkit object for the owner.
int RunBmpExportDialog(HWND owner, std::int32_t width, std::int32_t height, std::uint64_t freeBytes,
                       std::int16_t* pixelWidth, std::int16_t* pixelHeight);

// Control ids.
inline constexpr int kBmpResolution = 2001;
inline constexpr int kBmpPixelWidth = 2002;
inline constexpr int kBmpPixelHeight = 2003;
inline constexpr int kBmpFileSize = 2004;
