/*
 * Implements the device context and the GDI entry points that change or query its state. An entry
 * point resolves its handle with LookupDc, checks its arguments, updates the DcState and then, on
 * a recording DC, passes the call to the recorder. Drawing code asks Clip() for the effective
 * clip, which is rebuilt lazily: a change to the application clip, system clip, selected bitmap or
 * restored state only marks it stale. Bitmaps carry an owner and a count covering the current
 * state and the saved levels, which keeps a non-stock bitmap in one memory DC at a time.
 */
#include "platform/gdi/device_context.h"

#include "platform/gdi/raster_painter.h"
#include "platform/gdi/region_object.h"
#include "platform/gdi/scan_converter.h"

#include <algorithm>

namespace platform {
namespace {

// One table shared by the whole process, built on first use. It is allocated and never freed, so
// it stays valid for code that runs during static destruction.
DeviceCaps& Screen() {
    static DeviceCaps* caps = [] {
        auto* c = new DeviceCaps;
        c->Set(TECHNOLOGY, DT_RASDISPLAY);
        c->Set(BITSPIXEL, 24);
        c->Set(PLANES, 1);
        c->Set(LOGPIXELSX, 96);
        c->Set(LOGPIXELSY, 96);
        c->Set(HORZRES, 1024);
        c->Set(VERTRES, 768);
        c->Set(HORZSIZE, 271);
        c->Set(VERTSIZE, 203);
        return c;
    }();
    return *caps;
}

// The device clip of a recording DC: there is no surface to cut to, so only the application clip
// narrows the result.
Region Unlimited() {
    return Region::FromRect(UnlimitedRect());
}

} // namespace

// An index outside the table answers 0, the same as an index that was never set.
int DeviceCaps::Get(int index) const {
    return index >= 0 && index < int(values_.size()) ? values_[std::size_t(index)] : 0;
}

// An index outside the table is ignored without notice.
void DeviceCaps::Set(int index, int value) {
    if (index >= 0 && index < int(values_.size())) values_[std::size_t(index)] = value;
}

// Returns a copy, so changing the result does not alter the screen's own values.
DeviceCaps ScreenCaps() {
    return Screen();
}

// Affects DCs created afterwards; an existing DC keeps the copy of the table its constructor took.
void SetScreenMetrics(int width, int height, int dpiX, int dpiY) {
    DeviceCaps& c = Screen();
    c.Set(HORZRES, width);
    c.Set(VERTRES, height);
    c.Set(LOGPIXELSX, dpiX);
    c.Set(LOGPIXELSY, dpiY);
    // Pixels to millimetres at 25.4 mm per inch, with both sides scaled by ten to stay in
    // integers: 1024 pixels at 96 dpi give 1024 * 254 / 960 = 270.9, rounded to 271. A dpi of zero
    // or less gives size 0 instead of a division by zero.
    c.Set(HORZSIZE, dpiX > 0 ? int(MulDivRound(width, 254, std::int64_t(dpiX) * 10)) : 0);
    c.Set(VERTSIZE, dpiY > 0 ? int(MulDivRound(height, 254, std::int64_t(dpiY) * 10)) : 0);
}

// Starts from the screen's metrics for every kind; CreateVectorDC and CreateCompatibleDC overwrite
// what differs. The stock objects are cast without a check, so each stock index must match the
// type it is cast to.
DeviceContext::DeviceContext(DcKind kind) : GdiObject(ObjectKind::Dc), kind_(kind) {
    caps_ = Screen();
    if (kind == DcKind::Recording) caps_.Set(TECHNOLOGY, DT_METAFILE);
    state_.pen = std::static_pointer_cast<PenObject>(StockObject(BLACK_PEN));
    state_.brush = std::static_pointer_cast<BrushObject>(StockObject(WHITE_BRUSH));
    state_.font = std::static_pointer_cast<FontObject>(StockObject(SYSTEM_FONT));
    if (kind == DcKind::Memory) state_.bitmap = DefaultBitmap();
    // An Info DC has no surface to take its clip from, so the screen rectangle serves as its
    // system clip.
    if (kind == DcKind::Info)
        systemClip_ = Region::FromRect(0, 0, caps_.Get(HORZRES), caps_.Get(VERTRES));
}

// Gives up one hold for the current bitmap and one for each saved level. Without this a bitmap
// that outlives the DC would keep pointing at it as owner and could not be selected elsewhere.
DeviceContext::~DeviceContext() {
    DropBitmap(state_.bitmap);
    for (DcState& s : saved_) DropBitmap(s.bitmap);
}

DWORD DeviceContext::ObjectType() const {
    switch (kind_) {
    case DcKind::Memory:
        return OBJ_MEMDC;
    case DcKind::Recording:
        return OBJ_METADC;
    default:
        return OBJ_DC;
    }
}

// Sorting comes after mapping because a mapping may flip an axis: corners that land at y = 50 and
// y = 10 become top 10 and bottom 50.
RECT DeviceContext::ToDeviceRect(int left, int top, int right, int bottom) const {
    POINT a = ToDevice(left, top), b = ToDevice(right, bottom);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

int DeviceContext::GetCaps(int index) const {
    // The colour depth of a memory DC follows the bitmap selected at the moment, so it is worked
    // out here and not read from the table.
    if (kind_ == DcKind::Memory && index == BITSPIXEL)
        return state_.bitmap && state_.bitmap->IsMono() ? 1 : 24;
    return caps_.Get(index);
}

// Null means there are no pixels to touch: Info, Recording and Vector DCs, or a raster DC with
// nothing attached. The pointer is borrowed; selecting another bitmap or attaching another surface
// can end its life.
Surface* DeviceContext::GetSurface() const {
    if (kind_ == DcKind::Memory) return state_.bitmap ? &state_.bitmap->Pixels() : nullptr;
    if (kind_ == DcKind::Window) return surface_.get();
    return nullptr;
}

const Region& DeviceContext::DeviceClip() {
    // Called for its side effect: it refreshes deviceClip_ together with clip_ when they are
    // stale.
    Clip();
    return deviceClip_;
}

// Returns a reference to the cached region, so a caller must not hold it across a clip change or
// another call that may rebuild it.
const Region& DeviceContext::Clip() {
    Surface* s = GetSurface();
    // An empty clip has no pixel that could fall outside the surface, so it needs no check.
    if (clipValid_ && s && !deviceClip_.IsEmpty()) {
        // A window's buffer may have been resized under the DC.
        RECT box = deviceClip_.Bounds();
        // The clip is in device units, so the origin is added before comparing with the surface's
        // edges. A clip reaching past the buffer would let primitives write outside it.
        if (box.left + origin_.x < 0 || box.top + origin_.y < 0 ||
            box.right + origin_.x > s->Width() || box.bottom + origin_.y > s->Height())
            clipValid_ = false;
    }
    if (clipValid_) return clip_;
    switch (kind_) {
    case DcKind::Memory:
        deviceClip_ = s ? Region::FromRect(0, 0, s->Width(), s->Height()) : Region();
        break;
    case DcKind::Window:
        // The surface's rectangle expressed in device units. With the origin at (10, 20) in a 100
        // x 80 surface it is (-10, -20, 90, 60), and the system clip is cut to that.
        deviceClip_ = s ? systemClip_.Intersect(RECT{-origin_.x, -origin_.y, s->Width() - origin_.x,
                                                     s->Height() - origin_.y})
                        : Region();
        break;
    case DcKind::Recording:
        deviceClip_ = Unlimited();
        break;
    case DcKind::Info:
    case DcKind::Vector:
        deviceClip_ = systemClip_;
        break;
    }
    // No application clip means unrestricted, which is different from an application clip that is
    // empty and hides everything.
    clip_ = state_.appClip ? state_.appClip->Intersect(deviceClip_) : deviceClip_;
    clipValid_ = true;
    return clip_;
}

void DeviceContext::SetAppClip(std::optional<Region> clip) {
    state_.appClip = std::move(clip);
    ClipChanged();
}

// RGN_COPY replaces the application clip outright and never reads the current one. The other modes
// need a starting region, and without an application clip that is the device clip: excluding a
// rectangle then leaves the device area minus that rectangle.
void DeviceContext::CombineClip(const Region& region, int mode) {
    if (mode == RGN_COPY) {
        SetAppClip(region);
        return;
    }
    const Region& current = state_.appClip ? *state_.appClip : DeviceClip();
    SetAppClip(Region::Combine(current, region, mode));
}

void DeviceContext::SetSystemClip(Region clip) {
    // Window clips arrive in surface coordinates and are stored in device units: with the origin
    // at (10, 20), the clip (10, 20, 110, 70) becomes (0, 0, 100, 50). Vector clips are in device
    // units already.
    if (kind_ == DcKind::Window) clip.Offset(-origin_.x, -origin_.y);
    systemClip_ = std::move(clip);
    ClipChanged();
}

void DeviceContext::AttachSurface(std::shared_ptr<Surface> surface, POINT origin,
                                  Region systemClip) {
    surface_ = std::move(surface);
    // The origin must be set before SetSystemClip, which uses it to convert the clip.
    origin_ = origin;
    SetSystemClip(std::move(systemClip));
}

void DeviceContext::AttachVector(std::unique_ptr<VectorDevice> device, Region printable) {
    vector_ = std::move(device);
    SetSystemClip(std::move(printable));
}

// Counts one use by this DC, either the current selection or a saved level. Stock bitmaps are
// shared between DCs and are not tracked. The caller must have checked that no other DC owns the
// bitmap, because the owner is overwritten.
void DeviceContext::HoldBitmap(const std::shared_ptr<BitmapObject>& bitmap) {
    if (!bitmap || bitmap->IsStock()) return;
    bitmap->owner = this;
    ++bitmap->ownerRefs;
}

// Undoes one HoldBitmap. The owner is cleared only when the last use goes, so a bitmap still held
// by a saved level stays closed to other DCs.
void DeviceContext::DropBitmap(const std::shared_ptr<BitmapObject>& bitmap) {
    if (!bitmap || bitmap->IsStock() || bitmap->owner != this) return;
    if (--bitmap->ownerRefs <= 0) {
        bitmap->ownerRefs = 0;
        bitmap->owner = nullptr;
    }
}

// Changes no hold counts; the caller pairs it with HoldBitmap and DropBitmap. The clip goes stale
// because a memory DC's device clip is the size of its bitmap.
void DeviceContext::UseBitmap(const std::shared_ptr<BitmapObject>& bitmap) {
    state_.bitmap = bitmap;
    ClipChanged();
}

// The saved copy refers to the current bitmap too, so it takes a hold of its own. The returned
// level counts from 1.
int DeviceContext::Save() {
    saved_.push_back(state_);
    HoldBitmap(state_.bitmap);
    return int(saved_.size());
}

// A positive level names a saved state; a negative one counts back from the newest. The chosen
// state and all saved after it are removed from the stack.
bool DeviceContext::Restore(int level) {
    int count = int(saved_.size());
    // With three saved states, -1 gives 3 + (-1) + 1 = 3, the newest, and -3 gives 1. Level 0 and
    // -4 both end at 0 and are refused below.
    int target = level < 0 ? count + level + 1 : level;
    if (count == 0 || target < 1 || target > count) return false;
    DcState restored = saved_[std::size_t(target - 1)];
    // The hold is taken before the drops. If the restored bitmap is also the current one, its
    // count could otherwise reach zero in between and lose its owner.
    HoldBitmap(restored.bitmap);
    DropBitmap(state_.bitmap);
    for (int i = target - 1; i < count; ++i) DropBitmap(saved_[std::size_t(i)].bitmap);
    saved_.resize(std::size_t(target - 1));
    state_ = std::move(restored);
    ClipChanged();
    return true;
}

// The object must not be null. A null result means refusal and leaves the state unchanged.
std::shared_ptr<GdiObject> DeviceContext::Select(const std::shared_ptr<GdiObject>& object) {
    std::shared_ptr<GdiObject> previous;
    switch (object->Kind()) {
    case ObjectKind::Pen:
        previous = state_.pen;
        state_.pen = std::static_pointer_cast<PenObject>(object);
        break;
    case ObjectKind::Brush:
        previous = state_.brush;
        state_.brush = std::static_pointer_cast<BrushObject>(object);
        break;
    case ObjectKind::Font:
        previous = state_.font;
        state_.font = std::static_pointer_cast<FontObject>(object);
        break;
    case ObjectKind::Bitmap: {
        if (kind_ != DcKind::Memory) return nullptr;
        auto bitmap = std::static_pointer_cast<BitmapObject>(object);
        // A non-stock bitmap in use by another DC is refused, even if that DC holds it only in a
        // saved level.
        if (!bitmap->IsStock() && bitmap->owner && bitmap->owner != this) return nullptr;
        previous = state_.bitmap;
        // Selecting the bitmap already in place changes neither its count nor the clip.
        if (bitmap == state_.bitmap) break;
        // Hold the new bitmap before dropping the old one, then switch, so the counts match the
        // state once the clip is marked stale.
        HoldBitmap(bitmap);
        DropBitmap(state_.bitmap);
        UseBitmap(bitmap);
        break;
    }
    default:
        return nullptr;
    }
    // With no earlier object the new one is returned, which keeps null free to mean failure.
    return previous ? previous : object;
}

bool DeviceContext::PaintRegion(const Region& region, COLORREF colour) {
    Surface* s = GetSurface();
    // Without a surface, drawing is discarded and reported as success, except on a memory DC,
    // where a missing bitmap is a failure.
    if (!s) return kind_ != DcKind::Memory;
    Region visible = Region::Combine(region, Clip(), RGN_AND);
    if (visible.IsEmpty()) return true;
    Pixel p = ColorToPixel(colour);
    // The region stays in device units and the painter receives the origin separately. On a mono
    // surface the colour is first reduced to a mono pixel.
    PaintRegionPixels(*s, origin_, visible, Paint{s->IsMono() ? MonoPixel(p) : p}, R2_COPYPEN);
    // Marks the bounding box of what was painted after clipping, which may be larger than the
    // painted region itself.
    MarkDirty(visible.Bounds());
    return true;
}

// Does nothing unless the surface tracks changes. The surface expects its own coordinates, hence
// the added origin.
void DeviceContext::MarkDirty(const RECT& r) {
    Surface* s = GetSurface();
    if (!s || !s->DirtyTracking()) return;
    s->MarkDirty(
        {r.left + origin_.x, r.top + origin_.y, r.right + origin_.x, r.bottom + origin_.y});
}

// The pointer is not owning: it must not be kept past the DC's deletion.
DeviceContext* LookupDc(HDC hdc) {
    return LookupAs<DeviceContext>(hdc, ObjectKind::Dc).get();
}

HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, Region systemClip) {
    if (!surface) return nullptr;
    auto dc = std::make_shared<DeviceContext>(DcKind::Window);
    dc->AttachSurface(std::move(surface), origin, std::move(systemClip));
    return HDC(RegisterObject(dc));
}

// Refuses the other kinds, whose clip comes from the bitmap, the screen size or the unlimited
// rectangle.
bool SetSystemClip(HDC hdc, Region clip) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || (dc->Device() != DcKind::Window && dc->Device() != DcKind::Vector)) return false;
    dc->SetSystemClip(std::move(clip));
    return true;
}

