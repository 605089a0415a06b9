// Windows metafile bytes to a display list. The bytes come from files and the clipboard and are
// not trusted: every record must be at least 3 words long and lie inside the data, every count
// must fit in its record, every object index must lie inside the header's table, and a created
// object takes the lowest free slot, which must exist. A broken record ends the list there
// (complete is false); records the player has no use for are passed over.
#pragma once

#include "platform/gdi/metafile_record.h"

#include <cstddef>
#include <cstdint>

namespace platform {

struct WmfHeaderInfo {
    std::size_t bytes = 0; // the metafile's size as its header gives it
    std::size_t firstRecord = 0;
    int objects = 0;
};

// Checks the 18-byte header (type, header size, version) and that the data holds the size it
// names.
bool ReadWmfHeader(const std::uint8_t* data, std::size_t size, WmfHeaderInfo& info);

// Parses the header and the records; false when the header is not a metafile's.
bool ReadWmf(const std::uint8_t* data, std::size_t size, MetaList& list);

enum class WmfParse { Record, Skip, End, Broken };

// One record (its bytes, size checked by the caller against the data) into out; used marks the
// occupied object slots and is updated by creations and deletions.
WmfParse ParseWmfRecord(const std::uint8_t* record, std::size_t bytes, std::vector<bool>& used,
                        MetaRecord& out);

} // namespace platform
