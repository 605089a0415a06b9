/*
 * Turns a LOGFONTA into a font at a device size and produces its metrics, outlines and glyph
 * masks. Realize matches a face, converts the requested size to pixels per em, and returns an
 * equal font from a most-recently-used list or builds a new one. GlyphMask gets its shapes from
 * DrawnOutline, which takes hinted outlines from FreeType or scales font units itself. Instances
 * share the FT_Face with others of the same face, so active size and transform must be set for
 * each load and never assumed.
 */
#include "platform/gdi/font_instance.h"

#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Glyphs are hinted by the font's own instructions up to this size; larger ones are scaled
// exactly from font units (hinting no longer shows, and it keeps FreeType's sizes small).
constexpr double kHintedPpemLimit = 200;
// Glyph masks up to this many pixels are kept per realized font.
constexpr long kCachedMaskPixels = 256 * 256;
constexpr size_t kCachedMasks = 1024;
constexpr size_t kRealizedFonts = 48;
// Slant of synthesised italics (x grows by this much per unit of height).
constexpr double kSyntheticSlant = 0.2;

long Round(double v) {
    return std::lround(v);
}

// Holds the request after scaling, so different logical sizes that round to the same device size
// share one font. The bare face pointer stays valid because the font in the same entry shares
// ownership of the face.
struct RealizedKey {
    const FontFace* face;
    std::string faceName;
    long height; // device units; > 0 cell, < 0 em
    long width;  // device units
    long escapement;
    long weight;
    int italic, underline, strikeOut;
    bool synthBold, synthItalic;

    bool operator==(const RealizedKey&) const = default;
};

struct RealizedEntry {
    RealizedKey key;
    std::shared_ptr<FontInstance> font;
};

std::vector<RealizedEntry>& Realized() {
    FontLibrary();
    static std::vector<RealizedEntry> fonts;
    return fonts;
}

} // namespace

// Empties the list only; a font still held elsewhere lives on.
void ResetRealizedFonts() {
    Realized().clear();
}

std::shared_ptr<FontInstance> FontInstance::Realize(const LOGFONTA& lf, double xScale,
                                                    double yScale) {
    FontAddCacheReset(ResetRealizedFonts);
    FontRequest request;
    request.faceName.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE - 1));
    request.weight = lf.lfWeight;
    request.italic = lf.lfItalic != 0;
    request.charSet = lf.lfCharSet;
    request.pitchAndFamily = lf.lfPitchAndFamily;
    FontMatch match = MatchFont(request);
    if (!match.face) return nullptr;

    // Logical height and width to device units; 0 asks for the default size.
    long height = lf.lfHeight == 0 ? 16 : Round(lf.lfHeight * std::fabs(yScale));
    // A tiny size that rounds to 0 becomes one unit with its sign kept, since the sign tells cell
    // height from em height: -3 at scale 0.1 gives -1.
    if (height == 0) height = lf.lfHeight > 0 ? 1 : -1;
    height = std::clamp(height, -1000000L, 1000000L);
    long width = std::min(Round(std::labs(lf.lfWidth) * std::fabs(xScale)), 1000000L);
    // Tenths of a degree, reduced to less than a full turn: 3650 becomes 50.
    long escapement = lf.lfEscapement % 3600;
    RealizedKey key{match.face.get(), match.faceName,  height,           width,
                    escapement,       lf.lfWeight,     lf.lfItalic,      lf.lfUnderline,
                    lf.lfStrikeOut,   match.synthBold, match.synthItalic};
    auto& fonts = Realized();
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i].key == key) {
            // Moves the hit to the front and shifts the earlier entries back by one, so the last
            // entry is the one unused for longest.
            std::rotate(fonts.begin(), fonts.begin() + long(i), fonts.begin() + long(i) + 1);
            return fonts.front().font;
        }
    }

    std::shared_ptr<FontInstance> font(new FontInstance);
    font->face_ = match.face;
    font->faceName_ = match.faceName;
    font->logical_ = lf;
    font->synthBold_ = match.synthBold;
    font->synthItalic_ = match.synthItalic;
    const FontFace& face = *match.face;
    double cell = face.winAscent + face.winDescent;
    // A positive height covers ascent plus descent, so the em is smaller: 16 pixels with 2048
    // units per em and a cell of 2288 give about 14.3. A negative height is the em itself, so -12
    // gives 12.
    font->ppem_ = height > 0 ? double(height) * face.unitsPerEm / cell : double(-height);
    // Compares the requested average width with the natural one: 1024 of 2048 units at 16 pixels
    // per em is 8 pixels, so a width of 12 stretches by 1.5.
    if (width > 0 && face.avgCharWidth > 0)
        font->xStretch_ = width / (face.avgCharWidth * font->ppem_ / face.unitsPerEm);
    double angle = escapement * kPi / 1800.0;
    font->rotated_ = escapement != 0;
    font->cos_ = font->rotated_ ? std::cos(angle) : 1.0;
    font->sin_ = font->rotated_ ? std::sin(angle) : 0.0;
    // The instance gets its own FT_Size because the face is shared. If that fails, or the font is
    // too large or too stretched, size_ stays null and DrawnOutline scales from font units.
    if (font->ppem_ <= kHintedPpemLimit && font->xStretch_ <= 4 &&
        FT_New_Size(face.face, &font->size_) == 0) {
        FT_Activate_Size(font->size_);
        // FreeType takes 26.6 fixed point, where 64 is one pixel, the minimum here. At 72 dpi a
        // point equals a pixel.
        FT_F26Dot6 h = std::max<FT_F26Dot6>(64, FT_F26Dot6(std::lround(font->ppem_ * 64)));
        FT_F26Dot6 w =
            std::max<FT_F26Dot6>(64, FT_F26Dot6(std::lround(font->ppem_ * font->xStretch_ * 64)));
        if (FT_Set_Char_Size(face.face, w, h, 72, 72) != 0) {
            FT_Done_Size(font->size_);
            font->size_ = nullptr;
        }
    }
    // Comes after ppem_ and xStretch_ are final, as the advances are scaled by them.
    for (int c = 0; c < 256; ++c)
        font->advance_[c] = font->GlyphAdvance(face.GlyphForCode(static_cast<unsigned char>(c)));
    font->ComputeMetrics();

    // Beyond 48 fonts the last entry is dropped; callers holding that font can go on using it.
    fonts.insert(fonts.begin(), RealizedEntry{key, font});
    if (fonts.size() > kRealizedFonts) fonts.pop_back();
    return font;
}

