// Playback of a display list on any DC, each record with its GDI meaning.
//
// Windows metafiles play in the DC's own mapping: the file's mapping records change the DC (its
// window records replace the caller's window, the caller's viewport stays unless the file sets
// one). Objects live in a handle table local to the playback; at the end they are deleted and
// the DC's own pen, brush and font are selected again.
//
// Enhanced metafiles play into a rectangle: the file's mapping (kept by the player, not set on
// the DC) takes logical units to the reference device, and the frame, in reference pixels, is
// fitted onto the rectangle (in the DC's logical units). Pen widths and font sizes follow that
// scale. A file that sets a window extent but no viewport extent has its window fitted onto
// the frame. The DC's state is saved before and restored after.
//
// A file cannot reach the caller's saved DC states: a RestoreDC below the level the playback
// started at is ignored, and levels the file leaves saved are dropped at the end.
#pragma once

#include "platform/gdi/metafile_record.h"

namespace platform {

// Where an enhanced metafile goes.
struct EmfPlacement {
    RECT target{0, 0, 0, 0};            // the DC's logical units
    double frameLeft = 0, frameTop = 0; // the frame in reference-device pixels
    double frameRight = 0, frameBottom = 0;
    double dpiX = 96, dpiY = 96; // the reference device
    bool windowFramed = false;   // window extent set, viewport extent never
};

// table (objects entries, may be null for a table of its own) holds the playback's objects.
BOOL PlayWmfList(HDC hdc, const MetaList& list, HGDIOBJ* table = nullptr, int objects = 0);
BOOL PlayEmfList(HDC hdc, const MetaList& list, const EmfPlacement& placement);

// Plays one record of a Windows metafile with the caller's table (PlayMetaFileRecord).
BOOL PlayWmfRecord(HDC hdc, const MetaRecord& record, HGDIOBJ* table, int objects);

} // namespace platform
