// Metafile recording, writing and playback of a drawing of many small shapes, as the export
// and the placed pictures make them.
#include "platform/win32.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Records a fixed pattern of polygons and rectangles into metafiles and plays one back. DrawShapes
// issues the same calls to whichever DC it gets, and the two recording benchmarks differ only in
// the kind of metafile around it. The playback benchmark records once, keeps the raw bytes, and
// rebuilds and plays a metafile from them on each pass. One counted item is a polygon and a
// rectangle with their own pen and brush.
void DrawShapes(HDC dc, int count) {
    // The mode comes first, because the fixed mapping modes ignore a window extent.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 8500, 11000, nullptr);
    for (int i = 0; i < count; ++i) {
        HPEN pen = CreatePen(PS_SOLID, i % 4, RGB(i % 256, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(0, i % 256, 128));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        int x = (i * 37) % 8000, y = (i * 91) % 10500;
        POINT p[4] = {{x, y}, {x + 400, y + 50}, {x + 300, y + 400}, {x - 50, y + 300}};
        Polygon(dc, p, 4);
        Rectangle(dc, x, y, x + 200, y + 150);
        // The old pen and brush go back first, since objects still selected should not be deleted.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

void BM_RecordWindowsMetafile(benchmark::State& state) {
    for (auto _ : state) {
        HDC dc = CreateMetaFileA(nullptr);
        DrawShapes(dc, int(state.range(0)));
        // Closing ends the recording DC and yields a handle that must be deleted; that delete is
        // timed too.
        HMETAFILE mf = CloseMetaFile(dc);
        benchmark::DoNotOptimize(mf);
        DeleteMetaFile(mf);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordWindowsMetafile)->Arg(1000);

void BM_RecordEnhancedMetafile(benchmark::State& state) {
    for (auto _ : state) {
        HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        DrawShapes(dc, int(state.range(0)));
        HENHMETAFILE mf = CloseEnhMetaFile(dc);
        benchmark::DoNotOptimize(mf);
        DeleteEnhMetaFile(mf);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordEnhancedMetafile)->Arg(1000);

// Reading and playing the bytes into an 816 x 1056 bitmap (a letter page at 96 dpi).
void BM_PlayWindowsMetafile(benchmark::State& state) {
    HDC recording = CreateMetaFileA(nullptr);
    DrawShapes(recording, int(state.range(0)));
    HMETAFILE mf = CloseMetaFile(recording);
    // The first call, without a buffer, returns the size; the second fills the vector.
    std::vector<BYTE> bytes(GetMetaFileBitsEx(mf, 0, nullptr));
    GetMetaFileBitsEx(mf, UINT(bytes.size()), bytes.data());
    DeleteMetaFile(mf);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(816, 1056, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetMapMode(dc, MM_ANISOTROPIC);
    // The recording sets the window extent and this the viewport: 1000 units become 1000 * 816 /
    // 8500 = 96 pixels.
    SetViewportExtEx(dc, 816, 1056, nullptr);
    for (auto _ : state) {
        HMETAFILE copy = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
        benchmark::DoNotOptimize(PlayMetaFile(dc, copy));
        DeleteMetaFile(copy);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(BM_PlayWindowsMetafile)->Arg(1000);

} // namespace
