/*
 * Carries a print job from the printer dialog to the finished or aborted document. BeginPrintJob
 * shows the dialog, compares the paper, opens the progress window and starts the document;
 * BeginPrintPage and EndPrintPage then enclose a page, and EndPrintJob closes everything. All of
 * it shares one static job record, so one job can run at a time, and its copies of the printer
 * settings carry over to the next dialog. The printAborted flag, set by Cancel, a user abort or a
 * failed rendering, decides between EndDoc and AbortDoc.
 */
#include "editor/print_job.h"

#include "base/ui_text_table.h"
#include "base/user_abort.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/drawing_document.h"
#include "engine/render_entries.h"
#include "toolkit/text_button.h"
#include "toolkit/window_registry.h"
#include "toolkit/xlib_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Zero at start, including dialog.lStructSize, by which RunPrintDialog sees that the default
// printer has not been asked for yet.
PrintJob theJob{};
std::int16_t printAborted = 0;

constexpr DWORD kPrintWindowStyle = 0xD0CC0000;
constexpr int kPrintClientWidth = 360;
constexpr int kPrintClientHeight = 104;
// The devmode fields handed to the dialog: orientation, paper size, length and width, copies.
constexpr DWORD kDevModeFields =
    DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES;
// A page layout and the printer's paper agree when they differ by no more than this (inches).
constexpr float kPageTolerance = 0.1f;

// The format must hold exactly one %ld, to match the cast of the code to long.
void ShowError(HWND owner, const char* caption, const char* format, DWORD code) {
    char text[96];
    std::snprintf(text, sizeof text, format, static_cast<long>(code));
    MessageBoxA(owner, text, caption, MB_TASKMODAL | MB_ICONERROR | MB_OK);
}

// A fresh movable block holding bytes, or null.
HGLOBAL NewBlock(const void* bytes, size_t size) {
    // PrintDlgA works with movable global blocks, so the bytes are copied in under a lock. The
    // caller owns the block that is returned.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block) return nullptr;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, bytes, size);
    GlobalUnlock(block);
    return block;
}

// Copies the name at offset of a DEVNAMES block of size bytes into the copy at place, cut to
// length characters; an offset outside the block gives an empty name.
void CopyDevName(const unsigned char* block, size_t size, WORD offset, unsigned char* place,
                 size_t length) {
    // The count stops at the length limit, at the end of the block or at a zero, so a name without
    // a terminator is not read past the block.
    size_t n = 0;
    if (offset < size)
        while (n < length && offset + n < size && block[offset + n]) ++n;
    // An empty name copies no bytes, and the source then falls back to the block's start so that
    // no pointer outside the block is formed. The terminator goes after the name, so the place
    // needs length + 1 bytes.
    std::memcpy(place, block + (n ? offset : 0), n);
    place[n] = 0;
}

// Takes over the handle and frees it even when locking fails. At most kDevModeCopySize bytes are
// kept; a shorter block leaves the rest zero, as CallPrintDlg cleared the copy beforehand.
void CopyDevMode(PrintJob* job, HGLOBAL handle) {
    const SIZE_T size = GlobalSize(handle);
    const void* p = GlobalLock(handle);
    if (p) {
        std::memcpy(&job->devMode, p, std::min<SIZE_T>(size, kDevModeCopySize));
        job->devModeValid = 1;
        GlobalUnlock(handle);
    }
    GlobalFree(handle);
}

