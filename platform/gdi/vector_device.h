// The seam for vector devices (the printer's PDF pages). A vector DC keeps its state and mapping
// like any DC and hands each primitive on as geometry in device space instead of pixels. Device
// space is the device's units (printer dots), y down; pixel (x, y) of the equivalent raster is
// the unit square [x, x + 1) x [y, y + 1), so polygon vertices lie on corners and pen lines run
// through centres (x + 0.5, y + 0.5), exactly as the raster device would place them.
//
// The clip handed with each call is the DC's effective clip in device units (application clip
// and the device's printable area). Raster operations other than copying are ignored; hatched
// brushes arrive as solid fills of their colour. Text output of the text unit hands glyph
// outlines to FillPolygons.
#pragma once

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/wide_stroker.h"

#include <vector>

namespace platform {

struct VectorPen {
    COLORREF colour = 0;
    double width = 1;     // device units; a cosmetic pen is one unit wide
    bool cosmetic = true; // cosmetic pens may be styled; geometric ones have round caps and joins
    int style = 0;        // PS_SOLID ... PS_DASHDOTDOT (cosmetic pens only)
    bool opaqueGaps = false;
    COLORREF gapColour = 0; // painted into the gaps of a styled pen when opaqueGaps is set
};

using Contours = std::vector<std::vector<PointD>>;

class VectorDevice {
public:
    virtual ~VectorDevice() = default;
    // Fills the area of the contours (each closed implicitly) under ALTERNATE or WINDING.
    virtual void FillPolygons(const Contours& contours, int fillMode, COLORREF colour,
                              const Region& clip) = 0;
    virtual void StrokePolyline(const std::vector<PointD>& points, bool closed,
                                const VectorPen& pen, const Region& clip) = 0;
    // Draws image (already cut out of its source and mirrored as needed) scaled into dest.
    virtual void DrawImage(const RECT& dest, const Surface& image, const Region& clip) = 0;
    // Escape codes of the device (GETPHYSPAGESIZE, GETPRINTINGOFFSET); 0 for unknown codes.
    virtual int Escape(int /*code*/, int /*inSize*/, const void* /*in*/, void* /*out*/) {
        return 0;
    }
};

} // namespace platform
