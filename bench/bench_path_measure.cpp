// Cost of measuring a selected path: a closed polygon of 64 straight sides and one of 16 curves,
// about 400 and 1200 pixels across at zoom 1, measured whole (flattening, area tile scan,
// perimeter).
#include "editor/path_measure.h"
#include "engine/app_settings.h"
#include "platform/testing/headless_session.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A closed path round a circle of the radius: straight sides, or curves whose control points
// bulge outwards.
std::vector<std::int32_t> RoundPath(int segments, double radius, bool curves) {
    std::vector<std::int32_t> points;
    auto at = [&](double angle, double r) {
        points.push_back(static_cast<std::int32_t>(std::lround(radius + 20 + r * std::cos(angle))));
        points.push_back(static_cast<std::int32_t>(std::lround(radius + 20 + r * std::sin(angle))));
    };
    const double step = 2 * 3.14159265358979 / segments;
    at(0, radius);
    for (int i = 1; i <= segments; ++i) {
        const double a0 = (i - 1) * step, a1 = i * step;
        if (curves) {
            at(a0 + step / 3, radius * 1.05);
            at(a1 - step / 3, radius * 1.05);
        } else {
            at(a0, radius);
            at(a1, radius);
        }
        at(a1, radius);
    }
    return points;
}

void Measure(benchmark::State& state, int segments, double radius, bool curves) {
    platform::testing::UseHeadless(platform::HeadlessConfig{1600, 1200, 96, 96});
    SetDefaultSettings(GetSettings());
    const std::vector<std::int32_t> points = RoundPath(segments, radius, curves);
    float w = 0, h = 0, area = 0, perimeter = 0;
    for (auto _ : state) {
        MeasurePathPoints(points.data(), static_cast<int>(points.size() / 2), 1.0f, &w, &h, &area,
                          &perimeter);
        benchmark::DoNotOptimize(area);
    }
    state.counters["area"] = area;
    state.counters["perimeter"] = perimeter;
}

void BM_MeasurePolygon400(benchmark::State& state) {
    Measure(state, 64, 200, false);
}
BENCHMARK(BM_MeasurePolygon400)->Unit(benchmark::kMillisecond);

void BM_MeasureCurves1200(benchmark::State& state) {
    Measure(state, 16, 600, true);
}
BENCHMARK(BM_MeasureCurves1200)->Unit(benchmark::kMillisecond);

} // namespace