HDC CreateInfoDC() {
    return HDC(RegisterObject(std::make_shared<DeviceContext>(DcKind::Info)));
}

HDC CreateRecordingDC(std::unique_ptr<DcRecorder> recorder) {
    if (!recorder) return nullptr;
    auto dc = std::make_shared<DeviceContext>(DcKind::Recording);
    dc->AttachRecorder(std::move(recorder));
    return HDC(RegisterObject(dc));
}

HDC CreateVectorDC(std::unique_ptr<VectorDevice> device, const DeviceCaps& caps,
                   const RECT& printable) {
    if (!device) return nullptr;
    auto dc = std::make_shared<DeviceContext>(DcKind::Vector);
    // Replaces the whole table, not just the resolution, so none of the screen's values remain in
    // a vector DC.
    dc->Caps() = caps;
    dc->AttachVector(std::move(device), Region::FromRect(printable));
    return HDC(RegisterObject(dc));
}

} // namespace platform

using namespace platform;

// A null handle asks for a DC matching the screen, while a handle that is not a live DC fails.
HDC WINAPI CreateCompatibleDC(HDC hdc) {
    DeviceContext* reference = nullptr;
    if (hdc && !(reference = LookupDc(hdc))) return nullptr;
    auto dc = std::make_shared<DeviceContext>(DcKind::Memory);
    // Only the resolution is taken over, so that metric map modes scale as on the reference; other
    // capabilities stay the screen's. A recording reference is passed over and the screen's
    // resolution stands.
    if (reference && reference->Device() != DcKind::Recording) {
        dc->Caps().Set(LOGPIXELSX, reference->DpiX());
        dc->Caps().Set(LOGPIXELSY, reference->DpiY());
    }
    return HDC(RegisterObject(dc));
}

