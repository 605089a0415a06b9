/*
 * Draws a whole drawing, or places a drawing, metafile or bitmap inside a rectangle. RenderDrawing
 * prepares a context for one output kind, sets the clip and runs the line list. DrawFileInRect
 * picks a worker by file type; for a drawing the worker builds a context of its own, whose scale
 * and translation fit the header's ;BRect= box into the target, and runs the lines in it. The
 * settings are shared with nested runs, so the redraw flag that a placement sets is put back
 * afterwards. Workers return -1 when they cannot draw, and a drawing that was run returns its
 * status.
 */
#include "engine/render_entries.h"

#include "base/picture_drawing.h"
#include "base/picture_files.h"
#include "base/strings.h"
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/drawing_context.h"
#include "engine/drawing_document.h"
#include "engine/editor_hooks.h"
#include "engine/error_messages.h"
#include "engine/graphics_kernel.h"
#include "engine/host_hooks.h"
#include "engine/qek_file_run.h"
#include "engine/qek_interpreter.h"
#include "engine/qek_run_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr std::uint16_t kPostScriptKinds =
    kOutputIllustrator | kOutputPostScript | kOutputPostScriptLike;

// Placed pictures in a metafile: a Windows metafile has no transform to nest another one's
// mapping in, so a placed metafile goes in as a bitmap of this many pixels along its longer
// side at most.
constexpr int kMetafilePictureSide = 1024;

void SetStateClip(DrawingContext* context, const RECT& r) {
    GxAttributes& a = context->state.attributes;
    a.clipLeft = r.left;
    a.clipTop = r.top;
    a.clipRight = r.right;
    a.clipBottom = r.bottom;
}

// A placed metafile in metafile output: played into a white bitmap and blitted in.
void DrawMetafileIntoMetafile(HMETAFILE metafile, std::int16_t mfLeft, std::int16_t mfTop,
                              std::int16_t mfWidth, std::int16_t mfHeight, HDC dc, LONG left,
                              LONG top, LONG right, LONG bottom, int mirror, int keepAspect) {
    const LONG w = std::abs(right - left) + 1, h = std::abs(bottom - top) + 1;
    const float scale = std::min(1.0f, static_cast<float>(kMetafilePictureSide) /
                                           static_cast<float>(std::max(w, h)));
    // The scale only shrinks: 4096 by 2048 becomes 1024 by 512, and a target within 1024 keeps its
    // size. The floor of 8 catches very flat targets: 4096 by 16 would give 4 rows and gets 8.
    const int bw = std::max(8, static_cast<int>(static_cast<float>(w) * scale));
    const int bh = std::max(8, static_cast<int>(static_cast<float>(h) * scale));
    HDC screen = GetDC(nullptr);
    // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap and
    // would yield another monochrome one.
    HBITMAP image = CreateCompatibleBitmap(screen, bw, bh);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (image && memory) {
        HGDIOBJ old = SelectObject(memory, image);
        PatBlt(memory, 0, 0, bw, bh, WHITENESS);
        // The aspect is settled here, inside the bitmap, with white left around the picture; the
        // blit below then fills the whole target and does the mirroring.
        DrawMetafileInRect(nullptr, metafile, mfLeft, mfTop, mfWidth, mfHeight, memory, nullptr, 0,
                           0, bw - 1, bh - 1, 0, 0, keepAspect);
        // A bitmap can be selected into only one DC at a time and cannot be deleted while
        // selected, so it comes out before it is drawn.
        SelectObject(memory, old);
        DrawBitmapInRect(nullptr, image, bw, bh, dc, nullptr, left, top, right, bottom,
                         mirror & kMirrorHorizontal, mirror & kMirrorVertical, 0);
    }
    if (memory) DeleteDC(memory);
    if (image) DeleteObject(image);
}

int DrawMetafileFile(HWND window, HDC dc, std::uint16_t kind, const char* path, LONG left, LONG top,
                     LONG right, LONG bottom, int mirror, int keepAspect, PictureInfo* info) {
    HMETAFILE metafile = nullptr;
    std::int16_t x = 0, y = 0, w = 0, h = 0;
    if (LoadPlaceableWmf(path, &metafile, &x, &y, &w, &h) != PictureOk) return -1;
    if (info) *info = PictureInfo{x, y, w, h, 0};
    // The drawing functions leave the DC's state as they found it.
    if (kind & kOutputMetafile)
        DrawMetafileIntoMetafile(metafile, x, y, w, h, dc, left, top, right, bottom, mirror,
                                 keepAspect);
    else
        DrawMetafileInRect(window, metafile, x, y, w, h, dc, nullptr, left, top, right, bottom,
                           mirror & kMirrorHorizontal, mirror & kMirrorVertical, keepAspect);
    DeleteMetaFile(metafile);
    return 0;
}

