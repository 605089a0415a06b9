// Device contexts: one DC class with its drawing state over one of five devices.
//   Info      the screen DC of GetDC(NULL): metrics only, drawing is discarded.
//   Memory    CreateCompatibleDC: draws into the selected bitmap (first a 1 x 1 mono bitmap).
//   Window    a window's area of its top-level back buffer: an origin offset into the surface
//             and a system clip (the visible area, or the update region inside BeginPaint), both
//             given by the window manager (CreateSurfaceDC, SetSystemClip).
//   Recording a metafile DC: keeps its state and hands every call to its DcRecorder.
//   Vector    a printer DC: keeps its state and hands device-space geometry to its VectorDevice.
//
// Coordinates: the program's logical units are mapped to device units by the DC's Mapping;
// device (0, 0) is the DC's origin, which lies at Origin() in the surface. Clip regions are kept
// in device units: the application clip (SelectClipRgn, IntersectClipRect, ...) intersected with
// the device's own clip gives the effective clip that every primitive is cut to.
//
// For the text unit: State() gives the text colour, background mode and colour, text alignment,
// current position, mapping and selected font; PaintRegion puts aliased glyph pixels (or an
// opaque cell) on a raster device through the clip; Recorder() and Vector() reach the other
// devices.
#pragma once

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/dc_recorder.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/pen_brush.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/vector_device.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

enum class DcKind { Info, Memory, Window, Recording, Vector };

// The state SaveDC keeps.
struct DcState {
    std::shared_ptr<PenObject> pen;
    std::shared_ptr<BrushObject> brush;
    std::shared_ptr<FontObject> font;
    std::shared_ptr<BitmapObject> bitmap; // memory DCs
    int rop2 = R2_COPYPEN;
    int fillMode = ALTERNATE;
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF textColor = 0;
    UINT textAlign = 0;
    Mapping mapping;
    POINT currentPos{0, 0};        // logical
    std::optional<Region> appClip; // device units
};

// GetDeviceCaps values of a device; indices without a value answer 0.
class DeviceCaps {
public:
    int Get(int index) const;
    void Set(int index, int value);

private:
    std::array<int, 128> values_{};
};

// The screen as the metrics of GetDC(NULL), compatible DCs and recording DCs report it.
DeviceCaps ScreenCaps();
// Set by the back end (or a test): screen size in pixels and its dots per inch.
void SetScreenMetrics(int width, int height, int dpiX, int dpiY);

// The figures of an open or closed path, in device units.
struct PathRecord {
    enum class Stage { None, Open, Closed };
    Stage stage = Stage::None;
    std::vector<std::vector<POINT>> figures;
    std::vector<bool> figureClosed;
    bool figureOpen = false; // the last figure takes further LineTo points

    void Clear() {
        stage = Stage::None;
        figures.clear();
        figureClosed.clear();
        figureOpen = false;
    }
};

class DeviceContext : public GdiObject {
public:
    explicit DeviceContext(DcKind kind);
    ~DeviceContext() override;

    DcKind Device() const { return kind_; }
    bool IsRaster() const { return kind_ == DcKind::Memory || kind_ == DcKind::Window; }
    DWORD ObjectType() const override;

    DcState& State() { return state_; }
    const DcState& State() const { return state_; }
    const Mapping& Map() const { return state_.mapping; }
    POINT ToDevice(int x, int y) const { return state_.mapping.ToDevice({x, y}); }
    // A rectangle's corners mapped, then normalised (right and bottom stay exclusive).
    RECT ToDeviceRect(int left, int top, int right, int bottom) const;

    DeviceCaps& Caps() { return caps_; }
    int GetCaps(int index) const;
    int DpiX() const { return caps_.Get(LOGPIXELSX); }
    int DpiY() const { return caps_.Get(LOGPIXELSY); }

    // Raster devices: the surface and where device (0, 0) lies in it.
    Surface* GetSurface() const;
    POINT Origin() const { return origin_; }

    // The effective clip in device units.
    const Region& Clip();
    // The device's own clip alone, in device units (also what IntersectClipRect and
    // ExcludeClipRect start from when there is no application clip).
    const Region& DeviceClip();
    void SetAppClip(std::optional<Region> clip);
    // Combines the application clip (or the device clip when there is none) with a device-unit
    // region: RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY.
    void CombineClip(const Region& region, int mode);
    // Window DCs: the visible area or update region, in surface coordinates; vector DCs: the
    // printable area in device units.
    void SetSystemClip(Region clip);

    DcRecorder* Recorder() const { return recorder_.get(); }
    VectorDevice* Vector() const { return vector_.get(); }

    PathRecord& Path() { return path_; }

    int Save();
    int SavedLevels() const { return int(saved_.size()); }
    bool Restore(int level);
    // SelectObject for pens, brushes, fonts and bitmaps; returns the previous object, or null.
    std::shared_ptr<GdiObject> Select(const std::shared_ptr<GdiObject>& object);

    // Paints a device-unit region in one colour through the clip, ignoring ROP2 (glyphs, opaque
    // cells). Raster devices only; notes the touched area.
    bool PaintRegion(const Region& region, COLORREF colour);
    // Notes a touched device-unit rectangle on the surface (for presenting window drawing).
    void MarkDirty(const RECT& deviceRect);

    // Used by the constructors below.
    void AttachSurface(std::shared_ptr<Surface> surface, POINT origin, Region systemClip);
    void AttachRecorder(std::unique_ptr<DcRecorder> recorder) { recorder_ = std::move(recorder); }
    void AttachVector(std::unique_ptr<VectorDevice> device, Region printable);

private:
    void HoldBitmap(const std::shared_ptr<BitmapObject>& bitmap);
    void DropBitmap(const std::shared_ptr<BitmapObject>& bitmap);
    void UseBitmap(const std::shared_ptr<BitmapObject>& bitmap);
    void ClipChanged() { clipValid_ = false; }

    DcKind kind_;
    DcState state_;
    std::vector<DcState> saved_;
    DeviceCaps caps_;
    std::shared_ptr<Surface> surface_; // window DCs; memory DCs use the bitmap's
    POINT origin_{0, 0};
    Region systemClip_; // device units
    Region deviceClip_;
    Region clip_;
    bool clipValid_ = false;
    std::unique_ptr<DcRecorder> recorder_;
    std::unique_ptr<VectorDevice> vector_;
    PathRecord path_;
};

// The live DC of a handle, or null.
DeviceContext* LookupDc(HDC hdc);

// A DC over a window's area of a surface: device (0, 0) at origin in the surface, clipped to
// systemClip (surface coordinates). Each call gives a fresh DC in its default state; DeleteDC
// ends it.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, Region systemClip);
// Changes a window DC's system clip (surface coordinates) or a vector DC's printable area.
bool SetSystemClip(HDC hdc, Region clip);
// The screen DC: metrics of the screen, drawing discarded.
HDC CreateInfoDC();
// A recording DC; its state starts as any DC's, its queries answer as the screen.
HDC CreateRecordingDC(std::unique_ptr<DcRecorder> recorder);
// A vector DC with the device's capabilities, clipped to its printable area (device units).
HDC CreateVectorDC(std::unique_ptr<VectorDevice> device, const DeviceCaps& caps,
                   const RECT& printable);

} // namespace platform
