/*
 * Runs the commands that replace, load, save and export the drawing, and returns 0 or -1 so that a
 * caller can stop. The file browser answers with a set of bits, and those bits pick the reader or
 * writer. Opening and Save As work directly on the caller's folder and name buffers, so they copy
 * both first and put them back when the document must not take the new name. The modified state is
 * a single bit of the settings' redraw flags, tested before a drawing is given up and cleared
 * after a whole QEK save.
 */
#include "editor/document_file_commands.h"

#include "base/paths.h"
#include "base/picture_drawing.h"
#include "base/picture_files.h"
#include "base/strings.h"
#include "base/text_files.h"
#include "editor/cursors.h"
#include "editor/file_browser.h"
#include "editor/file_format_hooks.h"
#include "editor/main_ui_texts.h"
#include "editor/new_objects.h"
#include "editor/selection_seam.h"
#include "editor/view_geometry.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "engine/error_messages.h"
#include "engine/illustrator_import.h"
#include "engine/metafile_import.h"
#include "engine/metafile_output.h"
#include "engine/postscript_export.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kEditResetSelection = 21;
constexpr int kEditUpdateHeaderBounds = 25;
constexpr std::uint16_t kExportIllustrator = 4608;
constexpr std::uint16_t kExportEps = 5120;

DrawingContext* Document() {
    return GetDrawingDocument();
}

bool IsModified() {
    return (GetSettings()->redrawFlags & kRedrawModified) != 0;
}

// The bit shares its word with the pending redraw requests, so the other bits are left as they
// are.
void SetModified(bool on) {
    std::uint32_t& flags = GetSettings()->redrawFlags;
    flags = on ? (flags | kRedrawModified) : (flags & ~kRedrawModified);
}

// Shows the error of a drawing file that could not be read or written, with its path.
void ReportFileError(const char* folder, const char* name, int code) {
    char path[260];
    if (JoinPathCopy(folder, name, path) != 0) CopyString(path, name, 259);
    ShowError(path, code);
}

// Translates a nonzero result of LoadDrawingFile into the code ShowError takes; anything other
// than a failed open or an overlong line counts as a read error.
int ReadErrorCode(int result) {
    if (result == -1) return ErrorOpen;
    if (result == kLineTooLong) return ErrorIllegalFileFormat;
    return ErrorRead;
}

// Writes the document as a QEK drawing; the modified flag is cleared only when the whole file
// was written, and a failure is shown.
int WriteDocument(const char* folder, const char* name) {
    if (SaveDrawingFile(Document(), folder, name) != 0) {
        ReportFileError(folder, name, ErrorWrite);
        return -1;
    }
    SetModified(false);
    return 0;
}

// The question before the drawing is given up: 0 go on (saved, or not to be saved), -1 stop.
int SaveChangesCheck(HWND window, char** texts) {
    // Nothing is asked when there is nothing to lose. Otherwise an answer of 0 saves first, -1
    // stops, and any other answer drops the changes. A failed or cancelled save leaves before the
    // modified flag is cleared.
    if (!IsModified() || !Document()->drawing) return 0;
    const int answer = AskYesNoCancel(MainUiText(texts, 70));
    if (answer == -1) return -1;
    if (answer == 0) {
        AppSettings* s = GetSettings();
        if (SaveDrawingAs(window, s->drawingsFolder, s->drawingName, 0, texts) != 0) return -1;
    }
    SetModified(false);
    return 0;
}

// The end of every command that replaces or changes the drawing.
void RefreshAfterLoad() {
    RunEditOperationHook(kEditResetSelection);
    RequestRedraw(kRedrawTitle);
    ZoomView(kZoomFitPage, 0);
}

