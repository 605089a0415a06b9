// The graphics kernel: one set of drawing attributes with the GDI values derived from them, one
// path buffer of contours in device coordinates, and the primitives every renderer draws with
// (paths, rectangles, ellipses, pies, Bezier curves, arrowheads, gradient fills, clipping).
#pragma once

#include "engine/cmyk_color.h"
#include "platform/win32.h"

#include <cstdint>

struct DrawingContext;

// Drawing attributes; the same field order is kept by the settings' default attributes and the
// INI key "GxSet=". Device coordinates; the clip rectangle's right and bottom are exclusive.
struct GxAttributes {
    std::int32_t currentX;
    std::int32_t currentY;
    std::int32_t clipLeft;
    std::int32_t clipTop;
    std::int32_t clipRight;
    std::int32_t clipBottom;
    std::int16_t renderType;
    CmykColor penColor;
    CmykColor fillColor;
    CmykColor fill2Color;
    std::uint16_t lineStyle; // 0..11 in the low byte; bit 0x100 asks for arrowheads
    std::int16_t lineWidth;  // points, 0..12
    std::int16_t bezier;     // fineness 0..3
    std::int16_t fillMode;   // 0 alternate, 1 winding
    std::int16_t gradientType;
    std::int16_t gradientSteps;
    std::int16_t gradientXOffset;
    std::int16_t gradientYOffset;
    std::int16_t gradientAngle;
    std::int16_t gradientParameter;
    std::int16_t spare[2];
    std::int16_t reserved[2];
    std::int16_t freehandSpacing; // pencil point spacing, not used by the kernel
};

inline constexpr std::uint16_t kLineStyleArrows = 0x100;

// Render types: outline and interior of a rendered path.
enum RenderType : int {
    RenderOutline = 0,
    RenderOutlineFill = 1,
    RenderFill = 2,
    RenderOutlineGradient = 3,
    RenderGradient = 4,
    RenderClosedOutline = 5,
    RenderInvisible = 6,
};

// One contour of the path buffer: its box and the index range of its points.
struct PathContour {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    std::int32_t first;
    std::int32_t last;
};

// The path buffer grows as needed, so every path the editor writes draws whole. These limits
// only stop a runaway path from taking all memory; beyond them points and contours are dropped.
inline constexpr int kMaxPathPoints = 1 << 20;
inline constexpr int kMaxPathContours = 1 << 16;

GxAttributes* GetGxAttributes();
// Clamps and stores the fourteen attributes of the record (render type .. gradient parameter)
// and updates every derived value; the current point and the clip rectangle are not taken.
void SetGxAttributes(const GxAttributes* attributes);
void SetPenColor(CmykColor color, bool raw);
void SetFillColor(CmykColor color, bool raw);
void SetSecondFillColor(CmykColor color, bool raw);
void SetLineStyle(int style);
void SetLineWidth(int width);
void SetFillMode(int mode);
void SetGradientType(int type);
void SetGradientSteps(int steps);
void SetGradientOffsets(int x, int y);
void SetGradientAngle(int angle);
void SetGradientParameter(int parameter);
void SetXorMode(bool on);
// Derived values the renderers read.
COLORREF GetKernelPenRgb();
COLORREF GetKernelFillRgb();
COLORREF GetKernelSecondFillRgb();
int GetKernelPenStyle();
int GetKernelRop2();

// Inclusive corners; stored normalised with right and bottom one past.
void SetClipRect(int left, int top, int right, int bottom);
// 1 the rectangle (normalised); 2 mode 3 in page mode, else mode 4; 3 the page rectangle within
// the canvas; 4 the whole canvas; 5 the rectangle clamped into the current clip.
void SetClipMode(const RECT* rect, int mode);

void ClearPath();
void BeginPathContour(int x, int y);
void AddPathPoint(int x, int y);
const POINT* GetPathPoints();
int GetPathPointCount();
int GetPathContourCount();
const PathContour* GetPathContours();

void MoveTo(int x, int y);
void LineTo(int x, int y);
void CurveTo(int x1, int y1, int x2, int y2, int x3, int y3, int fineness);
// Appends the points of a cubic Bezier to the current contour (interior points, then the end).
void FlattenBezier(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int fineness);

void RenderPath(DrawingContext* context, int renderType, bool closed);
void DrawLine(DrawingContext* context, int x0, int y0, int x1, int y1);
void DrawPenLine(DrawingContext* context, int x0, int y0, int x1, int y1);
void DrawRect(DrawingContext* context, int left, int top, int right, int bottom);
void RenderRectPath(DrawingContext* context, int renderType, int left, int top, int right,
                    int bottom);
// Fills a rectangle in one raw RGB colour; the fill colour is restored afterwards.
void FillSolidRect(DrawingContext* context, int left, int top, int right, int bottom, COLORREF rgb);
void DrawEllipse(DrawingContext* context, int cx, int cy, int rx, int ry, int rotation);
void DrawPie(DrawingContext* context, int cx, int cy, int rx, int ry, int start, int sweep);
void DrawCurve(DrawingContext* context, const POINT points[4], int fineness);
void DrawArrowhead(DrawingContext* context, int x0, int y0, int* x1, int* y1, int style, int width,
                   float scaleX, float scaleY);
void DrawControlPolygon(DrawingContext* context, const POINT points[4]);
// Fills the gradient of the current attributes inside the device context's current clip.
void FillGradient(DrawingContext* context, int gradientType);

COLORREF GetContextPixel(DrawingContext* context, int x, int y);
int GetDeviceDpi(HDC dc);
float GetPixelAspect(HDC dc);
int GetCanvasWidth(HWND window);
int GetCanvasHeight(HWND window);
int NormalizeAngle(int degrees);
int GetLineAngle(int x1, int y1, int x2, int y2);
float GetDistance(int x1, int y1, int x2, int y2);
std::uint16_t GetDashPattern(int style);
// The GDI pen style of a line style.
int GetGdiPenStyle(int lineStyle);
