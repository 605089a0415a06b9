// A logical font realized at one device size and angle: the matched face, GDI's metrics in device
// units, the advance of every byte code, and the glyphs as device outlines and one-bit masks.
// Realized fonts are shared: creating the same font again (the engine creates one per text run)
// finds the realized one.
#pragma once

#include "platform/gdi/font_match.h"
#include "platform/gdi/glyph_raster.h"
#include "platform/include/win32_text.h"

#include <map>
#include <memory>
#include <string>

namespace platform {

class FontInstance {
public:
    // Realizes lf for a device whose logical units scale by xScale and yScale (the mapping);
    // null only when no outline font is installed.
    static std::shared_ptr<FontInstance> Realize(const LOGFONTA& lf, double xScale = 1.0,
                                                 double yScale = 1.0);

    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    const FontFace& Face() const { return *face_; }
    const std::string& FaceName() const { return faceName_; }
    const TEXTMETRICA& Metrics() const { return metrics_; } // device units

    double Ppem() const { return ppem_; }         // device pixels per em (y)
    // Font units to device pixels.
    double ScaleX() const { return ppem_ * xStretch_ / face_->unitsPerEm; }
    double ScaleY() const { return ppem_ / face_->unitsPerEm; }
    // The baseline direction: device x grows by Cos() and y by -Sin() along it.
    double Cos() const { return cos_; }
    double Sin() const { return sin_; }
    bool Rotated() const { return rotated_; }

    unsigned GlyphForCode(unsigned char code) const { return face_->GlyphForCode(code); }
    int Advance(unsigned char code) const { return advance_[code]; } // whole device pixels
    int GlyphAdvance(unsigned glyph) const;

    // The glyph as drawn: hinted at screen sizes (unless exact, for vector devices), synthesised
    // bold and italic applied, rotated by the escapement; 26.6 device units, y up, relative to
    // the glyph origin. Null when the glyph cannot be loaded. Valid until the next call.
    FT_Outline* DrawnOutline(unsigned glyph, bool exact = false);

    // The glyph's pixels as drawn (relative to its origin), limited to limit; cached for glyphs
    // of screen size. Null when nothing of the glyph lies inside limit.
    const MonoMask* GlyphMask(unsigned glyph, const PixelBox& limit);

private:
    FontInstance() = default;
    void ComputeMetrics();

    std::shared_ptr<FontFace> face_;
    std::string faceName_;
    LOGFONTA logical_{};
    TEXTMETRICA metrics_{};
    bool synthBold_ = false;
    bool synthItalic_ = false;
    double ppem_ = 0;
    double xStretch_ = 1;
    double cos_ = 1, sin_ = 0;
    bool rotated_ = false;
    int advance_[256] = {};
    FT_Size size_ = nullptr; // for hinted loading; null at large sizes
    FT_Outline scratch_{};   // own copy for unhinted outlines
    bool scratchOwned_ = false;
    FT_Outline scratchView_{}; // scratch_ cut to the loaded glyph
    std::map<unsigned, MonoMask> masks_;
    MonoMask clipped_;
};

// Drops every realized font (after a change of the font configuration).
void ResetRealizedFonts();

} // namespace platform
