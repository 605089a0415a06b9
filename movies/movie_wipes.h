// The wipes drawn over a scene's last frame: lines sweeping in from one side, or rectangle
// outlines growing from the centre or closing in on it.
#pragma once

#include "engine/cmyk_color.h"
#include "platform/win32.h"

#include <cstdint>

// Draws wipe 1 ... 6 (Left, Top, Right, Bottom, Explode, Implode) onto dc inside the inclusive
// rectangle in the colour, pausing a hundredth of a second after every tenth line or fifth
// rectangle; a waiting click or Esc ends the pauses, not the wipe. Other values draw nothing.
void DrawMovieWipe(HDC dc, std::int16_t wipe, CmykColor colour, LONG left, LONG top, LONG right,
                   LONG bottom);
