// The palette editor: the 256 entries of the working palette edited in place in CMYK or RGB,
// QDP palette files loaded and saved, and the palette loaded at start chosen.
#pragma once

#include "platform/win32.h"

// 0 on OK; -1 otherwise, with the whole palette as it was at the start.
int RunPaletteEditor(HWND owner);
