/*
 * Walks a cubic Bezier in equal parameter steps and measures the chain of chords this gives.
 * InitCurveStepper turns the control points into power-form coefficients and puts the cursor at
 * the start; StepCurve then moves it one step per call until the step table runs out. The walking
 * state lives in the TextPath itself, so a path must be initialised before it is stepped, and two
 * walks at once need two copies.
 */
#include "engine/text_on_curve.h"

#include "engine/app_settings.h"
#include "engine/font_metrics.h"
#include "engine/graphics_kernel.h"

#include <cmath>

namespace {

int Fineness(const TextPath* path) {
    return path->fineness < 0 ? 0 : (path->fineness > 4 ? 4 : path->fineness);
}

// Device coordinates truncated towards zero, kept where the power-form coefficients still fit.
std::int32_t Trunc(float v) {
    // The largest coefficient, bx or by, stays within 6 * 2^26, about 403 million, which an int32
    // holds.
    constexpr float limit = 67108864.0f;
    // NaN would pass both limit comparisons, and casting it to an integer is undefined.
    if (std::isnan(v)) return 0;
    return static_cast<std::int32_t>(v < -limit ? -limit : (v > limit ? limit : v));
}

} // namespace

bool HasTextPath(const TextPath* path) {
    if (!path) return false;
    for (float p : path->points)
        if (p != 0.0f) return true;
    return false;
}

void InitCurveStepper(TextPath* path) {
    const AppSettings* s = GetSettings();
    const float* p = path->points;
    // Entry k belongs to the end of a step, so a stride of 4 visits 3, 7 and so on up to 79.
    path->stepIndex = static_cast<std::int16_t>(s->bezierSteps[Fineness(path)] - 1);
    path->t = 0;
    path->cx = 3 * Trunc(p[2] - p[0]);
    path->bx = 3 * Trunc(p[4] - p[2]) - path->cx;
    // The three coefficients add up to Trunc(p[6] - p[0]), so t = 1 lands on the end point, less a
    // fraction. For x = 0, 0, 30, 30 they are cx 0, bx 90, ax -60.
    path->ax = Trunc(p[6] - p[0]) - path->cx - path->bx;
    path->cy = 3 * Trunc(p[3] - p[1]);
    path->by = 3 * Trunc(p[5] - p[3]) - path->cy;
    path->ay = Trunc(p[7] - p[1]) - path->cy - path->by;
    path->unit = 131072.0f;
    path->prevX = path->curX = p[0];
    path->prevY = path->curY = p[1];
    path->stepLength = 0.0f;
    path->arcLength = 0.0f;
    path->tangent =
        static_cast<std::int16_t>(GetLineAngle(Trunc(p[0]), Trunc(p[1]), Trunc(p[2]), Trunc(p[3])));
}

std::int16_t StepCurve(TextPath* path) {
    // A finished path is left untouched, so its position and totals still describe the last step.
    if (path->stepIndex >= 80) return -1;
    const AppSettings* s = GetSettings();
    const int f = Fineness(path);
    path->t += s->bezierIncrements[f];
    const int k = path->stepIndex;
    path->stepIndex = static_cast<std::int16_t>(path->stepIndex + s->bezierSteps[f]);
    path->prevX = path->curX;
    path->prevY = path->curY;
    const float t2 = static_cast<float>(s->bezierT2[k]), t3 = static_cast<float>(s->bezierT3[k]);
    const float t = static_cast<float>(path->t);
    path->curX = (static_cast<float>(path->ax) * t3 + static_cast<float>(path->bx) * t2 +
                  static_cast<float>(path->cx) * t) /
                     path->unit +
                 path->points[0];
    path->curY = (static_cast<float>(path->ay) * t3 + static_cast<float>(path->by) * t2 +
                  static_cast<float>(path->cy) * t) /
                     path->unit +
                 path->points[1];
    path->stepLength = std::hypot(path->curX - path->prevX, path->curY - path->prevY);
    path->arcLength += path->stepLength;
    path->tangent = static_cast<std::int16_t>(
        GetLineAngle(Trunc(path->prevX), Trunc(path->prevY), Trunc(path->curX), Trunc(path->curY)));
    return 0;
}

float GetTextPathRatio(const DrawingContext* context, const LoadedFont* font, const char* text,
                       const TextPath* path) {
    const float width = GetStringWidth(context, font, text);
    if (width == 0.0f || !path) return 1.0f;
    TextPath copy = *path;
    InitCurveStepper(&copy);
    while (StepCurve(&copy) == 0) {
    }
    // An arc of 300 units over a width of 200 gives 1.5.
    return copy.arcLength / width;
}
