// The style checks (Filled, Outlined, Bold, Light, Italic) and width radios (Condensed, normal,
// Expanded) that the font and text style dialogs show for a font's style bits.
#pragma once

#include <cstdint>

class XLibCheck;

struct FontStyleSwitches {
    XLibCheck* styles[5];
    XLibCheck* widths[3];
};

// The style bits the switches show: the five checks' bits plus Condensed or Expanded.
std::int16_t ReadFontStyle(const FontStyleSwitches& switches);
void ShowFontStyle(const FontStyleSwitches& switches, std::int16_t style);
// Only the chosen width radio (0, 1, 2) stays on.
void ChooseWidth(const FontStyleSwitches& switches, int chosen);