// Takes over the handle as well. The names move to fixed places in the job's copy, so that a later
// block can be made from it at a constant size, whatever layout the dialog used.
void CopyDevNames(PrintJob* job, HGLOBAL handle) {
    const SIZE_T size = GlobalSize(handle);
    const auto* p = static_cast<const unsigned char*>(GlobalLock(handle));
    if (p && size >= sizeof(DEVNAMES)) {
        DEVNAMES header;
        std::memcpy(&header, p, sizeof header);
        unsigned char* copy = job->devNames;
        CopyDevName(p, size, header.wDriverOffset, copy + kDevNamesDriverOffset,
                    kDevNamesDriverLength);
        CopyDevName(p, size, header.wDeviceOffset, copy + kDevNamesDeviceOffset,
                    kDevNamesDeviceLength);
        CopyDevName(p, size, header.wOutputOffset, copy + kDevNamesOutputOffset,
                    kDevNamesOutputLength);
        // The offsets are replaced only after the three names have been read through the old ones.
        // wDefault stays as it was delivered.
        header.wDriverOffset = kDevNamesDriverOffset;
        header.wDeviceOffset = kDevNamesDeviceOffset;
        header.wOutputOffset = kDevNamesOutputOffset;
        std::memcpy(copy, &header, sizeof header);
        job->devNamesValid = 1;
    }
    if (p) GlobalUnlock(handle);
    GlobalFree(handle);
}

// The record's first four fields: the job's window, owner, device context and cursor.
void ClearJobFields(PrintJob* job) {
    job->progressWindow = nullptr;
    job->owner = nullptr;
    job->printerDc = nullptr;
    job->savedCursor = nullptr;
}

// A job that ends or never starts leaves no abort behind.
void ForgetJob(PrintJob* job) {
    ClearJobFields(job);
    printAborted = 0;
}

// SendMessageA returns after the window has handled the message, so the window is destroyed before
// the job goes on.
void ClosePrintWindow(PrintJob* job) {
    if (job->progressWindow && IsWindow(job->progressWindow))
        SendMessageA(job->progressWindow, kPrintWindowClose, 0, 0);
    job->progressWindow = nullptr;
}

void RestoreCursor(PrintJob* job) {
    // The cursor is still null when a job fails before its document has started, and then nothing
    // is changed.
    if (job->savedCursor) SetCursor(job->savedCursor);
}

// The drawing's page against the printer's paper: true when they agree or the user goes on.
// A printer that does not report its paper refuses the job without a question.
bool PageLayoutAccepted(PrintJob* job, const char* caption, float pageWidth, float pageHeight,
                        int orientation) {
    POINT size{};
    if (Escape(job->printerDc, GETPHYSPAGESIZE, 0, nullptr, &size) <= 0) return false;
    // Device units divided by dots per inch give inches: 5100 units at 600 dots make 8.5. The
    // lower limit of 72 also rules out a division by zero.
    float width = static_cast<float>(size.x) /
                  static_cast<float>(std::max(72, GetDeviceCaps(job->printerDc, LOGPIXELSX)));
    float height = static_cast<float>(size.y) /
                   static_cast<float>(std::max(72, GetDeviceCaps(job->printerDc, LOGPIXELSY)));
    int printerOrientation = 0;
    if (job->devModeValid && job->devMode.dmOrientation == DMORIENT_LANDSCAPE) {
        std::swap(width, height);
        printerOrientation = 1;
    }
    // Paper of 8.27 by 11.69 inches matches a page of 8.3 by 11.7, being off by 0.03 and 0.01. The
    // orientation must agree too, and any value other than 1 counts as portrait.
    const bool matches = std::fabs(width - pageWidth) <= kPageTolerance &&
                         std::fabs(height - pageHeight) <= kPageTolerance &&
                         printerOrientation == (orientation == 1 ? 1 : 0);
    if (matches) return true;
    return MessageBoxA(job->owner,
                       "\nThe current page layout does not match the printer setup.\n\n"
                       "Do you want to continue?",
                       caption, MB_TASKMODAL | MB_ICONINFORMATION | MB_YESNO) == IDYES;
}

// The progress window: the icon, the page being printed and Cancel.
class XPrintWin : public XLibWindow {
public:
    XPrintWin(WindowBase* ownerObject, const char* caption, int icon, PrintJob* printJob)
        : XLibWindow(ownerObject, caption), job(printJob), iconId(icon) {
        new XLibTButton(this, "", kPrintIconPaneId, 16, 16, 32, 32, kTButtonOwnerDraw, 0, 0, 0);
        // Of the three children only this one is kept, since its text changes with each page.
        pageLine = new XLibTButton(this, "", kPrintPageLineId, 64, 28, kPrintClientWidth - 128, 20,
                                   kTButtonLeft, 3, 0, 6);
        new XLibTButton(this, "Cancel", IdCancel, 280, 64, 64, 24,
                        kTButtonPush | kTButtonFrame | kTButtonCentred, 0, 0, 0);
    }

