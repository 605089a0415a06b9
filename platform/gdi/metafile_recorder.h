// The recorder behind every metafile DC (CreateMetaFileA and CreateEnhMetaFileA): it keeps the
// calls made on the DC as a display list in logical units, from which the WMF and EMF bytes are
// written when the DC is closed.
//
// Objects: selecting a pen, brush or font that the list does not hold yet creates it in the
// lowest free slot first; a stock object is selected as itself (SelectStock). Deleting an
// object (DeleteObject on its handle) records its deletion and frees the slot.
// Bit-block transfers from a raster DC are recorded as StretchDIB with the source pixels copied
// at the time of the call.
#pragma once

#include "platform/gdi/dc_recorder.h"
#include "platform/gdi/metafile_record.h"

#include <map>
#include <string>

namespace platform {

class MetafileRecorder : public DcRecorder {
public:
    enum class Format { Wmf, Emf };

    explicit MetafileRecorder(Format format);
    ~MetafileRecorder() override;
    MetafileRecorder(const MetafileRecorder&) = delete;
    MetafileRecorder& operator=(const MetafileRecorder&) = delete;

    Format Kind() const { return format_; }
    // The DC whose calls arrive here (set once the DC exists).
    void Attach(DeviceContext* dc) { dc_ = dc; }
    MetaList& List() { return list_; }

    // What CreateMetaFileA / CreateEnhMetaFileA were given.
    std::string fileName;  // DOS name, empty for a memory metafile
    bool hasFrame = false; // EMF: the caller's frame (0.01 mm)
    RECT frame{0, 0, 0, 0};
    std::u16string description; // EMF: "application\0picture\0\0", as given

    // An object's handle was deleted: record its deletion if the list holds it.
    void ObjectDeleted(GdiObject& object);

    void SaveDC() override;
    void RestoreDC(int level) override;
    void SelectObject(GdiObject& object) override;
    void SetBkMode(int mode) override { Value(MetaOp::SetBkMode, mode); }
    void SetBkColor(COLORREF colour) override { Value(MetaOp::SetBkColor, std::int32_t(colour)); }
    void SetTextColor(COLORREF colour) override {
        Value(MetaOp::SetTextColor, std::int32_t(colour));
    }
    void SetTextAlign(UINT align) override { Value(MetaOp::SetTextAlign, std::int32_t(align)); }
    void SetROP2(int rop2) override { Value(MetaOp::SetROP2, rop2); }
    void SetPolyFillMode(int mode) override { Value(MetaOp::SetPolyFillMode, mode); }
    void SetStretchBltMode(int mode) override { Value(MetaOp::SetStretchBltMode, mode); }
    void SetMapMode(int mode) override { Value(MetaOp::SetMapMode, mode); }
    void SetWindowOrg(int x, int y) override { Pair(MetaOp::SetWindowOrg, x, y); }
    void SetWindowExt(int x, int y) override { Pair(MetaOp::SetWindowExt, x, y); }
    void SetViewportOrg(int x, int y) override { Pair(MetaOp::SetViewportOrg, x, y); }
    void SetViewportExt(int x, int y) override { Pair(MetaOp::SetViewportExt, x, y); }
    void IntersectClipRect(int l, int t, int r, int b) override {
        Box(MetaOp::IntersectClipRect, l, t, r, b);
    }
    void ExcludeClipRect(int l, int t, int r, int b) override {
        Box(MetaOp::ExcludeClipRect, l, t, r, b);
    }
    void SelectClipRgn(const GdiObject* region, int mode) override;

    BOOL BeginPath() override { return Plain(MetaOp::BeginPath); }
    BOOL EndPath() override { return Plain(MetaOp::EndPath); }
    BOOL AbortPath() override { return Plain(MetaOp::AbortPath); }
    BOOL CloseFigure() override { return Plain(MetaOp::CloseFigure); }
    BOOL FillPath() override { return Plain(MetaOp::FillPath); }
    BOOL StrokePath() override { return Plain(MetaOp::StrokePath); }
    BOOL StrokeAndFillPath() override { return Plain(MetaOp::StrokeAndFillPath); }
    BOOL SelectClipPath(int mode) override;

    BOOL MoveTo(int x, int y) override;
    BOOL LineTo(int x, int y) override;
    BOOL Polyline(const POINT* points, int count) override;
    BOOL Polygon(const POINT* points, int count) override;
    BOOL PolyPolygon(const POINT* points, const INT* counts, int n) override;
    BOOL Rectangle(int l, int t, int r, int b) override {
        return Box(MetaOp::Rectangle, l, t, r, b);
    }
    BOOL Ellipse(int l, int t, int r, int b) override { return Box(MetaOp::Ellipse, l, t, r, b); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) override;
    BOOL ArcShape(int kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2) override;
    BOOL FillRect(const RECT& rect, GdiObject& brush) override;
    BOOL FrameRect(const RECT& rect, GdiObject& brush) override;
    BOOL InvertRect(const RECT& rect) override;
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) override;
    BOOL SetPixel(int x, int y, COLORREF colour) override;
    BOOL StretchBlt(int x, int y, int w, int h, DeviceContext* source, int sx, int sy, int sw,
                    int sh, DWORD rop) override;
    BOOL StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                       const BITMAPINFO* info, DWORD rop) override;
    BOOL TextOut(int x, int y, const char* text, int count) override;
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                    const INT* dx) override;

private:
    MetaRecord& Add(MetaOp op);
    void Value(MetaOp op, std::int32_t v);
    void Pair(MetaOp op, std::int32_t x, std::int32_t y);
    BOOL Box(MetaOp op, int l, int t, int r, int b);
    BOOL Plain(MetaOp op);
    BOOL Points(MetaOp op, const POINT* points, int count);
    // Widens the list's bounds by logical points (mapped as the DC maps them now).
    void CoverDevice(POINT p);
    void Cover(const POINT* points, std::size_t count);
    void CoverBox(int l, int t, int r, int b);
    void CoverText(int x, int y, const char* text, int count);
    // Records the selection of an object, creating it in the list first when needed.
    void Select(GdiObject& object);
    int FreeSlot();

    Format format_;
    DeviceContext* dc_ = nullptr;
    MetaList list_;
    std::map<const GdiObject*, int> slotOf_;
    std::vector<bool> used_;
};

// The recorder of a metafile DC, or null.
MetafileRecorder* LookupRecorder(HDC hdc);

} // namespace platform
