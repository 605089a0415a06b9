// Windows metafile bytes from a display list: the 18-byte header (type 1, 9 words, version
// 0x0300, total size and largest record in words, object count = highest index used + 1), the
// records with their parameters in the published order, and the end record.
//
// Objects take the lowest free index of the file's table when they are created; a stock object
// is written as an equivalent created object the first time it is selected and kept. Coordinates
// are clamped to the 16-bit range, never wrapped.
//
// WMF has no paths. A path is kept here and drawn as polygons by FillPath and friends; a clip
// path clips the fills made under it (each fill against the path's contours, convex pieces by
// Sutherland-Hodgman), written as POLYPOLYGON pieces without the pen. Region clips have no WMF
// record here and end a clip path.
#pragma once

#include "platform/gdi/metafile_record.h"

#include <cstdint>
#include <vector>

namespace platform {

std::vector<std::uint8_t> WriteWmf(const MetaList& list);

// A coordinate as a WMF parameter: clamped to -32767 ... 32767.
std::int16_t ClampToWmf(std::int64_t v);

} // namespace platform