// Writes the drawing as a bitmap of the chosen pixel size; nothing is written when the metafile
// or the bitmap cannot be made. 0, or -1 (shown) when the file could not be written.
int ExportBitmap(const char* folder, const char* name, const FileBrowserData& data) {
    HANDLE metafile = nullptr;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int16_t unitsPerInch = 0;
    RenderMetafile(Document(), &metafile, &left, &top, &right, &bottom, &unitsPerInch, 0);
    if (!metafile) return 0;
    HBITMAP bitmap = nullptr;
    HGLOBAL header = nullptr, bits = nullptr;
    int result = 0;
    // The bounds include both edges, hence the + 1: left 0 and right 99 make a width of 100.
    // data.width and data.height give the pixel size. On success the bitmap and both memory blocks
    // belong to this function, which frees them whether or not the file is written.
    if (RenderMetafileToDib(static_cast<HMETAFILE>(metafile), right - left + 1, bottom - top + 1,
                            &bitmap, &header, &bits, data.width, data.height) == 0) {
        char path[260];
        if (JoinPathCopy(folder, name, path) != 0 || SaveBmpFile(path, bitmap, header, bits) != 0) {
            ReportFileError(folder, name, ErrorWrite);
            result = -1;
        }
        DeleteObject(bitmap);
        GlobalFree(header);
        GlobalFree(bits);
    }
    DeleteMetaFile(static_cast<HMETAFILE>(metafile));
    return result;
}

