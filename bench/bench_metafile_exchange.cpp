// Costs of drawings as metafiles: rendering a drawing of 2,000 objects into a Windows and an
// enhanced metafile, and reading such a metafile back as objects through the object writer.
#include "base/line_list.h"
#include "editor/editor_hook_setup.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "engine/metafile_import.h"
#include "engine/metafile_output.h"
#include "platform/testing/headless_session.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// Times the trip of a drawing into a metafile and back. Setup fills the shared drawing document
// with a grid of shapes and clears it again when the benchmark ends. One benchmark renders that
// document to either kind of metafile; the other renders it once, keeps the bytes and converts
// them back into the same document on each pass. Both therefore rely on a Setup object living for
// their whole run.
constexpr int kObjects = 2000;

// kObjects shapes over an A4 page: rectangles, ellipses and curves in turn.
void FillDrawing(LineList* list) {
    auto add = [list](const char* line) { InsertLine(list, GetLastLine(*list), line, 0, 1); };
    add(";EOH");
    char line[128];
    for (int i = 0; i < kObjects; ++i) {
        add("SS");
        // The grid has 50 columns and 40 rows: object 1999 is in column 49 and row 39, at
        // 7550,9950.
        std::snprintf(line, sizeof line, "TR %d,%d", 200 + (i % 50) * 150, 200 + (i / 50) * 250);
        add(line);
        add("SC 1,1");
        std::snprintf(line, sizeof line, "GX %d,1677721600,%d,0,0,0,1,0", i % 3 == 0 ? 1 : 0,
                      (i % 7) << 8);
        add(line);
        add(i % 3 == 0   ? "RE -50,60,50,-60,0"
            : i % 3 == 1 ? "CI 0,0,50,60,0"
                         : "CU -50,-60,-50,60,50,60,50,-60");
        add("RS");
    }
}

struct Setup {
    Setup() {
        platform::testing::UseHeadless();
        SetDefaultSettings(GetSettings());
        InstallEditorHooks();
        // FillDrawing appends after the last line, so the document is emptied first; otherwise
        // older lines would stay in front.
        ClearDrawing(GetDrawingDocument(), 1);
        FillDrawing(&GetDrawingDocument()->drawing);
    }
    ~Setup() { ClearDrawing(GetDrawingDocument(), 1); }
};

void BM_RenderMetafile(benchmark::State& state) {
    Setup setup;
    // 0 asks for a Windows metafile and 1 for an enhanced one. The same value picks the delete
    // call below, which must match the kind of handle.
    const auto enhanced = static_cast<std::int16_t>(state.range(0));
    for (auto _ : state) {
        HANDLE handle = nullptr;
        std::int32_t left, top, right, bottom;
        std::int16_t units;
        RenderMetafile(GetDrawingDocument(), &handle, &left, &top, &right, &bottom, &units,
                       enhanced);
        if (enhanced)
            DeleteEnhMetaFile(static_cast<HENHMETAFILE>(handle));
        else
            DeleteMetaFile(static_cast<HMETAFILE>(handle));
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_RenderMetafile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The drawing's own metafile read back into an empty drawing each round.
void BM_ConvertMetafile(benchmark::State& state) {
    Setup setup;
    HANDLE handle = nullptr;
    std::int32_t left, top, right, bottom;
    std::int16_t units;
    RenderMetafile(GetDrawingDocument(), &handle, &left, &top, &right, &bottom, &units, 0);
    HMETAFILE metafile = static_cast<HMETAFILE>(handle);
    std::vector<std::uint8_t> bits(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data());
    // The bytes are a separate copy, so the metafile can go before the timed loop.
    DeleteMetaFile(metafile);
    for (auto _ : state) {
        // Clearing keeps rounds from piling up objects, and its cost is part of the timing. The
        // first round also removes the shapes from Setup.
        ClearDrawing(GetDrawingDocument(), 1);
        ConvertMetafile(GetDrawingDocument(), bits.data(), bits.size(), MM_ANISOTROPIC,
                        right - left, bottom - top);
    }
    state.counters["bytes"] = static_cast<double>(bits.size());
}
BENCHMARK(BM_ConvertMetafile)->Unit(benchmark::kMillisecond);

} // namespace
