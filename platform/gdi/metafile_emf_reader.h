// Enhanced metafile bytes to a display list, with the same distrust as the WMF reader: every
// record is at least 8 bytes and lies inside the data, every count and offset stays inside its
// record, every object index lies inside the header's table (index 0 is the metafile itself). A
// broken record ends the list there; records the player has no use for (comments, palettes,
// world transforms, colour adjustment) are passed over.
#pragma once

#include "platform/gdi/metafile_record.h"

#include <cstddef>
#include <cstdint>

namespace platform {

struct EmfHeaderInfo {
    std::size_t bytes = 0; // the metafile's size as its header gives it
    std::size_t headerBytes = 0;
    RECT bounds{0, 0, -1, -1}; // reference pixels, inclusive
    RECT frame{0, 0, -1, -1};  // 0.01 mm, inclusive
    int handles = 0;
    SIZE pixels{0, 0}, millimeters{0, 0}, micrometers{0, 0};

    // The frame in reference pixels (micrometres when the header has them, else millimetres).
    double PixelsPer01mmX() const;
    double PixelsPer01mmY() const;
};

bool ReadEmfHeader(const std::uint8_t* data, std::size_t size, EmfHeaderInfo& info);

// Parses the header and the records; false when the header is not an enhanced metafile's.
bool ReadEmf(const std::uint8_t* data, std::size_t size, MetaList& list);

} // namespace platform