int DrawBitmapFile(HWND window, HDC dc, std::uint16_t kind, const char* path, LONG left, LONG top,
                   LONG right, LONG bottom, int mirror, int keepAspect, PictureInfo* info) {
    HBITMAP bitmap = nullptr;
    std::int32_t w = 0, h = 0, colors = 0;
    // A metafile DC makes no bitmaps; the screen does.
    HDC reference = (kind & kOutputMetafile) ? GetDC(nullptr) : dc;
    const std::int16_t loaded =
        LoadBmpFile(window, path, reference, nullptr, &bitmap, &w, &h, &colors);
    if (reference != dc) ReleaseDC(nullptr, reference);
    if (loaded != PictureOk) return -1;
    if (info) *info = PictureInfo{0, 0, w, h, colors};
    DrawBitmapInRect(window, bitmap, w, h, dc, nullptr, left, top, right, bottom,
                     mirror & kMirrorHorizontal, mirror & kMirrorVertical, keepAspect);
    DeleteObject(bitmap);
    return 0;
}

// The first line of a drawing file, without its line end.
bool ReadHeaderLine(const char* path, char* line) {
    std::FILE* file = CrtFopen(path, "rb");
    if (!file) return false;
    if (!ReadQekFileLine(file, line)) line[0] = '\0';
    std::fclose(file);
    return true;
}

// Accepts for example ;BRect=0,0,200,100 in any letter case. Width and height must be positive,
// because KeepBoxAspect divides by the width and needs a ratio above zero.
bool ReadBoundingHeader(const char* line, long box[4]) {
    while (*line == ' ') ++line;
    if (strncasecmp(line, ";BRect=", 7) != 0) return false;
    return std::sscanf(line + 7, "%ld,%ld,%ld,%ld", &box[0], &box[1], &box[2], &box[3]) == 4 &&
           box[0] < box[2] && box[1] < box[3];
}

// Narrows the target, one pixel on each side at a time, to the box's proportions.
void KeepBoxAspect(LONG* left, LONG* top, LONG* right, LONG* bottom, const long box[4]) {
    const double boxRatio =
        static_cast<double>(box[3] - box[1]) / static_cast<double>(box[2] - box[0]);
    auto ratio = [&] {
        return static_cast<double>(*bottom - *top + 1) / static_cast<double>(*right - *left + 1);
    };
    // A target of 100 by 100 with a box of 200 by 100 has ratio 1 against 0.5, so 25 steps take
    // the height to 50 and leave the width alone. Moving both edges equally keeps the centre, and
    // the limit of 2 stops them from crossing.
    if (ratio() <= boxRatio) {
        while (ratio() < boxRatio && *right - *left > 2) {
            ++*left;
            --*right;
        }
    } else {
        while (ratio() > boxRatio && *bottom - *top > 2) {
            ++*top;
            --*bottom;
        }
    }
}

