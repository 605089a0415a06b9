/*
 * Builds the mapping from drawing units to device coordinates in a GraphicsState and runs points
 * through it. SetupDeviceMapping lays down the base mapping for an output, and the Apply and
 * Toggle functions then change it step by step. TransformPoint mirrors, scales, rotates, applies
 * the device scale and translates; WorldToDevice adds the origin and flips. Since translations are
 * themselves sent through TransformPoint, the order of the state calls matters. Rotations read the
 * sine and cosine tables in the shared settings.
 */
#include "engine/coordinate_transforms.h"

#include "base/numbers.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/graphics_kernel.h"

#include <algorithm>

namespace {

// Leaves the attributes and the font alone. The device scales stay zero until a device class sets
// them, and with zero scales each point collapses onto the origin.
void ClearMapping(GraphicsState* s) {
    s->originX = s->originY = 0.0f;
    s->flipX = s->flipY = 0;
    s->pageWidth = s->pageHeight = 0.0f;
    s->deviceScaleX = s->deviceScaleY = 0.0f;
    s->scaleX = s->scaleY = 0.0f;
    s->translateX = s->translateY = 0.0f;
    s->rotation = 0;
    s->mirror = 0;
    s->precision = 0;
    s->dpi = 0;
    s->aspect = 0.0f;
    s->frameWidth = s->frameHeight = 0.0f;
}

void SetStateClip(GraphicsState* s, LONG left, LONG top, LONG right, LONG bottom) {
    s->attributes.clipLeft = left;
    s->attributes.clipTop = top;
    s->attributes.clipRight = right;
    s->attributes.clipBottom = bottom;
}

// The output's client area: the window's, or without one the device surface's extent.
RECT OutputClientRect(const DrawingContext* context) {
    RECT r{};
    if (context->window && GetClientRect(context->window, &r)) return r;
    // Also reached when GetClientRect fails; if the clip box cannot be read either, the caller
    // gets an all-zero rectangle.
    if (context->deviceContext && GetClipBox(context->deviceContext, &r) != ERROR) return r;
    return RECT{};
}

} // namespace

void TransformPoint(const GraphicsState* s, float* x, float* y) {
    float px = *x, py = *y;
    if (s->mirror & 1) px = -px;
    if (s->mirror & 2) py = -py;
    float tx, ty;
    if (s->rotation != 0) {
        const AppSettings* settings = GetSettings();
        // The tables have 361 entries, so an angle outside 0..360 is drawn unrotated instead of
        // indexing past them.
        const int r = s->rotation >= 0 && s->rotation <= 360 ? s->rotation : 0;
        const float c = settings->cosTable[r], sn = settings->sinTable[r];
        // The pixel aspect is already in the device scale; a rotation in drawing units stays
        // a rotation on devices with non-square pixels.
        tx = px * s->scaleX * c - py * s->scaleY * sn;
        ty = px * s->scaleX * sn + py * s->scaleY * c;
    } else {
        tx = s->scaleX == 1.0f ? px : px * s->scaleX;
        ty = s->scaleY == 1.0f ? py : py * s->scaleY;
    }
    *x = s->deviceScaleX * tx + s->translateX;
    *y = s->deviceScaleY * ty + s->translateY;
}

void WorldToDevice(const GraphicsState* s, float x, float y, LONG* deviceX, LONG* deviceY) {
    TransformPoint(s, &x, &y);
    // A flipped axis counts back from the origin. In an unscrolled window 600 pixels high at 96
    // dpi and zoom 1, y = 1000 becomes 96 and lands on row 504.
    const float dx = s->flipX ? s->originX - x : s->originX + x;
    const float dy = s->flipY ? s->originY - y : s->originY + y;
    if (deviceX) *deviceX = RoundToLong(dx);
    if (deviceY) *deviceY = RoundToLong(dy);
}

