/*
 * Hands a metafile to the clipboard and settles who owns it afterwards. An enhanced metafile goes
 * over directly, while a Windows metafile is wrapped in a movable METAFILEPICT block carrying its
 * extents. Past the null check, the caller has given up the handle whatever the result.
 */
#include "base/picture_clipboard.h"

#include "base/picture_files.h"

namespace {

void DeleteAnyMetafile(HANDLE metafile, bool enhanced) {
    if (enhanced)
        DeleteEnhMetaFile(static_cast<HENHMETAFILE>(metafile));
    else
        DeleteMetaFile(static_cast<HMETAFILE>(metafile));
}

} // namespace

std::int16_t CopyMetafileToClipboard(HWND window, HANDLE metafile, int extentX, int extentY,
                                     int enhanced) {
    if (!metafile) return PictureBadArguments;
    if (!OpenClipboard(window)) {
        DeleteAnyMetafile(metafile, enhanced != 0);
        return PictureNoMemory;
    }
    EmptyClipboard();
    bool placed = false;
    if (enhanced) {
        placed = SetClipboardData(CF_ENHMETAFILE, metafile) != nullptr;
    } else if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT))) {
        if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block))) {
            picture->mm = MM_ANISOTROPIC;
            picture->xExt = extentX;
            picture->yExt = extentY;
            picture->hMF = static_cast<HMETAFILE>(metafile);
            GlobalUnlock(block);
            placed = SetClipboardData(CF_METAFILEPICT, block) != nullptr;
        }
        // The system owns the block once SetClipboardData succeeds, so it is freed here only when
        // it was not placed.
        if (!placed) GlobalFree(block);
    }
    CloseClipboard();
    if (!placed) {
        DeleteAnyMetafile(metafile, enhanced != 0);
        return PictureNoMemory;
    }
    return PictureOk;
}
