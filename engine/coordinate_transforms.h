// Mapping of drawing units (thousandths of an inch, y up) to device coordinates for every kind
// of output, the state statements that change the mapping, and the editor's helpers built on it.
#pragma once

#include "platform/win32.h"

struct DrawingContext;
struct GraphicsState;

// Device classes of SetupDeviceMapping.
enum DeviceClass : int {
    DeviceClassWindow = 0,
    DeviceClassPlainWindow = 1,
    DeviceClassWorld = 2,
    DeviceClassPostScript = 3,
    DeviceClassPrinter = 4,
    DeviceClassMetafile = 5,
};

// Drawing point to device coordinates before the origin (in place).
void TransformPoint(const GraphicsState* state, float* x, float* y);
// TransformPoint, then origin and flips, rounded to whole device units.
void WorldToDevice(const GraphicsState* state, float x, float y, LONG* deviceX, LONG* deviceY);
// Inverse for states without rotation and mirror on a y-flipped device (in place).
void DeviceToWorld(const GraphicsState* state, float* x, float* y);
// The mapping used by the command writer (in place).
void MapPointThroughState(const GraphicsState* state, float* x, float* y);
// Device corners (0,h), (w,h), (0,0), (w,0) of the current frame, as x, y pairs.
void GetFrameCorners(const DrawingContext* context, LONG corners[8]);
// Invalidates the canvas area of a rectangle in drawing units (corners in any order).
void InvalidateWorldRect(const DrawingContext* context, float x1, float y1, float x2, float y2);
// Grid snapping of a drawing point when snapping is on (in place).
void SnapToGrid(float* x, float* y);

void SetupDeviceMapping(DrawingContext* context, int deviceClass);
void ApplyTranslate(DrawingContext* context, float x, float y);
void ApplyScale(DrawingContext* context, float sx, float sy);
void ApplyRotate(DrawingContext* context, float degrees);
void ToggleInvertX(DrawingContext* context);
void ToggleInvertY(DrawingContext* context);
// Sets the frame; a top-level object (stateDepth at most 2) of a window run that draws
// (executing) shows its control polygon.
void ApplyFrame(DrawingContext* context, float width, float height, int stateDepth, bool executing);
// Fits the box (x0, y0)-(x1, y1) into the current frame.
void ApplyBoundingBox(DrawingContext* context, float x0, float y0, float x1, float y1);
