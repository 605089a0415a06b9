// Measuring the selected path: its width, height, area and perimeter in pixels at zoom 1, for
// the information box. The area is counted with region queries by an adaptive tile scan; the
// work shows a wait cursor, reports its progress in the main window's title and stops at a
// click or Esc.
#pragma once

#include <cstdint>

inline constexpr int kMeasureDone = 0;
inline constexpr int kMeasureNotAPath = -1;
inline constexpr int kMeasureAborted = -2;

// The selection in point mode of a path: 0 done; kMeasureNotAPath (all four 0) when the
// selection is none, or the region cannot be made; kMeasureAborted with what was reached.
int MeasurePath(float* width, float* height, float* area, float* perimeter);

// The same for a path given as its points in canvas pixels at zoom (x, y pairs; point 0, then
// each segment's two control points and its end point).
int MeasurePathPoints(const std::int32_t* points, int pointCount, float zoom, float* width,
                      float* height, float* area, float* perimeter);
