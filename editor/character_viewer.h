// One glyph of a loaded font shown large, stepping through the codes 0-255 and the sizes
// 1-1000 points with two scroll bars.
#pragma once

#include "platform/win32.h"

#include <cstdint>

struct LoadedFont;

// The code is clamped to 0..255 and the font's size to 1..1000 before the viewer opens; the
// viewer changes the font's size in place. Returns the last code shown (0 for a null font).
std::int16_t RunCharacterViewer(HWND owner, LoadedFont* font, std::int16_t code);
