/*
 * Tracks which parts of each window need painting, works out where a window may draw, and hands
 * finished pixels to the backend. Every top-level window has one surface that its whole tree draws
 * into, so positions are converted from client or screen coordinates to surface coordinates before
 * clipping. Invalidation adds to a window's update region and sets its erase and frame flags;
 * FindWindowToPaint or PaintNow later picks such windows, and BeginPaint takes the region over as
 * the clip of a DC. Releasing that DC presents the dirty areas.
 */
#include "platform/user/window_paint.h"

#include "platform/backend/backend.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pen_brush.h"
#include "platform/gdi/region_object.h"
#include "platform/user/menu_painting.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/top_level.h"
#include "platform/user/window_class.h"
#include "platform/user/window_geometry.h"

#include <algorithm>
#include <map>

namespace platform {
namespace {

constexpr int kRgnOr = 2;
constexpr int kRgnDiff = 4;

// State shared by the whole process. A DC stays in windowDcs until it is released, which is how
// ReleaseWindowDc tells window DCs from others.
struct PaintTables {
    std::map<HDC, HWND> windowDcs; // GetDC, GetWindowDC and BeginPaint DCs, until released
    std::map<int, HBRUSH> sysColorBrushes;
    ScrollBarPainter scrollBarPainter = nullptr;
};

PaintTables& P() {
    static PaintTables p;
    return p;
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// Moves a screen rectangle so that the top-level window's content corner becomes the origin. With
// content starting at (100, 80), a left edge of 110 and a top of 90 both become 10.
RECT ToSurface(Window* top, RECT r) {
    RECT content = ContentRect(top);
    r.left -= content.left;
    r.right -= content.left;
    r.top -= content.top;
    r.bottom -= content.top;
    return r;
}

// Null until SizeSurface has created the surface, so callers have to test the result.
Surface* SurfaceOf(Window* w) {
    Window* top = TopLevelOf(w);
    return (top && top->top) ? top->top->surface.get() : nullptr;
}

bool NeedsPaint(const Window* w) {
    return IsShown(w) && (!w->update.IsEmpty() || w->ncPaintPending);
}

RECT ClientBounds(const Window* w) {
    return {0, 0, Width(w->client), Height(w->client)};
}

// Invalidates the part of a region (in the parent's client coordinates) that lies over a child.
void InvalidateChildPart(Window* child, const Region& parentRegion, bool erase) {
    if (!(child->style & WS_VISIBLE)) return;
    // A child's rect and client are both in the parent's client coordinates, so they can be
    // compared with the region directly.
    Region over = parentRegion.Intersect(child->rect);
    if (over.IsEmpty()) return;
    // Whatever is left after removing the client area lies on the frame. For a child
    // {10,10,110,60} with client {12,12,108,58} and a region {0,0,20,20}, the overlap
    // {10,10,20,20} touches the frame, and its client part becomes {0,0,8,8} after the offset and
    // the clipping in InvalidateClient.
    if (!Region::Combine(over, Region::FromRect(child->client), kRgnDiff).IsEmpty())
        child->ncPaintPending = true;
    over.Offset(-child->client.left, -child->client.top);
    InvalidateClient(child, over, erase);
}

HDC MakeWindowDc(Window* w, bool client) {
    Window* top = TopLevelOf(w);
    // Without a surface the caller still gets a DC, but one that draws nowhere. It is not entered
    // in windowDcs, and ReleaseDC recognises it by its kind.
    if (!top->top || !top->top->surface) return CreateInfoDC();
    HDC dc = CreateSurfaceDC(top->top->surface, SurfaceOrigin(w, client), VisibleRegion(w, client));
    if (dc) P().windowDcs[dc] = w->handle;
    return dc;
}

// Returns false for a DC that MakeWindowDc did not record, and leaves it untouched. Otherwise the
// release is also the moment when the drawing reaches the backend.
bool ReleaseWindowDc(HDC dc) {
    auto it = P().windowDcs.find(dc);
    if (it == P().windowDcs.end()) return false;
    P().windowDcs.erase(it);
    DeleteDC(dc);
    PresentPendingDrawing();
    return true;
}

HBRUSH ClassBrush(Window* w) {
    HBRUSH b = w->windowClass->background;
    UINT_PTR value = reinterpret_cast<UINT_PTR>(b);
    // A window class may hold a system colour index plus one in place of a brush handle.
    // COLOR_WINDOW is 5, so a stored 6 gives the brush of colour 5. The added one keeps index 0
    // apart from a null brush.
    if (value != 0 && value <= COLOR_INFOBK + 1)
        return GetSysColorBrush(static_cast<int>(value - 1));
    return b;
}

void FrameEdges(HDC dc, RECT r, int thickness) {
    // The classic raised frame: light top and left, dark bottom and right, face between.
    HBRUSH face = GetSysColorBrush(COLOR_3DFACE);
    for (int i = 0; i < thickness; ++i) {
        FrameRect(dc, &r, face);
        InflateRect(&r, -1, -1);
    }
    // The loop has shrunk r by the thickness on each side, so this gets the original rectangle
    // back for the one-pixel edges drawn over the outermost ring.
    RECT outer{r.left - thickness, r.top - thickness, r.right + thickness, r.bottom + thickness};
    RECT top{outer.left, outer.top, outer.right - 1, outer.top + 1};
    RECT left{outer.left, outer.top, outer.left + 1, outer.bottom - 1};
    // The dark edges span the full length and the light ones stop a pixel short, so the top-right
    // and bottom-left corners are dark.
    RECT bottom{outer.left, outer.bottom - 1, outer.right, outer.bottom};
    RECT right{outer.right - 1, outer.top, outer.right, outer.bottom};
    FillRect(dc, &top, GetSysColorBrush(COLOR_3DLIGHT));
    FillRect(dc, &left, GetSysColorBrush(COLOR_3DLIGHT));
    FillRect(dc, &bottom, GetSysColorBrush(COLOR_3DDKSHADOW));
    FillRect(dc, &right, GetSysColorBrush(COLOR_3DDKSHADOW));
}

void DefaultNcPaint(Window* w) {
    bool dialogFrame = w->isDialog && (w->style & DS_MODALFRAME);
    int b = BorderThickness(w->style, w->exStyle, dialogFrame);
    bool menuBar = HasMenuBar(w);
    bool bars = (w->style & (WS_VSCROLL | WS_HSCROLL)) != 0;
    // Leaves before a DC is made when there is no border, menu bar or scroll bar to draw.
    if (b == 0 && !menuBar && !bars) return;
    HDC dc = GetWindowDC(w->handle);
    RECT wr{0, 0, Width(w->rect), Height(w->rect)};
    if (b == 1)
        FrameRect(dc, &wr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    else if (b > 1)
        FrameEdges(dc, wr, b);
    if (menuBar) PaintMenuBar(w, dc);
    if (bars) {
        RECT c = w->client;
        // The window DC has its origin at the window's corner, while rect and client share the
        // parent's or the screen's coordinates, so the window position is subtracted.
        OffsetRect(&c, -w->rect.left, -w->rect.top);
        int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
        // The bars lie just outside the client rectangle, in the space left between it and the
        // window edge.
        RECT vbar{c.right, c.top, c.right + sx, c.bottom};
        RECT hbar{c.left, c.bottom, c.right, c.bottom + sy};
        for (auto [on, r, vertical] : {std::tuple{(w->style & WS_VSCROLL) != 0, vbar, true},
                                       std::tuple{(w->style & WS_HSCROLL) != 0, hbar, false}}) {
            if (!on) continue;
            if (P().scrollBarPainter)
                P().scrollBarPainter(w->handle, dc, r, vertical);
            else
                FillRect(dc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
        }
        // With both bars present, neither covers the square where they would meet.
        if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL)) {
            RECT corner{c.right, c.bottom, c.right + sx, c.bottom + sy};
            FillRect(dc, &corner, GetSysColorBrush(COLOR_3DFACE));
        }
    }
    ReleaseDC(w->handle, dc);
}

// Edits and list boxes get the window colour, other controls the face colour. The text background
// is set to the same colour as the returned brush, so text does not stand in a box of another
// shade.
LRESULT DefaultCtlColor(UINT message, HDC dc) {
    bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    int background = field ? COLOR_WINDOW : COLOR_3DFACE;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

// Children are kept in stacking order with later ones on top, so laterOnly restricts this to
// siblings that can cover w. The window must have a parent.
void InvalidateSiblingsOver(Window* w, const Region& parentRegion, bool laterOnly) {
    Window* p = w->parent;
    bool later = false;
    for (Window* s : p->children) {
        if (s == w) {
            later = true;
            continue;
        }
        if (!laterOnly || later) InvalidateChildPart(s, parentRegion, true);
    }
}

} // namespace

// Creates the surface on first use and afterwards resizes it only when the size differs. A window
// with an empty content area still gets one pixel by one pixel.
void SizeSurface(Window* top) {
    if (!top->top) return;
    RECT content = ContentRect(top);
    int w = std::max(1, Width(content));
    int h = std::max(1, Height(content));
    if (!top->top->surface) {
        top->top->surface = std::make_shared<Surface>(w, h, false);
        top->top->surface->SetDirtyTracking(true);
        return;
    }
    Surface& s = *top->top->surface;
    if (s.Width() != w || s.Height() != h) s.Resize(w, h);
}

// The region is in client coordinates and is cut to the client area. Hidden windows record
// nothing, since showing them invalidates everything anyway.
void InvalidateClient(Window* w, const Region& region, bool erase) {
    if (!IsShown(w)) return;
    Region r = region.Intersect(ClientBounds(w));
    if (r.IsEmpty()) return;
    w->update = Region::Combine(w->update, r, kRgnOr);
    // A request without erase does not cancel an earlier one with it; the flag stays until the
    // background is erased or validated.
    if (erase) w->erasePending = true;
    // With WS_CLIPCHILDREN the parent does not draw over its children, so they keep their pixels
    // and need no repaint.
    if (w->style & WS_CLIPCHILDREN) return;
    for (Window* c : w->children) InvalidateChildPart(c, r, erase);
}

// Goes into the children regardless of WS_CLIPCHILDREN, because here none of the old pixels count.
// Hidden children end the descent.
void InvalidateWhole(Window* w) {
    if (!IsShown(w)) return;
    w->ncPaintPending = true;
    w->update = Region::FromRect(ClientBounds(w));
    w->erasePending = true;
    for (Window* c : w->children) InvalidateWhole(c);
}

namespace {

// Parents before children, siblings in creation order; no allocation (every scan asks).
Window* FirstToPaint(Window* w) {
    if (!(w->style & WS_VISIBLE)) return nullptr;
    // A window whose handler neither calls BeginPaint nor validates is found again by the next
    // scan.
    if (!w->update.IsEmpty() || w->ncPaintPending) return w;
    for (Window* c : w->children)
        if (Window* found = FirstToPaint(c)) return found;
    return nullptr;
}

} // namespace

Window* FindWindowToPaint(Window* filter) {
    // IsShown also covers the ancestors of the filter window, which FirstToPaint cannot see as it
    // only descends.
    if (filter) return IsShown(filter) ? FirstToPaint(filter) : nullptr;
    for (Window* t : TopLevelWindows())
        if (Window* w = FirstToPaint(t)) return w;
    return nullptr;
}

void PaintNow(Window* w, bool children) {
    if (!IsAlive(w)) return;
    // Handles are kept rather than pointers because a WM_PAINT handler may destroy windows later
    // in the list; LookupWindow then returns null for them.
    std::vector<HWND> order{w->handle};
    if (children)
        for (Window* d : Descendants(w)) order.push_back(d->handle);
    for (HWND h : order) {
        Window* x = LookupWindow(h);
        if (x && NeedsPaint(x)) SendTo(x, WM_PAINT, 0, 0);
    }
    PresentPendingDrawing();
}

POINT SurfaceOrigin(Window* w, bool client) {
    Window* top = TopLevelOf(w);
    RECT r = ToSurface(top, client ? ClientRectOnScreen(w) : WindowRectOnScreen(w));
    return {r.left, r.top};
}

// The result is in surface coordinates. It starts as the window's own rectangle, is cut to the
// surface and to the client area of each ancestor, and then loses whatever covers it.
Region VisibleRegion(Window* w, bool clientOnly) {
    Surface* surface = SurfaceOf(w);
    if (surface == nullptr || !IsShown(w)) return Region();
    Window* top = TopLevelOf(w);
    RECT area = ToSurface(top, clientOnly ? ClientRectOnScreen(w) : WindowRectOnScreen(w));
    Region r = Region::FromRect(area).Intersect(RECT{0, 0, surface->Width(), surface->Height()});
    for (Window* a = w->parent; a && !r.IsEmpty(); a = a->parent)
        r = r.Intersect(ToSurface(top, ClientRectOnScreen(a)));
    if (r.IsEmpty()) return r;
    // What covers it: later siblings (with WS_CLIPSIBLINGS, at each level) and children (with
    // WS_CLIPCHILDREN), taken away in one step.
    RECT bounds = r.Bounds();
    std::vector<RowSpan> covered;
    auto cover = [&](Window* x) {
        if (!(x->style & WS_VISIBLE)) return;
        RECT c = ToSurface(top, WindowRectOnScreen(x));
        RECT cut;
        // Cutting to the bounds keeps the span list short. A remaining {10,20,30,22} gives two
        // spans, rows 20 and 21, each from 10 to 30.
        if (!IntersectRect(&cut, &c, &bounds)) return;
        for (LONG y = cut.top; y < cut.bottom; ++y) covered.push_back({y, cut.left, cut.right});
    };
    // The walk climbs to the top because a later sibling of an ancestor also covers this window.
    // The style tested is that of the window on the path, not that of the sibling. It ends at the
    // top-level window, which has a surface to itself.
    for (Window* x = w; x->parent; x = x->parent) {
        if (!(x->style & WS_CLIPSIBLINGS)) continue;
        const auto& siblings = x->parent->children;
        for (auto it = std::find(siblings.begin(), siblings.end(), x) + 1; it != siblings.end();
             ++it)
            cover(*it);
    }
    if (w->style & WS_CLIPCHILDREN)
        for (Window* c : w->children) cover(c);
    if (covered.empty()) return r;
    return Region::Combine(r, Region::FromSpans(std::move(covered)), kRgnDiff);
}

void PresentPendingDrawing() {
    if (!HaveBackend()) return;
    for (Window* t : TopLevelWindows()) {
        if (!t->top || !t->top->surface) continue;
        Surface& s = *t->top->surface;
        // Taking the list also empties it, so areas drawn while the window is not shown in the
        // backend are dropped and not kept for later.
        std::vector<RECT> dirty = s.TakeDirty();
        if (dirty.empty() || !t->top->shownInBackend) continue;
        PixelView view{s.Row(0), s.Width(), s.Height(), s.Width()};
        CurrentBackend().Present(t->handle, view, dirty.data(), dirty.size());
    }
}

// The view describes the live surface, so it has to be fetched again after SizeSurface changes the
// size.
bool TopLevelPixels(HWND hwnd, PixelView* view) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr || !IsTopLevel(w) || !w->top || !w->top->surface || view == nullptr)
        return false;
    Surface& s = *w->top->surface;
    *view = {s.Row(0), s.Width(), s.Height(), s.Width()};
    return true;
}

void RepaintAfterGeometryChange(Window* w, const RECT& oldRect, const RECT& oldClient,
                                bool wasShown, bool noRedraw) {
    bool nowShown = IsShown(w);
    if (IsTopLevel(w)) {
        // The surface follows the new size even when no redraw is wanted, so later drawing has
        // room.
        SizeSurface(w);
        if (noRedraw || !nowShown) return;
        if (!wasShown) {
            InvalidateWhole(w);
            return;
        }
        bool widthChanged = Width(w->client) != Width(oldClient);
        bool heightChanged = Height(w->client) != Height(oldClient);
        bool frameChanged = Width(w->rect) != Width(oldRect) || Height(w->rect) != Height(oldRect);
        // A mere move of a top-level window needs no painting, because its surface contents stay
        // the same.
        if (!widthChanged && !heightChanged && !frameChanged) return;
        w->ncPaintPending = true;
        UINT cs = w->windowClass->style;
        if (((cs & CS_HREDRAW) && widthChanged) || ((cs & CS_VREDRAW) && heightChanged)) {
            InvalidateClient(w, Region::FromRect(ClientBounds(w)), true);
            return;
        }
        // Only the newly gained part is painted. Growing from 200x100 to 250x100 invalidates
        // {200,0,250,100}, and shrinking leaves nothing but the frame.
        Region fresh = Region::Combine(
            Region::FromRect(ClientBounds(w)),
            Region::FromRect(RECT{0, 0, Width(oldClient), Height(oldClient)}), kRgnDiff);
        InvalidateClient(w, fresh, true);
        return;
    }
    if (noRedraw) return;
    bool moved = w->rect.left != oldRect.left || w->rect.top != oldRect.top;
    bool sized = Width(w->rect) != Width(oldRect) || Height(w->rect) != Height(oldRect);
    Window* p = w->parent;
    if (wasShown && (!nowShown || moved || sized)) {
        // What the child has left must be redrawn by the parent and the siblings there. Moving
        // from {0,0,50,50} to {20,0,70,50} uncovers {0,0,20,50}.
        Region uncovered = Region::FromRect(oldRect);
        if (nowShown) uncovered = Region::Combine(uncovered, Region::FromRect(w->rect), kRgnDiff);
        InvalidateClient(p, uncovered, true);
        // Siblings are invalidated separately because InvalidateClient stops at a parent with
        // WS_CLIPCHILDREN. Where it did reach them, the region is merely added twice.
        InvalidateSiblingsOver(w, uncovered, false);
    }
    if (nowShown && (!wasShown || moved || sized)) {
        InvalidateWhole(w);
        // A later sibling that the window now overlaps paints again after it.
        InvalidateSiblingsOver(w, Region::FromRect(w->rect), true);
    }
}

// Returns false for messages it does not handle and then leaves result alone.
bool DefaultPaintMessage(Window* w, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Even with nothing drawn, this pair empties the update region and has the background
        // erased, so the window no longer asks for WM_PAINT.
        BeginPaint(w->handle, &ps);
        EndPaint(w->handle, &ps);
        *result = 0;
        return true;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = ClassBrush(w);
        *result = 0;
        // The zero answer says that nothing was erased, and BeginPaint passes that on by setting
        // fErase.
        if (brush == nullptr) return true;
        RECT r = ClientBounds(w);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        *result = 1;
        return true;
    }
    case WM_NCPAINT:
        DefaultNcPaint(w);
        *result = 0;
        return true;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        *result = DefaultCtlColor(message, reinterpret_cast<HDC>(wParam));
        return true;
    default:
        return false;
    }
}

