// The Win32 job calls on printer DCs.
#include "platform/gdi/printer_device.h"
#include "platform/include/win32_print.h"

using namespace platform;

// A DC that is not a printer's gives SP_ERROR, as does a null docInfo. A null lpszDocName is
// accepted and becomes an empty title.
int StartDocA(HDC hdc, const DOCINFOA* docInfo) {
    PrinterDevice* device = LookupPrinterDevice(hdc);
    if (!device || !docInfo) return SP_ERROR;
    return device->StartDoc(docInfo->lpszDocName);
}

int StartPage(HDC hdc) {
    PrinterDevice* device = LookupPrinterDevice(hdc);
    return device ? device->StartPage() : SP_ERROR;
}

int EndPage(HDC hdc) {
    PrinterDevice* device = LookupPrinterDevice(hdc);
    return device ? device->EndPage() : SP_ERROR;
}

// The result covers delivery too, so SP_ERROR can mean that the file or the lp command failed.
int EndDoc(HDC hdc) {
    PrinterDevice* device = LookupPrinterDevice(hdc);
    return device ? device->EndDoc() : SP_ERROR;
}

int AbortDoc(HDC hdc) {
    PrinterDevice* device = LookupPrinterDevice(hdc);
    return device ? device->AbortDoc() : SP_ERROR;
}
