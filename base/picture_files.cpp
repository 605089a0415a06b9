/*
 * Reads and writes BMP files and placeable Windows metafiles. Loading checks sizes and offsets
 * against the real file length before allocating, reads into zeroed buffers that free themselves,
 * and then lets GDI build the bitmap or metafile from them. Saving checks its input first, then
 * passes header and data through a SafeSave, whose closing call decides the result. File fields
 * are read and written byte by byte at fixed offsets, so neither alignment nor structure padding
 * matters. Functions that open a file for reading close it before they look at the outcome.
 */
#include "base/picture_files.h"

#include "base/safe_save.h"
#include "base/zeroed_memory.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr DWORD kInfoHeaderSize = 40;
// The largest info header of the published formats (BITMAPV5HEADER).
constexpr DWORD kLargestInfoHeader = 124;
// The largest bitmap a file may describe (each side, and the pixel count).
constexpr std::int64_t kMaxSide = 65535;
// At 32 bits a pixel this makes at most 2^28 bytes, so the size of the bits fits the 32-bit
// argument of AllocZeroed.
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 26;

// Puts the lowest byte first, as both file formats store their numbers; the casts keep the top
// byte from being shifted into a sign bit.
std::uint32_t U32(const BYTE* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t U16(const BYTE* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void Put16(BYTE* p, std::uint32_t v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

void Put32(BYTE* p, std::uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// The length of an open file, or -1.
long FileLength(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(file);
    // Goes back to the start, so measuring the length leaves the file ready for reading.
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return length;
}

// Offsets count from the start of the file, and a short read is a failure. The position ends just
// past the bytes read, which LoadPlaceableWmf relies on to continue after its header.
bool ReadAt(std::FILE* file, long offset, void* out, std::size_t size) {
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(out, 1, size, file) == size;
}

// Bytes of one DIB row: bits rounded up to whole 32-bit words.
std::int64_t DibStride(std::int64_t width, int bitCount) {
    // 33 pixels at 1 bit need two words, so the row takes 8 bytes.
    return (width * bitCount + 31) / 32 * 4;
}

bool KnownDepth(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
           bitCount == 32;
}

// Frees its block on every way out of the function that holds it. It must be passed by reference,
// since a copy would free the same block twice.
struct Buffer {
    void* data = nullptr;
    ~Buffer() { FreeMemory(&data); }
};

// The DIB read from a BMP file: a plain BITMAPINFO (40-byte header, then the bit masks or the
// palette) and the bits.
struct LoadedDib {
    Buffer info;
    Buffer bits;
};

// Fills dib with a header in the 40-byte form, whatever header version the file has. After a
// failure dib may be partly filled; its owner's destructor releases that.
std::int16_t ReadBmp(std::FILE* file, LoadedDib& dib) {
    const long length = FileLength(file);
    BYTE fileHeader[kFileHeaderSize];
    BYTE header[kLargestInfoHeader] = {};
    // Just the first 4 bytes of the info header are read here, because they tell how long the rest
    // is.
    if (length < kFileHeaderSize + static_cast<long>(kInfoHeaderSize) ||
        !ReadAt(file, 0, fileHeader, sizeof fileHeader) || fileHeader[0] != 'B' ||
        fileHeader[1] != 'M' || !ReadAt(file, kFileHeaderSize, header, 4))
        return PictureBadFormat;
    const DWORD infoSize = U32(header);
    // The upper limit keeps the second read within the header array; fields past a shorter header
    // stay zero.
    if (infoSize < kInfoHeaderSize || infoSize > kLargestInfoHeader ||
        kFileHeaderSize + static_cast<long>(infoSize) > length ||
        !ReadAt(file, kFileHeaderSize, header, infoSize))
        return PictureBadFormat;
    // Both sizes are signed in the file, and a negative height marks rows stored from the top
    // down. Widening to 64 bits first keeps the negation below and the product of the sides from
    // overflowing.
    const std::int64_t width = static_cast<std::int32_t>(U32(header + 4));
    const std::int64_t height = static_cast<std::int32_t>(U32(header + 8));
    const int planes = U16(header + 12);
    const int bitCount = U16(header + 14);
    const DWORD compression = U32(header + 16);
    const DWORD colorsUsed = U32(header + 32);
    const std::int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0 || width > kMaxSide || rows > kMaxSide ||
        width * rows > kMaxPixels || planes != 1 || !KnownDepth(bitCount))
        return PictureBadFormat;
    // Bit masks have a meaning only at 16 and 32 bits; compressed formats such as run-length
    // encoding are turned down.
    const bool bitFields = compression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32);
    if (compression != BI_RGB && !bitFields) return PictureBadFormat;

    // What follows the header: the three bit masks (kept in the header from version 2 on, else
    // right after it), or the palette of up to 8 bits.
    long tableOffset = kFileHeaderSize + static_cast<long>(infoSize);
    std::int64_t tableBytes = 0;
    BYTE masks[12] = {};
    if (bitFields) {
        // A header of 52 bytes or more has the masks inside it at offset 40, already read; a
        // 40-byte header has them next in the file.
        if (infoSize >= kInfoHeaderSize + 12) {
            std::memcpy(masks, header + kInfoHeaderSize, 12);
        } else {
            if (tableOffset + 12 > length || !ReadAt(file, tableOffset, masks, 12))
                return PictureBadFormat;
        }
        tableBytes = 12;
    }
    std::int64_t paletteEntries = 0;
    if (bitCount <= 8) {
        const std::int64_t full = std::int64_t(1) << bitCount;
        // Zero means a full palette, and a count too large is cut to it. At 4 bits, 0 or 300 gives
        // 16 entries and 64 bytes, while 10 gives 10 entries and 40 bytes.
        paletteEntries = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
        tableBytes = 4 * paletteEntries;
        if (tableOffset + tableBytes > length) return PictureBadFormat;
    }

    const long bitsOffset = static_cast<long>(U32(fileHeader + 10));
    // The size follows from the dimensions, not from the size field in the file. The offset is
    // tested against the length before the subtraction below, so the space left cannot be
    // negative.
    const std::int64_t bitsSize = DibStride(width, bitCount) * rows;
    if (bitsOffset < kFileHeaderSize + static_cast<long>(kInfoHeaderSize) || bitsOffset > length ||
        bitsSize > length - bitsOffset)
        return PictureBadFormat;

    dib.info.data = AllocZeroed(static_cast<std::int32_t>(kInfoHeaderSize + tableBytes));
    dib.bits.data = AllocZeroed(static_cast<std::int32_t>(bitsSize));
    if (!dib.info.data || !dib.bits.data) return PictureBadFormat;
    BYTE* info = static_cast<BYTE*>(dib.info.data);
    std::memcpy(info, header, kInfoHeaderSize);
    // The copied start of a longer header still states its old size, and GDI would then look for
    // the palette or masks in the wrong place. The image size and colour count are likewise
    // replaced by the values worked out above.
    Put32(info, kInfoHeaderSize);
    Put32(info + 20, static_cast<std::uint32_t>(bitsSize));
    Put32(info + 32, static_cast<std::uint32_t>(paletteEntries));
    // With a 40-byte header and BI_BITFIELDS, GDI expects the masks directly after the header,
    // where the colour table would otherwise start.
    if (bitFields) std::memcpy(info + kInfoHeaderSize, masks, 12);
    if (paletteEntries > 0 &&
        !ReadAt(file, tableOffset, info + kInfoHeaderSize, static_cast<std::size_t>(tableBytes)))
        return PictureBadFormat;
    if (!ReadAt(file, bitsOffset, dib.bits.data, static_cast<std::size_t>(bitsSize)))
        return PictureBadFormat;
    return PictureOk;
}

} // namespace

// SetCursor returns the cursor it replaces; the destructor puts that one back, so nested wait
// cursors unwind in order.
WaitCursor::WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}