void DeviceToWorld(const GraphicsState* s, float* x, float* y) {
    // Undoes WorldToDevice from the outside in: origin and flip, then translation, then the
    // scales. The x flip is not considered. A zero scale is skipped to avoid dividing by it, which
    // leaves that axis undivided.
    float wx = *x - s->originX - s->translateX;
    float wy = s->originY - *y - s->translateY;
    if (s->scaleX != 1.0f && s->scaleX != 0.0f) wx /= s->scaleX;
    if (s->scaleY != 1.0f && s->scaleY != 0.0f) wy /= s->scaleY;
    if (s->deviceScaleX != 0.0f) wx /= s->deviceScaleX;
    if (s->deviceScaleY != 0.0f) wy /= s->deviceScaleY;
    *x = wx;
    *y = wy;
}

void MapPointThroughState(const GraphicsState* s, float* x, float* y) {
    // Unlike TransformPoint, this adds the translation before rotating and scaling, so the
    // translation is rotated and scaled too. The two functions give different results for the same
    // state and cannot replace each other.
    float px = (s->mirror & 1) ? s->translateX - *x : s->translateX + *x;
    float py = (s->mirror & 2) ? s->translateY - *y : s->translateY + *y;
    if (s->rotation != 0) {
        const AppSettings* settings = GetSettings();
        const int r = s->rotation >= 0 && s->rotation <= 360 ? s->rotation : 0;
        const float c = settings->cosTable[r], sn = settings->sinTable[r];
        const float rx = px * c - py * sn, ry = px * sn + py * c;
        px = rx;
        py = ry;
    }
    *x = px * s->scaleX * s->deviceScaleX;
    *y = py * s->scaleY * s->deviceScaleY;
}

void GetFrameCorners(const DrawingContext* context, LONG corners[8]) {
    const GraphicsState* s = &context->state;
    const float w = s->frameWidth, h = s->frameHeight;
    const float points[4][2] = {{0, h}, {w, h}, {0, 0}, {w, 0}};
    for (int i = 0; i < 4; ++i)
        WorldToDevice(s, points[i][0], points[i][1], &corners[2 * i], &corners[2 * i + 1]);
}

void InvalidateWorldRect(const DrawingContext* context, float x1, float y1, float x2, float y2) {
    if (!context || !context->window) return;
    LONG ax, ay, bx, by;
    WorldToDevice(&context->state, x1, y1, &ax, &ay);
    WorldToDevice(&context->state, x2, y2, &bx, &by);
    const int w = GetCanvasWidth(context->window), h = GetCanvasHeight(context->window);
    RECT r;
    // Leaves 4 pixels of margin on each side; the far edges add 5 because a RECT excludes its
    // right and bottom. A single point at 100 gives 96 to 105, covering pixels 96..104.
    r.left = std::clamp(std::min(ax, bx) - 4, 0, w);
    r.top = std::clamp(std::min(ay, by) - 4, 0, h);
    r.right = std::clamp(std::max(ax, bx) + 5, 0, w);
    r.bottom = std::clamp(std::max(ay, by) + 5, 0, h);
    InvalidateRect(context->window, &r, TRUE);
}

void SnapToGrid(float* x, float* y) {
    const AppSettings* s = GetSettings();
    if (!(s->options & OptionSnapToGrid)) return;
    if (s->gridX != 0.0f) {
        // The grid is held in inches and points in thousandths: a grid of 0.25 gives a step of
        // 250, so 380 rounds to 2 steps, or 500. A zero grid leaves its axis unsnapped.
        const float step = 1000.0f * s->gridX;
        *x = static_cast<float>(RoundToLong(*x / step)) * step;
    }
    if (s->gridY != 0.0f) {
        const float step = 1000.0f * s->gridY;
        *y = static_cast<float>(RoundToLong(*y / step)) * step;
        if (s->options & OptionTopDownAxis) *y += s->gridOriginY * 1000.0f;
    }
}

