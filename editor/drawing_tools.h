// The drawing tools: a left press on the canvas runs the current tool's whole gesture in one
// call. The gesture tracks the pointer in its own loop with XOR feedback and ends by appending
// the new object's lines to the drawing; each tool has a minimum size below which nothing is
// made. The Select tool and every tool without a gesture hand the press to the selection.
#pragma once

#include <cstdint>

struct DrawingContext;

// Tool ids (the command ids that choose them).
enum ToolId : int {
    ToolSelect = 26,
    ToolTrace = 34,
    ToolZoom = 40,
    ToolZoomOut = 41,
    ToolChart = 90,
    ToolCircle = 91,
    ToolCurve = 92,
    ToolEllipse = 93,
    ToolFrame = 94,
    ToolLine = 95,
    ToolPencil = 96,
    ToolPolyCurve = 97,
    ToolPolyLine = 98,
    ToolPolyObject = 99,
    ToolRectangle = 100,
    ToolSquare = 101,
    ToolText = 102,
};

// The PolyObject tool's parameters, kept by the main window and edited by its dialog.
struct PolyObjectParams {
    std::int16_t shape = 0;           // 0 star, 1 gear, 2 polygon, 3 circle, 4 square
    std::int16_t innerPercent = 33;   // inner points' radius in percent of the outer radius
    std::int16_t secondPercent = 100; // star: every second outer point, from inner (0) to outer
    std::int16_t curved = 0;          // 1: Bezier segments
    std::int16_t vertices = 16;       // at least 2
};

enum PolyObjectShape : std::int16_t {
    PolyShapeStar = 0,
    PolyShapeGear = 1,
    PolyShapePolygon = 2,
    PolyShapeCircle = 3,
    PolyShapeSquare = 4,
};

// Room of the multi-point tools' point buffer.
inline constexpr int kToolPoints = 4096;

// Gesture results.
inline constexpr int kGestureDone = 0;       // object created and previewed
inline constexpr int kGestureNothing = -1;   // outside the canvas, too small or nothing done
inline constexpr int kGestureCancelled = -2; // cancelled or nothing traced
inline constexpr int kGestureNoPreview = -3; // object created without preview; canvas repainted

// Runs the gesture of tool for a press on the canvas.
int RunToolGesture(int tool, PolyObjectParams* params);

// The larger gestures, on the document's context set up for the canvas.
int RunPolyLineTool(DrawingContext* context);
int RunPolyObjectTool(DrawingContext* context, PolyObjectParams* params);
int RunTextTool(DrawingContext* context);
int RunTraceTool(DrawingContext* context);
