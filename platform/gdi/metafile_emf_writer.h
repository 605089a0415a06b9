// Enhanced metafile bytes from a display list: the header (signature, version 0x10000, the
// screen as reference device, bounds and frame, object count), one EMR record per call and the
// end record. Objects keep their slots (EMF index = slot + 1); stock objects are selected as
// 0x80000000 | index. Points go into the 16-bit poly records when they fit, else the 32-bit ones.
//
// The frame: the caller's when given; otherwise, when the drawing sets a window extent but
// never a viewport extent (the export's mapping, which under GDI's rules would shrink the
// picture to a pixel), the window extent at 1000 units per inch, and a viewport extent of the
// frame's size in reference pixels is written after the window extent so that every reader
// fits the window onto the frame; otherwise the bounds.
#pragma once

#include "platform/gdi/metafile_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct EmfWriteInfo {
    bool hasFrame = false;
    RECT frame{0, 0, 0, 0};     // 0.01 mm, inclusive
    std::u16string description; // "application\0picture\0\0", or empty
};

// The reference device every enhanced metafile is written for: the screen.
struct EmfReference {
    SIZE pixels{0, 0};
    SIZE millimeters{0, 0};
    SIZE micrometers{0, 0};
};
EmfReference ScreenReference();

// True when the list sets a window extent in a scalable mode and never a viewport extent;
// then extent is the first window extent set.
bool WindowFramed(const MetaList& list, SIZE* extent = nullptr);

std::vector<std::uint8_t> WriteEmf(const MetaList& list, const EmfWriteInfo& info);

} // namespace platform
