// The seam for recording device contexts (metafiles). A recording DC keeps its state like any DC
// (so queries and SelectObject answer as usual) but draws nothing: every GDI entry point hands
// its call, in logical units exactly as the program made it, to the DC's recorder.
//
// State calls arrive after the DC's own state has changed and only when the change succeeded;
// drawing calls arrive instead of drawing and their result is the call's result. Each method
// does nothing and succeeds by default, so a recorder overrides what its format keeps.
// Queries on a recording DC answer as the screen would (GetDeviceCaps), GetPixel fails.
#pragma once

#include "platform/gdi/gdi_object.h"

namespace platform {

class DeviceContext;

class DcRecorder {
public:
    virtual ~DcRecorder() = default;

    // State.
    virtual void SaveDC() {}
    virtual void RestoreDC(int /*level*/) {}
    virtual void SelectObject(GdiObject& /*object*/) {}
    virtual void SetBkMode(int /*mode*/) {}
    virtual void SetBkColor(COLORREF /*colour*/) {}
    virtual void SetTextColor(COLORREF /*colour*/) {}
    virtual void SetTextAlign(UINT /*align*/) {}
    virtual void SetROP2(int /*rop2*/) {}
    virtual void SetPolyFillMode(int /*mode*/) {}
    virtual void SetStretchBltMode(int /*mode*/) {}
    virtual void SetMapMode(int /*mode*/) {}
    virtual void SetWindowOrg(int /*x*/, int /*y*/) {}
    virtual void SetWindowExt(int /*x*/, int /*y*/) {}
    virtual void SetViewportOrg(int /*x*/, int /*y*/) {}
    virtual void SetViewportExt(int /*x*/, int /*y*/) {}
    virtual void IntersectClipRect(int /*l*/, int /*t*/, int /*r*/, int /*b*/) {}
    virtual void ExcludeClipRect(int /*l*/, int /*t*/, int /*r*/, int /*b*/) {}
    // region is null when the clip is removed; it is in device units.
    virtual void SelectClipRgn(const GdiObject* /*region*/, int /*mode*/) {}

    // Paths. A recorder that keeps no paths returns FALSE from BeginPath.
    virtual BOOL BeginPath() { return TRUE; }
    virtual BOOL EndPath() { return TRUE; }
    virtual BOOL AbortPath() { return TRUE; }
    virtual BOOL CloseFigure() { return TRUE; }
    virtual BOOL FillPath() { return TRUE; }
    virtual BOOL StrokePath() { return TRUE; }
    virtual BOOL StrokeAndFillPath() { return TRUE; }
    virtual BOOL SelectClipPath(int /*mode*/) { return TRUE; }

    // Drawing, in logical units.
    virtual BOOL MoveTo(int /*x*/, int /*y*/) { return TRUE; }
    virtual BOOL LineTo(int /*x*/, int /*y*/) { return TRUE; }
    virtual BOOL Polyline(const POINT* /*points*/, int /*count*/) { return TRUE; }
    virtual BOOL Polygon(const POINT* /*points*/, int /*count*/) { return TRUE; }
    virtual BOOL PolyPolygon(const POINT* /*points*/, const INT* /*counts*/, int /*n*/) {
        return TRUE;
    }
    virtual BOOL Rectangle(int /*l*/, int /*t*/, int /*r*/, int /*b*/) { return TRUE; }
    virtual BOOL Ellipse(int /*l*/, int /*t*/, int /*r*/, int /*b*/) { return TRUE; }
    virtual BOOL RoundRect(int /*l*/, int /*t*/, int /*r*/, int /*b*/, int /*w*/, int /*h*/) {
        return TRUE;
    }
    // kind is 0 Arc, 1 Chord, 2 Pie.
    virtual BOOL ArcShape(int /*kind*/, int /*l*/, int /*t*/, int /*r*/, int /*b*/, int /*x1*/,
                          int /*y1*/, int /*x2*/, int /*y2*/) {
        return TRUE;
    }
    virtual BOOL FillRect(const RECT& /*rect*/, GdiObject& /*brush*/) { return TRUE; }
    virtual BOOL FrameRect(const RECT& /*rect*/, GdiObject& /*brush*/) { return TRUE; }
    virtual BOOL InvertRect(const RECT& /*rect*/) { return TRUE; }
    virtual BOOL PatBlt(int /*x*/, int /*y*/, int /*w*/, int /*h*/, DWORD /*rop*/) { return TRUE; }
    virtual BOOL SetPixel(int /*x*/, int /*y*/, COLORREF /*colour*/) { return TRUE; }
    // The source pixels are read from source (a raster DC) during the call; the rectangle
    // sx, sy, sw, sh is in the source's logical units.
    virtual BOOL StretchBlt(int /*x*/, int /*y*/, int /*w*/, int /*h*/, DeviceContext* /*source*/,
                            int /*sx*/, int /*sy*/, int /*sw*/, int /*sh*/, DWORD /*rop*/) {
        return TRUE;
    }
    virtual BOOL StretchDIBits(int /*x*/, int /*y*/, int /*w*/, int /*h*/, int /*sx*/, int /*sy*/,
                               int /*sw*/, int /*sh*/, const void* /*bits*/,
                               const BITMAPINFO* /*info*/, DWORD /*rop*/) {
        return TRUE;
    }
    // Text, for the text unit: TextOutA and ExtTextOutA hand their calls here.
    virtual BOOL TextOut(int /*x*/, int /*y*/, const char* /*text*/, int /*count*/) { return TRUE; }
    virtual BOOL ExtTextOut(int /*x*/, int /*y*/, UINT /*options*/, const RECT* /*rect*/,
                            const char* /*text*/, UINT /*count*/, const INT* /*dx*/) {
        return TRUE;
    }
};

} // namespace platform