FontInstance::~FontInstance() {
    if (scratchOwned_) FT_Outline_Done(FontLibrary(), &scratch_);
    // The size has to go before its face; face_ is a member and so is released only after this
    // body.
    if (size_) FT_Done_Size(size_);
}

// Rounds the unhinted advance, even when the outlines themselves are hinted.
int FontInstance::GlyphAdvance(unsigned glyph) const {
    return int(Round(face_->AdvanceOf(glyph) * ScaleX()));
}

void FontInstance::ComputeMetrics() {
    const FontFace& f = *face_;
    double s = ScaleY();
    TEXTMETRICA& tm = metrics_;
    tm = TEXTMETRICA{};
    tm.tmAscent = LONG(Round(f.winAscent * s));
    tm.tmDescent = LONG(Round(f.winDescent * s));
    // Adds the rounded parts instead of rounding the sum, so ascent and descent always make up the
    // height exactly.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = tm.tmHeight - LONG(Round(ppem_));
    // The line gap minus what the Windows cell already adds over the hhea height: gap 100, cell
    // 1200 and hhea 1150 leave 50 units. A negative result becomes 0 below.
    long extra =
        f.hheaLineGap - ((f.winAscent + f.winDescent) - (f.hheaAscender - f.hheaDescender));
    tm.tmExternalLeading = LONG(std::max(0L, Round(extra * s)));
    tm.tmAveCharWidth = LONG(Round(f.avgCharWidth * ScaleX()));
    tm.tmMaxCharWidth = LONG(Round(f.maxAdvance * ScaleX()));
    tm.tmWeight = synthBold_ ? FW_BOLD : f.weight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = f.symbol ? 0x1F : 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = f.symbol ? 0x20 : 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = logical_.lfItalic ? 1 : 0;
    tm.tmUnderlined = logical_.lfUnderline ? 1 : 0;
    tm.tmStruckOut = logical_.lfStrikeOut ? 1 : 0;
    // Despite its name, TMPF_FIXED_PITCH is set for variable pitch fonts.
    tm.tmPitchAndFamily =
        BYTE((f.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | f.Family());
    tm.tmCharSet = f.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
}

// Returns an outline in 26.6 pixels, slanted, rotated and emboldened as needed, or null if the
// glyph has none. It lies in FreeType's glyph slot or in this font's scratch buffer, so use it
// before the next glyph is loaded.
FT_Outline* FontInstance::DrawnOutline(unsigned glyph, bool exact) {
    FT_Face face = face_->face;
    double slant = synthItalic_ ? kSyntheticSlant : 0.0;
    FT_Outline* outline = nullptr;
    if (size_ && !exact) {
        FT_Activate_Size(size_);
        // Slant first, then rotation, in 16.16 fixed point: unrotated, a slant of 0.2 makes the
        // second entry 13107.
        FT_Matrix m{FT_Fixed(std::lround(cos_ * 65536)),
                    FT_Fixed(std::lround((slant * cos_ - sin_) * 65536)),
                    FT_Fixed(std::lround(sin_ * 65536)),
                    FT_Fixed(std::lround((slant * sin_ + cos_) * 65536))};
        bool identity = !rotated_ && slant == 0;
        FT_Set_Transform(face, identity ? nullptr : &m, nullptr);
        FT_Error error = FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO);
        // Taken off again at once, since the transform belongs to the shared face and would
        // distort other fonts' glyphs.
        FT_Set_Transform(face, nullptr, nullptr);
        if (error != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
        outline = &face->glyph->outline;
    } else {
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return nullptr;
        const FT_Outline& src = face->glyph->outline;
        if (!scratchOwned_ || scratch_.n_points < src.n_points ||
            scratch_.n_contours < src.n_contours) {
            if (scratchOwned_) FT_Outline_Done(FontLibrary(), &scratch_);
            scratchOwned_ = FT_Outline_New(FontLibrary(), std::max<FT_UInt>(src.n_points, 64),
                                           std::max<FT_Int>(src.n_contours, 8), &scratch_) == 0;
            if (!scratchOwned_) return nullptr;
        }
        // FT_Outline_Copy wants equal sizes: copy by hand into the larger buffers.
        std::memcpy(scratch_.points, src.points, sizeof(FT_Vector) * size_t(src.n_points));
        std::memcpy(scratch_.tags, src.tags, size_t(src.n_points));
        std::memcpy(scratch_.contours, src.contours, sizeof(short) * size_t(src.n_contours));
        // The view carries the glyph's real counts while scratch_ keeps the allocated ones, which
        // the capacity test above relies on. Both point to the same buffers.
        FT_Outline view = scratch_;
        view.n_points = src.n_points;
        view.n_contours = src.n_contours;
        view.flags = src.flags;
        double sx = ScaleX() * 64, sy = ScaleY() * 64;
        for (int i = 0; i < view.n_points; ++i) {
            double x = double(view.points[i].x), y = double(view.points[i].y);
            // Slant and stretch act along the baseline, so they come before the rotation.
            x = (x + slant * y) * sx;
            y *= sy;
            view.points[i].x = FT_Pos(std::llround(x * cos_ - y * sin_));
            view.points[i].y = FT_Pos(std::llround(x * sin_ + y * cos_));
        }
        scratchView_ = view;
        outline = &scratchView_;
    }
    if (synthBold_) {
        // Thickens by 1/24 of the em but at least one pixel: 48 pixels per em give 128, or two
        // pixels.
        FT_Pos strength = std::max<FT_Pos>(64, FT_Pos(std::lround(ppem_ * 64 / 24)));
        FT_Outline_Embolden(outline, strength);
    }
    return outline;
}

// Small glyphs are rasterized whole and kept, so limit applies only to large ones. Use the
// returned mask before the next call, which may clear the cache or overwrite clipped_.
const MonoMask* FontInstance::GlyphMask(unsigned glyph, const PixelBox& limit) {
    if (auto it = masks_.find(glyph); it != masks_.end())
        return it->second.Empty() ? nullptr : &it->second;
    FT_Outline* outline = DrawnOutline(glyph);
    if (!outline) return nullptr;
    PixelBox box = OutlineBox(*outline);
    long area = (box.right - box.left) * (box.bottom - box.top);
    if (area <= kCachedMaskPixels) {
        // The full cache is emptied at once, and before the new entry is made, so the reference
        // taken next stays valid.
        if (masks_.size() >= kCachedMasks) masks_.clear();
        MonoMask& mask = masks_[glyph];
        RasterizeOutline(*outline, box, mask);
        return mask.Empty() ? nullptr : &mask;
    }
    // Too large to keep: only the part inside limit is drawn, afresh on each call, into one reused
    // mask.
    return RasterizeOutline(*outline, limit, clipped_) ? &clipped_ : nullptr;
}

} // namespace platform
