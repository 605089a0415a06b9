/*
 * Plays a movie by drawing one frame per call onto a window. StartMovie sets the timer, and each
 * AdvanceMovie picks the scene and frame and has RenderMovieFrame draw it. A scene's first frame
 * builds frameBitmap, the background, and loads the cel pictures; every frame then places the
 * cels, composes them off screen over that background and copies the result to the view. The last
 * frame frees these bitmaps. All state between calls lives in MovieState, and pictures may be
 * shared with the bitmap cache, so ownership is asked of the cache before a picture is deleted.
 */
#include "movies/movie_player.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/graphics_kernel.h"
#include "engine/host_hooks.h"
#include "engine/palette.h"
#include "engine/render_entries.h"
#include "movies/cel_bitmap_cache.h"
#include "movies/movie_wipes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// A memory device context with a bitmap selected for its lifetime.
class MemoryDc {
public:
    MemoryDc(HDC like, HBITMAP bitmap) : dc_(CreateCompatibleDC(like)) {
        if (dc_ && bitmap) old_ = SelectObject(dc_, bitmap);
    }
    // GDI does not delete a bitmap while it is selected, so the old one goes back first. Code
    // using both helpers declares the ScratchBitmap before its MemoryDc: destruction runs in
    // reverse, so the context lets go of the bitmap before it is deleted.
    ~MemoryDc() {
        if (!dc_) return;
        if (old_) SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// A bitmap that is deleted with the object.
class ScratchBitmap {
public:
    explicit ScratchBitmap(HBITMAP bitmap) : bitmap_(bitmap) {}
    ~ScratchBitmap() {
        if (bitmap_) DeleteObject(bitmap_);
    }
    ScratchBitmap(const ScratchBitmap&) = delete;
    ScratchBitmap& operator=(const ScratchBitmap&) = delete;
    HBITMAP Get() const { return bitmap_; }

private:
    HBITMAP bitmap_;
};

// Bitmaps held by the cache are only forgotten here, since other slots or later scenes may use
// them; the rest belong to the slot and are deleted. Cleared handles make a second call harmless.
void DeleteSlotBitmaps(MovieState* state, int cel) {
    for (HBITMAP& bitmap : state->celBitmaps[cel]) {
        if (bitmap && !IsCachedBitmap(bitmap)) DeleteObject(bitmap);
        bitmap = nullptr;
    }
}

void DeleteCelBitmaps(MovieState* state) {
    for (int c = 0; c < kSceneCels; ++c) DeleteSlotBitmaps(state, c);
}

void CopyBitmap(HDC target, LONG width, LONG height, HDC like, HBITMAP source) {
    MemoryDc from(like, source);
    BitBlt(target, 0, 0, width, height, from.Get(), 0, 0, SRCCOPY);
}

// The name part of a path, the key of its picture in the cache.
void PictureKey(const char* path, char* key) {
    char copy[kPathBufferSize], folder[kPathBufferSize];
    std::snprintf(copy, sizeof copy, "%s", path);
    if (SplitPath(folder, key, copy) != 0) std::snprintf(key, kPathBufferSize, "%s", path);
}

// The background frame of a scene's first frame: the view's picture, then the colour and the
// drawing of the scene's background, or of the movie's when the scene has none. The drawing's
// status (0 when it was drawn or there is none), or -1 when no bitmap could be made.
int BuildBackground(MovieState* state, HDC dc, HWND view, LONG left, LONG top, LONG right,
                    LONG bottom) {
    const LONG width = right - left + 1, height = bottom - top + 1;
    if (state->frameBitmap) DeleteObject(state->frameBitmap);
    state->frameBitmap = CreateCompatibleBitmap(dc, width, height);
    if (!state->frameBitmap) return -1;
    MemoryDc frame(dc, state->frameBitmap);
    BitBlt(frame.Get(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    const Scene& scene = state->scene;
    const bool own = scene.backgroundKind != BackgroundNone;
    const int kind = own ? scene.backgroundKind : state->backgroundKind;
    const CmykColor colour = own ? scene.backgroundColour : state->backgroundColour;
    const char* drawing = own ? scene.backgroundDrawing : state->backgroundDrawing;
    // The kinds work as bits: BackgroundBoth (3) contains 1 and 2, so the colour is filled first
    // and the drawing goes over it. With neither, the copied view picture stays as the background.
    if (kind & BackgroundColour)
        FillColourRect(view, frame.Get(), colour, left, top, right, bottom);
    if (!(kind & BackgroundDrawing) || !drawing[0]) return 0;
    char key[kPathBufferSize];
    PictureKey(drawing, key);
    // The cached picture covers the full frame and is stored for one pixel size, so a plain copy
    // replaces the file drawing.
    if (HBITMAP cached = FindCachedBitmap(key, width, height)) {
        CopyBitmap(frame.Get(), width, height, dc, cached);
        return 0;
    }
    HBITMAP picture = CreateCompatibleBitmap(dc, width, height);
    if (!picture) return -1;
    int status;
    {
        MemoryDc target(dc, picture);
        // The picture starts as a copy of the frame, so parts the file leaves undrawn show the
        // colour or the view's picture.
        BitBlt(target.Get(), 0, 0, width, height, frame.Get(), 0, 0, SRCCOPY);
        status = DrawFileInRect(view, target.Get(), kOutputPlainWindow, left, top, right, bottom,
                                nullptr, drawing, 0, 0, nullptr, GetFileType(drawing));
        BitBlt(frame.Get(), 0, 0, width, height, target.Get(), 0, 0, SRCCOPY);
    }
    AddCachedBitmap(state, picture, key, width, height);
    // If the cache did not keep the picture, nothing else refers to it any more: the frame already
    // has its own copy.
    if (!IsCachedBitmap(picture)) DeleteObject(picture);
    return status;
}

// Where each cel stands in this frame and which of its files it shows.
void PlaceCels(MovieState* state) {
    CelGeometry& g = state->celGeometry;
    for (int c = 0; c < kSceneCels; ++c) {
        state->celFileIndex[c] = -1;
        const Cel& cel = state->scene.cels[c];
        // An index of -1 means the cel is not shown in this frame. startFrame counts from 0: a cel
        // with startFrame 5 and 10 frames shows while frameInScene is 5 to 14. celFrame counts the
        // cel's own frames, from 0 to 9.
        if (state->frameInScene < cel.startFrame || state->celFrame[c] >= cel.frames ||
            !state->celBitmaps[c][0])
            continue;
        const int n = state->celFrame[c];
        const float f = static_cast<float>(n);
        // Each position is computed from the start, not from the previous frame, so rounding
        // errors do not add up. The path gives the bottom edge while y is the top: startBottom
        // 150, height 40, stepY -2 and frame 5 give 150 - 40 - 10 = 100.
        g.width[c] = g.startWidth[c] + RoundToLong(f * g.stepWidth[c]);
        g.height[c] = g.startHeight[c] + RoundToLong(f * g.stepHeight[c]);
        g.x[c] = g.startX[c] + RoundToLong(f * g.stepX[c]);
        g.y[c] = g.startBottom[c] - g.height[c] + RoundToLong(f * g.stepY[c]);
        // The files repeat when the cel has more frames than pictures. With three files, slow
        // motion shows 0, 0, 1, 1, 2, 2, 0 and so on. count is at least 1, because a first bitmap
        // exists only for a named first file.
        int count = 0;
        while (count < kCelFiles && cel.files[count][0] && state->celBitmaps[c][count]) ++count;
        const int step = (cel.flags & SlowMotion) ? n / 2 : n;
        state->celFileIndex[c] = static_cast<std::int16_t>(step % count);
    }
}

// CombineRgn merges a copy of part into update, so part can be deleted at once.
void AddRectangle(HRGN update, LONG left, LONG top, LONG right, LONG bottom) {
    HRGN part = CreateRectRgn(left, top, right, bottom);
    CombineRgn(update, update, part, RGN_OR);
    DeleteObject(part);
}

// One cel's picture over the area of work it covers, seen through its transparent colour: the
// result is left in under.
void MaskCel(HDC like, HDC work, HBITMAP picture, LONG pictureWidth, LONG pictureHeight,
             CmykColor transparent, LONG x, LONG y, LONG width, LONG height, HDC under) {
    // The scaled bitmap is made from the view's context because a new memory context is
    // monochrome, and so would be any bitmap compatible with it.
    ScratchBitmap scaledBitmap(CreateCompatibleBitmap(like, width, height));
    ScratchBitmap maskBitmap(CreateBitmap(width, height, 1, 1, nullptr));
    ScratchBitmap inverseBitmap(CreateBitmap(width, height, 1, 1, nullptr));
    MemoryDc source(like, picture), scaled(like, scaledBitmap.Get()), mask(like, maskBitmap.Get()),
        inverse(like, inverseBitmap.Get());
    if (width == pictureWidth && height == pictureHeight)
        BitBlt(scaled.Get(), 0, 0, width, height, source.Get(), 0, 0, SRCCOPY);
    else
        StretchBlt(scaled.Get(), 0, 0, width, height, source.Get(), 0, 0, pictureWidth,
                   pictureHeight, SRCCOPY);
    // The mask is white where the cel is transparent, the inverse where it is opaque.
    const COLORREF background = SetBkColor(scaled.Get(), CmykToColorRef(transparent));
    BitBlt(mask.Get(), 0, 0, width, height, scaled.Get(), 0, 0, SRCCOPY);
    BitBlt(inverse.Get(), 0, 0, width, height, mask.Get(), 0, 0, NOTSRCCOPY);
    // Monochrome sources turn white into the target's background colour: white again.
    SetBkColor(scaled.Get(), background);
    // The AND with the mask keeps work where the cel is transparent and blackens it where it is
    // opaque; the AND with the inverse does the opposite to the picture. Black is 0, so the final
    // OR takes each pixel from exactly one side: work OR 0 or 0 OR picture.
    BitBlt(under, 0, 0, width, height, work, x, y, SRCCOPY);
    BitBlt(under, 0, 0, width, height, mask.Get(), 0, 0, SRCAND);
    BitBlt(scaled.Get(), 0, 0, width, height, inverse.Get(), 0, 0, SRCAND);
    BitBlt(under, 0, 0, width, height, scaled.Get(), 0, 0, SRCPAINT);
}

} // namespace

void FillColourRect(HWND view, HDC dc, CmykColor colour, LONG left, LONG top, LONG right,
                    LONG bottom) {
    DrawingContext context{};
    InitDrawingContext(view, dc, &context, kOutputPlainWindow);
    // The corners are inclusive while a RECT ends one past its last pixel: a fill from 0 to 255
    // needs a clip right edge of 256.
    const RECT clip{left, top, right + 1, bottom + 1};
    SetClipMode(&clip, 1);
    GxAttributes attributes{};
    attributes.renderType = RenderFill;
    attributes.penColor = attributes.fillColor = colour;
    attributes.fill2Color = GetPaletteColor(0);
    SetGxAttributes(&attributes);
    DrawRect(&context, left, top, right, bottom);
}

std::int16_t StartMovie(MovieState* state, HWND view, std::int16_t play) {
    if (!state || !view || !state->script) return -1;
    // The old play ends first, while state->view still names the window that owns its timer. The
    // working scene is then cleared; AdvanceMovie parses it again on the first tick.
    StopMovie(state);
    std::memset(&state->scene, 0, sizeof(Scene));
    SeekMovie(state, state->currentScene, -1);
    state->view = view;
    state->playState = play ? PlayState::Playing : PlayState::Stopped;
    state->timerId = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(view));
    state->timer = 0;
    state->frameInScene = 0;
    state->framesPerSecond = std::max<std::int16_t>(1, state->framesPerSecond);
    if (play) {
        HostSetCursor(kCursorWait);
        // The interval is whole milliseconds: 30 frames per second give 33. The lower limit of 1
        // set above keeps the division valid. Only after the timer exists does the state become
        // Starting, which tells AdvanceMovie to show the current scene instead of stepping to the
        // next.
        const UINT_PTR timer = SetTimer(view, state->timerId,
                                        static_cast<UINT>(1000 / state->framesPerSecond), nullptr);
        if (!timer) {
            state->playState = PlayState::Stopped;
            HostSetCursor(kCursorNormal);
            return -1;
        }
        state->timer = static_cast<std::uint32_t>(timer);
        state->playState = PlayState::Starting;
    }
    return 0;
}

// May be called at any time and repeatedly, since timer and bitmaps are cleared once released.
// frameBitmap is kept, so PaintMovieView can still restore the view after a stop in mid-scene; the
// next first frame replaces it.
std::int16_t StopMovie(MovieState* state) {
    if (!state) return -1;
    state->playState = PlayState::Stopped;
    if (state->timer) {
        KillTimer(state->view, state->timerId);
        state->timer = 0;
    }
    DeleteCelBitmaps(state);
    HostSetCursor(kCursorNormal);
    return 0;
}

std::int16_t AdvanceMovie(MovieState* state, std::int16_t direction) {
    if (!state) return -1;
    if (!state->view || !IsWindow(state->view)) {
        StopMovie(state);
        return -1;
    }
    if (IsIconic(state->view)) {
        StopMovie(state);
        return 0;
    }
    // Frame 0 and a frame count that has been reached both need a scene to be loaded. In a scene
    // of 3 frames, calls with frameInScene 1 and 2 carry on, and the call that finds 3 changes the
    // scene.
    const bool sameScene = state->playState == PlayState::Playing && state->frameInScene > 0 &&
                           state->frameInScene < state->scene.frames;
    if (!sameScene) {
        if (state->playState == PlayState::Starting) {
            state->playState = PlayState::Playing;
        } else {
            // Direction 0 repeats the scene. Leaving the movie at either end returns -2 with
            // currentScene back in range, except that a continuous movie wraps forwards: after
            // scene 2 of 3, next is 3 and becomes 0, and elapsedFrame starts over.
            const int next = state->currentScene + (direction > 0 ? 1 : direction < 0 ? -1 : 0);
            if (next < 0) {
                StopMovie(state);
                state->elapsedFrame = 0;
                state->currentScene = 0;
                return -2;
            }
            if (next >= state->sceneCount && !state->continuous) {
                StopMovie(state);
                state->currentScene = static_cast<std::int16_t>(std::max(0, state->sceneCount - 1));
                return -2;
            }
            if (next >= state->sceneCount) state->elapsedFrame = 0;
            state->currentScene = static_cast<std::int16_t>(next >= state->sceneCount ? 0 : next);
        }
        // SelectScene must come first: it resets the working scene and marks the lines that
        // ParseScene reads.
        if (SelectScene(state, state->currentScene) != 0 || ParseScene(state) != 0) return -1;
        state->frameInScene = 0;
        std::fill(std::begin(state->celFrame), std::end(state->celFrame), 0);
    }
    RECT window{};
    GetWindowRect(state->view, &window);
    HDC dc = GetWindowDC(state->view);
    if (!dc) {
        StopMovie(state);
        return -1;
    }
    // The window context has its origin at the window's outer corner, so the frame runs from 0 to
    // the window size minus 1, both inclusive.
    const std::int16_t rendered =
        RenderMovieFrame(state, dc, state->view, 0, 0, window.right - window.left - 1,
                         window.bottom - window.top - 1);
    ReleaseDC(state->view, dc);
    // Cancels a pending repaint, which would cover the new frame with frameBitmap, where moving
    // cels are missing.
    ValidateRect(state->view, nullptr);
    if (rendered != 0) return -1;
    if (state->elapsedFrame < INT16_MAX) ++state->elapsedFrame;
    if (state->frameInScene < INT16_MAX) ++state->frameInScene;
    return 0;
}

std::int16_t RenderMovieFrame(MovieState* state, HDC dc, HWND view, LONG left, LONG top, LONG right,
                              LONG bottom) {
    if (!state) return -1;
    const LONG width = right - left + 1, height = bottom - top + 1;
    if (!dc || !IsWindow(view) || width < 1 || height < 1) {
        StopMovie(state);
        return -1;
    }
    if (state->frameInScene == 0) {
        const int status = BuildBackground(state, dc, view, left, top, right, bottom);
        // A play found stopped once the background is built ends quietly with 0; only a failed
        // background is an error.
        if (status != 0 || state->playState == PlayState::Stopped) {
            StopMovie(state);
            return status != 0 ? -1 : 0;
        }
        if (LoadCelBitmap(state, dc, view, width, height) != 0) {
            StopMovie(state);
            return -1;
        }
    }
    if (!state->frameBitmap) {
        StopMovie(state);
        return -1;
    }
    PlaceCels(state);
    CompositeCel(dc, state, width, height);
    CelGeometry& g = state->celGeometry;
    // This must follow CompositeCel, which still needs the previous rectangles to erase the cels
    // and the old celFrame to recognise a cel's first and last frame. Cels not shown in this frame
    // keep their count.
    for (int c = 0; c < kSceneCels; ++c) {
        if (state->celFileIndex[c] < 0) continue;
        ++state->celFrame[c];
        g.previousX[c] = g.x[c];
        g.previousY[c] = g.y[c];
        g.previousWidth[c] = g.width[c];
        g.previousHeight[c] = g.height[c];
    }
    // With 30 frames this is frameInScene 29. A scene of one frame loads and frees its bitmaps in
    // the same call. The wipe comes last, over the finished picture.
    if (state->frameInScene >= state->scene.frames - 1) {
        DeleteObject(state->frameBitmap);
        state->frameBitmap = nullptr;
        DeleteCelBitmaps(state);
        if (state->scene.wipe)
            DrawMovieWipe(dc, state->scene.wipe, state->scene.wipeColour, left, top, right, bottom);
    }
    return 0;
}

int LoadCelBitmap(MovieState* state, HDC dc, HWND view, LONG width, LONG height) {
    if (!state || !dc) return -1;
    CelGeometry& g = state->celGeometry;
    // Pixels per percent: a view 256 wide gives 2.56, so a start width of 50 becomes 128 pixels.
    const float w = static_cast<float>(width) / 100.0f, h = static_cast<float>(height) / 100.0f;
    for (int c = 0; c < kSceneCels; ++c) {
        DeleteSlotBitmaps(state, c);
        g.pictureWidth[c] = g.pictureHeight[c] = g.startX[c] = g.startBottom[c] = 0;
        g.startWidth[c] = g.startHeight[c] = g.x[c] = g.y[c] = g.width[c] = g.height[c] = 0;
        g.stepX[c] = g.stepY[c] = g.stepWidth[c] = g.stepHeight[c] = 0.0f;
        const Cel& cel = state->scene.cels[c];
        if (cel.frames == 0) continue;
        g.clipX[c] = RoundToLong(cel.clipX * w);
        // The script measures upwards from the bottom, the screen downwards from the top. clipY 10
        // and clipHeight 50 leave 40 percent above the clip rectangle.
        g.clipTop[c] = RoundToLong((100.0f - cel.clipY - cel.clipHeight) * h);
        g.clipWidth[c] = RoundToLong(cel.clipWidth * w);
        g.clipHeight[c] = RoundToLong(cel.clipHeight * h);
        g.startX[c] = RoundToLong(cel.pathX[0] * w);
        g.startBottom[c] = RoundToLong((100.0f - cel.pathY[0]) * h);
        g.startWidth[c] = RoundToLong(cel.startWidth * w);
        g.startHeight[c] = RoundToLong(cel.startHeight * h);
        // A cel that never shrinks is rendered at its end size and stretched down before.
        const bool grows = cel.startWidth <= cel.endWidth && cel.startHeight <= cel.endHeight;
        const LONG pictureWidth = RoundToLong((grows ? cel.endWidth : cel.startWidth) * w);
        const LONG pictureHeight = RoundToLong((grows ? cel.endHeight : cel.startHeight) * h);
        g.pictureWidth[c] = pictureWidth;
        g.pictureHeight[c] = pictureHeight;
        if (cel.frames >= 2) {
            // The first frame stands at the start, so the last one reaches the end after frames -
            // 1 steps: 100 to 180 pixels in 5 frames is 20 a step. A single frame keeps steps of 0
            // and avoids dividing by zero. The cel moves straight from path point 0 to point 3.
            const float steps = static_cast<float>(cel.frames - 1);
            g.stepX[c] = (cel.pathX[3] * w - cel.pathX[0] * w) / steps;
            g.stepY[c] = ((100.0f - cel.pathY[3]) * h - (100.0f - cel.pathY[0]) * h) / steps;
            g.stepWidth[c] = (cel.endWidth * w - cel.startWidth * w) / steps;
            g.stepHeight[c] = (cel.endHeight * h - cel.startHeight * h) / steps;
        }
        // A picture of no pixels never shows.
        if (pictureWidth < 1 || pictureHeight < 1) continue;
        for (int i = 0; i < kCelFiles && cel.files[i][0]; ++i) {
            if (HBITMAP cached = FindCachedBitmap(cel.files[i], pictureWidth, pictureHeight)) {
                state->celBitmaps[c][i] = cached;
                continue;
            }
            HBITMAP picture = CreateCompatibleBitmap(dc, pictureWidth, pictureHeight);
            if (!picture) return -1;
            // Stored before drawing, so that when the file fails, the caller's StopMovie finds the
            // bitmap and deletes it.
            state->celBitmaps[c][i] = picture;
            int status;
            {
                MemoryDc target(dc, picture);
                // The picture starts in the transparent colour, so what the file leaves
                // undrawn is see-through.
                FillColourRect(view, target.Get(), cel.transparentColour, 0, 0, pictureWidth - 1,
                               pictureHeight - 1);
                char path[kPathBufferSize];
                JoinPathCopy(cel.folder, cel.files[i], path);
                status = DrawFileInRect(view, target.Get(), kOutputPlainWindow, 0, 0,
                                        pictureWidth - 1, pictureHeight - 1, nullptr, path, 0, 0,
                                        nullptr, GetFileType(path));
            }
            if (status != 0) return status;
            AddCachedBitmap(state, picture, cel.files[i], pictureWidth, pictureHeight);
        }
    }
    return 0;
}

void CompositeCel(HDC dc, MovieState* state, LONG width, LONG height) {
    if (!dc || !state || !state->frameBitmap) return;
    const CelGeometry& g = state->celGeometry;
    // Collects the areas that change in this frame: where each cel was and where it is now. Work
    // starts from the background without moving cels, so their old pictures vanish without being
    // erased. Slots are drawn in order, higher ones over lower ones.
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    ScratchBitmap workBitmap(CreateCompatibleBitmap(dc, width, height));
    MemoryDc work(dc, workBitmap.Get()), frame(dc, state->frameBitmap);
    BitBlt(work.Get(), 0, 0, width, height, frame.Get(), 0, 0, SRCCOPY);
    for (int c = 0; c < kSceneCels; ++c) {
        if (state->celFileIndex[c] < 0) continue;
        const Cel& cel = state->scene.cels[c];
        const int n = state->celFrame[c];
        const LONG x = g.x[c], y = g.y[c], w = g.width[c], h = g.height[c];
        if (n > 0) {
            const LONG px = g.previousX[c], py = g.previousY[c];
            if (cel.flags & LeaveTrail) {
                // What the cel left on the view stays for the rest of the scene.
                BitBlt(work.Get(), px, py, w, h, dc, px, py, SRCCOPY);
                BitBlt(frame.Get(), px, py, w, h, dc, px, py, SRCCOPY);
            } else {
                AddRectangle(update, px, py, px + g.previousWidth[c] + 1,
                             py + g.previousHeight[c] + 1);
            }
        }
        // A cel with NoLastFrame skips its last picture, but its old rectangle is already in
        // update, so it disappears from the view. Otherwise the last picture is copied into frame
        // below, because PlaceCels no longer shows the cel afterwards.
        const bool last = n == cel.frames - 1;
        if (last && (cel.flags & NoLastFrame)) continue;
        AddRectangle(update, x, y, x + w + 1, y + h + 1);
        HBITMAP picture = state->celBitmaps[c][state->celFileIndex[c]];
        if (w < 1 || h < 1 || !picture) continue;
        ScratchBitmap composedBitmap(CreateCompatibleBitmap(dc, w, h));
        MemoryDc composed(dc, composedBitmap.Get());
        MaskCel(dc, work.Get(), picture, g.pictureWidth[c], g.pictureHeight[c],
                cel.transparentColour, x, y, w, h, composed.Get());
        // The clip stays on work until the next cel sets its own.
        HRGN clip = CreateRectRgn(g.clipX[c], g.clipTop[c], g.clipX[c] + g.clipWidth[c],
                                  g.clipTop[c] + g.clipHeight[c]);
        // SelectClipRgn takes a copy of the region, so clip can be deleted straight away.
        SelectClipRgn(work.Get(), clip);
        DeleteObject(clip);
        BitBlt(work.Get(), x, y, w, h, composed.Get(), 0, 0, SRCCOPY);
        // The cel's last picture stays for the rest of the scene.
        if (last) BitBlt(frame.Get(), x, y, w, h, composed.Get(), 0, 0, SRCCOPY);
    }
    // The first frame must reach the whole view; later ones copy only the changed areas, which
    // avoids redrawing the rest.
    if (state->frameInScene != 0) SelectClipRgn(dc, update);
    BitBlt(dc, 0, 0, width, height, work.Get(), 0, 0, SRCCOPY);
    // Widens the clip to the full frame again, or a wipe drawn next through the same context would
    // show only inside the changed areas.
    HRGN all = CreateRectRgn(0, 0, width + 1, height + 1);
    SelectClipRgn(dc, all);
    DeleteObject(all);
    DeleteObject(update);
}

// Restores the background with the trails and finished cels it has gathered; moving cels return
// with the next frame. Returns -1 when there is no frameBitmap, as before the first frame and
// after a scene's last one.
std::int16_t PaintMovieView(MovieState* state, HDC dc, HWND window) {
    if (!state || !dc || !state->view || !IsWindow(state->view) || !state->frameBitmap) return -1;
    RECT client{};
    GetClientRect(window, &client);
    MemoryDc frame(dc, state->frameBitmap);
    BitBlt(dc, 0, 0, client.right, client.bottom, frame.Get(), 0, 0, SRCCOPY);
    return 0;
}
