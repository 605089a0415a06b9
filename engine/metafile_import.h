// Windows metafiles (placeable WMF files and clipboard pictures) read back as drawing objects:
// the lines, poly-lines, polygons, rectangles, ellipses and texts of the records become objects
// through the editor's object writer, styled by the pens, brushes, fonts and colours selected
// at that point, and are grouped into one object behind the drawing's own lines.
#pragma once

#include "engine/cmyk_color.h"

#include <cstddef>
#include <cstdint>

struct DrawingContext;

// One GDI object the metafile created, at its index in the metafile's object table.
struct MetafileObject {
    std::uint16_t kind;     // the function of the record that created it; 0 = free
    std::uint16_t rawStyle; // the brush's lbStyle or the pen's lopnStyle
    CmykColor color;        // nearest palette colour
    std::int16_t lineStyle; // pens: the drawing's line style
    std::int16_t lineWidth; // pens: points, 0-12
};

inline constexpr int kMetafileObjectSlots = 50;

struct MetafileObjectTable {
    MetafileObject slots[kMetafileObjectSlots];
};

// Record functions that create objects.
inline constexpr std::uint16_t kMetaCreatePen = 0x02FA;
inline constexpr std::uint16_t kMetaCreateFont = 0x02FB;
inline constexpr std::uint16_t kMetaCreateBrush = 0x02FC;

// Records the object a create record makes in the first free slot, as GDI numbers them.
// parameters are the record's parameter bytes (size of them), unitsPerInch the metafile's
// units. A pen reads a LOGPEN16 and a brush a LOGBRUSH16; any other kind only takes its slot.
// 0, or -1 when all slots are in use or the parameters are too short (nothing recorded).
int MapMetafileObject(MetafileObjectTable* table, std::uint16_t kind,
                      const std::uint8_t* parameters, std::size_t size, int unitsPerInch);

// Converts the metafile held in bytes (size of them): a placeable file (starting with its key)
// or a bare metafile, whose map mode and extents (as a clipboard picture gives them; 0 for
// none) tell its units. Records that would run past the real end stop the conversion; what
// was converted is kept. 0; -1 for no buffer, bytes that hold no metafile or no memory.
int ConvertMetafile(DrawingContext* context, const std::uint8_t* bytes, std::size_t size,
                    int mapMode, int xExtent, int yExtent);
// Reads the whole placeable WMF file folder\name and converts it. 0; -1 when it cannot be
// opened or read, holds no metafile, or memory runs out (the drawing is then unchanged).
int ImportMetafileFile(DrawingContext* context, char* folder, char* name);