    void FillWindowClass(WNDCLASSA* windowClass) override {
        windowClass->lpszClassName = "XPrintWin";
        windowClass->hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    }

    void PreCreate() override {
        style = kPrintWindowStyle;
        // The constants give the client area; AdjustWindowRectEx adds the frame and caption for
        // this style, and the outer size is then centred on the screen.
        RECT r{0, 0, kPrintClientWidth, kPrintClientHeight};
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
        w = r.right - r.left;
        h = r.bottom - r.top;
        x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_COMMAND:
            // Cancel just sets the flag. The window stays open until the job reaches a point where
            // it looks at the flag and ends.
            if (LOWORD(wParam) == IdCancel) SetPrintAborted(1);
            return 0;
        case MsgOwnerDraw:
            if (static_cast<int>(wParam) == kPrintIconPaneId)
                DrawResourceIcon(GetDlgItem(window, kPrintIconPaneId), instance, 0, 0, iconId);
            return 0;
        case kPrintWindowClose:
            // The job's handle is cleared before the window goes, so that no later page message is
            // sent to it. The comparison leaves the job alone if it already refers to another
            // window.
            if (job && job->progressWindow == window) job->progressWindow = nullptr;
            Destroy();
            return 0;
        case kPrintWindowPage: {
            char text[48];
            std::snprintf(text, sizeof text, "Printing Page  %d ...", static_cast<int>(wParam));
            pageLine->SetText(text);
            return 0;
        }
        default:
            return DefWindowProcA(window, message, wParam, lParam);
        }
    }

private:
    PrintJob* job;
    int iconId;
    XLibTButton* pageLine = nullptr;
};

} // namespace

PrintJob* GetPrintJob() {
    return &theJob;
}

int IsPrintAborted() {
    return printAborted;
}

// Any nonzero value is stored as 1, so a larger number cannot be cut to zero by the 16-bit field.
void SetPrintAborted(int aborted) {
    printAborted = static_cast<std::int16_t>(aborted ? 1 : 0);
}

// Both memory handles are null on return, whatever happened, while hDC is left in the record for
// the caller. Zero means success or Cancel, because CommDlgExtendedError reports no error for a
// cancelled dialog; the two differ in whether hDC was filled. After a Cancel the earlier printer
// copies are still in place.
DWORD CallPrintDlg(PrintJob* job) {
    PRINTDLGA& pd = job->dialog;
    if (!PrintDlgA(&pd)) {
        if (pd.hDevMode) GlobalFree(pd.hDevMode);
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
        pd.hDevMode = nullptr;
        pd.hDevNames = nullptr;
        return CommDlgExtendedError();
    }
    // The old copies are wiped first, so a missing or shorter block leaves nothing of the previous
    // printer behind.
    job->devModeValid = 0;
    job->devNamesValid = 0;
    std::memset(&job->devMode, 0, sizeof job->devMode);
    std::memset(job->devNames, 0, sizeof job->devNames);
    if (pd.hDevMode) CopyDevMode(job, pd.hDevMode);
    if (pd.hDevNames) CopyDevNames(job, pd.hDevNames);
    pd.hDevMode = nullptr;
    pd.hDevNames = nullptr;
    return 0;
}

