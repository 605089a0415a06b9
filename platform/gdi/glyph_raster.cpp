#include "platform/gdi/glyph_raster.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

long FloorDiv64(FT_Pos v) {
    return long(v >= 0 ? v / 64 : -((-v + 63) / 64));
}
long CeilDiv64(FT_Pos v) {
    return -FloorDiv64(-v);
}

} // namespace

PixelBox OutlineBox(const FT_Outline& outline) {
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    // Pixel centres at .5: a pixel can only be set when its centre is within the box, but the
    // rasteriser's dropout control may add one next to a thin stem, so keep the whole cells.
    return PixelBox{FloorDiv64(box.xMin), FloorDiv64(-box.yMax), CeilDiv64(box.xMax),
                    CeilDiv64(-box.yMin)};
}

bool RasterizeOutline(FT_Outline& outline, const PixelBox& limit, MonoMask& mask) {
    mask = MonoMask{};
    if (outline.n_points == 0 || outline.n_contours == 0) return false;
    PixelBox box = OutlineBox(outline);
    long left = std::max(box.left, limit.left), right = std::min(box.right, limit.right);
    long top = std::max(box.top, limit.top), bottom = std::min(box.bottom, limit.bottom);
    if (left >= right || top >= bottom) return false;
    mask.left = int(left);
    mask.top = int(top);
    mask.width = int(right - left);
    mask.height = int(bottom - top);
    mask.pitch = (mask.width + 7) / 8;
    mask.bits.assign(size_t(mask.pitch) * mask.height, 0);

    FT_Bitmap bitmap;
    FT_Bitmap_Init(&bitmap);
    bitmap.rows = unsigned(mask.height);
    bitmap.width = unsigned(mask.width);
    bitmap.pitch = mask.pitch;
    bitmap.buffer = mask.bits.data();
    bitmap.num_grays = 2;
    bitmap.pixel_mode = FT_PIXEL_MODE_MONO;

    // Bitmap row 0 is device row top; the bitmap's bottom edge is outline y = -bottom.
    FT_Outline_Translate(&outline, -left * 64, bottom * 64);
    FT_Error error = FT_Outline_Get_Bitmap(FontLibrary(), &outline, &bitmap);
    FT_Outline_Translate(&outline, left * 64, -bottom * 64);
    if (error != 0) {
        mask = MonoMask{};
        return false;
    }
    return true;
}

void PolygonOutline::AddPoint(double x, double y) {
    points_.push_back(FT_Vector{FT_Pos(std::lround(x * 64)), FT_Pos(std::lround(y * 64))});
    tags_.push_back(FT_CURVE_TAG_ON);
}

void PolygonOutline::CloseContour() {
    short start = contours_.empty() ? 0 : short(contours_.back() + 1);
    if (short(points_.size()) > start) contours_.push_back(short(points_.size() - 1));
}

FT_Outline& PolygonOutline::Outline() {
    outline_.n_points = short(points_.size());
    outline_.n_contours = short(contours_.size());
    outline_.points = points_.data();
    outline_.tags = tags_.data();
    outline_.contours = contours_.data();
    outline_.flags = FT_OUTLINE_NONE;
    return outline_;
}

} // namespace platform