int DrawDrawing(HWND window, HDC dc, std::uint16_t kind, LONG left, LONG top, LONG right,
                LONG bottom, TextLine* first, const char* path, PictureInfo* info, int keepAspect) {
    DrawingContext context{};
    if (InitDrawingContext(window, dc, &context, kind) != 0) return -1;
    char header[kQekStringLength + 1] = "";
    if (first)
        CopyString(header, GetLineText(first), kQekStringLength);
    else if (!ReadHeaderLine(path, header))
        return -1;
    long box[4];
    if (!ReadBoundingHeader(header, box)) return -1;
    if (info)
        *info = PictureInfo{static_cast<std::int32_t>(box[0]), static_cast<std::int32_t>(box[1]),
                            static_cast<std::int32_t>(box[2] - box[0] + 1),
                            static_cast<std::int32_t>(box[3] - box[1] + 1), 0};
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (keepAspect && right - left + 1 >= 2) KeepBoxAspect(&left, &top, &right, &bottom, box);

    GraphicsState& s = context.state;
    LONG x1, y1, x2, y2;
    WorldToDevice(&s, static_cast<float>(box[0]), static_cast<float>(box[1]), &x1, &y1);
    WorldToDevice(&s, static_cast<float>(box[2]), static_cast<float>(box[3]), &x2, &y2);
    // At least 1, because a tiny box may map to a single device point and the scale divides by
    // this. A box mapped to 400 units with a target from 100 to 299 gets scaleX 200 / 400 = 0.5.
    const float mappedWidth = static_cast<float>(std::max<LONG>(1, std::abs(x2 - x1)));
    const float mappedHeight = static_cast<float>(std::max<LONG>(1, std::abs(y2 - y1)));
    // The fresh state's mapping already holds the pixel aspect, so the box fills the target.
    s.scaleX = static_cast<float>(right - left + 1) / mappedWidth;
    s.scaleY = static_cast<float>(bottom - top + 1) / mappedHeight;
    // translateX is measured from originX, and translateY upwards from originY: with originY 600
    // and bottom 499 it is 600 - 499 - 1 = 100.
    s.translateX = static_cast<float>(left) - s.originX;
    s.translateY = s.originY - static_cast<float>(bottom) - 1.0f;
    // Only the zoomed canvas mapping carries the view's zoom; a plain window draws unzoomed.
    if (kind & kOutputWindow) {
        s.scaleX *= GetSettings()->zoom;
        s.scaleY *= GetSettings()->zoom;
    }
    // For a line list the box's lower-left corner, rather than world 0,0, is brought to the
    // target's corner. This needs the final scale, zoom included: box[0] 50, deviceScaleX 2 and
    // scaleX 0.5 shift by 50.
    if (first) {
        s.translateX -= static_cast<float>(box[0]) * s.deviceScaleX * s.scaleX;
        s.translateY -= static_cast<float>(box[1]) * s.deviceScaleY * s.scaleY;
    }
    // The clip's right and bottom are exclusive: the whole inclusive target stays visible.
    const RECT clip{left, top, right + 1, bottom + 1};
    SetStateClip(&context, clip);
    SetClipMode(&clip, 1);

    AppSettings* settings = GetSettings();
    // The old flags are kept so that just this one bit is restored; other redraw flags that the
    // run changes survive.
    const std::uint32_t redraw = settings->redrawFlags;
    settings->redrawFlags |= kRedrawNoControlPolygons;
    // When nesting is refused nothing is run and LeaveQekNesting is not called, so entries and
    // exits stay paired.
    if (EnterQekNesting(&context)) {
        if (first)
            RunQekList(&context, first);
        else
            RunQekFile(&context, path);
        LeaveQekNesting();
    }
    // A nested placement must not clear the flag for the drawing that placed it.
    settings->redrawFlags =
        (settings->redrawFlags & ~kRedrawNoControlPolygons) | (redraw & kRedrawNoControlPolygons);
    HostSetCursor(kCursorNormal);
    return context.status;
}

} // namespace

