// The interpreter: lines run per second (a drawing without a device, and a loop program with
// variables), and a full render of a 10,000-object drawing onto a 1600 x 1200 memory surface,
// next to Ghostscript rendering the same page from a PostScript file written here.
#include "base/line_list.h"
#include "engine/app_settings.h"
#include "engine/cmyk_color.h"
#include "engine/drawing_context.h"
#include "engine/qek_interpreter.h"
#include "engine/render_entries.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Measures one generated page of shapes in several ways, and a small loop program on its own.
// MakeShapes builds a repeatable list, which MakeDrawing turns into lines for the interpreter and
// WritePostScript into a temporary file for an external gs process. The in-process benchmarks
// build their line list before the timed loop, run it on each pass, turn the counts into rates and
// free the list at the end. The two Ghostscript benchmarks share one runner, which times the whole
// process from outside.
constexpr int kWidth = 1600;
constexpr int kHeight = 1200;
constexpr int kObjects = 10000;
// The page in drawing units at 96 dpi: 1600 x 1200 pixels.
constexpr double kPageWidth = kWidth * 1000.0 / 96.0;
constexpr double kPageHeight = kHeight * 1000.0 / 96.0;

// One object of the drawing: its kind, place, size and colours.
struct Shape {
    int kind; // 0 rectangle, 1 ellipse, 2 path, 3 curve, 4 line
    double x, y, w, h;
    int cyan, magenta, yellow;
};

std::vector<Shape> MakeShapes() {
    std::vector<Shape> shapes;
    // The fixed seed gives the same shapes on each call, so the interpreter and Ghostscript start
    // from equal data. The page also depends on the order of the next calls below: reordering them
    // changes it.
    unsigned seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        // The low 8 bits are dropped because the low bits of such a generator repeat after a short
        // period. The result lies in 0 to n - 1, so n must be above zero.
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    for (int i = 0; i < kObjects; ++i) {
        Shape s;
        s.kind = i % 5;
        s.w = 100 + next(900);
        s.h = 100 + next(900);
        // The size is drawn first because it limits the place. The page is about 16,667 units
        // wide, so a width of 999 leaves x in 0 to 15,666 and the object ends on the page.
        s.x = next(static_cast<int>(kPageWidth - s.w));
        s.y = next(static_cast<int>(kPageHeight - s.h));
        s.cyan = next(101);
        s.magenta = next(101);
        s.yellow = next(101);
        shapes.push_back(s);
    }
    return shapes;
}

LineList MakeDrawing(const std::vector<Shape>& shapes, int* lineCount) {
    LineList list = nullptr;
    TextLine* last = nullptr;
    int count = 0;
    auto add = [&](const std::string& text) {
        // The line just added is the anchor for the next one, which keeps the drawing in call
        // order.
        last = InsertLine(&list, last, text.c_str(), 0, 1);
        ++count;
    };
    char line[256];
    add(";EOH");
    const unsigned pen = MakeCmyk(0, 0, 0, 100);
    for (const Shape& s : shapes) {
        const unsigned fill = MakeCmyk(s.cyan, s.magenta, s.yellow, 0);
        const int w = static_cast<int>(s.w), h = static_cast<int>(s.h);
        add("SS");
        std::snprintf(line, sizeof line, "TR %d,%d", static_cast<int>(s.x), static_cast<int>(s.y));
        add(line);
        add("SC 1,1");
        std::snprintf(line, sizeof line, "FR %d,%d", w, h);
        add(line);
        std::snprintf(line, sizeof line, "GX %d,%u,%u,0,0,1,2,0", s.kind >= 3 ? 0 : 1, pen, fill);
        add(line);
        switch (s.kind) {
        case 0:
            std::snprintf(line, sizeof line, "RE 0,0,%d,%d,0", w, h);
            add(line);
            break;
        case 1:
            std::snprintf(line, sizeof line, "CI %d,%d,%d,%d,0", w / 2, h / 2, w / 2, h / 2);
            add(line);
            break;
        case 2:
            add("MT 0,0");
            std::snprintf(line, sizeof line, "LT %d,0", w);
            add(line);
            std::snprintf(line, sizeof line, "LT %d,%d", w / 2, h);
            add(line);
            break;
        case 3:
            // Integer division cuts the control points down: a width of 200 gives 66 here, while
            // the PostScript page rounds the same third to 67.
            std::snprintf(line, sizeof line, "CU 0,0,%d,%d,%d,%d,%d,0", w / 3, h, 2 * w / 3, h, w);
            add(line);
            break;
        default:
            std::snprintf(line, sizeof line, "LI 0,0,%d,%d,0", w, h);
            add(line);
            break;
        }
        // A path object takes nine lines and the other kinds seven. With 2,000 objects of each
        // kind and the header line, the count reaches 74,001.
        add("RS");
    }
    *lineCount = count;
    return list;
}

