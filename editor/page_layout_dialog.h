// The page layout of the Setup menu: paper size, page size, margins, orientation and measuring
// unit, edited directly in the application settings (lengths in inches, shown in the unit).
#pragma once

#include "platform/win32.h"

// The portrait page size of a paper choice 0-5, in inches; false for another index.
bool GetPaperSize(int paper, float* width, float* height);
// mainTexts: the TSLYA.TXT entries (4-8 name the units). 0 on OK (rulers and canvas redrawn,
// the page fitted into the view), -1 otherwise (the rulers redrawn). What a paper choice or a
// change of unit stored while the dialog was open stays after Cancel.
int RunPageLayoutDialog(HWND owner, char** mainTexts);
