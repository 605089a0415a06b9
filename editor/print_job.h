// The printing layer every printed output shares: one printer choice for the whole run of the
// program, the print and printer-setup dialogs on copies of the last settings, the check of the
// page layout against the printer's paper, the progress window with its Cancel button, the
// abort flag the renderers poll, and printing the drawing as one page.
#pragma once

#include "platform/win32.h"

#include <cstdint>

inline constexpr int kDevModeCopySize = 156;
inline constexpr int kDevNamesCopySize = 560;
// Where the DEVNAMES copy keeps its three names, and how long each may be.
inline constexpr int kDevNamesDriverOffset = 8;
inline constexpr int kDevNamesDeviceOffset = 268;
inline constexpr int kDevNamesOutputOffset = 300;
inline constexpr int kDevNamesDriverLength = 259;
inline constexpr int kDevNamesDeviceLength = 31;
inline constexpr int kDevNamesOutputLength = 259;

struct PrintJob {
    HWND progressWindow;
    HWND owner;
    HDC printerDc;
    HCURSOR savedCursor;
    std::int16_t devModeValid;
    std::int16_t devNamesValid;
    // Its size field is 66 once set up; 0 fetches the default printer again.
    PRINTDLGA dialog;
    DEVMODEA devMode;
    unsigned char devNames[kDevNamesCopySize];
};

// Private messages of the progress window.
inline constexpr UINT kPrintWindowClose = 2024;
inline constexpr UINT kPrintWindowPage = 2025; // wParam the page number
// Its controls.
inline constexpr int kPrintIconPaneId = 20001;
inline constexpr int kPrintPageLineId = 20002;

// The one record of the program's printer choice (zero at start).
PrintJob* GetPrintJob();

// Runs the Print dialog (PD_RETURNDC) or the Printer Setup dialog (PD_PRINTSETUP) on the last
// settings with the orientation of the page layout (1 landscape); the record, or null after an
// error, which has been shown. A cancelled dialog returns the record without a device context.
PrintJob* RunPrintDialog(HWND owner, const char* caption, DWORD flags, int orientation);
// PrintDlgA on the record; the returned settings become the copies. 0, or the dialog's error
// code (0 too when the user cancelled).
DWORD CallPrintDlg(PrintJob* job);

// Starts a job: the Print dialog, the page check (page width and height in inches; either 0
// skips it), the progress window and StartDoc. The record, or null when nothing was started.
PrintJob* BeginPrintJob(HWND owner, const char* caption, int iconId, float pageWidth,
                        float pageHeight, int orientation);
void BeginPrintPage(PrintJob* job, int page);
void EndPrintPage(PrintJob* job);
// Ends the document (AbortDoc after an abort), releases the device context and the progress
// window and restores the cursor.
void EndPrintJob(PrintJob* job);

int IsPrintAborted();
void SetPrintAborted(int aborted);

// The progress window, shown at the screen centre; null when it cannot be made.
HWND CreatePrintProgressWindow(HWND owner, const char* caption, int iconId, PrintJob* job);

// The status of a print stopped by the user, as a stopped render gives it.
inline constexpr int kPrintAbortedStatus = -2;

// Prints the drawing as one page: 0 printed, the render's status after an error or an abort
// (kPrintAbortedStatus when stopped before or after the render), -1 when no job could be started.
int PrintDrawing(HWND owner, int iconId);