void SetupDeviceMapping(DrawingContext* context, int deviceClass) {
    GraphicsState* s = &context->state;
    const AppSettings* settings = GetSettings();
    // Clearing comes first because the cases below fill in just the fields that differ from zero.
    // The clip rectangle is not cleared, and the world and metafile classes leave it as it was.
    ClearMapping(s);
    s->pageWidth = s->pageHeight = 1000.0f;
    s->scaleX = s->scaleY = 1.0f;
    switch (deviceClass) {
    case DeviceClassWindow:
    case DeviceClassPlainWindow: {
        const RECT client = OutputClientRect(context);
        s->dpi = static_cast<std::int16_t>(GetDeviceDpi(context->deviceContext));
        s->aspect = GetPixelAspect(context->deviceContext);
        // Device rows count downwards, so the origin is the bottom edge of the client area and y
        // is flipped to run upwards.
        s->originY = static_cast<float>(client.bottom);
        s->flipY = 1;
        s->deviceScaleX = static_cast<float>(s->dpi) / 1000.0f;
        s->deviceScaleY = s->aspect * static_cast<float>(s->dpi) / 1000.0f;
        if (deviceClass == DeviceClassWindow) {
            s->scaleX = s->scaleY = settings->zoom;
            // Scroll offsets are in inches and the translation in device pixels: at 96 dpi,
            // scrollX 2 and zoom 1.5 give -288. A plain window skips this block and stays at scale
            // 1, unscrolled.
            s->translateX = -(static_cast<float>(s->dpi) * settings->scrollX * settings->zoom);
            s->translateY =
                -(s->aspect * static_cast<float>(s->dpi) * settings->scrollY * settings->zoom);
        }
        SetStateClip(s, client.left, client.top, client.right, client.bottom);
        break;
    }
    case DeviceClassWorld:
        s->dpi = 1000;
        s->aspect = 1.0f;
        s->deviceScaleX = s->deviceScaleY = 1.0f;
        break;
    case DeviceClassPostScript: {
        float w = settings->pageWidth, h = settings->pageHeight;
        // Landscape swaps the sides before the conversion to points: 8.5 by 11 inches becomes 792
        // by 612.
        if (settings->orientation == 1) std::swap(w, h);
        s->pageWidth = w * 72.0f;
        s->pageHeight = h * 72.0f;
        s->precision = 2;
        s->dpi = 72;
        s->aspect = 1.0f;
        s->deviceScaleX = s->deviceScaleY = 0.072f;
        SetStateClip(s, 0, 0, RoundToLong(s->pageWidth), RoundToLong(s->pageHeight));
        break;
    }
    case DeviceClassPrinter: {
        POINT offset{}, page{};
        HDC dc = context->deviceContext;
        if (!dc || Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset) <= 0 ||
            Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &page) <= 0) {
            // The caller learns of the failure through the status alone; by now the old mapping
            // has already been cleared.
            context->status = -1;
            return;
        }
        // Printer coordinates start at the printable area, so the sheet's corner lies at minus the
        // offset. With a page 6600 high and an offset of 50, y = 0 falls on row 6550. The clip
        // covers the whole sheet in the same coordinates.
        s->originX = static_cast<float>(-offset.x);
        s->originY = static_cast<float>(page.y - offset.y);
        s->flipY = 1;
        s->dpi = static_cast<std::int16_t>(GetDeviceCaps(dc, LOGPIXELSX));
        s->aspect = GetPixelAspect(dc);
        s->deviceScaleX = static_cast<float>(s->dpi) / 1000.0f;
        s->deviceScaleY = s->aspect * static_cast<float>(s->dpi) / 1000.0f;
        SetStateClip(s, -offset.x, -offset.y, page.x - offset.x, page.y - offset.y);
        break;
    }
    case DeviceClassMetafile:
        // The origin stays 0, so points above the base line get negative device y: 1000 becomes
        // -1000.
        s->flipY = 1;
        s->dpi = 1000;
        s->aspect = 1.0f;
        s->deviceScaleX = s->deviceScaleY = 1.0f;
        break;
    default:
        break;
    }
}

