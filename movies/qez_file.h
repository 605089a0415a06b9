// The compressed drawing file (QEZ): an 8-byte header ("QD", 1, the program version, 0x10), the
// length of the rest and the drawing's token-coded lines, compressed after the header.
#pragma once

#include "base/line_list.h"

#include <cstdint>

// Writes the lines from list on (none for an empty drawing) as folder\name, through the temporary
// file "$QMZTEMP.QSZ" in the same folder. 0; -1 when the temporary file cannot be written or
// removed or the compression fails. An old file of that name is replaced only by a complete one.
std::int16_t WriteQezFile(TextLine* list, const char* folder, const char* name);
