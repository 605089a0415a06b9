/*
 * Fills a print record from either the default printer or the user's choices. The incoming blocks
 * are read into a PrintDialogState, which is normalised, edited by the script or the dialog
 * window, and normalised again, as the editor may leave values out of range. New blocks and the
 * optional DC are then built from it, and only when all of them exist is the caller's record
 * changed, so a failure or a cancel leaves its handles valid.
 */
#include "platform/user/print_dialog.h"

#include "platform/user/print_dialog_records.h"
#include "platform/user/print_dialog_window.h"

#include <algorithm>

namespace platform {
namespace {

// Cleared at the start of each PrintDlgA call and set by Fail, so a cancelled dialog returns FALSE
// with 0 here.
DWORD lastError = 0;

std::function<bool(PrintDialogState&)>& Script() {
    static std::function<bool(PrintDialogState&)> script;
    return script;
}

// The queue must be a reference to an element of this very vector, not a copy: the index is the
// distance between the addresses.
int IndexOf(const std::vector<PrinterQueue>& printers, const PrinterQueue& queue) {
    return int(&queue - printers.data());
}

PrinterSetup DefaultSetup(const PrinterQueue& queue) {
    PrinterSetup setup;
    setup.device = queue.name;
    setup.paperSize = queue.defaultPaper;
    if (const PaperKind* kind = FindPaper(queue.defaultPaper)) {
        setup.paperWidth = kind->width;
        setup.paperLength = kind->length;
    }
    if (queue.IsPdfFile()) setup.output = queue.output;
    return setup;
}

// The settings that come in with the record: DEVNAMES names the printer, DEVMODEA its choices.
void ReadIncoming(const PRINTDLGA& pd, PrintDialogState& state) {
    std::string driver, device, output, modeDevice;
    bool names = pd.hDevNames && ReadDevNames(pd.hDevNames, driver, device, output);
    PrinterSetup incoming;
    bool mode = pd.hDevMode && ReadDevMode(pd.hDevMode, incoming);
    // The name in DEVNAMES wins; the one in DEVMODEA counts only when no names could be read.
    if (!names && mode) device = incoming.device;
    const PrinterQueue& queue = FindPrinter(state.printers, device);
    state.printer = IndexOf(state.printers, queue);
    state.setup = DefaultSetup(queue);
    if (queue.IsPdfFile() && names && driver == kPdfDriver && !output.empty())
        state.setup.output = output;
    if (mode) {
        // The incoming choices replace the whole setup, so the device name of the queue found and
        // the output settled above are put back over them.
        PrinterSetup chosen = incoming;
        chosen.device = queue.name;
        chosen.output = state.setup.output;
        state.setup = chosen;
    }
    // Copies in a DEVMODEA win over nCopies, which is limited to 1 ... 999 before it is narrowed
    // to short: 0 becomes 1 and 40000 becomes 999.
    state.setup.copies = mode ? incoming.copies : short(std::clamp<WORD>(pd.nCopies, 1, 999));
}

bool Fail(DWORD code) {
    lastError = code;
    return false;
}

} // namespace

void PrintDialogState::SelectPrinter(int index) {
    if (index < 0 || index >= int(printers.size())) return;
    printer = index;
    // An output that is already set survives the change of printer.
    if (Printer().IsPdfFile() && setup.output.empty()) setup.output = Printer().output;
    Normalise();
}

void PrintDialogState::Normalise() {
    // Needs at least one printer in the list, as the upper bound would otherwise be -1.
    printer = std::clamp(printer, 0, int(printers.size()) - 1);
    const PrinterQueue& q = Printer();
    setup.device = q.name;
    // A user-defined size is kept even if the printer does not list it.
    if (setup.paperSize != DMPAPER_USER && !q.Paper(setup.paperSize))
        setup.paperSize = q.defaultPaper;
    if (const PaperKind* kind = FindPaper(setup.paperSize)) {
        setup.paperWidth = kind->width;
        setup.paperLength = kind->length;
    }
    if (setup.orientation != DMORIENT_LANDSCAPE) setup.orientation = DMORIENT_PORTRAIT;
    setup.copies = std::clamp<short>(setup.copies, 1, 999);
    if (!pageRangeAllowed) pageNums = false;
    // fromPage comes first because it is the lower bound for toPage: with pages 1 ... 10, a range
    // of 12 to 3 becomes 10 to 10.
    fromPage = std::clamp(fromPage, minPage, maxPage);
    toPage = std::clamp(toPage, fromPage, maxPage);
}

void SetPrintDialogScript(std::function<bool(PrintDialogState&)> script) {
    Script() = std::move(script);
}

} // namespace platform

