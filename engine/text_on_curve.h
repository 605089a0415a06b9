// A cubic Bezier on the device that text follows, and the stepper that walks it in equal
// parameter steps on the shared 80-step grid, keeping the arc length and the direction.
#pragma once

#include <cstdint>

struct DrawingContext;
struct LoadedFont;

struct TextPath {
    std::int16_t fineness;  // index into the step tables (0: 80 steps of 1/80)
    float points[8];        // x0, y0, x1, y1, x2, y2, x3, y3 (device units)
    std::int16_t stepIndex; // table index of the next step
    std::int32_t t;         // parameter in 2^17 fixed point
    std::int32_t ax, bx, cx;
    std::int32_t ay, by, cy;
    float unit; // 131072
    float prevX, prevY;
    float curX, curY;
    float stepLength;
    float arcLength;
    std::int16_t tangent; // direction of the last step, whole degrees, y pointing down
};

// A text path is present when any of its points is not zero.
bool HasTextPath(const TextPath* path);
void InitCurveStepper(TextPath* path);
// 0 after a step, -1 when the curve is exhausted.
std::int16_t StepCurve(TextPath* path);
// The arc length of the curve over the text's width (the sum of its advances); 1.0 when the
// width is 0. The caller's path is not changed.
float GetTextPathRatio(const DrawingContext* context, const LoadedFont* font, const char* text,
                       const TextPath* path);
