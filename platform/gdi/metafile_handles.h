// HMETAFILE and HENHMETAFILE objects: the bytes of the metafile (what GetMetaFileBitsEx and
// GetEnhMetaFileBits hand out, byte for byte as made or given) and, once needed, their display
// list for playback and conversion. Both live in the GDI handle table.
#pragma once

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/metafile_emf_reader.h"
#include "platform/gdi/metafile_record.h"
#include "platform/include/win32_metafile.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class MetafileObject : public GdiObject {
public:
    MetafileObject(ObjectKind kind, std::vector<std::uint8_t> bytes);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    // The records, parsed on first use (complete is false for a broken file).
    const MetaList& List();
    DWORD ObjectType() const override;

private:
    std::vector<std::uint8_t> bytes_;
    std::unique_ptr<MetaList> list_;
};

// The enhanced metafile's header, checked (the bytes were checked when the object was made).
EmfHeaderInfo EnhHeader(const MetafileObject& metafile);

std::shared_ptr<MetafileObject> LookupMetafile(HMETAFILE handle);
std::shared_ptr<MetafileObject> LookupEnhMetafile(HENHMETAFILE handle);

HMETAFILE NewMetafileHandle(std::vector<std::uint8_t> bytes);
HENHMETAFILE NewEnhMetafileHandle(std::vector<std::uint8_t> bytes);

// Writes bytes to a DOS-named file through a temporary file in the same folder, renamed over
// the target once every write, the flush and the close have succeeded.
bool WriteMetafileFile(const std::string& dosName, const std::vector<std::uint8_t>& bytes);

} // namespace platform
