// Putting a metafile on the clipboard.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// Empties the clipboard and puts the metafile on it: an enhanced metafile (an HENHMETAFILE
// passed as the handle) as CF_ENHMETAFILE, a Windows metafile as CF_METAFILEPICT with the
// extents in MM_ANISOTROPIC. On success the clipboard owns the metafile (0); otherwise it is
// deleted: 4 when the clipboard cannot be opened or refuses the data, 5 without a metafile.
std::int16_t CopyMetafileToClipboard(HWND window, HANDLE metafile, int extentX, int extentY,
                                     int enhanced);