WaitCursor::~WaitCursor() {
    if (previous_) SetCursor(previous_);
}

std::int16_t LoadBmpFile(HWND window, const char* path, HDC dc, HDC secondDc, HBITMAP* bitmap,
                         std::int32_t* width, std::int32_t* height, std::int32_t* colorCount) {
    if (bitmap) *bitmap = nullptr;
    if (width) *width = 0;
    if (height) *height = 0;
    if (colorCount) *colorCount = 0;
    if (!path || !path[0]) return PictureCannotOpen;
    if (!bitmap) return PictureBadFormat;
    WaitCursor wait;
    std::FILE* file = CrtFopen(path, "rb");
    if (!file) return PictureCannotOpen;
    LoadedDib dib;
    const std::int16_t read = ReadBmp(file, dib);
    // Closed before the result is tested, so success and failure share one close.
    std::fclose(file);
    if (read != PictureOk) return read;

    const BITMAPINFO* info = static_cast<const BITMAPINFO*>(dib.info.data);
    // The chosen DC decides the colour format of the new bitmap. The window's DC is fetched only
    // when the caller gives none, and only that one is released.
    HDC target = dc ? dc : secondDc;
    HDC windowDc = target ? nullptr : GetDC(window);
    *bitmap = CreateDIBitmap(target ? target : windowDc, &info->bmiHeader, CBM_INIT, dib.bits.data,
                             info, DIB_RGB_COLORS);
    if (windowDc) ReleaseDC(window, windowDc);
    if (!*bitmap) return PictureBadFormat;
    const int bitCount = info->bmiHeader.biBitCount;
    if (width) *width = info->bmiHeader.biWidth;
    if (height)
        *height =
            info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    // 8 bits give 256 colours and 24 give 16777216. The cap makes 32 bits report the 24-bit count
    // and avoids shifting by the full width of the type.
    if (colorCount) *colorCount = std::int32_t(1) << (bitCount > 24 ? 24 : bitCount);
    return PictureOk;
}

