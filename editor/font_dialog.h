// The font dialog: a font description edited with the program's font list, a live preview, style
// and width switches, colours, the character viewer and a printed catalogue of the listed fonts.
#pragma once

#include "engine/font_description.h"
#include "platform/win32.h"

// Edits the font on a copy; 0 on OK (the font replaced whole by the copy), -1 otherwise, also when
// the font list is empty or the owner has no window object.
int RunFontDialog(HWND owner, FontSpec* spec, const char* caption);