// The meaning of the rectangle depends on the output kind: window output takes it as device
// coordinates, metafile output as world coordinates, and printer and PostScript output ignore it
// and use the clip of the fresh context. The first matching kind in the order of the tests
// decides. Each failing return comes before the wait cursor is set, so the cursor needs no reset
// there.
int RenderDrawing(HWND window, HDC deviceContext, std::uint16_t outputKind, TextLine* first,
                  LONG left, LONG top, LONG right, LONG bottom) {
    DrawingContext context{};
    RECT clip{};
    if (outputKind & kOutputWindow) {
        if (InitDrawingContext(window, deviceContext, &context, outputKind) != 0) return -1;
        if (GetHostHooks()->drawPageFrame) GetHostHooks()->drawPageFrame(&context);
        clip = RECT{left, top, right, bottom};
    } else if (outputKind & kOutputMetafile) {
        if (InitDrawingContext(nullptr, deviceContext, &context, outputKind) != 0) return -1;
        LONG ax, ay, bx, by;
        WorldToDevice(&context.state, static_cast<float>(left), static_cast<float>(bottom), &ax,
                      &ay);
        WorldToDevice(&context.state, static_cast<float>(right), static_cast<float>(top), &bx, &by);
        SetMapMode(deviceContext, MM_ANISOTROPIC);
        // The mapped area becomes the metafile's window, so whoever plays it can scale it to a
        // viewport. Corners at 100 and 500 give an origin of 100 and an extent of 400.
        SetWindowOrgEx(deviceContext, ax, ay, nullptr);
        SetWindowExtEx(deviceContext, bx - ax, by - ay, nullptr);
        clip = RECT{ax, ay, bx, by};
    } else if (outputKind & kOutputPrinter) {
        if (InitDrawingContext(nullptr, deviceContext, &context, outputKind) != 0) return -1;
        const GxAttributes& a = context.state.attributes;
        clip = RECT{a.clipLeft, a.clipTop, a.clipRight, a.clipBottom};
    } else if (outputKind & kPostScriptKinds) {
        if (InitDrawingContext(window, deviceContext, &context, outputKind) != 0) return -1;
        HostHooks* hooks = GetHostHooks();
        // Unlike the page frame hook this one is required: a missing hook or a failed prolog ends
        // the output before a line is run.
        if (!hooks->writePsProlog || hooks->writePsProlog(&context) != 0) return -1;
        const GxAttributes& a = context.state.attributes;
        clip = RECT{a.clipLeft, a.clipTop, a.clipRight, a.clipBottom};
    } else {
        return -1;
    }
    HostSetCursor(kCursorWait);
    const AppSettings* settings = GetSettings();
    if ((outputKind & kOutputWindow) && (settings->options & OptionPageMode)) {
        // The canvas is clipped to the page; other outputs have no canvas page.
        SetClipMode(nullptr, 3);
        const RECT& page = settings->pageRect;
        // Corners can come in either order and clamp needs ascending bounds, so both rectangles
        // are sorted first. With a page from 100 to 500, a clip of 0 to 800 becomes 100 to 500,
        // and one of 600 to 800 collapses to the empty 500 to 500.
        const LONG pageLeft = std::min(page.left, page.right),
                   pageRight = std::max(page.left, page.right);
        const LONG pageTop = std::min(page.top, page.bottom),
                   pageBottom = std::max(page.top, page.bottom);
        RECT r{std::min(clip.left, clip.right), std::min(clip.top, clip.bottom),
               std::max(clip.left, clip.right), std::max(clip.top, clip.bottom)};
        clip.left = std::clamp(r.left, pageLeft, pageRight);
        clip.right = std::clamp(r.right, pageLeft, pageRight);
        clip.top = std::clamp(r.top, pageTop, pageBottom);
        clip.bottom = std::clamp(r.bottom, pageTop, pageBottom);
    }
    SetStateClip(&context, clip);
    SetClipMode(&clip, 1);
    RunQekList(&context, first);
    if ((outputKind & kOutputWindow) && GetEditorHooks()->runEditOperation)
        GetEditorHooks()->runEditOperation(kEditRestoreMarks);
    HostSetCursor(kCursorNormal);
    return context.status;
}

// Returns 0 when drawn or when a named file has type 0, 1 when the file is not found, -1 when it
// cannot be drawn, and for a drawing also its run's status. A given fileName wins over first.
// Mirroring reaches metafiles and bitmaps only.
int DrawFileInRect(HWND window, HDC deviceContext, std::uint16_t outputKind, LONG left, LONG top,
                   LONG right, LONG bottom, TextLine* first, const char* fileName, int mirror,
                   int keepAspect, PictureInfo* info, std::uint32_t fileType) {
    char path[260] = "";
    if (!fileName) fileType = kFileTypeQek;
    if (fileName) {
        if (fileType == 0) return 0;
        char folder[260], name[260];
        CopyString(path, fileName, 259);
        if (LocateFile(path, folder, name, GetSettings()->programFolder, "DRAWINGS") != 0) return 1;
    } else if (!first) {
        return -1;
    }
    if (fileType != kFileTypeQek && fileType != kFileTypeWmf && fileType != kFileTypeBmp) return -1;
    // The type is checked before this, so no early return can leave a fetched DC unreleased. Only
    // a DC fetched here is released below; the caller's own is left alone.
    HDC windowDc = deviceContext ? nullptr : GetWindowDC(window);
    HDC dc = deviceContext ? deviceContext : windowDc;
    int result = -1;
    if (fileType == kFileTypeQek) {
        result = DrawDrawing(window, dc, outputKind, left, top, right, bottom,
                             fileName ? nullptr : first, path, info, keepAspect);
    } else if (!dc || !fileName) {
        result = -1;
    } else {
        WaitCursor wait;
        result = fileType == kFileTypeWmf
                     ? DrawMetafileFile(window, dc, outputKind, path, left, top, right, bottom,
                                        mirror, keepAspect, info)
                     : DrawBitmapFile(window, dc, outputKind, path, left, top, right, bottom,
                                      mirror, keepAspect, info);
    }
    if (windowDc) ReleaseDC(window, windowDc);
    return result;
}
