// The clipboard's metafile formats, for the clipboard store to register: how to free the data
// it owns, its desktop byte form, and the conversion Win32 makes on its own from
// CF_ENHMETAFILE to CF_METAFILEPICT (the program puts enhanced metafiles and pastes Windows
// metafile pictures).
//
// CF_ENHMETAFILE data is an HENHMETAFILE; CF_METAFILEPICT data is a GMEM_MOVEABLE block holding
// a METAFILEPICT whose hMF belongs to the block. Desktop bytes: the EMF file for the first, a
// placeable WMF (box in 0.01 mm at 2540 units per inch) for the second.
#pragma once

#include "platform/include/win32_types.h"

#include <string>

namespace platform {

// A new METAFILEPICT block with the Windows metafile form of the enhanced metafile (mapping
// MM_ANISOTROPIC, extents the frame's size in 0.01 mm); null on failure. The source stays.
HANDLE MetafilePictFromEnhMetafile(HANDLE enhMetafile);

void ReleaseEnhMetafile(HANDLE enhMetafile);
void ReleaseMetafilePict(HANDLE metafilePict);

bool EnhMetafileToBytes(HANDLE enhMetafile, std::string* bytes);
HANDLE EnhMetafileFromBytes(const std::string& bytes);
bool MetafilePictToBytes(HANDLE metafilePict, std::string* bytes);
HANDLE MetafilePictFromBytes(const std::string& bytes);

// The picture of a metafile format's desktop bytes as a PNG image, for programs that take no
// metafiles: played on white at 96 dpi into its frame (at most kMaxPicturePixels on its longer
// side, the aspect kept). False when the bytes hold no picture that plays.
constexpr int kMaxPicturePixels = 4096;
bool ClipboardPicturePng(UINT format, const std::string& bytes, std::string* png);

} // namespace platform
