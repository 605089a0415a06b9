// A drawing bound to one output target, and the graphics state that SaveState pushes and
// ResetState pops.
#pragma once

#include "base/line_list.h"
#include "engine/font_description.h"
#include "engine/graphics_kernel.h"
#include "platform/win32.h"

#include <cstdint>

struct LoadedFont;
struct QekRunState;
struct SelectionRecord;

// One range of a smart object's constraints: drawing units and their canvas pixels.
struct SmartRange {
    std::int16_t set;
    float value[2];
    std::int32_t pixel[2];
};

struct SmartConstraints {
    float conversionFactor;
    std::int16_t lockFlag;
    std::int16_t nailBits;
    SmartRange constrainX;
    SmartRange constrainY;
    SmartRange sizeX;
    SmartRange sizeY;
};

struct GraphicsState {
    float originX;
    float originY;
    std::int16_t flipX;
    std::int16_t flipY;
    float pageWidth;
    float pageHeight;
    float deviceScaleX;
    float deviceScaleY;
    float scaleX;
    float scaleY;
    float translateX;
    float translateY;
    std::int16_t rotation;
    std::int16_t mirror; // 1 InvertX, 2 InvertY
    std::int16_t precision;
    std::int16_t dpi;
    float aspect;
    float frameWidth;
    float frameHeight;
    GxAttributes attributes;
    std::int16_t smartFlag;
    char objectName[32];
    char smartName[32];
    SmartConstraints smart;
    FontSpec fontSpec;
    // Each state that holds a font holds one reference to it (see the font hooks).
    LoadedFont* font;
};

// Output kinds (flags).
inline constexpr std::uint16_t kOutputWindow = 0x0001;
inline constexpr std::uint16_t kOutputPlainWindow = 0x0004;
inline constexpr std::uint16_t kOutputWorld = 0x0008;
inline constexpr std::uint16_t kOutputPrinter = 0x0010;
inline constexpr std::uint16_t kOutputPostScriptLike = 0x0020;
inline constexpr std::uint16_t kOutputMetafile = 0x0100;
inline constexpr std::uint16_t kOutputIllustrator = 0x0200;
inline constexpr std::uint16_t kOutputPostScript = 0x0400;
inline constexpr std::uint16_t kOutputColor = 0x1000;

struct DrawingContext {
    LineList drawing;
    LineList undo;
    LineList clipboard;
    LineList selection;
    LineList smartObjects;
    SelectionRecord* selectionRecord;
    std::uint16_t outputKind;
    HWND window;
    HDC deviceContext;
    std::int16_t status;
    GraphicsState state;
};

// 0, or -1 when the device mapping failed (output kind, window and device context cleared).
int InitDrawingContext(HWND window, HDC deviceContext, DrawingContext* context,
                       std::uint16_t outputKind);
// Push and pop of the current state on the run's stack (its stateStack storage of
// kQekSavedStates states); status 31 / 32 when full / empty.
void SaveGraphicsState(DrawingContext* context, QekRunState* run);
void RestoreGraphicsState(DrawingContext* context, QekRunState* run);
// Makes a freshly loaded font (holding one reference) the current font, releasing the current
// state's reference to the font it had.
void SetCurrentFont(DrawingContext* context, LoadedFont* font);
// Releases the current state's font reference and clears it.
void ReleaseCurrentFont(DrawingContext* context);
// The default attributes a fresh context starts with.
void SetDefaultContextAttributes(GxAttributes* attributes);