BOOL WINAPI DeleteDC(HDC hdc) {
    // Makes sure the handle is a DC, so that a pen or bitmap handle passed by mistake is not
    // unregistered.
    if (!LookupDc(hdc)) return FALSE;
    return UnregisterObject(hdc) ? TRUE : FALSE;
}

int WINAPI SaveDC(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return 0;
    int level = dc->Save();
    if (dc->Recorder()) dc->Recorder()->SaveDC();
    return level;
}

BOOL WINAPI RestoreDC(HDC hdc, int savedDc) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !dc->Restore(savedDc)) return FALSE;
    // The recorder gets the level as the program gave it, so a relative level such as -1 stays
    // relative in the recording.
    if (dc->Recorder()) dc->Recorder()->RestoreDC(savedDc);
    return TRUE;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = LookupDc(hdc);
    return dc ? dc->GetCaps(index) : 0;
}

// Only a DC with a vector device answers escapes; elsewhere the result is 0.
int WINAPI Escape(HDC hdc, int escape, int cbInput, LPCSTR inData, LPVOID outData) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !dc->Vector()) return 0;
    return dc->Vector()->Escape(escape, cbInput, inData, outData);
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ handle) {
    DeviceContext* dc = LookupDc(hdc);
    std::shared_ptr<GdiObject> object = LookupObject(handle);
    if (!dc || !object) return nullptr;
    // Regions become the clip instead of a selected object. SelectClipRgn informs the recorder
    // itself, so this branch returns without a second call. The result is the region type carried
    // in the handle, not a previous object.
    if (object->Kind() == ObjectKind::Region) {
        int type = SelectClipRgn(hdc, HRGN(handle));
        return type == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(LONG_PTR(type));
    }
    std::shared_ptr<GdiObject> previous = dc->Select(object);
    // Refused selections stop here and are not recorded. That includes any bitmap on a recording
    // DC, since Select takes bitmaps only on memory DCs.
    if (!previous) return nullptr;
    if (dc->Recorder()) dc->Recorder()->SelectObject(*object);
    return previous->Handle();
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return nullptr;
    const DcState& s = dc->State();
    GdiObject* object = nullptr;
    switch (type) {
    case OBJ_PEN:
        object = s.pen.get();
        break;
    case OBJ_BRUSH:
        object = s.brush.get();
        break;
    case OBJ_FONT:
        object = s.font.get();
        break;
    // Null on DCs other than memory DCs, as they have no bitmap selected.
    case OBJ_BITMAP:
        object = s.bitmap.get();
        break;
    default:
        break;
    }
    return object ? object->Handle() : nullptr;
}

