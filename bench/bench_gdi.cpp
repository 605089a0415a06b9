// Fill and line rates of the software GDI on a 1600 x 1200 colour bitmap.
#include "platform/win32.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Compares drawing calls on one bitmap size by the pixels they cover per second. Each drawing case
// builds its own Target, prepares its shapes before the loop and works out the pixels of one
// iteration; the invariant-rate counter multiplies that by the iterations and divides by the time.
// FullMemset writes the same number of bytes without GDI, as a yardstick for FullFillRect.
constexpr int kWidth = 1600, kHeight = 1200;

// Members are initialised in declaration order. The device context is deleted before the bitmap,
// which releases the selection, so the bitmap can then be deleted without putting the earlier one
// back.
struct Target {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    Target() { SelectObject(dc, bitmap); }
    ~Target() {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

void FullFillRect(benchmark::State& state) {
    Target t;
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    // FillRect leaves out the right and bottom edges, so this covers exactly 1600 x 1200 pixels,
    // or 7,680,000 bytes.
    RECT all{0, 0, kWidth, kHeight};
    for (auto _ : state) FillRect(t.dc, &all, brush);
    DeleteObject(brush);
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
    state.counters["pixels/s"] =
        benchmark::Counter(double(kWidth) * kHeight, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(FullFillRect)->Unit(benchmark::kMillisecond);

void FullMemset(benchmark::State& state) {
    std::vector<std::uint32_t> buffer(std::size_t(kWidth) * kHeight);
    int value = 0;
    for (auto _ : state) {
        // The fill byte changes from round to round, and DoNotOptimize keeps the compiler from
        // dropping the writes.
        std::memset(buffer.data(), ++value & 0xFF, buffer.size() * 4);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
    state.counters["pixels/s"] =
        benchmark::Counter(double(kWidth) * kHeight, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(FullMemset)->Unit(benchmark::kMillisecond);

void Polygon1000Vertices(benchmark::State& state) {
    Target t;
    // With no pen, only the interior is drawn.
    SelectObject(t.dc, GetStockObject(NULL_PEN));
    SelectObject(t.dc, GetStockObject(BLACK_BRUSH));
    // A wavy star around the centre: 1000 vertices, many crossings per row.
    std::vector<POINT> points;
    for (int i = 0; i < 1000; ++i) {
        // The radius swings between 110 and 550, so the star stays inside the bitmap. At i = 0 it
        // is 330, which gives the point (1130, 600).
        double a = 2 * M_PI * i / 1000, r = 550 * (0.6 + 0.4 * std::sin(37 * a));
        points.push_back({LONG(800 + r * std::cos(a)), LONG(600 + r * std::sin(a))});
    }
    // ALTERNATE is also the default fill mode of a device context, so the region counts by the
    // same rule that Polygon fills by.
    HRGN region = CreatePolygonRgn(points.data(), 1000, ALTERNATE);
    RECT box{};
    GetRgnBox(region, &box);
    // Count the covered pixels once, for the rate.
    double pixels = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) pixels += PtInRegion(region, x, y);
    DeleteObject(region);
    for (auto _ : state) Polygon(t.dc, points.data(), 1000);
    state.counters["pixels/s"] =
        benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Polygon1000Vertices)->Unit(benchmark::kMillisecond);

void SmallRectanglePolygons(benchmark::State& state) {
    Target t;
    SelectObject(t.dc, GetStockObject(NULL_PEN));
    SelectObject(t.dc, GetStockObject(BLACK_BRUSH));
    std::mt19937 rng(1);
    std::vector<POINT> origins(10000);
    // The largest origin is 1587 across and 1187 down, so a shape 10 wide and high still fits.
    for (POINT& p : origins) p = {LONG(rng() % (kWidth - 12)), LONG(rng() % (kHeight - 12))};
    for (auto _ : state)
        for (const POINT& o : origins) {
            POINT r[] = {o, {o.x + 10, o.y}, {o.x + 10, o.y + 10}, {o.x, o.y + 10}};
            Polygon(t.dc, r, 4);
        }
    state.counters["pixels/s"] =
        benchmark::Counter(10000.0 * 100, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["shapes/s"] =
        benchmark::Counter(10000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(SmallRectanglePolygons)->Unit(benchmark::kMillisecond);

void SmallRectangles(benchmark::State& state) {
    Target t;
    SelectObject(t.dc, GetStockObject(BLACK_BRUSH));
    std::mt19937 rng(2);
    std::vector<POINT> origins(10000);
    for (POINT& p : origins) p = {LONG(rng() % (kWidth - 12)), LONG(rng() % (kHeight - 12))};
    // The default pen stays selected here, so each call draws a border as well as a fill, together
    // 10 x 10 pixels.
    for (auto _ : state)
        for (const POINT& o : origins) Rectangle(t.dc, o.x, o.y, o.x + 10, o.y + 10);
    state.counters["pixels/s"] =
        benchmark::Counter(10000.0 * 100, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(SmallRectangles)->Unit(benchmark::kMillisecond);

void OnePixelLines(benchmark::State& state) {
    Target t;
    std::mt19937 rng(3);
    std::vector<POINT> ends(2000);
    for (POINT& p : ends) p = {LONG(rng() % kWidth), LONG(rng() % kHeight)};
    double pixels = 0;
    // Points are taken in pairs, so 2,000 ends make 1,000 lines. LineTo leaves out its end point,
    // so the longer side is the pixel count: (0,0) to (10,4) is 10.
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2)
        pixels +=
            std::max(std::abs(ends[i].x - ends[i + 1].x), std::abs(ends[i].y - ends[i + 1].y));
    // Argument 0 overwrites the destination, while 1 combines the pen with the pixels already
    // there.
    SetROP2(t.dc, state.range(0) ? R2_NOTXORPEN : R2_COPYPEN);
    for (auto _ : state)
        for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
            MoveToEx(t.dc, ends[i].x, ends[i].y, nullptr);
            LineTo(t.dc, ends[i + 1].x, ends[i + 1].y);
        }
    state.counters["pixels/s"] =
        benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(OnePixelLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
