/*
 * Plays parsed metafile records onto a device context by turning them into GDI calls. The entry
 * points at the end build a Player; the two that take a whole list run Begin, then Play for each
 * record, then End, so that objects and saved levels are put back afterwards. WMF records reach
 * the DC with their coordinates unchanged and use real object handles. For enhanced metafiles the
 * player keeps the mapping itself, gives GDI points already converted to the target rectangle, and
 * creates scaled pens and fonts late, just before drawing, because their size depends on the
 * mapping in force.
 */
#include "platform/gdi/metafile_player.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/metafile_geometry.h"
#include "platform/include/win32_metafile.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {
namespace {

// Depth of the DC's SaveDC stack, or 0 when the handle has no DeviceContext.
int SavedLevels(HDC hdc) {
    DeviceContext* dc = LookupDc(hdc);
    return dc ? dc->SavedLevels() : 0;
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The range is symmetric, leaving
// out -2147483648, so a result can be negated without overflow.
LONG RoundClamped(double v) {
    v = std::clamp(v, -2147483647.0, 2147483647.0);
    return LONG(std::lround(v));
}

// The mapping of an enhanced metafile, kept by the player: logical units to the reference
// device, then the frame onto the target rectangle. target = a * logical + b per axis.
struct EmfMapping {
    // The extents start at 1 because Recompute divides by windowExt; Play ignores extent records
    // holding a zero, which keeps it that way.
    int mode = MM_TEXT;
    POINT windowOrg{0, 0}, viewportOrg{0, 0};
    SIZE windowExt{1, 1}, viewportExt{1, 1};
};

// One axis of the combined transform, filled in by Recompute. A negative a means the axis runs the
// other way on the target.
struct Axis {
    double a = 1, b = 0;
    LONG Map(double v) const { return RoundClamped(a * v + b); }
};

// A slot of an enhanced metafile's table: the object's description; brushes are made at once.
struct Slot {
    // OBJ_PEN, OBJ_BRUSH or OBJ_FONT. It stays 0 for an empty slot and for CreateOther objects,
    // and selecting such a slot changes nothing.
    DWORD kind = 0;
    MetaRecord description;
    HGDIOBJ brush = nullptr;
};

// Holds the state of one playback. WMF mode works directly on table_ and the DC, while enhanced
// mode uses slots_, mapping_ and the lazily realized pen and font. Handles made in enhanced mode
// belong to the player and are freed in End.
class Player {
public:
    // WMF: table of real objects; EMF: placement given.
    Player(HDC hdc, HGDIOBJ* table, int objects) : hdc_(hdc), table_(table), objects_(objects) {}
    // A negative object count is raised to 0 before the cast; otherwise it would become an
    // enormous vector size.
    Player(HDC hdc, const EmfPlacement& placement, int objects)
        : hdc_(hdc), emf_(true), placement_(placement), objects_(objects),
          slots_(std::size_t(std::max(objects, 0))) {}

    void Begin();
    void End();
    void Play(const MetaRecord& r);

private:
    // Coordinates.
    POINT P(LONG x, LONG y) const { return emf_ ? POINT{x_.Map(x), y_.Map(y)} : POINT{x, y}; }
    POINT P(const POINT& p) const { return P(p.x, p.y); }
    std::vector<POINT> Points(const std::vector<POINT>& in) const;
    // Lengths take the scale without the offset and ignore its sign, so a mirrored axis still
    // gives a positive width for a positive input.
    LONG LenX(LONG v) const { return emf_ ? RoundClamped(std::abs(x_.a) * v) : v; }
    LONG LenY(LONG v) const { return emf_ ? RoundClamped(std::abs(y_.a) * v) : v; }
    RECT Box(const std::int32_t* a) const;
    void Recompute();

    // Objects.
    void Create(const MetaRecord& r);
    void Select(int slot);
    void SelectStock(int index);
    void Delete(int slot);
    void Realize();
    void SelectClipRegion(const MetaRecord& r);

    HDC hdc_;
    bool emf_ = false;
    EmfPlacement placement_;
    // WMF only: either the caller's table, which stays the caller's, or the data of ownTable_.
    HGDIOBJ* table_ = nullptr;
    int objects_ = 0;
    std::vector<HGDIOBJ> ownTable_;
    // Save depth once Begin is done. RestoreDC records that would go to this level or below are
    // ignored.
    int baseLevel_ = 0;
    // Tells the PolylineTo and PolyBezierTo code whether it is adding to a path or drawing
    // directly.
    bool pathOpen_ = false;
    HGDIOBJ oldPen_ = nullptr, oldBrush_ = nullptr, oldFont_ = nullptr;

    // Enhanced metafiles only.
    std::vector<Slot> slots_;
    EmfMapping mapping_;
    // Kept in step with the DC's save stack together with savedPens_ and savedFonts_: entry i
    // belongs to level baseLevel_ + 1 + i.
    std::vector<EmfMapping> savedMappings_;
    Axis x_, y_;
    std::optional<MetaRecord> pen_, font_; // selected descriptions, realized lazily
    std::vector<std::optional<MetaRecord>> savedPens_, savedFonts_;
    // Set when a new description is selected or the scale changes; Realize clears them.
    bool penDirty_ = false, fontDirty_ = false;
    HGDIOBJ realizedPen_ = nullptr, realizedFont_ = nullptr;
    // They may still be selected in the DC or held by one of its saved levels, so they are deleted
    // only in End, after the restores.
    std::vector<HGDIOBJ> retired_; // realized objects no longer selected
    // The clip region found in Begin, in device units, or null when the DC had none.
    HRGN callerClip_ = nullptr;
};

// Must run before the first record of a list. The current objects are noted first, so End can
// select them again before it deletes what the file created.
void Player::Begin() {
    oldPen_ = GetCurrentObject(hdc_, OBJ_PEN);
    oldBrush_ = GetCurrentObject(hdc_, OBJ_BRUSH);
    oldFont_ = GetCurrentObject(hdc_, OBJ_FONT);
    if (emf_) {
        // This save comes before baseLevel_ is read, so the file's own RestoreDC records cannot
        // pop it; End does that.
        SaveDC(hdc_);
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        // GetClipRgn returns 1 only when a clip region exists; on 0 or an error the scratch region
        // is dropped and callerClip_ stays null.
        if (GetClipRgn(hdc_, clip) == 1)
            callerClip_ = clip;
        else
            DeleteObject(clip);
        Recompute();
    } else if (!table_) {
        // No table from the caller: the player makes an empty one and owns the objects put into
        // it.
        ownTable_.assign(std::size_t(std::max(objects_, 0)), nullptr);
        table_ = ownTable_.data();
    }
    // The level the file starts at; it may not restore below it.
    baseLevel_ = SavedLevels(hdc_);
}

// The order matters: leftover saves are popped, the original objects are selected again, and only
// then are the file's objects deleted, because GDI does not properly free a pen, brush or font
// that is still selected.
void Player::End() {
    // Drops saves the file left open. With baseLevel_ 1 and three levels, RestoreDC(2) brings back
    // the state saved as level 2 and leaves one level.
    if (SavedLevels(hdc_) > baseLevel_) RestoreDC(hdc_, baseLevel_ + 1);
    if (oldPen_) SelectObject(hdc_, oldPen_);
    if (oldBrush_) SelectObject(hdc_, oldBrush_);
    if (oldFont_) SelectObject(hdc_, oldFont_);
    if (emf_) {
        // Pops the save made in Begin, which also brings back the caller's clip and drawing modes.
        // WMF playback has no such save, so modes set at its starting level remain on the DC.
        RestoreDC(hdc_, -1);
        for (Slot& s : slots_)
            if (s.brush) DeleteObject(s.brush);
        for (HGDIOBJ o : retired_) DeleteObject(o);
        if (realizedPen_) DeleteObject(realizedPen_);
        if (realizedFont_) DeleteObject(realizedFont_);
        if (callerClip_) DeleteObject(callerClip_);
        return;
    }
    // A table passed in by the caller is left alone, with its objects still in it.
    if (!ownTable_.empty())
        for (HGDIOBJ& o : ownTable_)
            if (o) DeleteObject(o), o = nullptr;
}

std::vector<POINT> Player::Points(const std::vector<POINT>& in) const {
    std::vector<POINT> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = P(in[i]);
    return out;
}

// Takes two corners from a[0] to a[3] and keeps their order, so on a mirrored axis left can come
// out greater than right.
RECT Player::Box(const std::int32_t* a) const {
    POINT p = P(a[0], a[1]), q = P(a[2], a[3]);
    return {p.x, p.y, q.x, q.y};
}

// Folds two steps into one scale and offset per axis: logical units to reference pixels (sx, ox),
// then the frame onto the target (fx). For example, in MM_TEXT with windowOrg.x 10, a frame from 0
// to 100 and a target from 50 to 250, fx is 2, x_.a is 2 and x_.b is (0 - 10 - 0) * 2 + 50 = 30,
// so logical 25 lands on 80. It must run after each change to mapping_.
void Player::Recompute() {
    const EmfMapping& m = mapping_;
    const EmfPlacement& pl = placement_;
    double sx = 1, sy = 1, ox = m.viewportOrg.x, oy = m.viewportOrg.y;
    switch (m.mode) {
    // The fixed modes scale by dots per inch over units per inch, 254 for tenths of a millimetre.
    // Their y axis points up, hence the minus sign; the extents are not used.
    case MM_LOMETRIC:
        sx = pl.dpiX / 254, sy = -pl.dpiY / 254;
        break;
    case MM_HIMETRIC:
        sx = pl.dpiX / 2540, sy = -pl.dpiY / 2540;
        break;
    case MM_LOENGLISH:
        sx = pl.dpiX / 100, sy = -pl.dpiY / 100;
        break;
    case MM_HIENGLISH:
        sx = pl.dpiX / 1000, sy = -pl.dpiY / 1000;
        break;
    case MM_TWIPS:
        sx = pl.dpiX / 1440, sy = -pl.dpiY / 1440;
        break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC: {
        double vx = m.viewportExt.cx, vy = m.viewportExt.cy;
        // The frame itself stands in for the viewport here, so the viewport origin and extent set
        // by the file have no effect in these two modes.
        if (pl.windowFramed) {
            vx = pl.frameRight - pl.frameLeft;
            vy = pl.frameBottom - pl.frameTop;
            ox = pl.frameLeft, oy = pl.frameTop;
        }
        sx = vx / m.windowExt.cx, sy = vy / m.windowExt.cy;
        // Both axes take the smaller scale, each with its own sign: 2 and -3 become 2 and -2.
        if (m.mode == MM_ISOTROPIC) {
            double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx), sy = std::copysign(s, sy);
        }
        break;
    }
    default:
        break;
    }
    double fw = pl.frameRight - pl.frameLeft, fh = pl.frameBottom - pl.frameTop;
    // A frame with no width or height would divide by zero, so that axis uses scale 1.
    double fx = fw != 0 ? (pl.target.right - pl.target.left) / fw : 1;
    double fy = fh != 0 ? (pl.target.bottom - pl.target.top) / fh : 1;
    x_.a = sx * fx;
    x_.b = (ox - m.windowOrg.x * sx - pl.frameLeft) * fx + pl.target.left;
    y_.a = sy * fy;
    y_.b = (oy - m.windowOrg.y * sy - pl.frameTop) * fy + pl.target.top;
    // Pen width and font size were computed for the old scale, so both have to be made again
    // before the next drawing.
    penDirty_ = fontDirty_ = true;
}

// Fills the slot named by a[0] and replaces what was there; numbers outside the table are ignored.
// WMF objects are created at once. In enhanced mode pens and fonts are kept as descriptions, since
// their final size is not yet known.
void Player::Create(const MetaRecord& r) {
    int slot = r.a[0];
    if (slot < 0 || slot >= objects_) return;
    if (!emf_) {
        HGDIOBJ& entry = table_[slot];
        if (entry) DeleteObject(entry);
        // Cleared first so that a CreateOther record leaves an empty slot, which Select then
        // skips, and not a deleted handle.
        entry = nullptr;
        if (r.op == MetaOp::CreatePen) {
            entry = CreatePenIndirect(&r.pen);
        } else if (r.op == MetaOp::CreateBrush) {
            LOGBRUSH b = r.brush;
            // Styles other than null and hatched, such as patterns, are drawn as a solid brush in
            // lbColor.
            if (b.lbStyle != BS_NULL && b.lbStyle != BS_HATCHED) b.lbStyle = BS_SOLID;
            entry = CreateBrushIndirect(&b);
        } else if (r.op == MetaOp::CreateFont) {
            entry = CreateFontIndirectA(&r.font);
        }
        return;
    }
    Slot& s = slots_[std::size_t(slot)];
    // The old brush may still be selected or sit in a saved level, so it is kept until End.
    if (s.brush) retired_.push_back(s.brush);
    s = Slot{};
    s.description = r;
    if (r.op == MetaOp::CreatePen)
        s.kind = OBJ_PEN;
    else if (r.op == MetaOp::CreateFont)
        s.kind = OBJ_FONT;
    else if (r.op == MetaOp::CreateBrush) {
        s.kind = OBJ_BRUSH;
        LOGBRUSH b = r.brush;
        if (b.lbStyle != BS_NULL && b.lbStyle != BS_HATCHED) b.lbStyle = BS_SOLID;
        s.brush = CreateBrushIndirect(&b);
    }
}

// Enhanced pens and fonts are copied into pen_ and font_ and selected later by Realize. Because it
// is a copy, the choice survives deletion or reuse of the slot.
void Player::Select(int slot) {
    if (slot < 0 || slot >= objects_) return;
    if (!emf_) {
        if (table_[slot]) SelectObject(hdc_, table_[slot]);
        return;
    }
    const Slot& s = slots_[std::size_t(slot)];
    if (s.kind == OBJ_BRUSH && s.brush)
        SelectObject(hdc_, s.brush);
    else if (s.kind == OBJ_PEN)
        pen_ = s.description, penDirty_ = true;
    else if (s.kind == OBJ_FONT)
        font_ = s.description, fontDirty_ = true;
}

void Player::SelectStock(int index) {
    HGDIOBJ stock = GetStockObject(index);
    if (!stock) return;
    SelectObject(hdc_, stock);
    if (!emf_) return;
    DWORD type = GetObjectType(stock);
    // Stock objects are used unscaled. Dropping the description keeps Realize from putting the
    // earlier pen or font back over the stock one.
    if (type == OBJ_PEN) pen_.reset(), penDirty_ = false;
    if (type == OBJ_FONT) font_.reset(), fontDirty_ = false;
}

void Player::Delete(int slot) {
    if (slot < 0 || slot >= objects_) return;
    if (!emf_) {
        if (table_[slot]) DeleteObject(table_[slot]);
        table_[slot] = nullptr;
        return;
    }
    // Emptying the slot does not change what is selected: a brush stays alive in retired_, and
    // pen_ and font_ hold their own copies.
    Slot& s = slots_[std::size_t(slot)];
    if (s.brush) retired_.push_back(s.brush);
    s = Slot{};
}

// Makes the selected pen and font for the current scale.
void Player::Realize() {
    // Does its work only when a description is selected and marked dirty, so several selections or
    // mapping changes in a row cost one creation. If creation fails, the previous object stays
    // selected.
    if (!emf_) return;
    if (penDirty_ && pen_) {
        LOGPEN lp = pen_->pen;
        // Width follows the horizontal scale: 3 at a scale of 2.5 is 7.5, which rounds to 8. Width
        // 0 stays 0.
        lp.lopnWidth.x = LenX(lp.lopnWidth.x);
        HGDIOBJ pen = CreatePenIndirect(&lp);
        if (pen) {
            SelectObject(hdc_, pen);
            // The previous pen is retired, not deleted, because a saved DC level may select it
            // again on restore.
            if (realizedPen_) retired_.push_back(realizedPen_);
            realizedPen_ = pen;
        }
    }
    penDirty_ = false;
    if (fontDirty_ && font_) {
        LOGFONTA lf = font_->font;
        LONG h = RoundClamped(std::abs(y_.a) * std::abs(double(lf.lfHeight)));
        // The sign is kept because GDI reads a negative height as character height and a positive
        // one as cell height. With y_.a at -0.5, a height of -24 becomes -12.
        lf.lfHeight = lf.lfHeight < 0 ? -h : h;
        lf.lfWidth = RoundClamped(std::abs(x_.a) * std::abs(double(lf.lfWidth)));
        HGDIOBJ font = CreateFontIndirectA(&lf);
        if (font) {
            SelectObject(hdc_, font);
            if (realizedFont_) retired_.push_back(realizedFont_);
            realizedFont_ = font;
        }
    }
    fontDirty_ = false;
}

// Region clips of enhanced metafiles are in reference pixels and stay inside the caller's clip.
void Player::SelectClipRegion(const MetaRecord& r) {
    int mode = r.a[0];
    if (r.rects.empty()) {
        // An empty copy resets to the caller's clip; with a null callerClip_ this removes
        // clipping. Other modes without rectangles do nothing.
        if (mode == RGN_COPY) SelectClipRgn(hdc_, callerClip_);
        return;
    }
    const EmfPlacement& pl = placement_;
    double fw = pl.frameRight - pl.frameLeft, fh = pl.frameBottom - pl.frameTop;
    // Only the frame-to-target step applies, since the rectangles are already in reference pixels
    // and mapping_ plays no part.
    double fx = fw != 0 ? (pl.target.right - pl.target.left) / fw : 1;
    double fy = fh != 0 ? (pl.target.bottom - pl.target.top) / fh : 1;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& rc : r.rects) {
        POINT corners[2] = {{RoundClamped((rc.left - pl.frameLeft) * fx + pl.target.left),
                             RoundClamped((rc.top - pl.frameTop) * fy + pl.target.top)},
                            {RoundClamped((rc.right - pl.frameLeft) * fx + pl.target.left),
                             RoundClamped((rc.bottom - pl.frameTop) * fy + pl.target.top)}};
        // Regions are in device units, while the target rectangle is in the DC's logical units.
        LPtoDP(hdc_, corners, 2);
        HRGN part = CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    // Trimming before the region is combined means that even RGN_OR cannot extend drawing beyond
    // the caller's clip.
    if (callerClip_) CombineRgn(region, region, callerClip_, RGN_AND);
    ExtSelectClipRgn(hdc_, region, mode);
    DeleteObject(region);
}

// Handles one record in two stages. The first switch deals with state, objects, path brackets and
// clipping and returns; other records fall through to Realize and the drawing switch, so pen and
// font match the current mapping before output.
void Player::Play(const MetaRecord& r) {
    const std::int32_t* a = r.a;
    switch (r.op) {
    case MetaOp::SaveDC:
        // Pushed only when the DC really saved a level; otherwise the saved vectors and the DC's
        // stack would no longer line up.
        if (SaveDC(hdc_) > 0 && emf_) {
            savedMappings_.push_back(mapping_);
            savedPens_.push_back(pen_);
            savedFonts_.push_back(font_);
        }
        return;
    case MetaOp::RestoreDC: {
        int level = SavedLevels(hdc_);
        // A negative value counts back from the newest save and a positive one names a level. With
        // four levels and baseLevel_ 1, -2 gives target 3; keep is then 1, so entry 1 is restored
        // and one entry remains, matching the two levels left on the DC.
        int target = a[0] < 0 ? level + a[0] + 1 : a[0];
        if (target <= baseLevel_ || target > level) return;
        RestoreDC(hdc_, target);
        if (emf_) {
            std::size_t keep = std::size_t(target - baseLevel_ - 1);
            if (keep < savedMappings_.size()) {
                mapping_ = savedMappings_[keep];
                pen_ = savedPens_[keep];
                font_ = savedFonts_[keep];
                savedMappings_.resize(keep);
                savedPens_.resize(keep);
                savedFonts_.resize(keep);
            }
            // Also marks pen and font dirty, so restored descriptions are realized again for the
            // restored scale.
            Recompute();
        }
        return;
    }
    case MetaOp::SetBkMode:
        SetBkMode(hdc_, a[0]);
        return;
    case MetaOp::SetBkColor:
        SetBkColor(hdc_, COLORREF(a[0]));
        return;
    case MetaOp::SetTextColor:
        SetTextColor(hdc_, COLORREF(a[0]));
        return;
    case MetaOp::SetROP2:
        SetROP2(hdc_, a[0]);
        return;
    case MetaOp::SetPolyFillMode:
        SetPolyFillMode(hdc_, a[0]);
        return;
    case MetaOp::SetTextAlign:
        SetTextAlign(hdc_, UINT(a[0]));
        return;
    case MetaOp::SetStretchBltMode:
        SetStretchBltMode(hdc_, a[0]);
        return;
    case MetaOp::SetMapMode:
        if (!emf_) {
            SetMapMode(hdc_, a[0]);
        } else if (a[0] >= MM_TEXT && a[0] <= MM_ANISOTROPIC && a[0] != mapping_.mode) {
            mapping_.mode = a[0];
            Recompute();
        }
        return;
    case MetaOp::SetWindowOrg:
    case MetaOp::SetWindowExt:
    case MetaOp::SetViewportOrg:
    case MetaOp::SetViewportExt: {
        if (!emf_) {
            if (r.op == MetaOp::SetWindowOrg)
                SetWindowOrgEx(hdc_, a[0], a[1], nullptr);
            else if (r.op == MetaOp::SetWindowExt)
                SetWindowExtEx(hdc_, a[0], a[1], nullptr);
            else if (r.op == MetaOp::SetViewportOrg)
                SetViewportOrgEx(hdc_, a[0], a[1], nullptr);
            else
                SetViewportExtEx(hdc_, a[0], a[1], nullptr);
            return;
        }
        bool extent = r.op == MetaOp::SetWindowExt || r.op == MetaOp::SetViewportExt;
        // A zero window extent would divide by zero in Recompute, and a zero viewport extent would
        // flatten the picture, so the old extents stay.
        if (extent && (a[0] == 0 || a[1] == 0)) return;
        if (r.op == MetaOp::SetWindowOrg)
            mapping_.windowOrg = {a[0], a[1]};
        else if (r.op == MetaOp::SetViewportOrg)
            mapping_.viewportOrg = {a[0], a[1]};
        else if (r.op == MetaOp::SetWindowExt)
            mapping_.windowExt = {a[0], a[1]};
        else
            mapping_.viewportExt = {a[0], a[1]};
        Recompute();
        return;
    }
    case MetaOp::CreatePen:
    case MetaOp::CreateBrush:
    case MetaOp::CreateFont:
    case MetaOp::CreateOther:
        Create(r);
        return;
    case MetaOp::SelectObject:
        Select(a[0]);
        return;
    case MetaOp::SelectStock:
        SelectStock(a[0]);
        return;
    case MetaOp::DeleteObject:
        Delete(a[0]);
        return;
    case MetaOp::BeginPath:
        pathOpen_ = BeginPath(hdc_) != FALSE;
        return;
    case MetaOp::EndPath:
        EndPath(hdc_);
        pathOpen_ = false;
        return;
    case MetaOp::AbortPath:
        AbortPath(hdc_);
        pathOpen_ = false;
        return;
    case MetaOp::CloseFigure:
        CloseFigure(hdc_);
        return;
    case MetaOp::SelectClipPath:
        SelectClipPath(hdc_, a[0]);
        return;
    case MetaOp::SelectClipRegion:
        if (emf_) SelectClipRegion(r);
        return;
    case MetaOp::IntersectClipRect:
    case MetaOp::ExcludeClipRect: {
        RECT b = Box(a);
        // Sorted because a mirrored axis swaps the edges: in the metric modes, for instance, y is
        // negated.
        int l = std::min(b.left, b.right), rr = std::max(b.left, b.right);
        int t = std::min(b.top, b.bottom), bb = std::max(b.top, b.bottom);
        if (r.op == MetaOp::IntersectClipRect)
            IntersectClipRect(hdc_, l, t, rr, bb);
        else
            ExcludeClipRect(hdc_, l, t, rr, bb);
        return;
    }
    default:
        break;
    }

    // Drawing.
    Realize();
    switch (r.op) {
    case MetaOp::MoveTo: {
        POINT p = P(a[0], a[1]);
        MoveToEx(hdc_, p.x, p.y, nullptr);
        break;
    }
    case MetaOp::LineTo: {
        POINT p = P(a[0], a[1]);
        LineTo(hdc_, p.x, p.y);
        break;
    }
    case MetaOp::Polyline: {
        std::vector<POINT> pts = Points(r.points);
        Polyline(hdc_, pts.data(), int(pts.size()));
        break;
    }
    case MetaOp::Polygon: {
        std::vector<POINT> pts = Points(r.points);
        Polygon(hdc_, pts.data(), int(pts.size()));
        break;
    }
    case MetaOp::PolyPolygon: {
        std::vector<POINT> pts = Points(r.points);
        PolyPolygon(hdc_, pts.data(), r.counts.data(), int(r.counts.size()));
        break;
    }
    case MetaOp::PolyPolyline: {
        std::vector<POINT> pts = Points(r.points);
        std::size_t base = 0;
        // Each count takes the next run of points, so the counts must add up to no more than the
        // number of points.
        for (std::int32_t n : r.counts) {
            Polyline(hdc_, pts.data() + base, n);
            base += std::size_t(n);
        }
        break;
    }
    case MetaOp::PolylineTo:
    case MetaOp::PolyBezierTo:
    case MetaOp::PolyBezier: {
        std::vector<POINT> pts = Points(r.points);
        if (pts.empty()) break;
        POINT start{};
        // PolyBezier carries its own first point and leaves the current position alone. The other
        // two start at the current position, which the DC already holds in target coordinates and
        // which must not be mapped again.
        if (r.op == MetaOp::PolyBezier) {
            start = pts.front();
            pts.erase(pts.begin());
        } else {
            GetCurrentPositionEx(hdc_, &start);
        }
        std::vector<POINT> line =
            r.op == MetaOp::PolylineTo ? pts : FlattenBeziers(start, pts.data(), pts.size());
        if (line.empty()) break;
        if (r.op == MetaOp::PolyBezier || !pathOpen_) {
            // One call keeps a styled pen's pattern running along the curve.
            line.insert(line.begin(), start);
            Polyline(hdc_, line.data(), int(line.size()));
            if (r.op != MetaOp::PolyBezier) MoveToEx(hdc_, line.back().x, line.back().y, nullptr);
        } else {
            // Inside a path, Polyline would begin a new figure; LineTo extends the open one and
            // moves the current position itself.
            for (const POINT& p : line) LineTo(hdc_, p.x, p.y);
        }
        break;
    }
    case MetaOp::Rectangle:
    case MetaOp::Ellipse: {
        RECT b = Box(a);
        if (r.op == MetaOp::Rectangle)
            Rectangle(hdc_, b.left, b.top, b.right, b.bottom);
        else
            Ellipse(hdc_, b.left, b.top, b.right, b.bottom);
        break;
    }
    case MetaOp::RoundRect: {
        RECT b = Box(a);
        // The corner sizes are lengths, not points, so they are scaled without the offset.
        RoundRect(hdc_, b.left, b.top, b.right, b.bottom, LenX(a[4]), LenY(a[5]));
        break;
    }
    case MetaOp::Arc:
    case MetaOp::Chord:
    case MetaOp::Pie: {
        RECT b = Box(a);
        POINT p1 = P(a[4], a[5]), p2 = P(a[6], a[7]);
        auto call = r.op == MetaOp::Arc ? Arc : r.op == MetaOp::Chord ? Chord : Pie;
        call(hdc_, b.left, b.top, b.right, b.bottom, p1.x, p1.y, p2.x, p2.y);
        break;
    }
    case MetaOp::Text: {
        POINT p = P(a[0], a[1]);
        UINT options = UINT(a[2]);
        RECT rect{};
        if (r.hasRect) {
            POINT q = P(r.rect.left, r.rect.top), s = P(r.rect.right, r.rect.bottom);
            rect = {std::min(q.x, s.x), std::min(q.y, s.y), std::max(q.x, s.x), std::max(q.y, s.y)};
        }
        std::vector<INT> dx;
        if (!r.dx.empty()) {
            // ExtTextOutA reads one advance per character, so the array is made as long as the
            // text: five characters with three advances get 0 for the last two, and surplus
            // advances are dropped.
            dx.resize(r.text.size(), 0);
            for (std::size_t i = 0; i < dx.size() && i < r.dx.size(); ++i) dx[i] = LenX(r.dx[i]);
        }
        if (options == 0 && !r.hasRect && dx.empty())
            TextOutA(hdc_, p.x, p.y, r.text.data(), int(r.text.size()));
        else
            ExtTextOutA(hdc_, p.x, p.y, options, r.hasRect ? &rect : nullptr, r.text.data(),
                        UINT(r.text.size()), dx.empty() ? nullptr : dx.data());
        break;
    }
    case MetaOp::StretchDIB: {
        // The data must hold at least a bitmap header, and a[9], the offset of the pixels, must
        // lie within it. A negative offset turns into a huge size_t and is rejected too.
        if (r.data.size() < sizeof(BITMAPINFOHEADER) || std::size_t(a[9]) > r.data.size()) break;
        // Both corners are mapped and the size is their difference, so neighbouring pictures share
        // an edge after rounding. At scale 1.5 with no offset, x 1 and width 1 cover 2 to 3, and
        // the next one starts at 3; scaling the width alone would give 2 and overlap. A mirrored
        // axis gives a negative size, which flips the image.
        POINT p = P(a[0], a[1]), q = P(ClampedSum(a[0], a[2]), ClampedSum(a[1], a[3]));
        StretchDIBits(hdc_, p.x, p.y, ClampedSum(q.x, -std::int64_t(p.x)),
                      ClampedSum(q.y, -std::int64_t(p.y)), a[4], a[5], a[6], a[7],
                      r.data.data() + a[9], reinterpret_cast<const BITMAPINFO*>(r.data.data()),
                      DIB_RGB_COLORS, DWORD(a[8]));
        break;
    }
    case MetaOp::PatBlt: {
        POINT p = P(a[0], a[1]), q = P(ClampedSum(a[0], a[2]), ClampedSum(a[1], a[3]));
        PatBlt(hdc_, p.x, p.y, ClampedSum(q.x, -std::int64_t(p.x)),
               ClampedSum(q.y, -std::int64_t(p.y)), DWORD(a[4]));
        break;
    }
    case MetaOp::SetPixel: {
        POINT p = P(a[0], a[1]);
        SetPixel(hdc_, p.x, p.y, COLORREF(a[2]));
        break;
    }
    case MetaOp::FillPath:
        FillPath(hdc_);
        break;
    case MetaOp::StrokePath:
        StrokePath(hdc_);
        break;
    case MetaOp::StrokeAndFillPath:
        StrokeAndFillPath(hdc_);
        break;
    default:
        break;
    }
}

} // namespace