// Shows the wait cursor for the life of a block and sets cursor 0 on each way out of it. Copying
// is forbidden because a copy's destructor would end the wait cursor early.
class WaitCursorScope {
public:
    WaitCursorScope() { SetCursorById(kCursorWaitId); }
    ~WaitCursorScope() { SetCursorById(0); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

} // namespace

int PlacePictureObject(const char* path, std::int32_t width, std::int32_t height, int kind) {
    POINT points[2] = {{32, 32}, {192, 152}};
    // The top left stays at 32, 32 and the width becomes 232 - 32 = 200. For a 400 x 300 picture
    // the height is 200.0 * 300 / 400 = 150, so the bottom lands at 182; the 200.0 keeps the
    // division from truncating. The limit of 8 also rules out a division by zero.
    if (width >= 8 && height >= 8)
        points[1] = {232, 32 + static_cast<LONG>(std::lround(200.0 * height / width))};
    const AppSettings* s = GetSettings();
    return AppendNewObject(kind, points, 2, path, &s->defaultAttributes, &s->defaultFont,
                           CoordsCanvas);
}

int NewDrawing(HWND window, char*, char* name, char** texts) {
    if (IsModified() && Document()->drawing) {
        if (SaveChangesCheck(window, texts) != 0) return -1;
    } else if (!(GetSettings()->options & OptionNewWithoutAsking)) {
        if (AskYesNoCancel(MainUiText(texts, 72)) != 0) return -1;
    }
    RunEditOperationHook(kEditResetSelection);
    ClearDrawing(Document(), 0);
    // With an empty name the next SaveDrawing goes to SaveDrawingAs instead of writing over the
    // previous file.
    name[0] = '\0';
    RequestRedraw(kRedrawTitle);
    ZoomView(kZoomFitPage, 0);
    SetModified(false);
    return 0;
}

int OpenDrawingFile(HWND window, char* folder, char* name, std::int16_t reopen, std::int16_t import,
                    char** texts) {
    char oldFolder[260], oldName[260];
    // Kept because the browser can change both buffers, while a merge or an import may have to
    // leave the document its own name.
    CopyString(oldFolder, folder, 259);
    CopyString(oldName, name, 259);
    if (!import) {
        if (SaveChangesCheck(window, texts) != 0) return -1;
        SetModified(false);
    }
    std::uint32_t result = 0;
    FileBrowserData data{};
    if (reopen) {
        result = GetFileType(name);
        ClearDrawing(Document(), 0);
    } else {
        const std::int32_t chosen =
            RunFileBrowser(window, folder, name, MainUiText(texts, import ? 75 : 73),
                           import ? kBrowseImportDrawing : kBrowseOpenDrawing, &data);
        if (chosen < 0) return -1;
        result = static_cast<std::uint32_t>(chosen);
        // A merge adds to the drawing in place, which then counts as changed; without that bit the
        // document is emptied before loading.
        if (result & kBrowseMerge)
            SetModified(true);
        else
            ClearDrawing(Document(), 0);
    }
    // Taken before the load, which can itself fill drawing: true here means that earlier contents
    // are still present, so the document keeps its name.
    const bool keepOldName = Document()->drawing != nullptr;
    const bool asPicture = (result & kBrowseAsPicture) != 0;
    bool loadedAsDrawing = false;
    {
        WaitCursorScope wait;
        char path[260];
        const bool joined = JoinPathCopy(folder, name, path) == 0;
        if (result & kFileTypeQek) {
            if (asPicture) {
                if (joined) PlacePictureObject(path, data.width, data.height, kPlacedDrawing);
            } else {
                const int loaded = LoadDrawingFile(&Document()->drawing, folder, name);
                if (loaded != 0) {
                    ReportFileError(folder, name, ReadErrorCode(loaded));
                    name[0] = '\0';
                } else {
                    loadedAsDrawing = true;
                }
            }
        } else if (result & kFileTypeWmf) {
            if (asPicture) {
                if (joined) PlacePictureObject(path, data.width, data.height, kPlacedDrawing);
            } else if (ImportMetafileFile(Document(), folder, name) != 0) {
                ReportFileError(folder, name, ErrorIllegalFileFormat);
            }
        } else if (result & kFileTypeAi) {
            ImportIllustrator(Document(), folder, name);
        } else if ((result & kFileTypeBmp) && asPicture) {
            if (joined) PlacePictureObject(path, data.width, data.height, kPlacedBitmap);
        }
    }
    RefreshAfterLoad();
    // Only a drawing read from a QEK file takes that file's name: a save under the name of a
    // picture, an Illustrator file or a file that failed to load would write over that file.
    if (keepOldName || (import && !loadedAsDrawing)) {
        CopyString(folder, oldFolder, 259);
        CopyString(name, oldName, 259);
    } else if (!loadedAsDrawing) {
        // For example, a metafile converted into an empty document leaves it unnamed, so the next
        // save asks for a name.
        name[0] = '\0';
    }
    // Comes after RefreshAfterLoad, whose selection reset would undo a selection made earlier.
    if (import && asPicture) RunEditOperationHook(kEditOpSelectPrevious);
    return 0;
}

int SaveDrawing(HWND window, char* folder, char* name, char** texts) {
    if (!folder[0] || !name[0]) return SaveDrawingAs(window, folder, name, 0, texts);
    RunEditOperationHook(kEditUpdateHeaderBounds);
    return WriteDocument(folder, name);
}

int SaveDrawingAs(HWND window, char* folder, char* name, std::int16_t exportFlag, char** texts) {
    char oldFolder[260], oldName[260];
    CopyString(oldFolder, folder, 259);
    CopyString(oldName, name, 259);
    FileBrowserData data{};
    const std::int32_t chosen =
        RunFileBrowser(window, folder, name, MainUiText(texts, exportFlag ? 76 : 74),
                       exportFlag ? kBrowseExportDrawing : kBrowseSaveDrawingAs, &data);
    if (chosen < 0) return -1;
    const auto result = static_cast<std::uint32_t>(chosen);
    // Only the QEK branch changes this, since only a QEK write saves the document itself; the
    // other formats show their own errors.
    int written = 0;
    {
        WaitCursorScope wait;
        if (result & kFileTypeQek) {
            written = WriteDocument(folder, name);
        } else if (result & (kFileTypeAi | kFileTypeEps)) {
            const std::uint16_t kind = (result & kFileTypeAi) ? kExportIllustrator : kExportEps;
            if (ExportPostScript(Document(), folder, name, kind) == ErrorOpen)
                ReportFileError(folder, name, ErrorOpen);
        } else if (result & kFileTypeWmf) {
            if (SaveMetafile(Document(), folder, name, 0) != 0)
                ReportFileError(folder, name, ErrorWrite);
        } else if (result & kFileTypeQez) {
            FileFormatHooks* hooks = GetFileFormatHooks();
            // The writer is an optional hook: when none is installed, the user sees the same error
            // as for a file that could not be written.
            if (!hooks->writeQezFile || hooks->writeQezFile(Document()->drawing, folder, name) != 0)
                ReportFileError(folder, name, ErrorWrite);
        } else if (result & kFileTypeBmp) {
            ExportBitmap(folder, name, data);
        }
    }
    // Only a drawing saved whole as a QEK file takes the new folder and name.
    if (!(result & kFileTypeQek) || written != 0) {
        CopyString(folder, oldFolder, 259);
        CopyString(name, oldName, 259);
    }
    RequestRedraw(kRedrawTitle);
    return written;
}

int ConfirmSaveOnClose(HWND window, char** texts) {
    return SaveChangesCheck(window, texts);
}
