// Text through the engine: QOF glyphs built, flattened and filled by the engine and TrueType runs
// drawn by the system, in glyphs per second on a 96-dpi bitmap; text along a curve; a text block
// laid out and drawn; font requests (cache hits, QOF loads). Runs on the fixed test font set and
// the Blocks test font when they are there.
#include "base/line_list.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/font_cache.h"
#include "engine/font_metrics.h"
#include "engine/loaded_font.h"
#include "engine/text_block.h"
#include "engine/text_drawing.h"
#include "engine/text_on_curve.h"
#include "engine/text_style_sheet.h"
#include "platform/gdi/font_library.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// DosFolder puts "C:" straight in front of this path, so the source directory macro has to hold an
// absolute one.
const std::filesystem::path kFixtures =
    std::filesystem::path(TESSALYNE_SOURCE_DIR) / "tests" / "fixtures" / "fonts";

// The Blocks font has glyphs for A, B, C and i only; the others advance without ink.
const char kQofLine[] = "ABCi ABCi ABCi ABCi ABCi ABCi ABCi ABCi ABCi ABCi ABCi";
// 54 characters, spaces included; the glyph counters count the spaces too.
const char kLine[] = "The quick brown fox jumps over the lazy dog 0123456789";

// Has to run before a system face is requested by name. The work is done on the first call only.
// Without a fonts.conf the flag still goes up, and names resolve against the fonts the platform
// already has.
void UseFixtureFonts() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::filesystem::path conf = kFixtures / "fonts.conf";
    if (std::filesystem::exists(conf)) platform::FontUseConfigFile(conf.c_str());
}

