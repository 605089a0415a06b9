// CMYK colour words: cyan, magenta, yellow and black percentages (0..100) packed into one 32-bit
// word, cyan in the lowest byte, and their conversions to and from RGB.
#pragma once

#include <cstdint>

using CmykColor = std::uint32_t;

CmykColor MakeCmyk(int c, int m, int y, int k);
CmykColor MakeCmy(int c, int m, int y);

inline int GetCmykCyan(CmykColor color) {
    return static_cast<int>(color & 0xFF);
}
inline int GetCmykMagenta(CmykColor color) {
    return static_cast<int>((color >> 8) & 0xFF);
}
inline int GetCmykYellow(CmykColor color) {
    return static_cast<int>((color >> 16) & 0xFF);
}
inline int GetCmykBlack(CmykColor color) {
    return static_cast<int>((color >> 24) & 0xFF);
}

// One RGB channel 0..255 of a colour.
int CmykToRed(CmykColor color);
int CmykToGreen(CmykColor color);
int CmykToBlue(CmykColor color);
// RGB word: red in bits 0-7, green 8-15, blue 16-23.
std::uint32_t CmykToColorRef(CmykColor color);
// CMYK with black 0 from an RGB word.
CmykColor ColorRefToCmyk(std::uint32_t rgb);
// Grey of the same lightness: cyan, magenta and yellow all one level, black kept.
CmykColor CmykToGray(CmykColor color);
