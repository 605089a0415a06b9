// Pixel art in text: the readable form of the program's bitmaps, cursors and icons.
//
// A picture file holds header lines, then the word "pixels" and one text row per pixel row:
//
//     # the Save command                 (a comment: a line starting with '#')
//     size 24 24                         (width and height)
//     hotspot 11 11                      (cursors only: the point the picture marks)
//     colour o FF8000                    (a colour of this picture only: character, RRGGBB hex)
//     pixels
//     ........................           (height rows of exactly width characters)
//
// Each character is a colour of the shared palette or of the picture's own colour lines; two
// characters are reserved: '-' is transparent and '~' inverts the screen (cursors only). A palette
// file holds colour lines only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rescomp {

inline constexpr char kTransparentPixel = '-';
inline constexpr char kInvertPixel = '~';

enum class PixelKind : std::uint8_t { Colour, Transparent, Invert };

// Characters to 0x00RRGGBB colours.
using Palette = std::map<char, std::uint32_t>;

struct PixelArt {
    int width = 0;
    int height = 0;
    bool hasHotspot = false;
    int hotspotX = 0;
    int hotspotY = 0;
    std::vector<std::uint32_t> colours; // width * height, rows from the top; 0 where not a colour
    std::vector<PixelKind> kinds;       // the same layout

    PixelKind KindAt(int x, int y) const { return kinds[static_cast<std::size_t>(y * width + x)]; }
    std::uint32_t ColourAt(int x, int y) const {
        return colours[static_cast<std::size_t>(y * width + x)];
    }
    bool Uses(PixelKind kind) const;
};

// Adds the colour lines of a palette file to palette. On failure returns false and says why, with
// the line number, in error.
bool ParsePalette(const std::string& text, Palette& palette, std::string& error);

// Reads one picture file; its colour lines add to (and may override) the shared palette.
bool ParsePixelArt(const std::string& text, const Palette& shared, PixelArt& art,
                   std::string& error);

} // namespace rescomp