// Turns a host path into the drive-letter form passed to GetFont: "/src/fonts/qof" becomes
// "C:\src\fonts\qof".
std::string DosFolder(const std::filesystem::path& path) {
    std::string dos = "C:" + path.string();
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

// An off-screen bitmap with a drawing context on it. It owns the DC and the bitmap, so it has to
// outlive every draw through context.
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
        // The negative height makes the bitmap top-down: row 0 is the top line, matching the
        // downward y of the drawing code.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
        InitDrawingContext(nullptr, dc, &context, kOutputPlainWindow);
        // The clip call takes no context. The rectangle is the whole bitmap, so a new Target
        // replaces whatever clip an earlier benchmark set.
        const RECT all{0, 0, w, h};
        SetClipMode(&all, 1);
    }
    ~Target() {
        // GDI does not delete a bitmap while it is selected into a DC, so the original object goes
        // back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// Names the file itself, so callers need no UseFixtureFonts. The caller releases the font.
LoadedFont* BlocksFont() {
    char folder[260];
    std::strcpy(folder, DosFolder(kFixtures / "qof").c_str());
    return GetFont(folder, "BLOCKS.QOF", 1);
}

// Shared body of the straight-line benchmarks. The caller keeps ownership of font, whose size is
// changed in place.
void DrawLines(benchmark::State& state, LoadedFont* font, const char* line, float size) {
    if (!font) {
        state.SkipWithError("font not found");
        return;
    }
    Target target(1024, 768);
    font->spec.size = size;
    const int length = static_cast<int>(std::strlen(line));
    float y = 0.0f;
    // Points to pixels at 96 dpi: 12 pt gives a 16-pixel step, 72 pt gives 96.
    const float step = size * 96.0f / 72.0f;
    for (auto _ : state) {
        y += step;
        // Wraps to the first line before the text leaves the 768-pixel bitmap: at 12 pt the last
        // baseline is 752, at 72 pt it is 672.
        if (y > 760.0f) y = step;
        benchmark::DoNotOptimize(DrawString(&target.context, font, 4.0f, y, line));
    }
    state.counters["glyphs/s"] =
        benchmark::Counter(double(state.iterations()) * length, benchmark::Counter::kIsRate);
}

void BM_QofText12pt(benchmark::State& state) {
    LoadedFont* font = BlocksFont();
    DrawLines(state, font, kQofLine, 12.0f);
    ReleaseFont(&font);
}

// The same line at six times the size, which shifts the weight from work per glyph to filled area.
void BM_QofText72pt(benchmark::State& state) {
    LoadedFont* font = BlocksFont();
    DrawLines(state, font, kQofLine, 72.0f);
    ReleaseFont(&font);
}

void BM_TrueTypeText12pt(benchmark::State& state) {
    UseFixtureFonts();
    LoadedFont* font = GetFont(nullptr, "Arial", 1);
    DrawLines(state, font, kLine, 12.0f);
    ReleaseFont(&font);
    // Comes after the release, so no font is still held when the cache is emptied.
    FreeFontCache();
}

void BM_TextOnCurve(benchmark::State& state) {
    UseFixtureFonts();
    LoadedFont* font = GetFont(nullptr, "Arial", 1);
    Target target(1024, 768);
    font->spec.size = 18.0f;
    // Four x, y pairs in pixels, copied as raw floats, so path.points has to hold at least eight
    // of them.
    const float points[8] = {40, 600, 300, 100, 700, 100, 980, 600};
    for (auto _ : state) {
        // Path and run are built afresh in every pass, so nothing RenderTextRun leaves in them
        // carries over. The two scale lookups are therefore part of the measured time.
        TextPath path{};
        std::memcpy(path.points, points, sizeof points);
        TextRun run{};
        run.scaleX = GetFontScaleX(&target.context, font);
        run.scaleY = GetFontScaleY(&target.context, font);
        run.flatness = 2;
        benchmark::DoNotOptimize(RenderTextRun(&target.context, font, &run, kLine, 1.0f, &path));
    }
    // sizeof counts the terminating zero, hence the minus one.
    state.counters["glyphs/s"] = benchmark::Counter(double(state.iterations()) * (sizeof kLine - 1),
                                                    benchmark::Counter::kIsRate);
    ReleaseFont(&font);
    FreeFontCache();
}

// A page of body text: 40 lines of 60 characters broken into a 6.5-inch frame.
void BM_TextBlockPage(benchmark::State& state) {
    UseFixtureFonts();
    Target target(1024, 1400);
    TextStyleSheet sheet;
    InitTextStyleSheet(&sheet);
    TextStyleTag& body = sheet.tags[0];
    body.font.kind = FontKindTrueType;
    // With the file name empty, the face name below identifies the font.
    body.font.fileName[0] = '\0';
    std::strcpy(body.font.faceName, "Times New Roman");
    body.font.size = 11.0f;
    body.alignment = 3;
    LineList lines = nullptr;
    TextLine* last = nullptr;
    const char* text = "Text blocks flow their paragraphs into the frame, line by line.";
    // Passing the previous line back in builds the list in order. Every eighth line is empty (i =
    // 7, 15, 23, 31, 39), which leaves 35 lines with text.
    for (int i = 0; i < 40; ++i) last = InsertLine(&lines, last, (i % 8 == 7) ? "" : text, 0, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DrawTextBlock(&target.context, &sheet, lines, 40, 40, 40 + 624, 1360, 0));
    state.counters["pages/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    FreeLineList(&lines);
    FreeFontCache();
}

void BM_GetFontCacheHit(benchmark::State& state) {
    UseFixtureFonts();
    // Requested before timing starts and held past the loop, so the release inside the loop is
    // never the last one for this font.
    LoadedFont* held = GetFont(nullptr, "Arial", 1);
    for (auto _ : state) {
        LoadedFont* font = GetFont(nullptr, "Arial", 1);
        ReleaseFont(&font);
    }
    state.counters["requests/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    ReleaseFont(&held);
    FreeFontCache();
}

void BM_GetFontNewFace(benchmark::State& state) {
    UseFixtureFonts();
    const char* faces[] = {"Arial", "Courier New", "Times New Roman"};
    // The settings are shared by the whole process, so the full option word is saved here and put
    // back after the loop.
    const std::uint32_t options = GetSettings()->options;
    GetSettings()->options &= ~OptionFontCache10;
    int i = 0;
    for (auto _ : state) {
        // Three faces through two slots: every request misses.
        LoadedFont* font = GetFont(nullptr, faces[i++ % 3], 1);
        ReleaseFont(&font);
    }
    state.counters["faces/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    GetSettings()->options = options;
    FreeFontCache();
}

// BlocksFont builds the folder string on each call, so the rate includes that work as well as the
// font request.
void BM_GetFontQofFile(benchmark::State& state) {
    for (auto _ : state) {
        LoadedFont* font = BlocksFont();
        benchmark::DoNotOptimize(font);
        ReleaseFont(&font);
    }
    state.counters["loads/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_QofText12pt);
BENCHMARK(BM_QofText72pt);
BENCHMARK(BM_TrueTypeText12pt);
BENCHMARK(BM_TextOnCurve);
BENCHMARK(BM_TextBlockPage);
BENCHMARK(BM_GetFontCacheHit);
BENCHMARK(BM_GetFontNewFace);
BENCHMARK(BM_GetFontQofFile);
