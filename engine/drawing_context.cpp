/*
 * Prepares a drawing context for an output and saves and restores its graphics state on the stack
 * of a run. The context and each saved state hold their own font reference, counted through the
 * font hooks, so references move together with the states. InitDrawingContext has to come first,
 * because it sets the mapping and attributes that the later calls copy. Restoring also brings the
 * graphics kernel and the device context back in line with the state.
 */
#include "engine/drawing_context.h"

#include "engine/coordinate_transforms.h"
#include "engine/error_messages.h"
#include "engine/font_hooks.h"
#include "engine/palette.h"
#include "engine/qek_run_state.h"

#include <cstring>

namespace {

int DeviceClassOf(std::uint16_t kind) {
    // The tests run in priority order, so the first match wins when several bits are set. With no
    // match, -1 leaves the mapping zeroed, and InitDrawingContext still succeeds.
    if (kind & kOutputWindow) return DeviceClassWindow;
    if (kind & kOutputPlainWindow) return DeviceClassPlainWindow;
    if (kind & kOutputWorld) return DeviceClassWorld;
    if (kind & (kOutputIllustrator | kOutputPostScript | kOutputPostScriptLike))
        return DeviceClassPostScript;
    if (kind & kOutputPrinter) return DeviceClassPrinter;
    if (kind & kOutputMetafile) return DeviceClassMetafile;
    return -1;
}

void ReleaseFontReference(LoadedFont** font) {
    if (*font && GetFontHooks()->releaseFont) GetFontHooks()->releaseFont(font);
    *font = nullptr;
}

} // namespace

void SetDefaultContextAttributes(GxAttributes* a) {
    std::memset(a, 0, sizeof(GxAttributes));
    a->penColor = GetPaletteColor(255);
    a->fillColor = GetPaletteColor(255);
    a->fill2Color = GetPaletteColor(0);
    a->bezier = 2;
    a->gradientSteps = 20;
}

int InitDrawingContext(HWND window, HDC deviceContext, DrawingContext* context,
                       std::uint16_t outputKind) {
    if (!context) return -1;
    // The old state's font is not released here: clearing a drawing frees the fonts in use
    // before the context is set up afresh.
    std::memset(&context->state, 0, sizeof(GraphicsState));
    context->outputKind = outputKind;
    context->window = window;
    context->deviceContext = deviceContext;
    context->status = 0;
    // Must precede SetupDeviceMapping: it zeroes the whole attribute record, including the clip
    // rectangle that the mapping fills in.
    SetDefaultContextAttributes(&context->state.attributes);
    const int deviceClass = DeviceClassOf(outputKind);
    // The class is already chosen, so the mapping stays free of zoom and scroll while later checks
    // see an ordinary window.
    if (deviceClass == DeviceClassPlainWindow) context->outputKind = kOutputWindow;
    if (deviceClass >= 0) SetupDeviceMapping(context, deviceClass);
    if (context->status != 0) {
        context->outputKind = 0;
        context->window = nullptr;
        context->deviceContext = nullptr;
        return -1;
    }
    SetGxAttributes(&context->state.attributes);
    return 0;
}

void SaveGraphicsState(DrawingContext* context, QekRunState* run) {
    if (!context || !run || !run->stateStack) return;
    if (run->stateDepth >= kQekSavedStates) {
        context->status = ErrorStackOverflow;
        return;
    }
    GraphicsState& state = context->state;
    FontHooks* hooks = GetFontHooks();
    if (state.font && hooks->getFontSpec) {
        // The font's own record can change after the save, so its values are copied into the state
        // for RestoreGraphicsState to write back.
        if (const FontSpec* own = hooks->getFontSpec(state.font)) state.fontSpec = *own;
    }
    run->stateStack[run->stateDepth] = state;
    // The saved copy holds its own reference to the font.
    if (state.font && hooks->retainFont) hooks->retainFont(state.font);
    ++run->stateDepth;
    // The outermost save, from depth 0 to 1, does not touch the device context.
    // RestoreGraphicsState tests the depth before its decrement, so each SaveDC made going from 1
    // to 2 or deeper meets its RestoreDC on the way back.
    if (run->stateDepth >= 2 && context->deviceContext) SaveDC(context->deviceContext);
}

void RestoreGraphicsState(DrawingContext* context, QekRunState* run) {
    if (!context || !run || !run->stateStack) return;
    if (run->stateDepth <= 0) {
        context->status = ErrorStackUnderflow;
        return;
    }
    const int before = run->stateDepth;
    --run->stateDepth;
    // Has to happen before the assignment below, which overwrites the pointer and would lose the
    // reference.
    ReleaseFontReference(&context->state.font);
    // The saved copy's reference passes to the current state.
    context->state = run->stateStack[run->stateDepth];
    GraphicsState& state = context->state;
    FontHooks* hooks = GetFontHooks();
    if (state.font && hooks->getFontSpec) {
        if (FontSpec* own = hooks->getFontSpec(state.font)) {
            own->size = state.fontSpec.size;
            own->style = state.fontSpec.style;
            own->penColor = state.fontSpec.penColor;
            own->fillColor = state.fontSpec.fillColor;
            own->fill2Color = state.fontSpec.fill2Color;
        }
    }
    SetGxAttributes(&state.attributes);
    const RECT clip{state.attributes.clipLeft, state.attributes.clipTop, state.attributes.clipRight,
                    state.attributes.clipBottom};
    SetClipMode(&clip, 1);
    if (before >= 2 && context->deviceContext) RestoreDC(context->deviceContext, -1);
}

void SetCurrentFont(DrawingContext* context, LoadedFont* font) {
    if (!context) return;
    if (context->state.font == font) {
        // Already current: the caller's extra reference is not kept twice.
        LoadedFont* extra = font;
        ReleaseFontReference(&extra);
        return;
    }
    // The context takes over the caller's reference, so nothing is retained here. A null font just
    // drops the current one.
    ReleaseFontReference(&context->state.font);
    context->state.font = font;
}

void ReleaseCurrentFont(DrawingContext* context) {
    if (context) ReleaseFontReference(&context->state.font);
}
