/*
 * Renders a drawing into a memory metafile and can store the result as a placeable WMF file.
 * SaveMetafile calls RenderMetafile, turns an enhanced result into a Windows metafile, checks that
 * the box fits the file header and hands everything to the placeable file writer. The metafile
 * handle has one owner at a time, and each step either passes it on or deletes it. Bounds start in
 * drawing units, while the box given back is in device units at 1000 per inch.
 */
#include "engine/metafile_output.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/picture_files.h"
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/drawing_context.h"
#include "engine/editor_hooks.h"
#include "engine/host_hooks.h"
#include "engine/render_entries.h"

#include <climits>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint16_t kMetafileColorOutput = kOutputMetafile | kOutputColor;

// The drawing's bounds in drawing units: refreshed by the editor's header-bounds update; the
// page when the editor cannot tell them.
void DrawingBounds(float* minX, float* minY, float* maxX, float* maxY) {
    EditorHooks* hooks = GetEditorHooks();
    // The update has to run before the bounds are read, since it is what refreshes them.
    if (hooks->runEditOperation) hooks->runEditOperation(kEditUpdateHeaderBounds);
    if (hooks->readDrawingBounds && hooks->readDrawingBounds(minX, minY, maxX, maxY)) return;
    // Page sizes are in inches and drawing units are thousandths of an inch, so a page of 8.5 by
    // 11 gives the bounds 0, 0, 8500, 11000.
    const AppSettings* s = GetSettings();
    *minX = *minY = 0.0f;
    *maxX = s->pageWidth * 1000.0f;
    *maxY = s->pageHeight * 1000.0f;
}

// The Windows metafile of an enhanced one (which is deleted), or null.
HMETAFILE ToWindowsMetafile(HENHMETAFILE enhanced) {
    HMETAFILE result = nullptr;
    HDC screen = GetDC(nullptr);
    // With a null buffer the call only returns the size needed. The second call must then fill
    // exactly that many bytes, or the result stays null; the enhanced metafile is deleted either
    // way.
    const UINT size = GetWinMetaFileBits(enhanced, 0, nullptr, MM_ANISOTROPIC, screen);
    if (size > 0) {
        std::vector<BYTE> bytes(size);
        if (GetWinMetaFileBits(enhanced, size, bytes.data(), MM_ANISOTROPIC, screen) == size)
            result = SetMetaFileBitsEx(size, bytes.data());
    }
    ReleaseDC(nullptr, screen);
    DeleteEnhMetaFile(enhanced);
    return result;
}

// At 1000 units per inch the largest edge that fits is 32767, a little under 32.8 inches.
bool FitsShort(std::int32_t v) {
    return v >= SHRT_MIN && v <= SHRT_MAX;
}

} // namespace

int RenderMetafile(DrawingContext* context, HANDLE* out, std::int32_t* left, std::int32_t* top,
                   std::int32_t* right, std::int32_t* bottom, std::int16_t* unitsPerInch,
                   std::int16_t enhanced) {
    if (out) *out = nullptr;
    // Unusable arguments also return 0, so a caller has to test the handle in out and not the
    // return value.
    if (!context || !out || !left || !top || !right || !bottom || !unitsPerInch) return 0;
    HostSetCursor(kCursorWait);
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    DrawingBounds(&minX, &minY, &maxX, &maxY);
    HDC dc = enhanced ? CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr)
                      : CreateMetaFileA(nullptr);
    if (dc) {
        RenderDrawing(nullptr, dc, kMetafileColorOutput, context->drawing, RoundToLong(minX),
                      RoundToLong(minY), RoundToLong(maxX), RoundToLong(maxY));
        *out = enhanced ? static_cast<HANDLE>(CloseEnhMetaFile(dc))
                        : static_cast<HANDLE>(CloseMetaFile(dc));
    }
    // A scratch context set up with the same output kind maps the bounds to device units. Drawing
    // y grows upwards and device y downwards, so the top edge comes from maxY and the bottom edge
    // from minY.
    DrawingContext scratch{};
    InitDrawingContext(nullptr, nullptr, &scratch, kMetafileColorOutput);
    LONG x = 0, y = 0;
    WorldToDevice(&scratch.state, minX, maxY, &x, &y);
    *left = x;
    *top = y;
    WorldToDevice(&scratch.state, maxX, minY, &x, &y);
    *right = x;
    *bottom = y;
    *unitsPerInch = 1000;
    HostSetCursor(kCursorNormal);
    return 0;
}

int SaveMetafile(DrawingContext* context, char* folder, char* name, std::int16_t enhanced) {
    if (!context || !folder || !name) return -1;
    HANDLE handle = nullptr;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int16_t unitsPerInch = 0;
    RenderMetafile(context, &handle, &left, &top, &right, &bottom, &unitsPerInch, enhanced);
    if (!handle) return -1;
    HMETAFILE metafile = enhanced ? ToWindowsMetafile(static_cast<HENHMETAFILE>(handle))
                                  : static_cast<HMETAFILE>(handle);
    if (!metafile) return -1;
    char path[kPathBufferSize] = "";
    // The placeable header holds its box in 16 bits: a larger drawing is not written at all
    // rather than with a wrong box.
    const bool boxFits = FitsShort(left) && FitsShort(top) && FitsShort(right) && FitsShort(bottom);
    if (!boxFits || JoinPath(folder, name, path) != 0 || !path[0]) {
        DeleteMetaFile(metafile);
        return -1;
    }
    const std::int16_t saved = SavePlaceableWmf(
        path, &metafile, static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
        static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom),
        static_cast<std::uint16_t>(unitsPerInch));
    if (metafile) DeleteMetaFile(metafile); // refused before it took the metafile over
    return saved == PictureOk ? 0 : -1;
}
