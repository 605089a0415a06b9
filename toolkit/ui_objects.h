// The GDI objects every toolkit window draws with: a normal and a bold UI font, a pen and a brush
// for each colour of the fixed 13-colour UI palette, and the stock null pen and brush. They exist
// while at least one window object exists: every window constructor acquires them and every
// destructor releases them.
#pragma once

#include "platform/win32.h"

#include <cstdint>

constexpr int kUiColorCount = 13;

struct UiObjects {
    std::int16_t refCount = 0;
    COLORREF palette[kUiColorCount] = {};
    HFONT normalFont = nullptr;
    HFONT boldFont = nullptr;
    HPEN pens[kUiColorCount] = {}; // by index - 1; there is no pen of index 4
    HPEN nullPen = nullptr;
    HBRUSH brushes[kUiColorCount] = {}; // by index - 1
    HBRUSH nullBrush = nullptr;
    std::int16_t textHeight = 0; // tmHeight of the normal font
};

// The fixed palette: colour index 1 ... 13 to RGB.
COLORREF UiPaletteColor(int index);

const UiObjects& GetUiObjects();
void AcquireUiObjects();
void ReleaseUiObjects();

// 0 = the settings' backgroundColor; 1 ... 13 that brush; any other value the brush of 1.
HBRUSH GetUiBrush(int index);
// 0 = the settings' penColor; 1, 2, 3, 5 ... 13 that pen; 4 and any other value the pen of 1.
HPEN GetUiPen(int index);
// 0 = the settings' textColor; 1 ... 13 the palette entry; any other value black.
COLORREF GetUiColor(int index);
// The bold font when style (or the settings' textStyle for 0) has kTextBold, else the normal one.
HFONT GetUiFont(int style);
