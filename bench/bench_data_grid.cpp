// The data grid over 10,000 records, as the chart data page sets it up (a text column and
// thirteen float columns): a step down at the bottom row (the view scrolls), a page down, a jump
// of the thumb, a key that opens the cell editor and Enter that stores it, and a whole repaint,
// each with the painting it causes.
#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"
#include "toolkit/data_grid.h"
#include "toolkit/window_registry.h"
#include "toolkit/xlib_window.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kRecords = 10000;
constexpr int kFloats = 13;

HINSTANCE Instance() {
    return reinterpret_cast<HINSTANCE>(0x400000);
}

struct ChartRow {
    char label[32];
    float values[kFloats];
};

struct Grid {
    Grid() {
        platform::testing::UseHeadless();
        ClearWindowRegistry();
        GetWindowRegistry().instance = Instance();
        frame = new XLibWindow(Instance(), nullptr, "bench");
        frame->x = frame->y = 0;
        frame->w = 800;
        frame->h = 600;
        table = new XLibTable(frame, "", 4152, 1, 85, 760, 480, 0x0110143F);
        frame->Create();
        table->SetColumnCount(kFloats + 1);
        TableColumn label;
        label.type = ColumnChars;
        label.size = 32;
        table->SetColumn(0, label);
        TableColumnLayout layout;
        layout.width = 120;
        layout.style = kColumnEditable;
        layout.background = 3;
        table->SetColumnLayout(0, layout);
        for (int i = 1; i <= kFloats; ++i) {
            TableColumn value;
            value.type = ColumnFloat;
            value.decimals = 2;
            table->SetColumn(i, value);
            TableColumnLayout right;
            right.width = 96;
            right.style = kColumnEditable | kColumnRight;
            table->SetColumnLayout(i, right);
        }
        for (int r = 0; r < kRecords; ++r) {
            ChartRow row{};
            std::snprintf(row.label, sizeof row.label, "Row %d", r + 1);
            for (int i = 0; i < kFloats; ++i) row.values[i] = static_cast<float>(r * i) / 7.0f;
            InsertLine(&records, nullptr, &row, sizeof row, 1);
        }
        table->SetRecordList(&records);
        table->MoveCursor(0, 0, 0, 0);
        SetFocus(table->grid->hwnd);
        Pump();
    }
    ~Grid() {
        frame->Destroy();
        FreeLineList(&records);
    }
    // Runs what is queued, then paints what is invalid at once (the loop driver's pump does not
    // count a repainted window as progress twice in a row).
    void Pump() {
        platform::testing::PumpUntilIdle();
        RedrawWindow(frame->hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    void Scroll(int code, int position = 0) {
        SendMessageA(table->hwnd, WM_VSCROLL, MAKEWPARAM(code, position), 0);
        Pump();
    }
    XLibWindow* frame = nullptr;
    XLibTable* table = nullptr;
    LineList records = nullptr;
};

void BM_GridLineDownAtTheBottomRow(benchmark::State& state) {
    Grid g;
    g.Scroll(SB_PAGEDOWN);
    for (auto _ : state) {
        if (g.table->GetCurrentRecord() == kRecords - 1) g.Scroll(SB_TOP), g.Scroll(SB_PAGEDOWN);
        g.Scroll(SB_LINEDOWN);
    }
    state.counters["rows"] = g.table->grid->VisibleRows();
}
BENCHMARK(BM_GridLineDownAtTheBottomRow);

void BM_GridPageDown(benchmark::State& state) {
    Grid g;
    for (auto _ : state) {
        if (g.table->GetCurrentRecord() == kRecords - 1) g.Scroll(SB_TOP);
        g.Scroll(SB_PAGEDOWN);
    }
}
BENCHMARK(BM_GridPageDown);

void BM_GridThumbAcrossTheList(benchmark::State& state) {
    Grid g;
    int position = 0;
    for (auto _ : state) {
        position = (position + 379) % 1001; // jumps of about 3,800 records
        g.Scroll(SB_THUMBTRACK, position);
    }
}
BENCHMARK(BM_GridThumbAcrossTheList);

void BM_GridEditACellAndStoreIt(benchmark::State& state) {
    Grid g;
    g.Scroll(SB_THUMBTRACK, 500);
    SendMessageA(g.table->hwnd, WM_HSCROLL, SB_LINERIGHT, 0);
    for (auto _ : state) {
        SendMessageA(g.table->grid->hwnd, WM_KEYDOWN, '7', 0);
        SendMessageA(g.table->grid->edit->hwnd, WM_KEYDOWN, VK_RETURN, 0);
        g.Pump();
    }
}
BENCHMARK(BM_GridEditACellAndStoreIt);

void BM_GridRepaintAll(benchmark::State& state) {
    Grid g;
    g.Scroll(SB_THUMBTRACK, 700);
    for (auto _ : state) {
        InvalidateRect(g.table->grid->hwnd, nullptr, FALSE);
        g.Pump();
    }
}
BENCHMARK(BM_GridRepaintAll);

} // namespace
