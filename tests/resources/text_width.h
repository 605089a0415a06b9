// Pixel widths of UI texts in the UI font ("Arial", found through fontconfig, normally its metric
// twin Liberation Sans), measured like GDI does: the sum of the hinted advance widths.
#pragma once

#include <string>

namespace text_width {

// The width of text at an em height of pixelHeight pixels (the UI font's 9 points at 96 dpi are
// 12 pixels); -1 when the font cannot be found or loaded.
int TextWidth(const std::string& text, int pixelHeight, bool bold);

} // namespace text_width
