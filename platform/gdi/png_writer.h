// Writes a surface as an 8-bit RGB PNG image (libpng): to a file, so a test can save what it
// drew, or to memory, for the desktop clipboard.
#pragma once

#include "platform/gdi/surface.h"

#include <string>

namespace platform {

// False when the file cannot be written completely.
bool WritePng(const Surface& surface, const char* path);
// The PNG bytes of the surface; false when libpng fails.
bool EncodePng(const Surface& surface, std::string* bytes);

} // namespace platform
