// PrintDlgA: the default printer without a dialog (PD_RETURNDEFAULT), the modal Print dialog
// (printer, paper, orientation, copies, page range) and the Printer Setup dialog (PD_PRINTSETUP),
// the settings handed out in movable DEVMODEA and DEVNAMES blocks, and a printer DC on request
// (PD_RETURNDC). The choices of a dialog live in a PrintDialogState that the dialog window edits.
#pragma once

#include "platform/gdi/printer_device.h"
#include "platform/include/win32_print.h"

#include <functional>
#include <vector>

namespace platform {

struct PrintDialogState {
    bool setupOnly = false; // the Printer Setup dialog: no copies or page range
    std::vector<PrinterQueue> printers;
    int printer = 0; // index into printers
    PrinterSetup setup;
    bool pageRangeAllowed = false; // nMaxPage > nMinPage and no PD_NOPAGENUMS
    WORD minPage = 0, maxPage = 0;
    bool pageNums = false; // print pages fromPage ... toPage
    WORD fromPage = 0, toPage = 0;

    const PrinterQueue& Printer() const { return printers[std::size_t(printer)]; }
    // Chooses another printer: its default paper unless it offers the current one.
    void SelectPrinter(int index);
    // Brings the choices into range: a paper the printer offers, copies 1 ... 999, a page range
    // inside minPage ... maxPage with fromPage <= toPage.
    void Normalise();
};

// Runs the choice instead of the dialog window, for tests (headless): the script edits the state
// and returns true for OK, false for Cancel. An empty function removes it.
void SetPrintDialogScript(std::function<bool(PrintDialogState&)> script);

} // namespace platform
