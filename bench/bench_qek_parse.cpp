// QEK lines parsed per second over a 100,000-line drawing.
#include "base/line_list.h"
#include "engine/qek_command_table.h"
#include "engine/qek_line_parser.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

// A drawing of objects as the editor writes them: a header, then SaveState, Translate, Scale,
// GxSet, a path or shape and ResetState per object.
LineList MakeDrawing(int lines) {
    const char* object[] = {"SS",
                            "TR 4250,-1375",
                            "SC 1.25,0.8",
                            "GX 2,1677721600,255,0,1,3,2,0",
                            "MT -1200,-300",
                            "CT -900,-800,-300,-800,0,-300",
                            "LT 600,450",
                            "LT 1200/10,-300/5",
                            "RE -500,-250,500,250",
                            "RS"};
    LineList list = nullptr;
    TextLine* last = InsertLine(&list, nullptr, ";BRect=0,0,8500,11000", 0, 1);
    last = InsertLine(&list, last, ";EOH", 0, 1);
    for (int i = 2; i < lines; ++i) last = InsertLine(&list, last, object[i % 10], 0, 1);
    return list;
}

void BM_ParseDrawing(benchmark::State& state) {
    LineList list = MakeDrawing(100000);
    auto run = std::make_unique<QekRunState>();
    for (auto _ : state) {
        run->lineNumber = 0;
        for (TextLine* line = list; line; line = line->next) {
            ++run->lineNumber;
            run->line = GetLineText(line);
            benchmark::DoNotOptimize(ParseQekLine(run.get()));
        }
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    FreeLineList(&list);
}
BENCHMARK(BM_ParseDrawing)->Unit(benchmark::kMillisecond);

// The opcode alone, as the editor's walks over a drawing ask for it.
void BM_NodeOpcodes(benchmark::State& state) {
    LineList list = MakeDrawing(100000);
    for (auto _ : state) {
        int sum = 0;
        for (TextLine* line = list; line; line = line->next) sum += GetNodeOpcode(line, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    FreeLineList(&list);
}
BENCHMARK(BM_NodeOpcodes)->Unit(benchmark::kMillisecond);

} // namespace
