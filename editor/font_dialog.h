// The font dialog: a font spec edited with the program's font list, a live preview, style and
// width switches, colours, the character viewer and a printed catalogue of the listed fonts.
#pragma once

#include "engine/font_spec.h"
#include "platform/win32.h"

// Edits spec on a copy; 0 on OK (the spec replaced whole by the copy), -1 otherwise, also when
// the font list is empty or the owner has no window object.
int RunFontDialog(HWND owner, FontSpec* spec, const char* caption);