void ApplyTranslate(DrawingContext* context, float x, float y) {
    x = std::clamp(x, -1000000.0f, 1000000.0f);
    y = std::clamp(y, -1000000.0f, 1000000.0f);
    // The shift goes through the current mirror, scale and rotation and includes the old
    // translation, so successive moves add up. With scale 2, device scale 0.096 and translateX 10,
    // an unrotated shift of 1000 gives 202.
    TransformPoint(&context->state, &x, &y);
    context->state.translateX = x;
    context->state.translateY = y;
}

void ApplyScale(DrawingContext* context, float sx, float sy) {
    // Bounds the factor of one call, not the accumulated product. Zero and negative factors become
    // 0.01, so mirroring has to go through the toggles.
    sx = std::clamp(sx, 0.01f, 100.0f);
    sy = std::clamp(sy, 0.01f, 100.0f);
    GraphicsState* s = &context->state;
    s->scaleX *= sx;
    s->frameWidth *= sx;
    s->scaleY *= sy;
    s->frameHeight *= sy;
}

void ApplyRotate(DrawingContext* context, float degrees) {
    GraphicsState* s = &context->state;
    // Rotation is kept in whole degrees because it indexes the tables; the clamp keeps the angle
    // within 16 bits before it is rounded.
    s->rotation = static_cast<std::int16_t>(
        NormalizeAngle(s->rotation + RoundToShort(std::clamp(degrees, -32000.0f, 32000.0f))));
}

void ToggleInvertX(DrawingContext* context) {
    // Toggling twice cancels out. TransformPoint applies the mirror bits before scale and
    // rotation.
    context->state.mirror ^= 1;
}
void ToggleInvertY(DrawingContext* context) {
    context->state.mirror ^= 2;
}

void ApplyFrame(DrawingContext* context, float width, float height, int stateDepth,
                bool executing) {
    GraphicsState* s = &context->state;
    // The minimum of 1 lets ApplyBoundingBox accept the frame. The size is stored even when
    // nothing is to be drawn.
    s->frameWidth = std::max(1.0f, width);
    s->frameHeight = std::max(1.0f, height);
    if (!executing || stateDepth > 2) return;
    if (!(context->outputKind & (kOutputWindow | kOutputPlainWindow))) return;
    LONG c[8];
    GetFrameCorners(context, c);
    const POINT corners[4] = {{c[0], c[1]}, {c[2], c[3]}, {c[4], c[5]}, {c[6], c[7]}};
    DrawControlPolygon(context, corners);
}

void ApplyBoundingBox(DrawingContext* context, float x0, float y0, float x1, float y1) {
    GraphicsState* s = &context->state;
    const float minX = std::min(x0, x1), minY = std::min(y0, y1);
    float maxX = std::max(x0, x1), maxY = std::max(y0, y1);
    // A box thinner than one unit is widened to 1, which keeps the divisions below away from zero.
    if (maxX - minX < 1.0f) maxX = minX + 1.0f;
    if (maxY - minY < 1.0f) maxY = minY + 1.0f;
    // Without a frame the scale stays as it is and the box is merely moved.
    if (s->frameWidth >= 1.0f && s->frameHeight >= 1.0f) {
        s->scaleX = s->scaleX * s->frameWidth / (maxX - minX);
        s->scaleY = s->scaleY * s->frameHeight / (maxY - minY);
    }
    // Must follow the scaling, since TransformPoint uses the new scale. The box's minimum corner
    // then lands where the drawing origin was: a frame 2000 wide and a box from 100 to 500 give a
    // factor of 5, and the shift of -500 cancels 5 * 100.
    float x = -minX, y = -minY;
    TransformPoint(s, &x, &y);
    s->translateX = x;
    s->translateY = y;
}