// Without a table the player makes its own with list.slots entries and frees it afterwards. The
// records of an incomplete list are still played, but the result is then FALSE.
BOOL PlayWmfList(HDC hdc, const MetaList& list, HGDIOBJ* table, int objects) {
    if (!hdc) return FALSE;
    Player player(hdc, table, table ? objects : list.slots);
    player.Begin();
    for (const MetaRecord& r : list.records) player.Play(r);
    player.End();
    return list.complete ? TRUE : FALSE;
}

BOOL PlayEmfList(HDC hdc, const MetaList& list, const EmfPlacement& placement) {
    if (!hdc) return FALSE;
    Player player(hdc, placement, list.slots);
    player.Begin();
    for (const MetaRecord& r : list.records) player.Play(r);
    player.End();
    return list.complete ? TRUE : FALSE;
}

// Plays a single record without Begin or End, so what it selects or saves stays on the DC for the
// next call. The table is required because objects must outlive the call. baseLevel_ stays 0,
// which lets a restore record undo a save made by an earlier call.
BOOL PlayWmfRecord(HDC hdc, const MetaRecord& record, HGDIOBJ* table, int objects) {
    if (!hdc || !table) return FALSE;
    Player player(hdc, table, objects);
    player.Play(record);
    return TRUE;
}

} // namespace platform
