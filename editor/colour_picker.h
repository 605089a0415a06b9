// The program's colour chooser: one CMYK colour by its four percentages or from the palette.
#pragma once

#include "engine/cmyk_color.h"
#include "platform/win32.h"

// The chosen colour on OK; the given one otherwise (also when the owner has no toolkit object
// or the dialog cannot be made).
CmykColor RunColorPicker(HWND owner, CmykColor color);