void SetScrollBarPainter(ScrollBarPainter painter) {
    P().scrollBarPainter = painter;
}

} // namespace platform

using namespace platform;

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index > COLOR_INFOBK) return nullptr;
    // The map creates a null entry for a new index, which is filled once. Later calls return the
    // same handle.
    HBRUSH& brush = P().sysColorBrushes[index];
    if (brush == nullptr) {
        LOGBRUSH log{BS_SOLID, GetSysColor(index), 0};
        brush = static_cast<HBRUSH>(RegisterObject(std::make_shared<BrushObject>(log), true));
    }
    return brush;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    // A null window means all top-level windows with everything in them; rect and erase are then
    // ignored.
    if (hwnd == nullptr) {
        for (Window* t : TopLevelWindows()) InvalidateWhole(t);
        return TRUE;
    }
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return FALSE;
    InvalidateClient(w, Region::FromRect(rect ? *rect : ClientBounds(w)), erase != FALSE);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return FALSE;
    if (region == nullptr) return InvalidateRect(hwnd, nullptr, erase);
    RegionObject* r = LookupRegion(region);
    if (r == nullptr) return FALSE;
    InvalidateClient(w, r->region, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return FALSE;
    // Validating everything also cancels the pending erase and frame painting. A partial
    // validation leaves both flags set, and neither form touches the children.
    if (rect == nullptr) {
        w->update = Region();
        w->erasePending = false;
        w->ncPaintPending = false;
    } else {
        w->update = Region::Combine(w->update, Region::FromRect(*rect), kRgnDiff);
    }
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return FALSE;
    if (region == nullptr) return ValidateRect(hwnd, nullptr);
    RegionObject* r = LookupRegion(region);
    if (r == nullptr) return FALSE;
    w->update = Region::Combine(w->update, r->region, kRgnDiff);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return FALSE;
    if (rect) *rect = w->update.Bounds();
    if (erase && w->erasePending && !w->update.IsEmpty()) {
        // Cleared before the message goes out, so a handler that asks again does not start a
        // second erase. The update region itself stays for WM_PAINT.
        w->erasePending = false;
        HDC dc = GetDC(hwnd);
        SetSystemClip(dc, VisibleRegion(w, true).Intersect(w->update.Bounds()));
        SendTo(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(hwnd, dc);
    }
    return !w->update.IsEmpty();
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return FALSE;
    PaintNow(w, true);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    if (hwnd == nullptr) {
        for (Window* t : TopLevelWindows()) RedrawWindow(t->handle, rect, region, flags);
        return TRUE;
    }
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return FALSE;
    // A region handle takes precedence over the rectangle, and a bad one fails the call before
    // anything changes.
    Region area = Region::FromRect(rect ? *rect : ClientBounds(w));
    if (region) {
        RegionObject* r = LookupRegion(region);
        if (r == nullptr) return FALSE;
        area = r->region;
    }
    // RDW_ALLCHILDREN wins over RDW_NOCHILDREN. With neither flag, children are included unless
    // the window has WS_CLIPCHILDREN.
    bool children =
        (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
    if (flags & RDW_INVALIDATE) {
        if (flags & RDW_FRAME) w->ncPaintPending = true;
        if (children) {
            InvalidateClient(w, area, (flags & RDW_ERASE) != 0);
            // InvalidateClient skips the children of a WS_CLIPCHILDREN window, so they are reached
            // from here. For other windows this only repeats the same union.
            if (flags & RDW_ALLCHILDREN)
                for (Window* c : w->children)
                    InvalidateChildPart(c, area, (flags & RDW_ERASE) != 0);
        } else if (IsShown(w)) {
            w->update = Region::Combine(w->update, area.Intersect(ClientBounds(w)), kRgnOr);
            if (flags & RDW_ERASE) w->erasePending = true;
        }
    }
    if (flags & RDW_VALIDATE) {
        w->update = Region::Combine(w->update, area, kRgnDiff);
        if (flags & RDW_NOERASE) w->erasePending = false;
        if (flags & RDW_NOFRAME) w->ncPaintPending = false;
    }
    if (flags & RDW_UPDATENOW) {
        PaintNow(w, !(flags & RDW_NOCHILDREN));
    } else if (flags & RDW_ERASENOW) {
        // Paints frame and background now but leaves the update region, so WM_PAINT still follows.
        // RDW_UPDATENOW takes precedence, as full painting includes both.
        if (w->ncPaintPending) {
            w->ncPaintPending = false;
            SendTo(w, WM_NCPAINT, 1, 0);
        }
        if (IsAlive(w) && w->erasePending && !w->update.IsEmpty())
            GetUpdateRect(hwnd, nullptr, TRUE);
        PresentPendingDrawing();
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr || ps == nullptr) return nullptr;
    *ps = PAINTSTRUCT{};
    // The frame comes first, and its handler may destroy the window or invalidate more, so the
    // update region is read only afterwards.
    if (w->ncPaintPending) {
        w->ncPaintPending = false;
        SendTo(w, WM_NCPAINT, 1, 0);
        if (!IsAlive(w)) return nullptr;
    }
    Region region = w->update;
    bool erase = w->erasePending;
    // The region is emptied before the erase handler and the painting run, so whatever they
    // invalidate is kept for another WM_PAINT.
    w->update = Region();
    w->erasePending = false;
    HDC dc = MakeWindowDc(w, true);
    POINT origin = SurfaceOrigin(w, true);
    Region inSurface = region;
    // The update region is in client coordinates and the visible region in surface coordinates, so
    // one is shifted before the two are intersected.
    inSurface.Offset(origin.x, origin.y);
    SetSystemClip(dc, VisibleRegion(w, true).Intersect(inSurface));
    ps->hdc = dc;
    // This is only the bounding box. For updates at {0,0,10,10} and {50,50,60,60} it reads
    // {0,0,60,60}, while the clip admits just the two squares.
    ps->rcPaint = region.Bounds();
    if (erase)
        ps->fErase = SendTo(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

// BeginPaint has already emptied the update region, so all that is left is to release the DC and
// thereby present the drawing.
BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (ps == nullptr) return FALSE;
    ReleaseWindowDc(ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (hwnd == nullptr) return CreateInfoDC();
    Window* w = LookupWindow(hwnd);
    return w ? MakeWindowDc(w, true) : nullptr;
}

HDC GetWindowDC(HWND hwnd) {
    if (hwnd == nullptr) return CreateInfoDC();
    Window* w = LookupWindow(hwnd);
    return w ? MakeWindowDc(w, false) : nullptr;
}

// The window argument is not used, since the DC alone identifies the entry. Returns 0 for a DC
// that is neither a window DC nor an info DC.
int ReleaseDC(HWND, HDC hdc) {
    if (ReleaseWindowDc(hdc)) return 1;
    // The screen DC of GetDC(NULL).
    DeviceContext* dc = LookupDc(hdc);
    if (dc && dc->Device() == DcKind::Info) {
        DeleteDC(hdc);
        return 1;
    }
    return 0;
}

// No pixels are copied: the scrolled area is invalidated with erase, and the window paints it
// again at its new scroll position.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) return FALSE;
    if (rect == nullptr) {
        // Child windows move along only when the whole client area scrolls. Their handles are
        // collected first because SetWindowPosFor sends messages that may destroy some of them.
        std::vector<HWND> children;
        for (Window* c : w->children) children.push_back(c->handle);
        for (HWND c : children)
            if (Window* cw = LookupWindow(c))
                SetWindowPosFor(cw, nullptr, cw->rect.left + dx, cw->rect.top + dy, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Region area = Region::FromRect(rect ? *rect : ClientBounds(w));
    if (clip) area = area.Intersect(*clip);
    InvalidateClient(w, area, true);
    return TRUE;
}