// The same page for Ghostscript: points at 72 per inch, the page 1200 x 900 points.
std::string WritePostScript(const std::vector<Shape>& shapes, bool empty = false) {
    // mkstemp replaces the X characters in place, so this must be a writable array. It also
    // creates the file, which is then reopened by name for buffered writing.
    char path[] = "/tmp/tessalyne-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "";
    close(fd);
    std::FILE* f = std::fopen(path, "w");
    if (!f) return "";
    // Drawing units are 1000 to the inch, so 72 / 1000 = 0.072 points each, and 16,666.7 units
    // become 1200 points. rectpath expects x, y, width and height on the stack.
    std::fprintf(f, "%%!PS-Adobe-3.0\n%%%%BoundingBox: 0 0 1200 900\n<< /PageSize [1200 900] >> "
                    "setpagedevice\n/rectpath { newpath 4 2 roll moveto dup 0 exch rlineto exch 0 "
                    "rlineto neg 0 exch rlineto closepath } def\n0.072 0.072 scale 0.75 "
                    "setlinewidth\n");
    for (const Shape& s : shapes) {
        // The empty page keeps the same prologue and showpage, so it differs from the full one by
        // the objects alone.
        if (empty) break;
        // Ink percentages become light: cyan 30 gives red 0.7. Black ink is 0 in the other
        // drawing's fills too, so it needs no term.
        const double r = 1 - s.cyan / 100.0, g = 1 - s.magenta / 100.0, b = 1 - s.yellow / 100.0;
        std::fprintf(f, "gsave %.0f %.0f translate\n", s.x, s.y);
        switch (s.kind) {
        case 0:
            // fill uses up the current path. The inner gsave and grestore bring it back for the
            // stroke.
            std::fprintf(f,
                         "0 0 %.0f %.0f rectpath %.3f %.3f %.3f setrgbcolor gsave fill grestore "
                         "0 setgray stroke\n",
                         s.w, s.h, r, g, b);
            break;
        case 1:
            std::fprintf(f,
                         "gsave %.0f %.0f translate %.0f %.0f scale 0 0 1 0 360 arc grestore %.3f "
                         "%.3f %.3f setrgbcolor gsave fill grestore 0 setgray stroke\n",
                         s.w / 2, s.h / 2, s.w / 2, s.h / 2, r, g, b);
            break;
        case 2:
            std::fprintf(f,
                         "newpath 0 0 moveto %.0f 0 lineto %.0f %.0f lineto %.3f %.3f %.3f "
                         "setrgbcolor gsave fill grestore 0 setgray stroke\n",
                         s.w, s.w / 2, s.h, r, g, b);
            break;
        case 3:
            std::fprintf(f,
                         "newpath 0 0 moveto %.0f %.0f %.0f %.0f %.0f 0 curveto 0 setgray stroke\n",
                         s.w / 3, s.h, 2 * s.w / 3, s.h, s.w);
            break;
        default:
            std::fprintf(f, "newpath 0 0 moveto %.0f %.0f lineto 0 setgray stroke\n", s.w, s.h);
            break;
        }
        std::fprintf(f, "grestore\n");
    }
    std::fprintf(f, "showpage\n");
    std::fclose(f);
    return path;
}