// Returns the previous colour. Failure is CLR_INVALID and not 0, because 0 is a valid colour,
// black.
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF colour) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->State().bkColor;
    dc->State().bkColor = colour;
    if (dc->Recorder()) dc->Recorder()->SetBkColor(colour);
    return old;
}

COLORREF WINAPI GetBkColor(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    return dc ? dc->State().bkColor : CLR_INVALID;
}

// Modes have no valid value 0, so 0 can report a bad handle or mode. A refused mode leaves the
// state alone and is not recorded.
int WINAPI SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->State().bkMode;
    dc->State().bkMode = mode;
    if (dc->Recorder()) dc->Recorder()->SetBkMode(mode);
    return old;
}

int WINAPI GetBkMode(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    return dc ? dc->State().bkMode : 0;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF colour) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->State().textColor;
    dc->State().textColor = colour;
    if (dc->Recorder()) dc->Recorder()->SetTextColor(colour);
    return old;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    return dc ? dc->State().textColor : CLR_INVALID;
}

// The raster operations form one unbroken range, so two comparisons are enough to validate.
int WINAPI SetROP2(HDC hdc, int rop2) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    int old = dc->State().rop2;
    dc->State().rop2 = rop2;
    if (dc->Recorder()) dc->Recorder()->SetROP2(rop2);
    return old;
}

