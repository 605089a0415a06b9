// The metrics of a TrueType face as the fonts see them: a font created with a cell height of
// 2048 units, its text metrics and the system's advance of every character code.
#pragma once

#include "platform/win32.h"

struct LoadedFont;

// SYMBOL_CHARSET when the face name holds "WINGDING" or "DINGBAT" in any case, else
// ANSI_CHARSET.
BYTE GetFaceCharSet(const char* faceName);
// Fills the record of the face named in the font's face name. When the system gives outline
// metrics: kind 2, unitsPerEm = the cell height, descent, cellHeight, the advances of codes
// 0-255, averageWidth, capHeight and xHeight. Otherwise the record stays as it is (the caller's
// kind 3 with 2048 units per em, descent 450 and zero advances). false in that case.
bool LoadTrueTypeMetrics(LoadedFont* font);
