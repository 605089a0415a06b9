// What the state, attribute, font and drawing statements of QEK do to a drawing context: the
// effects RunQekLine applies (transforms, frame, attributes, font) and the drawing that
// ExecuteQekPrimitive does for each output kind.
#pragma once

#include "platform/win32.h"

#include <cstdint>

struct DrawingContext;
struct QekRunState;

// Run flags of RunQekLine.
inline constexpr int kRunParse = 1;   // the parse (always done)
inline constexpr int kRunApply = 2;   // apply state changes to the context
inline constexpr int kRunExecute = 4; // push and pop, load fonts, send attributes, poll
inline constexpr int kRunAll = kRunParse | kRunApply | kRunExecute;

// Attribute indexes of SetGxAttribute (the order of the GxSet values).
enum GxAttributeIndex : int {
    GxRenderType = 0,
    GxPenColor = 1,
    GxFillColor = 2,
    GxFill2Color = 3,
    GxLineStyle = 4,
    GxLineWidth = 5,
    GxBezier = 6,
    GxFillMode = 7,
    GxGradientType = 8,
    GxGradientSteps = 9,
    GxGradientXOffset = 10,
    GxGradientYOffset = 11,
    GxGradientAngle = 12,
    GxGradientParameter = 13,
    GxAttributeCount = 14,
};

// With kRunApply stores the clamped value as attribute `index` of the current state; with
// kRunExecute a pen or fill colour also goes to the current font, and when push is set all
// attributes are sent to the graphics kernel.
void SetGxAttribute(DrawingContext* context, int flags, std::int64_t value, int index, bool push);

// The effect of a state, attribute, TextPath or Font line under the run flags. 0, or 11 when a
// font could not be had (the status is then 11 as well).
std::int16_t ApplyQekStatement(DrawingContext* context, QekRunState* run, int flags);

// True for the output kinds that are written by the PostScript writer.
bool IsPostScriptOutput(const DrawingContext* context);
// True for the output kinds that are drawn on a device context (window, printer, metafile).
bool IsDeviceOutput(const DrawingContext* context);

// Draws the line's command on the context's device, or hands it to the PostScript writer.
void ExecuteQekPrimitive(DrawingContext* context, QekRunState* run);

// The workers of the drawing statements.
void DrawCircCommand(DrawingContext* context, QekRunState* run);
void DrawPieCommand(DrawingContext* context, QekRunState* run);
void DrawRectCommand(DrawingContext* context, QekRunState* run);
void PrintTextCommand(DrawingContext* context, QekRunState* run);
void DrawImageCommand(DrawingContext* context, QekRunState* run);

// The bounding box of the current frame's four device corners.
void GetFrameDeviceBox(const DrawingContext* context, LONG* left, LONG* top, LONG* right,
                       LONG* bottom);
// True when the frame's corner 0 lies more than 8 device units from both its neighbours.
bool FrameLargeEnough(const DrawingContext* context);
// The status for a DrawFileInRect result of a placed picture or drawing: 0 drawn, the run's own
// code, -2 aborted, 6 for a file that could not be drawn, notFound for a missing file.
std::int16_t PlacedPictureStatus(int result, std::int16_t notFound);
