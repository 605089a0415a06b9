// Writes a surface as an 8-bit RGB PNG file (libpng), so a test can save what it drew.
#pragma once

#include "platform/gdi/surface.h"

namespace platform {

// False when the file cannot be written completely.
bool WritePng(const Surface& surface, const char* path);

} // namespace platform
