// A drawing as a Windows metafile: the whole drawing rendered into a memory metafile at 1000
// device units per inch (for the clipboard and for files), and a placeable WMF file of it.
#pragma once

#include "platform/win32.h"

#include <cstdint>

struct DrawingContext;

// Renders the drawing of the document into a new memory metafile: an enhanced metafile
// (HENHMETAFILE) when enhanced is non-zero, else a Windows metafile (HMETAFILE). out gets its
// handle (null when none could be made), the box the drawing's bounds map to in metafile units
// and 1000 units per inch. Returns 0.
int RenderMetafile(DrawingContext* context, HANDLE* out, std::int32_t* left, std::int32_t* top,
                   std::int32_t* right, std::int32_t* bottom, std::int16_t* unitsPerInch,
                   std::int16_t enhanced);
// Writes the drawing as a placeable WMF file folder\name (an enhanced rendering is converted to a
// Windows metafile first), through a temporary file so that a failed save leaves the old file
// as it was. 0 written; -1 when no metafile could be made or the file could not be written.
int SaveMetafile(DrawingContext* context, char* folder, char* name, std::int16_t enhanced);