int WINAPI GetROP2(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    return dc ? dc->State().rop2 : 0;
}

int WINAPI SetPolyFillMode(HDC hdc, int mode) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
    int old = dc->State().fillMode;
    dc->State().fillMode = mode;
    if (dc->Recorder()) dc->Recorder()->SetPolyFillMode(mode);
    return old;
}

int WINAPI GetPolyFillMode(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    return dc ? dc->State().fillMode : 0;
}

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    int old = dc->State().stretchMode;
    dc->State().stretchMode = mode;
    if (dc->Recorder()) dc->Recorder()->SetStretchBltMode(mode);
    return old;
}

int WINAPI GetStretchBltMode(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    return dc ? dc->State().stretchMode : 0;
}

// The position is stored in logical units, so changing the mapping leaves the reported numbers the
// same.
BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT point) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !point) return FALSE;
    *point = dc->State().currentPos;
    return TRUE;
}

int WINAPI SetMapMode(HDC hdc, int mode) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    Mapping& m = dc->State().mapping;
    int old = m.mode;
    // The DC's resolution is passed in because metric modes depend on it; a printer DC and a
    // screen DC get different scales for the same mode.
    m.SetMode(mode, dc->DpiX(), dc->DpiY());
    if (dc->Recorder()) dc->Recorder()->SetMapMode(mode);
    return old;
}

