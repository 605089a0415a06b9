// Text speed: glyphs drawn per second for 12-point text on a bitmap, and text extent calls per
// second (the editor measures text often). Runs on the fixed test font set when it is there.
#include "platform/gdi/font_library.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

namespace {

// Times text drawing, text measuring and font creation through the GDI calls. The three drawing
// benchmarks pass their angle and background mode to DrawGlyphs, which draws one fixed line again
// and again on an off-screen bitmap. Measuring and font creation need only a memory DC. Each
// benchmark chooses the font configuration before it creates its first font, and that choice holds
// for the whole process.
const char kLine[] = "The quick brown fox jumps over the lazy dog 0123456789";
// The terminating zero is left out, which gives 54 characters; spaces count as glyphs in the rate.
constexpr int kLength = sizeof kLine - 1;

void UseFixtureFonts() {
    static bool done = false;
    if (done) return;
    // The flag is set before the file check, so a missing file is not looked for again and the
    // default fonts stay in use.
    done = true;
    std::filesystem::path conf =
        std::filesystem::path(TESSALYNE_SOURCE_DIR) / "tests" / "fixtures" / "fonts" / "fonts.conf";
    if (std::filesystem::exists(conf)) platform::FontUseConfigFile(conf.c_str());
}

HFONT TwelvePoint(int escapement = 0) {
    // 12 points at 96 dpi.
    return CreateFontA(-16, 0, escapement, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_STROKE_PRECIS,
                       CLIP_STROKE_PRECIS, PROOF_QUALITY, VARIABLE_PITCH, "Arial");
}

struct Bitmap {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    Bitmap(int w, int h) {
        dc = CreateCompatibleDC(nullptr);
        HDC screen = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // A negative height puts the first row at the top.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The bitmap does not depend on the DC it was created with, so that one can go at once.
        DeleteDC(screen);
        old = SelectObject(dc, bitmap);
    }
    ~Bitmap() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

void DrawGlyphs(benchmark::State& state, int escapement, int bkMode) {
    UseFixtureFonts();
    Bitmap target(1024, 768);
    HFONT font = TwelvePoint(escapement);
    HGDIOBJ old = SelectObject(target.dc, font);
    SetBkMode(target.dc, bkMode);
    int y = 0;
    for (auto _ : state) {
        // Rotated text climbs to the right, so it starts well inside the bitmap instead of at the
        // left edge.
        TextOutA(target.dc, escapement ? 400 : 4, escapement ? 600 : y, kLine, kLength);
        // Lines step by 17 pixels, one more than the font height. After y = 731 the next value is
        // 748 % 740 = 8, so later rounds fall on other rows.
        y = (y + 17) % 740;
    }
    state.counters["glyphs/s"] =
        benchmark::Counter(double(state.iterations()) * kLength, benchmark::Counter::kIsRate);
    SelectObject(target.dc, old);
    DeleteObject(font);
}

void BM_TextOutGlyphs12pt(benchmark::State& state) {
    DrawGlyphs(state, 0, TRANSPARENT);
}
void BM_TextOutGlyphs12ptOpaque(benchmark::State& state) {
    DrawGlyphs(state, 0, OPAQUE);
}
void BM_TextOutGlyphs12ptRotated45(benchmark::State& state) {
    DrawGlyphs(state, 450, TRANSPARENT);
}

void BM_GetTextExtentPoint32(benchmark::State& state) {
    UseFixtureFonts();
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = TwelvePoint();
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    for (auto _ : state) {
        // Only the first 12 characters are measured, "The quick br".
        GetTextExtentPoint32A(dc, kLine, 12, &size);
        benchmark::DoNotOptimize(size);
    }
    state.counters["calls/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

// The engine creates, selects and deletes a font for every run it draws.
void BM_CreateSelectDeleteFont(benchmark::State& state) {
    UseFixtureFonts();
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE size{};
    for (auto _ : state) {
        HFONT font = TwelvePoint();
        HGDIOBJ old = SelectObject(dc, font);
        GetTextExtentPoint32A(dc, "x", 1, &size);
        // The old font must be back in the DC before the delete, or each pass would try to delete
        // a font still in use.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    state.counters["fonts/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    DeleteDC(dc);
}

} // namespace

BENCHMARK(BM_TextOutGlyphs12pt);
BENCHMARK(BM_TextOutGlyphs12ptOpaque);
BENCHMARK(BM_TextOutGlyphs12ptRotated45);
BENCHMARK(BM_GetTextExtentPoint32);
BENCHMARK(BM_CreateSelectDeleteFont);
