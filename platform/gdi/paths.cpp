/*
 * Runs the path bracket of a DC as a small state machine: BeginPath clears the record and opens
 * it, EndPath closes it, and the fill, stroke, clip and region calls accept only a closed path and
 * leave the record cleared. When the DC has a recorder, the bracket, drawing and clip calls are
 * handed to it and the DC's own path record is not touched. Drawing goes through DrawContours,
 * while clips and regions go through PathInterior.
 */
#include "platform/gdi/paths.h"

#include "platform/gdi/primitives.h"
#include "platform/gdi/region_object.h"
#include "platform/gdi/scan_converter.h"

namespace platform {

// Reads the fill mode when the interior is asked for, so a mode set after EndPath still counts.
Region PathInterior(DeviceContext& dc, const RECT& limit) {
    return ContoursRegion(dc.Path().figures, dc.State().fillMode, limit);
}

} // namespace platform

using namespace platform;

namespace {

bool Closed(DeviceContext* dc) {
    return dc->Path().stage == PathRecord::Stage::Closed;
}

// Draws the closed path's figures (those of at least two points) and consumes the path.
BOOL DrawPath(DeviceContext* dc, bool fill, bool stroke) {
    if (!Closed(dc)) return FALSE;
    // Copies rather than references, because Clear empties the record before DrawContours runs.
    // The two lists stay parallel: a skipped figure drops its closed flag as well. With no figure
    // left the call still consumes the path and returns TRUE.
    std::vector<std::vector<POINT>> figures;
    std::vector<bool> closed;
    const PathRecord& path = dc->Path();
    for (std::size_t i = 0; i < path.figures.size(); ++i) {
        if (path.figures[i].size() < 2) continue;
        figures.push_back(path.figures[i]);
        closed.push_back(path.figureClosed[i]);
    }
    dc->Path().Clear();
    DrawContours(*dc, figures, closed, fill, stroke);
    return TRUE;
}

} // namespace

BOOL WINAPI BeginPath(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->BeginPath();
    dc->Path().Clear();
    dc->Path().stage = PathRecord::Stage::Open;
    return TRUE;
}

BOOL WINAPI EndPath(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->EndPath();
    if (dc->Path().stage != PathRecord::Stage::Open) return FALSE;
    dc->Path().stage = PathRecord::Stage::Closed;
    // Ends the current figure without marking it closed, so a stroke can still tell it from one
    // ended by CloseFigure.
    dc->Path().figureOpen = false;
    return TRUE;
}

BOOL WINAPI AbortPath(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->AbortPath();
    dc->Path().Clear();
    return TRUE;
}

BOOL WINAPI CloseFigure(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->CloseFigure();
    PathRecord& path = dc->Path();
    // The figureOpen test also guards back() below, which needs at least one figure in the list.
    if (path.stage != PathRecord::Stage::Open || !path.figureOpen) return FALSE;
    path.figureClosed.back() = true;
    path.figureOpen = false;
    return TRUE;
}

BOOL WINAPI FillPath(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->FillPath();
    return DrawPath(dc, true, false);
}

BOOL WINAPI StrokePath(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->StrokePath();
    return DrawPath(dc, false, true);
}

BOOL WINAPI StrokeAndFillPath(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->StrokeAndFillPath();
    return DrawPath(dc, true, true);
}

BOOL WINAPI SelectClipPath(HDC hdc, int mode) {
    DeviceContext* dc = LookupDc(hdc);
    // The mode is checked before the recorder is asked, so a bad mode fails the same way on both
    // routes.
    if (!dc || mode < RGN_AND || mode > RGN_COPY) return FALSE;
    if (dc->Recorder()) return dc->Recorder()->SelectClipPath(mode);
    if (!Closed(dc)) return FALSE;
    // The clip never reaches beyond the device, so the interior is only needed there.
    Region interior = PathInterior(*dc, dc->DeviceClip().Bounds());
    // The interior has to be computed before this, since it is built from the figures that Clear
    // drops.
    dc->Path().Clear();
    dc->CombineClip(interior, mode);
    return TRUE;
}

HRGN WINAPI PathToRegion(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !Closed(dc)) return nullptr;
    Region interior = PathInterior(*dc, UnlimitedRect());
    dc->Path().Clear();
    return NewRegionHandle(std::move(interior));
}