PrintJob* RunPrintDialog(HWND owner, const char* caption, DWORD flags, int orientation) {
    PrintJob* job = &theJob;
    PRINTDLGA& pd = job->dialog;
    // True on the first call and after a dialog error, since both error paths set the size back to
    // 0. The defaults are then fetched anew.
    if (pd.lStructSize != PRINTDLGA_SIZE_32BIT) {
        ClearJobFields(job);
        job->devModeValid = 0;
        job->devNamesValid = 0;
        pd = PRINTDLGA{};
        pd.lStructSize = PRINTDLGA_SIZE_32BIT;
        pd.hwndOwner = owner;
        // With this flag PrintDlgA shows nothing and returns the default printer's data; it
        // requires both memory handles to be null, as the fresh record has them.
        pd.Flags = PD_RETURNDEFAULT;
        pd.nCopies = 1;
        if (const DWORD error = CallPrintDlg(job)) {
            pd.lStructSize = 0;
            ShowError(owner, caption, "Get Default Printer Info : Error = %ld", error);
            return nullptr;
        }
    }
    // The record lives on between calls, so the fields the dialog may read are reset before each
    // use. If no copy is valid, or its block cannot be allocated, the null handles let the dialog
    // start from its own defaults.
    pd.hwndOwner = owner;
    pd.hDevMode = nullptr;
    pd.hDevNames = nullptr;
    pd.hDC = nullptr;
    pd.hInstance = nullptr;
    pd.lCustData = 0;
    pd.lpfnPrintHook = nullptr;
    pd.lpfnSetupHook = nullptr;
    pd.lpPrintTemplateName = nullptr;
    pd.lpSetupTemplateName = nullptr;
    pd.hPrintTemplate = nullptr;
    pd.hSetupTemplate = nullptr;
    if (job->devModeValid) {
        // The changes go into a local copy, so the stored settings stay as the printer gave them
        // until the dialog returns new ones. The drawing's orientation replaces the stored one.
        DEVMODEA mode{};
        std::memcpy(&mode, &job->devMode, sizeof mode);
        mode.dmSize = kDevModeCopySize;
        // No private driver data follows this block, so its length has to be given as zero.
        mode.dmDriverExtra = 0;
        // The field mask tells the driver which members count; the ones set to zero below are not
        // among them.
        mode.dmFields = kDevModeFields;
        mode.dmOrientation = orientation == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        mode.dmScale = 0;
        mode.dmDefaultSource = 0;
        mode.dmPrintQuality = 0;
        mode.dmColor = 0;
        mode.dmDuplex = 0;
        mode.dmYResolution = 0;
        mode.dmTTOption = 0;
        pd.hDevMode = NewBlock(&mode, sizeof mode);
    }
    if (job->devNamesValid) {
        unsigned char names[kDevNamesCopySize];
        std::memcpy(names, job->devNames, sizeof names);
        // With wDefault zero the names are taken as a particular printer. Marked as the default,
        // they would make the dialog fail once the user had chosen another default printer.
        const WORD notDefault = 0;
        std::memcpy(names + offsetof(DEVNAMES, wDefault), &notDefault, sizeof notDefault);
        pd.hDevNames = NewBlock(names, sizeof names);
    }
    pd.Flags = flags;
    const DWORD error = CallPrintDlg(job);
    // A cancelled dialog also gets here with the job, so callers that need a printer must test the
    // device context.
    if (error == 0) return job;
    pd.lStructSize = 0;
    ShowError(owner, caption,
              flags == PD_PRINTSETUP ? "Printer Setup dialog : Error = %ld"
                                     : "Print dialog : Error = %ld",
              error);
    return nullptr;
}

// Null when the owner has no window object or creation fails. BeginPrintJob goes on regardless,
// and the later steps test the handle before using it.
HWND CreatePrintProgressWindow(HWND owner, const char* caption, int iconId, PrintJob* job) {
    WindowBase* ownerObject = FindWindowObject(owner);
    if (!ownerObject) return nullptr;
    auto* window = new (std::nothrow) XPrintWin(ownerObject, caption, iconId, job);
    if (!window || window->Create() != 0) return nullptr;
    return window->hwnd;
}

