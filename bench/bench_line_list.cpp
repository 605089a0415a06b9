// Insert and copy throughput of line lists.
#include "base/line_list.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Appends n drawing-like lines (about 20 bytes each).
void BM_AppendLines(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        LineList list = nullptr;
        TextLine* last = nullptr;
        for (int i = 0; i < n; ++i) last = InsertLine(&list, last, "LT 12345,-6789", 0, 1);
        benchmark::DoNotOptimize(list);
        FreeLineList(&list);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendLines)->Arg(1000)->Arg(100000);

// Inserts before the first line every time: the list pointer moves on each insert.
void BM_InsertAtFront(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        LineList list = nullptr;
        for (int i = 0; i < n; ++i) InsertLine(&list, list, "SS", 0, -1);
        FreeLineList(&list);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertAtFront)->Arg(100000);

// Fixed-size records, as the selection and smart-object lists hold them.
void BM_AppendRecords(benchmark::State& state) {
    struct Record {
        double values[12];
    } record{};
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        LineList list = nullptr;
        TextLine* last = nullptr;
        for (int i = 0; i < n; ++i) last = InsertLine(&list, last, &record, sizeof record, 1);
        FreeLineList(&list);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendRecords)->Arg(10000);

// Copies a whole drawing (the undo snapshot and the refresh on save do this).
void BM_CopyDrawing(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    LineList list = nullptr;
    TextLine* last = nullptr;
    for (int i = 0; i < n; ++i) last = InsertLine(&list, last, "CT 100,200,300,400,500,600", 0, 1);
    for (auto _ : state) {
        LineList copy = CopyLineRange(list, last);
        benchmark::DoNotOptimize(copy);
        FreeLineList(&copy);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * n * 27);
    FreeLineList(&list);
}
BENCHMARK(BM_CopyDrawing)->Arg(100000);

} // namespace
