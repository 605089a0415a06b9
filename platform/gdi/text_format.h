// Formatted text in a rectangle (DrawTextA): '&' mnemonics, forced and word breaks, expanded
// tabs, horizontal alignment per line, vertical centring of single lines, and measuring only.
#pragma once

#include "platform/include/win32_text.h"

namespace platform {

// What formatting needs of the device context, in logical units.
class TextFormatDevice {
public:
    virtual ~TextFormatDevice() = default;
    virtual long Width(const unsigned char* s, int n) = 0;
    // Draws one piece of a line with its cell's top-left at x, y.
    virtual void Draw(int x, int y, const unsigned char* s, int n) = 0;
    // Underlines [x0, x1) one pixel row at y (a mnemonic).
    virtual void Underline(int x0, int x1, int y) = 0;
    long lineHeight = 0;
    long ascent = 0;
    long externalLeading = 0;
    long aveCharWidth = 0;
};

// Lays out (and, without DT_CALCRECT, draws) the text; returns its height, or with DT_VCENTER or
// DT_BOTTOM on a single line the distance from the rectangle's top to the text's bottom. With
// DT_CALCRECT the rectangle's right and bottom are set to the text's extent.
int FormatText(TextFormatDevice& device, const unsigned char* s, int n, RECT& rect,
               unsigned format);

// The width of a line whose tabs go to the next multiple of tabWidth.
long TabbedWidth(TextFormatDevice& device, const unsigned char* s, int n, long tabWidth);

} // namespace platform