// On a null result everything taken here has been released, so the caller must not call
// EndPrintJob. A returned job has to be ended with it.
PrintJob* BeginPrintJob(HWND owner, const char* caption, int iconId, float pageWidth,
                        float pageHeight, int orientation) {
    SetPrintAborted(0);
    PrintJob* job = RunPrintDialog(owner, caption, PD_RETURNDC, orientation);
    if (!job) return nullptr;
    job->owner = owner;
    // The device context moves from the dialog record to the job, which from then on is the one
    // place that deletes it.
    job->printerDc = job->dialog.hDC;
    job->dialog.hDC = nullptr;
    job->progressWindow = nullptr;
    job->savedCursor = nullptr;
    // A cancelled dialog leaves no device context: nothing is printed.
    if (!job->printerDc) {
        ForgetJob(job);
        return nullptr;
    }
    // A page width or height of zero skips the comparison with the paper.
    if (pageWidth != 0 && pageHeight != 0) {
        if (!PageLayoutAccepted(job, caption, pageWidth, pageHeight, orientation)) {
            DeleteDC(job->printerDc);
            ForgetJob(job);
            return nullptr;
        }
    }
    job->progressWindow = CreatePrintProgressWindow(owner, caption, iconId, job);
    // Paints the window at once instead of waiting for the message loop, so it is visible while
    // StartDocA runs.
    if (job->progressWindow) RedrawWindow(job->progressWindow, nullptr, nullptr, RDW_UPDATENOW);
    DOCINFOA document{};
    document.cbSize = sizeof document;
    document.lpszDocName = "RAza Print Job";
    if (StartDocA(job->printerDc, &document) <= 0) {
        DeleteDC(job->printerDc);
        ClosePrintWindow(job);
        RestoreCursor(job);
        ForgetJob(job);
        return nullptr;
    }
    // The wait cursor comes last, after all the steps that can fail; the previous cursor is kept
    // for EndPrintJob.
    job->savedCursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    return job;
}

// After an abort no page has been started, so the caller has to test IsPrintAborted before it
// draws.
void BeginPrintPage(PrintJob* job, int page) {
    if (CheckUserAbort()) {
        SetPrintAborted(1);
        return;
    }
    StartPage(job->printerDc);
    if (job->progressWindow)
        SendMessageA(job->progressWindow, kPrintWindowPage, static_cast<WPARAM>(page), 0);
}

void EndPrintPage(PrintJob* job) {
    if (CheckUserAbort()) {
        SetPrintAborted(1);
        return;
    }
    // The flag also covers a page that was never started: BeginPrintPage set it, so EndPage is not
    // called without its StartPage.
    if (!printAborted) EndPage(job->printerDc);
}

// The abort flag is cleared at the end, so a caller that wants to know the outcome must read it
// beforehand.
void EndPrintJob(PrintJob* job) {
    if (job->printerDc) {
        if (printAborted)
            AbortDoc(job->printerDc);
        else
            EndDoc(job->printerDc);
        DeleteDC(job->printerDc);
        job->printerDc = nullptr;
    }
    ClosePrintWindow(job);
    RestoreCursor(job);
    ForgetJob(job);
}

// Returns -1 when no job was started, kPrintAbortedStatus after an abort, and otherwise the result
// of RenderDrawing.
int PrintDrawing(HWND owner, int iconId) {
    const AppSettings* s = GetSettings();
    PrintJob* job =
        BeginPrintJob(owner, s->title, iconId, s->pageWidth, s->pageHeight, s->orientation);
    if (!job) return -1;
    BeginPrintPage(job, 1);
    int result = kPrintAbortedStatus;
    if (!IsPrintAborted()) {
        result = RenderDrawing(owner, job->printerDc, kOutputPrinter | kOutputColor,
                               GetDrawingDocument()->drawing, 0, 0, 0, 0);
        // A failed rendering is turned into an abort, so that EndPrintJob discards the document
        // instead of printing an incomplete page.
        if (result != 0) SetPrintAborted(1);
    }
    EndPrintPage(job);
    // A job stopped at a page boundary printed nothing and says so.
    if (result == 0 && IsPrintAborted()) result = kPrintAbortedStatus;
    EndPrintJob(job);
    return result;
}
