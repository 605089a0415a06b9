// Cursors and icons: the system cursors by their IDC_ ids and the program's own from its
// resources. The cursor is global (one for every window) and shows at once.
#pragma once

#include "platform/backend/backend.h"

namespace platform {

// The picture of a cursor handle for the back end; false for a stale handle.
bool DescribeCursor(HCURSOR cursor, CursorImage* image);
// The resource or system id a cursor handle was loaded from (0 for a stale handle).
int CursorIdOf(HCURSOR cursor);

// The colour picture of an icon handle (32 x 32, 0x00RRGGBB rows) with its mask (a set bit is a
// transparent pixel); false for a stale handle or a system icon.
struct IconPicture {
    int width;
    int height;
    const std::uint32_t* pixels;
    const std::uint8_t* mask;
};
bool DescribeIcon(HICON icon, IconPicture* picture);

} // namespace platform
