// Pixel widths of UI texts in the UI font, measured by the platform's own text engine: an
// "Arial" (through its metric twin) of the given em height on a memory device context.
#pragma once

#include <string>

namespace text_width {

// The width of text at an em height of pixelHeight pixels (the UI font's 9 points at 96 dpi are
// 12 pixels); -1 when no font could be made.
int TextWidth(const std::string& text, int pixelHeight, bool bold);

} // namespace text_width
