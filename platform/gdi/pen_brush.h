// Pens and brushes: immutable descriptions, cheap to create (the program makes a pen and a brush
// per path and a font per text run). A pen's width is logical; the device context decides at
// drawing time whether it is cosmetic (one device pixel, styled) or geometric (wide, solid).
#pragma once

#include "platform/gdi/gdi_object.h"

namespace platform {

class PenObject : public GdiObject {
public:
    explicit PenObject(const LOGPEN& log) : GdiObject(ObjectKind::Pen), log_(log) {}
    const LOGPEN& Log() const { return log_; }
    int Style() const { return int(log_.lopnStyle & PS_STYLE_MASK); }
    int GetObjectData(int size, void* buffer) const override;

private:
    LOGPEN log_;
};

class BrushObject : public GdiObject {
public:
    explicit BrushObject(const LOGBRUSH& log) : GdiObject(ObjectKind::Brush), log_(log) {}
    const LOGBRUSH& Log() const { return log_; }
    bool IsNull() const { return log_.lbStyle == BS_NULL; }
    bool IsHatched() const { return log_.lbStyle == BS_HATCHED; }
    int GetObjectData(int size, void* buffer) const override;

private:
    LOGBRUSH log_;
};

// The 8 x 8 pattern of a hatch style: row y, bit 7 - x set where the hatch line is.
const unsigned char* HatchPattern(int hatch);

} // namespace platform