// The file is written from the two memory blocks; the bitmap handle is only checked to be a
// bitmap. All three stay with the caller.
std::int16_t SaveBmpFile(const char* path, HBITMAP bitmap, HGLOBAL header, HGLOBAL bits) {
    if (!bitmap || !header || !bits || !path || std::strlen(path) <= 4) return PictureBadArguments;
    BITMAP description;
    if (GetObjectA(bitmap, sizeof description, &description) == 0) return PictureTooSmall;
    // The true block sizes are the limits for what the header claims, so nothing is read past
    // either block.
    const SIZE_T headerBlock = GlobalSize(header);
    const SIZE_T bitsBlock = GlobalSize(bits);
    if (headerBlock < kInfoHeaderSize) return PictureBadArguments;
    const BYTE* info = static_cast<const BYTE*>(GlobalLock(header));
    if (!info) return PictureBadArguments;
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, info, sizeof bih);
    const std::int64_t bitCount = std::int64_t(bih.biPlanes) * bih.biBitCount;
    const std::int64_t rows = bih.biHeight < 0 ? -std::int64_t(bih.biHeight) : bih.biHeight;
    if (bih.biWidth <= 0 || rows == 0 || bitCount <= 0 || bitCount > 32) {
        GlobalUnlock(header);
        return PictureBadArguments;
    }
    // The palette of up to 8 bits, or the bit masks that BI_BITFIELDS keeps after the header.
    const std::int64_t table = bitCount <= 8                       ? (std::int64_t(4) << bitCount)
                               : bih.biCompression == BI_BITFIELDS ? 12
                                                                   : 0;
    // The bits as the DIB lays them out: rows of whole 32-bit words.
    const std::int64_t bitsBytes = DibStride(bih.biWidth, static_cast<int>(bitCount)) * rows;
    // These tests come before BeginSafeSave, so bad input starts no save. The last limit keeps the
    // byte count within 31 bits, as the file's 32-bit size field needs.
    if (static_cast<std::int64_t>(headerBlock) < kInfoHeaderSize + table ||
        static_cast<std::int64_t>(bitsBlock) < bitsBytes || bitsBytes > 0x7FFFFFFF) {
        GlobalUnlock(header);
        return PictureBadArguments;
    }
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(bits));
    SafeSave save;
    // The bits are locked first: if that fails no save has begun, and none has to be cancelled.
    if (!data || BeginSafeSave(&save, path) != 0) {
        if (data) GlobalUnlock(bits);
        GlobalUnlock(header);
        return data ? PictureCannotOpen : PictureBadArguments;
    }
    BYTE fileHeader[kFileHeaderSize] = {'B', 'M'};
    // 54 for a 24-bit picture without masks, 66 with masks at 16 or 32 bits, and 1078 at 8 bits
    // with its 1024-byte palette.
    const std::uint32_t offBits =
        static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize + table);
    Put32(fileHeader + 2, offBits + static_cast<std::uint32_t>(bitsBytes));
    Put32(fileHeader + 10, offBits);
    SafeSaveWrite(&save, fileHeader, sizeof fileHeader);
    SafeSaveWrite(&save, info, kInfoHeaderSize);
    SafeSaveWrite(&save, info + kInfoHeaderSize, static_cast<std::size_t>(table));
    SafeSaveWrite(&save, data, static_cast<std::size_t>(bitsBytes));
    GlobalUnlock(bits);
    GlobalUnlock(header);
    // The results of the single writes are not looked at; success is judged by this call alone.
    return EndSafeSave(&save) == 0 ? PictureOk : PictureWriteFailed;
}

// XORs the ten 16-bit words in bytes 0 to 19. The word at 20, where the sum itself is stored,
// stays out of it.
WORD PlaceableWmfChecksum(const BYTE header[kPlaceableHeaderSize]) {
    WORD sum = 0;
    for (int i = 0; i < 10; ++i) sum = static_cast<WORD>(sum ^ U16(header + 2 * i));
    return sum;
}

