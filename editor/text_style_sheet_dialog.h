// The text style sheet dialog: the ten named tags of a sheet with their fonts, alignment,
// indents, spacing, bullets and colours, the five tab stops, a live preview of a sample text,
// and new, open, save and save-as of QTS files.
#pragma once

#include "engine/text_style_sheet.h"
#include "platform/win32.h"

// Edits the sheet on a copy; 0 on OK (the whole sheet replaced), -1 otherwise, also when the font
// list is empty or the owner has no window object. The file browser writes the chosen folder and
// file name straight into the caller's sheet, also when the dialog is cancelled afterwards.
int RunTextStyleSheetDialog(HWND owner, TextStyleSheet* sheet);