using namespace platform;

DWORD CommDlgExtendedError() {
    return lastError;
}

BOOL PrintDlgA(LPPRINTDLGA pd) {
    lastError = 0;
    if (!pd) return Fail(CDERR_INITIALIZATION);
    if (pd->lStructSize != sizeof(PRINTDLGA) && pd->lStructSize != PRINTDLGA_SIZE_32BIT)
        return Fail(CDERR_STRUCTSIZE);

    PrintDialogState state;
    state.printers = ListPrinters();
    if (pd->Flags & PD_RETURNDEFAULT) {
        if (pd->hDevMode || pd->hDevNames) return Fail(PDERR_RETDEFFAILURE);
        const PrinterQueue& queue = FindPrinter(state.printers, {});
        state.printer = IndexOf(state.printers, queue);
        state.setup = DefaultSetup(queue);
    } else {
        ReadIncoming(*pd, state);
        state.setupOnly = (pd->Flags & PD_PRINTSETUP) != 0;
        state.minPage = pd->nMinPage;
        state.maxPage = std::max(pd->nMinPage, pd->nMaxPage);
        state.pageRangeAllowed =
            !state.setupOnly && pd->nMaxPage > pd->nMinPage && !(pd->Flags & PD_NOPAGENUMS);
        state.pageNums = (pd->Flags & PD_PAGENUMS) != 0;
        state.fromPage = pd->nFromPage;
        state.toPage = pd->nToPage;
        state.Normalise();
        // A script's bool becomes 1 or 0, so the negative answer for a failed dialog can come only
        // from the window.
        int answer = Script() ? int(Script()(state)) : RunPrintDialogWindow(pd->hwndOwner, state);
        if (answer < 0) return Fail(CDERR_DIALOGFAILURE);
        if (answer == 0) return FALSE;
        state.Normalise();
    }

    HGLOBAL devMode = NewDevMode(state.setup);
    HGLOBAL devNames = NewDevNames(state.Printer(), state.setup);
    if (!devMode || !devNames) {
        if (devMode) GlobalFree(devMode);
        if (devNames) GlobalFree(devNames);
        return Fail(CDERR_MEMALLOCFAILURE);
    }
    HDC dc = nullptr;
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        dc = CreatePrinterDC(state.Printer(), state.setup);
        if (!dc) {
            GlobalFree(devMode);
            GlobalFree(devNames);
            return Fail(PDERR_CREATEICFAILURE);
        }
    }
    // The caller's old blocks are freed and replaced, so copies of the old handles kept elsewhere
    // are invalid after success.
    if (pd->hDevMode) GlobalFree(pd->hDevMode);
    if (pd->hDevNames) GlobalFree(pd->hDevNames);
    pd->hDevMode = devMode;
    pd->hDevNames = devNames;
    pd->hDC = dc;
    // For PD_RETURNDEFAULT the copies, page range and flags of the record stay as the caller set
    // them.
    if (!(pd->Flags & PD_RETURNDEFAULT)) {
        pd->nCopies = WORD(state.setup.copies);
        if (state.pageNums) {
            pd->Flags |= PD_PAGENUMS;
            pd->nFromPage = state.fromPage;
            pd->nToPage = state.toPage;
        } else {
            pd->Flags &= ~DWORD(PD_PAGENUMS);
        }
    }
    return TRUE;
}
