/*
 * Scales pictures into device rectangles and renders a metafile into a bitmap with matching DIB
 * blocks. The two drawing functions check the picture, pick a DC through TargetDc, let
 * PlacePicture work out origin and signed extents, and then draw with StretchBlt or PlayMetaFile.
 * Each puts back the DC state it changed, because the DC may be the caller's. RenderMetafileToDib
 * works apart from them on its own memory DC and hands three objects to the caller, or none.
 */
#include "base/picture_drawing.h"

#include "base/numbers.h"
#include "base/picture_files.h"

#include <utility>

#include <cstdlib>
#include <cstring>

namespace {

// The DC to draw on, with the window's DC fetched (and released) when none is given.
class TargetDc {
public:
    // Only a DC fetched here is remembered in owned_, so the destructor never releases one that
    // the caller passed in.
    TargetDc(HWND window, HDC dc, HDC secondDc) : window_(window) {
        dc_ = dc ? dc : secondDc;
        if (!dc_) dc_ = owned_ = GetDC(window);
    }
    ~TargetDc() {
        if (owned_) ReleaseDC(window_, owned_);
    }
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_ = nullptr;
    HDC owned_ = nullptr;
};

// Rounds a row up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, which become 8 words
// or 32 bytes.
std::int64_t DibStride(std::int64_t width, int bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

} // namespace

PicturePlacement PlacePicture(int pictureWidth, int pictureHeight, int left, int top, int right,
                              int bottom, bool flipX, bool flipY, bool keepAspect) {
    // The fit works on the plain rectangle; the mirror signs come last, so a mirrored picture
    // lands on exactly the pixels of an unmirrored one.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // The corners are inclusive, so 0 to 99 is 100 pixels wide. After the swaps both sizes are at
    // least 1, which keeps the ratio below from dividing by zero.
    int w = right - left + 1;
    int h = bottom - top + 1;
    if (keepAspect && pictureWidth > 0 && pictureHeight > 0) {
        const float aspect = static_cast<float>(pictureHeight) / static_cast<float>(pictureWidth);
        // A picture relatively taller than the rectangle keeps the full height and is centred
        // across; otherwise it keeps the full width and is centred down. In a 100 x 100 rectangle
        // at 0, 0, a 200 x 100 picture has aspect 0.5, so its height becomes 50 and top moves to
        // 25.
        if (aspect > static_cast<float>(h) / static_cast<float>(w)) {
            const int fitted = RoundToShort(static_cast<float>(h) / aspect);
            left += (w - fitted) >> 1;
            w = fitted;
        } else {
            const int fitted = RoundToShort(aspect * static_cast<float>(w));
            top += (h - fitted) >> 1;
            h = fitted;
        }
    }
    PicturePlacement p{left, top, w, h};
    // The origin moves to the far edge and the extent turns negative: left 0 with width 100
    // becomes x 100 with width -100.
    if (flipX) {
        p.x = left + w;
        p.width = -w;
    }
    if (flipY) {
        p.y = top + h;
        p.height = -h;
    }
    return p;
}

std::int16_t DrawBitmapInRect(HWND window, HBITMAP bitmap, int bitmapWidth, int bitmapHeight,
                              HDC dc, HDC secondDc, int left, int top, int right, int bottom,
                              int flipX, int flipY, int keepAspect) {
    if (!bitmap) return PictureBadArguments;
    if (bitmapWidth < 8 || bitmapHeight < 8) return PictureTooSmall;
    WaitCursor wait;
    TargetDc target(window, dc, secondDc);
    if (!target.Get()) return PictureBadArguments;
    const PicturePlacement p = PlacePicture(bitmapWidth, bitmapHeight, left, top, right, bottom,
                                            flipX != 0, flipY != 0, keepAspect != 0);
    HDC source = CreateCompatibleDC(nullptr);
    if (!source) return PictureNoMemory;
    // A bitmap can be selected into only one memory DC at a time, so the caller must not hold it
    // selected elsewhere.
    HGDIOBJ old = SelectObject(source, bitmap);
    const int mode = SetStretchBltMode(target.Get(), COLORONCOLOR);
    StretchBlt(target.Get(), p.x, p.y, p.width, p.height, source, 0, 0, bitmapWidth, bitmapHeight,
               SRCCOPY);
    if (mode) SetStretchBltMode(target.Get(), mode);
    // The bitmap has to leave the DC before the DC goes, so that the caller can select or delete
    // it again.
    SelectObject(source, old);
    DeleteDC(source);
    return PictureOk;
}

std::int16_t DrawMetafileInRect(HWND window, HMETAFILE metafile, int mfLeft, int mfTop, int mfWidth,
                                int mfHeight, HDC dc, HDC secondDc, int left, int top, int right,
                                int bottom, int flipX, int flipY, int keepAspect) {
    if (!metafile) return PictureBadArguments;
    if (mfWidth < 8 || mfHeight < 8) return PictureTooSmall;
    WaitCursor wait;
    TargetDc target(window, dc, secondDc);
    HDC hdc = target.Get();
    if (!hdc) return PictureBadArguments;
    const PicturePlacement p = PlacePicture(mfWidth, mfHeight, left, top, right, bottom, flipX != 0,
                                            flipY != 0, keepAspect != 0);
    // The metafile's own records can change the mapping, the selected objects and the clipping, so
    // the whole state is saved, not just what is set here.
    const int saved = SaveDC(hdc);
    // The mode comes first because the extent calls have no effect in the fixed mapping modes.
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrgEx(hdc, mfLeft, mfTop, nullptr);
    SetWindowExtEx(hdc, mfWidth, mfHeight, nullptr);
    if (!secondDc) {
        SetViewportOrgEx(hdc, p.x, p.y, nullptr);
        SetViewportExtEx(hdc, p.width, p.height, nullptr);
    }
    PlayMetaFile(hdc, metafile);
    if (saved) RestoreDC(hdc, saved);
    return PictureOk;
}

// The extents are only tested against the minimum of 8; the size of the image comes from width and
// height alone.
std::int16_t RenderMetafileToDib(HMETAFILE metafile, int extentX, int extentY, HBITMAP* bitmap,
                                 HGLOBAL* header, HGLOBAL* bits, int width, int height) {
    if (bitmap) *bitmap = nullptr;
    if (header) *header = nullptr;
    if (bits) *bits = nullptr;
    if (extentX < 8 || extentY < 8 || width < 8 || height < 8) return PictureTooSmall;
    if (!metafile || !bitmap || !header || !bits) return PictureNoMemory;
    // A width of 100 gives 96. One from 8 to 15 gives 0, so no bitmap is created and the call ends
    // with PictureNoMemory.
    const int w = width / 16 * 16;
    HDC screen = GetDC(nullptr);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would be monochrome too.
    HBITMAP image = w > 0 ? CreateCompatibleBitmap(screen, w, height) : nullptr;
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGLOBAL headerBlock = nullptr, bitsBlock = nullptr;
    bool ok = image && memory;
    if (ok) {
        HGDIOBJ old = SelectObject(memory, image);
        PatBlt(memory, 0, 0, w, height, WHITENESS);
        SetMapMode(memory, MM_ANISOTROPIC);
        SetWindowOrgEx(memory, 0, 0, nullptr);
        SetViewportOrgEx(memory, 0, 0, nullptr);
        // Equal window and viewport extents map one unit to one pixel; a metafile that sets its
        // own window extents is scaled to this viewport instead.
        SetWindowExtEx(memory, w + 1, height + 1, nullptr);
        SetViewportExtEx(memory, w + 1, height + 1, nullptr);
        PlayMetaFile(memory, metafile);
        // GetDIBits needs the image not to be selected into a DC, so it is taken out before the
        // bits are read.
        SelectObject(memory, old);
    }
    BITMAP description{};
    ok = ok && GetObjectA(image, sizeof description, &description) != 0;
    if (ok) {
        const int bpp = description.bmPlanes * description.bmBitsPixel;
        // Four bytes for each of 2^bpp colours: 1024 bytes at 8 bits. GetDIBits fills them in
        // along with the bits.
        const int palette = bpp <= 8 ? (4 << bpp) : 0;
        // The rows GetDIBits writes: padded to 4 bytes.
        const std::int64_t bitsSize = DibStride(w, bpp) * height;
        headerBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT,
                                  sizeof(BITMAPINFOHEADER) + static_cast<SIZE_T>(palette));
        bitsBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(bitsSize));
        BITMAPINFO* info =
            headerBlock ? static_cast<BITMAPINFO*>(GlobalLock(headerBlock)) : nullptr;
        void* data = bitsBlock ? GlobalLock(bitsBlock) : nullptr;
        ok = info && data;
        if (ok) {
            BITMAPINFOHEADER& bih = info->bmiHeader;
            bih.biSize = sizeof(BITMAPINFOHEADER);
            bih.biWidth = w;
            bih.biHeight = height;
            bih.biPlanes = 1;
            bih.biBitCount = static_cast<WORD>(bpp);
            bih.biCompression = BI_RGB;
            bih.biSizeImage = static_cast<DWORD>(bitsSize);
            // A smaller count means that some rows are missing, and that counts as failure.
            ok = GetDIBits(memory, image, 0, static_cast<UINT>(height), data, info,
                           DIB_RGB_COLORS) == height;
        }
        if (info) GlobalUnlock(headerBlock);
        if (data) GlobalUnlock(bitsBlock);
    }
    if (memory) DeleteDC(memory);
    if (!ok) {
        if (image) DeleteObject(image);
        if (headerBlock) GlobalFree(headerBlock);
        if (bitsBlock) GlobalFree(bitsBlock);
        return PictureNoMemory;
    }
    *bitmap = image;
    *header = headerBlock;
    *bits = bitsBlock;
    return PictureOk;
}
