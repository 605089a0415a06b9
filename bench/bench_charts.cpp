// Charts of 1,000 rows of each series kind drawn onto a 96-dpi 1024 x 768 bitmap, with titles,
// axes, category labels and the legend: charts per second and plotted points per second. Runs on
// the fixed test font set when it is there.
#include "base/line_list.h"
#include "charts/chart_data.h"
#include "charts/chart_renderer.h"
#include "charts/chart_style.h"
#include "engine/drawing_context.h"
#include "engine/font_cache.h"
#include "engine/graphics_kernel.h"
#include "platform/gdi/font_library.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Draws one chart into an off-screen bitmap over and over, with only the DrawChart call and its
// result check inside the timed loop. BM_Chart sets up the fonts, the Target, the style and the
// parsed data before timing begins, and the registrations at the end differ only in the series
// types and flags they pass. The row count feeds both the generated data and the points rate, so
// the two stay in step.
constexpr int kRows = 1000;

// The flag is set before the file is looked for, so the lookup runs once per process even when the
// file is missing; the font setup then stays as it was.
void UseFixtureFonts() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::filesystem::path conf =
        std::filesystem::path(TESSALYNE_SOURCE_DIR) / "tests" / "fixtures" / "fonts" / "fonts.conf";
    if (std::filesystem::exists(conf)) platform::FontUseConfigFile(conf.c_str());
}

struct Target {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    DrawingContext context{};
    Target(int w, int h) {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
        InitDrawingContext(nullptr, dc, &context, kOutputPlainWindow);
        const RECT all{0, 0, w, h};
        SetClipMode(&all, 1);
    }
    ~Target() {
        // GDI does not delete a bitmap that is still selected into a device context, so the first
        // one goes back in before the delete.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// 1,000 rows of positive values that wander up and down, the first series counting up (the X
// values or angles of XY and polar charts).
void FillData(ChartData* data, int series) {
    std::int16_t line = 0;
    ParseChartDataLine(data, "Title=One thousand rows", &line);
    std::string header = "\"\"";
    for (int s = 0; s < series; ++s) header += ",\"Series " + std::to_string(s + 1) + "\"";
    ParseChartDataLine(data, header.c_str(), &line);
    unsigned seed = 12345;
    for (int r = 0; r < kRows; ++r) {
        // The first value is the row number, and the inner loop starts at 1 to add the rest. With
        // two series the first row is "R1",1,66: the seed becomes 3554416254, its upper half is
        // 54236, and 10 + 54236 % 90 is 66.
        std::string text = "\"R" + std::to_string(r + 1) + "\"," + std::to_string(r + 1);
        for (int s = 1; s < series; ++s) {
            // Unsigned arithmetic wraps by definition, and the fixed start seed repeats the same
            // rows on each run. The upper 16 bits are used because the low bits of such a
            // generator cycle quickly; values fall in 10 to 99.
            seed = seed * 1103515245u + 12345u;
            text += "," + std::to_string(10 + (seed >> 16) % 90);
        }
        ParseChartDataLine(data, text.c_str(), &line);
    }
}

void BM_Chart(benchmark::State& state, std::vector<std::int16_t> types, std::uint32_t flags) {
    UseFixtureFonts();
    Target target(1024, 768);
    ChartStyle style;
    ResetChartStyle(&style);
    style.flags = 0x8112 | flags;
    for (std::size_t i = 0; i < types.size(); ++i) style.seriesType[i] = types[i];
    // Only the first entry is tested, and the range test relies on the kinds between the two
    // constants having consecutive values.
    if (types[0] >= ChartSeriesXYLine && types[0] <= ChartSeriesPolar) style.seriesAxis[0] = 1;
    ChartData data{};
    FillData(&data, static_cast<int>(types.size()));
    for (auto _ : state) {
        const std::int16_t result = DrawChart(&target.context, &style, &data, 0, 0, 1024, 768);
        if (result != 0) {
            state.SkipWithError("the chart was refused");
            break;
        }
    }
    state.counters["charts/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Each series counts, also one that only supplies X values: two series make 2,000 points per
    // chart.
    state.counters["points/s"] = benchmark::Counter(
        double(state.iterations()) * kRows * double(types.size()), benchmark::Counter::kIsRate);
    ClearChartData(&data);
    FreeFontCache();
}

BENCHMARK_CAPTURE(BM_Chart, markers, {1, 1}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, lines, {2, 2}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, lines_3d, {2, 2}, Chart3D)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, bars, {3, 3}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, bars_horizontal, {3, 3}, ChartHorizontalBars)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, bars_3d, {3, 3}, Chart3D)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, stacked, {4, 4}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, percent, {5, 5}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, area, {6, 6}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, row_pie, {7, 7, 7, 7}, 0)->Unit(benchmark::kMillisecond);
// The second column has type 0, yet it is still generated and counted in points/s.
BENCHMARK_CAPTURE(BM_Chart, column_pie, {8, 0}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, xy_line, {9, 9}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, xy_scatter, {10, 10}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, polar, {11, 11}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, high_low_open_close, {12, 13, 14, 15}, 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, floating_bars, {16, 17}, 0)->Unit(benchmark::kMillisecond);

} // namespace
