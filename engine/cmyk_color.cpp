/*
 * Packs ink percentages into colour words and converts them to and from RGB, with one shared
 * formula for the channels and another for the inks. Each caller passes its own ink or channel
 * first and the other two after it. The round trip is approximate: RGB grey 128 becomes 37 of each
 * ink and comes back as 145.
 */
#include "engine/cmyk_color.h"

#include <algorithm>

CmykColor MakeCmyk(int c, int m, int y, int k) {
    // Masking wraps rather than clamps: 256 is stored as 0, but nothing spills into the
    // neighbouring ink.
    return static_cast<CmykColor>(c & 0xFF) | (static_cast<CmykColor>(m & 0xFF) << 8) |
           (static_cast<CmykColor>(y & 0xFF) << 16) | (static_cast<CmykColor>(k & 0xFF) << 24);
}

CmykColor MakeCmy(int c, int m, int y) {
    return MakeCmyk(c, m, y, 0);
}

namespace {

// (100 - a(b + c)/400 - a - k) * 255 / 100 in truncating integer arithmetic, clamped to a byte.
// Every channel is clamped: strong inks drive all three negative, not only red.
int Channel(int a, int b, int c, int k) {
    int value = (100 - a * (b + c) / 400 - a - k) * 255 / 100;
    return std::clamp(value, 0, 255);
}

} // namespace

int CmykToRed(CmykColor color) {
    return Channel(GetCmykCyan(color), GetCmykMagenta(color), GetCmykYellow(color),
                   GetCmykBlack(color));
}

int CmykToGreen(CmykColor color) {
    return Channel(GetCmykMagenta(color), GetCmykCyan(color), GetCmykYellow(color),
                   GetCmykBlack(color));
}

int CmykToBlue(CmykColor color) {
    return Channel(GetCmykYellow(color), GetCmykCyan(color), GetCmykMagenta(color),
                   GetCmykBlack(color));
}

std::uint32_t CmykToColorRef(CmykColor color) {
    return static_cast<std::uint32_t>(CmykToRed(color)) |
           (static_cast<std::uint32_t>(CmykToGreen(color)) << 8) |
           (static_cast<std::uint32_t>(CmykToBlue(color)) << 16);
}

namespace {

int InkFromRgb(int a, int b, int c) {
    // Pure red gives cyan 0 with magenta and yellow 100; white reaches -127.5, which the clamp
    // turns into 0.
    double value = (255.0 - a * static_cast<double>(b + c) / 1020.0 - a) * 100.0 / 255.0;
    return static_cast<int>(std::clamp(value, 0.0, 100.0));
}

} // namespace

CmykColor ColorRefToCmyk(std::uint32_t rgb) {
    int r = static_cast<int>(rgb & 0xFF);
    int g = static_cast<int>((rgb >> 8) & 0xFF);
    int b = static_cast<int>((rgb >> 16) & 0xFF);
    return MakeCmy(InkFromRgb(r, g, b), InkFromRgb(g, r, b), InkFromRgb(b, r, g));
}

CmykColor CmykToGray(CmykColor color) {
    // The weights add up to 0.9, so three full inks give about 90; the cap matters when an ink
    // byte exceeds 100.
    float level = 0.3f * static_cast<float>(GetCmykCyan(color)) +
                  0.45f * static_cast<float>(GetCmykMagenta(color)) +
                  0.15f * static_cast<float>(GetCmykYellow(color));
    int l = static_cast<int>(std::min(level, 100.0f));
    return MakeCmyk(l, l, l, GetCmykBlack(color));
}
