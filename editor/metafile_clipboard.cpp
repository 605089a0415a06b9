/*
 * Carries pictures to and from the Windows clipboard. Copying lends the internal clipboard lines
 * to the renderer in place of the drawing and passes the metafile on; pasting copies the
 * clipboard's metafile, reads its bits into memory and has them converted into objects.
 */
#include "editor/metafile_clipboard.h"

#include "base/picture_clipboard.h"
#include "editor/cursors.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/metafile_import.h"
#include "engine/metafile_output.h"
#include "platform/win32.h"

#include <cstdlib>
#include <utility>
#include <vector>

int CopyClipboardAsMetafile(DrawingContext* context) {
    if (!context) return -1;
    // The renderer draws the document's drawing: the clipboard's lines stand in for it.
    std::swap(context->drawing, context->clipboard);
    HANDLE metafile = nullptr;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int16_t unitsPerInch = 0;
    RenderMetafile(context, &metafile, &left, &top, &right, &bottom, &unitsPerInch, 1);
    // Swapped back before the result is tested, so the drawing is in its place again on the
    // failing path too.
    std::swap(context->drawing, context->clipboard);
    if (!metafile) return -1;
    SetCursorById(kCursorWaitId);
    const int result = CopyMetafileToClipboard(GetSettings()->mainWindow, metafile,
                                               std::abs(right - left), std::abs(bottom - top), 1);
    SetCursorById(0);
    return result;
}

int PasteMetafile(DrawingContext* context) {
    // OpenClipboard is tried last, so a return from here never leaves the clipboard open.
    if (!context || !IsClipboardFormatAvailable(CF_METAFILEPICT) ||
        !OpenClipboard(GetSettings()->mainWindow))
        return -1;
    HANDLE data = GetClipboardData(CF_METAFILEPICT);
    const auto* picture = data ? static_cast<const METAFILEPICT*>(GlobalLock(data)) : nullptr;
    if (picture) {
        // A copy of our own, whose records are read from its bits.
        HMETAFILE copy = picture->hMF ? CopyMetaFileA(picture->hMF, nullptr) : nullptr;
        // A null buffer asks for the size only; 0 leaves bits empty and the conversion is skipped.
        const UINT size = copy ? GetMetaFileBitsEx(copy, 0, nullptr) : 0;
        std::vector<std::uint8_t> bits(size);
        if (size > 0 && GetMetaFileBitsEx(copy, size, bits.data()) == size) {
            SetCursorById(kCursorWaitId);
            ConvertMetafile(context, bits.data(), bits.size(), picture->mm, picture->xExt,
                            picture->yExt);
            SetCursorById(0);
        }
        // The copy is ours to delete; the clipboard's own handle is only unlocked.
        if (copy) DeleteMetaFile(copy);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return -3;
}