std::int16_t LoadPlaceableWmf(const char* path, HMETAFILE* metafile, std::int16_t* left,
                              std::int16_t* top, std::int16_t* width, std::int16_t* height) {
    if (metafile) *metafile = nullptr;
    if (!path || !path[0]) return PictureCannotOpen;
    if (!metafile) return PictureBadFormat;
    WaitCursor wait;
    std::FILE* file = CrtFopen(path, "rb");
    if (!file) return PictureCannotOpen;
    const long length = FileLength(file);
    BYTE header[kPlaceableHeaderSize];
    Buffer bytes;
    std::int16_t result = PictureBadFormat;
    // The length must exceed the header, so at least one byte of metafile data remains and the
    // size below is positive.
    if (length > kPlaceableHeaderSize && ReadAt(file, 0, header, sizeof header) &&
        U32(header) == kPlaceableWmfKey) {
        const long size = length - kPlaceableHeaderSize;
        bytes.data = AllocZeroed(static_cast<std::int32_t>(size));
        // Continues at the position that reading the header left, right where the metafile bits
        // begin.
        if (bytes.data && std::fread(bytes.data, 1, static_cast<std::size_t>(size), file) ==
                              static_cast<std::size_t>(size)) {
            *metafile = SetMetaFileBitsEx(static_cast<UINT>(size), static_cast<BYTE*>(bytes.data));
            if (*metafile) result = PictureOk;
        }
    }
    std::fclose(file);
    // The box is read only after this point, since header is filled only when its read succeeded.
    // On failure the four box outputs keep the caller's values.
    if (result != PictureOk) return result;
    const auto value = [&](int offset) { return static_cast<std::int16_t>(U16(header + offset)); };
    // The box's extents are right - left and bottom - top, as the metafile writer sets them.
    if (left) *left = value(6);
    if (top) *top = value(8);
    // The subtraction is done in int and then narrowed: left -100 and right 500 give a width of
    // 600.
    if (width) *width = static_cast<std::int16_t>(value(10) - value(6));
    if (height) *height = static_cast<std::int16_t>(value(12) - value(8));
    return PictureOk;
}

std::int16_t SavePlaceableWmf(const char* path, HMETAFILE* metafile, std::int16_t left,
                              std::int16_t top, std::int16_t right, std::int16_t bottom,
                              std::uint16_t unitsPerInch) {
    // Until the save has begun, an error leaves the metafile and its handle with the caller.
    if (!metafile || !*metafile || !path || std::strlen(path) <= 4) return PictureBadArguments;
    WaitCursor wait;
    SafeSave save;
    if (BeginSafeSave(&save, path) != 0) return PictureCannotOpen;
    // From here the metafile is the function's: it is deleted whatever happens.
    HMETAFILE owned = *metafile;
    *metafile = nullptr;
    // The first call, without a buffer, returns the size needed; the second copies the bits. The
    // copy makes it possible to delete the metafile before anything is written.
    const UINT size = GetMetaFileBitsEx(owned, 0, nullptr);
    Buffer bytes;
    bytes.data = size > 0 ? AllocZeroed(static_cast<std::int32_t>(size)) : nullptr;
    const bool fetched = bytes.data && GetMetaFileBitsEx(owned, size, bytes.data) == size;
    DeleteMetaFile(owned);
    if (!fetched) {
        // The save has already begun, so it must be cancelled here instead of ended.
        CancelSafeSave(&save);
        return PictureNoMemory;
    }
    BYTE header[kPlaceableHeaderSize] = {};
    Put32(header, kPlaceableWmfKey);
    Put16(header + 6, static_cast<std::uint16_t>(left));
    Put16(header + 8, static_cast<std::uint16_t>(top));
    Put16(header + 10, static_cast<std::uint16_t>(right));
    // The file holds the box's corners, while LoadPlaceableWmf returns extents: left 10 and right
    // 110 come back as a width of 100.
    Put16(header + 12, static_cast<std::uint16_t>(bottom));
    Put16(header + 14, unitsPerInch);
    // Comes last because the sum covers the fields set above; changing one afterwards would make
    // it wrong. The bytes not set stay zero and do not alter the XOR.
    Put16(header + 20, PlaceableWmfChecksum(header));
    SafeSaveWrite(&save, header, sizeof header);
    SafeSaveWrite(&save, bytes.data, size);
    return EndSafeSave(&save) == 0 ? PictureOk : PictureWriteFailed;
}