// Owns a memory DC with a 32-bit bitmap of the page size selected into it, for as long as the
// benchmark runs.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Surface() {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        // A negative height makes the rows run from the top down.
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    ~Surface() {
        // The first bitmap goes back before the delete, since GDI does not delete a bitmap that is
        // still selected into a DC.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// Lines per second without a device: parse, state, transforms and attributes of every line.
void BM_RunDrawingWithoutDevice(benchmark::State& state) {
    int lines = 0;
    LineList drawing = MakeDrawing(MakeShapes(), &lines);
    for (auto _ : state) {
        // Each pass starts from a fresh context, so no state carries over; setting it up is part
        // of the measured time.
        DrawingContext context{};
        InitDrawingContext(nullptr, nullptr, &context, kOutputWorld);
        RunQekList(&context, drawing);
        benchmark::DoNotOptimize(context.status);
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    FreeLineList(&drawing);
}
BENCHMARK(BM_RunDrawingWithoutDevice)->Unit(benchmark::kMillisecond);

// A loop program: variables, arithmetic and jumps, 500,000 lines a run.
void BM_RunLoopProgram(benchmark::State& state) {
    LineList program = nullptr;
    TextLine* last = nullptr;
    // The subtraction and addition of 0.5 cancel out, so x grows by the factor 1.0001 a pass and
    // ends near 12.2 after 25,000 passes, far from overflow.
    for (const char* text : {"QD n 0", "QD x 1", "LO 25000", "n += 1", "x *= 1.0001", "GS \"s\"",
                             "EL", "EX", ":s", "x -= 0.5", "x += 0.5", "RT"})
        last = InsertLine(&program, last, text, 0, 1);
    // Per pass: the loop body's 4 lines, the subroutine's 4 and the EndLoop.
    const double lines = 25000.0 * 9.0;
    for (auto _ : state) {
        DrawingContext context{};
        InitDrawingContext(nullptr, nullptr, &context, kOutputWorld);
        RunQekList(&context, program);
        benchmark::DoNotOptimize(context.status);
    }
    state.counters["lines/s"] = benchmark::Counter(lines * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    FreeLineList(&program);
}
BENCHMARK(BM_RunLoopProgram)->Unit(benchmark::kMillisecond);

// The whole page drawn, as the canvas paints it.
void BM_Render10000Objects(benchmark::State& state) {
    int lines = 0;
    LineList drawing = MakeDrawing(MakeShapes(), &lines);
    Surface surface;
    // The settings object is shared, so these values stay in force after this benchmark ends.
    GetSettings()->zoom = 1.0f;
    GetSettings()->options &= ~OptionAbortPolling;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts on a white page, and the clearing is kept out of the measured time.
        PatBlt(surface.dc, 0, 0, kWidth, kHeight, WHITENESS);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            RenderDrawing(nullptr, surface.dc, kOutputWindow, drawing, 0, 0, kWidth, kHeight));
    }
    state.counters["objects/s"] = benchmark::Counter(
        kObjects * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    FreeLineList(&drawing);
}
BENCHMARK(BM_Render10000Objects)->Unit(benchmark::kMillisecond);

// Ghostscript on the same page at the same size (96 dpi, 1600 x 1200), aliased, to a raw image
// that is thrown away; the empty page gives its start-up time.
void RunGhostscript(benchmark::State& state, bool empty) {
    // The check comes before the page is written, so a machine without gs leaves no temporary file
    // behind.
    if (std::system("command -v gs >/dev/null 2>&1") != 0) {
        state.SkipWithError("Ghostscript is not installed");
        return;
    }
    const std::string ps = WritePostScript(MakeShapes(), empty);
    // At 96 dpi, 1200 points make 1200 * 96 / 72 = 1600 pixels, the width of the memory surface.
    // One alpha bit turns smoothing off.
    const std::string command = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r96 "
                                "-dGraphicsAlphaBits=1 -dTextAlphaBits=1 -sOutputFile=/dev/null '" +
                                ps + "'";
    for (auto _ : state) {
        // The work happens in a child process, whose CPU time is not counted as this one's, so
        // wall time is taken and passed on through SetIterationTime.
        const auto start = std::chrono::steady_clock::now();
        const int result = std::system(command.c_str());
        const auto end = std::chrono::steady_clock::now();
        if (result != 0) {
            // The break is needed because a range loop does not end by itself after SkipWithError;
            // the file is still removed below.
            state.SkipWithError("Ghostscript failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    std::remove(ps.c_str());
}
void BM_GhostscriptSamePage(benchmark::State& state) {
    RunGhostscript(state, false);
}
void BM_GhostscriptEmptyPage(benchmark::State& state) {
    RunGhostscript(state, true);
}
// UseManualTime makes the library use the reported times. The count is fixed at 5 because each
// iteration starts a whole process.
BENCHMARK(BM_GhostscriptSamePage)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GhostscriptEmptyPage)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