int WINAPI GetMapMode(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    return dc ? dc->State().mapping.mode : 0;
}

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    Mapping& m = dc->State().mapping;
    // The old origin is copied out before it is overwritten.
    if (old) *old = m.windowOrg;
    m.windowOrg = {x, y};
    if (dc->Recorder()) dc->Recorder()->SetWindowOrg(x, y);
    return TRUE;
}

BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT point) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !point) return FALSE;
    *point = dc->State().mapping.windowOrg;
    return TRUE;
}

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    Mapping& m = dc->State().mapping;
    if (old) *old = m.viewportOrg;
    m.viewportOrg = {x, y};
    if (dc->Recorder()) dc->Recorder()->SetViewportOrg(x, y);
    return TRUE;
}

BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT point) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !point) return FALSE;
    *point = dc->State().mapping.viewportOrg;
    return TRUE;
}

BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    POINT o = dc->State().mapping.windowOrg;
    // Delegating means the recorder sees an absolute origin: from (10, 5), an offset of (3, -2) is
    // recorded as SetWindowOrg(13, 3). The old value is also filled in there.
    return SetWindowOrgEx(hdc, o.x + dx, o.y + dy, old);
}

BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    POINT o = dc->State().mapping.viewportOrg;
    // As with the window origin, the move is recorded as an absolute SetViewportOrg.
    return SetViewportOrgEx(hdc, o.x + dx, o.y + dy, old);
}

BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    Mapping& m = dc->State().mapping;
    // Filled in before the checks, so the caller gets the current extent even when the call
    // changes nothing or fails.
    if (old) *old = m.windowExt;
    // In map modes with fixed scales the request is ignored but reported as success, and nothing
    // is recorded.
    if (!m.Scalable()) return TRUE;
    // A zero extent would leave the mapping without a usable scale, as the extents are its ratio.
    if (x == 0 || y == 0) return FALSE;
    m.windowExt = {x, y};
    m.FixIsotropic(dc->DpiX(), dc->DpiY());
    // The recorder gets the extents the program asked for, not the values the mapping holds after
    // FixIsotropic.
    if (dc->Recorder()) dc->Recorder()->SetWindowExt(x, y);
    return TRUE;
}

BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE size) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !size) return FALSE;
    *size = dc->State().mapping.windowExt;
    return TRUE;
}

// Follows the same rules as SetWindowExtEx: fixed modes succeed unchanged, zero is refused, and
// the requested values are recorded.
BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    Mapping& m = dc->State().mapping;
    if (old) *old = m.viewportExt;
    if (!m.Scalable()) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    m.viewportExt = {x, y};
    m.FixIsotropic(dc->DpiX(), dc->DpiY());
    if (dc->Recorder()) dc->Recorder()->SetViewportExt(x, y);
    return TRUE;
}

BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE size) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !size) return FALSE;
    *size = dc->State().mapping.viewportExt;
    return TRUE;
}

BOOL WINAPI DPtoLP(HDC hdc, LPPOINT points, int count) {
    DeviceContext* dc = LookupDc(hdc);
    // A null array is accepted only with a count of 0, which succeeds and converts nothing. Points
    // are converted in place.
    if (!dc || (!points && count > 0) || count < 0) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = dc->Map().ToLogical(points[i]);
    return TRUE;
}

BOOL WINAPI LPtoDP(HDC hdc, LPPOINT points, int count) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || (!points && count > 0) || count < 0) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = dc->Map().ToDevice(points[i]);
    return TRUE;
}

// The region is taken in device units, so the mapping does not apply to it. The result is the type
// of the effective clip, after cutting to the device, and may differ from the type of the region
// passed in.
int WINAPI ExtSelectClipRgn(HDC hdc, HRGN handle, int mode) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    RegionObject* region = handle ? LookupRegion(handle) : nullptr;
    // A handle that does not resolve must fail here; otherwise it would look like a null handle
    // and remove the clip.
    if (handle && !region) return ERROR;
    if (!region) {
        // Removing the clip makes sense only as a replacement; the combining modes need a region.
        if (mode != RGN_COPY) return ERROR;
        dc->SetAppClip(std::nullopt);
    } else {
        dc->CombineClip(region->region, mode);
    }
    if (dc->Recorder()) dc->Recorder()->SelectClipRgn(region, mode);
    return dc->Clip().Type();
}

int WINAPI SelectClipRgn(HDC hdc, HRGN handle) {
    return ExtSelectClipRgn(hdc, handle, RGN_COPY);
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return ERROR;
    // The rectangle is fixed in device units with the mapping of this moment, so later mapping
    // changes do not move the clip. The recorder below gets the logical values instead.
    dc->CombineClip(Region::FromRect(dc->ToDeviceRect(left, top, right, bottom)), RGN_AND);
    if (dc->Recorder()) dc->Recorder()->IntersectClipRect(left, top, right, bottom);
    return dc->Clip().Type();
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return ERROR;
    // Only the mode differs from IntersectClipRect: the mapped rectangle is cut out of the clip.
    dc->CombineClip(Region::FromRect(dc->ToDeviceRect(left, top, right, bottom)), RGN_DIFF);
    if (dc->Recorder()) dc->Recorder()->ExcludeClipRect(left, top, right, bottom);
    return dc->Clip().Type();
}

int WINAPI GetClipBox(HDC hdc, LPRECT rect) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !rect) return ERROR;
    const Region& clip = dc->Clip();
    RECT box = clip.Bounds();
    // Both corners are mapped back and sorted again, since in a map mode with y pointing up the
    // device top becomes the larger logical y.
    POINT a = dc->Map().ToLogical({box.left, box.top});
    POINT b = dc->Map().ToLogical({box.right, box.bottom});
    *rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return clip.Type();
}

// Reports the application clip alone, without the device or system clip: 1 when there is one, 0
// when there is none and the caller's region stays untouched, -1 on a bad handle. The copied
// region is in device units.
int WINAPI GetClipRgn(HDC hdc, HRGN handle) {
    DeviceContext* dc = LookupDc(hdc);
    RegionObject* region = LookupRegion(handle);
    if (!dc || !region) return -1;
    if (!dc->State().appClip) return 0;
    region->region = *dc->State().appClip;
    return 1;
}
